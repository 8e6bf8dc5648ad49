/*
 * Lists the guild's skills and turns clicks into requests to raise or use one. Refill copies the
 * skills worth showing from g_gameState into m_skills, and hit testing, drawing and the commands
 * index that copy through m_firstRow or m_selected. The level-up buttons belong to screen rows,
 * not to skills, so PlaceRowButtons has to run again when the list or the scroll position changes.
 * Using a skill, refilling the list and opening the menu all pass through SendMsg as messages of
 * their own.
 */
#include "ui/windows/social/ui_guild_skill_wnd.h"

#include <algorithm>

#include "app/mouse.h"
#include "foundation/msg_format.h"
#include "gamedata/guild_info_store.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_skill_describe_wnd.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr COLORREF kBlack = 0;
constexpr COLORREF kGrey = 0x787878; // (120, 120, 120)
constexpr int kTextSize = 12;
constexpr int kHiddenX = -200;
constexpr int kListTop = 41;
constexpr int kDescribeMsg = 322;
constexpr int kNoCostMsg = 286;
constexpr int kPointsMsg = 284;
constexpr DWORD kLevelFormatService = 12;

bool IsMaster() { return g_guildInfoStore.m_isMaster != 0; }

int GuildPoints() { return g_gameState.m_guildSkillPoints; }

} // namespace

void UIGuildSkillWnd::OnCreate(int width, int height) {
    CreateTabs();
    RequestPages(GUILD_TAB_SKILLS, true);
    m_visibleRows = (height - 62) / 32;
    MakeScrollBar(width - 15, kListTop, height - 70);
    const std::string base = std::string(kUIFolder) + "basic_interface\\skill_up_";
    for (int k = 0; k < kMaxRows; ++k) {
        m_levelUpButtons[k] = AddStateButton3(*this, base + "a.bmp", base + "b.bmp", base + "c.bmp", 78,
                                              45 + kRowHeight * k, CMD_FIRST_LEVEL_UP + k);
    }
    AddStateButton(*this, UIFile("btn_use"), 46, height - 24, CMD_OK);
    AddStateButton(*this, UIFile("btn_close"), 92, height - 24, CMD_CLOSE);
    // Comes last because it runs Refill, which updates the scroll bar and places the buttons made
    // above.
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// Rows are hit where they are drawn, 34 pixels apart.
int UIGuildSkillWnd::HitTestRow(int x, int y) const {
    // With m_firstRow at 0, y = 110 gives (110 - 41) / 34 = 2, the third row.
    if (x < 40 || y <= 40 || y >= kRowHeight * m_visibleRows + kListTop) {
        return -1;
    }
    const int index = m_firstRow + (y - kListTop) / kRowHeight;
    return index < ListCount() ? index : -1;
}

std::string UIGuildSkillWnd::LevelText(int level) {
    return FormatMsgText(g_clientInfo.ServiceType == kLevelFormatService ? "Nv : %d" : "Lv : %d", {level});
}

// An index out of range yields a default-made record, so callers test its valid field instead of
// checking the index.
SSkillRecord UIGuildSkillWnd::GetSkillAt(int index) const {
    return index >= 0 && index < ListCount() ? m_skills[static_cast<std::size_t>(index)] : SSkillRecord();
}

SSkillRecord UIGuildSkillWnd::GetVisibleSkill(int row) const { return GetSkillAt(m_firstRow + row); }

void UIGuildSkillWnd::OnLBtnDown(int x, int y) {
    SelectAt(x, y);
    // During replay playback a click still selects a row but is not passed on to the base window.
    if (!IsReplayPlayingBack()) {
        UIGuildWnd::OnLBtnDown(x, y);
    }
}

void UIGuildSkillWnd::OnRBtnDown(int x, int y) { SelectAt(x, y); }

void UIGuildSkillWnd::OnRBtnUp(int, int) { SendMsg(this, UIM_MEMBERMENU, 0, 0, 0, 0); }

void UIGuildSkillWnd::PlaceRowButtons() {
    for (int k = 0; k < kMaxRows; ++k) {
        if (m_levelUpButtons[k] == nullptr) {
            continue;
        }
        const SSkillRecord skill = GetVisibleSkill(k);
        // A button shows only for a master with points left, on a row whose skill can be raised;
        // otherwise it is parked at x -200.
        const bool shown = IsMaster() && k < m_visibleRows && m_firstRow + k < ListCount() && GuildPoints() > 0 &&
                           skill.valid != 0 && skill.upgradable != 0;
        m_levelUpButtons[k]->Move(shown ? 78 : kHiddenX, shown ? 45 + kRowHeight * k : 17 + kRowHeight * k);
    }
}

void UIGuildSkillWnd::Refill() {
    m_skills.clear();
    for (const SSkillRecord& skill : g_gameState.m_guildSkills) {
        // Skills neither upgradable nor learned are left out, so an index into m_skills is not an
        // index into g_gameState.m_guildSkills.
        if (skill.valid != 0 && (skill.upgradable != 0 || skill.level > 0)) {
            m_skills.push_back(skill);
        }
    }
    Invalidate();
    UpdateScrollBar();
    PlaceRowButtons();
}

void UIGuildSkillWnd::UseSkill(const SSkillRecord& skill) {
    if (skill.level == 0) {
        return;
    }
    // The request is given a pointer, and the caller's record may be a local of SendMsg; the
    // member copy still exists after that call returns.
    m_usedSkill = skill;
    SendGameModeRequest(MM_SKILL_PICK, reinterpret_cast<std::intptr_t>(&m_usedSkill),
                        g_gameState.GetSkillTableValue(skill.skillId));
}

void UIGuildSkillWnd::OpenMenu() {
    m_menuItems.clear();
    g_windowMgr.DeleteWindow(WID_MENUWND);
    if (GetSkillAt(m_selected).valid == 0) {
        return;
    }
    m_menuItems.emplace_back(MsgStr(kDescribeMsg), kDescribeCode);
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    if (menu == nullptr) {
        return;
    }
    for (const SMenuItem& item : m_menuItems) {
        menu->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_SETOWNER, WID_GUILDSKILLWND, 0, 0, 0);
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    // Puts the menu one pixel right of and below the mouse, but keeps it inside the UI: with a UI
    // width of 800 and a menu width of 100, a mouse x of 780 gives min(700, 781) = 700. The menu's
    // size is read here, so the items and the fit message go first.
    const int x = std::min(g_windowMgr.GetUIWidth() - menu->GetWidth(), std::max(g_mouse.GetXPos() + 1, 1));
    const int y = std::min(g_windowMgr.GetUIHeight() - menu->GetHeight(), std::max(g_mouse.GetYPos() + 1, 1));
    menu->Move(x, y);
}

void UIGuildSkillWnd::DrawRow(const SSkillRecord& skill, int index, int row) {
    const int top = kRowHeight * row;
    if (index == m_selected) {
        // The highlight tells three cases apart: not learned, learned without a cost, and learned
        // with a cost.
        const DWORD colour = skill.level == 0  ? SkinChipColor(10, 2)
                             : skill.cost == 0 ? SkinChipColor(14, 2)
                                               : SkinChipColor(6, 2);
        FillRect(104, top + 43, 164, 28, colour);
    }
    if (const CBitmapRes* icon = LoadUIBitmap(CGameState::FormatItemBmpPath(skill.name))) {
        DrawBitmap(44, top + 45, icon, true);
    }
    if (skill.level > 0) {
        TextOut(113, top + 58, LevelText(skill.level).c_str(), 0, 0, kTextSize, kBlack);
        // kind, not cost, picks the text: a record of kind 0 shows the message whatever its cost
        // holds.
        const std::string cost = skill.kind != 0 ? FormatMsgText("Sp : %d", {skill.cost}) : MsgStr(kNoCostMsg);
        TextOut(212, top + 58, cost.c_str(), 0, 0, kTextSize, kBlack);
    }
    TextOut(112, top + 46, skill.GetName().c_str(), 0, 0, kTextSize, skill.level == 0 ? kGrey : kBlack);
}

void UIGuildSkillWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    for (int row = 0; row < m_visibleRows && m_firstRow + row < ListCount(); ++row) {
        DrawRow(m_skills[static_cast<std::size_t>(m_firstRow + row)], m_firstRow + row, row);
    }
    TextOut(m_w - 100, m_h - 20, FormatMsgText(MsgStr(kPointsMsg), {GuildPoints()}).c_str(), 0, 0, kTextSize, kBlack);
}

int UIGuildSkillWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_OK) {
            // This local lasts until the nested SendMsg has returned, and UseSkill makes its own
            // copy by then.
            const SSkillRecord skill = GetSkillAt(m_selected);
            if (skill.valid != 0 && skill.level != 0) {
                SendMsg(this, UIM_USE_SKILL, reinterpret_cast<std::intptr_t>(&skill), 0, 0, 0);
            }
        } else if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_GUILDWND);
        } else if (a >= CMD_FIRST_LEVEL_UP && a < CMD_FIRST_LEVEL_UP + kMaxRows) {
            // Button ids run from 228 to 234; 230 means screen row 2 and so the skill at
            // m_firstRow + 2. Points and validity are tested again here, since they may have
            // changed after the button was placed.
            const SSkillRecord skill = GetVisibleSkill(static_cast<int>(a - CMD_FIRST_LEVEL_UP));
            if (GuildPoints() > 0 && skill.valid != 0) {
                SendGameModeRequest(MM_SKILL_UP, skill.skillId);
            }
        }
        return 0;
    case UIM_USE_SKILL:
        if (const auto* skill = reinterpret_cast<const SSkillRecord*>(a)) {
            UseSkill(*skill);
        }
        return 0;
    case UIM_VSCROLL:
    case UIM_PAGEUP:
    case UIM_PAGEDOWN: {
        // The base class handles the scrolling first, so that the buttons are placed by the new
        // m_firstRow.
        const int moved = UIGuildWnd::SendMsg(sender, message, a, b, c, d);
        PlaceRowButtons();
        return moved;
    }
    case UIM_REFRESHITEMS: Refill(); return 0;
    case UIM_MEMBERMENU: OpenMenu(); return 0;
    case UIM_MENUCOMMAND:
        // a is the index of the chosen menu item, not its command, so it is range-checked and
        // looked up in m_menuItems.
        if (a >= 0 && a < static_cast<std::intptr_t>(m_menuItems.size()) &&
            m_menuItems[static_cast<std::size_t>(a)].command == kDescribeCode) {
            if (UIWindow* describe = g_windowMgr.MakeWindow(WID_SKILLDESCRIBEWND)) {
                describe->SendMsg(this, UISkillDescribeWnd::UIM_SHOWDETAIL, GetSkillAt(m_selected).skillId, 0, 0, 0);
            }
        }
        return 0;
    default: return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
    }
}
