/*
 * Runs three prompts that collect an answer from the player and hand it to the game mode. Callers
 * first create a window and then send it setup messages: a result message and number for UICntWnd,
 * four skill values for UITalkboxTrapInputWnd, an inviter and guild name for UIAllyGuildAcceptWnd.
 * Those values wait in members until a button press arrives as UIM_COMMAND, which sends the
 * request. The default and cancel messages are turned into the same UIM_COMMAND, so keyboard and
 * buttons share one path.
 */
#include "ui/windows/general/prompt_wnds.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/res_mgr.h"
#include "gamedata/item_record.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

// Counter window.
constexpr int kCountEditX = 15;
constexpr int kCountEditY = 22;
constexpr int kCountEditWidth = 80;
constexpr int kCountEditHeight = 16;
constexpr int kCountEditBack = 232;
constexpr int kCountLabelX = 15;
constexpr int kCountLabelY = 6;
// The label spans the window less 30 pixels: in a window 182 wide it is 152 wide, from x 15 to x
// 167.
constexpr int kCountLabelSideSpace = 30;
constexpr int kCountLabelHeight = 15;
// In a 182 by 46 window the OK button lands at (127, 14), clear of the edit field, which ends at x
// 15 + 80 = 95.
constexpr int kCountOkFromRight = 55;
constexpr int kCountOkFromBottom = 32;
// Talk-box trap window.
constexpr int kTrapEditX = 22;
constexpr int kTrapEditY = 50;
constexpr int kTrapEditWidth = 240;
constexpr int kTrapEditHeight = 16;
constexpr int kTrapEditBack = 242;
constexpr int kTrapOkX = 189;
constexpr int kTrapCancelX = 234;
constexpr int kTrapButtonY = 96;
constexpr int kTrapLine1Msg = 435;
constexpr int kTrapLine2Msg = 436;
constexpr int kButtonBarStyle = 2;
constexpr int kTextSize = 12;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
// Alliance invitation.
constexpr int kAllyInviteMsg = 393;
constexpr int kAllyWrapChars = 38;

// Looks up the window's command for the message and sends it back to the window as UIM_COMMAND, so
// the command branch of each SendMsg is the one place that acts. A command of 0 means none is set,
// and nothing is sent.
int SendDefaultOrCancel(UIFrameWnd& window, int message) {
    const int command = message == UIM_DEFAULT ? window.GetDefaultCommand() : window.GetCancelCommand();
    if (command != 0) {
        window.SendMsg(&window, UIM_COMMAND, command, 0, 0, 0);
    }
    return 0;
}

} // namespace

void UICntWnd::OnCreate(int width, int height) {
    m_edit = new UIEditCtrl();
    m_edit->Create(kCountEditWidth, kCountEditHeight);
    m_edit->Move(kCountEditX, kCountEditY);
    // The limit of six characters keeps the typed number at 999999 or less, which fits the int
    // that std::atoi returns.
    m_edit->m_maxLength = kMaxDigits;
    m_edit->SetBackColor(kCountEditBack, kCountEditBack, kCountEditBack);
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
    m_edit->SelectAll();
    m_label = new UIStaticText();
    m_label->Create(width - kCountLabelSideSpace, kCountLabelHeight);
    m_label->Move(kCountLabelX, kCountLabelY);
    AddChild(m_label);
    AddStateButton(*this, UIFile("btn_ok"), width - kCountOkFromRight, height - kCountOkFromBottom, CMD_OK);
    // With OK as the default command, UIM_DEFAULT submits the number just as the button does.
    SetDefaultCommand(CMD_OK);
}

void UICntWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

// UIM_SETRESULTMSG has to come before the player confirms, because m_resultMessage picks the
// request that carries the number and starts as 0.
int UICntWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                      std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancel(*this, message);
    case UIM_COMMAND:
        if (a == CMD_OK) {
            // std::atoi yields 0 for an empty field, so confirming without input sends 0 and not
            // an error.
            SendGameModeRequest(m_resultMessage, std::atoi(m_edit->GetText().c_str()));
        }
        // This stands outside the test for OK: every command closes the prompt, but only OK sends
        // a request first.
        g_windowMgr.DestroyWindowLater(this);
        return 0;
    // A null text pointer clears the label.
    case UIM_ADDTEXT: m_label->SetText(a != 0 ? reinterpret_cast<const char*>(a) : "", 0); return 0;
    case UIM_SETRESULTMSG: m_resultMessage = static_cast<int>(a); return 0;
    case UIM_SETNUMBER: m_edit->SetText(std::to_string(a).c_str()); return 0;
    case UIM_LINKCLICK: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

