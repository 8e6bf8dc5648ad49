// Ground areas sized by the launch parameter: the repainted square of map cells and the
// grid of grass animations.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/particles/catgrass_effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/evil_land_effect.h"
#include "effects/particles/ez2str_particle.h"
#include "effects/particles/multi_tex_particle.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "world/3d_ground15.h"

namespace fxtest {
namespace {

using Cell = std::pair<int, int>;

// Records what is drawn and supplies the two ground textures of the repainted square. The helpers
// turn the queued records back into map cells, so a test can compare sets of cells instead of
// vertices.
class GroundAreaTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        const std::vector<DWORD> pixels(64, 0xFF402020);
        m_env.WriteData("texture\\effect\\EVILLAND\\demonground.tga", WriteTga(8, 8, pixels));
        m_env.WriteData("texture\\effect\\EVILLAND\\demonground_alpha_translucent.tga", WriteTga(8, 8, pixels));
    }

    // The attribute cells whose ground the queued two-texture records cover, found by
    // their first corner's screen point.
    static std::set<Cell> DrawnCells(CGameMode& mode) {
        // Works backwards from the screen: for each queued record it tries the 8 by 8 cells and
        // keeps those whose first corner projects onto the record's first vertex. The camera must
        // be the same as when the record was drawn. Being a set, it counts a cell once even if two
        // records cover it.
        std::set<Cell> cells;
        // Both lists are searched, so the result does not depend on which of them the effect
        // chose.
        for (const auto list : {CRenderer::kTwoTex, CRenderer::kTwoTexTranslucent}) {
            for (const CMultiTexPrim* prim : g_renderer->GetTwoTexLists()[list]) {
                for (int y = 0; y < 8; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        C3dVector corners[4];
                        if (!mode.GetGround()->GetCellCorners(x, y, corners)) {
                            continue;
                        }
                        const ScreenPoint at = Project(corners[0].x, corners[0].y, corners[0].z);
                        // Vertex 0 is held against corner 0 alone, so this relies on the effect
                        // keeping the corner order of the cell.
                        if (std::fabs(prim->vertices[0].x - at.x) < 1e-3f &&
                            std::fabs(prim->vertices[0].y - at.y) < 1e-3f) {
                            cells.insert({x, y});
                        }
                    }
                }
            }
        }
        return cells;
    }
    // The cells from left and top, up to but not including left + side and top + side. It does no
    // cutting to the grid; a side of 0 gives an empty set.
    static std::set<Cell> Square(int left, int top, int side) {
        std::set<Cell> cells;
        for (int y = top; y < top + side; ++y) {
            for (int x = left; x < left + side; ++x) {
                cells.insert({x, y});
            }
        }
        return cells;
    }
};

TEST_F(GroundAreaTest, TheSquareCoversNByNCellsAroundTheEffectsCellCutToTheGrid) {
    // The low edge is the centre cell less half the side, rounded down: for side 4 around cell 4
    // that is 4 - 2 = 2, so cells 2 to 5 are covered. 1000000 squared does not fit an int, yet the
    // last two rows must still end at 8 * 8 = 64 tiles.
    const struct {
        int param;
        std::size_t tiles;
        std::set<Cell> cells;
    } cases[] = {
        {-1, 0, {}},
        {0, 0, {}},
        {1, 1, Square(4, 4, 1)},
        {4, 16, Square(2, 2, 4)},
        {1000000, 64, Square(0, 0, 8)},
        {INT_MAX, 64, Square(0, 0, 8)},
    };
    RunInGame([&](CGameMode& mode) {
        float x = 0.0f;
        float z = 0.0f;
        mode.CellToWorld(4, 4, &x, &z);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.param);
            CEvilLandEffect land;
            EXPECT_EQ(land.m_type, 1555);
            land.m_pos = C3dVector{x, 0.0f, z};
            land.m_param = c.param;
            land.Init();
            EXPECT_EQ(land.m_tiles.size(), c.tiles);
            // Empties the lists so that the squares of earlier cases are not counted with this
            // one.
            g_renderer->ClearLists();
            land.Render();
            // A square reaching past the grid draws only the cells the grid has.
            std::set<Cell> inside;
            for (const Cell& cell : c.cells) {
                if (cell.first < 8 && cell.second < 8) {
                    inside.insert(cell);
                }
            }
            EXPECT_EQ(DrawnCells(mode), inside);
            land.ReleaseParticles();
        }
    });
}

