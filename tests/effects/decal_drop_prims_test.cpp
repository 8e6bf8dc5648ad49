// Flat decals, ground bars, tubes and blades (26, 28, 39, 44, 55, 56, 66, 67) and the
// drops (27, 29) stepped and drawn through the game mode's frame.
#include <gtest/gtest.h>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "world/view.h"

namespace fxtest {
namespace {

// Fixture for the flat primitives and the drops. The tests launch a primitive through the mode,
// write the scratch elements by hand, run whole frames and then read both the stepped fields and
// the triangles kept in m_tris.
class DecalDropTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) { return LaunchFor(mode, primId, 1000); }
    // The turned corner offsets of a camera-facing quad, as the primitive stores the view.
    static void Turned(const CEffectPrim& prim, const C3dVector (&offsets)[4], C3dVector (&out)[4]) {
        // The centre is the origin, so out holds pure offsets that a test can add to a drop's own
        // position. One view angle lies in the param of element 0 and the other in that of element
        // 1, so the result is only right once both have been stored.
        CameraFacingQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, prim.m_scratch[0].param, prim.m_scratch[1].param, out);
    }
};

TEST_F(DecalDropTest, SpinDecalTurnsBackForSpinModeFourteenAndDecalsStandAtTheirScheme) {
    RunInGame([&](CGameMode& mode) {
        for (float spin : {14.0f, 0.0f}) {
            CEffectPrim* prim = Launch(mode, 26);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.values[4] = spin;
            // Both starting angles sit on the wrap: one step down from 0 must give 359, and one
            // step up from 359 must give 0. A step in the wrong direction or a missing wrap fails
            // at once.
            e.angle = spin == 14.0f ? 0 : 359;
            Frame(mode, 1);
            EXPECT_EQ(e.angle, spin == 14.0f ? 359 : 0) << spin;
            EndAll(mode);
        }
    });
}

TEST_F(DecalDropTest, SquareDecalSchemesDrawTheirQuadsColoursBlendsAndDepths) {
    struct Case {
        float scheme;
        int triangles;
        std::uint32_t rgb;
        int destBlend;
        bool front;
        bool ownAngle;
    };
    // The triangle count is per element: schemes 101 and 100 take four triangles, the others two.
    // The last two flags say whether the quad lies in front of the scene and whether it turns by
    // the element's angle.
    const Case cases[] = {
        {101.0f, 4, 0xFF0000, 2, false, false}, {100.0f, 4, 0xFFFFFF, 2, false, true},
        {110.0f, 2, 0xFFFFFF, 6, false, true},  {0.0f, 2, 0xFFFFFF, 6, false, true},
        {113.0f, 2, 0x0505FF, 2, true, true},   {15.0f, 2, 0x23FF23, 2, false, false},
        {57.0f, 2, 0xFFFFFF, 2, false, false},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 28);
            // The scheme is read from m_curSize, so it has to be set before the frame that draws.
            prim->m_curSize = c.scheme;
            // Two elements with equal values make the total twice the count of the case, and put
            // the first triangle of element 1 at index c.triangles.
            for (int k = 0; k < 2; ++k) {
                PrimScratch& e = prim->m_scratch[k];
                e.kind = 1;
                e.alpha = 90;
                e.angle = 30;
                e.radius = 10.0f;
                e.tilt = 87; // +3 gives 90: the full size
                e.values[0] = -2.0f;
            }
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 2 * c.triangles) << c.scheme;
            EXPECT_EQ(RgbOf(*prim, 0), c.rgb) << c.scheme;
            EXPECT_EQ(AlphaOf(*prim, 0), 90);
            EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend) << c.scheme;
            // A vertex rhw of exactly 1 marks a quad drawn in front; the other schemes must give
            // some other value.
            EXPECT_EQ(prim->m_tris[0].vertices[0].rhw == 1.0f, c.front) << c.scheme;
            // Element 1 turns by its own angle or stands at 23 degrees.
            const int a = c.ownAngle ? 30 : 23;
            // The corner lies on a circle of radius 10 around the primitive, 2 above it because y
            // grows downwards. At 23 degrees that is about 9.21 along x and 3.91 along z, at 30
            // degrees about 8.66 and 5.
            const C3dVector first{prim->m_pos.x + 10.0f * CosDeg(a), prim->m_pos.y - 2.0f,
                                  prim->m_pos.z + 10.0f * SinDeg(a)};
            EXPECT_TRUE(ShowsPoint(prim->m_tris[c.triangles].vertices[0], first)) << c.scheme;
            // The corner kept in points[2] is relative to the primitive, so m_pos is not added
            // here as it is for the drawn vertex.
            EXPECT_FLOAT_EQ(prim->m_scratch[1].points[2].x, 10.0f * CosDeg(a)) << "the first corner is kept";
            EndAll(mode);
        }
    });
}

