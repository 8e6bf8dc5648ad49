// The ground decal circle, spinning box, halo ring and spinning plate (112, 114, 129,
// 143), through the game mode's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/3d_ground15.h"

namespace fxtest {
namespace {

// Launches four ground primitives one at a time, sets their scratch values by hand, steps them by
// whole frames and checks both the new values and what was drawn. Starting values often sit one
// step before a turning point, so a single frame shows the wrap or the limit. The box, ring and
// plate are checked through the primitive's own triangles, but the magic circle is drawn outside
// them and is counted by texture and alpha. Tests that loop over cases end all primitives after
// each one, so the next count starts from nothing.
class GroundPanelTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) {
        CEffectPrim* prim = LaunchFor(mode, primId, 5000);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 4.0f;
        return prim;
    }
    // The ground decals of the magic circle drawn in the last frame.
    int CircleDecals(const CGameMode& mode) const {
        const CTexture* texture = g_TexMgr.GetTexture("effect\\magic_target.tga", 0);
        const auto drawn = DrawnOutsidePrims(mode);
        // A decal counts if it has the circle's texture, four vertices and a first vertex with
        // alpha 0xAA or 0x55. The two alphas take in both coats of paint, so each covered cell
        // adds two.
        return static_cast<int>(std::count_if(drawn.begin(), drawn.end(), [&](const DrawnPrim* p) {
            return p->texture == texture && p->vertices.size() == 4 &&
                   ((p->vertices[0].diffuse >> 24) == 0xAA || (p->vertices[0].diffuse >> 24) == 0x55);
        }));
    }
};

TEST_F(GroundPanelTest, MagicCirclePaintsSevenBySevenCellsTwiceAndStopsAtTheMapsEdge) {
    RunInGame([&](CGameMode& mode) {
        const C3dGround15* ground = mode.GetGround();
        ASSERT_NE(ground, nullptr);
        struct Case {
            int cellX, cellY;
            int decals;
        };
        // Each ground square is two cells wide and two deep, so the last cell index is twice the
        // size less one.
        const int lastX = 2 * ground->width - 1;
        const int lastY = 2 * ground->height - 1;
        // In the middle every cell; at a corner only the 4 x 4 cells on the ground.
        const Case cases[] = {{ground->width, ground->height, 98}, {0, 0, 32}, {lastX, lastY, 32}, {1, lastY, 40}};
        // Counted before any launch, to show that the map itself draws nothing the filter would
        // take for a circle.
        const int before = [&] {
            Frame(mode, 1);
            return CircleDecals(mode);
        }();
        EXPECT_EQ(before, 0);
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 112);
            float x = 0.0f, z = 0.0f;
            mode.CellToWorld(c.cellX, c.cellY, &x, &z);
            prim->m_pos = C3dVector{x, 0.0f, z};
            // One frame adds one degree, so the check lands exactly on 90.
            prim->m_scratch[0].angle = 89;
            Frame(mode, 1);
            EXPECT_EQ(prim->m_scratch[0].angle, 90);
            EXPECT_FLOAT_EQ(prim->m_scratch[0].height, 2.0f) << "zoomed by 2 at angle 90";
            EXPECT_EQ(CircleDecals(mode), c.decals) << c.cellX << ", " << c.cellY;
            EXPECT_EQ(DrawnTriangles(mode), 0);
            EndAll(mode);
        }
    });
}

