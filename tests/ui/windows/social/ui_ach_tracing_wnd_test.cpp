// The tracing window and the tab column: an empty panel, the order of completed entries,
// folded and unfolded entries, the arrow into the achievement window; the column's hit
// tests, paging and a click below its last tab.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "achievement_fixture.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"
#include "ui/windows/social/ui_ach_tab.h"
#include "ui/windows/social/ui_ach_tracing_wnd.h"
#include "ui/windows/social/ui_ach_view_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"

namespace {

using achtest::AchievementTest;

// Gives the tracing tests the real tracing window, made through the window manager. Entries are
// pinned in g_gameState beforehand, so the window finds them when it is first drawn.
class TracingTest : public AchievementTest {
protected:
    UIAchTracingWnd* Tracing() { return dynamic_cast<UIAchTracingWnd*>(g_windowMgr.MakeWindow(WID_ACHTRACINGWND)); }
};

// An empty panel keeps its size of 300 x 150 but draws nothing and lets the mouse through, so it
// cannot block what lies under it.
TEST_F(TracingTest, WithNothingTracedThePanelIsEmptyAndTakesNoClicks) {
    UIAchTracingWnd* tracing = Tracing();
    ASSERT_NE(tracing, nullptr);
    EXPECT_EQ(tracing->GetWidth(), 300);
    EXPECT_EQ(tracing->GetHeight(), 150);
    Draw(*tracing);
    EXPECT_EQ(CountDrawn(*tracing), 0);
    EXPECT_TRUE(tracing->IsMouseTransparent());
    for (int i = 0; i < UIAchTracingWnd::kPairs; ++i) {
        // The title and arrow buttons exist from the start as a fixed set of pairs and are merely
        // hidden; at() throws if there are fewer than kPairs.
        EXPECT_EQ(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_TOGGLE).at(i)->GetShow(), 0);
        EXPECT_EQ(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_OPEN).at(i)->GetShow(), 0);
    }
}

// Pins the completed entry first, so the order 103, 102, 105 proves that completion moves it
// behind the open ones. The open entries keep the order in which they were pinned.
TEST_F(TracingTest, ACompletedEntryFollowsTheOpenOnesAndFoldedEntriesTakeOneLine) {
    Store(105, 1, 100, 0);
    ASSERT_TRUE(g_gameState.ToggleTrackedAchievement(105)); // completed, pinned first
    ASSERT_TRUE(g_gameState.ToggleTrackedAchievement(103)); // three objectives
    ASSERT_TRUE(g_gameState.ToggleTrackedAchievement(102));
    UIAchTracingWnd* tracing = Tracing();
    ASSERT_NE(tracing, nullptr);
    Draw(*tracing);
    const struct {
        int id;
        int y;
    } folded[] = {{103, 10}, {102, 30}, {105, 50}};
    // A folded entry takes a line of 15 pixels and a gap of 5, so the titles stand at 10, 30 and
    // 50. Title and arrow of a pair carry the same achievement id in m_userValue.
    for (int i = 0; i < 3; ++i) {
        UITextButton* title = testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_TOGGLE).at(i);
        EXPECT_EQ(title->GetShow(), 1) << i;
        EXPECT_EQ(title->m_userValue, folded[i].id) << i;
        EXPECT_EQ(title->GetY(), folded[i].y) << i;
        EXPECT_EQ(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_OPEN).at(i)->GetX(), 280);
        EXPECT_EQ(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_OPEN).at(i)->m_userValue,
                  folded[i].id);
    }
    EXPECT_EQ(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_TOGGLE).at(0)->GetText(),
              "\xA1\xDC [Counter]");
    // The folded count stands right after the title.
    const int countX = testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_TOGGLE).at(0)->GetWidth() + 15;
    // Looks for at least one pixel that is not the transparent key colour in a box 20 wide and 15
    // high. This shows that a count is drawn there without tying the test to the font's shapes.
    bool drawn = false;
    for (int x = countX; x < countX + 20; ++x) {
        for (int y = 10; y < 25; ++y) {
            drawn = drawn || PixelAt(*tracing, x, y) != kControlColorKey;
        }
    }
    EXPECT_TRUE(drawn);
    // Unfolding the counted entry puts its three lines under it.
    tracing->SendMsg(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_TOGGLE).at(0), UIM_LINKCLICK,
                     CMD_ACHTRACE_TOGGLE, 103, 0, 0);
    // Drawn again before the positions are read, so that they reflect the unfolded entry. The next
    // title moves from 30 to 10 + 15 + 45 + 5 = 75.
    Draw(*tracing);
    EXPECT_EQ(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_TOGGLE).at(1)->GetY(),
              10 + 15 + 3 * 15 + 5);
    // A click for an entry no longer traced changes nothing.
    tracing->SendMsg(nullptr, UIM_LINKCLICK, CMD_ACHTRACE_TOGGLE, 999, 0, 0);
    Draw(*tracing);
    EXPECT_EQ(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_TOGGLE).at(1)->GetY(), 75);
}

