// Cells and world points, the cell queries and the approach-cell search on a small grid
// with a wall, and the packed positions.
#include <gtest/gtest.h>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "game_mode_fixture.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

using gamemodetest::GameModeTest;

constexpr int kSize = 16; // attribute cells a side
constexpr int kWallX = 8;

// A 16 x 16 grid, open but for a wall down column 8, with a gap in its last two rows
// unless `sealed`.
void WriteWalledMap(const testsupport::ClientEnv& env, const char* name, bool sealed) {
    testsupport::MapFiles map = testsupport::MakeHillMap(name, kSize / 2, kSize / 2);
    map.attr = testsupport::MakeFlatGat(kSize, kSize, 0.0f, 0);
    for (int y = 0; y < kSize - (sealed ? 0 : 2); ++y) {
        map.attr.cells[static_cast<std::size_t>(kWallX + y * kSize)].type = 1;
    }
    map.attr.cells[static_cast<std::size_t>(3 + 3 * kSize)].type = 5;
    for (const auto& [path, bytes] : map.Write()) {
        env.WriteData(path, bytes);
    }
}

// The world's player standing on the cell.
CPlayer* StandOn(CGameMode& mode, int x, int y) {
    if (mode.GetPlayer() == nullptr) {
        mode.GetWorld()->CreatePlayer();
    }
    CPlayer* player = mode.GetPlayer();
    mode.CellToWorld(x, y, &player->m_pos.x, &player->m_pos.z);
    player->m_cellX = x;
    player->m_cellY = y;
    return player;
}

TEST(PackedPositions, CellsAndDirectionsPackBigEndianInTenAndFourBits) {
    const struct {
        int x, y, dir;
        BYTE bytes[3];
    } cases[] = {
        {0, 0, 0, {0x00, 0x00, 0x00}}, {150, 180, 3, {0x25, 0x8B, 0x43}},        {1023, 1023, 15, {0xFF, 0xFF, 0xFF}},
        {1, 2, 7, {0x00, 0x40, 0x27}}, {1024 + 5, 16, 0x17, {0x01, 0x41, 0x07}}, // bits past the field fall off
    };
    for (const auto& c : cases) {
        BYTE out[3] = {0xAA, 0xAA, 0xAA};
        EncodePosDir(c.x, c.y, c.dir, out);
        EXPECT_EQ(out[0], c.bytes[0]) << c.x << "," << c.y;
        EXPECT_EQ(out[1], c.bytes[1]) << c.x << "," << c.y;
        EXPECT_EQ(out[2], c.bytes[2]) << c.x << "," << c.y;
    }
    BYTE move[6] = {};
    EncodeMove(150, 180, 151, 183, 8, 4, move);
    const BYTE expected[6] = {0x25, 0x8B, 0x42, 0x5C, 0xB7, 0x84};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(move[i], expected[i]) << i;
    }
}

TEST(GameModeAngles, AnglesTurnIntoEightDirections) {
    const struct {
        float angle;
        int direction;
    } cases[] = {{-180.0f, 0}, {-136.0f, 0}, {-135.5f, 1}, {-135.0f, 1}, {-90.0f, 2}, {-1.0f, 3}, {0.0f, 4},
                 {44.9f, 4},   {45.0f, 5},   {90.0f, 6},   {135.0f, 7},  {179.9f, 7}, {180.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CGameMode::AngleToDirection(c.angle), c.direction) << c.angle;
    }
}

