// Camera-facing squares (82, 94, 95, 96 and the twinkles of 99) and the bands along a
// circle or an arc (73, 74, 77, 91, 93), stepped and drawn through the game mode's frame.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Drives effect primitives through the game mode's frame and checks the state and the triangles
// they leave behind. The tests launch a primitive, write its first scratch element, run a chosen
// number of ticks with Frame and then read the scratch back or compare recorded vertices with
// corners worked out here. Scratch values must be set before the frame they are meant for, and a
// quad's expected corners are computed after it, because they depend on view angles kept in the
// scratch. Tests that loop over cases end their effects after each one, so that triangle counts
// start afresh.
class SquareRibbonTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) { return LaunchFor(mode, primId, 5000); }
    static C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }
    // The corner offsets turned as the primitive's stored view angles turn them.
    static void Faced(const CEffectPrim& prim, const C3dVector (&offsets)[4], const C3dVector& centre,
                      C3dVector (&corners)[4]) {
        // The two angles sit in the param field of elements 0 and 1, so call this after the frame
        // whose triangles are compared. It suits the camera-facing ids here; the flash ring test
        // uses the same param field as an input.
        CameraFacingQuad(offsets, centre, prim.m_scratch[0].param, prim.m_scratch[1].param, corners);
    }
    // Compares screen x and y within a thousandth and ignores texture coordinates, so two corners
    // count as one spot even when they carry different u values. The tests use it to find closed
    // rings and edges without length.
    static bool SameSpot(const CScreenVertex& a, const CScreenVertex& b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    }
};

TEST_F(SquareRibbonTest, ColourKindsStackTheirQuadsWithTheirColoursBlendsAndCornerOrders) {
    // The first and last colours belong to the first and last quad of the stack. With two
    // triangles to a quad, the last quad starts at triangle 2 * quads - 2, which is 10 for the six
    // quads of kind 2.
    struct Case {
        int kind;
        int quads;
        std::uint32_t first;
        std::uint32_t last;
        int destBlend;
    };
    // Kind 2 draws its own quad, then those of kinds 4, 5, 10, 12 and 15.
    const Case cases[] = {
        {2, 6, 0x8282FA, 0x339999, 2},
        {4, 5, 0xFFFFFF, 0x339999, 2},
        {10, 3, 0x969696, 0x339999, 2},
        {12, 2, 0x323232, 0x339999, 2},
        {15, 1, 0x339999, 0x339999, 2},
        {18, 2, 0x0505FF, 0x9B9BFF, 2},
        {19, 2, 0x05FF05, 0x9BFF9B, 2},
        {20, 2, 0xFF0505, 0xFF9B9B, 2},
        {32, 1, 0xFF0505, 0xFF0505, 2},
        {0, 1, 0xFFFFFF, 0xFFFFFF, 6},
        {16, 1, 0xFFFFFF, 0xFFFFFF, 6},
        {17, 1, 0xFFFFFF, 0xFFFFFF, 2},
        {1, 0, 0, 0, 0},
        {7, 0, 0, 0, 0},
        {25, 0, 0, 0, 0},
        {40, 0, 0, 0, 0},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 95);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            // One tick adds 10, which gives the 100 checked below, also for kinds that draw no
            // quad.
            e.alpha = 90;
            e.radius = 4.0f;
            e.arc = 30;
            e.flags[2] = static_cast<std::uint8_t>(c.kind);
            // The quad's centre is points[0] plus points[2], here (2, -6, 3). The expected corners
            // below add no m_pos, unlike those of the lobbed square, which are placed relative to
            // it.
            e.points[0] = C3dVector{2.0f, 0.0f, 3.0f};
            e.points[2] = C3dVector{0.0f, -6.0f, 0.0f};
            Frame(mode, 1);
            // ASSERT returns from the lambda, so a wrong count skips the remaining cases and keeps
            // the code below from reading triangles that were not drawn.
            ASSERT_EQ(DrawnTriangles(mode), 2 * c.quads) << c.kind;
            EXPECT_EQ(e.alpha, 100);
            if (c.quads == 0) {
                // DrawnTriangles is asked about the mode and not about one primitive, so a case
                // that drew nothing must end its effect as well before the next launch.
                EndAll(mode);
                continue;
            }
            EXPECT_EQ(RgbOf(*prim, 0), c.first) << c.kind;
            EXPECT_EQ(RgbOf(*prim, 2 * c.quads - 2), c.last) << c.kind;
            EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend) << c.kind;
            EXPECT_EQ(AlphaOf(*prim, 0), 100);
            if (c.kind == 0 || c.kind == 16) {
                // Kind 0 keeps A, B, C, D; kind 16 draws B, A, D, C. Neither is shifted.
                C3dVector offsets[4];
                for (int i = 0; i < 4; ++i) {
                    // Corners step back by 90 degrees from the arc of 30, giving 30, 300, 210 and
                    // 120. Adding 360 first matters because % keeps the sign in C++: for i = 3, 30
                    // - 270 is -240, and with 360 added it becomes 120.
                    const int theta = (30 - 90 * i + 360) % 360;
                    offsets[i] = C3dVector{4.0f * CosDeg(theta), 0.0f, 4.0f * SinDeg(theta)};
                }
                C3dVector abcd[4];
                Faced(*prim, offsets, C3dVector{2.0f, -6.0f, 3.0f}, abcd);
                EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], abcd[c.kind == 0 ? 0 : 1])) << c.kind;
                EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[1], abcd[c.kind == 0 ? 1 : 0])) << c.kind;
            }
            EndAll(mode);
        }
    });
}

