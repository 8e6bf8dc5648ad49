/*
 * Checks how a particle's four corners become one queued primitive: transformed, placed before the
 * camera, projected, coloured and given texture coordinates. The bodies read vertices back from
 * the recorded lists or from the particle's m_prim, which is the same object, and compare them
 * with points from Project. Drawing needs the view of a running game mode, so those cases go
 * through RunInGame, while tests of plain fields call the particle directly. The lists are emptied
 * when a body starts and not between calls, so several quads in one body add up.
 */
#include <gtest/gtest.h>

#include "effects/particle_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/particle.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "platform/d3d/d3d_layer.h"

namespace {

using fxtest::Project;
using fxtest::ScreenPoint;

class Quads : public fxtest::ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        StartRecording();
    }
};

void ExpectAt(const CScreenVertex& v, const ScreenPoint& p, const char* what) {
    EXPECT_NEAR(v.x, p.x, 1e-3f) << what;
    EXPECT_NEAR(v.y, p.y, 1e-3f) << what;
    // The tolerance is much tighter than for pixels because the values are near 0.01: depths of
    // 100 and 101 differ by just 0.0001 here.
    EXPECT_NEAR(v.rhw, p.rhw, 1e-7f) << what;
}

// At longitude 0 the first corner is (10 - 1, -20 + 1, 0 + 1) = (9, -19, 1). At 180 the x and z
// offsets change sign and y stays, which gives (11, -19, -1).
TEST_F(Quads, ABillboardFacesTheCameraAtItsPositionAndTurnsWithTheLongitude) {
    struct Case {
        float longitude;
        // Expected view-space corner points (top-left, top-right, bottom-left, bottom-right).
        float x[4], y[4], z[4];
    };
    // The particle at (10, -20, 0); corners (+-1, +-1, 1). Turned half way round, the
    // quad's corners swap sides and their depth changes sign.
    const Case cases[] = {
        {0.0f, {9, 11, 9, 11}, {-19, -19, -21, -21}, {1, 1, 1, 1}},
        {180.0f, {11, 9, 11, 9}, {-19, -19, -21, -21}, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        RunInGame(
            [&](CGameMode&) {
                CParticle* p = NewParticle(C3dVector{10.0f, -20.0f, 0.0f}, 1);
                p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
                ASSERT_EQ(Queued().size(), 1u);
                const CRenderPrim* prim = Queued()[0];
                // The list refers to the particle's own primitive, so the particle has to stay
                // allocated until the checks are done.
                EXPECT_EQ(prim, &p->m_prim);
                ASSERT_EQ(prim->vertexCount, 4);
                // Five is Direct3D's triangle strip: vertices 0, 1, 2 and then 1, 2, 3 cover the
                // quad, which is why the corners run top-left, top-right, bottom-left,
                // bottom-right.
                EXPECT_EQ(prim->primitiveType, 5);
                for (int i = 0; i < 4; ++i) {
                    ExpectAt(prim->vertices[i], Project(c.x[i], c.y[i], c.z[i]), "corner");
                }
                FreeParticle(p);
            },
            c.longitude);
    }
}

// The far-off position and the longitude of 90 would each shift the corners if they were applied;
// the expected points are the bare corner values.
TEST_F(Quads, WithoutBillboardTheCornersStandInTheWorldAndThePositionIsIgnored) {
    RunInGame(
        [&](CGameMode&) {
            CParticle* p = NewParticle(C3dVector{500.0f, 500.0f, 500.0f}, 1);
            SParticleDrawParams params;
            params.noBillboard = 1;
            p->Draw(params);
            ASSERT_EQ(Queued().size(), 1u);
            const CScreenVertex* v = Queued()[0]->vertices;
            ExpectAt(v[0], Project(-1.0f, 1.0f, 1.0f), "top-left");
            ExpectAt(v[3], Project(1.0f, -1.0f, 1.0f), "bottom-right");
            FreeParticle(p);
        },
        90.0f);
}

TEST_F(Quads, CornersTakeTheColourAndTheUVsByTheCornerTable) {
    // A device without vertex fog: the renderer keeps the specular the corners carry.
    platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& caps) { caps.dpcTriCaps.dwRasterCaps &= ~0x80u; });
    RunInGame([&](CGameMode&) {
        CParticle* p = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 0x101);
        p->SetColor(0x10, 0x20, 0x30);
        p->m_alpha = 0x80;
        p->SetTexture("effect\\spark.bmp");
        p->m_srcBlend = 2;
        p->m_destBlend = 6;
        p->RenderQuad(0, 0.1f, 0.9f, 0.2f, 0.8f, 1, 1);
        // The creation flags select the list. With one entry in all, Queued()[0] below is the
        // entry counted here.
        ASSERT_EQ(g_renderer->GetLists()[CRenderer::ListForFlags(0x101)].size(), 1u);
        const CRenderPrim* prim = Queued()[0];
        // The four numbers passed to RenderQuad are top v, bottom v, left u, right u, so top-left
        // gets (0.2, 0.1) and bottom-right (0.8, 0.9).
        const float u[4] = {0.2f, 0.8f, 0.2f, 0.8f};
        const float v[4] = {0.1f, 0.1f, 0.9f, 0.9f};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(prim->vertices[i].u, u[i]) << i;
            EXPECT_EQ(prim->vertices[i].v, v[i]) << i;
            // Packed as alpha, red, green, blue from the highest byte down: 0x80, 0x10, 0x20,
            // 0x30.
            EXPECT_EQ(prim->vertices[i].diffuse, 0x80102030u) << i;
            EXPECT_EQ(prim->vertices[i].specular, 0xFF000000u) << i;
        }
        EXPECT_EQ(prim->texture, p->m_texture);
        // A second lookup by name must return the very same object, so textures can be compared by
        // pointer.
        EXPECT_EQ(prim->texture, g_TexMgr.GetTexture("effect\\spark.bmp", 0));
        EXPECT_EQ(prim->srcBlend, 2);
        EXPECT_EQ(prim->destBlend, 6);
        EXPECT_EQ(prim->flag, 1);
        EXPECT_EQ(g_renderer->IsVertexFog(), 0);
        FreeParticle(p);
    });
}

