// The game mode's conversions between attribute cells and world points, on testmap's
// 80 x 80 grid of 5-unit cells centred on the origin.
#include <gtest/gtest.h>

#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/ground_fixture.h"
#include "world/model_fixture.h"

namespace {

class GameModeCells : public worldtest::GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        StartRecording(320, 240);
        for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
    }
};

TEST_F(GameModeCells, WorldPointsFallIntoTheCellUnderThemEvenWestOfTheGrid) {
    worldtest::RunInGameMode([](CGameMode& mode) {
        ASSERT_TRUE(mode.IsMapLoaded());
        const struct {
            float x, z;
            int cellX, cellY;
        } cases[] = {
            {0.0f, 0.0f, 40, 40},       {-200.0f, -200.0f, 0, 0}, {-0.1f, 4.9f, 39, 40},
            {199.9f, 5.0f, 79, 41},     {-200.5f, 0.0f, -1, 40}, // floor, not truncation
            {-212.0f, 400.0f, -3, 120},                          // off the grid: not clamped
        };
        for (const auto& c : cases) {
            int x = 0;
            int y = 0;
            mode.WorldToCell(c.x, c.z, &x, &y);
            EXPECT_EQ(x, c.cellX) << c.x;
            EXPECT_EQ(y, c.cellY) << c.z;
        }
        // A cell's centre comes back to the cell.
        for (int cell : {0, 17, 40, 79}) {
            float wx = 0.0f;
            float wz = 0.0f;
            mode.CellToWorld(cell, 79 - cell, &wx, &wz);
            int x = -1;
            int y = -1;
            mode.WorldToCell(wx, wz, &x, &y);
            EXPECT_EQ(x, cell);
            EXPECT_EQ(y, 79 - cell);
        }
    });
}

} // namespace