TEST_F(SquareRibbonTest, ShapesSetTheCornerAnglesAndAnUnknownShapeCollapses) {
    struct Case {
        int shape;
        int angles[4];
    };
    // The second corner lies 90, 60 or 130 degrees before the first for shapes 0, 1 and 2, wrapped
    // into 0 to 359: 30 - 130 = -100 gives 260. The third and fourth are the first two turned by
    // 180 degrees. Shape 5 leaves all four corners at the arc itself.
    const Case cases[] = {
        {0, {30, 300, 210, 120}}, {1, {30, 330, 210, 150}}, {2, {30, 260, 210, 80}}, {5, {30, 30, 30, 30}}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 95);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 50;
            e.radius = 5.0f;
            e.arc = 30;
            // The shape number is kept in a float slot. The star streams of id 134 read their
            // shape from the same slot, with the same corner steps.
            e.values[10] = static_cast<float>(c.shape);
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 2);
            C3dVector offsets[4];
            for (int i = 0; i < 4; ++i) {
                offsets[i] = C3dVector{5.0f * CosDeg(c.angles[i]), 0.0f, 5.0f * SinDeg(c.angles[i])};
            }
            C3dVector abcd[4];
            Faced(*prim, offsets, e.points[0], abcd);
            const CScreenVertex* t0 = prim->m_tris[0].vertices;
            EXPECT_TRUE(ShowsPoint(t0[0], abcd[0])) << c.shape;
            EXPECT_TRUE(ShowsPoint(t0[1], abcd[1])) << c.shape;
            EXPECT_TRUE(ShowsPoint(t0[2], abcd[2])) << c.shape;
            EXPECT_TRUE(ShowsPoint(prim->m_tris[1].vertices[0], abcd[3])) << c.shape;
            // Vertices 0 and 2 are opposite corners, at 30 and 210 degrees for the known shapes
            // and so 10 units apart at radius 5. They fall on one spot only when the shape leaves
            // the angles equal.
            EXPECT_EQ(SameSpot(t0[0], t0[2]), c.shape == 5) << "only the unknown shape is degenerate";
            EndAll(mode);
        }
    });
}