TEST_F(DecalDropTest, ModeDecalAndFadingDecalStepTheirElements) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* modes = Launch(mode, 39);
        const float kinds[2] = {10.0f, 2.0f};
        for (int k = 0; k < 2; ++k) {
            PrimScratch& e = modes->m_scratch[k];
            e.kind = 1;
            e.values[4] = kinds[k];
            // Three degrees per tick take 177 to 180 and then 183, one tick on each side of the
            // 181 limit. The radius therefore loses 0.3 in the first tick and gains it back in the
            // second.
            e.angle = 177;
            e.radius = 5.0f;
        }
        CEffectPrim* fading = Launch(mode, 67);
        fading->m_scratch[0].alpha = 10;
        // Starting at -2 makes the first two frames end on ticks -1 and 0, which have to leave the
        // alpha alone. Four more frames reach tick 4 and lower it twice, from 10 to 8.
        fading->m_scratch[0].tick = -2;
        Frame(mode, 1);
        EXPECT_EQ(modes->m_scratch[0].angle, 180);
        EXPECT_FLOAT_EQ(modes->m_scratch[0].radius, 4.7f) << "shrinks below 181";
        Frame(mode, 1);
        EXPECT_EQ(modes->m_scratch[0].angle, 183);
        EXPECT_FLOAT_EQ(modes->m_scratch[0].radius, 5.0f) << "then grows";
        EXPECT_EQ(modes->m_scratch[1].angle, 177) << "mode 2 does not turn";
        // The tilt of the mode 2 element grows by one per tick, so two frames give 2 although its
        // angle stands still.
        EXPECT_EQ(modes->m_scratch[1].tilt, 2);
        EXPECT_EQ(fading->m_scratch[0].alpha, 10) << "ticks -1 and 0 keep the alpha";
        Frame(mode, 4); // ticks 1 to 4
        EXPECT_EQ(fading->m_scratch[0].alpha, 8) << "one step every second tick, without a use test";
    });
}

TEST_F(DecalDropTest, GroundBarSlidesAndDrawsOnlyItsColourKinds) {
    struct Case {
        int kind;
        bool drawn;
        std::uint32_t rgb;
        int destBlend;
    };
    // Kinds 5 and 33 have no colour and draw nothing, yet they are still stepped: the slide and
    // alpha checks below hold for them as well.
    const Case cases[] = {
        {0, true, 0xE1E1FF, 6}, {12, true, 0xFFFFB9, 6}, {31, true, 0x4141FF, 2}, {5, false, 0, 0}, {33, false, 0, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 56);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.flags[0] = static_cast<std::uint8_t>(c.kind);
            // The bar starts just below the wrap: 199 plus the speed of 2 is 201, which becomes 1.
            // Kinds from 10 up end 0.05 further, at 1.05, and also gain 20 alpha in the tick
            // instead of 12.
            e.values[1] = 199.0f;
            e.values[2] = 20.0f;
            e.values[3] = 2.0f;
            e.height = 3.0f;
            e.tilt = 90;
            Frame(mode, 1);
            EXPECT_NEAR(e.values[1], c.kind >= 10 ? 1.05f : 1.0f, 1e-4f) << "wraps at 200";
            EXPECT_EQ(e.alpha, c.kind >= 10 ? 20 : 12);
            ASSERT_EQ(DrawnTriangles(mode), c.drawn ? 2 : 0) << c.kind;
            if (c.drawn) {
                EXPECT_EQ(RgbOf(*prim, 0), c.rgb) << c.kind;
                EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend);
                // Heading 90: the bar runs along z, the near side at x = 3, 6 above the ground.
                const float p2 = e.values[1] + 20.0f;
                EXPECT_TRUE(
                    ShowsPoint(prim->m_tris[0].vertices[0], C3dVector{prim->m_pos.x + 3.0f * CosDeg(180),
                                                                      prim->m_pos.y - 6.0f, prim->m_pos.z + p2}));
            }
            EndAll(mode);
        }
    });
}

