/*
 * Draws one line of text and can shorten it to the window's width. Two strings are kept:
 * m_fullText as given and m_shownText as drawn; m_shortened records that they differ in order to
 * fit, and the hover handler then offers the full text as a tooltip. The text setters begin with
 * SetBoth, which undoes earlier shortening, and then measure, cut or resize as their kind demands.
 * Fonts should be set before text, because SetFont neither measures again nor asks for a redraw.
 */
#include "ui/controls/ui_static_text.h"

#include <cstdio>

#include "platform/win32/char_step.h"
#include "platform/win32/code_page.h"
#include "ui/controls/control_helpers.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr char kEllipsis[] = "...";

std::string Text(const char* text) { return text != nullptr ? text : ""; }

} // namespace

UIStaticText::UIStaticText() { Invalidate(); }

UIStaticText::~UIStaticText() = default;

// Red sits in the lowest byte, as COLORREF wants: (255, 128, 0) gives 255 + 32768 = 33023, or
// 0x0080FF. Parts must lie in 0 to 255, since a larger one would spill into the next colour.
COLORREF UIStaticText::TextColour() const { return static_cast<COLORREF>(m_red + m_green * 256 + m_blue * 65536); }

int UIStaticText::Measure(const std::string& text, int font, bool italic) const {
    return GetTextWidth(text.c_str(), 0, font, m_fontSize, m_bold != 0, italic);
}

void UIStaticText::SetBoth(const char* text) {
    m_fullText = Text(text);
    m_shownText = m_fullText;
    m_shortened = 0;
}

void UIStaticText::SetText(const char* text, int outline) {
    SetBoth(text);
    m_outline = outline;
    Invalidate();
}

// Steps back by whole characters of the service code page, so that no double-byte
// character is split whatever its trail byte.
void UIStaticText::SetTextShortened(const char* text) {
    SetBoth(text);
    // Without a surface the text is left whole, so shortening works only after the window has been
    // created.
    if (m_dc != nullptr && Measure(m_fullText, m_font, false) > m_w) {
        m_shortened = 1;
        std::string cut = m_fullText;
        // If each character and dot is 8 wide and the window is 40, "Potion" needs 48. The loop
        // tries "Potio...", "Poti..." and "Pot..." and stops at "Po...", which needs exactly 40.
        while (Measure(m_shownText, m_font, false) > m_w) {
            // Ends the loop when there is nothing more worth cutting, even if the dots alone are
            // wider than the window.
            if (cut.size() < 2) {
                m_shownText = cut + kEllipsis;
                break;
            }
            const char* start = cut.c_str();
            // CharPrevExA finds where the last character begins, and that offset is the new
            // length. Five bytes ending in a double-byte character become three.
            cut.resize(static_cast<std::size_t>(CharPrevExA(0, start, start + cut.size(), 0) - start));
            m_shownText = cut + kEllipsis;
        }
    }
    Invalidate();
}

void UIStaticText::SetTextShortenedWide(const char* text) {
    SetBoth(text);
    const int width = GetTextWidth(m_fullText.c_str(), 0, m_font, m_fontSize);
    if (m_dc != nullptr && width > m_w) {
        m_shortened = 1;
        // The cutting is done on a UTF-16 copy, and each attempt is converted back because drawing
        // and measuring take code page text.
        std::u16string wide = platform::ToWide(m_fullText, CP_ACP);
        while (GetTextWidth(m_shownText.c_str(), 0, m_font, m_fontSize) > m_w) {
            if (wide.size() < 2) {
                m_shownText = platform::FromWide(wide, CP_ACP) + kEllipsis;
                break;
            }
            // One whole character: both halves of a surrogate pair go together.
            const std::size_t last = wide.size() - 1;
            // Reading the unit before the last is valid because the test above leaves at least
            // two.
            const bool pair =
                wide[last] >= 0xDC00 && wide[last] <= 0xDFFF && wide[last - 1] >= 0xD800 && wide[last - 1] <= 0xDBFF;
            wide.resize(wide.size() - (pair ? 2 : 1));
            m_shownText = platform::FromWide(wide, CP_ACP) + kEllipsis;
        }
    }
    Invalidate();
}

// Fits the window to the text instead, with 2 pixels to spare: a text 50 wide gives a window 52
// wide. The height is kept.
void UIStaticText::SetTextAutoWidth(const char* text) {
    SetBoth(text);
    Invalidate();
    UIWindow::Resize(Measure(m_fullText, m_font, false) + 2, m_h);
}

// Text wider than the window is shortened if allowed; otherwise the window takes the given width
// if allowed, even a smaller one. With both allowed and a window of 100, a width of 60 shrinks it
// to 60, and a later text of 80 is then shortened although it would have fitted before.
void UIStaticText::FitOrShorten(const char* text, int width, bool shorten, bool resize) {
    if (shorten && width > m_w) {
        SetTextShortened(text);
    } else if (resize) {
        UIWindow::Resize(width, m_h);
    }
    Invalidate();
}