TEST_F(GroundAreaTest, EachTextureSpansTheWholeSquareOnceAndTheGroundLayerScrolls) {
    CEvilLandEffect land;
    land.m_param = 4;
    RunInGame([&](CGameMode&) {
        land.Init();
        ASSERT_EQ(land.m_tiles.size(), 16u);
        // Tiles are stored row by row, so row 2, column 1 of a square with side 4 is number 9. The
        // tile carries its column in m_data[2] and its row in m_data[3].
        const CMultiTexParticle& tile = *land.m_tiles[2 * 4 + 1]; // row 2, column 1
        EXPECT_EQ(tile.m_data[2], 1);
        EXPECT_EQ(tile.m_data[3], 2);
        // Each tile takes a quarter of the texture each way: column 1 runs from 1/4 to 2/4 and row
        // 2 from 2/4 to 3/4. The corners go along the near row first, then along the next one.
        const float expected[4][2] = {{0.25f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.5f, 0.75f}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(tile.m_uv0[k].u, expected[k][0]) << k;
            EXPECT_FLOAT_EQ(tile.m_uv0[k].v, expected[k][1]) << k;
            EXPECT_FLOAT_EQ(tile.m_uv1[k].u, expected[k][0]) << k;
            EXPECT_FLOAT_EQ(tile.m_uv1[k].v, expected[k][1]) << k;
        }
        EXPECT_NE(tile.m_tex0, tile.m_tex1);
        for (int tick = 0; tick < 10; ++tick) {
            land.Process();
        }
        // Ten ticks bring the scroll to 0.01, which is 0.001 a tick on average, along v only.
        for (const CMultiTexParticle* t : land.m_tiles) {
            EXPECT_NEAR(t->m_scrollV, 0.01f, 1e-6f);
            EXPECT_EQ(t->m_scrollU, 0.0f);
        }
        land.ReleaseParticles();
    });
}

TEST_F(GroundAreaTest, MovingTheOwnerMovesTheSquareCellByCellButNotTheGrass) {
    testsupport::StrFile grass;
    testsupport::StrLayer layer;
    layer.textures = {"blade.bmp"};
    testsupport::StrKey key;
    testsupport::StrKey last = key;
    last.frame = 3;
    layer.keys = {key, last};
    grass.layers = {layer, layer};
    WriteStr("su_catgrass\\su_catgrass.str", grass);
    // The manager is made for this test and destroyed at its end. Its effects are removed before
    // that, while the game is still there.
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([&](CGameMode& mode) {
        float x = 0.0f;
        float z = 0.0f;
        mode.CellToWorld(3, 4, &x, &z);
        CGameActor& owner = AddActor(mode, 700, x, z);
        CEffectMgr& effects = *CEffectMgr::GetInstance();
        auto* land = dynamic_cast<CEvilLandEffect*>(effects.LaunchEffect(700, 1555, x, 0.0f, z, 0, 2));
        auto* field = dynamic_cast<CCatgrassEffect*>(effects.LaunchEffect(700, 1125, x, 0.0f, z, 0, 1));
        ASSERT_NE(land, nullptr);
        ASSERT_NE(field, nullptr);
        // A parameter of 1 gives a grid of 5 by 5 animations.
        ASSERT_EQ(field->m_players.size(), 25u);
        const C3dVector planted = field->m_players[0]->m_pos;
        g_renderer->ClearLists();
        land->Render();
        // Side 2 around cell (3, 4) starts one cell lower each way, at (2, 3), and so covers
        // columns 2 and 3 and rows 3 and 4.
        EXPECT_EQ(DrawnCells(mode), Square(2, 3, 2)) << "an even side reaches one further to the low side";

        // Seven units bring the owner from column 3 into column 4, so the square's low edge goes
        // from 2 to 3 and its rows stay as they were.
        owner.m_pos.x += 7.0f; // one cell and a bit east
        effects.ProcessEffects();
        // Without clearing, the records of the first square would still be found and the set would
        // hold six cells instead of four.
        g_renderer->ClearLists();
        land->Render();
        EXPECT_EQ(DrawnCells(mode), Square(3, 3, 2));
        EXPECT_EQ(field->m_players[0]->m_pos.x, planted.x) << "the grass stays where it was planted";
        EXPECT_EQ(field->m_players[0]->m_pos.z, planted.z);
        effects.RemoveAllEffects();
    });
    CEffectMgr::DestroyInstance();
}

