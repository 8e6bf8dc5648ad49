// Timed tasks run on the main thread, once per game frame. Time here is wall-clock
// time in whole seconds (64-bit), not the millisecond clock of the frame loop.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "platform/win32/win_types.h"

enum {
    SCHEDULE_ONCE = 0,     // runs once, then becomes inactive
    SCHEDULE_PERIODIC = 1, // runs every interval
    SCHEDULE_RANDOM = 2,   // runs, then draws a new interval of 30 to 330 seconds
};

// Hands out schedule ids: each new schedule takes the counter plus one.
class CSchedulerIDAlocator {
public:
    int Next() { return ++m_counter; }
    void Reset() { m_counter = 0; }

private:
    int m_counter = 0;
};

extern CSchedulerIDAlocator g_schedulerIdAlocator;

class CSchedule {
public:
    CSchedule(std::int64_t lastRun, int interval, int kind, int tag = 0);
    // Kind 0 becomes inactive; kinds 1 and 2 set last run to now, kind 2 draws a new interval.
    virtual void Run(std::int64_t now);
    virtual ~CSchedule();

    // Due when the interval is positive and last run + interval < now.
    bool IsDue(std::int64_t now) const;

    int m_id;
    std::int64_t m_lastRun;
    int m_interval;
    int m_kind;
    BYTE m_active = 1;
    BYTE m_suspended = 0;
    int m_reserved = 0;
    int m_tag;
};

// A random interval of 30 to 330 seconds, scaled from the whole range of rand().
int DrawRandomInterval();

class CTimeScheduler {
public:
    virtual ~CTimeScheduler();

    // False when the instance exists already or was not constructed.
    static bool CreateInstance();
    // Deletes the scheduler and every task with it.
    static void DestroyInstance();
    static CTimeScheduler* GetInstance();

    // Wall-clock seconds since 1970 (the platform's wall clock, which tests can set).
    static std::int64_t Now();

    // Runs every active task that is due and not suspended; deletes inactive tasks.
    void Tick();
    // Takes the task, sets its last run to now and appends it; null is ignored.
    CSchedule* AddSchedule(CSchedule* schedule);

    std::size_t GetCount() const { return m_schedules.size(); }
    bool IsOk() const { return m_ok != 0; }

    CTimeScheduler();

private:
    std::list<std::unique_ptr<CSchedule>> m_schedules;
    BYTE m_ok = 0;
};
