/*
 * Lets the player choose how a party shares experience and items, and invites players by name.
 * OnCreate picks one of three layouts from the window's height and keeps it as m_offset, which
 * later decides the captions, the closing and what OK does. Choices are copied from the game state
 * into m_options, the radio buttons change that copy, and Confirm turns it into requests to the
 * game mode. The invitation window reuses the OK and Cancel row and the title bar press handling
 * but answers its own commands.
 */
#include "ui/windows/general/ui_party_setting_wnd.h"

#include <string>

#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/window_requests.h"

using namespace gamemsg;

namespace {

// The place of a text in its pair is also the option's value: picking the second text of a group
// stores 1.
constexpr int kExpTexts[2] = {287, 288};
constexpr int kPickupTexts[2] = {289, 290};
constexpr int kShareTexts[2] = {739, 740};
constexpr int kTitleMsg = 291;
constexpr int kCreateTitleMsg = 2054;
constexpr int kExpCaptionMsg = 292;
constexpr int kNameCaptionMsg = 2057;
constexpr int kPickupCaptionMsg = 293;
constexpr int kShareCaptionMsg = 738;
constexpr int kNotLeaderMsg = 294;
constexpr int kEmptyNameMsg = 2073;
constexpr int kTaggedNameMsg = 2812;
constexpr int kInviteTitleMsg = 2056;
constexpr int kInviteCaptionMsg = 2058;
constexpr int kEmptyInviteMsg = 2072;
// A COLORREF keeps red in its lowest byte, so 0xFF is pure red and 0xFFFF64 is a light cyan: blue
// 255, green 255, red 100.
constexpr COLORREF kRed = 0xFF;
constexpr COLORREF kNoticeColour = 0xFFFF64;
constexpr int kNoticeKind = 9;
constexpr int kDefaultX = 280;
constexpr int kDefaultY = 246;
constexpr int kDragBand = 16;
constexpr int kTallRadioService = 12;

bool LeadsParty() { return g_gameState.m_partyFlags != 0; }

void ChatLine(int message, COLORREF colour, int kind = 0) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(message)), colour, kind, 0);
}

UIEditCtrl* AddNameEdit(UIWindow& window, int width, int x, int y) {
    auto* edit = new UIEditCtrl();
    edit->Create(width, 20);
    edit->Move(x, y);
    edit->m_maxLength = UIPartySettingWnd::kMaxNameLength;
    edit->SetBackColor(230, 230, 230);
    window.AddChild(edit);
    return edit;
}

} // namespace

void UIPartySettingWnd::LoadOptions(int options[3]) {
    options[0] = g_gameState.m_partyExpShare == 2 ? 0 : g_gameState.m_partyExpShare;
    options[1] = g_gameState.m_partyItemShare[0];
    options[2] = g_gameState.m_partyItemShare[1];
}

void UIPartySettingWnd::AddOkCancel(int width, int height) {
    AddStateButton(*this, UIFile("btn_ok"), width - 92, height - 24, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), width - 46, height - 24, CMD_CANCEL);
}

