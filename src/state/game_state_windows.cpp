/*
 * Passes the game state's change notices on to the window manager and to single windows. Each call
 * goes through the object that GetGameStateWindows returns: the built-in one, unless
 * SetGameStateWindows has installed another. Windows are looked up by id at each call and no
 * pointer is kept, so a notice for a window that does not exist has no effect.
 */
#include "state/game_state_windows.h"

#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_equip_wnd.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"
#include "ui/windows/social/ui_new_quest_wnd.h"

namespace {

CGameStateWindows g_windowManager;
CGameStateWindows* g_windows = &g_windowManager;

} // namespace

void CGameStateWindows::NotifyItemsChanged() { g_windowMgr.NotifyItemsChanged(); }

void CGameStateWindows::RefreshDynamicWindows() { g_windowMgr.RefreshDynamicWindows(); }

void CGameStateWindows::SendToWindow(int windowId, int message, std::intptr_t first) {
    if (UIWindow* window = g_windowMgr.GetWindow(windowId)) {
        window->SendMsg(nullptr, message, first, 0, 0, 0);
    }
}

void CGameStateWindows::AddChatLine(const std::string& text, DWORD colour, int kind) {
    // The message carries a bare pointer into the caller's string, which is good only as long as
    // that string lives.
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), colour, kind, 0);
}

void CGameStateWindows::RefreshSwapEquipment() {
    // The cast gives null both for a missing window and for one of another type, and either way
    // nothing happens.
    if (auto* equip = dynamic_cast<UIEquipWnd*>(g_windowMgr.GetWindow(WID_EQUIPWND))) {
        equip->RefreshSwapEquipment();
    }
}

void CGameStateWindows::InvalidateWindow(int windowId) {
    if (UIWindow* window = g_windowMgr.GetWindow(windowId)) {
        window->Invalidate();
    }
}

// The quest window redraws, refills its active quests and shows the current quest again.
void CGameStateWindows::RefreshNewQuestWnd() {
    if (auto* quests = dynamic_cast<UINewQuestWnd*>(g_windowMgr.GetWindow(WID_NEWQUESTWND))) {
        quests->RefreshPages();
    } else {
        // Reached when the window is of another type, which then gets a plain refresh message, or
        // when there is none.
        SendToWindow(WID_NEWQUESTWND, UIM_REFRESHITEMS, 0);
    }
}

// The layout stays; its children are placed again for the new levels and name.
void CGameStateWindows::ReapplyBasicInfoLayout() {
    if (auto* basic = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.GetWindow(WID_BASICINFOWND))) {
        basic->ApplyLayoutMode(basic->GetHeight());
    }
}

void SetGameStateWindows(CGameStateWindows* windows) { g_windows = windows != nullptr ? windows : &g_windowManager; }

CGameStateWindows& GetGameStateWindows() { return *g_windows; }
