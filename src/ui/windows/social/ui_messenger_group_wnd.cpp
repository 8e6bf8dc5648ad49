/*
 * Runs the party and friend list window: it builds the child controls, copies records from
 * g_gameState into m_entries, and turns clicks, menu choices and buttons into game mode requests
 * or other windows. Input mostly passes through SendMsg, which routes commands to the methods
 * below. Refresh rebuilds m_entries and ApplyLayout sets the sizes; both end up in
 * UpdateScrollBar, which fixes the scroll position and then places the gauges. m_selected and
 * m_scrollPos refer to m_entries, so they have meaning only for its current contents. OnCreate
 * must come first, because the other methods use the controls without null checks.
 */
#include "ui/windows/social/ui_messenger_group_wnd.h"

#include <algorithm>

#include "actors/game_actor.h"
#include "actors/pc.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "foundation/msg_format.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_gage.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/messenger_group_support.h"
#include "ui/windows/social/party_window_actions.h"
#include "ui/windows/social/ui_drag_mini_party_wnd.h"
#include "ui/windows/social/ui_job_icon_button.h"
#include "world/world.h"

using namespace messengergroup;

namespace {

// The drawing code compares a gauge's x with its own constant of this value to see whether the
// gauge is parked, so the two must stay equal.
constexpr int kHidden = -100;
// Widths are fixed per layout, while the heights are lower bounds that ApplyLayout applies before
// it snaps to whole rows.
constexpr int kFullWidth = 273;
constexpr int kFullHeight = 326;
constexpr int kCompactWidth = 243;
constexpr int kCompactHeight = 179;
// Height that rows cannot use: 17 pixels above the list and 41 below it, so the last row ends just
// above the button strip at height - 40.
constexpr int kListMargin = 58;
constexpr int kTextSize = 12;
constexpr DWORD kGaugeBack = 0x444444;
constexpr int kMiniWidth = 174;
constexpr int kMiniHeight = 52;
constexpr int kCellWidth = 151;
constexpr int kCellHeight = 37;
constexpr int kMessageBoxOk = CMD_YES;
// The game mode's list-selection kind of a party member pressed in the list.
constexpr int kPartyListSelection = 29;

// Per bottom button: command, party-tab tooltip, friend-tab tooltip.
struct ButtonDef {
    int command;
    int partyTip;
    int friendTip;
};
// Entries 3 and 4 are the ones whose two tooltips differ, which is why SelectTab updates just
// those. Entries 5 and 6 share a command, so the handler has to tell them apart by sender.
constexpr ButtonDef kButtons[10] = {
    {220, 98, 98},     {221, 99, 99},     {222, 100, 100},   {223, 101, 355},   {224, 97, 351},
    {366, 1626, 1626}, {366, 1627, 1627}, {434, 2054, 2054}, {435, 2055, 2055}, {436, 2056, 2056},
};

// Yields null when the current mode is not a CGameMode, so callers check the result before using
// it.
CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The member's actor: the player for the player's own id, else the actor of that id.
CGameActor* MemberActor(std::int32_t accountId) {
    CGameMode* mode = GameMode();
    if (mode == nullptr || mode->GetWorld() == nullptr) {
        return nullptr;
    }
    return mode->GetWorld()->GetGameActor(accountId);
}

bool PlayerLeadsParty() {
    const SPartyMemberRecord own = g_gameState.GetPartyMemberById(g_gameState.m_accountId);
    // A nonzero firstValue marks a record in use. The test is needed because role 0 means leader,
    // and a zeroed record would match that as well.
    return own.firstValue != 0 && own.role == 0;
}

int Ask(int message, int kind) {
    return g_windowMgr.ShowMessageBox(MsgStr(message), kind, 1, 0, 0, "message", 280, 120, 0);
}

} // namespace

// ---- creation ----

void UIMessengerGroupWnd::OnCreate(int width, int height) {
    // Layout 0 is the full window and layout 1 the compact one. They are filled in first because
    // the refresh at the end of creation already indexes them.
    m_layouts = {{5, 5, 34}, {4, 1, 27}};
    m_minimizeButton = AddMinimizeButton("", 0);
    m_maximizeButton =
        AddStateButton3(*this, Verdant("btn_titlebar_maximum_out.bmp"), Verdant("btn_titlebar_maximum_over.bmp"),
                        Verdant("btn_titlebar_maximum_press.bmp"), width - 28, 3, CMD_FULL);
    // Gauges and job icons are pools of kPositions, matched to m_entries by index. They start
    // parked outside the window and are moved in when a row needs them; entries past kPositions
    // have neither.
    for (int p = 0; p < kPositions; ++p) {
        auto* gauge = new UIPcGage();
        gauge->Create(60, 5);
        gauge->Move(kHidden, kHidden);
        AddChild(gauge);
        m_gauges.push_back(gauge);
    }
    for (int p = 0; p < kPositions; ++p) {
        auto* icon = new UIJobIconButton();
        icon->Create(50, 50);
        icon->SetAllBitmaps(Verdant("icon_jobs_4046.bmp"));
        icon->Move(kHidden, kHidden);
        AddChild(icon);
        m_jobIcons.push_back(icon);
    }
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - 15, 17, UIScrollBar::kVertical, height - kListMargin);
    AddChild(m_scrollBar);
    // Must be set before the tabs and the title are made, as the chosen radio button and GetTitle
    // both depend on it.
    m_curTab = kPartyTab;
    const int widths[2] = {48, GetTextWidth(MsgStr(103), 0, 0, kTextSize) + 13};
    const int xs[2] = {4, 64};
    for (int i = 0; i < 2; ++i) {
        auto* tab = new UIRadioBtn();
        tab->Create(widths[i], 12);
        tab->SetId(CMD_TAB);
        // Gives 1 for the friend tab and 2 for the party tab, the values SelectTab understands,
        // leaving 0 free to mean no choice.
        tab->m_userValue = i + 1;
        tab->SetText(MsgStr(102 + i));
        tab->Move(xs[i], height - 16);
        // For these radio buttons the message carries the checked state: 1 for the tab that is
        // current, 0 for the other. SelectTab uses it in the same way.
        tab->SendMsg(this, UIM_DRAG_BEGIN, i == kPartyTab ? 1 : 0, 0, 0, 0);
        AddChild(tab);
        m_tabs[i] = tab;
    }
    m_title = new UIStaticText();
    m_title->Create(width - 57, 15);
    m_title->Move(16, 2);
    AddChild(m_title);
    m_title->SetTextShortened(GetTitle().c_str());
    m_closeButton = AddCloseButton("Alt+Z", 0);
    MakeButtons();
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap((std::string(kUIFolder) + "btn_resize.bmp").c_str());
    m_resizer->SetColors(0xFFFF00FF, 0xFFFF00FF);
    m_resizer->Move(width - 15, height - 15);
    AddChild(m_resizer);
    // Comes last because Refresh touches the title, the scroll bar, the gauges and the icons.
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