void UIPartySettingWnd::OnCreate(int width, int height) {
    LoadOptions(m_options);
    // Heights 245 and 220 give offsets 70 and 50, and every other height gives 5. The offset
    // shifts the two item groups down to make room for the experience radios or the name field:
    // the pickup radios start at y 107, 87 or 42.
    m_offset = height == kPartyHeight ? kPartyOffset : height == kCreateHeight ? kCreateOffset : kNoPartyOffset;
    const bool inParty = g_gameState.IsInParty();
    const bool leader = LeadsParty();
    const int radioHeight = g_clientInfo.ServiceType == kTallRadioService ? 17 : 12;
    const auto addGroup = [&](int group, const int texts[2], int y0, bool enabled) {
        for (int i = 0; i < 2; ++i) {
            auto* radio = new UIRadioBtn();
            radio->Create(160, radioHeight);
            radio->Move(20, y0 + 20 * i);
            radio->SetText(MsgStr(texts[i]));
            radio->m_userValue = i;
            radio->m_enabled = enabled ? 1 : 0;
            AddChild(radio);
            // CheckRadios and ClickRadio set the mark the same way: this message with 1 marks a
            // radio and with 0 clears it.
            radio->SendMsg(this, UIM_DRAG_BEGIN, i == m_options[group] ? 1 : 0, 0, 0, 0);
            m_radios[group][i] = radio;
        }
    };
    // Group 0 exists in this layout alone; elsewhere its two pointers in m_radios stay null, which
    // is why the loops over the radios test them.
    if (m_offset == kPartyOffset) {
        addGroup(0, kExpTexts, 42, leader);
    }
    if (m_offset == kCreateOffset) {
        m_nameEdit = AddNameEdit(*this, 100, 20, 38);
    }
    addGroup(1, kPickupTexts, m_offset + 37, !inParty || leader);
    addGroup(2, kShareTexts, m_offset + 102, !inParty || leader);
    AddOkCancel(width, height);
    AddStateButton3(*this, FramePiecePath(kSysCloseOff), FramePiecePath(kSysCloseOn), FramePiecePath(kSysCloseOn),
                    width - 14, 3, CMD_CLOSE, "Alt+P");
    if (m_nameEdit != nullptr) {
        g_windowMgr.SetFocus(m_nameEdit);
    }
}

void UIPartySettingWnd::OnDraw() {
    const int top = DrawTitleBar(true, MsgStr(m_offset == kCreateOffset ? kCreateTitleMsg : kTitleMsg), 0);
    DrawBackground(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    if (m_offset == kPartyOffset) {
        TextOut(10, 22, MsgStr(kExpCaptionMsg), 0, 0, 12, 0);
    } else if (m_offset == kCreateOffset) {
        TextOut(10, 22, MsgStr(kNameCaptionMsg), 0, 0, 12, 0);
    }
    // Each caption sits 20 pixels above its first radio, 17 against 37 and 82 against 102, so
    // these offsets must change together with those in OnCreate.
    TextOut(10, m_offset + 17, MsgStr(kPickupCaptionMsg), 0, 0, 12, 0);
    TextOut(10, m_offset + 82, MsgStr(kShareCaptionMsg), 0, 0, 12, 0);
}

void UIPartySettingWnd::OnLBtnDown(int x, int y) {
    if (y < kDragBand) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIPartySettingWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
}

// The record is shared by the three layouts: it gives its place only to the layout of its
// own size.
void UIPartySettingWnd::Bind(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    const bool valid = rect->w == m_w && rect->h == m_h &&
                       IsWindowRectValid("UIPartySettingWnd", *rect, g_windowMgr.GetUIWidth(),
                                         g_windowMgr.GetUIHeight(), g_windowMgr.GetRectInfo());
    // A record left by the layout 245 high fails the size test in the one 180 high, so it is reset
    // to 280, 246 and the present size.
    if (!valid) {
        rect->x = kDefaultX;
        rect->y = kDefaultY;
        rect->w = m_w;
        rect->h = m_h;
    }
    Move(rect->x, rect->y);
}

void UIPartySettingWnd::DeleteBoth() {
    g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND2);
}

void UIPartySettingWnd::Confirm() {
    // The create layout is left open at this point because a refused name returns below, and the
    // player then still has the field to correct it in.
    if (m_offset != kCreateOffset) {
        g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    }
    if (!g_gameState.IsInParty()) {
        if (m_offset == kCreateOffset && m_nameEdit != nullptr) {
            const std::string name = m_nameEdit->GetText();
            if (HasTextTag(name)) {
                ChatLine(kTaggedNameMsg, kRed);
                return;
            }
            if (name.empty()) {
                ChatLine(kEmptyNameMsg, kRed);
                return;
            }
            // The pointer into name is valid only until this block ends, so a receiver that keeps
            // the name must copy it.
            SendGameModeRequest(MM_PARTY_MAKE_UI2, reinterpret_cast<std::intptr_t>(name.c_str()));
            DeleteBoth();
        }
        SendGameModeRequest(MM_PARTY_MAKE, 0, m_options[1], m_options[2]);
        return;
    }
    // The state is read again for the comparison, through the same mapping of 2 to 0, so a stored
    // experience share of 2 does not count as a change by itself and OK then sends nothing.
    int current[3] = {};
    LoadOptions(current);
    const bool changed = current[0] != m_options[0] || current[1] != m_options[1] || current[2] != m_options[2];
    if (LeadsParty() && changed) {
        SendGameModeRequest(MM_PARTY_OPTIONS, m_options[0], m_options[1], m_options[2]);
    }
}

