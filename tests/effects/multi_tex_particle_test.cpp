/*
 * Checks how a particle with two textures is drawn on one cell of the ground grid. AllocVertices
 * sets up the particle's vertices, the test fills in textures, coordinates and scroll, and
 * RenderOnCell projects the cell's corners and queues the primitive in the renderer's two-texture
 * list. The tests read that list instead of pixels. It holds a pointer to the particle's own
 * primitive, so a particle is freed only after the list has been looked at. The drawing tests need
 * a loaded map and therefore run inside the game mode.
 */
#include <gtest/gtest.h>

#include "effects/particle_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/multi_tex_particle.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/3d_ground15.h"
#include "world/view.h"

namespace {

class GroundCells : public fxtest::ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        StartRecording();
    }
};

TEST_F(GroundCells, AllocVerticesGivesWhiteZeroVertices) {
    CMultiTexParticle* p = NewMultiTexParticle(C3dVector{0.0f, 0.0f, 0.0f}, 0);
    p->AllocVertices(6);
    ASSERT_EQ(p->m_groundPrim.vertexCount, 6);
    for (int i = 0; i < 6; ++i) {
        const CScreenVertex2& v = p->m_groundPrim.vertices[i];
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
        EXPECT_EQ(v.specular, 0xFFFFFFFFu);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.u1, 0.0f);
    }
    // A second call with a smaller number must lower the count, not keep the larger one.
    p->AllocVertices(4);
    EXPECT_EQ(p->m_groundPrim.vertexCount, 4);
    FreeParticle(p);
}

TEST_F(GroundCells, ACellOfTheGridIsDrawnWithBothLayersJustInFrontOfTheGround) {
    RunInGame([&](CGameMode& mode) {
        ASSERT_TRUE(mode.IsMapLoaded());
        CMultiTexParticle* p = NewMultiTexParticle(C3dVector{0.0f, 0.0f, 0.0f}, 0);
        p->AllocVertices(4);
        p->m_tex0 = g_TexMgr.GetTexture("effect\\decal.bmp", 0);
        p->m_tex1 = g_TexMgr.GetTexture("effect\\mask.bmp", 0);
        // Bit 0 of k selects the column and bit 1 the row, so the corners run (0,0), (1,0), (0,1),
        // (1,1). The second layer uses other scales, 0.5 and 0.25, so that mixed-up layers would
        // show.
        for (int k = 0; k < 4; ++k) {
            p->m_uv0[k].Set(static_cast<float>(k & 1), static_cast<float>(k >> 1));
            p->m_uv1[k].Set(0.5f * static_cast<float>(k & 1), 0.25f * static_cast<float>(k >> 1));
        }
        // The scroll moves the first layer only. At corner 3, u0 and v0 become 1.125 and 0.5,
        // while u1 and v1 stay at 0.5 and 0.25.
        p->m_scrollU = 0.125f;
        p->m_scrollV = -0.5f;
        p->RenderOnCell(2, 5);

        const auto& list = g_renderer->GetTwoTexLists()[CRenderer::kTwoTex];
        ASSERT_EQ(list.size(), 1u);
        const CMultiTexPrim* prim = list[0];
        EXPECT_EQ(prim, &p->m_groundPrim);
        EXPECT_EQ(prim->texture0, p->m_tex0);
        EXPECT_EQ(prim->texture1, p->m_tex1);
        EXPECT_EQ(prim->vertexCount, 4);
        EXPECT_EQ(prim->primitiveType, 5);

        C3dVector corners[4];
        ASSERT_TRUE(mode.GetGround()->GetCellCorners(2, 5, corners));
        // Attribute cells are half a ground cell wide, the grid centred on the origin.
        const float half = mode.GetGround()->cellSize / 2.0f;
        // The grid has 8 x 8 cells, so its middle is at index 4. Cell (2, 5) begins two half cells
        // left of the origin in x and ends two half cells beyond it in z.
        EXPECT_EQ(corners[0].x, (2 - 4) * half);
        EXPECT_EQ(corners[3].z, (5 - 4 + 1) * half);
        for (int k = 0; k < 4; ++k) {
            const CScreenVertex2& v = prim->vertices[k];
            const fxtest::ScreenPoint at = fxtest::Project(corners[k].x, corners[k].y, corners[k].z);
            EXPECT_NEAR(v.x, at.x, 1e-3f) << k;
            EXPECT_NEAR(v.y, at.y, 1e-3f) << k;
            EXPECT_NEAR(v.rhw, at.rhw, 1e-7f) << k;
            // Depth runs from 0 at distance 10 to 1 at 1500, less 1/32768 to keep the cell in
            // front of the ground it lies on. At distance 100 that is 90 x 1.00671 / 100 =
            // 0.90604, drawn at 0.90601.
            EXPECT_NEAR(v.z, (1.0f / at.rhw - 10.0f) * (1500.0f / 1490.0f) * at.rhw - 1.0f / 32768.0f, 1e-6f) << k;
            EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
            EXPECT_FLOAT_EQ(v.u0, static_cast<float>(k & 1) + 0.125f);
            EXPECT_FLOAT_EQ(v.v0, static_cast<float>(k >> 1) - 0.5f);
            EXPECT_FLOAT_EQ(v.u1, 0.5f * static_cast<float>(k & 1));
            EXPECT_FLOAT_EQ(v.v1, 0.25f * static_cast<float>(k >> 1));
        }
        FreeParticle(p);
    });
}

TEST_F(GroundCells, CellsOutsideTheGridOrTooFewVerticesDrawNothing) {
    RunInGame([&](CGameMode&) {
        CMultiTexParticle* p = NewMultiTexParticle(C3dVector{0.0f, 0.0f, 0.0f}, 0);
        p->AllocVertices(4);
        // Valid indexes are 0 to 7. The cases step just past each edge, past both at once, and far
        // outside.
        const int outside[][2] = {{-1, 0}, {0, -1}, {8, 0}, {0, 8}, {8, 8}, {1000, 3}};
        for (const auto& cell : outside) {
            p->RenderOnCell(cell[0], cell[1]);
            EXPECT_TRUE(g_renderer->GetTwoTexLists()[CRenderer::kTwoTex].empty()) << cell[0] << ", " << cell[1];
        }
        // The same particle does draw here, so it was the cell and not an unfinished particle that
        // kept the list empty above.
        p->RenderOnCell(7, 7);
        EXPECT_EQ(g_renderer->GetTwoTexLists()[CRenderer::kTwoTex].size(), 1u) << "the last cell of the 8 x 8 grid";

        // Removes the primitive just queued, so that the empty list below speaks for the second
        // particle alone.
        g_renderer->ClearLists();
        CMultiTexParticle* bare = NewMultiTexParticle(C3dVector{0.0f, 0.0f, 0.0f}, 0);
        // One vertex short of the four corners. Cell (1, 1) lies inside the grid, which leaves the
        // vertex count as the only reason not to draw.
        bare->AllocVertices(3);
        bare->RenderOnCell(1, 1);
        EXPECT_TRUE(g_renderer->GetTwoTexLists()[CRenderer::kTwoTex].empty());
        FreeParticle(p);
        FreeParticle(bare);
    });
}

} // namespace
