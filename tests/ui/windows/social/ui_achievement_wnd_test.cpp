// The achievement window: the summary page it opens on, the tab column unfolding a main
// tab, a main tab's own list, the filter re-listing at once, progress stored while closed,
// the recent completions, and the gauges it draws.
#include <gtest/gtest.h>

#include <vector>

#include "achievement_fixture.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "gamedata/achievement_mgr.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_text_button.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_ach_list_wnd.h"
#include "ui/windows/social/ui_ach_tab.h"
#include "ui/windows/social/ui_ach_view_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_custom_gage_bar.h"

namespace {

using achtest::AchievementTest;
using Ids = std::vector<std::int32_t>;

// Drives the achievement window through its mouse handlers and messages and reads the result back
// through getters and drawn pixels. Store puts in one achievement's progress as id, completed
// flag, time and reward-taken flag; Open makes the window or returns the one already there. A tab
// click, a tab message, SelectTab or a jump sets the selected main and sub tab, and the title,
// list and detail view follow from that pair, with sub -1 standing for a whole main tab. The gauge
// tests at the end mostly build a bar by itself and check its pixels and balloon text, then hover
// a gauge inside the real window.
TEST_F(AchievementTest, ANewWindowOpensOnTheSummaryPageWithOnlyTheHeaderNumbers) {
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 750);
    EXPECT_EQ(window->GetHeight(), 468);
    EXPECT_EQ(window->GetSelectedMain(), 0);
    EXPECT_EQ(window->GetSelectedSub(), -1);
    EXPECT_EQ(window->GetSummary()->GetShow(), 1);
    EXPECT_EQ(window->GetList()->GetShow(), 0);
    EXPECT_EQ(window->GetView()->GetShow(), 0);
    UIAchUpperWnd* upper = window->GetUpper();
    EXPECT_EQ(upper->GetTitle(), "Overview");
    Draw(*window);
    EXPECT_EQ(testsupport::ChildrenOfType<UIRadioBtn>(*upper).at(0)->GetShow(), 0);
    EXPECT_EQ(testsupport::ChildrenOfType<UIRadioBtn>(*upper).at(1)->GetShow(), 0);
    EXPECT_EQ(upper->GetTabGauge()->GetShow(), 0);
    EXPECT_EQ(upper->GetFilter(), 0);
    EXPECT_EQ(testsupport::ChildrenOfType<UIRadioBtn>(*upper).at(0)->GetState(), 1) << "the first filter is checked";
    EXPECT_EQ(Open(), window) << "the existing window again";
}

TEST_F(AchievementTest, MainTabTwoUnfoldsThreeOfItsSixSubTabsAndScrolls) {
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    UIAchTab* tab = window->GetTabColumn();
    // Main tab 2 stands at y 80 while tab 0 is selected (no sub-tabs unfolded).
    tab->OnLBtnDown(10, 85);
    tab->OnLBtnUp(10, 85);
    EXPECT_EQ(window->GetSelectedMain(), 2);
    EXPECT_EQ(window->GetSelectedSub(), -1);
    EXPECT_EQ(window->GetUpper()->GetTitle(), "Adventure");
    EXPECT_EQ(window->GetList()->GetShownIds(), (Ids{201, 202, 203, 204, 205, 206})) << "the whole main tab";
    EXPECT_TRUE(tab->IsSubScrollEnabled());
    // The range counts scroll steps, not tabs: six sub-tabs less the three that fit leave 3.
    EXPECT_EQ(tab->GetScrollBar()->GetRange(), 3);
    // The bar begins right under main tab 2, whose top is 80 and whose height is 40.
    EXPECT_EQ(tab->GetScrollBar()->GetY(), 120);
    // Three unfolded rows take 78 pixels, so a sub-tab is 26 high and main tab 3 moves from 120 to
    // 198.
    EXPECT_EQ(tab->MainTabY(3), 3 * 40 + 78) << "the tabs below move down by three sub-tabs";
    // A negative wheel delta scrolls down, and 120 moves the column by one sub-tab.
    tab->OnWheel(-120);
    EXPECT_EQ(tab->GetFirstVisibleSub(), 1);
    // The top row of the unfolded sub-tabs is the first visible one.
    tab->OnLBtnDown(10, 120);
    tab->OnLBtnUp(10, 120);
    // The scroll offset is added to the clicked row: row 0 plus first visible 1 gives sub-tab 1.
    // Without the wheel step the same click would land on sub-tab 0.
    EXPECT_EQ(window->GetSelectedSub(), 1);
    EXPECT_EQ(window->GetList()->GetShownIds(), (Ids{202}));
    EXPECT_EQ(window->GetUpper()->GetTitle(), "Adv 1");
    // A main tab without sub-tabs folds everything and resets the scrolling.
    tab->OnLBtnDown(10, 6 * 40 + 78 + 5);
    // The press alone selects, before any release. Its y is 323, five pixels into main tab 6,
    // whose top is 240 + 78 = 318 because tab 2 is still unfolded at that moment.
    EXPECT_EQ(window->GetSelectedMain(), 6);
    EXPECT_FALSE(tab->IsSubScrollEnabled());
    EXPECT_EQ(tab->GetFirstVisibleSub(), 0);
}

