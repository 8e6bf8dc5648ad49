// A label that wraps its text into lines at its width and takes the height of those
// lines. The mouse button and the wheel go on to its parent.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIStaticText_LF : public UIWindow {
public:
    UIStaticText_LF() = default;
    ~UIStaticText_LF() override = default;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnWheel(int delta) override;

    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetFontHeight() const { return m_fontHeight; }

private:
    std::string m_text;
    int m_lineGap = 0;
    int m_layoutA = 0;
    int m_layoutB = 0;
    int m_fontHeight = 12;
    int m_drawValue = 0;
    BYTE m_style = 0;
    std::vector<std::string> m_lines;
};