void UIMessengerGroupWnd::MakeButtons() {
    for (int i = 0; i < 10; ++i) {
        // The number in the bitmap name is one-based: i = 4 gives mesbtn_05.bmp, with _a for hover
        // and _b for pressed. Buttons 0 and 2 use their _disable picture for all three states.
        const std::string base = Basic("mesbtn_") + FormatMsgText("%02d", {i + 1});
        const bool disabled = i == 0 || i == 2;
        const std::string normal = disabled ? base + "_disable.bmp" : base + ".bmp";
        const std::string hover = disabled ? normal : base + "_a.bmp";
        const std::string pressed = disabled ? normal : base + "_b.bmp";
        m_buttons[i] = AddStateButton3(*this, normal, hover, pressed, 5 + 26 * i, m_h - 40, kButtons[i].command,
                                       MsgStr(kButtons[i].partyTip));
        if (disabled) {
            m_buttons[i]->SetEnabled(false);
            m_buttons[i]->SetShow(1);
        }
    }
}

// ---- helpers ----

BYTE UIMessengerGroupWnd::s_partyWndLock = 0;

// The pointer leads into m_entries and dies with the next Refresh, so callers that go on to open a
// box or send messages copy the record. Refresh leaves m_selected alone, and the range check
// covers a list that has since shrunk.
const SPartyMemberRecord* UIMessengerGroupWnd::SelectedEntry() const {
    if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size())) {
        return nullptr;
    }
    const SPartyMemberRecord& entry = m_entries[static_cast<std::size_t>(m_selected)];
    return entry.firstValue != 0 ? &entry : nullptr;
}

bool UIMessengerGroupWnd::IsOwnEntry(const SPartyMemberRecord& entry) const {
    return entry.accountId == g_gameState.m_accountId;
}

UIPcGage* UIMessengerGroupWnd::GetGauge(int position) const {
    return position >= 0 && position < static_cast<int>(m_gauges.size()) ? m_gauges[static_cast<std::size_t>(position)]
                                                                         : nullptr;
}

UIJobIconButton* UIMessengerGroupWnd::GetJobIcon(int position) const {
    return position >= 0 && position < static_cast<int>(m_jobIcons.size())
               ? m_jobIcons[static_cast<std::size_t>(position)]
               : nullptr;
}

// The friend count is taken from m_entries, so the title has to be set after the list is rebuilt.
// Twelve friends give "(12/" followed by the limit; the party tab adds the party name, if there is
// one.
std::string UIMessengerGroupWnd::GetTitle() const {
    if (m_curTab == kPartyTab) {
        if (!g_gameState.m_partyName.empty()) {
            return FormatMsgText("%s(%s)", {MsgStr(103), g_gameState.m_partyName});
        }
        return MsgStr(103);
    }
    return FormatMsgText("%s(%d/%d)", {MsgStr(102), static_cast<int>(m_entries.size()), kFriendLimit});
}

// ---- refresh and layout ----

void UIMessengerGroupWnd::Refresh() {
    // Rebuilds the list of the current tab. Unused records are skipped, so an index in m_entries
    // can differ from the index in g_gameState. The scroll position is kept here and clamped later
    // by UpdateScrollBar.
    m_entries.clear();
    // UpdateGauges does nothing on the friend tab and stops at the current entry count, so gauges
    // of the former list have to be parked here.
    for (UIPcGage* gauge : m_gauges) {
        gauge->Move(kHidden, kHidden);
    }
    if (m_curTab == kPartyTab) {
        for (int i = 0; i < g_gameState.GetPartyCount(); ++i) {
            const SPartyMemberRecord record = g_gameState.GetPartyMemberAt(i);
            if (record.firstValue != 0) {
                m_entries.push_back(record);
            }
        }
        m_rowHeight = m_layouts[static_cast<std::size_t>(m_layoutIndex)].rowHeight;
    } else {
        for (int i = 0; i < g_gameState.GetFriendCount(); ++i) {
            const SPartyMemberRecord record = g_gameState.GetFriendAt(i);
            if (record.firstValue != 0) {
                m_entries.push_back(record);
            }
        }
        m_rowHeight = kFriendRowHeight;
    }
    // Icons and HP values need the new entries, and the gauges are placed after that by
    // UpdateScrollBar.
    if (GameMode() != nullptr && m_curTab == kPartyTab) {
        RefreshIcons();
    }
    UpdateScrollBar();
    Invalidate();
    m_title->SetTextShortened(GetTitle().c_str());
    if (UIWindow* map = g_windowMgr.GetWindow(WID_TSMAPWND)) {
        map->SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
    }
}

