// The attendance calendar: the progress message, the blinking next cell and its press,
// the check-in request, the marks over the attended days, the days left in two time
// zones, the cells that react to the mouse and a day without a reward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "gamedata/check_attendance_mgr.h"
#include "locale/ui_path.h"
#include "menu_bar_fixture.h"
#include "platform/win32/win_time.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_check_attendance_wnd.h"

namespace {

using menubartest::MenuBarTest;
using menubartest::ScopedZone;

// Checks the attendance calendar against an event of ten reward days whose fourth day has no
// reward. A progress message gives the window one number, from which it derives the attended days,
// the marks, the status line and the cell that may be pressed next. Time comes from replaceable
// clocks: the harness clock drives the blinking, and the wall clock gives the days left when the
// window is made. The event must exist before the window opens, since the day count and rewards
// come from it.
constexpr int kProgress = UICheckAttendanceWnd::kProgressMsg;
// 2026-12-31 00:00:00 UTC.
constexpr std::int64_t kEndUtc = 1798675200;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

class AttendanceTest : public MenuBarTest {
protected:
    // The event is written into the environment that the base class provides, so the base runs
    // first. A fatal failure here keeps the test body from running.
    void SetUp() override {
        MenuBarTest::SetUp();
        ASSERT_TRUE(menubartest::MakeAttendanceEvent(m_env));
    }
    void TearDown() override {
        // The wall clock replacement is global, so it is removed after each test whether or not
        // that test set one.
        platform::SetWallClock(nullptr);
        MenuBarTest::TearDown();
    }

    // Makes the window and at once sends it the progress value, so callers get it in a defined
    // state. The result is null if the manager gives no window of this type.
    static UICheckAttendanceWnd* Open(int value) {
        auto* window = dynamic_cast<UICheckAttendanceWnd*>(g_windowMgr.MakeWindow(WID_CHECKATTENDANCEWND));
        if (window != nullptr) {
            window->SendMsg(nullptr, kProgress, value, 0, 0, 0);
        }
        return window;
    }
    static std::vector<std::string> Textures(const UICheckAttendanceWnd& window) {
        std::vector<std::string> names;
        for (const auto& mark : window.GetSlotMarks()) {
            // Keeps what follows the last backslash. A name without one stays whole, because npos
            // + 1 wraps to 0.
            names.push_back(mark.texture.substr(mark.texture.rfind('\\') + 1));
        }
        return names;
    }
};

TEST_F(AttendanceTest, TheProgressValueSetsTheAttendedDaysAndWhetherTodayIsOpen) {
    struct Case {
        // The last digit tells whether today is done and the rest is the number of attended days:
        // 30 is 3 days with today open, 31 is 3 days with today done. 100 also ends in 0, but all
        // ten days are attended, so no check-in is offered. A negative count offers none either.
        int value;
        int attended;
        bool canAttend;
        std::vector<std::string> marks;
    };
    const std::string off = "bt_slot_off.tga";
    const std::string done = "bt_slot_complete.tga";
    const Case cases[] = {
        {30, 3, true, {off, off, off}},
        {31, 3, false, {off, off, done}},
        {100, 10, false, {off, off, off, off, off, off, off, off, off, done}},
        // More attended days than the event has: no more marks than cells.
        {120, 12, false, {off, off, off, off, off, off, off, off, off, done}},
        {0, 0, true, {}},
        {-10, -1, false, {}},
    };
    for (const Case& c : cases) {
        UICheckAttendanceWnd* window = Open(c.value);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetDayCount(), 10);
        EXPECT_EQ(window->GetAttendedDays(), c.attended) << c.value;
        EXPECT_EQ(OffersCheckIn(*window), c.canAttend) << c.value;
        EXPECT_EQ(Textures(*window), c.marks) << c.value;
        // Drawing has no pixel check here; it runs the painting for counts beyond the event and
        // below zero too.
        window->InvalidateAll();
        window->UpdateSurface(1);
        g_windowMgr.DeleteWindow(WID_CHECKATTENDANCEWND);
        g_windowMgr.ProcessInput();
    }
    UICheckAttendanceWnd* window = Open(31);
    ASSERT_NE(window, nullptr);
    const auto marks = window->GetSlotMarks();
    ASSERT_EQ(marks.size(), 3u);
    // The third mark stands two columns of 62 pixels to the right of the first cell at x 26, still
    // on the first row.
    EXPECT_EQ(marks[2].x, 26 + 124);
    EXPECT_EQ(marks[2].y, 95);
    EXPECT_EQ(window->GetStatusLines(), (std::vector<std::string>{"3 days attended"}));
    // A later message replaces the earlier state in the same window. With 3 days attended and
    // today open, the line names day 3 + 1.
    window->SendMsg(nullptr, kProgress, 30, 0, 0, 0);
    EXPECT_EQ(window->GetStatusLines(), (std::vector<std::string>{"Check in for day 4 now!"}));
}

