/*
 * Text balloons that keep their text as a list of wrapped lines and draw them over a transparent
 * fill. The basic balloon measures its lines in Relayout and resizes itself to fit, and it keeps a
 * backdrop rectangle in step with its position and size, which is handed out by GetBackdropRect
 * instead of being painted in OnDraw. The colour variant draws only the first line. The third kind
 * never resizes for its text but centres the lines in the size it has.
 */
#include "ui/controls/ui_trans_balloon_text.h"

#include <algorithm>

#include "ui/controls/text_wrap.h"

namespace {

constexpr DWORD kTransparent = 0xFFFF00FF;
constexpr DWORD kDefaultBackdrop = 0x66000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kMargin = 4;
constexpr int kTextLeft = 6;

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

} // namespace

UITransBalloonText::~UITransBalloonText() = default;

void UITransBalloonText::Resize(int width, int height) {
    UIWindow::Resize(width, height);
    // Copied from the members after the base call, not from the arguments, so the backdrop follows
    // the size the window really took.
    m_backdropWidth = m_w;
    m_backdropHeight = m_h;
}

void UITransBalloonText::Move(int x, int y) {
    UIWindow::Move(x, y);
    m_backdropX = m_x;
    m_backdropY = m_y;
}

// Either pointer may be null when the caller wants only the other value.
bool UITransBalloonText::GetBackdropRect(RECT* rect, DWORD* colour) {
    if (rect != nullptr) {
        *rect = RECT{m_backdropX, m_backdropY, m_backdropX + m_backdropWidth, m_backdropY + m_backdropHeight};
    }
    if (colour != nullptr) {
        *colour = m_backdropColor;
    }
    return true;
}

void UITransBalloonText::OnCreate(int, int) {
    m_backdropX = m_x;
    m_backdropY = m_y;
    m_backdropWidth = m_w;
    m_backdropHeight = m_h;
    m_backdropColor = kDefaultBackdrop;
    m_fontSelector = 0;
}

// Null or empty text leaves the old lines standing. The meaning of n depends on m_colorCodeMode:
// it is the limit for wrapping by width when set, and by length when not.
void UITransBalloonText::SetText(const char* text, int n) {
    if (IsEmpty(text)) {
        return;
    }
    m_lines.clear();
    if (m_colorCodeMode != 0) {
        WrapTextByWidth(text, m_lines, n, false);
    } else {
        WrapTextByLength(text, m_lines, n);
    }
    if (!m_lines.empty()) {
        Relayout();
    }
}

void UITransBalloonText::AddLine(const char* text) {
    m_lines.emplace_back(text != nullptr ? text : "");
    Relayout();
}

// Colours are matched to lines by index, so the pairing holds only when the earlier lines were
// added with a colour too.
void UITransBalloonText::AddColoredLine(const char* text, COLORREF colour) {
    AddLine(text);
    m_lineColors.push_back(colour);
}

void UITransBalloonText::SetColoredLine(const char* text, COLORREF colour) {
    m_lines.clear();
    m_lineColors.clear();
    AddColoredLine(text, colour);
}

// An n of -1 means the last line. Returns 0 without a change for an index out of range or a line
// that is empty now. The lines are not measured again, so the balloon keeps its size.
int UITransBalloonText::ReplaceLine(const char* text, int n) {
    const int count = static_cast<int>(m_lines.size());
    if (count == 0) {
        return 0;
    }
    const int index = n == -1 ? count - 1 : n;
    if (index < 0 || index >= count || m_lines[static_cast<std::size_t>(index)].empty()) {
        return 0;
    }
    m_lines[static_cast<std::size_t>(index)] = text != nullptr ? text : "";
    Invalidate();
    return 1;
}

void UITransBalloonText::SetFontSize(int size) {
    m_fontSize = size;
    Relayout();
}

void UITransBalloonText::Relayout() {
    m_fontSelector = 0;
    int width = 0;
    int height = kMargin;
    for (const std::string& line : m_lines) {
        width = std::max(width, GetTextWidth(line.c_str(), 0, 0, m_fontSize));
        height += GetTextHeight(line.c_str(), 0, 0, m_fontSize) + kMargin;
    }
    Resize(width + 12, height);
    Invalidate();
}

// A colour of 0 counts as not set, so black given for a line also falls back to m_fontColor.
COLORREF UITransBalloonText::LineColour(std::size_t line) const {
    return line < m_lineColors.size() && m_lineColors[line] != 0 ? m_lineColors[line] : m_fontColor;
}

void UITransBalloonText::OnDraw() {
    m_fontSelector = 0;
    if (m_lines.empty()) {
        return;
    }
    ClearDC(kTransparent);
    DrawRoundBox(0, 0, m_w, m_h, m_frameColor);
    int y = kMargin;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        COLORREF colour = LineColour(i);
        if (m_colorCodeMode != 0) {
            ColorTextOut(kTextLeft, y, line.c_str(), 0, colour, 0, m_fontSize, true);
        } else {
            TextOutShadow(kTextLeft, y, line.c_str(), 0, colour, m_bgFontColor, 0, m_fontSize);
        }
        // The step must stay the same as in Relayout, or the lines would no longer fit the height
        // computed there.
        y += GetTextHeight(line.c_str(), 0, 0, m_fontSize) + kMargin;
    }
}

void UIColorTransBalloonText::OnDraw() {
    // Cleared before the check for lines, so a balloon without text becomes fully transparent.
    ClearDC(kTransparent);
    if (m_lines.empty()) {
        return;
    }
    COLORREF colour = kWhite;
    ColorTextOut(kTextLeft, kMargin, m_lines.front().c_str(), 0, colour, 0, 12, false);
}

void UIAchBalloonText::SetText(const char* text, int n) {
    if (IsEmpty(text)) {
        return;
    }
    m_lines.clear();
    WrapTextByLength(text, m_lines, n);
    Invalidate();
}

void UIAchBalloonText::SetFontSize(int size) {
    m_fontSize = size;
    Invalidate();
}

void UIAchBalloonText::SetFontType(int type) {
    // The order is not a plain count upwards: type 1 gives 21, type 2 gives 20 and type 3 gives
    // 22. Types outside 1 to 9 keep the current font.
    static constexpr int kFonts[] = {21, 20, 22, 23, 24, 25, 26, 27, 28};
    if (type >= 1 && type <= 9) {
        m_fontIndex = kFonts[type - 1];
    }
}

void UIAchBalloonText::OnDraw() {
    ClearDC(kTransparent);
    if (m_lines.empty()) {
        return;
    }
    const char* first = m_lines.front().c_str();
    // Only the first line is measured; its width sets the x of every line and its height sets the
    // spacing.
    const int height = GetTextHeight(first, 0, m_fontIndex, m_fontSize, true);
    const int width = GetTextWidth(first, 0, m_fontIndex, m_fontSize, true);
    const int count = static_cast<int>(m_lines.size());
    const int x = (m_w - width) / 2;
    const int y0 = (m_h - count * (height + kMargin) + kMargin) / 2;
    for (int i = 0; i < count; ++i) {
        TextOutShadow(x, y0 + i * (height + kMargin), m_lines[static_cast<std::size_t>(i)].c_str(), 0, m_fontColor,
                      m_bgFontColor, m_fontIndex, m_fontSize, true);
    }
}
