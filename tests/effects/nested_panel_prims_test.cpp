// Nested squares, colour cards, helix, beam and frame panels (131, 132, 136, 141, 142),
// through the game mode's frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Drives the panel primitives through game frames and compares the triangles they leave in m_tris
// with corners, colours and blends worked out here. A test launches a primitive, writes the
// scratch fields it depends on, runs Frame, then reads back both the scratch layer and the drawn
// triangles. Order matters: the fields go in after Launch and before Frame, and a preset tick
// stands one short of the tick under test because the frame advances it. Corner checks send their
// expected offsets through CameraFacingQuad with the param of the first two scratch layers, so
// they turn as the primitive's own corners do.
class NestedPanelTest : public RecordedPrimTest {
protected:
    // Switches on scratch layer 0 and gives it a radius of 4. The helix and beam tests build their
    // expected corners from that 4, so changing it here means changing them too.
    CEffectPrim* Launch(CGameMode& mode, int primId) {
        CEffectPrim* prim = LaunchFor(mode, primId, 5000);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 4.0f;
        return prim;
    }
};

TEST_F(NestedPanelTest, NestedSquaresFadeFromTheOutsideIn) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 131);
        PrimScratch& e = prim->m_scratch[0];
        Frame(mode, 6);
        // The innermost square gains 13 a tick, so 6 ticks give 78. The same climb would carry the
        // outermost past 70, where its cap holds it.
        EXPECT_FLOAT_EQ(e.values[1], 70.0f) << "the outermost square at its cap";
        EXPECT_FLOAT_EQ(e.values[10], 78.0f);
        Frame(mode, 13);
        // 19 ticks at 13 each make 247.
        EXPECT_FLOAT_EQ(e.values[10], 247.0f);
        ASSERT_EQ(DrawnTriangles(mode), 20);
        EXPECT_EQ(RgbOf(*prim, 0), 0x3737FFu) << "the innermost square first";
        // Each square takes two triangles, so triangle 2 opens the second square from the inside.
        EXPECT_EQ(RgbOf(*prim, 2), 0x0505FFu);
        Frame(mode, 1);
        // Fading takes 5 a tick: 70 becomes 65 here, and the 80 frames that follow are more than
        // enough to bring it to the floor of 0.
        EXPECT_FLOAT_EQ(e.values[1], 65.0f) << "fading from tick 20";
        Frame(mode, 80);
        EXPECT_FLOAT_EQ(e.values[10], 247.0f) << "held until tick 100";
        EXPECT_FLOAT_EQ(e.values[1], 0.0f);
        EXPECT_EQ(DrawnTriangles(mode), 2) << "only the innermost is left";
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.values[10], 242.0f);
    });
}

TEST_F(NestedPanelTest, NestedSquaresSpacingAndLiftByMode) {
    struct Case {
        int mode;
        float spacing;
        float lift;
    };
    const Case cases[] = {{2, 1.0f, 40.0f}, {0, 3.0f, 30.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 131);
            PrimScratch& e = prim->m_scratch[0];
            // The mode sits in flags[4] and picks both the gap between squares and the height they
            // are lifted to, so it has to be in place before the frame draws.
            e.flags[4] = static_cast<std::uint8_t>(c.mode);
            // Gives all ten squares a value well above zero, so that none has faded out and the
            // full 20 triangles are drawn.
            for (int q = 1; q <= 10; ++q) {
                e.values[q] = 50.0f;
            }
            e.tick = 30; // fading: the radius only grows
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 20);
            // The outermost square (q = 1, drawn last): radius + 9 spacings; first corner Q1 at 135.
            const float r = e.radius + 9.0f * c.spacing;
            C3dVector offsets[4] = {};
            // Only corner 1 is compared, so the other offsets can stay zero. The radius is read
            // after the frame because the tick has just enlarged it; mode 0 adds 9 x 3 = 27 to it,
            // mode 2 adds 9.
            offsets[1] = C3dVector{r * CosDeg(135), 0.0f, r * SinDeg(135)};
            C3dVector turned[4];
            CameraFacingQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, prim->m_scratch[0].param, prim->m_scratch[1].param,
                             turned);
            // Up is negative y, hence the lift is subtracted.
            const C3dVector at{turned[1].x + prim->m_pos.x, turned[1].y - c.lift + prim->m_pos.y,
                               turned[1].z + prim->m_pos.z};
            // Nine squares of two triangles come first, which puts the outermost at index 18.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[18].vertices[0], at)) << c.mode;
            EndAll(mode);
        }
    });
}

