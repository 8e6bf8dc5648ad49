// A translucent balloon text: wrapped lines over a coloured background.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UITransBalloonText : public UIWindow {
public:
    UITransBalloonText();
    ~UITransBalloonText() override;

    // Wraps the text at `wrapBytes` bytes per line (double-byte characters stay whole)
    // and sizes the window to the lines.
    void SetText(const char* text, int wrapBytes);
    const std::vector<std::string>& GetLines() const { return m_lines; }

    int m_value = 0;
    COLORREF m_fontColor = 0;
    COLORREF m_bgFontColor = 0;

private:
    std::vector<std::string> m_lines;
};
