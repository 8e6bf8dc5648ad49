/*
 * Checks the millisecond counter, the calendar calls and Sleep, both on the real clock and on
 * replacements. The replacements are set for the whole process, so each test that installs one
 * passes nullptr afterwards to bring the real one back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win_time.h"

namespace {

// Holds the millisecond clock still until Advance moves it. The installed callback reads m_now
// through this, so the object must stay alive and in place until its destructor removes the
// callback.
class FakeClock {
public:
    explicit FakeClock(DWORD start) : m_now(start) {
        platform::SetMillisecondClock([this] { return m_now; });
    }
    ~FakeClock() { platform::SetMillisecondClock(nullptr); }
    void Advance(DWORD ms) { m_now += ms; }

private:
    DWORD m_now;
};

TEST(Time, ElapsedArithmeticSurvivesTheWrap) {
    FakeClock clock(0xFFFFFF00u);
    DWORD start = timeGetTime();
    clock.Advance(0x200);
    DWORD now = timeGetTime();
    EXPECT_LT(now, start); // the counter wrapped
    // 0xFFFFFF00 + 0x200 wraps to 0x100, and 0x100 - 0xFFFFFF00 is 0x200 again in unsigned 32-bit
    // arithmetic.
    EXPECT_EQ(platform::ElapsedMs(now, start), 0x200u);
    EXPECT_EQ(now - start, 0x200u);
}

TEST(Time, RealClockMovesForwardWithSleep) {
    DWORD before = timeGetTime();
    LARGE_INTEGER c0{}, c1{}, freq{};
    QueryPerformanceCounter(&c0);
    Sleep(20);
    QueryPerformanceCounter(&c1);
    QueryPerformanceFrequency(&freq);
    EXPECT_GE(platform::ElapsedMs(timeGetTime(), before), 19u);
    // Multiplying before dividing keeps the milliseconds: 20 ms of ticks divided by the frequency
    // first would give 0.
    EXPECT_GE((c1.QuadPart - c0.QuadPart) * 1000 / freq.QuadPart, 19);
}

TEST(Time, LocalTimeFollowsTheWallClock) {
    setenv("TZ", "UTC", 1);
    tzset();
    // 2038-01-19 03:14:08.250 UTC: one second past the 32-bit limit.
    platform::SetWallClock([] { return std::int64_t{2147483648LL} * 1000 + 250; });
    SYSTEMTIME t{};
    GetLocalTime(&t);
    platform::SetWallClock(nullptr);
    EXPECT_EQ(t.wYear, 2038);
    EXPECT_EQ(t.wMonth, 1);
    EXPECT_EQ(t.wDay, 19);
    EXPECT_EQ(t.wHour, 3);
    EXPECT_EQ(t.wMinute, 14);
    EXPECT_EQ(t.wSecond, 8);
    EXPECT_EQ(t.wMilliseconds, 250);
    EXPECT_EQ(t.wDayOfWeek, 2); // Tuesday
}

TEST(Time, SystemTimeIsUtcWhateverTheZone) {
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("TZ", "KST-9", 1); // nine hours ahead, no zone files needed
    tzset();
    // 2024-02-29 20:30:05.007 UTC, 05:30 on 1 March in the zone.
    platform::SetWallClock([] { return std::int64_t{1709238605LL} * 1000 + 7; });
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    platform::SetWallClock(nullptr);
    if (saved != nullptr) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(
        (std::vector<int>{utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute, utc.wSecond, utc.wMilliseconds}),
        (std::vector<int>{2024, 2, 29, 20, 30, 5, 7}));
    // 20:30 plus nine hours is 05:30 the next day, and after 29 February that is 1 March.
    EXPECT_EQ((std::vector<int>{local.wMonth, local.wDay, local.wHour}), (std::vector<int>{3, 1, 5}));
}

TEST(Time, SleepCanBeReplacedOnEveryThreadAndRestored) {
    std::vector<DWORD> asked;
    platform::SetSleepFunction([&asked](DWORD ms) { asked.push_back(ms); });
    const auto start = std::chrono::steady_clock::now();
    Sleep(60000);
    // The join makes sure the other thread's entry is in the vector before it is read below.
    std::thread([] { Sleep(5); }).join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "no real sleep";
    EXPECT_EQ(asked, (std::vector<DWORD>{60000, 5}));

    // The recorder refers to the local vector, so it must be removed before the test returns.
    platform::SetSleepFunction(nullptr);
    const auto before = std::chrono::steady_clock::now();
    Sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(19));
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
