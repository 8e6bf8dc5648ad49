/*
 * Asks for a chat room's password and sends it with the room's id. OnCreate builds the masked
 * field, the prompt and the OK button; UIM_SETROOM then supplies the room id, and OK sends the
 * join request and closes the box without waiting for a reply.
 */
#include "ui/windows/general/ui_password_wnd.h"

#include "locale/msg_str.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kPromptMsg = 15;

} // namespace

void UIPasswordWnd::SetShow(int show) { m_show = show; }

void UIPasswordWnd::OnCreate(int width, int height) {
    m_passwordInput = new UIEditCtrl();
    m_passwordInput->Create(90, 16);
    m_passwordInput->Move(15, 22);
    m_passwordInput->m_maxLength = 8;
    m_passwordInput->SetBackColor(232, 232, 232);
    m_passwordInput->m_passwordMask = '*';
    m_passwordInput->SetText("");
    AddChild(m_passwordInput);
    g_windowMgr.SetFocus(m_passwordInput);

    m_prompt = new UIStaticText();
    m_prompt->Create(width - 30, 15);
    m_prompt->Move(15, 6);
    m_prompt->SetText(MsgStr(kPromptMsg), 0);
    AddChild(m_prompt);

    AddStateButton(*this, UIFile("btn_ok"), width - 55, height - 32, CMD_OK);
    SetDefaultCommand(CMD_OK);
    // Creation clears the room id, so UIM_SETROOM must be sent after it; sent earlier, the request
    // would go out for room 0.
    m_roomId = 0;
}

void UIPasswordWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

int UIPasswordWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_SETROOM: m_roomId = static_cast<int>(a); return 0;
    case UIM_COMMAND:
        if (a == CMD_OK) {
            // The local copy keeps the characters alive through the request below, which is given
            // only a pointer; a missing field counts as an empty password.
            const std::string password = m_passwordInput != nullptr ? m_passwordInput->GetText() : std::string();
            SendGameModeRequest(MM_JOIN_CHAT_ROOM, m_roomId, reinterpret_cast<std::intptr_t>(password.c_str()));
            g_windowMgr.DeleteWindow(WID_PASSWORDWND);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
