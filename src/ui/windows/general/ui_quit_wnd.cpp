/*
 * Offers three buttons and turns the chosen one into a request to the game mode. OnCreate ties
 * each button to a command id, which comes back to SendMsg as UIM_COMMAND; both requests are sent
 * before the window is deleted, and cancel only deletes it.
 */
#include "ui/windows/general/ui_quit_wnd.h"

#include "modes/game/game_mode_msg_ids.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/system_wnd_parts.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kButtonX = 29;

} // namespace

void UIQuitWnd::OnCreate(int, int) {
    AddChoiceButton(*this, "esc_01", kButtonX, 30, kCharSelectCmd);
    AddChoiceButton(*this, "esc_03", kButtonX, 61, kQuitCmd);
    AddChoiceButton(*this, "esc_02", kButtonX, 96, CMD_CANCEL);
    SetDefaultCommand(kQuitCmd);
}

void UIQuitWnd::OnDraw() { DrawMsgBoxFace(*this); }

int UIQuitWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    case kCharSelectCmd:
        SendGameModeRequest(MM_RESTART, 1);
        g_windowMgr.DeleteWindow(WID_QUITWND);
        break;
    case kQuitCmd:
        SendGameModeRequest(MM_REQ_QUIT, 0);
        g_windowMgr.DeleteWindow(WID_QUITWND);
        break;
    case CMD_CANCEL: g_windowMgr.DeleteWindow(WID_QUITWND); break;
    // An unknown command ends here with 0 and is not passed to the base class; only other messages
    // are.
    default: break;
    }
    return 0;
}
