// The detail view of a counted achievement on its sub-tab, and the tracing window with
// two entries, over pictures of our own, held against tests/fixtures/ui/
// achievement_detail_view.png and achievement_tracing_two.png.
#include <gtest/gtest.h>

#include <vector>

#include "achievement_fixture.h"
#include "state/game_state.h"
#include "support/window_picture.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"
#include "ui/windows/social/ui_ach_tracing_wnd.h"
#include "ui/windows/social/ui_ach_view_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"

namespace {

using achtest::AchievementTest;

// Shows three stages of progress in one picture, with plain bitmaps written first so that they
// exist before the window opens.
TEST_F(AchievementTest, TheDetailViewOfACountedAchievementLooksAsItDid) {
    // The pixel vector must hold width times height entries, here 328 * 405 = 132840, each fully
    // opaque.
    WriteBitmap(AchBitmapName("bg_detail.bmp"), 328, 405, std::vector<DWORD>(328 * 405, 0xFFF4ECE0u));
    WriteBitmap(AchBitmapName("detail_bullet.bmp"), 4, 4, std::vector<DWORD>(16, 0xFF905030u));
    // Against the table's amounts of 5, 3 and 4, these counters make Slimes full, Bats partly done
    // and Wolves untouched, while the achievement itself stays not completed.
    Store(103, 0, 0, 0, {5, 1, 0});
    UIAchievementWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // 103 is listed under tab 1, sub-tab 0, so that page is chosen before the message carrying its
    // id is sent.
    window->SelectTab(1, 0);
    window->SendMsg(nullptr, 135, 103, 0, 0, 0);
    UIAchViewWnd* view = window->GetView();
    Draw(*view);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*view),
                                           TESSARAN_FIXTURE_DIR "/ui/achievement_detail_view.png", {3, 80, false}));
}

// Pairs a completed entry without objectives, 105, with a counted one in progress, 103.
TEST_F(AchievementTest, TheTracingWindowWithTwoEntriesLooksAsItDid) {
    Store(105, 1, 100, 0);
    ASSERT_TRUE(g_gameState.ToggleTrackedAchievement(105));
    Store(103, 0, 0, 0, {5, 1, 0});
    ASSERT_TRUE(g_gameState.ToggleTrackedAchievement(103));
    // Index 1 is 103 because it was tracked second; swapping the two toggles would unfold 105
    // instead. The flag is set before the window is made.
    g_gameState.m_trackedAchievements[1].reserved = 1; // the counted entry unfolded
    auto* tracing = dynamic_cast<UIAchTracingWnd*>(g_windowMgr.MakeWindow(WID_ACHTRACINGWND));
    ASSERT_NE(tracing, nullptr);
    Draw(*tracing);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*tracing),
                                           TESSARAN_FIXTURE_DIR "/ui/achievement_tracing_two.png", {3, 80, false}));
}

} // namespace