TEST_F(SquareRibbonTest, KindSquareSchedulesItsOpacityRotationAndGrowth) {
    struct Case {
        int schedule;
        int ticks;
        int startAlpha;
        int alpha;
        int arc;
        float radius;
    };
    // Schedule 2 shows the phases best. Up to tick 40 nothing changes; by tick 61 there have been
    // 21 steps of 8 opacity and 0.7 radius, so 10 + 168 = 178. Two ticks later the opacity has
    // fallen by 16 to 162 while the radius has kept growing. Schedule 11 turns backwards by one
    // degree every second tick, so four ticks from 0 wrap to 358. Schedule 5 leaves the opacity at
    // its starting 77.
    const Case cases[] = {
        {1, 21, 0, 210, 0, 4.0f},
        {1, 22, 0, 220, 0, 4.0f},
        {1, 199, 0, 220, 0, 4.0f},
        {1, 201, 0, 210, 0, 4.0f},
        {0, 10, 0, 10, 0, 4.0f},
        {0, 302, 0, 254, 0, 4.0f},
        {10, 10, 0, 150, 5, 4.0f},
        {11, 4, 0, 150, 358, 4.0f},
        {14, 3, 0, 50, 1, 4.0f},
        {20, 10, 0, 50, 0, 4.0f},
        {22, 30, 0, 220, 0, 4.0f},
        {5, 10, 77, 77, 0, 4.0f},
        {2, 40, 10, 10, 0, 4.0f},
        {2, 61, 10, 178, 0, 4.0f + 0.7f * 21},
        {2, 63, 10, 162, 0, 4.0f + 0.7f * 23},
        {30, 4, 40, 250, 0, 4.0f},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 82);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = static_cast<std::int16_t>(c.startAlpha);
            e.radius = 4.0f;
            e.flags[4] = static_cast<std::uint8_t>(c.schedule);
            e.points[2] = C3dVector{0.0f, -7.0f, 0.0f};
            Frame(mode, c.ticks);
            EXPECT_EQ(e.alpha, c.alpha) << c.schedule << " at " << c.ticks;
            EXPECT_EQ(e.arc, c.arc) << c.schedule << " at " << c.ticks;
            EXPECT_NEAR(e.radius, c.radius, 1e-3f) << c.schedule << " at " << c.ticks;
            // This angle gains 2 degrees per tick and wraps at 360, so 302 ticks give 604 - 360 =
            // 244. Schedule 30 leaves it at 0.
            EXPECT_FLOAT_EQ(e.values[8], c.schedule < 30 ? static_cast<float>((2 * c.ticks) % 360) : 0.0f);
            // The step rewrites points[0]: its y takes the -7 given in points[2], and its x
            // follows the primitive's position.
            EXPECT_FLOAT_EQ(e.points[0].y, -7.0f);
            EXPECT_FLOAT_EQ(e.points[0].x, prim->m_pos.x);
            EndAll(mode);
        }
    });
}

// Up is negative y here, so the peak 25 units above a ground of -3 is at -28. The drift along x is
// 0.5 per tick and ends with the flight: 1 + 90 * 0.5 = 46, still the value at tick 100.
TEST_F(SquareRibbonTest, LobbedSquareArcsOverNinetyTicksAndLandsOnItsGround) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 94);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.height = 0.5f;
        e.radius = 2.0f;
        e.points[0].y = -3.0f;
        e.points[2] = C3dVector{1.0f, -3.0f, 0.0f};
        Frame(mode, 45);
        EXPECT_NEAR(e.points[2].y, -3.0f - 25.0f, 1e-3f) << "50 x height above the ground at tick 45";
        EXPECT_NEAR(e.points[2].x, 1.0f + 22.5f, 1e-3f);
        EXPECT_EQ(e.alpha, 50);
        Frame(mode, 45);
        EXPECT_NEAR(e.points[2].y, -3.0f, 1e-3f);
        Frame(mode, 10);
        EXPECT_NEAR(e.points[2].x, 46.0f, 1e-3f) << "stays where it landed";
        EXPECT_EQ(e.alpha, 20);
        ASSERT_EQ(DrawnTriangles(mode), 2);
        EXPECT_EQ(prim->m_tris[0].destBlend, 6);
        C3dVector offsets[4];
        SquareCorners(2.0f, offsets);
        C3dVector corners[4];
        // The centre is read from points[2] after the ticks, so it is the landing spot relative to
        // m_pos and not the launch offset.
        Faced(*prim, offsets, Plus(prim->m_pos, e.points[2]), corners);
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], corners[0]));
        e.alpha = 0;
        Frame(mode, 1);
        EXPECT_EQ(DrawnTriangles(mode), 2) << "drawn whatever its alpha";
    });
}