TEST_F(Quads, DepthComesFromTheBiasedRhwOrIsZero) {
    RunInGame([&](CGameMode&) {
        CParticle* p = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
        p->m_depthBias = 0.5f;
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        // The bias is added after the division by depth: the corner's z of 1 plus the camera
        // distance gives 1 / 101, and the sum is about 0.5099.
        const float rhw = 1.0f / 101.0f + 0.5f;
        const CScreenVertex& biased = p->m_prim.quad[0];
        EXPECT_NEAR(biased.rhw, rhw, 1e-6f);
        // Near plane 10, far 1,500: depth = (1 / rhw - 10) x 1500 / 1490 x rhw.
        EXPECT_NEAR(biased.z, (1.0f / rhw - 10.0f) * (1500.0f / 1490.0f) * rhw, 1e-5f);

        p->m_depthBias = 0.0f;
        // A zero as the last argument turns the depth off, while rhw is still computed.
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 0);
        for (const CScreenVertex& v : p->m_prim.quad) {
            EXPECT_EQ(v.z, 0.0f);
            EXPECT_NEAR(v.rhw, 1.0f / 101.0f, 1e-7f);
        }
        FreeParticle(p);
    });
}

// Skipping depends on the corner coordinates alone. Alpha plays no part, so a fully transparent
// quad still takes up an entry.
TEST_F(Quads, AQuadWithEveryCornerAtZeroIsSkippedButAnInvisibleOneIsQueued) {
    RunInGame([&](CGameMode&) {
        CParticle* hidden = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
        for (CScreenVertex& corner : hidden->m_corners) {
            corner.x = corner.y = corner.z = 0.0f;
        }
        hidden->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        EXPECT_TRUE(Queued().empty());

        hidden->m_corners[3].z = 0.001f; // one coordinate off zero is enough
        hidden->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        EXPECT_EQ(Queued().size(), 1u);

        CParticle* clear = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
        clear->m_alpha = 0;
        clear->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        // The earlier quad is still in the lists, so the transparent one makes two.
        ASSERT_EQ(Queued().size(), 2u);
        EXPECT_EQ(clear->m_prim.quad[0].diffuse >> 24, 0u);
        FreeParticle(hidden);
        FreeParticle(clear);
    });
}

