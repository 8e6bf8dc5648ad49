/*
 * Builds a message box with two buttons and turns their commands into mode requests. The opener
 * may first send UIM_SETRESULTMSG to choose what CMD_OK requests, while CMD_CANCEL requests
 * MM_QUIT. Commands other than these two are swallowed, and messages of other kinds go to
 * UIFrameWnd.
 */
#include "ui/windows/general/ui_notice_confirm_wnd.h"

#include "app/mode.h"
#include "locale/msg_str.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/system_wnd_parts.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kOkX = 189;
constexpr int kCancelX = 234;
constexpr int kButtonY = 96;
constexpr int kTextMsg = 0;

} // namespace

void UINoticeConfirmWnd::OnCreate(int width, int height) {
    AddStateButton(*this, UIFile("btn_ok"), kOkX, kButtonY, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), kCancelX, kButtonY, CMD_CANCEL);
    SetDefaultCommand(CMD_OK);
    m_textViewer = AddMsgTextViewer(*this, width, height);
    ShowMsgText(m_textViewer, MsgStr(kTextMsg));
}

void UINoticeConfirmWnd::OnDraw() { DrawMsgBoxFace(*this); }

int UINoticeConfirmWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    switch (message) {
    // Takes effect only for an OK that comes later; until it arrives, m_okMessage keeps
    // kDefaultOkMessage, which is 28.
    case UIM_SETRESULTMSG: m_okMessage = static_cast<int>(a); return 0;
    case UIM_COMMAND:
        if (a == CMD_OK) {
            SendModeRequest(m_okMessage);
        } else if (a == CMD_CANCEL) {
            SendModeRequest(MM_QUIT);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