// The square climbs by its height of 1 per tick, from y 3.5 to 0.5 after three ticks, -0.5 after
// four and -1.5 after five. The sway looks at y before the move: tick 4 starts at 0.5 and stays
// put, and tick 5 starts at -0.5 and is the first to shift x.
TEST_F(SquareRibbonTest, RisingSquaresShowAndSwayOnlyOnceAboveTheGround) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 96);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.height = 1.0f;
        e.radius = 0.001f;
        e.flags[0] = 2;
        e.values[0] = 90.0f; // wander pairs far below their targets: no new target for a while
        e.values[1] = 300.0f;
        e.values[2] = 90.0f;
        e.values[3] = 300.0f;
        e.points[2] = C3dVector{0.0f, 3.5f, 0.0f};
        Frame(mode, 3);
        EXPECT_FLOAT_EQ(e.points[2].y, 0.5f);
        EXPECT_FLOAT_EQ(e.points[2].x, 0.0f) << "no sway below the ground";
        EXPECT_EQ(DrawnTriangles(mode), 0);
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.points[2].x, 0.0f);
        Frame(mode, 1); // y was -0.5: sways by sin(105) x 0.03
        // The wander angle gains 3 degrees per tick and does so below the ground too, so five
        // ticks take it from 90 to 105 even though a single tick has swayed.
        EXPECT_NEAR(e.points[2].x, SinDeg(105) * 0.03f, 1e-6f);
        ASSERT_EQ(DrawnTriangles(mode), 2);
        EXPECT_EQ(RgbOf(*prim, 0), 0x6969E1u);
        EXPECT_EQ(prim->m_tris[0].destBlend, 2);
        EXPECT_EQ(e.alpha, 25);
    });
}

TEST_F(SquareRibbonTest, TwinklesDrawThreeGlowPassesCappedByTheAgeAndMirroredByTheView) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 99);
        // This first frame stores the view angles, and the yaw read next is needed to place the
        // sparkles relative to the view. The sparkle values are written afterwards, so the
        // following frame is the one that uses them.
        Frame(mode, 1);
        const int yaw = prim->m_scratch[0].param;
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 1.0f;
        e.flags[4] = 1;
        // The next tick makes the age 50, which caps the opacity. The first sparkle drops from 112
        // to 100 and is shown at 50, while the second drops from 32 to 20 and stays below the cap.
        e.tick = 49;
        // (timer, brightness, slot, orbit angle): the step takes 12 brightness off each.
        const float sparkles[4][4] = {{20.0f, 112.0f, 0.0f, static_cast<float>(yaw + 100)},
                                      {20.0f, 32.0f, 0.0f, static_cast<float>(yaw)},
                                      {20.0f, 112.0f, 3.0f, static_cast<float>(yaw)},
                                      {20.0f, 112.0f, 1.0f, static_cast<float>(yaw + 100)}};
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                e.values[4 * j + i] = sparkles[j][i];
            }
        }
        Frame(mode, 1);
        // Three passes of four sparkles at two triangles each make 24. The passes are stored one
        // after another, so they start at triangles 0, 8 and 16, and a sparkle's quad within a
        // pass starts at twice its index.
        ASSERT_EQ(DrawnTriangles(mode), 24);
        EXPECT_EQ(AlphaOf(*prim, 0), 50) << "brightness 100 above the age 50";
        EXPECT_EQ(AlphaOf(*prim, 2), 20);
        EXPECT_EQ(RgbOf(*prim, 0), 0x5A5A50u);
        EXPECT_EQ(RgbOf(*prim, 8), 0x3C3C32u);
        EXPECT_EQ(RgbOf(*prim, 16), 0x1E1E14u);
        const auto expect = [&](int record, int sparkle, int point, float size, bool mirrored) {
            // The orbit angle is read after the frame, so the expected centre uses the angle as
            // the step left it. The centre lies 4 units from the primitive in the x-z plane, and
            // its height comes from one of the four points.
            const int orbit = static_cast<int>(e.values[4 * sparkle + 3]);
            const C3dVector centre{prim->m_pos.x + 4.0f * CosDeg(orbit), prim->m_pos.y + e.points[point].y,
                                   prim->m_pos.z + 4.0f * SinDeg(orbit)};
            C3dVector offsets[4];
            SquareCorners(size, offsets);
            C3dVector corners[4];
            Faced(*prim, offsets, centre, corners);
            EXPECT_TRUE(ShowsPoint(prim->m_tris[record].vertices[0], corners[mirrored ? 1 : 0])) << record;
        };
        // Sparkles whose height comes from points 2 and 3 are mirrored, starting at the second
        // corner, and those using points 0 and 1 are not. The first sparkle has slot 0 yet uses
        // point 2, because its orbit is 100 degrees off the view. The last call shows that the
        // third pass doubles the size.
        expect(0, 0, 2, 1.0f, true);
        expect(2, 1, 0, 1.0f, false);
        expect(4, 2, 3, 1.0f, true);
        expect(6, 3, 1, 1.0f, false);
        expect(16, 0, 2, 2.0f, true);
    });
}

