// Drawing of the edit control: background, text, selection, composition, caret, and
// the places of the input method's windows under the composed text.
#include <algorithm>
#include <string>

#include "graphics/renderer.h"
#include "locale/language.h"
#include "platform/win32/win_time.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// These sizes and offsets are in pixels, the blink phase in milliseconds.
constexpr int kFontSize = 12;
constexpr int kDisabledDarken = 30;
constexpr int kTextLeft = 3;
constexpr int kBlinkPhaseMs = 500;

// Packs red into the lowest byte and blue into the third, the COLORREF order; each channel is cut
// to 8 bits. Red 240, green 104, blue 158 give 0x9E68F0.
COLORREF Colour(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

// A channel of 30 or less stays as it is, so the result cannot go negative: 31 becomes 1, 30 stays
// 30.
int Darkened(int value) { return value > kDisabledDarken ? value - kDisabledDarken : value; }

// True in the first half of every second.
bool BlinkOn() { return (timeGetTime() / kBlinkPhaseMs) % 2 == 0; }

// Without a renderer the window manager's UI size stands in for the screen size.
int ScreenWidth() { return g_renderer != nullptr ? g_renderer->GetWidth() : g_windowMgr.GetUIWidth(); }
int ScreenHeight() { return g_renderer != nullptr ? g_renderer->GetHeight() : g_windowMgr.GetUIHeight(); }

} // namespace

COLORREF UIEditCtrl::BackColour() const {
    if (m_disabled != 0) {
        return Colour(Darkened(m_backRed), Darkened(m_backGreen), Darkened(m_backBlue));
    }
    return Colour(m_backRed, m_backGreen, m_backBlue);
}

void UIEditCtrl::OnDraw() {
    const COLORREF back = BackColour();
    if (m_fillAll == 1) {
        ClearDC(back);
    } else {
        ClearDC(Colour(m_borderRed, m_borderGreen, m_borderBlue));
        // The border colour cleared just before stays visible as a one-pixel frame around this
        // rectangle.
        ClearRect(back, RECT{1, 1, m_w - 1, m_h - 1});
    }
    // Set before DrawText, because the text, the caret and the link buttons are all placed by
    // m_textY.
    m_textY = m_textYOffset + 2;
    DrawText();
}

void UIEditCtrl::DrawShown(const std::string& shown, int x) {
    if (m_outlineColor == -1) {
        TextOut(x, m_textY, shown.c_str(), 0, 0, kFontSize, m_textColor);
    } else {
        TextOutBold(x, m_textY, shown.c_str(), m_textColor, static_cast<COLORREF>(m_outlineColor), 0, 0, kFontSize);
    }
}

void UIEditCtrl::DrawText() {
    int x0 = kTextLeft;
    std::string masked;
    if (m_fixedText == 0 && m_scroll != 0) {
        // The scrolled-off characters are still drawn, but left of the control: if they are 20
        // pixels wide, the text starts at 3 - 20 = -17.
        x0 = kTextLeft - Width(MeasuredText(masked), m_scroll);
    }
    const char mask = static_cast<char>(m_passwordMask & 0xFF);
    // Without the focus the field draws from m_text alone, with no selection or caret. A password
    // shows one mask character per byte.
    if (!IsFocused()) {
        DrawShown(m_passwordMask != 0 ? std::string(m_text.size(), mask) : m_text, x0);
        if (m_fixedText != 0 && m_parent != nullptr) {
            m_parent->Invalidate();
        }
        LayoutLinkButtons();
        return;
    }
    // The sync comes first, as the offsets and the text below are read from the members.
    SyncFromInput();
    CLanguage* language = Language();
    const int low = std::min(m_anchor, m_caret);
    const int high = std::max(m_anchor, m_caret);
    std::string shown;
    int start = low;
    int end = high;
    if (m_passwordMask != 0) {
        shown.assign(m_text.size(), mask);
    } else {
        const std::string marker = language->GetLangCodePrefix(false);
        shown = marker + m_text;
        start = static_cast<int>(marker.size()) + low;
        // Both offsets move past the language marker, and the end also takes in the composition
        // text. With a 2-byte marker, 3 composed bytes and the caret at 5, the range is 7 to 10.
        end = static_cast<int>(marker.size() + language->CompositionText.size()) + high;
    }
    const int xs = Width(shown, start);
    const int xe = Width(shown, end);
    if (language->Caret != language->Anchor) {
        // The fill goes under the text, so it has to be drawn first.
        FillSelection(x0 + xs, xe - xs);
        DrawShown(shown, x0);
    } else if (!language->CompositionText.empty()) {
        // The candidate window is placed by the start of the composed text, the keystroke window
        // by its end.
        PlaceCandidateWnd(xs);
        PlaceKeyStrokeWnd(xe);
        if (BlinkOn()) {
            FillSelection(x0 + xs, std::max(2, xe - xs));
        }
        DrawShown(shown, x0);
    } else {
        DrawShown(shown, x0);
        if (BlinkOn() && CanShowCaret()) {
            TextOut(x0 + xs - 2, m_textY, "|", 0, 0, kFontSize, m_textColor);
        }
        if (m_fixedText != 0 && m_parent != nullptr) {
            m_parent->Invalidate();
        }
    }
    LayoutLinkButtons();
}

// The chat window's fields show no caret while the chat line is not open for typing.
bool UIEditCtrl::CanShowCaret() { return !(g_windowMgr.IsChatInputFocused() && !g_windowMgr.IsChatInputActive()); }

// Cuts the bar to the text area and keeps its right edge: x = -17 with width 40 becomes x = 3 with
// width 20. A bar with nothing left inside the control is not drawn.
void UIEditCtrl::FillSelection(int x, int width) {
    if (x <= 2) {
        width -= kTextLeft - x;
        x = kTextLeft;
    }
    if (x >= m_w || width <= 0) {
        return;
    }
    FillRect(x, 0, std::min(width, m_w - x), m_h, SkinChipColor(6, 2));
}

void UIEditCtrl::PlaceImeWindow(int windowId, int x) {
    UIWindow* window = g_windowMgr.GetWindow(windowId);
    if (window == nullptr) {
        return;
    }
    int screenX = x;
    int screenY = m_h + 6;
    GetGlobalCoor(screenX, screenY);
    if (screenX + window->GetWidth() > ScreenWidth()) {
        screenX = ScreenWidth() - window->GetWidth();
    }
    // At the bottom of the screen the window goes above the edit.
    if (screenY + window->GetHeight() > ScreenHeight()) {
        // With the edit's top at 560, its height 18 and a window 100 high, 584 becomes 584 - 130 =
        // 454; the window then ends 6 pixels above the edit.
        screenY -= m_h + window->GetHeight() + 12;
    }
    window->Move(screenX, screenY);
}

void UIEditCtrl::PlaceCandidateWnd(int x) { PlaceImeWindow(WID_CANDIDATEWND, x); }

void UIEditCtrl::PlaceKeyStrokeWnd(int x) { PlaceImeWindow(WID_KEYSTROKEWND, x); }
