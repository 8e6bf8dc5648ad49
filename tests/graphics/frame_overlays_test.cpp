// Frame overlays: the hourly notice's fade by the local clock and the team-score layout.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/frame_overlays.h"

// Found by the comparisons of the standard library and printed by GoogleTest.
bool operator==(const CScoreDigit& a, const CScoreDigit& b) { return a.x == b.x && a.y == b.y && a.digit == b.digit; }

void PrintTo(const CScoreDigit& d, std::ostream* os) { *os << "(" << d.x << "," << d.y << ":" << d.digit << ")"; }

namespace {

TEST(GameGradeNotice, FadesInAtTheHourAndOutFromSecondTen) {
    CGameGradeNotice notice;
    EXPECT_FALSE(StepGameGradeNotice(&notice, 59, 59));
    // 13:00:00 starts the fade-in.
    ASSERT_TRUE(StepGameGradeNotice(&notice, 0, 0));
    EXPECT_EQ(notice.state, 1);
    EXPECT_EQ(notice.alpha, 1);
    // Later frames of second 0 do not restart it; the alpha stops at 220.
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_TRUE(StepGameGradeNotice(&notice, 0, 0));
    }
    EXPECT_EQ(notice.alpha, 101);
    for (int frame = 0; frame < 300; ++frame) {
        ASSERT_TRUE(StepGameGradeNotice(&notice, 0, 1 + frame / 60));
    }
    EXPECT_EQ(notice.state, 1);
    EXPECT_EQ(notice.alpha, kNoticeMaxAlpha);
    // 13:00:10 starts the fade-out: 220 frames down to nothing.
    ASSERT_TRUE(StepGameGradeNotice(&notice, 0, 10));
    EXPECT_EQ(notice.state, 2);
    EXPECT_EQ(notice.alpha, 219);
    for (int frame = 0; frame < 218; ++frame) {
        ASSERT_TRUE(StepGameGradeNotice(&notice, 0, 11));
    }
    EXPECT_EQ(notice.alpha, 1);
    ASSERT_TRUE(StepGameGradeNotice(&notice, 0, 14));
    EXPECT_EQ(notice.alpha, 0);
    EXPECT_EQ(notice.state, 0);
    // Hidden until the next hour.
    for (int second = 15; second < 60; ++second) {
        EXPECT_FALSE(StepGameGradeNotice(&notice, 0, second));
    }
    EXPECT_FALSE(StepGameGradeNotice(&notice, 30, 0));
    EXPECT_TRUE(StepGameGradeNotice(&notice, 0, 0));
}

TEST(GameGradeNotice, AClientStartedMidFadeShowsNothingThatHour) {
    CGameGradeNotice notice;
    for (int second = 5; second < 60; ++second) {
        EXPECT_FALSE(StepGameGradeNotice(&notice, 0, second));
    }
    for (int minute = 1; minute < 60; ++minute) {
        EXPECT_FALSE(StepGameGradeNotice(&notice, minute, 0));
    }
    EXPECT_EQ(notice.state, 0);
    EXPECT_TRUE(StepGameGradeNotice(&notice, 0, 0));
}

TEST(GameGradeNotice, ALateFadeInStillFadesOutFromWhereItGot) {
    CGameGradeNotice notice;
    ASSERT_TRUE(StepGameGradeNotice(&notice, 0, 0));
    for (int frame = 0; frame < 9; ++frame) {
        StepGameGradeNotice(&notice, 0, 3);
    }
    EXPECT_EQ(notice.alpha, 10);
    ASSERT_TRUE(StepGameGradeNotice(&notice, 1, 0)); // the clock moved on: still fading in
    EXPECT_EQ(notice.state, 1);
    ASSERT_TRUE(StepGameGradeNotice(&notice, 0, 12));
    EXPECT_EQ(notice.state, 2);
    EXPECT_EQ(notice.alpha, 10);
}

std::vector<CScoreDigit> Digits(std::initializer_list<CScoreDigit> list) { return std::vector<CScoreDigit>(list); }

TEST(TeamScores, LayoutOfTheDigits) {
    const int w = 1024;
    struct Case {
        int a, b;
        std::vector<CScoreDigit> digits;
    } cases[] = {
        {0, 0, Digits({{w - 207, 50, 0}, {w - 207, 108, 0}})},
        {3, 9, Digits({{w - 207, 50, 3}, {w - 207, 108, 9}})},
        // 7 and 12: the wide layout for both.
        {7, 12, Digits({{w - 175, 50, 7}, {w - 175, 108, 2}, {w - 207, 108, 1}})},
        {10, 0, Digits({{w - 175, 50, 0}, {w - 207, 50, 1}, {w - 175, 108, 0}})},
        {99, 98, Digits({{w - 175, 50, 9}, {w - 207, 50, 9}, {w - 175, 108, 8}, {w - 207, 108, 9}})},
        // 100 or more: every digit, leftwards from the units digit, which stays in place.
        {123, 4, Digits({{w - 175, 50, 3}, {w - 207, 50, 2}, {w - 239, 50, 1}, {w - 175, 108, 4}})},
        {5, 1000,
         Digits({{w - 175, 50, 5}, {w - 175, 108, 0}, {w - 207, 108, 0}, {w - 239, 108, 0}, {w - 271, 108, 1}})},
        {-1, 5, {}},
        {5, -1, {}},
        {-1, -1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutTeamScores(c.a, c.b, w), c.digits) << c.a << " " << c.b;
    }
}

TEST(TeamScores, EmblemRectangles) {
    const RECT a = TeamEmblemRect(0, 800);
    const RECT b = TeamEmblemRect(1, 800);
    EXPECT_EQ(a.left, 520);
    EXPECT_EQ(a.top, 26);
    EXPECT_EQ(a.right, 568);
    EXPECT_EQ(a.bottom, 74);
    EXPECT_EQ(b.left, 520);
    EXPECT_EQ(b.top, 84);
    EXPECT_EQ(b.right, 568);
    EXPECT_EQ(b.bottom, 132);
}

} // namespace
