/*
 * Keeps a single list of timed tasks and checks them against one clock reading per Tick.
 * CreateInstance must come first, since GetInstance returns null until then. AddSchedule stamps a
 * task and hands it to the list, where a later Tick runs or erases it.
 */
#include "app/time_scheduler.h"

#include <cstdlib>

#include "foundation/date_time.h"
#include "foundation/singleton_instance.h"

CSchedulerIDAlocator g_schedulerIdAlocator;

namespace {

CTimeScheduler* g_instance = nullptr;

} // namespace

int DrawRandomInterval() {
    // rand() reaches RAND_MAX (2^31 - 1 here), so scale by it rather than by 32767.
    return static_cast<int>(std::rand() / static_cast<double>(RAND_MAX) * 300.0 + 30.0);
}

CSchedule::CSchedule(std::int64_t lastRun, int interval, int kind, int tag)
    : m_id(g_schedulerIdAlocator.Next()), m_lastRun(lastRun), m_interval(interval), m_kind(kind), m_tag(tag) {}

CSchedule::~CSchedule() = default;

void CSchedule::Run(std::int64_t now) {
    switch (m_kind) {
    case SCHEDULE_ONCE: m_active = 0; break;
    case SCHEDULE_PERIODIC: m_lastRun = now; break;
    case SCHEDULE_RANDOM:
        m_lastRun = now;
        m_interval = DrawRandomInterval();
        break;
    default: break;
    }
}

// The comparison is strict: with last run 100 and interval 30 the task is not due at 130 but at
// 131.
bool CSchedule::IsDue(std::int64_t now) const { return m_interval > 0 && m_lastRun + m_interval < now; }

CTimeScheduler::CTimeScheduler() : m_ok(1) {}

CTimeScheduler::~CTimeScheduler() = default;

bool CTimeScheduler::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CTimeScheduler::DestroyInstance() { DestroySingletonInstance(g_instance); }

CTimeScheduler* CTimeScheduler::GetInstance() { return g_instance; }

std::int64_t CTimeScheduler::Now() {
    CDateTime now;
    now.SetNow();
    return now.GetTime();
}

void CTimeScheduler::Tick() {
    const std::int64_t now = Now();
    for (auto it = m_schedules.begin(); it != m_schedules.end();) {
        CSchedule* schedule = it->get();
        if (schedule == nullptr) {
            ++it;
            continue;
        }
        // A kind 0 task run below only clears its flag, so it is erased here on the next Tick. The
        // erase yields the following element, hence no increment.
        if (schedule->m_active == 0) {
            it = m_schedules.erase(it);
            continue;
        }
        if (schedule->m_suspended == 0 && schedule->IsDue(now)) {
            schedule->Run(now);
        }
        ++it;
    }
}

CSchedule* CTimeScheduler::AddSchedule(CSchedule* schedule) {
    if (schedule == nullptr) {
        return nullptr;
    }
    // Replaces the time given to the constructor, so the first run waits a full interval from
    // here. The list then owns the task, which must come from new.
    schedule->m_lastRun = Now();
    m_schedules.emplace_back(schedule);
    return schedule;
}
