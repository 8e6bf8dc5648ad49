/*
 * Checks how elapsed milliseconds become whole frame ticks, and the life cycle of the CConfigMgr
 * singleton. The timer tests move a clock by hand with SetNow and Advance, so their counts are
 * exact. Each GetElapsedFrames call consumes the ticks it reports and keeps the remainder, which
 * makes the order of calls part of every expectation.
 */
#include <gtest/gtest.h>

#include "app/config_mgr.h"
#include "app/frame_timer.h"
#include "platform/win32/win_time.h"
#include "shell_fixture.h"

namespace {

using FrameTimer = shelltest::ShellTest;

TEST_F(FrameTimer, SixtyFramesGiveSixteenMillisecondTicksWithTheRemainderCarried) {
    // The period is 1000 / 60 = 16 ms in integers. 40 ms is two periods plus 8, the next 8 ms
    // complete a third, and 15 ms then fall one short.
    SetFrameRate(60);
    Advance(40);
    EXPECT_EQ(GetElapsedFrames(), 2u); // 8 ms carried
    Advance(8);
    EXPECT_EQ(GetElapsedFrames(), 1u);
    Advance(15);
    EXPECT_EQ(GetElapsedFrames(), 0u);
    Advance(1);
    EXPECT_EQ(GetElapsedFrames(), 1u);
}

TEST_F(FrameTimer, ResetDropsTheElapsedTimeAndALongPauseWithoutResetGivesOneBigCount) {
    SetFrameRate(60);
    Advance(100);
    ResetFrameTimer();
    EXPECT_EQ(GetElapsedFrames(), 0u);
    Advance(5000); // a blocking message box
    EXPECT_EQ(GetElapsedFrames(), 312u);
    Advance(8);
    EXPECT_EQ(GetElapsedFrames(), 1u); // 5000 = 312 * 16 + 8
}

TEST_F(FrameTimer, TheWrapOfTheMillisecondCounterDoesNotDisturbTheTicks) {
    // The counter goes from 0xFFFFFFF0 to 0x10, and the unsigned difference is still 0x20. It is
    // set before SetFrameRate so that timing starts just below the wrap.
    SetNow(0xFFFFFFF0u);
    SetFrameRate(60);
    Advance(0x20); // crosses the wrap: 32 ms
    EXPECT_EQ(GetElapsedFrames(), 2u);
    Advance(16);
    EXPECT_EQ(GetElapsedFrames(), 1u);
}

TEST_F(FrameTimer, OtherRatesUseTheIntegerPeriodAndRenderFramesAlwaysDraw) {
    SetFrameRate(30); // 1000 / 30 = 33 ms
    Advance(99);
    EXPECT_EQ(GetElapsedFrames(), 3u);
    Advance(32);
    EXPECT_EQ(GetElapsedFrames(), 0u);
    Advance(1);
    EXPECT_EQ(GetElapsedFrames(), 1u);
    EXPECT_TRUE(IsRenderFrame());
}

TEST(ConfigMgr, CreatesOnceMeasuresTheCounterAndReleases) {
    ASSERT_TRUE(CConfigMgr::CreateInstance());
    // A second creation is refused while the instance exists; after the release below it succeeds
    // again.
    EXPECT_FALSE(CConfigMgr::CreateInstance());
    CConfigMgr* config = CConfigMgr::GetInstance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->IsOk());
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency)); // the counter is there, so it is measured
    EXPECT_EQ(config->GetFrequency(), frequency.QuadPart);
    // Integer division: a counter of 10,000,000 ticks a second would give 166,666 per frame.
    EXPECT_EQ(config->GetTicksPerFrame(), config->GetFrequency() / 60);
    LONGLONG first = 0;
    LONGLONG second = 0;
    EXPECT_NE(config->GetCounter(&first), 0);
    EXPECT_NE(config->GetCounter(&second), 0);
    // Equality is allowed because two quick reads can land on the same tick.
    EXPECT_GE(second, first);
    CConfigMgr::ReleaseInstance();
    EXPECT_EQ(CConfigMgr::GetInstance(), nullptr);
    EXPECT_TRUE(CConfigMgr::CreateInstance());
    CConfigMgr::ReleaseInstance();
}

} // namespace
