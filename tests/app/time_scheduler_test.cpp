/*
 * Checks when scheduled tasks run, when they are deleted and who may switch them off, using a fake
 * clock in place of real time. Tests add counting tasks, move the clock and call Tick, which
 * visits tasks in the order they were added. A task runs once more than its interval has passed
 * since its last run. Inactive tasks are deleted when a tick reaches them, so pointers to them
 * must not be used after that tick.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/time_scheduler.h"
#include "foundation/scoped_time_zone.h"
#include "schedule_test_support.h"

namespace {

using scheduletest::FakeWallClock;

// Seconds since 1970; expected run times are written as offsets from it.
constexpr std::int64_t kStart = 1700000000;

// Kept outside the tasks because a deleted task can no longer be asked.
int g_destroyed = 0;
std::vector<int> g_ranIds; // the ids of the tasks that ran, in order

// Counts its runs and its deletion; can switch another task off when it runs.
class CountingSchedule : public CSchedule {
public:
    CountingSchedule(int interval, int kind) : CSchedule(0, interval, kind) {}
    ~CountingSchedule() override { ++g_destroyed; }
    void Run(std::int64_t now) override {
        ++runs;
        g_ranIds.push_back(m_id);
        lastNow = now;
        if (switchOff != nullptr) {
            // Merely clears the flag; deleting the other task is left to the scheduler's tick.
            switchOff->m_active = 0;
        }
        CSchedule::Run(now);
    }
    int runs = 0;
    std::int64_t lastNow = 0;
    // Not owned. Once the target has been deleted this must be reset before the task runs again,
    // or Run would write to freed memory.
    CSchedule* switchOff = nullptr;
};

class TimeScheduler : public ::testing::Test {
protected:
    void SetUp() override {
        // Ids come from a global allocator, so without the reset the expected ids 1 and 2 would
        // depend on which tests ran before.
        g_schedulerIdAlocator.Reset();
        g_destroyed = 0;
        g_ranIds.clear();
        ASSERT_TRUE(CTimeScheduler::CreateInstance());
        m_scheduler = CTimeScheduler::GetInstance();
    }
    void TearDown() override { CTimeScheduler::DestroyInstance(); }

    // The scheduler owns the task from here on. The returned pointer is good until a tick deletes
    // the task or the scheduler is destroyed.
    CountingSchedule* Add(int interval, int kind) {
        return static_cast<CountingSchedule*>(m_scheduler->AddSchedule(new CountingSchedule(interval, kind)));
    }
    // Ticks once at each second from now to now + seconds.
    void TickFor(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the tick, so TickFor(2) ticks at 1 and 2 seconds and not at
            // 0.
            m_clock.Advance(1);
            m_scheduler->Tick();
        }
    }

    testsupport::ScopedTimeZone m_zone{"UTC"};
    FakeWallClock m_clock{kStart};
    CTimeScheduler* m_scheduler = nullptr;
};

TEST_F(TimeScheduler, AOneShotTaskRunsStrictlyAfterItsIntervalAndTheNextTickDeletesIt) {
    CountingSchedule* task = Add(5, SCHEDULE_ONCE);
    EXPECT_EQ(task->m_lastRun, kStart);
    // Exactly 5 seconds have passed, which is not yet more than the interval; the task runs at 6.
    m_clock.Set(kStart + 5);
    m_scheduler->Tick();
    EXPECT_EQ(task->runs, 0);
    m_clock.Set(kStart + 6);
    m_scheduler->Tick();
    EXPECT_EQ(task->runs, 1);
    EXPECT_EQ(task->lastNow, kStart + 6);
    EXPECT_EQ(task->m_active, 0);
    // The finished task is inactive but still held, which is why its fields can be read above. The
    // next tick deletes it.
    EXPECT_EQ(m_scheduler->GetCount(), 1u);
    m_scheduler->Tick();
    EXPECT_EQ(m_scheduler->GetCount(), 0u);
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(TimeScheduler, ATaskWithoutAPositiveIntervalNeverRuns) {
    // One elapsed second is already more than 0 or -1, so the elapsed time check alone would let
    // these tasks run; a positive interval is a separate condition.
    for (int interval : {0, -1, -3600}) {
        CountingSchedule* task = Add(interval, SCHEDULE_PERIODIC);
        TickFor(100);
        EXPECT_EQ(task->runs, 0) << interval;
    }
    EXPECT_EQ(m_scheduler->GetCount(), 3u);
}

TEST_F(TimeScheduler, APeriodicTaskRunsOncePerIntervalFromItsLastRun) {
    CountingSchedule* task = Add(10, SCHEDULE_PERIODIC);
    // With interval 10 and one tick a second, the runs come at 11 and 22 seconds, since each wait
    // is counted from the actual last run.
    TickFor(11);
    EXPECT_EQ(task->runs, 1);
    EXPECT_EQ(task->m_lastRun, kStart + 11);
    TickFor(10);
    EXPECT_EQ(task->runs, 1);
    TickFor(1);
    EXPECT_EQ(task->runs, 2);
    EXPECT_EQ(task->m_active, 1);
}

TEST_F(TimeScheduler, RandomIntervalsCoverThirtyToThreeHundredThirtySeconds) {
    // A fixed seed makes the draws repeatable with a given C library. The checks on the extremes
    // allow one second of slack at either end.
    std::srand(7);
    int lowest = 1000;
    int highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const int interval = DrawRandomInterval();
        ASSERT_GE(interval, 30);
        ASSERT_LE(interval, 330);
        lowest = std::min(lowest, interval);
        highest = std::max(highest, interval);
    }
    EXPECT_LE(lowest, 31);
    EXPECT_GE(highest, 329);

    CountingSchedule* task = Add(1, SCHEDULE_RANDOM);
    // The given interval of 1 governs the first run, at 2 seconds; after it a drawn interval takes
    // its place.
    TickFor(2);
    EXPECT_EQ(task->runs, 1);
    EXPECT_EQ(task->m_lastRun, kStart + 2);
    EXPECT_GE(task->m_interval, 30);
    EXPECT_LE(task->m_interval, 330);
}

TEST_F(TimeScheduler, ATaskSwitchedOffByAnEarlierTaskIsDeletedInTheSamePassWithoutRunning) {
    CountingSchedule* first = Add(1, SCHEDULE_PERIODIC);
    CountingSchedule* later = Add(1, SCHEDULE_PERIODIC);
    // The first task is visited before the later one, so the flag is already cleared when the pass
    // gets there. No tick may follow in this test, because switchOff then points to a deleted
    // task.
    first->switchOff = later;
    TickFor(2);
    EXPECT_EQ(g_ranIds, std::vector<int>{first->m_id}) << "the later task was made inactive before the tick reached it";
    EXPECT_EQ(m_scheduler->GetCount(), 1u);
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(TimeScheduler, ATaskSwitchedOffByALaterTaskIsDeletedByTheNextTick) {
    CountingSchedule* earlier = Add(1, SCHEDULE_PERIODIC);
    CountingSchedule* last = Add(1, SCHEDULE_PERIODIC);
    last->switchOff = earlier;
    TickFor(2);
    EXPECT_EQ(earlier->runs, 1);
    EXPECT_EQ(m_scheduler->GetCount(), 2u);
    // The clock has not moved, so the last task is not due and does not write through switchOff
    // while the earlier one is deleted.
    m_scheduler->Tick();
    EXPECT_EQ(m_scheduler->GetCount(), 1u);
    EXPECT_EQ(g_destroyed, 1);
    // The one left is the last task: it alone runs on.
    const int lastId = last->m_id;
    last->switchOff = nullptr;
    g_ranIds.clear();
    // The task last ran at 2 seconds: at 3 one second has passed, which is not enough, and at 4 it
    // runs, giving a single id.
    TickFor(2);
    EXPECT_EQ(g_ranIds, std::vector<int>{lastId});
}

TEST_F(TimeScheduler, SuspendedTasksAreKeptButSkipped) {
    CountingSchedule* task = Add(1, SCHEDULE_ONCE);
    task->m_suspended = 1;
    TickFor(5);
    EXPECT_EQ(task->runs, 0);
    EXPECT_EQ(m_scheduler->GetCount(), 1u);
    // Suspension does not move the last run, so the task is long overdue and runs on the first
    // tick after it is resumed.
    task->m_suspended = 0;
    TickFor(1);
    EXPECT_EQ(task->runs, 1);
}

TEST_F(TimeScheduler, AddedTasksTakeTheNextIdsAndRunFromNow) {
    CSchedule* plain = m_scheduler->AddSchedule(new CSchedule(0, 30, SCHEDULE_PERIODIC));
    CSchedule* tagged = m_scheduler->AddSchedule(new CSchedule(0, 60, SCHEDULE_ONCE, 77));
    EXPECT_EQ(plain->m_id, 1);
    EXPECT_EQ(tagged->m_id, 2);
    EXPECT_EQ(plain->m_tag, 0);
    EXPECT_EQ(tagged->m_tag, 77);
    EXPECT_EQ(plain->m_lastRun, kStart);
    EXPECT_EQ(tagged->m_lastRun, kStart) << "adding sets the last run to now";
    // A null task is refused, and the count below stays at 2.
    EXPECT_EQ(m_scheduler->AddSchedule(nullptr), nullptr);
    EXPECT_EQ(m_scheduler->GetCount(), 2u);
}

TEST_F(TimeScheduler, DestroyDeletesEveryTask) {
    Add(5, SCHEDULE_ONCE);
    Add(5, SCHEDULE_ONCE);
    EXPECT_FALSE(CTimeScheduler::CreateInstance()) << "one scheduler at a time";
    CTimeScheduler::DestroyInstance();
    // Neither task was due, yet both are deleted with the scheduler.
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(CTimeScheduler::GetInstance(), nullptr);
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
}

TEST_F(TimeScheduler, TimesBeyondTheYear2038AreKept) {
    // Larger than 2147483647, the limit of a signed 32-bit number, so any narrowing along the way
    // would change the stored times.
    const std::int64_t later = 4102444800; // 2100-01-01
    m_clock.Set(later);
    CountingSchedule* task = Add(5, SCHEDULE_PERIODIC);
    EXPECT_EQ(task->m_lastRun, later);
    TickFor(6);
    EXPECT_EQ(task->runs, 1);
    EXPECT_EQ(task->lastNow, later + 6);
}

} // namespace
