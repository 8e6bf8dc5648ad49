/*
 * Takes one line of text for a skill use and passes it on as a game-mode request. The opener
 * creates the box and sends UIM_SETSKILLUSE with four ints, which SendMsg copies into m_skillUse;
 * OnDraw takes the title from the first, and OK puts all four beside the typed text. OK and Cancel
 * both close the box by deferred destruction.
 */
#include "ui/windows/general/ui_graffi_strbox_wnd.h"

#include <cstring>
#include <string>

#include "gamedata/skill_queries.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kEditX = 22;
constexpr int kEditY = 50;
constexpr int kEditWidth = 240;
constexpr int kEditHeight = 16;
constexpr int kEditBack = 242;
constexpr int kOkX = 189;
constexpr int kCancelX = 234;
constexpr int kButtonY = 96;
constexpr int kPromptMsg = 436;
constexpr int kButtonBarStyle = 2;
constexpr int kTextSize = 12;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

} // namespace

void UIGraffiStrboxWnd::OnCreate(int, int) {
    m_edit = new UIEditCtrl();
    m_edit->Create(kEditWidth, kEditHeight);
    m_edit->Move(kEditX, kEditY);
    // The limit is set before the edit gets the focus, so no typed text can pass kMaxText.
    m_edit->m_maxLength = kMaxText;
    m_edit->SetBackColor(kEditBack, kEditBack, kEditBack);
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
    AddStateButton(*this, UIFile("btn_ok"), kOkX, kButtonY, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), kCancelX, kButtonY, CMD_CANCEL);
    SetDefaultCommand(CMD_OK);
}

void UIGraffiStrboxWnd::OnDraw() {
    // The title names the skill that writes the text (the opener's first value).
    const int titleHeight = DrawTitleBar(false, QuerySkillName(m_skillUse[0]).c_str(), 0);
    DrawBackground(titleHeight, 0, nullptr);
    DrawButtonBar(kButtonBarStyle, 0, 1);
    // The white copy sits one pixel right of and below the black one and is drawn first; the other
    // order would cover the black text.
    TextOut(17, 23, MsgStr(kPromptMsg), 0, 0, kTextSize, kWhite);
    TextOut(16, 22, MsgStr(kPromptMsg), 0, 0, kTextSize, kBlack);
}

int UIGraffiStrboxWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_SETSKILLUSE:
        if (a != 0) {
            // Copies four ints, so the sender's array must hold at least that many; a zero pointer
            // leaves the earlier values in place.
            std::memcpy(m_skillUse, reinterpret_cast<const int*>(a), sizeof(m_skillUse));
            Invalidate();
        }
        return 0;
    case UIM_COMMAND:
        if (a == CMD_OK) {
            // The request carries its own copy of the text: the edit goes with this window.
            const std::string text = m_edit != nullptr ? m_edit->GetText() : std::string();
            // The record points into text, so both locals must live until SendModeRequest returns.
            SSkillText record{{m_skillUse[0], m_skillUse[1], m_skillUse[2], m_skillUse[3]}, text.c_str()};
            SendModeRequest(MM_SEND_SKILL_TEXT, reinterpret_cast<std::intptr_t>(&record));
            g_windowMgr.DestroyWindowLater(this);
        } else if (a == CMD_CANCEL) {
            g_windowMgr.DestroyWindowLater(this);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