TEST_F(DecalDropTest, FlatRectFadesInAndPentaTubeClosesItsPentagon) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* rect = Launch(mode, 55);
        rect->m_scratch[0].kind = 1;
        rect->m_scratch[0].radius = 4.0f;
        rect->m_scratch[0].height = 2.0f;
        CEffectPrim* tube = Launch(mode, 66);
        for (int k = 0; k < 2; ++k) {
            PrimScratch& e = tube->m_scratch[k];
            e.kind = 1;
            e.flags[0] = k == 0 ? 13 : 11;
            e.values[0] = 2.0f;
            e.height = 2.0f;
            // An angle past the full circle must come back as 40 and stay there through all three
            // ticks, because this tube wraps its angle without turning.
            e.angle = 400;
            // The ring's centre is given directly in points[1]; the corner check below adds no
            // m_pos to it.
            e.points[1] = C3dVector{0.0f, -5.0f, 0.0f};
            e.points[3] = C3dVector{30.0f, -5.0f, 0.0f};
        }
        Frame(mode, 3);
        // Three ticks at 4 each.
        EXPECT_EQ(rect->m_scratch[0].alpha, 12);
        // The rectangle takes two triangles. Each tube element has five sides of two triangles, so
        // the two elements add 20, and element 1 begins at triangle 10.
        ASSERT_EQ(DrawnTriangles(mode), 2 + 20);
        EXPECT_EQ(tube->m_scratch[0].angle, 40) << "wrapped, not turned";
        EXPECT_EQ(tube->m_scratch[0].height, 2.0f) << "element 0 does not breathe";
        EXPECT_NEAR(tube->m_scratch[1].height, 2.0f + 0.5f * SinDeg(1), 1e-5f);
        EXPECT_EQ(RgbOf(*tube, 0), 0x5050FFu);
        EXPECT_EQ(RgbOf(*tube, 10), 0xE6FFE6u);
        // Quad 5 ends on the ring point of 360 + 40 degrees: the pentagon closes.
        EXPECT_TRUE(ShowsPoint(tube->m_tris[8].vertices[1], C3dVector{2.0f * CosDeg(40), -5.0f, 2.0f * SinDeg(40)}));
        Frame(mode, 150); // tick 153: element 1 fades after 140
        EXPECT_EQ(tube->m_scratch[0].alpha, 40);
        // Ticks 141 to 153 are 13 steps of one, which take the alpha from 40 to 27. Element 0 has
        // no such fade and stays at 40.
        EXPECT_EQ(tube->m_scratch[1].alpha, 27);
    });
}

TEST_F(DecalDropTest, BladeShowsFirstAtTickElevenAndFliesOut) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 44);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        // Starting at tick 8 leaves two hidden ticks, 9 and 10, before the blade appears at 11.
        e.tick = 8;
        e.values[0] = 1.5f;
        e.height = 2.0f;
        e.radius = 10.0f;
        e.flags[1] = 1;
        e.flags[0] = 2;
        Frame(mode, 2); // tick 10
        EXPECT_EQ(e.alpha, 0);
        EXPECT_EQ(DrawnTriangles(mode), 0);
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 15);
        // The radius also moves during the hidden ticks: three steps of 1.5 take it from 10 to
        // 14.5 by the first visible frame.
        EXPECT_FLOAT_EQ(e.radius, 14.5f);
        ASSERT_EQ(DrawnTriangles(mode), 2);
        EXPECT_EQ(RgbOf(*prim, 0), 0x3737FFu);
        EXPECT_EQ(prim->m_tris[0].vertices[0].rhw, 1.0f) << "kind 2 is drawn in front";
        // No turns: the first corner is (r + w, -w, 0).
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                               C3dVector{prim->m_pos.x + 16.5f, prim->m_pos.y - 2.0f, prim->m_pos.z}));
        Frame(mode, 9); // tick 20
        // Ticks 11 to 20 are ten steps of 15, which reach 150. From tick 21 on the alpha falls by
        // 5 per tick.
        EXPECT_EQ(e.alpha, 150);
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 145);
    });
}

