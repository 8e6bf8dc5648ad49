/*
 * Turns the button's state into a bitmap name, draws that bitmap, and turns a held press into one
 * message to the parent. SetBitmapName fills the name table that NameForState reads, and OnDraw
 * invalidates the parent on request once the bitmap is down. The release handlers of
 * UIBitmapButton2 share ReleaseWith, which acts only while the button holds the mouse capture
 * taken by the left press in UIButton.
 */
#include "ui/controls/ui_bitmap_button.h"

#include <algorithm>

#include "graphics/formats/bitmap_res.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

UIBitmapButton::UIBitmapButton() = default;

UIBitmapButton::~UIBitmapButton() = default;

bool UIBitmapButton::SetBitmapName(const char* name, int look) {
    if (name == nullptr) {
        return false;
    }
    const CBitmapRes* bitmap = LoadSetupBitmap(name);
    if (bitmap == nullptr) {
        return false;
    }
    // Width and height grow separately: bitmaps of 40 x 20 and 30 x 25 leave 40 and 25.
    m_largestWidth = std::max(m_largestWidth, bitmap->GetWidth());
    m_largestHeight = std::max(m_largestHeight, bitmap->GetHeight());
    if (look >= LOOK_NORMAL && look <= LOOK_DISABLED) {
        m_names[look] = name;
    }
    return true;
}

const std::string& UIBitmapButton::GetBitmapName(int look) const {
    static const std::string kNone;
    return look >= LOOK_NORMAL && look <= LOOK_DISABLED ? m_names[look] : kNone;
}

const std::string& UIBitmapButton::NameForState() const {
    static const std::string kNone;
    if (m_disabled != 0 && !m_names[LOOK_DISABLED].empty()) {
        return m_names[LOOK_DISABLED];
    }
    // State 3, which UIBmpTextButton2 sets while disabled, gives the empty name here when no
    // disabled bitmap was stored.
    return m_state >= STATE_NORMAL && m_state <= STATE_PRESSED ? m_names[m_state] : kNone;
}

void UIBitmapButton::DrawStateBitmap() { DrawBitmap(0, 0, LoadUIBitmap(NameForState()), false); }

void UIBitmapButton::RedrawParentWhenAsked() {
    if (m_redrawParent != 0 && m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

void UIBitmapButton::OnDraw() {
    DrawStateBitmap();
    RedrawParentWhenAsked();
}

UIBitmapButton2::UIBitmapButton2() = default;

UIBitmapButton2::~UIBitmapButton2() = default;

void UIBitmapButton2::OnDrop(int x, int y, const SDragInfo* drag) {
    if (g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr || m_parent == nullptr) {
        UIWindow::OnDrop(x, y, drag);
        return;
    }
    m_parent->OnDrop(x, y, drag);
}

void UIBitmapButton::ReleaseWith(int message, int x, int y, std::intptr_t a) {
    if (m_disabled != 0 || !HoldsCapture()) {
        return;
    }
    if (!Contains(x, y)) {
        m_state = STATE_NORMAL;
    } else {
        m_state = STATE_HOVER;
        if (m_parent != nullptr) {
            // The handler runs while the capture is still held, and the calls below use this
            // object, so the handler must not destroy the button.
            m_parent->SendMsg(this, message, a, 0, 0, 0);
        }
    }
    Invalidate();
    ReleaseCapture();
}

void UIBitmapButton2::OnLBtnUp(int x, int y) { ReleaseWith(UIM_BMPBUTTON_CLICK, x, y, m_id); }

void UIBitmapButton2::OnRBtnDown(int, int) {
    if (m_disabled != 0) {
        return;
    }
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_BMPBUTTON_RCLICK, m_id, 0, 0, 0);
    }
    Invalidate();
}

void UIBitmapButton2::OnRBtnUp(int x, int y) { ReleaseWith(UIM_BMPBUTTON_RCLICK, x, y, m_id); }