TEST_F(NestedPanelTest, ColorCardsTakeTheirSchemeAndShade) {
    struct Case {
        int scheme;
        int shade;
        std::uint32_t rgb;
    };
    // The scheme decides which channels stay at FF and the shade fills the others: 0 gives 69, 1
    // gives 05, 2 gives 37 and 3 gives 9B. Shades outside 0..3 act like the nearest end, so 7
    // matches 3 and -1 matches 0. Scheme 8 puts the shade in all three channels, except that shade
    // 3 gives FFFFFF, and scheme 9 comes out like the blue of scheme 3.
    const Case cases[] = {{5, 2, 0xFF3737}, {2, 0, 0x69FF69}, {3, 1, 0x0505FF}, {4, 3, 0xFFFF9B}, {6, 0, 0xFF69FF},
                          {7, 2, 0x37FFFF}, {8, 2, 0x373737}, {8, 3, 0xFFFFFF}, {9, 0, 0x6969FF}, {5, 7, 0xFF9B9B},
                          {5, -1, 0xFF6969}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 132);
            PrimScratch& e = prim->m_scratch[0];
            e.alpha = 100;
            e.height = 10.0f;
            e.values[5] = static_cast<float>(c.scheme);
            e.values[3] = static_cast<float>(c.shade);
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 2) << c.scheme;
            EXPECT_EQ(RgbOf(*prim, 0), c.rgb) << c.scheme << " shade " << c.shade;
            EndAll(mode);
        }
    });
}

TEST_F(NestedPanelTest, ColorCardsRespawnForeverOrEndAfterTick300) {
    struct Case {
        float scheme;
        int tick;
        int kind;
        int alpha;
    };
    const Case cases[] = {{1.0f, 400, 1, 200}, {3.0f, 200, 1, 100}, {3.0f, 300, 1, 100}, {3.0f, 301, 0, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 132);
            PrimScratch& e = prim->m_scratch[0];
            // A nearly spent card: one more frame ends its run, which forces the choice between
            // respawning and switching off.
            e.alpha = 2;
            e.height = 21.0f;
            e.values[5] = c.scheme;
            e.tick = c.tick - 1;
            // A respawn takes one random draw. The card that ends at tick 301 is expected to take
            // none, so nothing is scripted for it.
            if (c.kind == 1) {
                ScriptRandom({370});
            }
            Frame(mode, 1);
            EXPECT_EQ(e.kind, c.kind) << c.scheme << " at " << c.tick;
            EXPECT_EQ(e.alpha, c.alpha) << c.scheme << " at " << c.tick;
            if (c.kind == 1) {
                // The draw of 370 wraps to 10 degrees, and the height drops from 21 back to its
                // starting 10.
                EXPECT_EQ(e.angle, 10);
                EXPECT_FLOAT_EQ(e.height, 10.0f);
            }
            EndAll(mode);
        }
    });
}