void UIMessengerGroupWnd::RefreshIcons() {
    const CGameMode* mode = GameMode();
    const int count = std::min(static_cast<int>(m_entries.size()), kPositions);
    for (int p = 0; p < count; ++p) {
        const SPartyMemberRecord& entry = m_entries[static_cast<std::size_t>(p)];
        UIJobIconButton* icon = m_jobIcons[static_cast<std::size_t>(p)];
        if (entry.firstValue != 0 && IsOnline(entry)) {
            int hp = 0;
            int maxHp = 0;
            CGameActor* actor = MemberActor(entry.accountId);
            // The player's own HP comes from the game state; for another member it is read from
            // the gauge of that member's actor and stays 0 / 0 if the actor has none.
            if (IsOwnEntry(entry)) {
                hp = g_gameState.GetHp();
                maxHp = g_gameState.GetMaxHp();
            } else if (auto* pc = dynamic_cast<CPc*>(actor); pc != nullptr && pc->GetHpGauge() != nullptr) {
                hp = pc->GetHpGauge()->m_value1;
                maxHp = pc->GetHpGauge()->m_max1;
            }
            // Without an actor the gauge keeps its old values, which do not show because
            // UpdateGauges parks it.
            if (actor != nullptr) {
                m_gauges[static_cast<std::size_t>(p)]->SetValue(hp, maxHp);
            }
            icon->m_offline = 0;
        } else {
            icon->m_offline = 1;
        }
        // The player's own row also counts as dead while the mode's m_inputLocked is 1, whatever
        // the record says.
        const bool dead = entry.lastValue == 1 || (IsOwnEntry(entry) && mode != nullptr && mode->m_inputLocked == 1);
        const char* format = dead ? "%sicon_jobs_%d_die.bmp" : "%sicon_jobs_%d.bmp";
        // Verdant("") supplies the folder part. Job 4046 gives icon_jobs_4046.bmp, or
        // icon_jobs_4046_die.bmp for a dead member.
        icon->SetAllBitmaps(FormatMsgText(format, {Verdant(""), Job(entry)}));
    }
}

// Fits the window to a wanted height; the width argument is ignored since each layout has its own.
// The height is raised to the layout's minimum, capped at kMaxRows rows and then cut to whole
// rows. With a row height of 34 and no cap in play, 326 leaves 268 for rows, the remainder of 30
// is dropped, and the window becomes 296 high with 7 rows.
void UIMessengerGroupWnd::ApplyLayout(int width, int height) {
    const bool full = m_layoutIndex == 0;
    int w = full ? kFullWidth : kCompactWidth;
    int h = std::max(height, full ? kFullHeight : kCompactHeight);
    (void)width;
    m_rowHeight =
        m_curTab == kPartyTab ? m_layouts[static_cast<std::size_t>(m_layoutIndex)].rowHeight : kFriendRowHeight;
    if ((h - kListMargin) / m_rowHeight > kMaxRows) {
        h = kMaxRows * m_rowHeight + kListMargin;
    }
    h -= (h - kListMargin) % m_rowHeight;
    // Scrolling returns to the top only when the size really changes, so a call with the same
    // result keeps the user's place.
    if (w != m_w || h != m_h) {
        m_scrollPos = 0;
        Resize(w, h);
    }
    const int barHeight = h - kListMargin;
    m_scrollBar->Resize(m_scrollBar->GetWidth(), barHeight);
    const auto serviceType = static_cast<int>(g_clientInfo.ServiceType);
    const bool byBar =
        m_curTab == kPartyTab || serviceType == 10 || serviceType == 12 || serviceType == 15 || serviceType == 18;
    // The second formula gives the friend list a different share of the height. For h = 300 and a
    // row height of 20, the bar gives 242 / 20 = 12 rows, the other 120 / 20 + 5 = 11.
    m_visibleRows = byBar ? barHeight / m_rowHeight : (h - 180) / m_rowHeight + 5;
    m_closeButton->Move(w - 14, 3);
    m_scrollBar->Move(w - 15, 17);
    m_resizer->Move(w - 15, h - 15);
    // Both buttons sit on the same spot, and the layout decides which of the two is enabled.
    m_minimizeButton->Move(w - 28, 3);
    m_maximizeButton->Move(w - 28, 3);
    m_minimizeButton->SetEnabled(full);
    m_maximizeButton->SetEnabled(!full);
    m_tabs[0]->Move(4, h - 16);
    m_tabs[1]->Move(64, h - 16);
    // From here on the helpers read m_w, m_h and m_visibleRows, so they have to follow the resize
    // and the row count.
    PlaceButtons();
    m_title->Resize(w - 57, 12);
    m_title->SetTextShortened(GetTitle().c_str());
    m_title->Move(16, 3);
    UpdateScrollBar();
    DockSideWindow();
    g_windowMgr.UpdateSnapRect(this);
}

void UIMessengerGroupWnd::PlaceButtons() {
    for (int i = 0; i < 10; ++i) {
        // Buttons 5 and 6 share one place, so those after them move one step left: button 7 lands
        // at 161 instead of 187. OnDraw later sets its own places for the party buttons it shows.
        m_buttons[i]->Move(i <= 6 ? 5 + 26 * i : 5 + 26 * (i - 1), m_h - 40);
    }
    // Button 5 is visible while the window is locked and button 6 while it is not; ToggleLock
    // relies on this pairing.
    UIBitmapButton* shown = IsLocked() ? m_buttons[5] : m_buttons[6];
    UIBitmapButton* hidden = IsLocked() ? m_buttons[6] : m_buttons[5];
    shown->SetShow(1);
    shown->Move(135, m_h - 40);
    hidden->SetShow(0);
}

void UIMessengerGroupWnd::UpdateScrollBar() {
    const int entries = static_cast<int>(m_entries.size());
    // Rounds up so that a partly filled last row counts: 7 entries at 3 per row make 3 rows.
    const int total = (entries + m_perRow - 1) / m_perRow;
    const int hiddenRows = total - m_visibleRows;
    if (hiddenRows > 0) {
        m_scrollable = true;
        m_scrollBar->SetRange(hiddenRows, m_visibleRows, total);
        // The list may have shrunk or ScrollBy may have overshot, so the position is brought back
        // into range here. With 13 rows and 7 visible it can run from 0 to 6.
        m_scrollPos = std::clamp(m_scrollPos, 0, total - m_visibleRows);
        m_scrollBar->SetPos(m_scrollPos);
    } else {
        m_scrollable = false;
        m_scrollPos = 0;
        m_scrollBar->SetRange(0, m_visibleRows, total);
    }
    m_scrollBar->Invalidate();
    // Gauges are child controls that do not scroll by themselves, so each change of position has
    // to end here.
    UpdateGauges();
}

