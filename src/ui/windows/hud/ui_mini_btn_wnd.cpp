/*
 * Toggles the window named by m_targetId and picks its own bitmap from that window's visibility at
 * each draw. A press goes to Toggle, which changes the target and then asks for a redraw.
 */
#include "ui/windows/hud/ui_mini_btn_wnd.h"

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

void UIMiniBtnWnd::OnDraw() {
    if (m_id < 0) {
        return;
    }
    UIWindow* target = g_windowMgr.GetWindow(m_targetId);
    m_drawnBitmap = target != nullptr && target->GetShow() != 0 ? m_onBitmap : m_offBitmap;
    if (const CBitmapRes* bitmap = CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(m_drawnBitmap.c_str()))) {
        DrawBitmap(0, 0, bitmap, false);
    }
}

void UIMiniBtnWnd::OnLBtnDown(int, int) { Toggle(); }

void UIMiniBtnWnd::Toggle() {
    UIWindow* target = g_windowMgr.GetWindow(m_targetId);
    int show = 1;
    if (target != nullptr) {
        show = target->GetShow() != 0 ? 0 : 1;
    } else {
        // A missing target is made and shown, as show is still 1.
        target = g_windowMgr.MakeWindow(m_targetId);
    }
    if (target != nullptr) {
        target->SetShow(show);
        // Sent after SetShow, so the target already has its new visibility.
        target->SendMsg(this, UIM_COMMAND, kToggledCommand, show, 0, 0);
    }
    Invalidate();
}