void UIPartySettingWnd::ClickRadio(UIWindow* sender) {
    // A member who does not lead the party gets a notice in the chat, and both the marks and
    // m_options stay as they were.
    if (g_gameState.IsInParty() && !LeadsParty()) {
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        ChatLine(kNotLeaderMsg, kNoticeColour, kNoticeKind);
        return;
    }
    for (int group = 0; group < 3; ++group) {
        for (int i = 0; i < 2; ++i) {
            if (m_radios[group][i] != nullptr && m_radios[group][i] == sender) {
                sender->SendMsg(this, UIM_DRAG_BEGIN, 1, 0, 0, 0);
                // 1 - i is the other radio of the pair: a click on radio 1 clears radio 0.
                if (UIRadioBtn* other = m_radios[group][1 - i]) {
                    other->SendMsg(this, UIM_DRAG_BEGIN, 0, 0, 0, 0);
                }
                m_options[group] = i;
                return;
            }
        }
    }
}

void UIPartySettingWnd::CheckRadios() {
    for (int group = 0; group < 3; ++group) {
        for (int i = 0; i < 2; ++i) {
            if (m_radios[group][i] != nullptr) {
                m_radios[group][i]->SendMsg(this, UIM_DRAG_BEGIN, i == m_options[group] ? 1 : 0, 0, 0, 0);
            }
        }
    }
}

void UIPartySettingWnd::Update() {
    if (m_offset == kNoPartyOffset) {
        g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
        return;
    }
    Invalidate();
    // Reloading replaces choices not yet confirmed with OK, and it must come before CheckRadios,
    // which marks the buttons from m_options.
    LoadOptions(m_options);
    CheckRadios();
}

int UIPartySettingWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (static_cast<int>(a)) {
        case CMD_OK: Confirm(); break;
        case CMD_CANCEL:
        case CMD_CLOSE: DeleteBoth(); break;
        // All the radios are handled under one command number, so the sender is what tells them
        // apart.
        case kRadioCommand: ClickRadio(sender); break;
        default: break;
        }
        return 0;
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_UPDATE: Update(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// The invitation.

void UIPartyInvitationToWnd::OnCreate(int width, int height) {
    m_inviteEdit = AddNameEdit(*this, 120, 20, 42);
    AddOkCancel(width, height);
    g_windowMgr.SetFocus(m_inviteEdit);
}

void UIPartyInvitationToWnd::OnDraw() {
    const int top = DrawTitleBar(true, MsgStr(kInviteTitleMsg), 0);
    DrawBackground(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    TextOut(10, 22, MsgStr(kInviteCaptionMsg), 0, 0, 12, 0);
}

int UIPartyInvitationToWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                    std::intptr_t d) {
    if (message != UIM_COMMAND) {
        // Goes straight to the frame class and past the parent's handler, so the parent's
        // rectangle binding and option refresh do not run for this window.
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    if (a == CMD_OK) {
        // The text is left selected so that the next name typed replaces this one; the window
        // stays open after OK, which allows several invitations in a row.
        m_inviteEdit->SelectAll();
        const std::string name = m_inviteEdit->GetText();
        if (name.empty()) {
            ChatLine(kEmptyInviteMsg, kRed);
        } else {
            SendGameModeRequest(MM_PARTY_INVITE_NAME, reinterpret_cast<std::intptr_t>(name.c_str()));
        }
    } else if (a == CMD_CANCEL) {
        g_windowMgr.DeleteWindow(WID_PARTYINVITATIONTOWND);
    }
    return 0;
}