void UITalkboxTrapInputWnd::OnCreate(int, int) {
    m_edit = new UIEditCtrl();
    m_edit->Create(kTrapEditWidth, kTrapEditHeight);
    m_edit->Move(kTrapEditX, kTrapEditY);
    // The field stops at 78 characters, so the text placed in the skill record has that bound too.
    m_edit->m_maxLength = kMaxText;
    m_edit->SetBackColor(kTrapEditBack, kTrapEditBack, kTrapEditBack);
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
    AddStateButton(*this, UIFile("btn_ok"), kTrapOkX, kTrapButtonY, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), kTrapCancelX, kTrapButtonY, CMD_CANCEL);
    SetDefaultCommand(CMD_OK);
}

void UITalkboxTrapInputWnd::OnDraw() {
    const int titleHeight = DrawTitleBar(false, "", 0);
    DrawBackground(titleHeight, 0, nullptr);
    DrawButtonBar(kButtonBarStyle, 0, 1);
    // The white lines are drawn one pixel right of and below the black ones and must come first,
    // so that the black text lies on top and the white shows as an edge.
    TextOut(17, 3, MsgStr(kTrapLine1Msg), 0, 0, kTextSize, kWhite);
    TextOut(17, 23, MsgStr(kTrapLine2Msg), 0, 0, kTextSize, kWhite);
    TextOut(16, 2, MsgStr(kTrapLine1Msg), 0, 0, kTextSize, kBlack);
    TextOut(16, 22, MsgStr(kTrapLine2Msg), 0, 0, kTextSize, kBlack);
}

// Only OK and cancel close this window; other commands are swallowed. OK sends the four stored
// skill values with the text, while cancel sends nothing.
int UITalkboxTrapInputWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancel(*this, message);
    case UIM_COMMAND:
        if (a == CMD_OK) {
            // The record keeps only a pointer to the characters, so this copy has to outlive the
            // request. Both are locals, which means the receiver may use them only during the
            // call.
            const std::string text = m_edit->GetText();
            SSkillText record{{m_skillUse[0], m_skillUse[1], m_skillUse[2], m_skillUse[3]}, text.c_str()};
            SendGameModeRequest(MM_SEND_SKILL_TEXT, reinterpret_cast<std::intptr_t>(&record));
            g_windowMgr.DestroyWindowLater(this);
        } else if (a == CMD_CANCEL) {
            g_windowMgr.DestroyWindowLater(this);
        }
        return 0;
    case UIM_SETSKILLUSE:
        if (a != 0) {
            // Copies the whole array, so the caller must pass at least four ints. A null pointer
            // leaves the earlier values in place, which are zeros if none were ever set.
            std::memcpy(m_skillUse, reinterpret_cast<const int*>(a), sizeof(m_skillUse));
        }
        return 0;
    case UIM_LINKCLICK: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

// Replaces only the message handling of the exchange box; creation and drawing are inherited.
// UIM_SETINVITER stores who invites and shows the question, and the first OK or cancel gives the
// answer.
int UIAllyGuildAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancel(*this, message);
    case UIM_COMMAND: {
        // Commands other than the two buttons are dropped before m_answered is touched, so they
        // can't use up the single answer.
        if ((a != CMD_OK && a != CMD_CANCEL) || m_answered) {
            return 0;
        }
        // One answer per invitation, however often the buttons are pressed before the
        // window is gone.
        m_answered = true;
        const int answer = a == CMD_OK ? 1 : 0;
        if (!g_windowMgr.DeleteWindow(WID_ALLYGUILDACCEPTWND)) {
            g_windowMgr.DestroyWindowLater(this);
        }
        SendGameModeRequest(MM_ALLY_REPLY, m_value, answer);
        return 0;
    }
    case UIM_SETINVITER: {
        m_value = static_cast<int>(a);
        const char* name = b != 0 ? reinterpret_cast<const char*>(b) : "";
        // The name comes from a fixed field of 24 bytes that may be full and lack a terminator, so
        // strnlen stops at 24. A null pointer becomes an empty name, and the text then begins with
        // "()".
        m_name.assign(name, strnlen(name, kGuildNameSize));
        const std::string text = "(" + m_name + ")" + MsgStr(kAllyInviteMsg);
        if (m_textView != nullptr) {
            // Clearing first makes a repeated UIM_SETINVITER replace the question; without it the
            // new text would be added below the old one.
            m_textView->ClearItems();
            m_textView->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), kAllyWrapChars, 0, 0);
        }
        Invalidate();
        return 0;
    }
    case UIM_LINKCLICK: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
