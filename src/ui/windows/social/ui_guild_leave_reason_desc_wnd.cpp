/*
 * Shows a small dialog with one reason line, OK and Cancel, and turns OK into a guild leave or
 * expel request. The expel dialog reuses the leave dialog's layout and command handling through
 * virtual calls, and adds a message that stores whom to expel. That target has to arrive before OK
 * is pressed, since it starts as three zeros.
 */
#include "ui/windows/social/ui_guild_leave_reason_desc_wnd.h"

#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kReasonLength = 39;

} // namespace

int UIGuildLeaveReasonDescWnd::OwnId() const { return WID_GUILDLEAVEREASONDESCWND; }

int UIGuildBanReasonDescWnd::OwnId() const { return WID_GUILDBANREASONDESCWND; }

void UIGuildLeaveReasonDescWnd::OnCreate(int width, int height) {
    auto* edit = new UIEditCtrl();
    edit->Create(width - 32, 16);
    edit->Move(15, 22);
    edit->m_maxLength = kReasonLength;
    edit->SetBackColor(232, 232, 232);
    AddChild(edit);
    m_edit = edit;
    g_windowMgr.SetFocus(edit);
    m_caption = new UIStaticText();
    m_caption->Create(width - 30, 15);
    m_caption->Move(15, 6);
    // The virtual call picks message 523 for leaving and 524 for expelling, so one layout serves
    // both dialogs.
    m_caption->SetText(MsgStr(CaptionMsg()), 0);
    AddChild(m_caption);
    AddStateButton(*this, UIFile("btn_ok"), width - 101, height - 32, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), width - 55, height - 32, CMD_CANCEL);
    SetDefaultCommand(CMD_OK);
}

void UIGuildLeaveReasonDescWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

void UIGuildLeaveReasonDescWnd::Confirm(const std::string& reason) {
    SendGameModeRequest(gamemsg::MM_GUILD_LEAVE, reinterpret_cast<std::intptr_t>(reason.c_str()));
    g_windowMgr.DeleteWindow(WID_GUILDLEAVEREASONDESCWND);
}

void UIGuildBanReasonDescWnd::Confirm(const std::string& reason) {
    // Copied to the stack because the window, which holds m_target, is deleted before the request
    // is sent.
    const std::uint32_t target[3] = {m_target[0], m_target[1], m_target[2]};
    g_windowMgr.DeleteWindow(WID_GUILDBANREASONDESCWND);
    SendGameModeRequest(gamemsg::MM_GUILD_EXPEL, reinterpret_cast<std::intptr_t>(target),
                        reinterpret_cast<std::intptr_t>(reason.c_str()));
}

int UIGuildLeaveReasonDescWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                       std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    if (a == CMD_OK) {
        auto* edit = static_cast<UIEditCtrl*>(m_edit);
        // The conditional yields a temporary string, so Confirm can still read the reason after it
        // deletes the window with the edit control.
        Confirm(edit != nullptr ? edit->GetText() : std::string());
    } else if (a == CMD_CANCEL) {
        g_windowMgr.DeleteWindow(OwnId());
    }
    return 0;
}

int UIGuildBanReasonDescWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                     std::intptr_t d) {
    if (message == UIM_SET_TARGET) {
        // The values are copied, so the sender may pass a local array; a null pointer leaves the
        // earlier target in place.
        if (const auto* target = reinterpret_cast<const std::uint32_t*>(a)) {
            m_target[0] = target[0];
            m_target[1] = target[1];
            m_target[2] = target[2];
        }
        return 0;
    }
    return UIGuildLeaveReasonDescWnd::SendMsg(sender, message, a, b, c, d);
}
