/*
 * Shows the guild notice as a subject and several body lines, and lets the master send a new one.
 * Commands from the edit fields set one flag for the subject and one for the body, and the send
 * button comes into view only for the master once both are set. Sending joins the body lines into
 * one string, passes it on with the subject, and clears both flags so the button hides again.
 */
#include "ui/windows/social/ui_guild_notice_wnd.h"

#include "foundation/msg_format.h"
#include "gamedata/guild_info_store.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr COLORREF kBlack = 0;
constexpr int kTextSize = 12;
constexpr int kHiddenPos = -200;

bool IsMaster() { return g_guildInfoStore.m_isMaster != 0; }

UIEditCtrl* MakeEdit(UIWindow& window, int width, int x, int y, int maxLength, int id, const std::string& text) {
    auto* edit = new UIEditCtrlVarId();
    edit->Create(width, 16);
    edit->Move(x, y);
    edit->m_maxLength = maxLength;
    edit->SetBackColor(242, 242, 242);
    edit->SetId(id);
    window.AddChild(edit);
    edit->SetText(text.c_str());
    return edit;
}

} // namespace

void UIGuildNoticeWnd::OnCreate(int width, int) {
    CreateTabs();
    RequestPages(-1, false);
    m_subject = MakeEdit(*this, width - 60, 50, 66, kSubjectBytes, CMD_SUBJECT, g_guildInfoStore.m_noticeSubject);
    g_windowMgr.SetFocus(m_subject);
    for (int k = 0; k < kBodyLines; ++k) {
        // The stored text goes whole into the first line; the other lines start empty.
        m_body[k] = MakeEdit(*this, width - 10, 5, 104 + 19 * k, kLineBytes, CMD_BODY,
                             k == 0 ? g_guildInfoStore.m_noticeText : std::string());
    }
    // Cleared after the fields are filled, so a command raised while filling them does not count
    // as an edit.
    m_subjectEdited = false;
    m_bodyEdited = false;
    m_sendButton = AddStateButton(*this, UIFile("btn_send"), kHiddenPos, kHiddenPos, CMD_SEND);
    PlaceSendButton();
}

void UIGuildNoticeWnd::PlaceSendButton() {
    if (m_sendButton == nullptr) {
        return;
    }
    if (IsMaster() && m_subjectEdited && m_bodyEdited) {
        m_sendButton->Move(m_w - 46, m_h - 24);
    } else {
        m_sendButton->Move(kHiddenPos, kHiddenPos);
    }
}

// Skips empty lines and puts a space after each other one, so "Meet", "" and "at nine" become
// "Meet at nine " with a trailing space.
std::string UIGuildNoticeWnd::JoinBody() {
    std::string body;
    for (UIEditCtrl* line : m_body) {
        const std::string& text = line->GetText();
        if (!text.empty()) {
            body += text + " ";
        }
    }
    return body;
}

void UIGuildNoticeWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    TextOut(5, 67, FormatMsgText("%s:", {MsgStr(515)}).c_str(), 0, 0, kTextSize, kBlack);
    TextOut(5, 86, MsgStr(516), 0, 0, kTextSize, kBlack);
}

int UIGuildNoticeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    if (message == UIM_UPDATE) {
        PlaceSendButton();
        InvalidateAll();
        return 0;
    }
    if (message != UIM_COMMAND) {
        return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_GUILDWND); return 0;
    case CMD_SEND: {
        // Body and subject are held in local strings, so the pointers in the request stay valid
        // for the whole call.
        const std::string body = JoinBody();
        // Tested again at sending time, as the master state in the store may have changed since
        // the button was placed; the flags are cleared either way.
        if (IsMaster()) {
            const std::string subject = m_subject->GetText();
            SendGameModeRequest(gamemsg::MM_GUILD_NOTICE, g_guildInfoStore.m_guildId,
                                reinterpret_cast<std::intptr_t>(subject.c_str()),
                                reinterpret_cast<std::intptr_t>(body.c_str()));
        }
        m_subjectEdited = false;
        m_bodyEdited = false;
        PlaceSendButton();
        InvalidateAll();
        return 0;
    }
    // Any body line sets the same flag, so one edited line together with the subject is enough to
    // show the button.
    case CMD_SUBJECT:
    case CMD_BODY:
        (a == CMD_SUBJECT ? m_subjectEdited : m_bodyEdited) = true;
        if (m_subjectEdited && m_bodyEdited && IsMaster()) {
            PlaceSendButton();
            Invalidate();
        }
        return 0;
    default: return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
    }
}
