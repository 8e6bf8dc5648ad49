/*
 * Ties together the achievement window: a header band, a tab column, and to its right either the
 * summary page or a list with a detail view. SelectTab is the centre of it, as it switches the
 * pages, collects the tab's achievements into a map owned by the window and hands that map to the
 * list. The detail view borrows a pointer into the same map, so it has to let go before the map is
 * replaced. Child windows do not change each other directly; they report to the window by message
 * or through JumpToAchievement. Update then brings counts and gauges in line with the game state.
 */
#include "ui/windows/social/ui_achievement_wnd.h"

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"
#include "ui/windows/social/ui_ach_list_wnd.h"
#include "ui/windows/social/ui_ach_tab.h"
#include "ui/windows/social/ui_ach_view_wnd.h"
#include "ui/windows/social/ui_custom_gage_bar.h"

namespace {

constexpr int kTitleMsg = 2646;
constexpr int kSummaryTitleMsg = 2679;
constexpr int kRecentMsg = 2651;
constexpr int kHeaderGaugeMsg = 3105;
constexpr int kFilterAllMsg = 3106;
constexpr int kFilterRewardMsg = 3107;
constexpr COLORREF kBrown = 0x582708;
constexpr COLORREF kBadgeColor = 0x044C58;
constexpr COLORREF kTabTextColor = 0xA55239;
constexpr COLORREF kCountColor = 0x635AA5;
constexpr COLORREF kRecentSummaryColor = 0xC9977D;
constexpr COLORREF kRecentLabelColor = 0x9C6B5A;

std::string Ratio(int value, int maximum) { return FormatMsgText("%d/%d", {value, maximum}); }

// May be null, so callers check it and fall back to empty names and zero counts.
CAchievementMgr* Achievements() { return CAchievementMgr::GetInstance(); }

void SetSummaryGaugeColors(UICustomGageBar& gauge) { gauge.SetColors(0xC78A71, 0xFFFFFF, 0xFFFFFF, 0xDAA896); }

} // namespace

// Each row is a main index, its message id and the message ids of its sub-tabs, whose positions
// are the sub indexes: 2659 is main 1, sub 1. Rows must stay in order of main index, because the
// summary page looks up its labels by position. Main 0 is the summary page.
const std::vector<SAchTabText>& AchievementTabs() {
    static const std::vector<SAchTabText> tabs = {
        {0, 2656, {}},           {1, 2657, {2658, 2659, 2660}}, {2, 2661, {2662, 2663, 2664, 2665, 2666, 2667}},
        {3, 2668, {2669, 2670}}, {4, 2671, {2672, 2673}},       {5, 2674, {2675, 2676, 2677}},
        {6, 2678, {}},
    };
    return tabs;
}

// ---- header band ----

void UIAchUpperWnd::OnCreate(int, int) {
    if (m_headerGauge != nullptr) {
        return;
    }
    m_headerGauge = new UICustomGageBar();
    m_headerGauge->Setup(84, 10);
    m_headerGauge->Move(47, 24);
    m_headerGauge->SetLabel(MsgStr(kHeaderGaugeMsg));
    AddChild(m_headerGauge);
    m_tabGauge = new UICustomGageBar();
    m_tabGauge->Setup(124, 8);
    m_tabGauge->Move(613, 29);
    AddChild(m_tabGauge);
    for (int i = 0; i < 2; ++i) {
        auto* radio = new UIRadioBtn();
        radio->Create(12, 12);
        radio->Move(150, 10 + 15 * i);
        radio->SetId(CMD_ACH_FILTER);
        radio->m_userValue = i;
        AddChild(radio);
        // The message carries 1 for the radio to mark and 0 for the other, as in SendMsg below.
        radio->SendMsg(nullptr, UIM_DRAG_BEGIN, i == m_filter ? 1 : 0, 0, 0, 0);
        m_radios[i] = radio;
    }
}

void UIAchUpperWnd::SetTitle(const std::string& text) { m_title = text; }

// The numbers are kept for the text beside the gauge as well. The gauge must exist, so OnCreate
// has to run first.
void UIAchUpperWnd::SetTabCounts(int completed, int total) {
    m_completed = completed;
    m_total = total;
    m_tabGauge->SetValue(completed, total);
}

void UIAchUpperWnd::SetGauge(int value, int maximum) {
    m_gaugeValue = value;
    m_gaugeMaximum = maximum;
    m_headerGauge->SetValue(value, maximum);
}

// The page is recognised by its title alone, so SelectTab must set exactly this message for the
// summary.
bool UIAchUpperWnd::OnSummaryPage() const { return m_title == MsgStr(kSummaryTitleMsg); }

int UIAchUpperWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t, std::intptr_t,
                           std::intptr_t) {
    if (message == UIM_COMMAND && a == CMD_ACH_FILTER) {
        for (int i = 0; i < 2; ++i) {
            // Both radios are set on each click, which keeps exactly one marked when the sender is
            // one of them.
            m_radios[i]->SendMsg(nullptr, UIM_DRAG_BEGIN, m_radios[i] == sender ? 1 : 0, 0, 0, 0);
            if (m_radios[i] == sender) {
                m_filter = i;
            }
        }
        if (m_parent != nullptr) {
            // The filter must be stored before this call, because the parent reads it while
            // rebuilding the list. The pair -1, -1 asks for the current tab again.
            m_parent->SendMsg(this, UIM_TAB_CHANGED, -1, -1, 0, 0);
        }
    }
    Invalidate();
    return 0;
}

void UIAchUpperWnd::OnDraw() {
    ClearDC(kControlColorKey);
    const bool summary = OnSummaryPage();
    DrawBitmap(0, 0, AchBitmap("bg_upper.bmp"), false);
    if (!summary) {
        DrawBitmap(575, 3, AchBitmap("upper_trophy.bmp"), true);
        TextOut(169, 11, MsgStr(kFilterAllMsg), 0, 0, 12, 0);
        TextOut(169, 26, MsgStr(kFilterRewardMsg), 0, 0, 12, 0);
        TextOut(614, 15, m_title.c_str(), 0, 0, 11, kBrown);
        TextOutRight(737, 15, FormatMsgText("(%d/%d)", {m_completed, m_total}).c_str(), 0, 0, 11, kBrown);
    }
    TextOutRight(130, 13, Ratio(m_gaugeValue, m_gaugeMaximum).c_str(), 0, 0, 11, 0);
    const CGameState::SAchievementSummary& numbers = g_gameState.m_achievementSummary;
    TextOutCentered(353, 6, FormatMsgText("%d", {numbers.value1}).c_str(), 46, 0, 12, kBrown);
    TextOutCentered(16, 19, FormatMsgText("%d", {static_cast<int>(numbers.value2)}).c_str(), 15, 0, 12, kBadgeColor);
    // The filter radios and the tab gauge are shown or hidden while drawing, so a new title takes
    // full effect only after a redraw.
    for (UIRadioBtn* radio : m_radios) {
        radio->SetShow(summary ? 0 : 1);
    }
    m_tabGauge->SetShow(summary ? 0 : 1);
}

// ---- summary page ----

void UIAchSummaryWnd::OnCreate(int, int) {
    if (!m_gauges.empty()) {
        return;
    }
    for (int i = 0; i < kGaugeCount; ++i) {
        auto* gauge = new UICustomGageBar();
        // Gauge i stands for main tab i. The first spans the page; the others fill two columns,
        // odd ones left and even ones right, 50 pixels apart: gauge 3 lands at 43, 173 and gauge 4
        // at 347, 173.
        if (i == 0) {
            gauge->Setup(558, 10, 0, 100);
            gauge->Move(43, 49);
        } else {
            gauge->Setup(254, 10, 0, 100);
            gauge->Move(i % 2 == 1 ? 43 : 347, (i - 1) / 2 * 50 + 123);
        }
        SetSummaryGaugeColors(*gauge);
        AddChild(gauge);
        m_gauges.push_back(gauge);
    }
    const int buttonX[2] = {62, 378};
    for (int i = 0; i < 2; ++i) {
        auto* button = new UITextButton();
        button->Create(1, 1);
        button->SetText("", kCountColor, 0, 12, false, false);
        button->Move(buttonX[i], 325);
        // An id of -1 marks a button without an achievement, whose clicks SendMsg ignores until
        // Refresh gives it one.
        button->SetId(-1);
        AddChild(button);
        m_buttons[i] = button;
    }
}

void UIAchSummaryWnd::SetShow(int show) {
    UIWindow::SetShow(show);
    for (UITextButton* button : m_buttons) {
        if (button != nullptr) {
            // The point lies outside the button, so it is told the pointer has left even if the
            // page changes under a resting mouse. The null check covers a call before OnCreate.
            button->OnMouseMove(-1, -1);
        }
    }
}