TEST_F(DecalDropTest, FountainDropsTakeTheirAlphaAndCopiesFromTheirHeight) {
    struct Case {
        int kind;
        float y; // the drop's height; the turned corner is added
        int drop;
        int alpha; // -1: not drawn
        int copies;
    };
    RunInGame([&](CGameMode& mode) {
        // The probe is run for one frame only to have the view angles stored in it. They give the
        // y offset of a turned corner, which the cases need to place a drop exactly.
        CEffectPrim* probe = Launch(mode, 29);
        Frame(mode, 1);
        C3dVector offsets[4];
        SquareCorners(2.0f, offsets);
        C3dVector turned[4];
        Turned(*probe, offsets, turned);
        const float lift = turned[0].y;
        const std::int16_t yaw = probe->m_scratch[0].param;
        const std::int16_t pitch = probe->m_scratch[1].param;
        EndAll(mode);
        AllowUnscriptedDraws(); // ending the drops respawns some
        // Heights are negative above the ground. For kind 0, -30 gives alpha 0, -25 gives 125 and
        // 0 the full 250, while 1 is below the ground and draws nothing. Kinds 0 and 1 draw each
        // drop twice, the other kinds once.
        const Case cases[] = {
            {0, -30.0f, 1, 0, 2},  {0, -25.0f, 1, 125, 2},  {0, 0.0f, 1, 250, 2},   {1, -10.0f, 2, 250, 2},
            {0, 1.0f, 1, -1, 0},   {11, -30.0f, 1, 250, 1}, {11, -30.0f, 2, -1, 0}, {14, -20.0f, 3, 100, 1},
            {14, -45.0f, 3, 0, 1}, {14, -5.0f, 4, 75, 1},   {3, -2.0f, 1, 50, 1},   {3, -8.0f, 1, 0, 1},
        };
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 29);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 2.0f;
            e.flags[0] = static_cast<std::uint8_t>(c.kind);
            // The points are not in drop order: drop 1 lies in points[2], drop 2 in points[0],
            // drop 3 in points[3] and drop 4 in points[1]. The later tests rely on the same
            // mapping.
            constexpr int kPoint[4] = {2, 0, 3, 1};
            for (int n = 0; n < 4; ++n) {
                e.points[n] = C3dVector{0.0f, 500.0f, 0.0f}; // below the ground: not drawn
            }
            // The alpha follows the height of the turned corner rather than the drop's centre, so
            // the corner offset is taken off to make that corner land on c.y.
            e.points[kPoint[c.drop - 1]] = C3dVector{0.0f, c.y - lift, 0.0f};
            // Render is called without a frame, so that no tick moves the drop from its height.
            // The view angles must then be put in by hand, and they have to be the ones lift was
            // computed with.
            prim->m_scratch[0].param = yaw;
            prim->m_scratch[1].param = pitch;
            prim->Render(mode.GetView()->viewMatrix);
            int drawn = 0;
            // Counts quads, two triangles each, up to the first one that is not ready, has a
            // texture or has an empty colour. A drop with alpha 0 still counts, because its red,
            // green and blue bits keep the diffuse value from being zero.
            for (int i = 0; i < prim->m_tris.ReadyCount() && prim->m_tris[i].texture == nullptr &&
                            prim->m_tris[i].vertices[0].diffuse != 0;
                 i += 2) {
                ++drawn;
            }
            EXPECT_EQ(drawn, c.copies) << c.kind << " " << c.y;
            if (c.copies > 0) {
                EXPECT_EQ(AlphaOf(*prim, 0), c.alpha) << c.kind << " " << c.y;
            }
            EndAll(mode);
        }
    });
}