// Lines the gauges up with the rows on screen and parks the others. p is the index in m_entries,
// while k counts cells from the first visible entry, so k is left alone for entries above the
// view.
void UIMessengerGroupWnd::UpdateGauges() {
    if (m_curTab != kPartyTab || GameMode() == nullptr) {
        return;
    }
    const int first = m_scrollPos * m_perRow;
    int k = 0;
    const int count = std::min(static_cast<int>(m_entries.size()), kPositions);
    for (int p = 0; p < count; ++p) {
        UIPcGage* gauge = m_gauges[static_cast<std::size_t>(p)];
        if (p < first) {
            gauge->Move(kHidden, kHidden);
            continue;
        }
        const SPartyMemberRecord& entry = m_entries[static_cast<std::size_t>(p)];
        if (k >= m_visibleRows * m_perRow) {
            gauge->Move(kHidden, kHidden);
            ++k;
            continue;
        }
        if (entry.firstValue != 0) {
            CGameActor* actor = MemberActor(entry.accountId);
            const bool isPc = IsOwnEntry(entry) || dynamic_cast<CPc*>(actor) != nullptr;
            const int top = (k / m_perRow) * m_rowHeight + 17;
            // Sits in the lower part of the row: for k = 2, one entry per row and a row height of
            // 34, top is 85 and the gauge goes to y = 110. StartDrag repeats the same x and
            // factor.
            gauge->Move(47, top + static_cast<int>(m_rowHeight * 0.76));
            // HP is shown only for an online member whose actor is present. Parking the gauge also
            // suppresses the figures that DrawPartyRow writes beside it.
            if (actor == nullptr || !isPc || !IsOnline(entry)) {
                gauge->Move(kHidden, kHidden);
            } else {
                gauge->m_secondColor = kGaugeBack;
            }
        }
        ++k;
    }
}

// Returns the rows really moved after clamping: at position 5 with a maximum of 6, a request for 3
// moves 1 and returns 1.
int UIMessengerGroupWnd::ScrollBy(int rows) {
    const int before = m_scrollPos;
    m_scrollPos += rows;
    UpdateScrollBar();
    if (m_scrollPos != before) {
        Invalidate();
    }
    return m_scrollPos - before;
}

// ---- commands ----

void UIMessengerGroupWnd::SelectTab(UIWindow* sender, int value) {
    // The tab can be named by the sending button or by a value of 1 or 2. If neither matches, the
    // tab stays and just the buttons, tooltips and layout are applied again.
    int tab = m_curTab;
    if (sender == m_tabs[0] || value == 1) {
        tab = kFriendTab;
    } else if (sender == m_tabs[1] || value == 2) {
        tab = kPartyTab;
    }
    const bool changed = tab != m_curTab;
    m_curTab = tab;
    for (int i = 0; i < 2; ++i) {
        m_tabs[i]->SendMsg(this, UIM_DRAG_BEGIN, i == m_curTab ? 1 : 0, 0, 0, 0);
    }
    for (int i : {3, 4}) {
        m_buttons[i]->SetToolTip(MsgStr(m_curTab == kPartyTab ? kButtons[i].partyTip : kButtons[i].friendTip));
    }
    // The new list has to be loaded before the layout step, which computes title and scroll range
    // from m_entries.
    if (changed) {
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    // Sends the present size again because the two tabs can have different row heights and the
    // height must snap to the new one.
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, m_w, m_h, 0);
}

void UIMessengerGroupWnd::SetCompact(bool compact) {
    // Must change before the resize message, since ApplyLayout picks width, minimum height and row
    // height by it. The sizes sent are the fixed ones, so a height dragged earlier is not
    // restored.
    m_layoutIndex = compact ? 1 : 0;
    m_maximizeButton->SetEnabled(compact);
    m_minimizeButton->SetEnabled(!compact);
    if (compact) {
        SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, kCompactWidth, kCompactHeight, 0);
    } else {
        SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, kFullWidth, kFullHeight, 0);
    }
}

void UIMessengerGroupWnd::ToggleLock(UIWindow* sender) {
    // The sender decides the direction: button 5 unlocks, button 6 locks, and other senders are
    // ignored. The flag is static, so it is shared by all instances and outlives each of them.
    if (sender == m_buttons[5]) {
        s_partyWndLock = 0;
    } else if (sender == m_buttons[6]) {
        s_partyWndLock = 1;
    } else {
        return;
    }
    PlaceButtons();
    Invalidate();
}

// Does nothing while locked, without a selected record, or for the player's own name.
void UIMessengerGroupWnd::Whisper() {
    const SPartyMemberRecord* entry = SelectedEntry();
    if (IsLocked() || entry == nullptr || entry->name == g_gameState.GetPlayerName()) {
        return;
    }
    std::string tag;
    // Friendship is tested first, so a friend who is also in the guild gets the friend tag. With
    // neither, a null pointer is passed in place of the tag.
    if (g_windowMgr.IsFriendName(entry->name.c_str())) {
        tag = MsgStr(102);
    } else if (g_gameState.IsGuildMemberName(entry->name)) {
        tag = "GuildMember";
    }
    const std::string number = CGameState::NumberToGlyphString(static_cast<std::uint32_t>(entry->charId));
    // The message carries raw pointers to the entry's name and to local strings; the locals are
    // gone once this function returns.
    g_windowMgr.SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<std::intptr_t>(entry->name.c_str()),
                        reinterpret_cast<std::intptr_t>(tag.empty() ? nullptr : tag.c_str()),
                        reinterpret_cast<std::intptr_t>(number.c_str()), 0);
}

