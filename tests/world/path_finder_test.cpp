/*
 * Checks a grid path search in three ways: small cases with exact times, long fixed routes that
 * pin how ties are settled, and a cell by cell comparison with ReferenceFindPath. Most fixture
 * tests search through Find, which picks one of two finders and writes to one shared path, so a
 * result stays there for the next search in the same test. The tests of failed searches depend on
 * that. Routes are compared as direction digits: 0 is y + 1, 2 is x - 1, 4 is y - 1, 6 is x + 1,
 * and the odd digits are the diagonals between them.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/map_generator.h"
#include "world/path_finder.h"
#include "world/path_finder_reference.h"
#include "world/path_info.h"
#include "world/world_fixture.h"

namespace {

using namespace worldtest;
namespace testmap = testsupport::testmap;

// The expected times count from this stamp, so a first step of 150 ms arrives at 1150.
constexpr DWORD kStart = 1000;
constexpr int kMs = 150;

// The start cell, then the direction of every step: "(3,4) 6670".
std::string Route(const CPathInfo& path) {
    // The start cell's own direction is left out, so a route has one digit fewer than the path has
    // cells. One digit per step is enough because directions run from 0 to 7.
    const auto& cells = path.GetCells();
    if (cells.empty()) {
        return "";
    }
    std::ostringstream out;
    out << '(' << cells[0].x << ',' << cells[0].y << ") ";
    for (std::size_t i = 1; i < cells.size(); ++i) {
        out << cells[i].dir;
    }
    return out.str();
}

std::vector<DWORD> Times(const CPathInfo& path) {
    // The start's stamp comes first, so five steps give six times.
    std::vector<DWORD> times;
    for (const CPathCell& cell : path.GetCells()) {
        times.push_back(cell.time);
    }
    return times;
}

class PathFinderTest : public WorldTest {
protected:
    // Sets the grid again for every search, so one test can use several grids. Step 8 on both
    // axes, the default, puts the walker at the centre of any cell above zero.
    bool Find(const C3dAttr& attr, int sx, int sy, int gx, int gy, bool gridPool = false, int subX = 8, int subY = 8) {
        CPathFinder& finder = gridPool ? m_grid : m_fixed;
        finder.SetAttr(&attr);
        return finder.FindPath(kStart, sx, sy, subX, subY, gx, gy, kMs, m_path);
    }

    // Limited to a fixed number of nodes, so a long way round can fail here and still succeed with
    // m_grid.
    CPathFinder m_fixed;
    CPathFinder m_grid{true};
    // Kept between the searches of one test; a failed search must leave its cells as they were.
    CPathInfo m_path;
};

TEST_F(PathFinderTest, AStepNeedsAWalkableTargetAndCutsNoBlockedCorner) {
    auto attr = LoadGrid(GridFromArt({
        "......",
        ".#....",
        "..%.~.",
        "......",
    }));
    struct Case {
        int fromX, fromY, toX, toY;
        bool passable;
    };
    // Rows count down from y = 0, so '#' is (1,1), '%' is (2,2) and '~' is (4,2). The step (1,2)
    // to (0,1) has an open target but fails because (1,1) lies beside it.
    const Case cases[] = {
        {0, 0, 1, 0, true},   {0, 0, 1, 1, false},  // a blocked target
        {2, 1, 2, 2, false},                        // a cliff
        {3, 2, 4, 2, true},                         // water can be walked
        {0, 2, 1, 3, true},   {2, 0, 1, 1, false},  // a diagonal beside blocked cells
        {0, 2, 1, 1, false},  {1, 2, 0, 1, false},  // one side cell blocked
        {1, 3, 2, 2, false},  {3, 1, 2, 0, true},   // the target blocked; both sides open
        {3, 3, 2, 2, false},  {3, 1, 2, 2, false},  //
        {0, 0, -1, 0, false}, {5, 3, 6, 3, false},  // outside the grid
        {0, 3, -1, 4, false}, {5, 0, 6, -1, false}, //
    };
    CPathFinder finder;
    finder.SetAttr(attr.get());
    for (const Case& c : cases) {
        EXPECT_EQ(finder.IsPassable(c.fromX, c.fromY, c.toX, c.toY), c.passable)
            << c.fromX << "," << c.fromY << " -> " << c.toX << "," << c.toY;
    }
    CPathFinder none;
    EXPECT_FALSE(none.IsPassable(0, 0, 1, 0)) << "no grid";
}

// With only one step, the arrival time comes wholly from the straight distance between the exact
// start and the goal cell's centre, cut down to whole milliseconds.
TEST_F(PathFinderTest, ANeighbourTakesTheExactDistanceFromTheStartPosition) {
    auto attr = LoadGrid(OpenGrid(20, 20));
    struct Case {
        int goalX, goalY, subX, subY;
        int dir;
        float startX, startY;
        DWORD arrival;
    };
    // Step 15 in cell 10 starts at 10.4375, so 0.5625 of a cell is left and 150 * 0.5625 = 84.375
    // becomes 84. From steps 0,0 to (9,9) the distance is 0.7071, and 106.07 becomes 106.
    const Case cases[] = {
        {11, 10, 8, 8, 6, 10.0f, 10.0f, 150},     {11, 11, 8, 8, 7, 10.0f, 10.0f, 212},
        {9, 10, 8, 8, 2, 10.0f, 10.0f, 150},      {10, 9, 8, 8, 4, 10.0f, 10.0f, 150},
        {11, 10, 0, 8, 6, 9.5f, 10.0f, 225},      {11, 10, 15, 8, 6, 10.4375f, 10.0f, 84},
        {11, 10, 8, 0, 6, 10.0f, 9.5f, 167},      {9, 9, 0, 0, 3, 9.5f, 9.5f, 106},
        {11, 11, 12, 12, 7, 10.25f, 10.25f, 159},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Find(*attr, 10, 10, c.goalX, c.goalY, false, c.subX, c.subY));
        // Stops the test here if the size is wrong, since the next lines read the second cell.
        ASSERT_EQ(m_path.GetCells().size(), 2u);
        EXPECT_EQ(m_path.GetCells()[1].dir, c.dir);
        EXPECT_EQ(m_path.GetCells()[0].dir, 0) << "the start's direction is never set";
        EXPECT_FLOAT_EQ(m_path.GetStartX(), c.startX);
        EXPECT_FLOAT_EQ(m_path.GetStartY(), c.startY);
        EXPECT_EQ(Times(m_path), (std::vector<DWORD>{kStart, kStart + c.arrival}))
            << c.goalX << "," << c.goalY << " from steps " << c.subX << "," << c.subY;
    }
}

// From the second step on, a step's time depends only on whether it is diagonal. At 150 ms that is
// 150 * 1.414 = 212.1, cut to 212; the first diagonal, measured from the centre, comes to 212 as
// well.
TEST_F(PathFinderTest, StraightStepsTakeTheRateAndDiagonalStepsTrunc1414Times) {
    auto attr = LoadGrid(OpenGrid(20, 20));
    ASSERT_TRUE(Find(*attr, 2, 5, 7, 5));
    EXPECT_EQ(Route(m_path), "(2,5) 66666");
    EXPECT_EQ(Times(m_path), (std::vector<DWORD>{1000, 1150, 1300, 1450, 1600, 1750}));
    EXPECT_EQ(m_path.GetEndTime(), 1750u);

    ASSERT_TRUE(Find(*attr, 2, 2, 6, 6));
    EXPECT_EQ(Route(m_path), "(2,2) 7777");
    EXPECT_EQ(Times(m_path), (std::vector<DWORD>{1000, 1212, 1424, 1636, 1848}));
}

TEST_F(PathFinderTest, ABlockedCornerSendsThePathAround) {
    auto oneSide = LoadGrid(GridFromArt({
        "....",
        ".#..",
        "....",
        "....",
    }));
    ASSERT_TRUE(Find(*oneSide, 1, 2, 2, 1));
    // The direct step would be direction 5, but it passes the blocked (1,1), so the path goes
    // right to (2,2) and then up.
    EXPECT_EQ(Route(m_path), "(1,2) 64");

    auto bothSides = LoadGrid(GridFromArt({
        "....",
        ".#..",
        "..#.",
        "....",
    }));
    ASSERT_TRUE(Find(*bothSides, 1, 2, 2, 1));
    // Going round by the left and the top also takes six straight steps, so both ways cost 60 and
    // the tie rules decide on this one.
    EXPECT_EQ(Route(m_path), "(1,2) 066442");
}

TEST_F(PathFinderTest, TheFixedPoolReachesFortySevenCellsAndTheGridPoolAnyDistance) {
    auto attr = LoadGrid(OpenGrid(60, 5));
    ASSERT_TRUE(Find(*attr, 1, 2, 48, 2));
    EXPECT_EQ(m_path.GetCells().size(), 48u);
    // The start and its eight neighbours make 9 nodes, and each of the 46 cells passed on the way
    // adds 3: 9 + 138 = 147.
    EXPECT_EQ(m_fixed.GetNodeCount(), 147) << "eight cells from the start, three more per step";

    // A value other than zero, so the check below shows that the failed search set the index back.
    m_path.SetIndex(5);
    // One cell further would need 150 nodes, which is more than the pool gives out.
    EXPECT_FALSE(Find(*attr, 1, 2, 49, 2));
    EXPECT_EQ(m_fixed.GetNodeCount(), CPathFinder::kFixedPoolLimit);
    EXPECT_EQ(m_path.GetCells().size(), 48u) << "the earlier path stays";
    EXPECT_EQ(m_path.GetIndex(), 0);

    for (int goal : {48, 49, 58}) {
        ASSERT_TRUE(Find(*attr, 1, 2, goal, 2, true)) << goal;
        // Starting at x = 1, the path has goal - 1 steps plus the start cell, which makes goal
        // cells.
        EXPECT_EQ(m_path.GetCells().size(), std::size_t(goal));
    }
}

TEST_F(PathFinderTest, FailedSearchesKeepThePathCells) {
    auto attr = LoadGrid(GridFromArt({
        "........",
        "....###.",
        "....#.#.",
        "....###.",
        "........",
    }));
    // Gives m_path a known route, which every failed search below must leave in place.
    ASSERT_TRUE(Find(*attr, 0, 0, 3, 3));
    const std::string found = Route(m_path);
    const std::vector<DWORD> times = Times(m_path);

    m_path.SetIndex(2);
    // This case is turned down before the path is touched, so even the index keeps its value,
    // unlike in the failures below.
    EXPECT_FALSE(Find(*attr, 3, 3, 3, 3)) << "start and goal are one cell";
    EXPECT_EQ(m_path.GetIndex(), 2) << "untouched";

    struct Case {
        int goalX, goalY;
        bool gridPool;
        const char* what;
    };
    // Only 31 cells can be reached from (0,0): 40 in the grid, less the ring of 8 and the cell
    // inside it. The fixed pool is therefore large enough, and the walled-in search ends the same
    // way with both pools.
    const Case cases[] = {
        {5, 2, true, "walled in: the open list runs empty"},
        {5, 2, false, "walled in, fixed pool"},
        {4, 1, true, "a blocked goal"},
        {8, 0, true, "a goal outside the grid"},
        {-1, -1, false, "a goal outside the grid, fixed pool"},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the failed search before it has put the index back to
        // 0.
        m_path.SetIndex(3);
        EXPECT_FALSE(Find(*attr, 0, 0, c.goalX, c.goalY, c.gridPool)) << c.what;
        EXPECT_EQ(m_path.GetIndex(), 0) << c.what;
        EXPECT_EQ(Route(m_path), found) << c.what;
        EXPECT_EQ(Times(m_path), times) << c.what;
    }
}

TEST_F(PathFinderTest, NoGridOrAStartOffTheGridFindsNothing) {
    CPathFinder finder;
    EXPECT_FALSE(finder.FindPath(kStart, 0, 0, 8, 8, 3, 3, kMs, m_path));
    auto attr = LoadGrid(OpenGrid(8, 8));
    finder.SetAttr(attr.get());
    // Both sides of the range are tried: -1 lies before the first column and 8 is the first one
    // past a grid 8 wide.
    EXPECT_FALSE(finder.FindPath(kStart, -1, 3, 8, 8, 3, 3, kMs, m_path));
    EXPECT_FALSE(finder.FindPath(kStart, 8, 3, 8, 8, 3, 3, kMs, m_path));
    // No search has succeeded yet in this test, so the shared path must still have no cells.
    EXPECT_TRUE(m_path.GetCells().empty());
    EXPECT_TRUE(finder.FindPath(kStart, 0, 3, 8, 8, 3, 3, kMs, m_path));
    EXPECT_FLOAT_EQ(m_path.GetStartX(), 0.5f) << "cells at 0 or below count steps from the cell's edge";
}

// A braided maze: corridors one cell wide with loops, so that many routes cost the same
// and only the search's tie rules choose between them.
testsupport::GatFile BraidMaze() {
    // Every cell with even x and even y is a wall, and each block of two by two cells contains
    // one. A diagonal would need all four open, so routes here have only even digits. Keep this
    // pattern when changing the maze.
    return GridFromArt({
        "#####################",
        "#.....#.......#.....#",
        "#.###.#.#####.#.###.#",
        "#.#...#.....#...#...#",
        "#.#.#######.#####.#.#",
        "#.#.......#.......#.#",
        "#.#######.#.#######.#",
        "#.........#.........#",
        "###.#####.#.#####.###",
        "#...#.....#.....#...#",
        "#.###.#########.###.#",
        "#.....#...#...#.....#",
        "#.#####.#.#.#.#####.#",
        "#.......#...#.......#",
        "#####################",
    });
}

TEST_F(PathFinderTest, GoldenPathsThroughABraidedMaze) {
    auto attr = LoadGrid(BraidMaze());
    struct Case {
        int sx, sy, gx, gy;
        const char* route;
    };
    // The last route reads as 2 down to (1,7), 8 right to (9,7), 2 down to (9,9) and 4 left to
    // (5,9): 16 steps to a goal four columns and four rows away.
    const Case cases[] = {
        {1, 1, 19, 13, "(1,1) 000000660022000066666644660066446600666666"},
        {19, 1, 1, 13, "(19,1) 000000220066000022222244220022442200222222"},
        {1, 13, 19, 1, "(1,13) 666666446600664466006666664444224466444444"},
        {10, 13, 10, 1, "(10,13) 6446600666666442222442222444444222244666"},
        {5, 9, 15, 9, "(5,9) 002222006666664466006644660066666644222244"},
        {3, 3, 17, 11, "(3,3) 006666660000222200222200666666446600664466006666664422"},
        {9, 7, 11, 7, "(9,7) 002222002222006666664466006644660066666644222244222244"},
        // Routes that change when a tie between two children goes to the left one.
        {11, 5, 19, 11, "(11,5) 00666666006600"},
        {1, 13, 9, 7, "(1,13) 44446644666666"},
        {1, 5, 5, 9, "(1,5) 0066666666002222"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Find(*attr, c.sx, c.sy, c.gx, c.gy, true)) << c.sx << "," << c.sy;
        EXPECT_EQ(Route(m_path), c.route) << c.sx << "," << c.sy << " -> " << c.gx << "," << c.gy;
    }
}

// Here diagonals are possible, so the order in which straight and diagonal steps are mixed is
// pinned too. Changing the neighbour order or the heap can alter these routes without making them
// cost more.
TEST_F(PathFinderTest, GoldenPathsOnAnOpenFieldPinTheTieRules) {
    auto attr = LoadGrid(GridFromArt({
        "............",
        "............",
        "....#.......",
        "....#..#....",
        "....#..#....",
        ".......#....",
        "............",
        "............",
    }));
    struct Case {
        int sx, sy, gx, gy;
        const char* route;
    };
    // From (4,0) to (4,5) the route runs down column 5 and ends with a step left. A diagonal from
    // (5,4) would cut the blocked corner (4,4).
    const Case cases[] = {
        {0, 0, 11, 7, "(0,0) 7770077666666"}, {11, 7, 0, 0, "(11,7) 3334433222222"}, {2, 4, 9, 4, "(2,4) 76676654"},
        {9, 3, 2, 3, "(9,3) 32232210"},       {0, 7, 11, 0, "(0,7) 55544456666666"}, {6, 0, 6, 7, "(6,0) 0000000"},
        {3, 5, 10, 1, "(3,5) 665445666"},     {4, 0, 4, 5, "(4,0) 700002"},          {6, 2, 0, 4, "(6,2) 322111"},
        {3, 2, 6, 4, "(3,2) 000665"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Find(*attr, c.sx, c.sy, c.gx, c.gy)) << c.sx << "," << c.sy;
        EXPECT_EQ(Route(m_path), c.route) << c.sx << "," << c.sy << " -> " << c.gx << "," << c.gy;
    }
}

TEST_F(PathFinderTest, GoldenPathsOnTestmap) {
    auto attr = LoadTestmapGrid();
    // Round the north end of the wall; through its gap into the water; round the hole.
    ASSERT_TRUE(Find(*attr, 40, 20, 20, 20, true));
    // Six steps up-left reach (34,14), seven up and three left reach (31,7), then eleven down-left
    // and two down end at (20,20).
    EXPECT_EQ(Route(m_path), "(40,20) 33333344444442221111111111100");
    EXPECT_FALSE(Find(*attr, 40, 20, 20, 20)) << "too far round for the fixed pool";

    ASSERT_TRUE(Find(*attr, testmap::kStartX, testmap::kStartY, 20, 60, true));
    EXPECT_EQ(Route(m_path), "(40,40) 11122222211111111111000000");
    // The route digits alone do not show where the gap is, so the cells are checked against the
    // map's own rectangle; one cell inside it is enough.
    bool throughGap = false;
    for (const CPathCell& cell : m_path.GetCells()) {
        throughGap = throughGap || testmap::kWallGap.Contains(cell.x, cell.y);
    }
    EXPECT_TRUE(throughGap);
    EXPECT_EQ(attr->GetCell(20, 60)->type, 3u) << "the goal stands in the water";

    // Short enough for the fixed pool: one diagonal to (59,15), five right to (64,15), a diagonal
    // to (65,16) and five down.
    ASSERT_TRUE(Find(*attr, 58, 14, 65, 21));
    EXPECT_EQ(Route(m_path), "(58,14) 766666700000") << "round the hole";

    // The plateau's rim is a cliff all round: its top cannot be reached.
    EXPECT_FALSE(Find(*attr, testmap::kStartX, testmap::kStartY, 60, 60, true));
    EXPECT_FALSE(Find(*attr, testmap::kStartX, testmap::kStartY, 60, 60));
}

// The client's search against the plain one on random grids, both pools, one finder
// reused across grids of different sizes.
TEST_F(PathFinderTest, MatchesThePlainSearchOnRandomGrids) {
    // The seed is fixed and the values are taken with % straight from the generator, so each run
    // sees the same grids. Adding or moving a draw changes all the cases after it.
    std::mt19937 random(36);
    CPathFinder fixed;
    CPathFinder grid(true);
    int found = 0;
    for (int round = 0; round < 60; ++round) {
        // Sizes run from 8 to 37 on each side, and the blocked share from 0 to 39 percent.
        const int width = 8 + int(random() % 30);
        const int height = 8 + int(random() % 30);
        const int blockedPercent = int(random() % 40);
        testsupport::GatFile file = OpenGrid(width, height);
        for (auto& cell : file.cells) {
            const int roll = int(random() % 100);
            // With 30 percent blocked, a roll of 12 gives type 1, 13 gives type 5, 35 gives type 3
            // and 36 gives type 0. Both blocked types and the walkable type 3 therefore turn up.
            cell.type = roll < blockedPercent ? (roll % 2 == 0 ? 1u : 5u) : (roll % 7 == 0 ? 3u : 0u);
        }
        auto attr = LoadGrid(file);
        fixed.SetAttr(attr.get());
        grid.SetAttr(attr.get());
        for (int search = 0; search < 8; ++search) {
            // The start may fall on a blocked cell or on the goal itself. Neither is filtered out,
            // so both searches must agree on those cases too.
            const int sx = int(random() % unsigned(width));
            const int sy = int(random() % unsigned(height));
            const int gx = int(random() % unsigned(width));
            const int gy = int(random() % unsigned(height));
            const int subX = int(random() % 16);
            const int subY = int(random() % 16);
            const int ms = 100 + int(random() % 100);
            // Both pools get the same search. With the fixed pool the two sides must also run out
            // of nodes on the same searches, so nodes have to be taken in step.
            for (bool gridPool : {false, true}) {
                CPathFinder& finder = gridPool ? grid : fixed;
                // A new path each time, so cells left from an earlier search cannot be taken for
                // this one's result.
                CPathInfo path;
                const bool ok = finder.FindPath(kStart, sx, sy, subX, subY, gx, gy, ms, path);
                const ReferenceResult expected =
                    ReferenceFindPath(*attr, gridPool, kStart, sx, sy, subX, subY, gx, gy, ms);
                ASSERT_EQ(ok, expected.found) << round << "/" << search << " pool " << gridPool;
                // The plain search fills in its node count, start and cells only when it finds the
                // goal, so a failure has nothing more to compare.
                if (!ok) {
                    continue;
                }
                ++found;
                EXPECT_EQ(finder.GetNodeCount(), expected.nodeCount);
                EXPECT_FLOAT_EQ(path.GetStartX(), expected.startX);
                EXPECT_FLOAT_EQ(path.GetStartY(), expected.startY);
                // Must hold before the loop, which reads both lists by the same index.
                ASSERT_EQ(path.GetCells().size(), expected.cells.size());
                for (std::size_t i = 0; i < expected.cells.size(); ++i) {
                    const CPathCell& a = path.GetCells()[i];
                    const CPathCell& b = expected.cells[i];
                    ASSERT_TRUE(a.x == b.x && a.y == b.y && a.dir == b.dir && a.time == b.time)
                        << round << "/" << search << " cell " << i;
                }
            }
        }
    }
    // Guards against a test that passes because nearly every search fails. There are 60 * 8 * 2 =
    // 960 searches, as each pool counts separately.
    EXPECT_GT(found, 200) << "enough searches succeed to compare";
}

TEST_F(PathFinderTest, MatchesThePlainSearchAcrossTestmap) {
    auto attr = LoadTestmapGrid();
    CPathFinder grid(true);
    grid.SetAttr(attr.get());
    std::mt19937 random(7);
    for (int search = 0; search < 40; ++search) {
        // Goals run from 1 to 78 on both axes and may be blocked or out of reach; then both
        // searches must report failure.
        const int gx = 1 + int(random() % 78);
        const int gy = 1 + int(random() % 78);
        CPathInfo path;
        const bool ok = grid.FindPath(kStart, testmap::kStartX, testmap::kStartY, 8, 8, gx, gy, kMs, path);
        const ReferenceResult expected =
            ReferenceFindPath(*attr, true, kStart, testmap::kStartX, testmap::kStartY, 8, 8, gx, gy, kMs);
        ASSERT_EQ(ok, expected.found) << gx << "," << gy;
        if (ok) {
            ASSERT_EQ(path.GetCells().size(), expected.cells.size()) << gx << "," << gy;
            for (std::size_t i = 0; i < expected.cells.size(); ++i) {
                // Both paths begin at the same cell, so equal directions all along mean the same
                // route. Times are not compared here.
                EXPECT_EQ(path.GetCells()[i].dir, expected.cells[i].dir) << gx << "," << gy << " cell " << i;
            }
        }
    }
}

} // namespace
