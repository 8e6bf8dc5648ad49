/*
 * Lists the guild's members five rows at a time and lets the player act on the selected one. The
 * page works on its own copy of the store's member list, taken on creation and again on
 * UIM_UPDATE. Position changes alter that copy and collect in m_pending until OK hands them to the
 * store and sends one request. The position list and the right-click menu are separate windows
 * that answer later by message, so m_selected has to keep naming the member they were opened for.
 */
#include "ui/windows/social/ui_guild_member_manage_wnd.h"

#include <algorithm>

#include "app/mouse.h"
#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/guild_job_names.h"
#include "ui/windows/social/ui_guild_leave_reason_desc_wnd.h"

namespace {

constexpr COLORREF kBlack = 0;
constexpr int kTextSize = 12;
constexpr int kFirstRowY = 81;
constexpr int kHiddenPos = -200;
constexpr int kListWidth = 150;
constexpr int kListMaxHeight = 80;
constexpr int kListRowHeight = 16;
constexpr DWORD kOnlineColour = 0xE4FFE2; // red 0xE2, green 0xFF, blue 0xE4
constexpr int kCellWidths[] = {85, 68, 43, 30, 40, 42, 62};
// Each caption starts 3 pixels inside its cell. Cells begin at x 5 with a 1 pixel gap: the second
// begins at 5 + 85 + 1 = 91, so its caption is at 94. Changing a width means shifting the later
// entries here and the x values in DrawRow.
constexpr int kCaptionXs[] = {8, 94, 163, 207, 238, 279, 322};
constexpr int kCaptionMsgs[] = {407, 503, 504, 408, 505, 506, 507};
constexpr int kTextSizes[4][2] = {{44, 15}, {52, 15}, {39, 15}, {39, 15}};

bool IsMasterName(const std::string& name) { return name == g_guildInfoStore.m_masterName; }

// The name the position id has; empty for an id without one (the map is not grown).
std::string PositionName(int positionId) {
    const auto found = g_guildInfoStore.m_positionNames.find(positionId);
    return found != g_guildInfoStore.m_positionNames.end() ? found->second : std::string();
}

// An own record with an empty name counts as having no party; otherwise role 0 marks the leader.
bool PlayerLeadsParty() {
    const SPartyMemberRecord own = g_gameState.GetPartyMemberById(g_gameState.m_accountId);
    return !own.name.empty() && own.role == 0;
}

} // namespace

void UIGuildMemberManageWnd::OnCreate(int width, int height) {
    CreateTabs();
    RequestPages(GUILD_TAB_MEMBERS, true);
    CopyMembers();
    m_visibleRows = kRows;
    for (int i = 0; i < kRows; ++i) {
        // The four texts of a row are, in order, character name, position name, job name and memo.
        // DrawRow relies on this order, and they stay off-screen until it places them.
        for (int k = 0; k < 4; ++k) {
            auto* text = new UIStaticText();
            text->Create(kTextSizes[k][0], kTextSizes[k][1]);
            text->Move(kHiddenPos, kRowHeight * i + 63);
            AddChild(text);
            m_texts[i][k] = text;
        }
    }
    // Decided once, at creation. For other members the button pointers stay null, which is why the
    // drawing code tests them.
    if (g_guildInfoStore.m_isMaster != 0) {
        const std::string base = std::string(kUIFolder) + "basic_interface\\txtbox_btn_";
        for (int i = 0; i < kRows; ++i) {
            m_positionButtons[i] = AddStateButton3(*this, base + "a.bmp", base + "b.bmp", base + "c.bmp", 142,
                                                   81 + kRowHeight * i, CMD_POSITION);
        }
    }
    MakeScrollBar(width - 15, 63, height - 87);
    m_okButton = AddStateButton(*this, UIFile("btn_ok"), kHiddenPos, kHiddenPos, CMD_OK);
    SetDefaultCommand(CMD_OK);
    PlaceOkButton();
    UpdateScrollBar();
}

void UIGuildMemberManageWnd::CopyMembers() {
    m_members.assign(g_guildInfoStore.m_members.begin(), g_guildInfoStore.m_members.end());
}

// Hides the button by moving it off-screen. Has to run after each change to m_pending, since
// nothing else updates the button's place.
void UIGuildMemberManageWnd::PlaceOkButton() {
    if (m_okButton == nullptr) {
        return;
    }
    if (g_guildInfoStore.m_isMaster != 0 && !m_pending.empty()) {
        m_okButton->Move(m_w - 61, m_h - 23);
    } else {
        m_okButton->Move(kHiddenPos, kHiddenPos);
    }
}

