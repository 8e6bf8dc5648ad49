// The base of the text balloons that float over the scene: lines of text, a font size,
// a text colour and a shadow colour. Balloons never take the mouse.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIBalloonText : public UIWindow {
public:
    UIBalloonText() = default;
    ~UIBalloonText() override;

    bool IsHitTestable() override;
    // Counts the frames the balloon has lived.
    void OnProcess() override;
    // White, every line in the text colour from (6, 4) down.
    void OnDraw() override;

    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetFrameCount() const { return m_frameCount; }

    int m_fontSize = 12;
    COLORREF m_fontColor = 0xFFFFFF;
    // The shadow (translucent balloons) or outline (name plates) colour.
    COLORREF m_bgFontColor = 0;
    // Stored by some callers; the balloons draw in font 0.
    short m_fontSelector = 0;
    // 1: lines are wrapped and drawn with their colour codes.
    BYTE m_colorCodeMode = 0;

protected:
    std::vector<std::string> m_lines;
    int m_frameCount = 0;
};
