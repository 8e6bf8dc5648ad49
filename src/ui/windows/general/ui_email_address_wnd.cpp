/*
 * Builds a prompt with one text field and an OK button and turns each command into the result of
 * the modal loop. OnCreate gives the field the focus and selects its content. SendMsg leaves other
 * messages to the frame window; for OK it also hands the typed text on as a mode request.
 */
#include "ui/windows/general/ui_email_address_wnd.h"

#include <string>

#include "locale/msg_str.h"
#include "modes/login/login_mode.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kEditX = 15;
constexpr int kEditY = 22;
// Of the 77 pixels taken off the width, 15 lie left of the field and 62 right of it; the OK button
// starts 55 from the right edge, which leaves a gap of 7.
constexpr int kEditSideSpace = 77;
constexpr int kEditHeight = 16;
constexpr int kEditBack = 232;
constexpr int kOkFromRight = 55;
constexpr int kOkFromBottom = 28;
constexpr int kLabelMsg = 2370;
constexpr int kTextSize = 12;

} // namespace

void UIEmailAddressWnd::OnCreate(int width, int height) {
    m_edit = new UIEditCtrl();
    m_edit->Create(width - kEditSideSpace, kEditHeight);
    m_edit->Move(kEditX, kEditY);
    m_edit->m_maxLength = kMaxText;
    m_edit->SetBackColor(kEditBack, kEditBack, kEditBack);
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
    m_edit->SelectAll();
    AddStateButton(*this, UIFile("btn_ok"), width - kOkFromRight, height - kOkFromBottom, CMD_OK);
    SetDefaultCommand(CMD_OK);
}

void UIEmailAddressWnd::OnDraw() {
    DrawSysBox(0, 0, GetWidth(), GetHeight());
    TextOut(15, 6, MsgStr(kLabelMsg), 0, 0, kTextSize, 0);
}

int UIEmailAddressWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    // Set for every command, so one other than OK also ends the loop, but without sending a text.
    g_windowMgr.SetModalResult(static_cast<int>(a));
    if (a == CMD_OK) {
        // The login mode copies the text before this returns.
        const std::string text = m_edit != nullptr ? m_edit->GetText() : std::string();
        SendModeRequest(LM_SET_DELETE_TEXT, reinterpret_cast<std::intptr_t>(text.c_str()));
    }
    return 0;
}