void UIAchSummaryWnd::Refresh() {
    int secondLatest = -1;
    int latest = -1;
    g_gameState.GetRecentAchievements(secondLatest, latest);
    m_recent.clear();
    CAchievementMgr* achievements = Achievements();
    // Stored oldest first, so OnDraw walks the list backwards to put the latest on the left. An id
    // of -1 or one the table does not know is left out.
    for (int id : {secondLatest, latest}) {
        SAchieveInfo info;
        if (id != -1 && achievements != nullptr && achievements->GetAchieveInfo(info, id)) {
            m_recent.emplace_back(id, info);
        }
    }
    // The buttons run the other way round from m_recent: the first, on the left, is the latest.
    const int ids[2] = {latest, secondLatest};
    for (int i = 0; i < 2; ++i) {
        const std::string name = ids[i] != -1 && achievements != nullptr ? achievements->GetAchieveName(ids[i]) : "";
        m_buttons[i]->SetText(name.c_str(), kCountColor, 0, 12, false, false);
        m_buttons[i]->FitToText();
        m_buttons[i]->SetId(ids[i]);
    }
    for (int i = 0; i < kGaugeCount; ++i) {
        // A sub index of -1 counts for the main tab as a whole.
        const int done = achievements != nullptr ? achievements->GetCompletedCount(i, -1) : 0;
        const int all = achievements != nullptr ? achievements->GetAchieveCount(i, -1) : 0;
        m_gauges[static_cast<std::size_t>(i)]->SetValue(done, all);
    }
    Invalidate();
}

// Everything is placed relative to b, the left edge of the badge. With b at 260 the icon stands at
// 18 and the score at 283; with 576 they stand at 334 and 599. That shift of 316 equals the
// distance between the two name buttons, so both must change together.
void UIAchSummaryWnd::DrawRecent(int id, const SAchieveInfo& info, int b) {
    const SAchievementState state = g_gameState.GetIdRecord(id);
    DrawBitmap(b - 242, 314, AchBitmap("icon_" + info.iconName + ".bmp"), false);
    DrawBitmap(b, 316, AchBitmap("badge_complete.bmp"), false);
    TextOut(b + 23, 325, FormatMsgText("%d", {info.score}).c_str(), 0, 0, 12, kTabTextColor);
    TextOut(b - 241, 365, info.summary.c_str(), 0, 0, 12, kRecentSummaryColor);
    // The box marks a reward that is still to be collected.
    if (info.reward.HasAny() && state.rewardTaken != 1) {
        DrawBitmap(b + 12, 360, AchBitmap("list_rewardbox_not_receive.bmp"), false);
    }
    const std::string date = FormatMsgText("%4d.%2d.%2d", {state.year, state.month, state.day});
    TextOutOutline(b - 3, 366, date.c_str(), 0, kCountColor, 0xFFFFFF, 0, 10);
}

void UIAchSummaryWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawBitmap(0, 0, AchBitmap("bg_summary.bmp"), false);
    TextOut(82, 27, MsgStr(kSummaryTitleMsg), 0, 0, 12, kTabTextColor);
    const UICustomGageBar& all = *m_gauges[0];
    TextOutRight(600, 28, Ratio(all.GetValue(), all.GetMaximum()).c_str(), 0, 0, 11, kCountColor);
    // Labels for gauges 1 to 6, each 16 pixels above its bar. Here i starts at 0, so even values
    // are the left column: i = 3 is gauge 4, labelled at 384, 157. The figures come from the
    // gauges, so Refresh must have filled them.
    for (int i = 0; i < 6; ++i) {
        const int x = i % 2 == 1 ? 384 : 82;
        const int y = i / 2 * 50 + 107;
        const UICustomGageBar& gauge = *m_gauges[static_cast<std::size_t>(i + 1)];
        TextOut(x, y, MsgStr(AchievementTabs()[static_cast<std::size_t>(i + 1)].textId), 0, 0, 12, kTabTextColor);
        TextOutRight(i % 2 == 1 ? 600 : 296, y + 1, Ratio(gauge.GetValue(), gauge.GetMaximum()).c_str(), 0, 0, 11,
                     kCountColor);
    }
    TextOut(9, 292, MsgStr(kRecentMsg), 0, 0, 12, kRecentLabelColor);
    int b = 260;
    for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it) {
        DrawRecent(it->first, it->second, b);
        b = 576;
    }
}

int UIAchSummaryWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t, std::intptr_t,
                             std::intptr_t) {
    if (message == UIM_LINKCLICK && sender != nullptr && sender->GetId() != -1) {
        // The jump needs the achievement window as direct parent; under any other parent the click
        // only redraws.
        if (auto* window = dynamic_cast<UIAchievementWnd*>(m_parent)) {
            window->JumpToAchievement(static_cast<int>(a));
        }
    }
    Invalidate();
    return 0;
}

// ---- the window ----