TEST_F(AchievementTest, AMainTabListsAllItsSubTabsUnderItsOwnTitle) {
    Store(101, 1, 200, 0);
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // The message carries the main tab and then the sub-tab. With -1 the list joins the sub-tabs,
    // which is why 111 from sub-tab 1 stands after 101 to 105 from sub-tab 0.
    window->SendMsg(nullptr, UIM_TAB_CHANGED, 1, -1, 0, 0);
    EXPECT_EQ(window->GetUpper()->GetTitle(), "General");
    EXPECT_EQ(window->GetList()->GetShownIds(), (Ids{101, 102, 103, 104, 105, 111}));
    // The header counts follow the selected tab: 101 is the one stored completion among the six
    // listed ids.
    EXPECT_EQ(window->GetUpper()->GetCompleted(), 1);
    EXPECT_EQ(window->GetUpper()->GetTotal(), 6);
    EXPECT_EQ(window->GetView()->GetShownId(), 101) << "the first row fills the detail view";
    EXPECT_EQ(window->GetSummary()->GetShow(), 0);
    EXPECT_EQ(window->GetList()->GetShow(), 1);
}

TEST_F(AchievementTest, TheFilterSwitchReListsTheTabAtOnce) {
    Store(101, 1, 200, 0); // reward waiting
    Store(102, 1, 100, 0); // no reward
    Store(105, 1, 150, 1); // reward taken
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Sub-tab 0 leaves out 111, so five ids remain.
    window->SelectTab(1, 0);
    // Completed entries come first by rising time, 102 at 100, 105 at 150 and 101 at 200. The open
    // ones, 103 and 104, follow.
    EXPECT_EQ(window->GetList()->GetShownIds(), (Ids{102, 105, 101, 103, 104})) << "completions by time first";
    UIRadioBtn* rewards = testsupport::ChildrenOfType<UIRadioBtn>(*window->GetUpper()).at(1);
    // There is no release and no update message after this press, so the list has to be rebuilt
    // inside the press handler itself.
    rewards->OnLBtnDown(2, 2);
    EXPECT_EQ(window->GetUpper()->GetFilter(), 1);
    EXPECT_EQ(rewards->GetState(), 1);
    EXPECT_EQ(testsupport::ChildrenOfType<UIRadioBtn>(*window->GetUpper()).at(0)->GetState(), 0);
    // 102 drops out because it has no reward and 105 because its reward was taken. Open
    // achievements stay under this filter.
    EXPECT_EQ(window->GetList()->GetShownIds(), (Ids{101, 103, 104})) << "only waiting rewards, then the open ones";
    testsupport::ChildrenOfType<UIRadioBtn>(*window->GetUpper()).at(0)->OnLBtnDown(2, 2);
    EXPECT_EQ(window->GetList()->GetShownIds().size(), 5u);
}

