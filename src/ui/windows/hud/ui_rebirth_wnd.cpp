/*
 * Puts five image buttons on a message-box face and turns each one's command into a request to the
 * game mode. The ids given to the buttons in OnCreate come back to SendMsg in a with UIM_COMMAND.
 * Each of the five commands also removes the window by its id, while other messages go on to
 * UIFrameWnd.
 */
#include "ui/windows/hud/ui_rebirth_wnd.h"

#include <string>

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/system_wnd_parts.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kButtonX = 29;

} // namespace

void UIRebirthWnd::OnCreate(int, int) {
    AddChoiceButton(*this, "esc_05", kButtonX, 22, kRevive);
    AddChoiceButton(*this, "esc_04", kButtonX, 45, kSavePoint);
    AddChoiceButton(*this, "esc_01", kButtonX, 68, kCharSelect);
    AddChoiceButton(*this, "esc_03", kButtonX, 91, kQuit);
    AddChoiceButton(*this, "esc_02", kButtonX, 119, kClose);
    // The default command is the restart at character selection, not the revive on the top button.
    SetDefaultCommand(kCharSelect);
}

void UIRebirthWnd::OnDraw() {
    const std::string path = UIFile("win_msgbox1.bmp");
    if (const CBitmapRes* face = CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str()))) {
        DrawBitmap(0, 0, face, false);
    }
}

int UIRebirthWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    case kRevive:
        SendGameModeRequest(gamemsg::MM_REQ_292);
        g_windowMgr.DeleteWindow(WID_REBIRTHWND);
        break;
    case kSavePoint:
    case kCharSelect:
        // Both restarts share one request, and its argument tells them apart: 1 for character
        // selection, 0 for the save point.
        SendGameModeRequest(MM_RESTART, a == kCharSelect ? 1 : 0);
        g_windowMgr.DeleteWindow(WID_REBIRTHWND);
        break;
    case kQuit:
        g_windowMgr.DeleteWindow(WID_REBIRTHWND);
        SendGameModeRequest(MM_REQ_QUIT);
        break;
    case kClose: g_windowMgr.DeleteWindow(WID_REBIRTHWND); break;
    default: break;
    }
    return 0;
}