TEST_F(SquareRibbonTest, RingWalksCloseFullRingsRepeatTheLastSegmentAndSkipStepsOfZero) {
    struct Case {
        int arc;
        int segments;
    };
    // The step is the arc divided by 20 in whole degrees, and the walk goes on while a full step
    // fits. An arc of 90 gives steps of 4 and 22 segments, up to 88 degrees. An arc of 19 gives a
    // step of 0, which would never advance, so nothing is drawn.
    const Case cases[] = {{360, 20}, {90, 22}, {20, 20}, {19, 0}, {0, 0}, {-5, 0}};
    RunInGame([&](CGameMode& mode) {
        for (int id : {73, 77}) {
            for (const Case& c : cases) {
                CEffectPrim* prim = Launch(mode, id);
                PrimScratch& e = prim->m_scratch[0];
                e.kind = 1;
                e.arc = static_cast<std::int16_t>(c.arc);
                e.angle = 40;
                e.radius = 10.0f;
                e.height = id == 73 ? 4.0f : 2.0f;
                e.tilt = id == 73 ? 90 : 0;
                e.alpha = 100;
                Frame(mode, 1);
                ASSERT_EQ(DrawnTriangles(mode), 2 * c.segments) << id << " arc " << c.arc;
                if (c.segments == 0) {
                    EndAll(mode);
                    continue;
                }
                const CScreenVertex* first = prim->m_tris[0].vertices;
                const CScreenVertex* last = prim->m_tris[2 * c.segments - 2].vertices;
                const C3dVector start = id == 73 ? C3dVector{10.0f * CosDeg(40), -3.0f, 10.0f * SinDeg(40)}
                                                 : C3dVector{10.0f * CosDeg(40), 2.0f, 10.0f * SinDeg(40)};
                EXPECT_TRUE(ShowsPoint(first[0], Plus(prim->m_pos, start))) << id;
                EXPECT_NEAR(last[0].u, 19.0f / 21.0f, 1e-6f) << "the last segments share number 19";
                // A full ring ends at 40 + 360 degrees, the same spot as its start, so it shows no
                // gap. Shorter arcs must stay open.
                EXPECT_EQ(SameSpot(last[1], first[0]), c.arc == 360) << id << " arc " << c.arc;
                if (c.arc == 90) {
                    // Points at 40 + 0, 4, ..., 88: the band stops 2 degrees short.
                    const C3dVector end = id == 73 ? C3dVector{10.0f * CosDeg(128), -3.0f, 10.0f * SinDeg(128)}
                                                   : C3dVector{10.0f * CosDeg(128), 2.0f, 10.0f * SinDeg(128)};
                    EXPECT_TRUE(ShowsPoint(last[1], Plus(prim->m_pos, end))) << id;
                    // With 22 segments, triangle 38 starts segment 19. It has the same u as the
                    // last one, so segments 19, 20 and 21 repeat one slice of the texture instead
                    // of running past it.
                    EXPECT_NEAR(prim->m_tris[2 * c.segments - 6].vertices[0].u, 19.0f / 21.0f, 1e-6f);
                }
                EndAll(mode);
            }
        }
    });
}

TEST_F(SquareRibbonTest, FlashRingFlashesUpFadesAndSwitchesItselfOff) {
    struct Case {
        int param;
        std::vector<int> alphas; // after ticks 1, 2, ...
        int offAt;
    };
    // Both variants rise for eight ticks, by 10 to 80 or by 5 to 40, and then lose 30 per tick.
    // The last step would go below zero, 20 - 30 or 10 - 30, and is held at 0.
    const Case cases[] = {{0, {10, 20, 30, 40, 50, 60, 70, 80, 50, 20, 0}, 11},
                          {1, {5, 10, 15, 20, 25, 30, 35, 40, 10, 0}, 10}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 73);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.param = static_cast<std::int16_t>(c.param);
            e.arc = 360;
            e.tilt = -20;
            e.angle = 370;
            e.radius = 5.0f;
            for (std::size_t i = 0; i < c.alphas.size(); ++i) {
                Frame(mode, 1);
                EXPECT_EQ(e.alpha, c.alphas[i]) << c.param << " tick " << i + 1;
                // The kind drops to 0 in the same tick in which the opacity reaches 0, so a
                // finished ring stops drawing without an outside call.
                EXPECT_EQ(e.kind, static_cast<int>(i + 1) < c.offAt ? 1 : 0) << c.param << " tick " << i + 1;
            }
            // A tilt below zero is held at 0, whereas the angle wraps: 370 becomes 10.
            EXPECT_EQ(e.tilt, 0);
            EXPECT_EQ(e.angle, 10);
            EXPECT_EQ(DrawnTriangles(mode), 0);
            EndAll(mode);
        }
    });
}