TEST_F(DecalDropTest, FountainDropsRiseRespawnFallAndMotesFadeBackToTheCentre) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* rising = Launch(mode, 29);
        PrimScratch& r = rising->m_scratch[0];
        r.kind = 1;
        r.flags[0] = 11;
        r.height = 2.0f;
        r.points[2] = C3dVector{0.0f, -51.0f, 0.0f}; // drop 1 is past -50
        r.points[0] = C3dVector{0.0f, 5.0f, 0.0f};   // drop 2 still below the ground
        // Each pair stands with both values at 100, which makes it draw a new target in this tick.
        // That accounts for the first eight scripted numbers.
        for (int i = 0; i < 16; i += 2) {
            r.values[i] = 100.0f;
            r.values[i + 1] = 100.0f;
        }
        CEffectPrim* mote = Launch(mode, 29);
        PrimScratch& m = mote->m_scratch[0];
        m.kind = 1;
        m.flags[0] = 15;
        m.points[2] = C3dVector{12.0f, -3.0f, 0.0f};
        // With its pairs at zero the mote must draw nothing: the rising drops alone use up the
        // eleven scripted numbers, as the RandomLeft check confirms.
        for (int i = 0; i < 16; i += 2) {
            m.values[i] = 0.0f;
            m.values[i + 1] = 0.0f;
        }
        // Rising: the eight wander pairs draw new targets (falling to 100), then drop 1
        // respawns at x 3 - 8, z 14 - 8, y 40.
        ScriptRandom({1, 1, 1, 1, 1, 1, 1, 1, 3, 14, 40});
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(r.points[2].x, -5.0f);
        EXPECT_FLOAT_EQ(r.points[2].z, 6.0f);
        // The respawn height of 40 is above the ground, so y becomes -40 before the tick's change.
        EXPECT_FLOAT_EQ(r.points[2].y, 40.0f - 2.0f);
        EXPECT_FLOAT_EQ(r.points[0].y, 3.0f) << "below the ground: rises without wobbling";
        EXPECT_FLOAT_EQ(r.points[0].x, 0.0f);
        EXPECT_EQ(m.flags[1], 5) << "a mote out of the square fades";
        EXPECT_EQ(RandomLeft(), 0u);
        AllowUnscriptedDraws();
        Frame(mode, 22);
        // The fade count gains 5 per tick, so 23 ticks give 115. The next tick would make it 120,
        // and there it drops to 0 and the mote returns to x 0.
        EXPECT_EQ(m.flags[1], 115);
        Frame(mode, 1);
        EXPECT_EQ(m.flags[1], 0) << "back to the centre after 24 ticks";
        EXPECT_FLOAT_EQ(m.points[2].x, 0.0f);
        EXPECT_FLOAT_EQ(m.points[2].y, -3.0f) << "motes keep their height";

        CEffectPrim* falling = Launch(mode, 29);
        PrimScratch& f = falling->m_scratch[0];
        f.kind = 1;
        f.flags[0] = 14;
        f.height = 3.0f;
        // y 1 is already below the ground, so the drop restarts at -40 in its first tick and falls
        // 3 in the same tick, ending at -37.
        f.points[2] = C3dVector{4.0f, 1.0f, 4.0f};
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(f.points[2].y, -37.0f) << "restarts 40 up, then falls";
        EXPECT_FLOAT_EQ(f.points[2].x, 0.0f);
    });
}

TEST_F(DecalDropTest, CircleDropsSitOnTheirCircleUnlessAboveTheGround) {
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws();
        CEffectPrim* prim = Launch(mode, 27);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 1.0f;
        e.flags[1] = 2;
        // The two angles turn down one degree per tick: 91 becomes 90, where the circle of radius
        // 20 gives x 20 and z 0, and 0 has to wrap to 359.
        e.values[4] = 91.0f;
        e.values[5] = 0.0f;
        e.values[0] = 90.0f; // sin A = 1 after one step down or up
        e.values[1] = 90.0f;
        e.points[0] = C3dVector{0.0f, -3.0f, 0.0f}; // drop 2 above the ground
        e.points[3] = C3dVector{0.0f, 50.0f, 0.0f}; // drop 3 underground: not drawn
        e.points[1] = C3dVector{0.0f, 50.0f, 0.0f};
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.values[5], 359.0f);
        EXPECT_NEAR(e.points[2].x, 20.0f, 1e-4f) << "drop 1 on the circle at 90 degrees";
        EXPECT_NEAR(e.points[2].z, 0.0f, 1e-4f);
        // Read after the frame, since values[0] may have stepped either way from 90. The sine is
        // nearly the same on both sides, so the check does not depend on the direction.
        const float a = SinDeg(static_cast<int>(e.values[0]));
        EXPECT_NEAR(e.points[0].x, 20.0f * SinDeg(359) - a * 2.5f, 1e-4f) << "drop 2 wobbles (-, -)";
        C3dVector offsets[4];
        SquareCorners(1.0f, offsets);
        C3dVector turned[4];
        Turned(*prim, offsets, turned);
        // Drop 1 sits at ground level, so whether it is drawn depends on where the view turns its
        // first corner. Drop 2 is always expected, which makes the total four triangles or two.
        const bool firstShows = turned[0].y <= 0.0f;
        ASSERT_EQ(DrawnTriangles(mode), firstShows ? 4 : 2) << "drops 3 and 4 stay underground";
        EXPECT_EQ(RgbOf(*prim, 0), 0x9BFF9Bu);
        const float q = -3.0f + turned[0].y;
        // Drop 2 follows drop 1 in the list, so it starts at triangle 2 when drop 1 is drawn and
        // at 0 otherwise. With a corner height of -3 the alpha would be 130 + 4 * -2 = 122;
        // fractions are cut off.
        EXPECT_EQ(AlphaOf(*prim, firstShows ? 2 : 0), static_cast<int>(130.0f + 4.0f * (q + 1.0f)));
    });
}

} // namespace
} // namespace fxtest