TEST_F(GroundAreaTest, TheGrassGridFollowsTheParameterAndLoops) {
    testsupport::StrFile grass;
    testsupport::StrLayer layer;
    layer.textures = {"blade.bmp"};
    testsupport::StrKey key;
    testsupport::StrKey last = key;
    // The last key comes at frame 3, so the animation is over long before the 20 ticks below and
    // has to start again.
    last.frame = 3;
    layer.keys = {key, last};
    grass.layers = {layer, layer};
    WriteStr("su_catgrass\\su_catgrass.str", grass);
    // The side grows by two for every second step of the parameter: 1 and 2 give 5, 3 and 4 give
    // 7, 5 gives 9. Values outside 1 to 5 plant nothing.
    const struct {
        int param;
        int side;
    } cases[] = {{-1, 0}, {0, 0}, {1, 5}, {2, 5}, {3, 7}, {4, 7}, {5, 9}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        CCatgrassEffect field;
        EXPECT_EQ(field.m_type, -1);
        field.m_pos = C3dVector{100.0f, -3.0f, 50.0f};
        field.m_param = c.param;
        field.Init();
        EXPECT_EQ(field.m_gridSize, c.side);
        ASSERT_EQ(field.m_players.size(), static_cast<std::size_t>(c.side * c.side));
        if (c.side == 0) {
            continue;
        }
        // The whole division leaves the middle column on the effect itself: side 5 gives 2 * 5 =
        // 10, so x runs from 90 to 110.
        const float reach = static_cast<float>(c.side / 2) * 5.0f;
        const CEZ2STRParticle& first = *field.m_players.front();
        const CEZ2STRParticle& second = *field.m_players[1];
        const CEZ2STRParticle& lastOne = *field.m_players.back();
        EXPECT_EQ(first.m_pos.x, 100.0f - reach);
        EXPECT_EQ(first.m_pos.z, 50.0f - reach);
        EXPECT_EQ(second.m_pos.x, 105.0f - reach) << "columns inside rows, 5 apart";
        EXPECT_EQ(second.m_pos.z, 50.0f - reach);
        EXPECT_EQ(lastOne.m_pos.x, 100.0f + reach);
        EXPECT_EQ(lastOne.m_pos.z, 50.0f + reach);
        EXPECT_EQ(first.m_pos.y, -3.0f);
        EXPECT_EQ(first.m_loop, 1);
        EXPECT_EQ(first.m_strName, "su_catgrass\\su_catgrass.str");
        for (int tick = 0; tick < 20; ++tick) {
            field.Process();
        }
        // The age counts on through the restarts, while the animation frame checked below falls
        // back with each of them.
        EXPECT_EQ(first.m_age, 20);
        EXPECT_NE(first.m_life, -1.0f) << "a looping animation does not end";
        EXPECT_LT(first.m_strFrame, 20) << "started over";
        field.ReleaseParticles();
    }
}

} // namespace
} // namespace fxtest
