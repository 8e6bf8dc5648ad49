/*
 * Puts a single icon button on the screen and, on its click command, closes the mail inbox if it
 * is open or else opens it, unless the refining window is up.
 */
#include "ui/windows/social/ui_open_mail_box_wnd.h"

#include <string>

#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr DWORD kRefusalColour = 0x0000FF;
constexpr int kRefiningOpenMsg = 2992;

} // namespace

UIOpenMailBoxWnd::UIOpenMailBoxWnd() = default;

UIOpenMailBoxWnd::~UIOpenMailBoxWnd() = default;

void UIOpenMailBoxWnd::OnCreate(int, int) {
    const std::string icon = std::string(kUIFolder) + "basic_interface\\tsdexsystem\\verdant\\icon_noti_gotmail.bmp";
    m_button = AddStateButton3(*this, icon, icon, icon, 0, 0, kCmdToggleInbox);
}

void UIOpenMailBoxWnd::OnDraw() {}

int UIOpenMailBoxWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    if (a != kCmdToggleInbox) {
        return 0;
    }
    // While the refining window is open the inbox is neither opened nor closed, and a chat line
    // says so. The local string keeps the text alive for the length of the call.
    if (g_windowMgr.GetWindow(WID_REFININGWND) != nullptr) {
        const std::string text = MsgStr(kRefiningOpenMsg);
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kRefusalColour, 0, 0);
        return 0;
    }
    // A false result is taken to mean that no inbox was open, so the same click opens one.
    if (!g_windowMgr.DeleteWindow(WID_TSDEXINBOXWND)) {
        g_windowMgr.MakeWindow(WID_TSDEXINBOXWND);
    }
    return 0;
}