TEST_F(AchievementTest, ProgressStoredWhileClosedShowsWhenTheWindowOpens) {
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND), nullptr);
    Store(101, 1, 200, 0);
    Store(201, 1, 300, 0);
    // These two numbers reach the header gauge as its value and its maximum, 40 of 90,
    // independently of the stored achievements.
    g_gameState.m_achievementSummary.value3 = 40;
    g_gameState.m_achievementSummary.value4 = 90;
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND), nullptr) << "storing opens nothing";
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    const UIAchSummaryWnd* summary = window->GetSummary();
    // Gauge 0 covers every main tab and so counts both 101 and 201. The gauges after it are
    // indexed by main tab: gauge 1 counts only 101 and gauge 2 only 201.
    EXPECT_EQ(testsupport::ChildrenOfType<UICustomGageBar>(*summary)[0]->GetValue(), 2);
    // Main tab 0 with sub-tab -1 asks the manager for the overall count, so this check keeps up
    // with the fixture's data.
    EXPECT_EQ(testsupport::ChildrenOfType<UICustomGageBar>(*summary)[0]->GetMaximum(),
              CAchievementMgr::GetInstance()->GetAchieveCount(0, -1));
    EXPECT_EQ(testsupport::ChildrenOfType<UICustomGageBar>(*summary)[1]->GetValue(), 1);
    EXPECT_EQ(testsupport::ChildrenOfType<UICustomGageBar>(*summary)[1]->GetMaximum(), 6);
    EXPECT_EQ(testsupport::ChildrenOfType<UICustomGageBar>(*summary)[2]->GetValue(), 1);
    // Main tab 6 has no achievements to count, so a maximum of 0 is a normal state for a gauge.
    EXPECT_EQ(testsupport::ChildrenOfType<UICustomGageBar>(*summary)[6]->GetMaximum(), 0);
    EXPECT_EQ(window->GetUpper()->GetHeaderGauge()->GetValue(), 40);
    EXPECT_EQ(window->GetUpper()->GetHeaderGauge()->GetMaximum(), 90);
}

TEST_F(AchievementTest, TheRecentAreaShowsOnlyCompletions) {
    // Open achievements carry a time of 0; they are no recent completions.
    Store(101, 0, 0, 0);
    Store(102, 0, 0, 0);
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    UIAchSummaryWnd* summary = window->GetSummary();
    EXPECT_TRUE(summary->GetRecent().empty());
    for (int i = 0; i < 2; ++i) {
        // A button without a completion carries id -1 and no text, so nothing of an entry shows in
        // it.
        EXPECT_EQ(testsupport::ChildrenOfType<UITextButton>(*summary)[i]->GetId(), -1);
        EXPECT_EQ(testsupport::ChildrenOfType<UITextButton>(*summary)[i]->GetText(), "");
    }
    Store(103, 1, 500, 0);
    Store(111, 1, 900, 0);
    // The window is already open when the two completions are stored; the update message makes the
    // summary collect them again.
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    ASSERT_EQ(summary->GetRecent().size(), 2u);
    EXPECT_EQ(summary->GetRecent()[0].first, 103) << "the second-latest is appended first";
    EXPECT_EQ(summary->GetRecent()[1].first, 111);
    // The buttons run opposite to GetRecent: button 0 shows the latest completion, 111 at time
    // 900, and button 1 shows 103 at time 500.
    EXPECT_EQ(testsupport::ChildrenOfType<UITextButton>(*summary)[0]->GetId(), 111);
    EXPECT_EQ(testsupport::ChildrenOfType<UITextButton>(*summary)[0]->GetText(), "Second");
    EXPECT_EQ(testsupport::ChildrenOfType<UITextButton>(*summary)[1]->GetId(), 103);
    // A click on the latest opens its tab with the entry selected.
    summary->SendMsg(testsupport::ChildrenOfType<UITextButton>(*summary)[0], UIM_LINKCLICK, 111, 0, 0, 0);
    // The link carries only the achievement id; main tab 1 and sub-tab 1 are looked up from it.
    EXPECT_EQ(window->GetSelectedMain(), 1);
    EXPECT_EQ(window->GetSelectedSub(), 1);
    EXPECT_EQ(window->GetView()->GetShownId(), 111);
}

TEST_F(AchievementTest, JumpingToAnUnlistedIdChangesNothing) {
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // An id that is not in the achievement data must leave the selection where it was, here on the
    // summary page.
    window->JumpToAchievement(999);
    EXPECT_EQ(window->GetSelectedMain(), 0);
    window->JumpToAchievement(203);
    EXPECT_EQ(window->GetSelectedMain(), 2);
    // 203 is the third entry of main tab 2 and lies in its sub-tab 2, counted from 0.
    EXPECT_EQ(window->GetSelectedSub(), 2);
    EXPECT_EQ(window->GetView()->GetShownId(), 203);
}

TEST_F(AchievementTest, TheCloseButtonDeletesTheWindow) {
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    // The close command deletes the window, so the old pointer must not be used from here on; the
    // manager is asked instead.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND), nullptr);
}

// ---- gauges ----

class GaugeTest : public AchievementTest {};

