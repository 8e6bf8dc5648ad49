/*
 * Lets the player edit the stored away reply in one input line. Opening the window copies the text
 * from the game state into the field, and OK writes it back, reports this in the chat and closes
 * the window. Until OK the stored text stays as it was.
 */
#include "ui/windows/general/ui_auto_message_wnd.h"

#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/system_wnd_parts.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kEditX = 15;
constexpr int kEditY = 22;
// The field ends at 15 + width - 77 = width - 62, which leaves 7 pixels before the OK button at
// width - 55.
constexpr int kEditSideSpace = 77;
constexpr int kEditHeight = 16;
constexpr int kEditBack = 232;
constexpr int kOkFromRight = 55;
constexpr int kOkFromBottom = 32;
constexpr int kLabelMsg = 944;
constexpr int kStoredMsg = 942;
// As a COLORREF this is red 0xFF, green 0xFF and blue 0x64, a light yellow.
constexpr COLORREF kStoredColour = 0x64FFFF;
constexpr int kTextSize = 12;

} // namespace

void UIAutoMessageWnd::OnCreate(int width, int height) {
    m_edit = new UIEditCtrl();
    m_edit->Create(width - kEditSideSpace, kEditHeight);
    m_edit->Move(kEditX, kEditY);
    m_edit->m_maxLength = kMaxText;
    m_edit->SetBackColor(kEditBack, kEditBack, kEditBack);
    m_edit->SetText(g_gameState.m_awayMessageText.c_str());
    // Selecting comes after SetText so that it covers the loaded reply, and typing then replaces
    // it.
    m_edit->SelectAll();
    AddChild(m_edit);
    AddStateButton(*this, UIFile("btn_ok"), width - kOkFromRight, height - kOkFromBottom, CMD_OK);
    SetDefaultCommand(CMD_OK);
}

void UIAutoMessageWnd::OnDraw() {
    DrawSysBox(0, 0, GetWidth(), GetHeight());
    TextOut(15, 6, MsgStr(kLabelMsg), 0, 0, kTextSize, 0);
}

// Everything but commands goes to the frame window. Commands stop here, and those other than OK do
// nothing.
int UIAutoMessageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    if (a == CMD_OK) {
        // The text is read before the window is deleted. An empty field is stored as it is, which
        // clears the reply.
        g_gameState.m_awayMessageText = m_edit != nullptr ? m_edit->GetText() : std::string();
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kStoredMsg)), kStoredColour, 0,
                            0);
        g_windowMgr.FocusFirstEditCtrl();
        g_windowMgr.DeleteWindow(WID_AUTOMESSAGEWND);
    }
    return 0;
}