TEST_F(AttendanceTest, TheNextCellBlinksUntilPressedAndOnlyItsReleaseSendsTheCheckIn) {
    StartHarness();
    // The harness has its own environment, so the event made in SetUp is made again there.
    ASSERT_TRUE(menubartest::MakeAttendanceEvent(m_harness->Env()));
    Connect();
    // This is a reference into the harness, so adding to it moves the time that the window sees.
    DWORD& now = m_harness->Now();
    now = 1000000;
    UICheckAttendanceWnd* window = Open(30);
    ASSERT_NE(window, nullptr);
    std::vector<int> looks;
    for (int i = 0; i < 3; ++i) {
        // The flag is cleared before each step so that a redraw request can only come from that
        // step.
        window->ClearInvalidated();
        window->OnProcess();
        looks.push_back(window->GetNextLook());
        EXPECT_TRUE(i == 0 || window->IsInvalidated()) << "a change of look redraws";
        now += 100;
    }
    EXPECT_EQ(looks, (std::vector<int>{0, 1, 0}));

    // Cells count from 0: after 3 attended days the next one is index 3, which is day 4, and index
    // 2 is already attended.
    const POINT next = UICheckAttendanceWnd::CellOrigin(3);
    const POINT other = UICheckAttendanceWnd::CellOrigin(2);
    window->OnLBtnDown(other.x + 5, other.y + 5);
    EXPECT_NE(window->GetNextLook(), 2) << "another cell is not pressed";
    window->OnLBtnDown(next.x + 5, next.y + 5);
    EXPECT_EQ(window->GetNextLook(), 2);
    // The same 100 ms step flipped the look before the press; now look 2, the pressed one, has to
    // stay.
    now += 100;
    window->OnProcess();
    EXPECT_EQ(window->GetNextLook(), 2) << "the blinking does not resume";
    // Neither release gives up the press: the later release on the right cell sends the request
    // without a new press.
    window->OnLBtnUp(other.x + 5, other.y + 5);
    window->OnLBtnUp(300, 30);
    EXPECT_EQ(Sent(), "") << "a release elsewhere sends nothing";
    // The offset (58, 60) is the last pixel inside a cell, which is 59 wide and 61 high.
    window->OnLBtnUp(next.x + 58, next.y + 60);
    // The request is the packet id alone, with no data after it.
    EXPECT_EQ(Sent(), Id(0xAEF));

    // Done for today: the same release asks nothing.
    window->SendMsg(nullptr, kProgress, 41, 0, 0, 0);
    const POINT fifth = UICheckAttendanceWnd::CellOrigin(4);
    window->OnLBtnDown(fifth.x + 5, fifth.y + 5);
    window->OnLBtnUp(fifth.x + 5, fifth.y + 5);
    EXPECT_EQ(Sent(), "");
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CHECKATTENDANCEWND), nullptr);
}

TEST_F(AttendanceTest, DaysLeftAreTheWholeDaysToTheLocalMidnightOfTheEndDate) {
    struct Case {
        // POSIX zone strings count westward, so "XST-9" lies nine hours east of UTC.
        const char* zone;
        // Measured back from the start of the end date in UTC; a negative number is a moment after
        // it.
        std::int64_t secondsBeforeUtcMidnight;
        int daysLeft;
    };
    const Case cases[] = {
        {"UTC0", 23 * kHour + 59 * 60, 0},
        {"UTC0", kDay, 1},
        {"UTC0", 0, 0},
        {"UTC0", -kHour, 0},
        // Nine hours east the end comes nine hours earlier.
        {"XST-9", 9 * kHour + 15 * kHour, 0},
        {"XST-9", 9 * kHour + 14 * kHour + 59 * 60, 0},
        {"XST-9", 9 * kHour + kDay, 1},
        {"XST-9", 9 * kHour + kDay - 1, 0},
        // Beyond a year the count goes on.
        {"UTC0", 400 * kDay + 5, 400},
        {"XST-9", 9 * kHour + 366 * kDay, 366},
    };
    for (const Case& c : cases) {
        ScopedZone zone(c.zone);
        // In XST-9 the local midnight comes 9 hours before the UTC one. At 24 hours before UTC
        // midnight only 15 hours are left, giving 0 days; at 33 hours it is exactly one day, and
        // one second less gives 0 again. Past the end the result stays at 0.
        EXPECT_EQ(UICheckAttendanceWnd::DaysLeft(kEndUtc - c.secondsBeforeUtcMidnight, 20261231), c.daysLeft)
            << c.zone << " " << c.secondsBeforeUtcMidnight;
    }
    // The window counts from the wall clock when it is made.
    ScopedZone zone("UTC0");
    // The clock returns milliseconds. It stands 5 days and 1 hour before the end, and the odd hour
    // is dropped.
    platform::SetWallClock([] { return (kEndUtc - 5 * kDay - kHour) * 1000; });
    UICheckAttendanceWnd* window = Open(30);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDaysLeft(), 5);
}