void UIStaticText::SetTextFitted(const char* text, int outline) {
    SetBoth(text);
    m_outline = outline;
    FitOrShorten(text, Measure(m_fullText, 0, false), true, true);
}

void UIStaticText::SetTextFittedStyled(const char* text, int outline) {
    SetBoth(text);
    m_outline = outline;
    // The 2 extra pixels make room for the outline copies one pixel to the left and right of the
    // text.
    FitOrShorten(text, Measure(m_fullText, 0, m_italic != 0) + (outline != 0 ? 2 : 0), true, true);
}

// Never shortens: the window follows the text's width both up and down.
void UIStaticText::SetTextSized(const char* text, int outline) {
    SetBoth(text);
    m_outline = outline;
    FitOrShorten(text, Measure(m_fullText, 0, m_italic != 0) + (outline != 0 ? 2 : 0), false, true);
}

// Never resizes: text that is too wide is cut, and a shorter one leaves the window as it is.
void UIStaticText::SetTextClipped(const char* text, int outline) {
    SetBoth(text);
    m_outline = outline;
    FitOrShorten(text, Measure(m_fullText, 0, m_italic != 0) + (outline != 0 ? 2 : 0), true, false);
}

void UIStaticText::SetNumber(int value) {
    // The longest int, "-2147483648", needs 12 bytes with its terminator.
    char number[16];
    std::snprintf(number, sizeof(number), "%d", value);
    SetBoth(number);
    Invalidate();
}

void UIStaticText::SetBackColor(DWORD colour) {
    // The top byte is forced to 0xFF whatever the caller passes: 0x00102030 is stored as
    // 0xFF102030.
    m_backColor = colour | 0xFF000000u;
    Invalidate();
}

void UIStaticText::SetFont(int font, int size, BYTE bold, BYTE italic) {
    m_font = font;
    m_fontSize = size;
    m_bold = bold;
    m_italic = italic;
}

void UIStaticText::SetTextColor(int red, int green, int blue) {
    m_red = red;
    m_green = green;
    m_blue = blue;
    Invalidate();
}

// The order sets what covers what: background, shadow, outline, and the text itself last.
void UIStaticText::OnDraw() {
    ClearDC(m_backColor);
    const char* shown = m_shownText.c_str();
    if (m_shadow != 0) {
        TextOut(1, 1, shown, 0, m_font, m_fontSize, kWhite);
    }
    if (m_outline != 0) {
        TextOut(-1, 0, shown, 0, m_font, m_fontSize, m_outlineColor);
        TextOut(1, 0, shown, 0, m_font, m_fontSize, m_outlineColor);
        TextOut(0, 1, shown, 0, m_font, m_fontSize, m_outlineColor);
    }
    TextOut(0, 0, shown, 0, m_font, m_fontSize, TextColour(), m_bold != 0, m_italic != 0);
}

// Draws everything one pixel further right and down than OnDraw, so the left and top outline
// copies start at 0 instead of -1 and stay on the surface.
void UIStaticText::DrawInset() {
    ClearDC(m_backColor);
    const char* shown = m_shownText.c_str();
    const bool bold = m_bold != 0;
    const bool italic = m_italic != 0;
    if (m_shadow != 0) {
        TextOut(2, 2, shown, 0, m_font, m_fontSize, kWhite, bold, italic);
    }
    if (m_outline != 0) {
        TextOut(0, 1, shown, 0, m_font, m_fontSize, m_outlineColor, bold, italic);
        TextOut(1, 0, shown, 0, m_font, m_fontSize, m_outlineColor, bold, italic);
        TextOut(2, 1, shown, 0, m_font, m_fontSize, m_outlineColor, bold, italic);
        TextOut(1, 2, shown, 0, m_font, m_fontSize, m_outlineColor, bold, italic);
    }
    TextOut(1, 1, shown, 0, m_font, m_fontSize, TextColour(), bold, italic);
}

void UIStaticText::OnLBtnDown(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnDown(x + m_x, y + m_y);
    }
}

void UIStaticText::OnLBtnDblClk(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnDblClk(x + m_x, y + m_y);
    }
}

// A move also runs the hover handler, so the tooltip of a shortened text appears on moves too. The
// parent hears of the move but not of the hover.
void UIStaticText::OnMouseMove(int x, int y) {
    OnMouseHover(x, y);
    if (m_parent != nullptr) {
        m_parent->OnMouseMove(x + m_x, y + m_y);
    }
}

void UIStaticText::OnMouseHover(int, int) {
    if (m_shortened != 0) {
        ShowToolTipAt(*this, m_fullText, -6, -4);
    }
}

void UIStaticText::OnSetCursor(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnSetCursor(x + m_x, y + m_y);
    }
}

void UIStaticText::OnLBtnUp(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnUp(x + m_x, y + m_y);
    }
}

void UIStaticText::OnRBtnDown(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnRBtnDown(x + m_x, y + m_y);
    }
}

void UIStaticText::OnRBtnUp(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnRBtnUp(x + m_x, y + m_y);
    }
}

void UIStaticText::OnWheel(int delta) {
    if (m_parent != nullptr) {
        m_parent->OnWheel(delta);
    }
}