TEST_F(NestedPanelTest, HelixStacksThirtySixSquaresTwice) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 136);
        PrimScratch& e = prim->m_scratch[0];
        e.alpha = 50;
        e.tick = 359; // 360 after the tick: square m at 45 m
        e.arc = 10;
        e.points[0] = C3dVector{5.0f, -1.0f, 6.0f};
        Frame(mode, 1);
        // 36 squares of two triangles, drawn in two passes: 72 triangles with blend 6, then 72
        // with blend 2 in a darker colour.
        ASSERT_EQ(DrawnTriangles(mode), 144);
        EXPECT_EQ(RgbOf(*prim, 0), 0x3737FFu);
        EXPECT_EQ(prim->m_tris[0].destBlend, 6);
        EXPECT_EQ(RgbOf(*prim, 72), 0x1919FFu);
        EXPECT_EQ(prim->m_tris[72].destBlend, 2);
        // The 36th square: at 45 x 35 = 1575 = 135 degrees, 70 up.
        C3dVector offsets[4];
        for (int i = 0; i < 4; ++i) {
            offsets[i] = C3dVector{4.0f * CosDeg(90 * i), 0.0f, 4.0f * SinDeg(90 * i)};
        }
        C3dVector corners[4];
        // The centre is points[0] plus a circle of radius arc. 1575 less four full turns leaves
        // 135 degrees, and 35 steps of 2 lift y from -1 to -71.
        const C3dVector centre{5.0f + 10.0f * CosDeg(135), -71.0f, 6.0f + 10.0f * SinDeg(135)};
        CameraFacingQuad(offsets, centre, prim->m_scratch[0].param, prim->m_scratch[1].param, corners);
        EXPECT_TRUE(ShowsPoint(prim->m_tris[70].vertices[0], corners[0]));
    });
}

TEST_F(NestedPanelTest, BeamGrowsFromTheCentreToTheFarSide) {
    struct Case {
        int angle;
        float from;
    };
    // Until the beam passes the middle its near edge stays at 0; later it lies at -4, the full
    // radius on the far side.
    const Case cases[] = {{45, 0.0f}, {95, -4.0f}, {100, -4.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 141);
            PrimScratch& e = prim->m_scratch[0];
            e.alpha = 100;
            e.angle = static_cast<std::int16_t>(c.angle);
            e.points[2].y = -5.0f;
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 2);
            EXPECT_EQ(RgbOf(*prim, 0), 0x6464FFu);
            // The fade of 2 a tick shows at angle 100 but has not yet begun at 95.
            EXPECT_EQ(AlphaOf(*prim, 0), c.angle == 100 ? 98 : 100);
            C3dVector offsets[4] = {};
            offsets[0] = C3dVector{c.from, 0.0f, -2.0f};
            C3dVector corners[4];
            const C3dVector centre{prim->m_pos.x, -5.0f, prim->m_pos.z};
            CameraFacingQuad(offsets, centre, prim->m_scratch[0].param, prim->m_scratch[1].param, corners);
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], corners[0])) << c.angle;
            EndAll(mode);
        }
    });
}

TEST_F(NestedPanelTest, FramePanelsCycleTheirFrameSetsAndSlotsPastTheListAreBlank) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 142);
        PrimScratch& e = prim->m_scratch[0];
        prim->m_frameCount = 93;
        prim->SetTexList(g_TexMgr.GetTexture("effect\\none.bmp", 0));
        // Slot 0 holds the one loaded texture. Copying it into 92 and 5 fills two of the four
        // slots that tick 35 picks.
        prim->m_texList[92] = prim->m_texList[0];
        prim->m_texList[5] = prim->m_texList[0];
        e.alpha = 80;
        e.tick = 34;
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 8);
        // Tick 35: slots 92, 5, 35 and 68; only the first two hold a texture.
        EXPECT_NE(prim->m_tris[0].texture, nullptr);
        EXPECT_NE(prim->m_tris[2].texture, nullptr);
        EXPECT_EQ(prim->m_tris[4].texture, nullptr);
        EXPECT_EQ(prim->m_tris[6].texture, nullptr);
        EXPECT_EQ(prim->m_tris[0].destBlend, 6);
        prim->m_texList[35] = prim->m_texList[0];
        prim->m_texCount = 36; // a shorter list: slot 92 lies past it
        // Zero frames redraw without moving the tick, so the same four slots are looked up again,
        // now against the shortened list.
        Frame(mode, 0);
        EXPECT_EQ(prim->m_tris[0].texture, nullptr) << "past the list: blank";
        EXPECT_NE(prim->m_tris[4].texture, nullptr);
        prim->m_texCount = 93;
        prim->m_texList[35] = nullptr;
    });
}

} // namespace
} // namespace fxtest
