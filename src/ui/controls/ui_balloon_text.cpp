/*
 * Draws the balloon's lines downwards, each placed by the measured height of the one above plus 4
 * pixels, and counts processed frames.
 */
#include "ui/controls/ui_balloon_text.h"

UIBalloonText::~UIBalloonText() = default;

bool UIBalloonText::IsHitTestable() { return false; }

void UIBalloonText::OnProcess() { ++m_frameCount; }

void UIBalloonText::OnDraw() {
    ClearDC(0xFFFFFF);
    int y = 4;
    for (const std::string& line : m_lines) {
        TextOut(6, y, line.c_str(), 0, 0, m_fontSize, m_fontColor);
        y += GetTextHeight(line.c_str(), 0, 0, m_fontSize) + 4;
    }
}