TEST_F(SquareRibbonTest, LayeredBandWalksTenTimesAndGuardsAStepOfZero) {
    // Each walk takes ten steps of a tenth of the arc, so 109 segments make 218 triangles. An arc
    // of 9 gives a step of 0 and draws nothing.
    struct Case {
        int arc;
        int segments;
    };
    // Ten points and one joint per repetition after the first.
    const Case cases[] = {{360, 10 + 9 * 11}, {100, 10 + 9 * 11}, {9, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 74);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = static_cast<std::int16_t>(c.arc);
            e.radius = 6.0f;
            e.tilt = 90;
            e.alpha = 95;
            for (int j = 0; j < 21; ++j) {
                e.values[j] = 1.0f + static_cast<float>(j);
            }
            Frame(mode, 12);
            EXPECT_EQ(e.alpha, 100) << "rises to 100 over ten ticks";
            ASSERT_EQ(DrawnTriangles(mode), 2 * c.segments) << c.arc;
            if (c.segments == 0) {
                EndAll(mode);
                continue;
            }
            // The first repetition uses heights 1..11, the second starts with 12.
            EXPECT_TRUE(
                ShowsPoint(prim->m_tris[0].vertices[2],
                           Plus(prim->m_pos, C3dVector{6.0f * CosDeg(e.arc / 10), -2.0f, 6.0f * SinDeg(e.arc / 10)})));
            // Triangle 20 starts segment 10, the joint that follows the first ten. It leads back
            // to angle 0, where the height is the twelfth value.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[20].vertices[2], Plus(prim->m_pos, C3dVector{6.0f, -12.0f, 0.0f})));
            EXPECT_NEAR(prim->m_tris[20].vertices[0].u, 10.0f / 21.0f, 1e-6f);
            // A full circle ends where the next walk begins, so its joints can shrink to nothing.
            // With an arc of 100 the joint has to cross from 100 degrees back to 0 and keeps its
            // length.
            if (c.arc == 360) {
                // From the third repetition on, the joint has no length.
                const CScreenVertex* joint = prim->m_tris[42].vertices;
                EXPECT_TRUE(SameSpot(joint[0], joint[1]));
            }
            EndAll(mode);
        }
    });
}

TEST_F(SquareRibbonTest, TiltedRibbonsSpinTumbleAndStandUpright) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* spin = Launch(mode, 77);
        PrimScratch& s = spin->m_scratch[0];
        s.kind = 1;
        s.arc = 360;
        s.angle = 350;
        s.values[1] = 15.0f;
        s.radius = 8.0f;
        s.height = 1.0f;
        s.tilt = 90;
        s.alpha = 60;
        Frame(mode, 1);
        EXPECT_EQ(s.angle, 5);
        // Tilt 90: the circle stands in the y-z plane, the ribbon spans x.
        EXPECT_TRUE(ShowsPoint(spin->m_tris[0].vertices[0],
                               Plus(spin->m_pos, C3dVector{-1.0f, 8.0f * CosDeg(5), 8.0f * SinDeg(5)})));
        EndAll(mode);

        CEffectPrim* tumble = Launch(mode, 91);
        PrimScratch& t = tumble->m_scratch[0];
        t.kind = 1;
        t.arc = 360;
        t.radius = 10.0f;
        t.tilt = 358;
        t.values[1] = 2.0f;
        // The scripted draws must be in place before the frame. A draw of 1 tilts by 1 degree and
        // a draw of 0 by 2, so the tilt goes 358, 359, 1, 3 with the wrap at 360.
        ScriptRandom({1, 0, 0});
        Frame(mode, 3); // tilt +1, then +2, +2
        EXPECT_EQ(t.tilt, 3);
        EXPECT_EQ(t.angle, 6);
        EXPECT_EQ(t.alpha, 6);
        EXPECT_NEAR(t.radius, 10.0f * 1.01f * 1.01f * 1.01f, 1e-4f);
        // Jumping to tick 70 puts the next step in the fading part: the 6 gained at 2 per tick
        // drops to 4. That step takes one more scripted draw.
        t.tick = 70;
        ScriptRandom({1});
        Frame(mode, 1);
        EXPECT_EQ(t.alpha, 4);
    });
}