void UIMessengerGroupWnd::ToggleSideWindow() {
    if (IsLocked()) {
        return;
    }
    // The code here keeps one side window at a time, so the invitation window and the other tab's
    // window are closed whichever tab is active.
    g_windowMgr.DeleteWindow(WID_PARTYINVITATIONTOWND);
    if (m_curTab == kFriendTab) {
        // DeleteWindow reports whether the window was open, which turns the call into a toggle: it
        // closes an open window and otherwise a new one is made.
        if (!g_windowMgr.DeleteWindow(WID_FRIENDOPTIONWND)) {
            g_windowMgr.MakeWindow(WID_FRIENDOPTIONWND);
        }
        g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    } else {
        // Settings can be closed at any time but open only while the player is in a party.
        if (!g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND) && g_gameState.GetPartyCount() > 0) {
            g_windowMgr.MakeWindow(WID_PARTYSETTINGWND);
        }
        g_windowMgr.DeleteWindow(WID_FRIENDOPTIONWND);
    }
    DockSideWindow();
}

void UIMessengerGroupWnd::RemoveOrExpel() {
    const SPartyMemberRecord* entry = SelectedEntry();
    if (IsLocked() || entry == nullptr) {
        return;
    }
    // A copy, because m_entries could be rebuilt while the question is on screen, and the request
    // needs the record afterwards.
    const SPartyMemberRecord record = *entry;
    // Friends are removed by account and character id, party members by name. The player's own row
    // is passed over here; leaving is the task of LeaveOwn and LeaveParty.
    if (m_curTab == kFriendTab) {
        if (Ask(356, 2) == kMessageBoxOk) {
            SendGameModeRequest(gamemsg::MM_FRIEND_DELETE, record.accountId, record.charId);
        }
    } else if (record.name != g_gameState.GetPlayerName()) {
        if (Ask(363, 2) == kMessageBoxOk) {
            SendGameModeRequest(gamemsg::MM_PARTY_EXPEL, reinterpret_cast<std::intptr_t>(record.name.c_str()));
        }
    }
}

void UIMessengerGroupWnd::LeaveOwn() {
    const SPartyMemberRecord* entry = SelectedEntry();
    // Needs the player's own row to be selected, unlike LeaveParty, which sends the same request
    // without looking at the selection.
    if (IsLocked() || entry == nullptr || entry->name != g_gameState.GetPlayerName()) {
        return;
    }
    if (Ask(357, 2) == kMessageBoxOk) {
        SendGameModeRequest(gamemsg::MM_PARTY_LEAVE);
    }
}

void UIMessengerGroupWnd::CreateParty() {
    if (IsLocked()) {
        return;
    }
    g_windowMgr.DeleteWindow(WID_FRIENDOPTIONWND);
    // If the settings window was open, the press just closes it; a new window is made only when it
    // was not, the party tab is active and there is no party yet.
    const bool wasOpen = g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    if (!wasOpen && g_gameState.GetPartyCount() == 0 && m_curTab == kPartyTab) {
        g_windowMgr.MakeWindow(WID_PARTYSETTINGWND2);
    }
    if (m_curTab == kPartyTab) {
        DockSideWindow();
    }
}

void UIMessengerGroupWnd::LeaveParty() {
    if (IsLocked()) {
        return;
    }
    if (Ask(357, 2) == kMessageBoxOk) {
        SendGameModeRequest(gamemsg::MM_PARTY_LEAVE);
        g_windowMgr.DeleteWindow(WID_PARTYINVITATIONTOWND);
    }
}

void UIMessengerGroupWnd::Invite() {
    if (IsLocked()) {
        return;
    }
    g_windowMgr.DeleteWindow(WID_FRIENDOPTIONWND);
    g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    // Works as a toggle too. Opening is kept for the party leader; others get a message instead.
    if (!g_windowMgr.DeleteWindow(WID_PARTYINVITATIONTOWND)) {
        if (PlayerLeadsParty()) {
            g_windowMgr.MakeWindow(WID_PARTYINVITATIONTOWND);
        } else {
            Ask(2070, 4);
        }
    }
    // DockSideWindow does not look for the invitation window, so it is placed here, 2 pixels to
    // the right of this one.
    if (m_curTab == kPartyTab) {
        if (UIWindow* invitation = g_windowMgr.GetWindow(WID_PARTYINVITATIONTOWND)) {
            int x = 0;
            int y = 0;
            GetGlobalCoor(x, y);
            invitation->Move(x + m_w + 2, y);
        }
    }
}

// Takes a new HP value for one member and returns 1 if an online entry of that account was found
// on the party tab, otherwise 0.
int UIMessengerGroupWnd::MemberHp(std::intptr_t accountId, std::intptr_t hp, std::intptr_t maxHp) {
    if (m_curTab != kPartyTab) {
        return 0;
    }
    const int count = static_cast<int>(m_entries.size());
    for (int p = 0; p < count; ++p) {
        const SPartyMemberRecord& entry = m_entries[static_cast<std::size_t>(p)];
        if (entry.accountId != accountId || !IsOnline(entry)) {
            continue;
        }
        // For the player's own row the passed numbers are replaced with those of the game state.
        if (IsOwnEntry(entry)) {
            hp = g_gameState.GetHp();
            maxHp = g_gameState.GetMaxHp();
        }
        if (p < kPositions && MemberActor(entry.accountId) != nullptr) {
            m_gauges[static_cast<std::size_t>(p)]->SetValue(static_cast<int>(hp), static_cast<int>(maxHp));
        }
        // The member's actor may have appeared or gone since the last refresh, so the gauge is
        // placed again and not just given new values.
        UpdateGauges();
        Invalidate();
        return 1;
    }
    return 0;
}

// ---- side windows ----

