#include <gtest/gtest.h>

#include "world/path_info.h"

namespace {

TEST(SubCellToPos, StepEightIsTheCentreOfCellsAboveZero) {
    struct Case {
        int cell, step;
        float pos;
    };
    const Case cases[] = {{5, 8, 5.0f}, {5, 0, 4.5f}, {5, 15, 5.4375f}, {1, 8, 1.0f},
                          {0, 8, 0.5f}, {0, 0, 0.0f}, {-3, 8, 0.5f},    {0, 15, 0.9375f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SubCellToPos(c.cell, c.step), c.pos) << c.cell << " step " << c.step;
    }
}

// (2,2) -> (3,2) -> (4,3) -> (4,4): a straight step of 150 ms, a diagonal of 212, a
// straight one of 150; the walker starts a quarter cell east of (2,2)'s centre.
CPathInfo SamplePath() {
    CPathInfo path;
    path.GetCells() = {{2, 2, 0, 1000}, {3, 2, 6, 1150}, {4, 3, 7, 1362}, {4, 4, 0, 1512}};
    path.SetStartX(2.25f);
    path.SetStartY(2.0f);
    return path;
}

TEST(PathInfo, NextCellByTime) {
    const CPathInfo path = SamplePath();
    struct Case {
        DWORD time;
        int result;
        DWORD next;
        float x, y;
    };
    const Case cases[] = {
        {900, 0, 1150, 3, 2},  {1000, 0, 1150, 3, 2},  {1149, 0, 1150, 3, 2},  {1150, 1, 1362, 4, 3},
        {1511, 2, 1512, 4, 4}, {1512, -1, 1512, 4, 4}, {9000, -1, 1512, 4, 4},
    };
    for (const Case& c : cases) {
        DWORD next = 0;
        float x = -1.0f;
        float y = -1.0f;
        EXPECT_EQ(path.GetNextCell(c.time, next, x, y), c.result) << c.time;
        EXPECT_EQ(next, c.next) << c.time;
        EXPECT_FLOAT_EQ(x, c.x) << c.time;
        EXPECT_FLOAT_EQ(y, c.y) << c.time;
    }
    EXPECT_EQ(path.GetEndTime(), 1512u);
}

TEST(PathInfo, AnUnstampedOrEmptyPathHasNoNextCell) {
    CPathInfo path = SamplePath();
    path.GetCells()[0].time = 0;
    DWORD next = 7;
    float x = 7.0f;
    float y = 7.0f;
    EXPECT_EQ(path.GetNextCell(500, next, x, y), -1);
    EXPECT_EQ(next, 7u) << "nothing written";
    EXPECT_EQ(CPathInfo().GetNextCell(500, next, x, y), -1);
}

TEST(PathInfo, PositionAndFacingAlongThePath) {
    CPathInfo path = SamplePath();
    struct Case {
        DWORD time;
        int result;
        float x, y;
        int dir;
    };
    const Case cases[] = {
        {900, 0, 2.0f, 2.0f, 6},    // before the start: the first cell, facing the first step
        {1000, 0, 2.25f, 2.0f, 0},  // the first segment runs from the exact start position
        {1074, 0, 2.62f, 2.0f, 0},  //
        {1075, 0, 2.625f, 2.0f, 6}, // the middle already faces the new direction
        {1150, 1, 3.0f, 2.0f, 6},   //
        {1255, 1, 3.495283f, 2.495283f, 6},
        {1256, 1, 3.5f, 2.5f, 7}, //
        {1436, 2, 4.0f, 3.493333f, 7},
        {1437, 2, 4.0f, 3.5f, 0},  //
        {1512, -1, 4.0f, 4.0f, 0}, // walked: the last cell and its direction
    };
    for (const Case& c : cases) {
        float x = 0.0f;
        float y = 0.0f;
        int dir = -1;
        EXPECT_EQ(path.GetPos(c.time, x, y, dir), c.result) << c.time;
        EXPECT_NEAR(x, c.x, 1e-5) << c.time;
        EXPECT_NEAR(y, c.y, 1e-5) << c.time;
        EXPECT_EQ(dir, c.dir) << c.time;
    }
}

TEST(PathInfo, SearchesStartAtTheLastSegmentFound) {
    CPathInfo path = SamplePath();
    float x = 0.0f;
    float y = 0.0f;
    int dir = 0;
    ASSERT_EQ(path.GetPos(1400, x, y, dir), 2);
    EXPECT_EQ(path.GetIndex(), 2);
    // An earlier time is not searched for behind the index: it reads as walked.
    EXPECT_EQ(path.GetPos(1100, x, y, dir), -1);
    EXPECT_EQ(path.GetIndex(), 2) << "unchanged";
    path.SetIndex(0);
    EXPECT_EQ(path.GetPos(1100, x, y, dir), 0);
}

TEST(PathInfo, ShortPathsAreSafe) {
    float x = 9.0f;
    float y = 9.0f;
    int dir = 9;
    DWORD next = 0;

    CPathInfo empty;
    empty.SetStartX(3.0f);
    empty.SetStartY(4.0f);
    EXPECT_EQ(empty.GetPos(100, x, y, dir), -1);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 4.0f);
    EXPECT_EQ(empty.GetEndTime(), 0u);

    CPathInfo one;
    one.GetCells() = {{6, 7, 3, 500}};
    for (DWORD time : {100u, 500u, 900u}) {
        EXPECT_EQ(one.GetPos(time, x, y, dir), -1) << time;
        EXPECT_FLOAT_EQ(x, 6.0f);
        EXPECT_FLOAT_EQ(y, 7.0f);
        EXPECT_EQ(dir, 3);
        EXPECT_EQ(one.GetNextCell(time, next, x, y), -1) << time;
        EXPECT_EQ(next, 500u);
    }
    EXPECT_EQ(one.GetEndTime(), 500u);

    // Steps of no time (0 ms per cell) never divide by zero: the walk is over at once.
    CPathInfo instant;
    instant.GetCells() = {{1, 1, 0, 500}, {2, 1, 6, 500}, {3, 1, 6, 500}};
    EXPECT_EQ(instant.GetPos(500, x, y, dir), -1);
    EXPECT_FLOAT_EQ(x, 3.0f);
}

} // namespace