TEST_F(GroundPanelTest, SpinBoxDrawsSixShadedFacesEvenAtAlphaZero) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 114);
        PrimScratch& e = prim->m_scratch[0];
        // Alpha rises by 2 a frame, so it is 0 after the first, and the box must still be drawn.
        e.alpha = -2;
        e.flags[0] = 40;
        e.tilt = 269; // sin 270 = -1: the box at 0.8 of its size
        // Wraps to 0 in the same frame, which puts the first corner straight along x.
        e.angle = 359;
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 0);
        ASSERT_EQ(DrawnTriangles(mode), 12);
        const std::uint32_t blues[] = {250, 220, 190, 130, 160, 250};
        for (int q = 0; q < 6; ++q) {
            // Triangles come in pairs, so 2 * q is the first of face q. Red and green are both the
            // 40 set in flags[0], and only blue changes from face to face.
            EXPECT_EQ(RgbOf(*prim, 2 * q), (40u << 16) | (40u << 8) | blues[q]) << q;
        }
        EXPECT_NEAR(e.points[2].x, 3.2f, 1e-4f) << "C0 at angle 0, radius 0.8 S";
        EXPECT_NEAR(e.points[0].z, 3.2f, 1e-4f) << "C1 at 90";
        // Triangle 10 opens the sixth face. Up is negative y, so raising it by the radius of 4
        // subtracts 4.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[10].vertices[0],
                               C3dVector{prim->m_pos.x + 3.2f, prim->m_pos.y - 4.0f, prim->m_pos.z}))
            << "the top face raised by S";
        // An odd start steps over the limit: 139 is below 140 and still gains 2, and 141 then
        // stays.
        e.alpha = 139;
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 141) << "stops once at 140 or above";
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 141);
    });
}

TEST_F(GroundPanelTest, HaloRingFadesOnlyInItsFadingVariant) {
    struct Case {
        int variant;
        int at40;
        int at150;
    };
    // Variant 11 gains one a frame, 50 to 90 after 40 frames, and is down to 80 by frame 150, so
    // it has turned to fading in between. Variant 0 keeps its 50.
    const Case cases[] = {{11, 90, 80}, {0, 50, 50}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 129);
            PrimScratch& e = prim->m_scratch[0];
            e.alpha = 50;
            e.values[0] = 2.0f;
            e.flags[0] = static_cast<std::uint8_t>(c.variant);
            e.points[1] = e.points[3] = C3dVector{10.0f, -1.0f, 20.0f};
            Frame(mode, 40);
            EXPECT_EQ(e.alpha, c.at40) << c.variant;
            // The size swings about the base in values[0]: after 40 frames it is 2 + 0.1 * sin 40,
            // about 2.064, which puts the outer point near x = 10 + 8.257.
            EXPECT_NEAR(e.height, 2.0f + 0.1f * SinDeg(40), 1e-5f);
            ASSERT_EQ(DrawnTriangles(mode), 20) << "ten segments of 36 degrees";
            EXPECT_EQ(RgbOf(*prim, 0), 0xE6FFE6u);
            // The first outer point at angle 0, four times the inner circle's size, at world place.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], C3dVector{10.0f + 4.0f * e.height, -1.0f, 20.0f}));
            // Adds to the 40 frames already run, making 150.
            Frame(mode, 110);
            EXPECT_EQ(e.alpha, c.at150) << c.variant;
            EndAll(mode);
        }
    });
}

TEST_F(GroundPanelTest, SpinPlateCyclesFramesWhateverItsMode) {
    struct Case {
        float mode;
        int angleAfter4;
        int destBlend;
    };
    // Only mode 0 turns the plate, by 6 degrees a frame, so 24 after four. Only mode 1 changes the
    // destination blend.
    const Case cases[] = {{0.0f, 24, 2}, {1.0f, 0, 6}, {2.0f, 0, 2}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 143);
            prim->m_frameCount = 6;
            PrimScratch& e = prim->m_scratch[0];
            e.alpha = 80;
            e.values[2] = c.mode;
            std::vector<int> frames;
            // The picture advances once every four frames. Seven rounds go past the last of the
            // six pictures, so the list shows 5 followed by 0.
            for (int i = 0; i < 7; ++i) {
                Frame(mode, 4);
                frames.push_back(static_cast<int>(e.values[1]));
                // The angle is compared after the first four frames only, as it goes on growing in
                // mode 0.
                if (i == 0) {
                    EXPECT_EQ(e.angle, c.angleAfter4) << c.mode;
                }
            }
            EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 0, 1})) << c.mode;
            ASSERT_EQ(DrawnTriangles(mode), 2);
            EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend) << c.mode;
            EndAll(mode);
        }
    });
}

} // namespace
} // namespace fxtest