UIWindow* UIMessengerGroupWnd::SideWindow() const {
    // On the party tab the settings window takes precedence over the invitation window. The mouse
    // handlers use the result to move and fade the window along with this one.
    if (m_curTab == kFriendTab) {
        return g_windowMgr.GetWindow(WID_FRIENDOPTIONWND);
    }
    if (UIWindow* settings = g_windowMgr.GetWindow(WID_PARTYSETTINGWND)) {
        return settings;
    }
    return g_windowMgr.GetWindow(WID_PARTYINVITATIONTOWND);
}

void UIMessengerGroupWnd::DockSideWindow() {
    UIWindow* side = m_curTab == kFriendTab ? g_windowMgr.GetWindow(WID_FRIENDOPTIONWND)
                                            : g_windowMgr.GetWindow(WID_PARTYSETTINGWND);
    if (side == nullptr) {
        return;
    }
    int x = 0;
    int y = 0;
    // GetGlobalCoor converts the point in place, so starting from 0, 0 gives the window's own
    // corner on screen.
    GetGlobalCoor(x, y);
    side->Move(x + m_w + 2, y);
}

// ---- menu ----

void UIMessengerGroupWnd::OpenMenu() {
    // Builds the menu for the selected row. m_menuItems keeps text and command side by side, and
    // the menu later reports just an index, so items must be sent in the order in which they are
    // stored.
    m_menuItems.clear();
    g_windowMgr.DeleteWindow(WID_MENUWND);
    if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size())) {
        return;
    }
    const SPartyMemberRecord& entry = m_entries[static_cast<std::size_t>(m_selected)];
    if (m_curTab == kPartyTab) {
        if (entry.firstValue != 0) {
            m_menuItems.emplace_back(MsgStr(2808), 58);
            if (IsOwnEntry(entry)) {
                m_menuItems.emplace_back(MsgStr(96), 9);
            } else {
                m_menuItems.emplace_back(MsgStr(360), 7);
                // Expelling and handing over the lead are offered to the party leader only, and
                // not on the leader's own row.
                if (PlayerLeadsParty()) {
                    m_menuItems.emplace_back(MsgStr(97), 0);
                    m_menuItems.emplace_back(MsgStr(1532), 43);
                }
            }
            if (IsOnline(entry)) {
                m_menuItems.emplace_back(MsgStr(3101), 60);
                m_menuItems.emplace_back(MsgStr(3102), 61);
            }
        }
    } else {
        m_menuItems.emplace_back(MsgStr(360), 7);
        m_menuItems.emplace_back(MsgStr(2808), 58);
        m_menuItems.emplace_back(MsgStr(351), 19);
        // An invitation is offered only if the friend is online, the player leads a party and the
        // friend's name is not in it already.
        if (entry.firstValue != 0 && IsOnline(entry) && PlayerLeadsParty() &&
            g_gameState.GetPartyMemberByName(entry.name).firstValue == 0) {
            m_menuItems.emplace_back(FormatMsgText(MsgStr(1330), {entry.name}), 5);
        }
    }
    if (m_menuItems.empty()) {
        return;
    }
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    if (menu == nullptr) {
        return;
    }
    for (const SMenuItem& item : m_menuItems) {
        menu->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_SETOWNER, WID_MESSENGERGROUPWND, 0, 0, 0);
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    // Opens one pixel off the pointer but keeps the menu on screen: with a UI width of 800, a menu
    // 100 wide and the mouse at 750, x becomes 700. The fit message comes earlier because the
    // menu's size is needed here.
    const int x = std::min(g_windowMgr.GetUIWidth() - menu->GetWidth(), std::max(g_mouse.GetXPos() + 1, 1));
    const int y = std::min(g_windowMgr.GetUIHeight() - menu->GetHeight(), std::max(g_mouse.GetYPos() + 1, 1));
    menu->Move(x, y);
}

// Acts on the row selected at the moment of the choice. Several cases go back through UIM_COMMAND,
// so the lock tests and questions of the button handlers apply to the menu as well.
void UIMessengerGroupWnd::RunMenuItem(int command) {
    const SPartyMemberRecord* selected = SelectedEntry();
    if (selected == nullptr) {
        return;
    }
    const SPartyMemberRecord entry = *selected;
    switch (command) {
    // Both codes lead to RemoveOrExpel, which tells a party member from a friend by the current
    // tab.
    case 0:
    case 19: SendMsg(this, UIM_COMMAND, CMD_REMOVE, 0, 0, 0); break;
    case 3: SendMsg(this, UIM_COMMAND, CMD_BLOCKED, 0, 0, 0); break;
    case 5:
        SendGameModeRequest(gamemsg::MM_PARTY_INVITE_NAME, reinterpret_cast<std::intptr_t>(entry.name.c_str()));
        break;
    case 6: SendMsg(this, UIM_COMMAND, CMD_NOTHING, 0, 0, 0); break;
    case 7: SendMsg(this, UIM_COMMAND, CMD_WHISPER, 0, 0, 0); break;
    case 9: SendMsg(this, UIM_COMMAND, CMD_LEAVE_OWN, 0, 0, 0); break;
    case 20: SendMsg(this, 71, 0, 0, 0, 0); break;
    case 43: ChangeLeader(entry); break;
    case 58: SendGameModeRequest(gamemsg::MM_CHECK_NAME, reinterpret_cast<std::intptr_t>(entry.name.c_str())); break;
    case 60:
        if (!IsPinned(entry.accountId)) {
            PinMember(g_windowMgr.FirstFreeMiniPartySlot(), entry);
        }
        break;
    case 61: partyactions::Unpin(entry.accountId); break;
    default: break;
    }
}

void UIMessengerGroupWnd::ChangeLeader(const SPartyMemberRecord& entry) {
    // An offline member cannot be given the lead; the player gets a chat line instead of the
    // question.
    if (IsOnline(entry)) {
        if (Ask(1533, 2) == kMessageBoxOk) {
            SendGameModeRequest(gamemsg::MM_PARTY_CHANGE_LEADER, entry.accountId);
        }
        return;
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(1534)), 0xFF, 3, 0);
}