TEST_F(GameModeTest, CellsAndWorldPointsUseTheGridsHalfAndSixteenths) {
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
    gamemodetest::RunInGameMode(
        [&](CGameMode& mode) {
            ASSERT_TRUE(mode.IsMapLoaded());
            ASSERT_EQ(mode.GetAttrWidth(), 80);
            float x = 0.0f;
            float z = 0.0f;
            mode.CellToWorld(0, 0, &x, &z);
            EXPECT_FLOAT_EQ(x, -197.5f);
            EXPECT_FLOAT_EQ(z, -197.5f);
            int cx = -1;
            int cy = -1;
            int sx = -1;
            int sy = -1;
            mode.WorldToSubCell(x, z, &cx, &cy, &sx, &sy);
            EXPECT_EQ(cx, 0);
            EXPECT_EQ(cy, 0);
            EXPECT_EQ(sx, 8);
            EXPECT_EQ(sy, 8);
            mode.SubCellToWorld(10, 20, 8, 8, &x, &z);
            float cellX = 0.0f;
            float cellZ = 0.0f;
            mode.CellToWorld(10, 20, &cellX, &cellZ);
            EXPECT_FLOAT_EQ(x, cellX) << "sub-cell 8 is the centre";
            EXPECT_FLOAT_EQ(z, cellZ);
            // West of the grid the sixteenths keep the sign of their remainder.
            mode.WorldToSubCell(-201.0f, 0.0f, &cx, &cy, &sx, &sy);
            EXPECT_EQ(cx, -1);
            EXPECT_EQ(sx, 12);
            EXPECT_EQ(mode.GetCellType(-1, 0), 1);
            EXPECT_EQ(mode.GetCellType(80, 0), 1);
            EXPECT_TRUE(CGameMode::IsWithinCellRange(5, 5, 8, 2, 3));
            EXPECT_FALSE(CGameMode::IsWithinCellRange(5, 5, 9, 5, 3));
            StandOn(mode, 17, 33);
            EXPECT_EQ(mode.GetLocationText(), "Location: testmap ( 17 , 33 )");
        },
        "testmap.rsw");
}

TEST_F(GameModeTest, TheApproachCellIsTheFirstFreeProbeOnTheLineWithAPath) {
    WriteWalledMap(m_env, "walled", false);
    gamemodetest::RunInGameMode(
        [&](CGameMode& mode) {
            ASSERT_TRUE(mode.IsMapLoaded());
            ASSERT_EQ(mode.GetCellType(kWallX, 4), 1);
            StandOn(mode, 4, 8);
            const struct {
                int tx, ty;
                bool found;
                int x, y;
            } cases[] = {
                {12, 8, true, 12, 8}, // free and reachable through the gap: the target itself
                {8, 8, true, 9, 8},   // on the wall: the next probe (+1, 0)
                {4, 2, true, 4, 2},   // same column: the walk runs along y
                {4, 8, false, 4, 8},  // the player's own cell
                {3, 3, true, 4, 3},   // unreachable type 5: the next probe
            };
            for (const auto& c : cases) {
                int x = c.tx;
                int y = c.ty;
                EXPECT_EQ(mode.FindApproachCell(&x, &y), c.found) << c.tx << "," << c.ty;
                EXPECT_EQ(x, c.x) << c.tx << "," << c.ty;
                EXPECT_EQ(y, c.y) << c.tx << "," << c.ty;
            }
            // An actor cell entry without an actor in the world occupies the cell.
            mode.m_actorCells[77] = {12, 8};
            EXPECT_TRUE(mode.IsCellOccupied(12, 8));
            int x = 12;
            int y = 8;
            ASSERT_TRUE(mode.FindApproachCell(&x, &y));
            EXPECT_EQ(x, 13);
            // An actor that lets others pass does not.
            auto* ghost = AddActor(mode, 77, 0.0f, 0.0f);
            ghost->m_effectState = 0x2;
            EXPECT_FALSE(mode.IsCellOccupied(12, 8));
            EXPECT_TRUE(mode.CanMoveToCell(12, 8));
            EXPECT_FALSE(mode.CanMoveToCell(kWallX, 4));
            EXPECT_FALSE(mode.CanMoveToCell(4, 8)) << "the player's cell";
        },
        "walled.rsw");
}

TEST_F(GameModeTest, BehindASealedWallNoApproachCellIsTried) {
    WriteWalledMap(m_env, "sealed", true);
    gamemodetest::RunInGameMode(
        [&](CGameMode& mode) {
            ASSERT_TRUE(mode.IsMapLoaded());
            StandOn(mode, 4, 8);
            int x = 12;
            int y = 8;
            EXPECT_FALSE(mode.FindApproachCell(&x, &y));
            EXPECT_EQ(x, 12) << "left unchanged";
            EXPECT_FALSE(mode.CanMoveToCell(12, 8));
            EXPECT_TRUE(mode.CanMoveToCell(6, 12));
        },
        "sealed.rsw");
}

} // namespace