// The arrow's message names the entry by its id, so no sender is needed. The achievement window
// does not exist yet; the click has to make it and choose main tab 2, sub tab 3 for achievement
// 204.
TEST_F(TracingTest, TheArrowOpensTheAchievementWindowAtTheEntry) {
    ASSERT_TRUE(g_gameState.ToggleTrackedAchievement(204));
    UIAchTracingWnd* tracing = Tracing();
    ASSERT_NE(tracing, nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND), nullptr);
    tracing->SendMsg(nullptr, UIM_LINKCLICK, CMD_ACHTRACE_OPEN, 204, 0, 0);
    auto* window = dynamic_cast<UIAchievementWnd*>(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSelectedMain(), 2);
    EXPECT_EQ(window->GetSelectedSub(), 3);
    EXPECT_EQ(window->GetView()->GetShownId(), 204);
}

// ---- tab column ----

class TabColumnTest : public AchievementTest {
protected:
    // The column belongs to the achievement window, so the window is opened first; null is passed
    // on if that fails.
    UIAchTab* Column() {
        UIAchievementWnd* window = Open();
        return window != nullptr ? window->GetTabColumn() : nullptr;
    }
};

// Tests the pixels on both sides of the tab borders while main tab 2 is unfolded and its sub tabs
// are scrolled by one.
TEST_F(TabColumnTest, HitTestsFollowTheUnfoldedSubTabs) {
    UIAchTab* tab = Column();
    ASSERT_NE(tab, nullptr);
    tab->SetSelection(2, -1);
    // Sets the scroll range for the tab just selected; the scroll by one row below relies on that
    // range.
    tab->UpdateSubScroll();
    tab->SendMsg(nullptr, UIM_VSCROLL, 1, 0, 0, 0);
    // Main tabs are 40 high and sub tabs 26, and x runs from 0 to 102. Tab 2 ends at 119; three
    // visible sub tabs follow, 1 at 120, 2 at 146 and 3 at 172, up to 197. Tab 3 then starts at
    // 198, and tab 6 at 198 + 3 * 40 = 318.
    const struct {
        int x, y;
        bool hit;
        int main, sub;
    } cases[] = {
        {-1, 10, false, 0, 0},   {103, 10, false, 0, 0}, {5, -1, false, 0, 0},  {0, 0, true, 0, -1},
        {102, 119, true, 2, -1}, {5, 120, true, 2, 1},   {5, 145, true, 2, 1},  {5, 146, true, 2, 2},
        {5, 197, true, 2, 3},    {5, 198, true, 3, -1},  {5, 317, true, 5, -1}, {5, 318, true, 6, -1},
    };
    for (const auto& c : cases) {
        int main = 0;
        int sub = 0;
        // On a miss just the return value is checked; main and sub mean something after a hit
        // alone.
        EXPECT_EQ(tab->HitTestTab(c.x, c.y, main, sub), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(main, c.main) << c.x << "," << c.y;
            EXPECT_EQ(sub, c.sub) << c.x << "," << c.y;
        }
    }
}

// A page is two sub tabs and the range here is 3, so paging down moves 2, then the 1 that is left,
// then 0. The column answers a horizontal scroll with 0, and the page up from row 3 returns -2.
TEST_F(TabColumnTest, PagingDownIsClampedToTheRange) {
    UIAchTab* tab = Column();
    ASSERT_NE(tab, nullptr);
    tab->SetSelection(2, -1);
    tab->UpdateSubScroll();
    EXPECT_EQ(tab->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 2);
    EXPECT_EQ(tab->GetFirstVisibleSub(), 2);
    EXPECT_EQ(tab->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 1);
    EXPECT_EQ(tab->GetFirstVisibleSub(), 3);
    EXPECT_EQ(tab->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 0);
    EXPECT_EQ(tab->SendMsg(nullptr, UIM_HSCROLL, 1, 0, 0, 0), 0);
    EXPECT_EQ(tab->SendMsg(nullptr, UIM_PAGEUP, 0, 0, 0, 0), -2);
}

TEST_F(TabColumnTest, AClickBelowTheLastTabChangesNothing) {
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    UIAchTab* tab = window->GetTabColumn();
    window->SelectTab(3, 1);
    // Seven main tabs and the two sub tabs of tab 3 end at 280 + 52 = 332. The click at 337 is
    // thus below the last tab but still inside the column, whose height of 697 leaves room for 16
    // sub tabs.
    tab->OnLBtnDown(10, 7 * 40 + 2 * 26 + 5);
    tab->OnLBtnUp(10, 7 * 40 + 2 * 26 + 5);
    EXPECT_EQ(window->GetSelectedMain(), 3);
    EXPECT_EQ(window->GetSelectedSub(), 1);
    EXPECT_EQ(tab->GetSelectedMain(), 3);
    EXPECT_EQ(tab->GetHeight(), 7 * 40 + 16 * 26 + 1);
    // Nor does a tab change naming a tab the column does not hold.
    for (const auto& [main, sub] : {std::pair{7, -1}, std::pair{1, 3}, std::pair{1 << 30, 0}}) {
        window->SendMsg(nullptr, UIM_TAB_CHANGED, main, sub, 0, 0);
        EXPECT_EQ(window->GetSelectedMain(), 3) << main << "," << sub;
        EXPECT_EQ(window->GetSelectedSub(), 1) << main << "," << sub;
    }
}

} // namespace