// ---- drag-out, drop and pins ----

void UIMessengerGroupWnd::StartDrag(int index, int x, int y) {
    // index must be valid, as it is not checked here; OnLBtnDown passes a selection that
    // SelectedEntry has already accepted.
    const SPartyMemberRecord& entry = m_entries[static_cast<std::size_t>(index)];
    auto* drag = new UIDragMiniPartyWnd(entry, index, m_layoutIndex);
    drag->Create(m_w, m_rowHeight);
    // Starts off screen so that the copy does not appear in a wrong place before it follows the
    // pointer.
    drag->Move(-1000, -1000);
    g_windowMgr.SetDragWindow(drag);
    drag->GetGauge()->Move(47, static_cast<int>(m_rowHeight * 0.76));
    const int row = index - m_scrollPos * m_perRow;
    // Turns the window y into an offset within the row, so the copy hangs from the point that was
    // pressed. With a row height of 34, no scrolling and index 2, y = 100 gives 100 - 68 - 17 =
    // 15.
    drag->SetGrab(x, y - row * m_rowHeight - 17);
    UIPcGage* gauge = GetGauge(index);
    if (gauge != nullptr && partyactions::MemberActor(entry.accountId) != nullptr) {
        drag->GetGauge()->SetValue(gauge->m_value1, gauge->m_max1);
    } else {
        drag->RemoveGauge();
    }
}

void UIMessengerGroupWnd::DropMember(int screenX, int screenY, int index) {
    // Ends the drag before any test, so each early return below also leaves no drag window behind.
    g_windowMgr.EndDragWindow();
    // A drop inside this window pins nothing, which also makes a plain click harmless.
    if (screenX > m_x && screenX < m_x + m_w && screenY > m_y && screenY < m_y + m_h) {
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_entries.size())) {
        return;
    }
    const SPartyMemberRecord entry = m_entries[static_cast<std::size_t>(index)];
    if (IsPinned(entry.accountId)) {
        return;
    }
    // Below the menu-icon window, else at 0.3 of the screen height.
    const int top = g_windowMgr.MiniPartyTop();
    // A drop in the left band, 174 pixels wide, picks the slot under the pointer: with top at 200
    // and y at 330, 130 / 40 gives slot 3. Elsewhere the first free slot is taken.
    const int slot = screenX < kCellWidth + 23 && screenY > top ? (screenY - top) / (kCellHeight + 3)
                                                                : g_windowMgr.FirstFreeMiniPartySlot();
    PinMember(slot, entry);
}

void UIMessengerGroupWnd::PinMember(int slot, const SPartyMemberRecord& record) {
    UIWindow* mini = MakeWindowOfClass("UIMiniPartyWnd", 0);
    if (mini == nullptr) {
        return;
    }
    mini->Create(kMiniWidth, kMiniHeight);
    // Slot and member are set before the window is registered and refreshed. Callers test IsPinned
    // first, as this method does not look for an existing pin.
    if (UIWindowHooks* hooks = HooksOf(mini)) {
        hooks->SetMiniPartySlot(slot);
        hooks->SetMiniPartyFriend(record.name, record.accountId);
    }
    g_windowMgr.AddMiniPartyWindow(mini);
    mini->SendMsg(this, UIM_REFRESHITEMS, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    // The pin is recorded and then saved at once, and the repaint lets the row show its pinned
    // fill.
    g_gameState.AddMiniPartyInfo(record.accountId, slot);
    g_gameState.SaveMiniPartyInfo();
    Invalidate();
}

// ---- mouse ----

int UIMessengerGroupWnd::HitTestRow(int x, int y) const {
    // Returns the m_entries index under a point, or -1 outside the rows or below the last entry.
    // With a row height of 34 and scroll position 3, y = 90 is row 2 and gives index 5.
    if (x < 2 || x > m_w - 2 || y <= 16 || y >= m_visibleRows * m_rowHeight + 17) {
        return -1;
    }
    const int index = (y - 17) / m_rowHeight + m_scrollPos;
    return index < static_cast<int>(m_entries.size()) ? index : -1;
}

void UIMessengerGroupWnd::SelectRowAt(int x, int y) {
    const int before = m_selected;
    // A miss stores -1, so pressing an empty part of the list clears the selection.
    m_selected = HitTestRow(x, y);
    if (m_selected != before) {
        Invalidate();
    }
}

void UIMessengerGroupWnd::OnLBtnDown(int x, int y) {
    // A press in the title area goes to the frame, and an open side window is faded until OnLBtnUp
    // restores it. Presses in the list are not passed on to the frame.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        if (UIWindow* side = SideWindow()) {
            side->SetTargetAlpha(128);
        }
        return;
    }
    SelectRowAt(x, y);
    const SPartyMemberRecord* entry = SelectedEntry();
    // Offline entries can be selected but neither targeted nor dragged.
    if (entry == nullptr || !IsOnline(*entry)) {
        return;
    }
    CGameMode* mode = GameMode();
    partyactions::PickTarget(*entry);
    // Dragging is for pinning party members, so it needs the party tab, an unlocked window and a
    // member not yet pinned.
    if (m_curTab != kPartyTab || IsLocked() || IsPinned(entry->accountId) || mode == nullptr) {
        return;
    }
    mode->SetDragSource(kPartyListSelection, m_selected);
    if (!g_windowMgr.IsDragWindowActive()) {
        StartDrag(m_selected, x, y);
    }
}