TEST_F(SquareRibbonTest, RainbowDrawsSevenBandsOfEqualWidthOnTheEllipseWhateverItsStart) {
    struct Case {
        int arc;
        int angle;
        int segments;
    };
    // Steps are a twentieth of the arc, and each band has 21 segments, one more than the arc
    // needs, so it runs a step past its end. The start of 400 shows that angles beyond a full turn
    // do not change the count.
    const Case cases[] = {{180, 20, 21}, {360, 400, 21}, {19, 20, 0}};
    const std::uint32_t colours[7] = {0xFF0000, 0xFF7E00, 0xFFFF00, 0x00FF00, 0x0000FF, 0x7332C8, 0xFF00FF};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 93);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = static_cast<std::int16_t>(c.arc);
            e.angle = static_cast<std::int16_t>(c.angle - 1);
            e.radius = 20.0f;
            e.tilt = 0;
            e.tick = 400; // past the turning: no more change
            e.alpha = 90;
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 7 * 2 * c.segments) << c.arc;
            if (c.segments == 0) {
                EndAll(mode);
                continue;
            }
            // The colours and positions below come from this second frame, so the angle set here
            // is the one they are measured from. The count above was taken one degree earlier.
            e.angle = static_cast<std::int16_t>(c.angle);
            Frame(mode, 1);
            for (int b = 0; b < 7; ++b) {
                EXPECT_EQ(RgbOf(*prim, 2 * c.segments * b), colours[b]) << b;
                EXPECT_EQ(prim->m_tris[2 * c.segments * b].destBlend, 2);
            }
            const int s = c.arc / 20;
            // The ellipse is twice as tall as it is wide, 40 against 20. Angles are reduced first
            // because they go far past a turn: 400 + 360 + 18 = 778 becomes 58.
            const auto point = [&](int theta, float k) {
                return Plus(prim->m_pos,
                            C3dVector{20.0f * k * CosDeg(theta % 360), 40.0f * k * SinDeg(theta % 360), 0.0f});
            };
            // The last segment of the innermost band: scales 0.7 and 0.65.
            const int d = s * (c.segments - 1);
            const CScreenVertex* last = prim->m_tris[2 * c.segments * 7 - 2].vertices;
            // A band is 0.05 of the ellipse wide, from 0.7 to 0.65 here, which is 1 unit along x
            // and 2 along y.
            EXPECT_TRUE(ShowsPoint(last[0], point(c.angle + d + s, 0.7f))) << c.arc;
            EXPECT_TRUE(ShowsPoint(last[1], point(c.angle + d + s, 0.65f))) << c.arc;
            EXPECT_TRUE(ShowsPoint(last[2], point(c.angle + d, 0.65f))) << c.arc;
            EXPECT_NEAR(last[0].u, 20.0f / 21.0f, 1e-6f);
            EndAll(mode);
        }
    });
}

TEST_F(SquareRibbonTest, RainbowRisesForHalfItsTurnAndFadesForTheOther) {
    struct Case {
        int ticks;
        int alpha;
        int angle;
    };
    // Opacity and angle both gain 1 per tick up to tick 180, then the opacity falls as the angle
    // goes on: at tick 250 it is 180 - 70 = 110. Turning stops after 360 degrees, leaving the
    // angle at 370 without a wrap, while the tilt of 365 is wrapped to 5.
    const Case cases[] = {{180, 180, 190}, {250, 110, 260}, {361, 0, 370}, {400, 0, 370}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 93);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 2; // stepped, not drawn
            e.angle = 10;
            e.tilt = 365;
            Frame(mode, c.ticks);
            EXPECT_EQ(e.alpha, c.alpha) << c.ticks;
            EXPECT_EQ(e.angle, c.angle) << c.ticks;
            EXPECT_EQ(e.tilt, 5);
            EXPECT_EQ(DrawnTriangles(mode), 0);
            EndAll(mode);
        }
    });
}

} // namespace
} // namespace fxtest
