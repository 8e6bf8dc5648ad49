/*
 * Runs the shutdown notices against a fake wall clock and checks what reaches the chat and when. A
 * task gets its end time through Setup, is handed to the scheduler, and is then driven by one Tick
 * per simulated second inside a game mode. Its output is read from g_windowMgr.m_chatLines as
 * pairs of text and seconds left. Setup has to come before the task is due, since it works out the
 * first wait and replaces the interval passed to the constructor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shutdown_schedule.h"
#include "foundation/scoped_time_zone.h"
#include "schedule_test_support.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using scheduletest::FakeWallClock;

// 2023-11-14 18:00:00 UTC.
constexpr std::int64_t kEvening = 1699984800;

// One chat line together with the time still left to the shutdown when it appeared; a negative
// number would mean it came after the end.
struct Notice {
    std::int64_t secondsLeft;
    std::string text;
};

class ShutdownNotices : public ::testing::Test {
protected:
    void SetUp() override {
        // The three texts are all different, so a test can tell from a chat line which kind of
        // notice produced it.
        scheduletest::LoadMessageTable(m_env, {{2020, "SERVER CLOSES AT MIDNIGHT"},
                                               {2348, "CLOSES %d-%02d-%02d %02d:%02d:%02d"},
                                               {2349, "CLOSES IN %dH %dM"}});
        g_windowMgr.Reset();
        g_schedulerIdAlocator.Reset();
        ASSERT_TRUE(CTimeScheduler::CreateInstance());
        m_scheduler = CTimeScheduler::GetInstance();
    }
    void TearDown() override {
        CTimeScheduler::DestroyInstance();
        g_windowMgr.Reset();
    }

    // Ticks once a second inside a game mode until `end` + 120 and returns the notices
    // with the seconds left to `end` when each came.
    std::vector<Notice> RunUntil(std::int64_t end) {
        std::vector<Notice> notices;
        scheduletest::RunInGameMode([&] {
            // Going two minutes past the end lets a surplus notice show up in the list instead of
            // being cut off by the loop.
            while (m_clock.Now() < end + 120) {
                m_clock.Advance(1);
                // Remembering the old size picks out just the lines this tick added, even if it
                // added several.
                const std::size_t before = g_windowMgr.m_chatLines.size();
                m_scheduler->Tick();
                for (std::size_t i = before; i < g_windowMgr.m_chatLines.size(); ++i) {
                    EXPECT_EQ(g_windowMgr.m_chatLines[i].colour, 0x00FFFFu);
                    notices.push_back({end - m_clock.Now(), g_windowMgr.m_chatLines[i].text});
                }
            }
        });
        return notices;
    }

    std::vector<std::int64_t> SecondsLeft(const std::vector<Notice>& notices) {
        std::vector<std::int64_t> left;
        for (const Notice& notice : notices) {
            left.push_back(notice.secondsLeft);
        }
        return left;
    }

    // The scheduler holds the task from here on and the tests do not delete it. Use the returned
    // pointer only while the task is still scheduled, since it ends after its last notice.
    CPartialShutDownSchedule* AddPartial(std::int64_t end, int interval) {
        auto* task = new CPartialShutDownSchedule(m_clock.Now(), interval, SCHEDULE_PERIODIC);
        task->Setup(end, m_clock.Now());
        m_scheduler->AddSchedule(task);
        return task;
    }

    testsupport::ClientEnv m_env;
    // Pins local time to UTC so that midnight and the dated texts do not depend on the machine's
    // zone.
    testsupport::ScopedTimeZone m_zone{"UTC"};
    FakeWallClock m_clock{kEvening};
    CTimeScheduler* m_scheduler = nullptr;
};

TEST_F(ShutdownNotices, APartialShutdownFortyMinutesAwayWarnsAtThirtyFifteenTenFiveThreeAndOneMinutes) {
    const std::int64_t end = kEvening + 40 * 60;
    AddPartial(end, 3600);
    const std::vector<Notice> notices = RunUntil(end);
    // A task runs once more than its interval has passed. Here 2400 - 1800 gives a wait of 600, so
    // the first notice comes after 601 seconds with 1799 left. The next wait is counted from
    // there, 1799 - 900 = 899, and ends with 899 left.
    EXPECT_EQ(SecondsLeft(notices), (std::vector<std::int64_t>{1799, 899, 599, 299, 179, 59}));
    for (const Notice& notice : notices) {
        EXPECT_EQ(notice.text, "CLOSES 2023-11-14 18:40:00");
    }
    EXPECT_EQ(m_scheduler->GetCount(), 0u) << "the task ends after its sixth notice";
}

TEST_F(ShutdownNotices, APartialShutdownNinetyMinutesAwayFirstWarnsWithFiftyMinutesLeft) {
    const std::int64_t end = kEvening + 90 * 60;
    AddPartial(end, 3600);
    const std::vector<Notice> notices = RunUntil(end);
    // The first wait is 2400 seconds, so the notice comes at 5400 - 2401 = 2999. It takes the
    // place of the thirty-minute one, and the total stays at six.
    EXPECT_EQ(SecondsLeft(notices), (std::vector<std::int64_t>{2999, 899, 599, 299, 179, 59}));
    EXPECT_EQ(notices.front().text, "CLOSES 2023-11-14 19:30:00");
}

TEST_F(ShutdownNotices, AFarPartialShutdownGivesHoursAndMinutesOnceAnHourThenTheDatedNotices) {
    const std::int64_t end = kEvening + 4 * 3600;
    AddPartial(end, 3600);
    const std::vector<Notice> notices = RunUntil(end);
    ASSERT_EQ(notices.size(), 8u);
    EXPECT_EQ(notices[0].text, "CLOSES IN 2H 59M");
    // The hourly interval of 3600 also fires one second late: 14400 - 3601 = 10799 seconds, which
    // is 2 hours, 59 minutes and 59 seconds. The text drops the seconds.
    EXPECT_EQ(notices[0].secondsLeft, 4 * 3600 - 3601);
    EXPECT_EQ(notices[1].text, "CLOSES IN 1H 59M");
    EXPECT_EQ(notices[1].secondsLeft, 4 * 3600 - 2 * 3601);
    for (std::size_t i = 2; i < notices.size(); ++i) {
        EXPECT_LT(notices[i].secondsLeft, 3600);
        EXPECT_EQ(notices[i].text, "CLOSES 2023-11-14 22:00:00");
    }
    EXPECT_EQ(notices.back().secondsLeft, 59);
}

TEST_F(ShutdownNotices, NoDatedNoticeIsShownOrCountedWithoutAGameMode) {
    const std::int64_t end = kEvening + 40 * 60;
    CPartialShutDownSchedule* task = AddPartial(end, 3600);
    // The first second at which the thirty-minute notice is due, as 2400 - 1800 = 600 has just
    // been exceeded.
    m_clock.Set(kEvening + 601);
    m_scheduler->Tick();
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty());
    EXPECT_EQ(task->m_noticesShown, 0);
    // The run without a game mode still counted as a run: the notice waits an interval.
    scheduletest::RunInGameMode([&] {
        m_clock.Advance(600);
        m_scheduler->Tick();
        EXPECT_TRUE(g_windowMgr.m_chatLines.empty());
        m_clock.Advance(1);
        m_scheduler->Tick();
    });
    EXPECT_EQ(g_windowMgr.m_chatLines.size(), 1u);
    EXPECT_EQ(task->m_noticesShown, 1);
}

TEST_F(ShutdownNotices, TheMidnightShutdownWarnsSixTimesBeforeMidnight) {
    auto* task = new CShutDownSchedule(m_clock.Now(), 0, SCHEDULE_ONCE);
    ASSERT_TRUE(task->Setup(kEvening));
    // From 18:00 to midnight is six hours, 21600 seconds. The interval of 0 given to the
    // constructor plays no part once Setup has run.
    EXPECT_EQ(task->m_secondsLeft, 6 * 3600);
    m_scheduler->AddSchedule(task);
    const std::int64_t midnight = kEvening + 6 * 3600;
    const std::vector<Notice> notices = RunUntil(midnight);
    EXPECT_EQ(SecondsLeft(notices), (std::vector<std::int64_t>{1799, 899, 599, 299, 179, 59}));
    for (const Notice& notice : notices) {
        EXPECT_EQ(notice.text, "SERVER CLOSES AT MIDNIGHT");
    }
    EXPECT_EQ(m_scheduler->GetCount(), 0u);
}

TEST_F(ShutdownNotices, TheMidnightShutdownCountsIntoTheNextMonth) {
    const std::int64_t lastEvening = 1701367200; // 2023-11-30 18:00:00 UTC
    CShutDownSchedule task(lastEvening, 0, SCHEDULE_ONCE);
    ASSERT_TRUE(task.Setup(lastEvening));
    // November has 30 days, so the day after the 30th has to roll over into December: 1701367200 +
    // 21600 = 1701388800.
    EXPECT_EQ(task.m_endDate.GetTime(), 1701388800); // 2023-12-01 00:00:00
    // The first wait ends half an hour before midnight: 21600 - 1800 = 19800 seconds.
    EXPECT_EQ(task.m_interval, 6 * 3600 - 1800);
}

TEST_F(ShutdownNotices, AMidnightShutdownStartedBeforeSixHasNoEndDateAndIsRefused) {
    const std::int64_t night = 1699930800; // 2023-11-14 03:00:00 UTC
    m_clock.Set(night);
    auto* refused = new CShutDownSchedule(night, 0, SCHEDULE_ONCE);
    EXPECT_FALSE(refused->Setup(night));
    EXPECT_EQ(refused->m_active, 0);
    // Both a refused task and one that was never set up are scheduled, to show that the scheduler
    // drops them without a notice. The interval of 10 makes the second one due well within the 30
    // ticks.
    m_scheduler->AddSchedule(refused);
    auto* neverSetUp = new CShutDownSchedule(night, 10, SCHEDULE_ONCE);
    m_scheduler->AddSchedule(neverSetUp);
    scheduletest::RunInGameMode([&] {
        for (int i = 0; i < 30; ++i) {
            m_clock.Advance(1);
            m_scheduler->Tick();
        }
    });
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty());
    EXPECT_EQ(m_scheduler->GetCount(), 0u);
}

TEST_F(ShutdownNotices, ANoticeDueAtTheMomentOfSetupIsPassedOver) {
    CPartialShutDownSchedule task(kEvening, 3600, SCHEDULE_PERIODIC);
    task.Setup(kEvening + 1800, kEvening);
    // With exactly 1800 seconds left the thirty-minute notice counts as already shown, and the
    // wait runs to the fifteen-minute mark: 1800 - 900 = 900.
    EXPECT_EQ(task.m_noticesShown, 1);
    EXPECT_EQ(task.m_interval, 900);
}

} // namespace
