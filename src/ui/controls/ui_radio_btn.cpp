/*
 * Draws two kinds of radio button and turns presses into UIM_COMMAND messages for the parent.
 * Neither press handler touches m_state; it changes here only in SendMsg, so a button looks
 * checked once the parent has answered with UIM_DRAG_BEGIN. Drawing then picks the picture from
 * m_state and the enabled, disabled or hover fields. Those public fields are plain data: writing
 * one does not redraw the button, while SetText and the hover handlers invalidate it themselves.
 */
#include "ui/controls/ui_radio_btn.h"

#include <algorithm>

#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kRadioBtnId = 204;
constexpr int kCaptionGap = 3;
constexpr int kStandardCaptionX = 13;
constexpr COLORREF kInactiveCaption = 0xB5B5B5;
constexpr int kRadioToolTipX = 10;

std::string StandardRadioBitmap(bool checked, bool altOnLook) {
    // The alternative look matters only for a checked button; unchecked has a single picture.
    const char* name = !checked ? "radiobtn_off.bmp" : altOnLook ? "radiobtn_on1.bmp" : "radiobtn_on.bmp";
    return std::string(kUIFolder) + name;
}

} // namespace

UIRadioBtn::UIRadioBtn() { m_id = kRadioBtnId; }

UIRadioBtn::~UIRadioBtn() = default;

void UIRadioBtn::SetText(const char* text) {
    m_caption = text != nullptr ? text : "";
    Invalidate();
}

void UIRadioBtn::OnDraw() {
    ClearDC(kControlColorKey);
    // One custom picture alone is not enough: unless both names are set, the standard pictures are
    // drawn.
    if (!m_customChecked.empty() && !m_customUnchecked.empty()) {
        const CBitmapRes* bitmap = LoadUIBitmap(m_state != 0 ? m_customChecked : m_customUnchecked);
        int captionX = kCaptionGap;
        if (bitmap != nullptr) {
            DrawBitmap(0, static_cast<int>((m_h - bitmap->GetHeight()) * 0.5), bitmap, true);
            // The caption starts 3 pixels after the picture, at 19 for one 16 wide. When the
            // picture cannot be loaded it starts at 3, so the text still shows.
            captionX += bitmap->GetWidth();
        }
        const int captionHeight = GetTextHeight(m_caption.c_str(), 0, 0, m_captionSize);
        const COLORREF colour = m_enabled == 1 ? static_cast<COLORREF>(m_captionColor) : kInactiveCaption;
        TextOut(captionX, static_cast<int>((m_h - captionHeight) * 0.5), m_caption.c_str(), 0, 0, m_captionSize,
                colour);
        return;
    }
    DrawBitmap(0, 0, LoadUIBitmap(StandardRadioBitmap(m_state != 0, m_altOnLook != 0)), false);
    const COLORREF colour = m_enabled != 0 ? static_cast<COLORREF>(m_captionColor) : kInactiveCaption;
    TextOut(kStandardCaptionX, 0, m_caption.c_str(), 0, 0, m_captionSize, colour);
}

void UIRadioBtn::OnLBtnDown(int, int) {
    if (m_parent != nullptr && m_enabled != 0) {
        m_parent->SendMsg(this, UIM_COMMAND, m_id, m_userValue, 0, 0);
    }
}

void UIRadioBtn::OnMouseHover(int x, int y) {
    OnMouseMove(x, y);
    ShowToolTipAt(*this, m_toolTip, kRadioToolTipX, kToolTipOffsetY);
}

int UIRadioBtn::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    if (message == UIM_DRAG_BEGIN) {
        m_state = static_cast<int>(a);
        Invalidate();
        return 0;
    }
    UIWindow::SendMsg(sender, message, a, b, c, d);
    return 0;
}

UIBmpRadioBtn::UIBmpRadioBtn() { m_id = kRadioBtnId; }

UIBmpRadioBtn::~UIBmpRadioBtn() = default;

bool UIBmpRadioBtn::SetBitmap(const char* name, int look) {
    const CBitmapRes* bitmap = name != nullptr ? LoadPlainBitmap(name) : nullptr;
    if (bitmap == nullptr) {
        return false;
    }
    // The control only grows, so it holds the largest picture given so far: 20x14 followed by
    // 16x18 leaves 20x18. A failed load has returned before this and changes neither the size nor
    // the stored name.
    Resize(std::max(m_w, bitmap->GetWidth()), std::max(m_h, bitmap->GetHeight()));
    if (look >= LOOK_NORMAL && look <= LOOK_DISABLED) {
        m_names[look] = name;
    }
    return true;
}

// The order of the tests is the priority: disabled hides checked, and checked hides hover. The
// result is always 0 to 3, so it can index m_names directly.
int UIBmpRadioBtn::CurrentLook() const {
    if (m_disabled == 1) {
        return LOOK_DISABLED;
    }
    if (m_state == 1) {
        return LOOK_CHECKED;
    }
    return m_hover != 0 ? LOOK_HOVER : LOOK_NORMAL;
}

void UIBmpRadioBtn::OnDraw() {
    ClearDC(kControlColorKey);
    const int look = CurrentLook();
    DrawBitmap(0, 0, LoadUIBitmap(m_names[look]), false);
    DrawLookCaption(*this, look, FindCaptionStyle(m_styles, look), m_caption);
}

void UIBmpRadioBtn::OnLBtnDown(int, int) {
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_COMMAND, m_id, 0, 0, 0);
    }
}

void UIBmpRadioBtn::OnMouseHover(int, int) { ShowToolTipAt(*this, m_toolTip, 0, kToolTipOffsetY); }

int UIBmpRadioBtn::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    if (message == UIM_DRAG_BEGIN) {
        m_state = static_cast<int>(a);
        Invalidate();
        return 0;
    }
    UIWindow::SendMsg(sender, message, a, b, c, d);
    return 0;
}

void UIBmpRadioBtn::OnMouseEnter() {
    m_hover = 1;
    Invalidate();
}

void UIBmpRadioBtn::OnMouseLeave() {
    m_hover = 0;
    Invalidate();
}
