// The real path of the achievement windows: the hot key opens the window, the list and
// update packets go through the game mode's dispatch into the game state and on to the
// open window, a traced entry's update makes the tracing window, and the manager draws them.
#include <gtest/gtest.h>

#include <vector>

#include "achievement_fixture.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"
#include "ui/windows/social/ui_ach_list_wnd.h"
#include "ui/windows/social/ui_ach_tracing_wnd.h"
#include "ui/windows/social/ui_ach_view_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_custom_gage_bar.h"

namespace {

using achtest::AchievementTest;
using achtest::ViewGauge;
using achtest::ViewObjective;
using achtest::ViewSlot;
using testsupport::PacketBuilder;

// The script in the test answers the same behaviour for whatever key it is asked about, so this
// number only has to be the same at the opening and the closing press.
constexpr int kHotKeyCode = 4;

// Lays out one achievement entry as both packets carry it: id, completed flag, ten counters, time
// and reward flag. The fields add up to 4 + 1 + 40 + 4 + 1 = 50 bytes.
std::vector<BYTE> Record(int id, int completed, std::vector<int> counters, int time, int reward) {
    PacketBuilder entry = PacketBuilder::Entry();
    entry.U32(static_cast<std::uint32_t>(id)).U8(static_cast<std::uint8_t>(completed));
    // An entry has room for exactly ten counters, so a shorter list is filled with zeros: {2, 1,
    // 0} goes out as 2, 1, 0 and seven zeros. A longer list would be cut.
    counters.resize(10, 0);
    for (int counter : counters) {
        entry.I32(counter);
    }
    return entry.I32(time).U8(static_cast<std::uint8_t>(reward)).Build();
}

// One run through list, update, tracing and drawing, where each step builds on the state the step
// before it left.
TEST_F(AchievementTest, PacketsFillTheWindowTheHotKeyOpenedAndATracedUpdateMakesTheTracingWindow) {
    testsupport::DispatchHarness harness;
    UseScript("function GetBehaviorOfHotKey(key, modifier) return 149 end");
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    auto* window = dynamic_cast<UIAchievementWnd*>(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND));
    ASSERT_NE(window, nullptr);
    window->SelectTab(1, 0);

    // Entry 101 is completed and 103 is not, which is why the completed figures below are 1 and
    // the recent list has one element. The last two header numbers, 30 and 80, become the value
    // and maximum of the header gauge.
    harness.Arrive(PacketBuilder(0x0A23, true)
                       .U32(2)
                       .U32(10)
                       .I16(2)
                       .U32(30)
                       .U32(80)
                       .Bytes(Record(101, 1, {1}, 1000, 0))
                       .Bytes(Record(103, 0, {2, 1, 0}, 0, 0))
                       .Build());
    harness.Dispatch();
    EXPECT_EQ(window->GetUpper()->GetHeaderGauge()->GetValue(), 30);
    EXPECT_EQ(window->GetUpper()->GetHeaderGauge()->GetMaximum(), 80);
    EXPECT_EQ(window->GetUpper()->GetCompleted(), 1);
    EXPECT_EQ(testsupport::ChildrenOfType<UICustomGageBar>(*window->GetSummary())[1]->GetValue(), 1);
    EXPECT_EQ(window->GetSummary()->GetRecent().size(), 1u);

    // The message carries id 103, so the detail view shows that entry before its update arrives.
    // The later checks on the objective rows depend on this.
    window->SendMsg(nullptr, 135, 103, 0, 0, 0);
    ASSERT_TRUE(g_gameState.ToggleTrackedAchievement(103));
    // With any tracing window gone at this point, the one found after the update can only come
    // from the packet.
    g_windowMgr.DeleteWindow(WID_ACHTRACINGWND);
    // The first counter rises from 2 to 5 while the completed flag stays 0. So one objective is
    // done, "5 / 5", although the achievement as a whole is not.
    harness.Arrive(PacketBuilder(0x0A24).U32(11).I16(2).U32(31).U32(80).Bytes(Record(103, 0, {5, 1, 0}, 0, 0)).Build());
    harness.Dispatch();
    EXPECT_EQ(window->GetUpper()->GetHeaderGauge()->GetValue(), 31);
    UIAchTV* slimes = ViewObjective(*window->GetView(), 0);
    ASSERT_EQ(slimes->GetRows().size(), 1u);
    EXPECT_EQ(slimes->GetRows()[0], "Slimes ( 5 / 5 )") << "the update reached the detail view";
    EXPECT_EQ(slimes->m_done, 1);
    auto* tracing = dynamic_cast<UIAchTracingWnd*>(g_windowMgr.GetWindow(WID_ACHTRACINGWND));
    ASSERT_NE(tracing, nullptr) << "the traced entry's update makes the tracing window";
    ASSERT_EQ(g_gameState.m_trackedAchievements.size(), 1u);
    EXPECT_EQ(g_gameState.m_trackedAchievements[0].lines[0].second, 1);

    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*window), 0);
    EXPECT_GT(CountDrawn(*tracing), 0);
    EXPECT_EQ(testsupport::ChildrenWithId<UITextButton>(*tracing, CMD_ACHTRACE_TOGGLE).at(0)->m_userValue, 103);
    // The same key toggles: it opened the window at the start and now has to remove it.
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND), nullptr) << "the hot key closes it again";
}

} // namespace