// On the party tab, hovering selects the row as well. The balloon appears only when the name had
// to be shortened in the list.
void UIMessengerGroupWnd::OnMouseHover(int x, int y) {
    UIFrameWnd::OnMouseHover(x, y);
    CGameMode* mode = GameMode();
    if (m_curTab != kPartyTab || mode == nullptr) {
        return;
    }
    SelectRowAt(x, y);
    if (m_selected < 0) {
        return;
    }
    const SPartyMemberRecord& entry = m_entries[static_cast<std::size_t>(m_selected)];
    const std::string whole = RowName(entry);
    if (EllipsizeTextW(whole, NameWidth(), 0, kTextSize, false) == whole) {
        return;
    }
    const Layout& layout = m_layouts[static_cast<std::size_t>(m_layoutIndex)];
    const std::string level = FormatMsgText("Lv.%d", {Level(entry)});
    // Repeats the position at which DrawPartyRow writes the name, so the balloon starts over the
    // shortened text; a change there has to be made here too.
    int bx = layout.x + 33 + GetTextWidth(level.c_str(), 0, 0, kTextSize);
    int by = (m_selected - m_scrollPos * m_perRow) / m_perRow * m_rowHeight + 22;
    GetGlobalCoor(bx, by);
    mode->ShowBalloonText(whole.c_str(), bx, by, 0xFFFFFFFF, 0);
}

void UIMessengerGroupWnd::OnLBtnDblClk(int, int) {
    if (!IsLocked()) {
        SendMsg(this, UIM_COMMAND, CMD_WHISPER, 0, 0, 0);
    }
}

void UIMessengerGroupWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    // Keeps the side window attached while this one is dragged. Unlike DockSideWindow, this also
    // covers the invitation window.
    if (UIWindow* side = SideWindow()) {
        int sx = 0;
        int sy = 0;
        GetGlobalCoor(sx, sy);
        side->Move(sx + m_w + 2, sy);
    }
}

void UIMessengerGroupWnd::OnLBtnUp(int x, int y) {
    UIFrameWnd::OnLBtnUp(x, y);
    if (UIWindow* side = SideWindow()) {
        side->SetTargetAlpha(255);
    }
    g_windowMgr.EndDragWindow();
}

void UIMessengerGroupWnd::OnRBtnUp(int x, int y) {
    if (IsLocked()) {
        return;
    }
    // The row under the pointer must be selected first, because OpenMenu works on m_selected.
    SelectRowAt(x, y);
    if (m_selected >= 0) {
        SendMsg(this, UIM_OPEN_MENU, 0, 0, 0, 0);
    }
}

void UIMessengerGroupWnd::OnWheel(int delta) {
    if (!m_scrollable) {
        return;
    }
    // Moves at most 3 rows, and fewer in a short list so that one row of the former view stays
    // visible: 3 visible rows give steps of 2.
    const int rows = std::min(m_visibleRows - 1, 3);
    SendMsg(this, UIM_VSCROLL, delta < 0 ? rows : -rows, 0, 0, 0);
}

void UIMessengerGroupWnd::StoreInfo() {
    // There is nothing to write to until UIM_BINDRECTINFO has supplied the rectangle.
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
    m_rect->w = m_w;
    m_rect->h = m_h;
    m_rect->radio = m_curTab;
    m_rect->sizeMode = m_layoutIndex;
}

// ---- messages ----

int UIMessengerGroupWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    // For UIM_COMMAND, a holds the command and b to d its arguments; for other messages the
    // arguments start at a. Unknown commands end here with 0, while unknown messages go on to
    // UIFrameWnd.
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        case CMD_PARTY_MEMBER_HP: return MemberHp(b, c, d);
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_MESSENGERTABWND); return 0;
        case CMD_COMPACT: SetCompact(true); return 0;
        case CMD_FULL: SetCompact(false); return 0;
        case CMD_TAB: SelectTab(sender, static_cast<int>(b)); return 0;
        case CMD_WHISPER: Whisper(); return 0;
        case CMD_BLOCKED:
            if (!IsLocked() && SelectedEntry() != nullptr) {
                Ask(191, 0);
            }
            return 0;
        case CMD_SIDE_WINDOW: ToggleSideWindow(); return 0;
        case CMD_REMOVE: RemoveOrExpel(); return 0;
        case CMD_LEAVE_OWN: LeaveOwn(); return 0;
        case CMD_LOCK: ToggleLock(sender); return 0;
        case CMD_CREATE_PARTY: CreateParty(); return 0;
        case CMD_LEAVE_PARTY: LeaveParty(); return 0;
        case CMD_INVITE: Invite(); return 0;
        default: return 0;
        }
    case UIM_VSCROLL: return ScrollBy(static_cast<int>(a));
    // Paging moves one row less than the view, so with 7 visible rows the step is 6 and one row
    // carries over.
    case UIM_PAGEUP: return ScrollBy(-(m_visibleRows - 1));
    case UIM_PAGEDOWN: return ScrollBy(m_visibleRows - 1);
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ApplyLayout(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: {
        m_rect = reinterpret_cast<UIWindowRect*>(a);
        if (m_rect == nullptr) {
            return 0;
        }
        // A rectangle that fails the check, or a sizeMode other than 0 or 1, triggers a reset
        // before its values are used.
        if (!IsWindowRectValid("UIMessengerGroupWnd", *m_rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                               g_windowMgr.GetRectInfo()) ||
            m_rect->sizeMode < 0 || m_rect->sizeMode > 1) {
            g_windowMgr.ResetRectInfo(RECT_MESSENGERGROUP);
        }
        // Set before the resize message because ApplyLayout reads it; a sizeMode other than 1
        // falls back to the full layout.
        m_layoutIndex = m_rect->sizeMode == 1 ? 1 : 0;
        SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, m_rect->w, m_rect->h, 0);
        Move(m_rect->x, m_rect->y);
        return 0;
    }
    case UIM_MENU_SELECT:
        // The index comes from the menu and refers to m_menuItems as OpenMenu filled it; values
        // out of range are ignored.
        if (a >= 0 && a < static_cast<std::intptr_t>(m_menuItems.size())) {
            RunMenuItem(m_menuItems[static_cast<std::size_t>(a)].command);
        }
        return 0;
    case UIM_OPEN_MENU: OpenMenu(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
