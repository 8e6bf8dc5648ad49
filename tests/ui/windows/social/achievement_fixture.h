// What the achievement window tests share: the window manager with the real classes, a
// small achievement table loaded through the data loader, message texts of our own, and
// progress stored the way the achievement packets store it.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/window_mgr_fixture.h"

class UIAchievementWnd;
class UIAchTV;
class UIAchViewWnd;
class UICustomGageBar;
class UIToolTipBitmapWnd;

namespace achtest {

// The table: tab 1 sub 0 holds 101-105, tab 1 sub 1 holds 111, tab 2 holds 201-206 (one
// per sub-tab), tab 3 sub 0 holds 301 (eleven objectives, the first linked to 101) and
// 302 (a title and an item reward), tab 4 sub 0 holds 401-405.
extern const char* const kTable;

class AchievementTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores progress as the list and update packets do.
    static void Store(int id, int completed, int time, int rewardTaken, const std::vector<int>& counters = {});
    static UIAchievementWnd* Open();
    static void Draw(UIWindow& window);
    // The window's point in a child's coordinates.
    static void ClickAt(UIWindow& child, int x, int y);
};

// The view's children as it adds them: the description and then the objective rows (text
// views), the objectives' gauges, the three reward slots.
UIAchTV* ViewObjective(const UIAchViewWnd& view, int k);
UICustomGageBar* ViewGauge(const UIAchViewWnd& view, int k);
UIToolTipBitmapWnd* ViewSlot(const UIAchViewWnd& view, int slot);

} // namespace achtest