void UIAchievementWnd::OnCreate(int width, int) {
    if (m_upper != nullptr) {
        return;
    }
    AddCloseButton("", 0);
    m_upper = new UIAchUpperWnd();
    m_upper->Create(width, 46);
    m_upper->Move(0, 17);
    AddChild(m_upper);

    m_tab = new UIAchTab();
    m_tab->Create(102, 40);
    m_tab->Move(0, 63);
    AddChild(m_tab);
    m_tab->Setup(102, 40, 26, 0, 0, 0, 0, 0);
    // The column must be filled before the first SelectTab, which turns down tabs it does not
    // hold.
    for (const SAchTabText& tab : AchievementTabs()) {
        m_tab->SetTabText(MsgStr(tab.textId), tab.main, -1);
        for (std::size_t sub = 0; sub < tab.subTextIds.size(); ++sub) {
            m_tab->SetTabText(MsgStr(tab.subTextIds[sub]), tab.main, static_cast<int>(sub));
        }
    }

    m_list = new UIAchListWnd();
    AddChild(m_list);
    m_list->Move(102, 63);
    m_list->Setup(320, 405, 5);

    m_view = new UIAchViewWnd();
    m_view->Create(328, 405);
    m_view->Move(422, 63);
    AddChild(m_view);

    // Covers the same area as the list and the view together, 320 + 328 = 648 wide, so SelectTab
    // shows either this page or those two.
    m_summary = new UIAchSummaryWnd();
    m_summary->Create(648, 404);
    m_summary->Move(102, 63);
    AddChild(m_summary);

    // Has to come last, as it uses all five children.
    SelectTab(0, -1);
}

void UIAchievementWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(false, MsgStr(kTitleMsg), 0);
}

void UIAchievementWnd::SelectTab(int main, int sub) {
    // A tab the column does not hold is no selection.
    if (!m_tab->HasTab(main, sub)) {
        return;
    }
    const bool summary = main == 0;
    m_view->SetShow(summary ? 0 : 1);
    m_list->SetShow(summary ? 0 : 1);
    m_summary->SetShow(summary ? 1 : 0);
    m_main = main;
    m_sub = sub;
    // The selection is stored before the table is asked, so the column and the title follow the
    // click even when the list cannot be filled.
    m_tab->SetSelection(main, sub);
    m_upper->SetTitle(summary ? std::string(MsgStr(kSummaryTitleMsg)) : m_tab->GetTitle(main, sub));
    m_upper->Invalidate();
    // The list keeps what it shows when the table cannot give the tab.
    std::map<std::int32_t, SAchieveInfo> filled;
    CAchievementMgr* achievements = Achievements();
    if (achievements != nullptr && achievements->CollectTabAchievements(filled, main, sub)) {
        // The view points into m_tabMap. After the swap the old entries belong to the local map
        // and die when this method returns, so the view must drop its pointer first.
        m_view->ShowAchievement(-1, nullptr);
        m_tabMap.swap(filled);
        m_list->SetList(&m_tabMap, m_upper->GetFilter());
    }
    // Goes through the window's own update message, so a tab change and an outside update share
    // one path for counts and gauges.
    SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
}

void UIAchievementWnd::JumpToAchievement(int id) {
    int main = 0;
    int sub = 0;
    CAchievementMgr* achievements = Achievements();
    if (achievements == nullptr || !achievements->FindAchieveTab(id, main, sub)) {
        return;
    }
    // The tab comes first, because it loads the map and the list in which the achievement is then
    // selected. An id without a tab changes nothing.
    SelectTab(main, sub);
    m_list->SelectAchievement(id);
}

// Rereads progress for the tab in m_main and m_sub without collecting the list again, so the shown
// achievement stays. Without an achievement table the tab counts become 0 of 0.
void UIAchievementWnd::Update() {
    m_view->Refresh();
    m_summary->Refresh();
    CAchievementMgr* achievements = Achievements();
    const int completed = achievements != nullptr ? achievements->GetCompletedCount(m_main, m_sub) : 0;
    const int total = achievements != nullptr ? achievements->GetAchieveCount(m_main, m_sub) : 0;
    m_upper->SetTabCounts(completed, total);
    const CGameState::SAchievementSummary& numbers = g_gameState.m_achievementSummary;
    m_upper->SetGauge(static_cast<int>(numbers.value3), static_cast<int>(numbers.value4));
    m_upper->Invalidate();
    Invalidate();
}

int UIAchievementWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            // This deletes the window itself, so the method returns at once and touches no member
            // afterwards.
            g_windowMgr.DeleteWindow(WID_ACHIEVEMENTWND);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    case UIM_TAB_CHANGED:
        if (a == -1 && b == -1) {
            // Selecting the same tab again rebuilds the list with the header's current filter.
            SelectTab(m_main, m_sub);
        } else {
            SelectTab(static_cast<int>(a), static_cast<int>(b));
        }
        Invalidate();
        return 0;
    case UIM_UPDATE: Update(); return 0;
    case UIM_SELCHANGED: {
        const auto entry = m_tabMap.find(static_cast<std::int32_t>(a));
        // The address of a map entry stays valid until the map is replaced in SelectTab, which is
        // what lets the view keep it. An id outside the current tab empties the view.
        m_view->ShowAchievement(entry != m_tabMap.end() ? entry->first : -1,
                                entry != m_tabMap.end() ? &entry->second : nullptr);
        Invalidate();
        return 0;
    }
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
