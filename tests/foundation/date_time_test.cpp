/*
 * Checks the conversion between 64-bit seconds since 1970 and calendar fields, in local time and
 * beyond the 32-bit range. The fixture fixes the time zone to UTC and puts the wall clock back
 * after each test, so the expected numbers do not depend on the machine.
 */
#include <gtest/gtest.h>

#include "foundation/date_time.h"
#include "platform/win32/win_time.h"
#include "scoped_time_zone.h"

namespace {

using testsupport::ScopedTimeZone;

class DateTimeTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a replaced clock does not reach the next test.
    void TearDown() override { platform::SetWallClock(nullptr); }
    ScopedTimeZone m_zone{"UTC"};
};

TEST_F(DateTimeTest, FieldsAreInLocalTime) {
    CDateTime time(1700000000); // 2023-11-14 22:13:20 UTC
    CDateTime::Fields fields{};
    time.GetFields(fields);
    EXPECT_EQ(fields.year, 2023);
    EXPECT_EQ(time.GetMonth(), 11);
    EXPECT_EQ(time.GetDay(), 14);
    EXPECT_EQ(time.GetHour(), 22);
    EXPECT_EQ(time.GetMinute(), 13);
    EXPECT_EQ(time.GetSecond(), 20);

    // A POSIX zone of "JST-9" lies nine hours ahead of UTC, so 22:13 on the 14th becomes 07:13 on
    // the 15th. The getters must use the zone in force when they are called.
    ScopedTimeZone tokyo("JST-9");
    EXPECT_EQ(time.GetDay(), 15);
    EXPECT_EQ(time.GetHour(), 7);
}

TEST_F(DateTimeTest, TimesPast2038StayCorrect) {
    CDateTime time;
    std::int64_t stored = time.Set(2040, 6, 1, 12);
    EXPECT_GT(stored, std::int64_t{0x7FFFFFFF});
    EXPECT_EQ(stored, 2222164800LL);
    CDateTime::Fields fields{};
    time.GetFields(fields);
    EXPECT_EQ(fields.year, 2040);
    EXPECT_EQ(time.GetMonth(), 6);
    EXPECT_EQ(time.GetDay(), 1);
    EXPECT_EQ(time.GetHour(), 12);
    EXPECT_EQ(time.GetMinute(), 0);

    time.AddTime(1, 2, 3);
    EXPECT_EQ(time.GetTime(), 2222164800LL + 86400 + 7200 + 180);
}

TEST_F(DateTimeTest, GetFieldsOfANegativeTimeGivesTheEpochAndClearsIt) {
    CDateTime time(-5000);
    CDateTime::Fields fields{};
    fields.reserved = 77;
    time.GetFields(fields);
    EXPECT_EQ(fields.year, 1970);
    EXPECT_EQ(fields.month, 1);
    EXPECT_EQ(fields.day, 1);
    EXPECT_EQ(fields.hour, 0);
    EXPECT_EQ(fields.minute, 0);
    EXPECT_EQ(fields.second, 0);
    EXPECT_EQ(fields.reserved, 0u);
    // GetFields also changes the object: the stored -5000 becomes 0.
    EXPECT_EQ(time.GetTime(), 0);
}

TEST_F(DateTimeTest, NowFollowsTheWallClock) {
    // The clock counts milliseconds. SetNow drops the extra 500 and keeps 2300000000, which is
    // above the 32-bit limit of 2147483647.
    platform::SetWallClock([] { return std::int64_t{2300000000} * 1000 + 500; });
    CDateTime now;
    now.SetNow();
    EXPECT_EQ(now.GetTime(), 2300000000LL);
    EXPECT_TRUE(now.IsBefore(2300000001LL));
    EXPECT_FALSE(now.IsBefore(2300000000LL));

    WORD year = 0, month = 0, day = 0, hour = 0;
    now.GetDate(year, month, day, hour);
    EXPECT_EQ(year, 2042);
    EXPECT_EQ(month, 11);
    EXPECT_EQ(day, 19);
    EXPECT_EQ(hour, 8);
}

} // namespace
