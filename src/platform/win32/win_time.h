// Clocks: the millisecond counter, the performance counter, sleeping and local time.
// Tests can replace the millisecond counter, sleeping and the wall clock.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/win_types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

constexpr UINT TIMERR_NOERROR = 0;
constexpr UINT TIMERR_NOCANDO = 97;

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};

// Milliseconds since an arbitrary start; wraps like a 32-bit counter.
DWORD timeGetTime();
DWORD GetTickCount();
// The timer's period limits in ms (1 to 1,000,000 here).
UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
UINT timeBeginPeriod(UINT periodMs);
UINT timeEndPeriod(UINT periodMs);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD ms);
void GetLocalTime(SYSTEMTIME* time);
// The same in UTC.
void GetSystemTime(SYSTEMTIME* time);

namespace platform {

// Replaces the source of timeGetTime and GetTickCount; an empty function restores the real clock.
void SetMillisecondClock(std::function<DWORD()> clock);

// Replaces Sleep on every thread (tests that move sleeping threads on a fake clock); an empty
// function restores real sleeping.
void SetSleepFunction(std::function<void(DWORD)> sleep);

// Replaces the wall clock (milliseconds since 1970-01-01 UTC); empty restores the real one.
void SetWallClock(std::function<std::int64_t()> clock);

// Milliseconds since 1970-01-01 UTC, 64-bit.
std::int64_t WallClockMs();

// Milliseconds elapsed from `earlier` to `later` on the 32-bit counter, correct across a wrap.
inline DWORD ElapsedMs(DWORD later, DWORD earlier) { return later - earlier; }

} // namespace platform
