/*
 * Offers four buttons and turns the chosen one into a request to the game mode. OnCreate ties each
 * button to a command id, SendMsg acts on it, and every choice deletes the window.
 */
#include "ui/windows/general/ui_restart_wnd.h"

#include "modes/game/game_mode_msg_ids.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/system_wnd_parts.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kButtonX = 29;

} // namespace

void UIRestartWnd::OnCreate(int, int) {
    AddChoiceButton(*this, "esc_04", kButtonX, 22, kSavePointCmd);
    AddChoiceButton(*this, "esc_01", kButtonX, 45, kCharSelectCmd);
    AddChoiceButton(*this, "esc_03", kButtonX, 68, kQuitCmd);
    AddChoiceButton(*this, "esc_02", kButtonX, 96, CMD_CANCEL);
    SetDefaultCommand(kCharSelectCmd);
}

void UIRestartWnd::OnDraw() { DrawMsgBoxFace(*this); }

int UIRestartWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    case kSavePointCmd:
    case kCharSelectCmd:
        // Both choices use one message and differ in its value: 0 for the save point, 1 for
        // character selection. Command ids count only within their own window: 209 is the save
        // point here but character selection in UIQuitWnd.
        SendGameModeRequest(MM_RESTART, a == kCharSelectCmd ? 1 : 0);
        g_windowMgr.DeleteWindow(WID_RESTARTWND);
        break;
    case kQuitCmd:
        g_windowMgr.DeleteWindow(WID_RESTARTWND);
        SendGameModeRequest(MM_REQ_QUIT);
        break;
    case CMD_CANCEL: g_windowMgr.DeleteWindow(WID_RESTARTWND); break;
    default: break;
    }
    return 0;
}