// Returns an index into m_members, not a visible row, or -1 outside the rows or past the end of
// the list. With m_firstRow 2 and y 120, (120 - 81) / 35 is 1, so the result is 3 if the list has
// at least four members.
int UIGuildMemberManageWnd::HitTestRow(int x, int y) const {
    if (x <= 3 || x > m_w - 14 || y <= 80 || y >= kRowHeight * kRows + kFirstRowY) {
        return -1;
    }
    const int index = m_firstRow + (y - kFirstRowY) / kRowHeight;
    return index < ListCount() ? index : -1;
}

void UIGuildMemberManageWnd::OnLBtnDown(int x, int y) {
    UIGuildWnd::OnLBtnDown(x, y);
    SelectAt(x, y);
}

// The press selects the row so that the menu, opened on release, finds its member in m_selected.
void UIGuildMemberManageWnd::OnRBtnDown(int x, int y) { SelectAt(x, y); }

void UIGuildMemberManageWnd::OnRBtnUp(int, int) { SendMsg(this, UIM_MEMBERMENU, 0, 0, 0, 0); }

// Takes a visible row and stores the matching list index, because the choice comes back later
// through ChangePosition, which knows only m_selected.
void UIGuildMemberManageWnd::OpenPositionList(int row) {
    m_selected = m_firstRow + row;
    Invalidate();
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (list == nullptr) {
        return;
    }
    const int count = static_cast<int>(g_guildInfoStore.m_positionNames.size());
    std::vector<std::string> names;
    // ChangePosition reads the reported choice as a position id, so entry n has to be id n. An id
    // without a name adds an empty entry instead of shifting the ones after it.
    for (int id = 0; id < count; ++id) {
        names.push_back(PositionName(id));
    }
    for (const std::string& name : names) {
        list->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
    list->SendMsg(this, UIM_SETSELECTION, -1, 0, 0, 0);
    // Grows by 16 pixels per position up to 80: three positions give 48, eight give 80.
    list->Resize(kListWidth, std::min(kListRowHeight * count, kListMaxHeight));
    list->SendMsg(this, UIM_COMBO_SETTARGET, WID_GUILDMEMBERMANAGEWND, 0, 0, 0);
    // Window coordinates just below the row's upper part, turned into screen coordinates by
    // GetGlobalCoor. Row 1 begins at y 116 and gives 135 here.
    int x = 88;
    int y = kRowHeight * row + 100;
    GetGlobalCoor(x, y);
    list->Move(x + 1, y + 1);
}

void UIGuildMemberManageWnd::ChangePosition(int positionId) {
    if (m_selected >= 0 && m_selected < ListCount()) {
        SGuildMemberInfo& member = m_members[static_cast<std::size_t>(m_selected)];
        // Position 0 can be neither given nor taken away here, and choosing the present position
        // records nothing.
        if (positionId != 0 && member.positionId != 0 && positionId != member.positionId) {
            member.positionId = positionId;
            member.positionName = PositionName(positionId);
            // Keyed by character, so a later choice replaces the earlier one: going from 3 to 5
            // and then to 4 leaves a single change to 4.
            m_pending[member.characterId] = {member.accountId, member.characterId, positionId};
        }
    }
    PlaceOkButton();
    Invalidate();
}

// Builds the menu for the selected member. m_menuItems has to keep the same order as the entries
// added to the menu window, because the answer is an index into it.
void UIGuildMemberManageWnd::OpenMenu() {
    m_menuItems.clear();
    g_windowMgr.DeleteWindow(WID_MENUWND);
    if (m_selected < 0 || m_selected >= ListCount()) {
        return;
    }
    const SGuildMemberInfo& member = m_members[static_cast<std::size_t>(m_selected)];
    const std::string player = g_gameState.GetPlayerName();
    m_menuItems.emplace_back(MsgStr(129), kDetailsCode);
    if (member.characterId != g_gameState.m_charId) {
        // The master may expel anyone but himself; a member with m_right2 set may expel anyone but
        // himself and the master.
        if (IsMasterName(player) || (g_guildInfoStore.m_right2 != 0 && !IsMasterName(member.characterName))) {
            m_menuItems.emplace_back(MsgStr(509), kExpelCode);
        }
        // Inviting needs an online member, a player who leads a party, and no party member of that
        // name yet.
        if (member.online == 1 && PlayerLeadsParty() &&
            g_gameState.GetPartyMemberByName(member.characterName).name.empty()) {
            m_menuItems.emplace_back(FormatMsgText(MsgStr(1330), {member.characterName}), kInviteCode);
        }
    } else if (!IsMasterName(player)) {
        m_menuItems.emplace_back(MsgStr(508), kLeaveCode);
    }
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    if (menu == nullptr) {
        return;
    }
    for (const SMenuItem& item : m_menuItems) {
        menu->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_SETOWNER, WID_GUILDMEMBERMANAGEWND, 0, 0, 0);
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    // Opens beside the pointer but keeps the menu inside the screen. With a width of 800, a menu
    // 100 wide and the pointer at 750, min(700, 751) places it at 700.
    const int x = std::min(g_windowMgr.GetUIWidth() - menu->GetWidth(), std::max(g_mouse.GetXPos() + 1, 1));
    const int y = std::min(g_windowMgr.GetUIHeight() - menu->GetHeight(), std::max(g_mouse.GetYPos() + 1, 1));
    menu->Move(x, y);
}

void UIGuildMemberManageWnd::RunMenuItem(int code) {
    if (m_selected < 0 || m_selected >= ListCount()) {
        return;
    }
    // A copy, so the name pointer passed below stays valid even if m_members is refilled during
    // the request.
    const SGuildMemberInfo member = m_members[static_cast<std::size_t>(m_selected)];
    switch (code) {
    case kInviteCode:
        SendGameModeRequest(gamemsg::MM_PARTY_INVITE_NAME,
                            reinterpret_cast<std::intptr_t>(member.characterName.c_str()));
        break;
    case kExpelCode:
        if (UIWindow* dialog = g_windowMgr.MakeWindow(WID_GUILDBANREASONDESCWND)) {
            // The order has to match m_target in the dialog: guild, account, character. The dialog
            // copies the values during SendMsg, so a local array is enough.
            const std::uint32_t target[3] = {static_cast<std::uint32_t>(g_guildInfoStore.m_guildId),
                                             static_cast<std::uint32_t>(member.accountId),
                                             static_cast<std::uint32_t>(member.characterId)};
            dialog->SendMsg(this, UIGuildBanReasonDescWnd::UIM_SET_TARGET, reinterpret_cast<std::intptr_t>(target), 0,
                            0, 0);
        }
        break;
    case kLeaveCode:
        if (member.accountId == g_gameState.m_accountId) {
            g_windowMgr.MakeWindow(WID_GUILDLEAVEREASONDESCWND);
        }
        break;
    case kDetailsCode: SendGameModeRequest(gamemsg::MM_GUILD_MEMBER_INFO, member.accountId); break;
    default: break;
    }
}

// ---- drawing ----

void UIGuildMemberManageWnd::DrawHead(const SGuildMemberInfo& member, int x, int y) {
    int style = member.headStyle;
    CResMgr& resources = CResMgr::GetInstance();
    const std::string actionPath = g_gameState.GetResPathD(0, member.job, member.sex, style);
    const std::string spritePath = g_gameState.GetResPathD(1, member.job, member.sex, style);
    auto* action = resources.GetAs<CActRes>(actionPath.c_str());
    auto* sprite = resources.GetAs<CSprRes>(spritePath.c_str());
    const CActMotion* motion = action != nullptr ? action->GetMotion(0, 0) : nullptr;
    if (sprite == nullptr || motion == nullptr) {
        return;
    }
    const CActClip& clip = motion->GetClip(1);
    const CSprImage* image = sprite->GetSprite(clip.spriteType, clip.spriteIndex);
    if (image == nullptr) {
        return;
    }
    const DWORD* palette = sprite->m_palette;
    // A non-zero head palette replaces the sprite's own colours; if it does not load, the sprite's
    // palette stays in use.
    if (member.headPalette != 0) {
        const std::string palettePath = g_gameState.GetResPathE(style, member.job, member.sex, member.headPalette);
        if (auto* recolour = resources.GetAs<CPaletteRes>(palettePath.c_str())) {
            palette = recolour->m_palette;
        }
    }
    DrawSpriteToSurface(*this, x, y, *image, clip, palette);
}

void UIGuildMemberManageWnd::DrawRow(const SGuildMemberInfo& member, int row) {
    const int y0 = kRowHeight * row + kFirstRowY;
    const int y = y0 + 3;
    // Pointer subtraction gives the list index, so member has to be a reference into m_members; a
    // copy would break the selection test.
    const auto index = static_cast<int>(&member - m_members.data());
    if (member.online == 1) {
        FillRect(5, y0, m_w - 24, 34, kOnlineColour);
    }
    // Painted after the online colour, so a selected online member shows the selection colour.
    if (index == m_selected) {
        FillRect(5, y0, m_w - 24, 34, SkinChipColor(6, 2));
    }
    if (m_positionButtons[row] != nullptr) {
        m_positionButtons[row]->Move(142, y0);
    }
    UIStaticText** texts = m_texts[row];
    texts[0]->SetText(member.characterName.c_str(), 0);
    texts[0]->Move(44, y);
    texts[1]->SetText(member.positionName.c_str(), 0);
    texts[1]->Move(94, y);
    if (member.online == 1) {
        DrawHead(member, 8, y);
    }
    texts[2]->SetText(GuildMemberJobName(member.job, member.sex).c_str(), 0);
    texts[2]->Move(163, y);
    TextOut(207, y, FormatMsgText("%d", {member.listNumber}).c_str(), 0, 0, kTextSize, kBlack);
    texts[3]->SetText(member.memo.c_str(), 0);
    texts[3]->Move(238, y);
    // The percent sign is passed as an argument to keep it out of the format string; a share of 12
    // reads "12 %".
    TextOut(279, y, FormatMsgText("%0.0f %s", {static_cast<double>(member.share), "%"}).c_str(), 0, 0, kTextSize,
            kBlack);
    TextOut(322, y, FormatMsgText("%d", {member.points}).c_str(), 0, 0, kTextSize, kBlack);
}

void UIGuildMemberManageWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    // Moves every row control away first, so rows beyond the end of the list leave none behind
    // after scrolling or a shorter update.
    for (int i = 0; i < kRows; ++i) {
        for (UIStaticText* text : m_texts[i]) {
            text->Move(kHiddenPos, kHiddenPos);
        }
        if (m_positionButtons[i] != nullptr) {
            m_positionButtons[i]->Move(kHiddenPos, kHiddenPos);
        }
    }
    FillRect(4, 45, m_w - 22, m_h - 106, SkinChipColor(14, 6));
    // One pass more than kRows, because the first is the caption row at y 46; the next begins at
    // 81, which is kFirstRowY.
    for (int k = 0; k <= kRows; ++k) {
        int x = 5;
        for (int width : kCellWidths) {
            FillRect(x, 46 + kRowHeight * k, width, 34, SkinChipColor(2, 2));
            x += width + 1;
        }
    }
    for (int i = 0; i < 7; ++i) {
        TextOut(kCaptionXs[i], 49, MsgStr(kCaptionMsgs[i]), 0, 0, kTextSize, kBlack);
    }
    for (int row = 0; row < kRows && m_firstRow + row < ListCount(); ++row) {
        DrawRow(m_members[static_cast<std::size_t>(m_firstRow + row)], row);
    }
}

int UIGuildMemberManageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                    std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_OK) {
            if (!m_pending.empty()) {
                // The request carries no arguments, so the changes have to be in the store before
                // it is sent and before m_pending is cleared.
                g_guildInfoStore.m_pendingMemberPositions = m_pending;
                SendGameModeRequest(gamemsg::MM_GUILD_MEMBER_POSITIONS);
                m_pending.clear();
                PlaceOkButton();
            }
        } else if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_GUILDWND);
        } else if (a == CMD_POSITION) {
            // All position buttons share one command, so the sender pointer tells which row was
            // pressed.
            for (int i = 0; i < kRows; ++i) {
                if (sender != nullptr && sender == m_positionButtons[i]) {
                    OpenPositionList(i);
                }
            }
        }
        return 0;
    case UIM_COMBO_SELCHANGE: ChangePosition(static_cast<int>(a)); return 0;
    case UIM_MEMBERMENU: OpenMenu(); return 0;
    case UIM_MENUCOMMAND:
        if (a >= 0 && a < static_cast<std::intptr_t>(m_menuItems.size())) {
            RunMenuItem(m_menuItems[static_cast<std::size_t>(a)].command);
        }
        return 0;
    case UIM_UPDATE:
        // Unsent changes are dropped, since the member copy they were made on is replaced by the
        // store's list.
        m_pending.clear();
        CopyMembers();
        InvalidateAll();
        PlaceOkButton();
        UpdateScrollBar();
        return 0;
    default: return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
    }
}
