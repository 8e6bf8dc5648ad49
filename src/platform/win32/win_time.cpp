/*
 * Provides the millisecond counter, performance counter, sleep and calendar time from the POSIX
 * clocks. Each of the three replaceable sources is a function object guarded by one mutex, and an
 * empty one means the real clock or sleep is used. Calendar time is split up from WallClockMs, so
 * a replaced wall clock shows up there too, while the performance counter cannot be replaced.
 */
#include "platform/win32/win_time.h"

#include <time.h>

#include <mutex>

namespace {

std::mutex g_clockMutex;
std::function<DWORD()> g_msClock;
std::function<std::int64_t()> g_wallClock;
std::function<void(DWORD)> g_sleep;

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

} // namespace

DWORD timeGetTime() {
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        if (g_msClock) {
            // Runs with g_clockMutex held, and that mutex is not recursive: a replacement clock
            // must not call timeGetTime, Sleep or the setters in turn.
            return g_msClock();
        }
    }
    // Keeps the low 32 bits, so the counter goes from 4294967295 back to 0 after about 49.7 days.
    return static_cast<DWORD>(static_cast<std::uint64_t>(MonotonicNs() / 1000000));
}

DWORD GetTickCount() { return timeGetTime(); }

UINT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (caps == nullptr || size < sizeof(TIMECAPS)) {
        return TIMERR_NOCANDO;
    }
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

UINT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }

UINT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) {
        return FALSE;
    }
    count->QuadPart = MonotonicNs();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) {
        return FALSE;
    }
    // The counter is in nanoseconds, so this must stay at one billion ticks per second to match
    // MonotonicNs.
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}

void Sleep(DWORD ms) {
    std::function<void(DWORD)> sleep;
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        // Copied out so that the lock is not held while sleeping; otherwise one sleeping thread
        // would block the clocks and setters for the others.
        sleep = g_sleep;
    }
    if (sleep) {
        sleep(ms);
        return;
    }
    timespec ts{};
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // A signal can cut nanosleep short; it then writes the time left into ts, and the loop sleeps
    // on for just that. 1500 ms starts as 1 s and 500000000 ns.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

namespace {

void FillSystemTime(SYSTEMTIME* out, bool local) {
    if (out == nullptr) {
        return;
    }
    std::int64_t ms = platform::WallClockMs();
    time_t seconds = static_cast<time_t>(ms / 1000);
    tm parts{};
    if (local) {
        localtime_r(&seconds, &parts);
    } else {
        gmtime_r(&seconds, &parts);
    }
    // struct tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and
    // months from 1.
    out->wYear = static_cast<WORD>(parts.tm_year + 1900);
    out->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    out->wDay = static_cast<WORD>(parts.tm_mday);
    out->wHour = static_cast<WORD>(parts.tm_hour);
    out->wMinute = static_cast<WORD>(parts.tm_min);
    out->wSecond = static_cast<WORD>(parts.tm_sec);
    out->wMilliseconds = static_cast<WORD>(ms % 1000);
}

} // namespace

void GetLocalTime(SYSTEMTIME* out) { FillSystemTime(out, true); }

void GetSystemTime(SYSTEMTIME* out) { FillSystemTime(out, false); }

namespace platform {

void SetMillisecondClock(std::function<DWORD()> clock) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_msClock = std::move(clock);
}

void SetSleepFunction(std::function<void(DWORD)> sleep) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_sleep = std::move(sleep);
}

void SetWallClock(std::function<std::int64_t()> clock) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_wallClock = std::move(clock);
}

std::int64_t WallClockMs() {
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        if (g_wallClock) {
            // Also called under g_clockMutex, so a replacement wall clock must not call back into
            // these functions.
            return g_wallClock();
        }
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000LL + ts.tv_nsec / 1000000;
}

} // namespace platform