TEST_F(GaugeTest, AGaugeDrawsItsFrameAndItsShareOrNothing) {
    constexpr DWORD kFill = 0xFF102030;
    constexpr DWORD kBack = 0xFF405060;
    // A 104-wide bar keeps 2 pixels of frame on each side, which leaves 100 for the fill. 50/100
    // fills up to x 52 and covers x 30, while 25/100 ends at 27 and leaves the back colour there.
    // A value above the maximum, a negative value or a negative maximum draws nothing, but 0/0
    // still draws an empty bar.
    const struct {
        int value;
        int maximum;
        bool frame; // the outer frame at (0, 0)
        DWORD at30; // the pixel at (30, 4) in a 104-wide bar: fill up to 2 + share
    } cases[] = {
        {50, 100, true, kFill}, {25, 100, true, kBack}, {101, 100, false, 0}, {3, -1, false, 0},
        {0, 100, true, kBack},  {0, 0, true, kBack},    {-1, 10, false, 0},   {100, 100, true, kFill},
    };
    for (const auto& c : cases) {
        UICustomGageBar gauge;
        gauge.Setup(104, 10, c.value, c.maximum);
        // The order is fill, back, outer frame, inner frame. Colours go in without alpha and come
        // back from the surface opaque, so 0x102030 is read as 0xFF102030.
        gauge.SetColors(0x102030, 0x405060, 0x708090, 0xA0B0C0);
        Draw(gauge);
        const std::string at = std::to_string(c.value) + "/" + std::to_string(c.maximum);
        // This compares two truths, so a case without a frame also fails if the frame colour turns
        // up at the corner.
        EXPECT_EQ(PixelAt(gauge, 0, 0) == 0xFF708090u, c.frame) << at;
        if (c.frame) {
            EXPECT_EQ(PixelAt(gauge, 1, 1), 0xFFA0B0C0u) << at;
            EXPECT_EQ(PixelAt(gauge, 30, 4), c.at30) << at;
        } else {
            EXPECT_EQ(CountDrawn(gauge), 0) << at;
        }
    }
}

TEST_F(GaugeTest, TheBalloonShowsTheLabelAndTheCounts) {
    UICustomGageBar gauge;
    gauge.Setup(84, 10, 3, 5);
    gauge.SetLabel("Done");
    EXPECT_EQ(gauge.BalloonText(), "Done( 3 / 5 )");
    gauge.SetLabel("%s%d");
    EXPECT_EQ(gauge.BalloonText(), "%s%d( 3 / 5 )") << "a label is text, never a format";
}

TEST_F(GaugeTest, HoveringASummaryGaugeShowsItsBalloonAboveIt) {
    Store(101, 1, 100, 0);
    Store(102, 1, 200, 0);
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    UICustomGageBar* gauge = testsupport::ChildrenOfType<UICustomGageBar>(*window->GetSummary())[0];
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(gauge->GetShow(), 1);
    int gx = 0;
    int gy = 0;
    // The gauge's own position is relative to its parent, while the mouse and the balloon work in
    // screen coordinates.
    gauge->GetGlobalCoor(gx, gy);
    const std::string expected = gauge->GetLabel() + "( 2 / " + std::to_string(gauge->GetMaximum()) + " )";
    testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode& mode) {
        // The mouse moves onto the gauge, then rests there: the manager's second pass hovers.
        for (int pass = 0; pass < 2; ++pass) {
            g_mouse.SetRawPosition(gx + gauge->GetWidth() / 2, gy + gauge->GetHeight() / 2);
            // The raw position takes effect through Update, so it has to run before the manager
            // processes the input.
            g_mouse.Update();
            g_windowMgr.ProcessInput();
        }
        // A failed assertion here leaves only the lambda, so the mouse reset after it still runs.
        ASSERT_NE(mode.m_balloon, nullptr);
        std::string shown;
        // The balloon keeps its text as separate lines, which are joined so that the check does
        // not depend on where it breaks.
        for (const std::string& line : mode.m_balloon->GetLines()) {
            shown += line;
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(mode.m_balloon->GetX(), gx);
        EXPECT_EQ(mode.m_balloon->GetY(), gy - 20);
        EXPECT_EQ(mode.m_balloon->m_fontColor, 0xFFFFFFu) << "colour -1 is the white balloon";
    });
    // The mouse is global; without the reset its position over the gauge would carry into later
    // tests.
    g_mouse.Reset();
}

} // namespace
