/*
 * Gives the achievement tests a loaded achievement table, stored progress and a way to reach the
 * parts of the detail view. Setup writes a Lua table and message texts, then has the achievement
 * manager load them, so a test starts with known ids. A test stores its progress in the shared
 * game state, opens the window through the window manager, and draws or clicks it. The view
 * helpers find children by type and position, so they depend on the order in which the view adds
 * them.
 */
#include "achievement_fixture.h"

#include <gtest/gtest.h>

#include "gamedata/achievement_mgr.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_ach_view_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_custom_gage_bar.h"

namespace achtest {

// The loops build ids and places by arithmetic: sub = 3 makes achievement 204 on tab 2, sub-tab 3.
// In the steps of 301, the and/or expression gives 101 for k = 1 and -1 for the other ten.
const char* const kTable = R"(function main()
  InsertAchieveInfo(101, 'Hunter', 'Hunt things', 'Hunt ten things', 10)
  InsertAchieveResource(101, 'Bouncy', 1, -1)
  InsertAchieveRewardItem(101, 501)
  InsertAchieveInfo(102, 'Walker', 'Walk', 'Walk far', 5)
  InsertAchieveInfo(103, 'Counter', 'Count', 'Count things', 20)
  InsertAchieveUIType(103, 1, 'count')
  InsertAchieveResource(103, 'Slimes', 5, -1)
  InsertAchieveResource(103, 'Bats', 3, -1)
  InsertAchieveResource(103, 'Wolves', 4, -1)
  InsertAchieveRewardBuff(103, 12)
  InsertAchieveInfo(104, 'Sleeper', 'Sleep', 'Sleep well', 1)
  InsertAchieveInfo(105, 'Titled', 'Title', 'A title', 7)
  InsertAchieveRewardTitle(105, 3)
  InsertAchieveInfo(111, 'Second', 'Sub one', 'Sub one', 1)
  InsertAchieveInfo(301, 'Many', 'Many steps', 'Eleven steps', 3)
  for k = 1, 11 do InsertAchieveResource(301, 'Step ' .. k, 1, k == 1 and 101 or -1) end
  InsertAchieveInfo(302, 'Rich', 'Two rewards', 'Title and item', 4)
  InsertAchieveRewardTitle(302, 3)
  InsertAchieveRewardItem(302, 501)
  for id = 101, 105 do SetAchieveIDByTab(id, 1, 0) end
  SetAchieveIDByTab(111, 1, 1)
  for sub = 0, 5 do
    InsertAchieveInfo(201 + sub, 'Tab two ' .. sub, '', '', 1)
    SetAchieveIDByTab(201 + sub, 2, sub)
  end
  SetAchieveIDByTab(301, 3, 0)
  SetAchieveIDByTab(302, 3, 0)
  for id = 401, 405 do
    InsertAchieveInfo(id, 'Five ' .. id, '', '', 1)
    SetAchieveIDByTab(id, 4, 0)
  end
  return true, 'good'
end
)";

void AchievementTest::SetUp() {
    WindowMgrTest::SetUp();
    LoadMessages(
        {{2646, "Achievements"}, {2651, "Recent"},        {2656, "Summary"},   {2657, "General"}, {2658, "Gen A"},
         {2659, "Gen B"},        {2660, "Gen C"},         {2661, "Adventure"}, {2662, "Adv 0"},   {2663, "Adv 1"},
         {2664, "Adv 2"},        {2665, "Adv 3"},         {2666, "Adv 4"},     {2667, "Adv 5"},   {2668, "Battle"},
         {2669, "Bat 0"},        {2670, "Bat 1"},         {2671, "Social"},    {2672, "Soc 0"},   {2673, "Soc 1"},
         {2674, "Items"},        {2675, "Itm 0"},         {2676, "Itm 1"},     {2677, "Itm 2"},   {2678, "Special"},
         {2679, "Overview"},     {2680, "Three at most"}, {3105, "Done"},      {3106, "All"},     {3107, "Rewards"}});
    m_env.WriteFile("system/Achievement_list.lub", kTable);
    // An instance left from an earlier test would still hold its own data, so it goes before the
    // new one is created, and the table file must already be written by then.
    CAchievementMgr::DestroyInstance();
    const bool loaded = CAchievementMgr::CreateInstance();
    // A failed load reports the text of the last message box; the empty check keeps back() off an
    // empty list.
    ASSERT_TRUE(loaded) << (m_env.Boxes().Boxes().empty() ? "" : m_env.Boxes().Boxes().back().text);
}

void AchievementTest::TearDown() {
    // Windows go before the manager, so none of them outlives the achievement data it was opened
    // on.
    g_windowMgr.Reset();
    CAchievementMgr::DestroyInstance();
    WindowMgrTest::TearDown();
}

void AchievementTest::Store(int id, int completed, int time, int rewardTaken, const std::vector<int>& counters) {
    SAchievementRecord record;
    record.id = id;
    record.completed = static_cast<std::uint8_t>(completed);
    record.completionTime = time;
    record.rewardTaken = static_cast<std::uint8_t>(rewardTaken);
    // Counters past the tenth are dropped, and with fewer than ten the remaining objectives keep
    // the value the record was constructed with.
    for (std::size_t i = 0; i < counters.size() && i < 10; ++i) {
        record.objectives[i] = counters[i];
    }
    g_gameState.SetAchievementState(record);
}

UIAchievementWnd* AchievementTest::Open() {
    // The cast yields null when no window of this class came back, so tests check the result
    // before using it.
    return dynamic_cast<UIAchievementWnd*>(g_windowMgr.MakeWindow(WID_ACHIEVEMENTWND));
}

void AchievementTest::Draw(UIWindow& window) {
    window.InvalidateAll();
    window.UpdateSurface(1);
}

void AchievementTest::ClickAt(UIWindow& child, int x, int y) {
    child.OnLBtnDown(x, y);
    child.OnLBtnUp(x, y);
}

UIAchTV* ViewObjective(const UIAchViewWnd& view, int k) {
    // The description is the first text view, so objective k = 0 is at index 1. A row that is not
    // there makes at() throw.
    return testsupport::ChildrenOfType<UIAchTV>(view).at(static_cast<std::size_t>(k) + 1);
}

UICustomGageBar* ViewGauge(const UIAchViewWnd& view, int k) {
    return testsupport::ChildrenOfType<UICustomGageBar>(view).at(static_cast<std::size_t>(k));
}

UIToolTipBitmapWnd* ViewSlot(const UIAchViewWnd& view, int slot) {
    return testsupport::ChildrenOfType<UIToolTipBitmapWnd>(view).at(static_cast<std::size_t>(slot));
}

} // namespace achtest
