/*
 * Wraps a text when it is set and keeps the resulting lines, so that drawing only has to print
 * them one below the other.
 */
#include "ui/windows/social/ui_static_text_lf.h"

namespace {

constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr DWORD kTextColour = 0x000000;

} // namespace

void UIStaticText_LF::SetText(const std::string& text) {
    m_text = text;
    m_lines.clear();
    WrapTextLines(m_text, m_w, 0, m_fontHeight, m_style != 0, m_lines);
    const int lines = static_cast<int>(m_lines.size());
    // The gap counts only between lines: three lines of 12 with a gap of 2 need 36 + 4 = 40
    // pixels, and no lines give height 0.
    Resize(m_w, lines * m_fontHeight + (lines > 0 ? (lines - 1) * m_lineGap : 0));
    Invalidate();
}

void UIStaticText_LF::OnDraw() {
    ClearDC(kColourKey);
    int y = 0;
    for (const std::string& line : m_lines) {
        TextOut(0, y, line.c_str(), 0, 0, m_fontHeight, kTextColour, m_style != 0);
        y += m_fontHeight + m_lineGap;
    }
}

void UIStaticText_LF::OnLBtnDown(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnDown(x, y);
    }
}

void UIStaticText_LF::OnWheel(int delta) {
    if (m_parent != nullptr) {
        m_parent->OnWheel(delta);
    }
}
