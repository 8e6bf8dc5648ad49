/*
 * Draws a party member's icon and passes mouse clicks on to the window WID_MESSENGERGROUPWND,
 * which acts on them. If that window is not open, the clicks are dropped.
 */
#include "ui/windows/social/ui_job_icon_button.h"

#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

UIWindow* PartyList() { return g_windowMgr.GetWindow(WID_MESSENGERGROUPWND); }

} // namespace

void UIJobIconButton::OnDraw() {
    const std::string& name = NameForState();
    if (CBitmapRes* bitmap = LoadUIBitmap(name)) {
        if (m_offline == 1) {
            DrawBitmapTinted(0, 0, 0, bitmap, false, false);
        } else {
            DrawBitmap(0, 0, bitmap, false);
        }
    }
    RedrawParentWhenAsked();
}

void UIJobIconButton::SetAllBitmaps(const std::string& name) {
    for (int look = LOOK_NORMAL; look <= LOOK_PRESSED; ++look) {
        m_names[look] = name;
    }
    Invalidate();
}

void UIJobIconButton::OnLBtnDown(int x, int y) {
    if (UIWindow* list = PartyList()) {
        // The list expects its own coordinates, so the button's position is added: a click at (3,
        // 5) on an icon at (10, 40) arrives as (13, 45).
        list->OnLBtnDown(x + m_x, y + m_y);
    }
}

void UIJobIconButton::OnLBtnUp(int x, int y) {
    if (UIWindow* list = PartyList()) {
        list->OnLBtnUp(x + m_x, y + m_y);
    }
}

void UIJobIconButton::OnRBtnUp(int x, int y) {
    if (UIWindow* list = PartyList()) {
        list->OnRBtnUp(x + m_x, y + m_y);
    }
}