TEST_F(AttendanceTest, CellsReactInsideTheirAreaAndEveryRowOfALongEventCounts) {
    UICheckAttendanceWnd* window = Open(0);
    ASSERT_NE(window, nullptr);
    struct Case {
        int x, y, cell;
    };
    // Cells repeat every 62 pixels across and 64 down, five to a row, with gaps that belong to no
    // cell: x 84 is still cell 0, 85 is gap and 88 is cell 1. Cell 19 reacts although the event
    // has ten days, so four rows are present even for a short event.
    const Case cases[] = {{26, 95, 0},  {84, 155, 0}, {85, 95, -1},  {84, 156, -1}, {88, 95, 1},    {25, 95, -1},
                          {26, 94, -1}, {274, 95, 4}, {336, 95, -1}, {26, 159, 5},  {332, 347, 19}, {26, 351, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(window->CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    }
    g_windowMgr.DeleteWindow(WID_CHECKATTENDANCEWND);
    g_windowMgr.ProcessInput();

    // 23 reward days: the fifth row is drawn and reacts too.
    CCheckAttendanceMgr::DestroyInstance();
    // The manager was dropped just before, so creating it again reads this script in place of the
    // ten-day event.
    m_env.WriteFile("System/CheckAttendance.lub", "InsertCheckAttendanceConfig(20261201, 20261231)\n"
                                                  "for day = 1, 23 do InsertCheckAttendanceReward(day, '501', 1) end\n"
                                                  "function main() return true, 'good' end\n");
    ASSERT_TRUE(CCheckAttendanceMgr::CreateInstance());
    // 200 means 20 attended days with today open, so the next cell is index 20, the first on the
    // fifth row at y 95 + 4 * 64 = 351.
    window = Open(200);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDayCount(), 23);
    EXPECT_EQ(window->CellAt(26, 351), 20);
    EXPECT_EQ(window->CellAt(150, 400), 22);
    EXPECT_EQ(window->CellAt(26, 415), -1) << "no sixth row";
    const POINT cell = UICheckAttendanceWnd::CellOrigin(20);
    window->OnLBtnDown(cell.x + 1, cell.y + 1);
    EXPECT_EQ(window->GetNextLook(), 2) << "the next day on the fifth row takes the press";
}

TEST_F(AttendanceTest, ADayWithoutARewardDrawsNoCount) {
    UICheckAttendanceWnd* window = Open(0);
    ASSERT_NE(window, nullptr);
    window->InvalidateAll();
    window->UpdateSurface(1);
    // The count stands 14 pixels right of the icon and 15 below its top.
    const DWORD background = PixelAt(*window, 5, 5);
    // Counts the pixels that differ from the background in a box around the place of the count,
    // starting two pixels before it on both axes.
    auto countPixels = [&](int index) {
        const POINT at = UICheckAttendanceWnd::CellOrigin(index);
        int drawn = 0;
        for (int y = at.y + 14 + 13; y < at.y + 14 + 30; ++y) {
            for (int x = at.x + 17 + 12; x < at.x + 17 + 30; ++x) {
                drawn += PixelAt(*window, x, y) != background ? 1 : 0;
            }
        }
        return drawn;
    };
    EXPECT_GT(countPixels(1), 0) << "day 2 shows its count of 4";
    EXPECT_EQ(countPixels(3), 0) << "day 4 has no reward";
    // Rewards are asked for by day number from 1, while cells count from 0, so day 4 is cell 3.
    // Item id 0 means no reward.
    EXPECT_EQ(CCheckAttendanceMgr::GetInstance()->GetReward(4).m_itemId, 0);
}

} // namespace