TEST_F(Quads, ColourComponentsKeepTheirLowBytesWhenPackedWithoutSpillingIntoTheirNeighbours) {
    struct Case {
        int alpha, red, green, blue;
        DWORD packed;
    };
    // Each component is cut to its low byte, not clamped: -40 becomes 216 (0xD8), 300 becomes 44
    // (0x2C), -1000 becomes 24 (0x18), 700 becomes 188 (0xBC) and 256 becomes 0. A negative value
    // must not set bits in the bytes above it.
    const Case cases[] = {
        {255, 255, 255, 255, 0xFFFFFFFF}, {128, 1, 2, 3, 0x80010203},    {0, 0, 0, 0, 0x00000000},
        {-40, 10, 20, 30, 0xD80A141E},    {300, 10, 20, 30, 0x2C0A141E}, {200, -1000, 256, 700, 0xC81800BC},
        {255, 0x1FF, 0, -5, 0xFFFF00FB},
    };
    RunInGame([&](CGameMode&) {
        CParticle* p = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
        for (const Case& c : cases) {
            p->m_alpha = c.alpha;
            // The colour fields are 16 bits wide; the values in the table fit, so the cast changes
            // none of them and the cut to a byte is left to the packing.
            p->m_red = static_cast<std::int16_t>(c.red);
            p->m_green = static_cast<std::int16_t>(c.green);
            p->m_blue = static_cast<std::int16_t>(c.blue);
            p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
            // Each call rewrites the particle's own quad, so this reads the current case although
            // the list keeps growing.
            EXPECT_EQ(p->m_prim.quad[2].diffuse, c.packed)
                << c.alpha << " " << c.red << " " << c.green << " " << c.blue;
        }
        FreeParticle(p);
    });
}

TEST_F(Quads, SetColorKeepsEveryComponentGivenAsMinusOne) {
    CParticle* p = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
    p->SetColor(10, 20, 30);
    p->SetColor(-1, 128, -1);
    EXPECT_EQ(p->m_red, 10);
    EXPECT_EQ(p->m_green, 128);
    EXPECT_EQ(p->m_blue, 30);
    p->SetColor(0xFFFF, -1, 0x1FFFF); // the same as -1 in 16 bits
    EXPECT_EQ(p->m_red, 10);
    EXPECT_EQ(p->m_blue, 30);
    FreeParticle(p);
}

TEST_F(Quads, ResetCornersRewritesOnlyThePositions) {
    CParticle* p = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
    // The order is top v, bottom v, left u, right u, as in RenderQuad: corner 1 (top-right) gets u
    // = 1.0 and corner 2 (bottom-left) gets v = 0.75.
    p->SetCornerUV(0.25f, 0.75f, 0.5f, 1.0f);
    for (CScreenVertex& corner : p->m_corners) {
        // Nine is no default coordinate, so a corner that the reset misses would stand out.
        corner.x = corner.y = corner.z = 9.0f;
    }
    p->ResetCorners();
    EXPECT_EQ(p->m_corners[1].x, 1.0f);
    EXPECT_EQ(p->m_corners[1].y, 1.0f);
    EXPECT_EQ(p->m_corners[2].x, -1.0f);
    EXPECT_EQ(p->m_corners[2].y, -1.0f);
    EXPECT_EQ(p->m_corners[2].z, 1.0f);
    EXPECT_EQ(p->m_corners[1].u, 1.0f);
    EXPECT_EQ(p->m_corners[2].v, 0.75f);
    FreeParticle(p);
}

TEST_F(Quads, OutsideTheGameModeThereIsNoCameraAndNothingIsQueued) {
    // RunInGame normally empties the lists; without it the test has to do so itself.
    g_renderer->ClearLists();
    CParticle* p = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
    p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    EXPECT_TRUE(Queued().empty());
    FreeParticle(p);
}

} // namespace
