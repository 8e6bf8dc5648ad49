// Ring bands stepped and drawn through the game mode's frame: the 21-point drawer with
// full, half and quarter rings, lifts, tilts and colour schemes; ids 23 to 25; the
// rising, spreading, swelling, quadrant, ripple, shock and funnel rings over their ticks;
// the ten-point, quadrant and raised drawers; arcs that give a step of 0.
#include <gtest/gtest.h>

#include <cmath>

#include "app/mode_mgr.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "world/view.h"

namespace fxtest {
namespace {

// Checks how ring primitives step and draw by launching one, setting its scratch elements by hand,
// running frames and reading back scratch fields, triangles or projected vertices. LaunchRing puts
// a known ring in one element, the tests overwrite the fields they care about, and Frame advances
// the ticks and then draws, so a vertex reflects the element as it stands after the step. Triangle
// counts are taken over the whole mode, which is why EndAll removes the primitives of one case
// before the next launches its own. Expected values are worked out in whole degrees with SinDeg
// and CosDeg, so they can be traced tick by tick.
class RingBandTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
    }
    // A primitive with one ring in element k: in use, the given arc, radius 10, a risen
    // band of height 4 at every point (marked done, so ids 23 and 25 keep it).
    CEffectPrim* LaunchRing(CGameMode& mode, int primId, int arc, int k = 0) {
        CEffectPrim* prim = LaunchOn(mode, primId);
        // Long enough that no test here ticks its way to the end; the restart cases count on this
        // value, since tick 980 leaves 20 ticks.
        prim->m_duration = 1000;
        PrimScratch& e = prim->m_scratch[k];
        e.kind = 1;
        e.arc = static_cast<std::int16_t>(arc);
        e.radius = 10.0f;
        e.height = 4.0f;
        e.alpha = 100;
        e.tilt = 90;
        for (int j = 0; j < 21; ++j) {
            e.values[j] = 4.0f;
            e.flags[j] = 1;
        }
        return prim;
    }
    void EndAll(CGameMode& mode) {
        for (CEffectPrim* prim : Prims(mode)) {
            // With no duration left the primitives go in the next frame, so pointers returned by
            // LaunchRing must not be used after this call.
            prim->m_duration = 0;
        }
        Frame(mode, 1);
    }
};

// The vertex sits where the game mode's camera shows the world point.
::testing::AssertionResult ShowsPoint(const CScreenVertex& vertex, float x, float y, float z) {
    CScreenVertex expected{};
    // The cast gives null both for no current mode and for a mode of another type, so a misplaced
    // call fails the check instead of reading through a bad pointer.
    const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    if (mode == nullptr || mode->GetView() == nullptr) {
        return ::testing::AssertionFailure() << "no game mode";
    }
    ProjectToTLVertex(&expected, &mode->GetView()->viewMatrix, C3dVector{x, y, z});
    // Only the screen position is compared, to a hundredth of a pixel. Depth is left out, so two
    // world points on the same line of sight count as equal.
    if (std::abs(vertex.x - expected.x) > 0.01f || std::abs(vertex.y - expected.y) > 0.01f) {
        return ::testing::AssertionFailure()
               << "vertex at (" << vertex.x << ", " << vertex.y << "), world point (" << x << ", " << y << ", " << z
               << ") shows at (" << expected.x << ", " << expected.y << ")";
    }
    return ::testing::AssertionSuccess();
}

// The step is the arc divided by 20 in whole degrees. 360 gives 18 and 20 segments, 180 gives 9
// and 20 again, while 19 gives 0 and nothing is drawn. At 90 the 22 segments of 4 degrees cover
// 88, so the rounding changes the count but never closes the ring.
TEST_F(RingBandTest, ArcsDrawTheirSegmentsAndOnlyAFullRingClosesOnItsStart) {
    struct Case {
        int arc;
        int segments;
        int lastSegment; // the texture twenty-first of the last segment
    };
    // An arc of 90 steps by 4 and takes 22 segments; arcs below 20 have no step.
    const Case cases[] = {{360, 20, 19}, {180, 20, 19}, {90, 22, 19}, {20, 20, 19},
                          {19, 0, 0},    {0, 0, 0},     {-1, 0, 0},   {-90, 0, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchRing(mode, 24, c.arc);
            prim->m_scratch[0].tick = -1000; // the waving keeps the band near its profile
            Frame(mode, 1);
            // Two triangles make one segment. A failed ASSERT returns from the lambda alone, so
            // the remaining cases are skipped while RunInGame still gets control back.
            ASSERT_EQ(DrawnTriangles(mode), 2 * c.segments) << c.arc;
            EXPECT_EQ(StrayTriangles(mode), 0);
            if (c.segments > 0) {
                // Read after the frame, because the step may have turned the ring before it was
                // drawn; the launch angle could miss the first vertex.
                const int angle = prim->m_scratch[0].angle;
                const CScreenVertex* first = prim->m_tris[0].vertices;
                // The first triangle of the last segment: index 38 for 20 segments, 42 for 22. Its
                // vertex 1 is the far foot, the point that must meet the start of a full ring.
                const CScreenVertex* last = prim->m_tris[2 * c.segments - 2].vertices;
                EXPECT_TRUE(ShowsPoint(first[0], 10.0f * CosDeg(angle), 0.0f, 10.0f * SinDeg(angle)));
                EXPECT_NEAR(last[0].u, static_cast<float>(c.lastSegment) / 21.0f, 1e-6f) << c.arc;
                const bool closes =
                    std::abs(last[1].x - first[0].x) < 1e-4f && std::abs(last[1].y - first[0].y) < 1e-4f;
                EXPECT_EQ(closes, c.arc == 360) << c.arc;
            }
            EndAll(mode);
        }
    });
}

TEST_F(RingBandTest, TiltNinetyStandsTheBandUprightTiltZeroLaysItOutwardAndLiftsRaiseIt) {
    // The band's tilt is its angle from the ground: the funnel (id 65) lies flat at tilt 0
    // and stands upright at 90, and the drawer lays tops out the same way.
    struct Case {
        int tilt;
        float height;
        float topX, topY, footY;
    };
    // World y grows downwards, so a top at -4 is 4 above the ground. The band stays 4 tall in each
    // row because that comes from values[], which LaunchRing fills with 4; height decides the lift
    // here. At 6.001 foot and top both rise by 2 (to -2 and -6), at 24.001 by 1 (to -1 and -5).
    const Case cases[] = {
        {90, 4.0f, 10.0f, -4.0f, 0.0f},
        {0, 4.0f, 14.0f, 0.0f, 0.0f},
        {90, 6.001f, 10.0f, -6.0f, -2.0f},
        {90, 24.001f, 10.0f, -5.0f, -1.0f},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchRing(mode, 23, 360);
            PrimScratch& e = prim->m_scratch[0];
            e.tilt = static_cast<std::int16_t>(c.tilt);
            e.height = c.height;
            // Ending on angle 0 puts the first point at x = 10, z = 0, so the expected coordinates
            // need no trigonometry and a tilt shows purely in x and y.
            e.angle = 357; // turns by 3 to 0
            Frame(mode, 1);
            ASSERT_EQ(e.angle, 0);
            const CScreenVertex* seg = prim->m_tris[0].vertices;  // p0 foot, p1 foot, p2 top
            const CScreenVertex* back = prim->m_tris[1].vertices; // p3 previous top
            EXPECT_TRUE(ShowsPoint(seg[0], 10.0f, c.footY, 0.0f)) << c.tilt << " " << c.height;
            // At tilt 0 the height of 4 goes outward, 10 + 4 = 14, and at tilt 90 it goes upward
            // with x unchanged at 10.
            EXPECT_TRUE(ShowsPoint(back[0], c.topX, c.topY, 0.0f)) << c.tilt << " " << c.height;
            EndAll(mode);
        }
    });
}

TEST_F(RingBandTest, SchemeThreeStepsOnlyElementThreeAndDrawsWhiteAtAlphaEighty) {
    RunInGame([&](CGameMode& mode) {
        for (int primId : {23, 25}) {
            CEffectPrim* prim = LaunchRing(mode, primId, 360, 0);
            // The copy includes tick and angle, both still 0, so any difference after the frame
            // comes from the stepping and not from the setup.
            prim->m_scratch[3] = prim->m_scratch[0];
            // This size selects scheme 3 for the primitive as a whole; element 0 is held back by
            // it although it is in use and has a valid ring.
            prim->m_curSize = 3.0f;
            Frame(mode, 1);
            EXPECT_EQ(prim->m_scratch[0].tick, 0) << primId << " element 0 waits";
            EXPECT_EQ(prim->m_scratch[0].angle, 0);
            EXPECT_EQ(prim->m_scratch[3].tick, 1);
            // Waiting stops the stepping, not the drawing: two full rings of 40 triangles each.
            ASSERT_EQ(DrawnTriangles(mode), 80) << "both rings are drawn";
            // LaunchRing set alpha 100, so 0x50 (80) in the top byte shows that the scheme
            // supplies the vertex alpha itself.
            EXPECT_EQ(prim->m_tris[0].vertices[0].diffuse, 0x50FFFFFFu);
            EXPECT_EQ(prim->m_tris[0].destBlend, 6);
            EndAll(mode);
        }
    });
}

TEST_F(RingBandTest, RisingRingsFadeInUnlessParamOneTurnAndRiseOverNinetyTicks) {
    RunInGame([&](CGameMode& mode) {
        // Uses LaunchOn directly, since LaunchRing marks every point as done and a done band would
        // keep its height instead of rising.
        CEffectPrim* prim = LaunchOn(mode, 23);
        prim->m_duration = 200;
        for (int k = 0; k < 4; ++k) {
            PrimScratch& e = prim->m_scratch[k];
            e.kind = 1;
            e.arc = 360;
            e.height = 10.0f;
            e.alpha = 50;
            e.param = static_cast<std::int16_t>(k == 1 ? 1 : 0);
        }
        Frame(mode, 2);
        // Two ticks of +10 take 50 to 70. Element 3 adds 8 a tick, and its second step would reach
        // 66, so it is cut to 60.
        EXPECT_EQ(prim->m_scratch[0].alpha, 70);
        EXPECT_EQ(prim->m_scratch[1].alpha, 50) << "param 1: no fade-in";
        EXPECT_EQ(prim->m_scratch[3].alpha, 60) << "element 3: +8 up to 60";
        EXPECT_EQ(prim->m_scratch[2].angle, 10) << "element 2 turns by 5";
        EXPECT_EQ(prim->m_scratch[3].angle, 0) << "element 3 does not turn";
        Frame(mode, 43); // tick 45
        EXPECT_EQ(prim->m_scratch[0].alpha, 180);
        // Two sines are multiplied: the rise, sin(tick), and the profile, sin(9 x point). Point 10
        // has profile sin 90 = 1, so the rise alone shows, 7.07 at tick 45. Point 5 has sin 45 as
        // well, giving 10 x 0.707 x 0.707 = 5.
        EXPECT_NEAR(prim->m_scratch[0].values[10], 10.0f * SinDeg(45), 1e-4f);
        EXPECT_NEAR(prim->m_scratch[0].values[5], 10.0f * SinDeg(45) * SinDeg(45), 1e-4f);
        EXPECT_EQ(prim->m_scratch[0].values[0], 0.0f) << "the ends stay on the ground";
        Frame(mode, 65); // tick 110
        // Past tick 90 the rise stays at 1, leaving the profile: point 5 is now at 7.07 where it
        // stood at 5 on tick 45.
        EXPECT_NEAR(prim->m_scratch[0].values[5], 10.0f * SinDeg(45), 1e-4f) << "the half-sine profile";
        Frame(mode, 51); // tick 161, fading since 160
        // A single fade step has been taken by tick 161: 180 - 10 for element 0 and 60 - 4 for
        // element 3.
        EXPECT_EQ(prim->m_scratch[0].alpha, 170);
        EXPECT_EQ(prim->m_scratch[3].alpha, 56);
    });
}

TEST_F(RingBandTest, WavingAndPulsingRingsShapeTheirBands) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* waving = LaunchRing(mode, 24, 360, 2);
        waving->m_scratch[2].height = 10.0f;
        CEffectPrim* pulsing = LaunchRing(mode, 25, 360, 3);
        pulsing->m_scratch[3].height = 10.0f;
        pulsing->m_scratch[3].alpha = 0;
        // Clears the done marks from LaunchRing so that this band grows from the ground; the
        // waving ring is left as launched.
        std::fill(std::begin(pulsing->m_scratch[3].flags), std::end(pulsing->m_scratch[3].flags), 0);
        Frame(mode, 30);
        // Elements 2 and 3 of id 24 wave twice as fast: phase 2 (30 + 90).
        EXPECT_NEAR(waving->m_scratch[2].values[10], 10.0f * (1.0f + 0.3f * SinDeg(240)), 1e-4f);
        EXPECT_EQ(waving->m_scratch[2].angle, 30);
        // The ring was launched at 100, above the cap, so this value comes from the limit being
        // applied and not from counting up.
        EXPECT_EQ(waving->m_scratch[2].alpha, 80) << "+1 a tick up to 80";
        EXPECT_EQ(pulsing->m_scratch[3].alpha, 100) << "element 3 of id 25 fades in up to 100";
        EXPECT_NEAR(pulsing->m_scratch[3].values[10], 10.0f * SinDeg(30), 1e-4f);
        Frame(mode, 70); // tick 100
        EXPECT_EQ(pulsing->m_scratch[3].flags[10], 1);
        // The pulse takes over without a jump: at tick 90 the growth gives sin 90 = 1 and the
        // pulse gives 0.55 + 0.45 = 1. At tick 100 it stands at about 9.93.
        EXPECT_NEAR(pulsing->m_scratch[3].values[10], 10.0f * (0.55f + 0.45f * SinDeg(100)), 1e-4f)
            << "the risen band pulses";
    });
}

TEST_F(RingBandTest, RisingRingsRestartAtTheirParamsTiltWhileTimeIsLeft) {
    struct Case {
        int param;
        int tick;
        std::int16_t tilt;
        float radius;
        std::int16_t alpha;
        float radiusAfter;
        std::int16_t tiltAfter;
    };
    const Case cases[] = {
        {22, 0, 80, 4.5f, 3, 3.37f, 64},   {0, 0, 80, 4.5f, 3, 3.37f, 74},
        {0, 980, 80, 4.5f, 3, 4.57f, 79},  // 30 ticks or less left: no restart
        {0, 0, 10, 3.95f, 100, 3.37f, 74}, // tilt held at 10 forces alpha 0: restarts at radius 4
        {0, 0, 10, 3.0f, 100, 3.07f, 10},  // below radius 4 it fades in again from 0
        {0, -5, 80, 4.5f, 3, 4.5f, 80},    // waiting rings keep still
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchRing(mode, 30, 360);
            PrimScratch& e = prim->m_scratch[0];
            e.param = static_cast<std::int16_t>(c.param);
            e.tick = c.tick;
            e.tilt = c.tilt;
            e.radius = c.radius;
            e.alpha = c.alpha;
            Frame(mode, 1);
            EXPECT_NEAR(e.radius, c.radiusAfter, 1e-4f) << c.param << " " << c.tick << " " << c.tilt;
            EXPECT_EQ(e.tilt, c.tiltAfter) << c.param << " " << c.tick << " " << c.tilt;
            EndAll(mode);
        }
    });
}

// Over 10 ticks the radius gains 1 at distSpeed 99 and 3 otherwise, or 0.1 and 0.3 a tick. The row
// with 98 gives the same results as 0, so the speed acts as a switch at 99 and does not scale the
// motion.
TEST_F(RingBandTest, SpreadingRingsTurnAndGrowSlowerAtDistSpeedNinetyNine) {
    struct Case {
        float distSpeed;
        int turned;
        float radius;
        int tiltFloor;
    };
    const Case cases[] = {{99.0f, 3, 11.0f, 30}, {0.0f, 5, 13.0f, 40}, {98.0f, 5, 13.0f, 40}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchRing(mode, 31, 360);
            prim->m_distSpeed = c.distSpeed;
            PrimScratch& e = prim->m_scratch[0];
            e.tilt = 45;
            e.alpha = 0;
            e.param = 2;
            Frame(mode, 10);
            EXPECT_EQ(e.angle, 10 * c.turned) << c.distSpeed;
            EXPECT_NEAR(e.radius, c.radius, 1e-4f) << c.distSpeed;
            EXPECT_EQ(e.alpha, 200) << "+20 a tick below tick 11";
            // The swing follows the tick itself: sin 10 is 0.174, so point 10 stands at 4 x 1.026
            // = 4.10, while the end point stays at 0.
            EXPECT_NEAR(e.values[10], 4.0f * (1.0f + 0.15f * SinDeg(10)), 1e-4f);
            EXPECT_EQ(e.values[0], 0.0f);
            Frame(mode, 20);
            EXPECT_EQ(e.tilt, c.tiltFloor) << c.distSpeed;
            // Ticks 11 to 30 are 20 fade steps, which leave 40. The next 10 would take off 80, so
            // the check after them depends on the clamp at 0.
            EXPECT_EQ(e.alpha, 200 - 20 * 8) << "param 2 fades by 8";
            Frame(mode, 10);
            EXPECT_EQ(e.alpha, 0) << "and stays at 0";
            EndAll(mode);
        }
    });
}

// For this id flags[0] is a finished mark and flags[1] the base height, not marks for points 0 and
// 1. The heights checked fit 20 x sin(2 x tick): 20 at tick 45 and 0 again at tick 90.
TEST_F(RingBandTest, SwellingRingsTurnByElementAndRiseToFullHeightAtTickFortyFive) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchRing(mode, 57, 360, 0);
        prim->m_scratch[3] = prim->m_scratch[0];
        for (int k : {0, 3}) {
            // LaunchRing leaves a 1 here, which is the finished state expected only at tick 90;
            // the ring has to begin with 0 to swell at all.
            prim->m_scratch[k].flags[0] = 0;
            prim->m_scratch[k].flags[1] = 20;
            prim->m_scratch[k].alpha = 200;
        }
        Frame(mode, 10);
        EXPECT_EQ(prim->m_scratch[0].angle, 50) << "element 0 turns by 5";
        EXPECT_EQ(prim->m_scratch[3].angle, 20) << "element 3 by 2";
        Frame(mode, 35); // tick 45
        EXPECT_NEAR(prim->m_scratch[0].height, 20.0f, 1e-4f);
        EXPECT_NEAR(prim->m_scratch[0].values[0], 20.0f, 1e-4f) << "the ends keep the base height";
        EXPECT_EQ(prim->m_scratch[0].alpha, 200);
        Frame(mode, 45); // tick 90
        // The tolerance is wider because the height is the sine of a half turn, which need not
        // come out as an exact 0.
        EXPECT_NEAR(prim->m_scratch[0].height, 0.0f, 1e-3f);
        EXPECT_EQ(prim->m_scratch[0].flags[0], 1);
        EXPECT_EQ(prim->m_scratch[0].alpha, 200 - 22) << "faded by 1 from tick 68";
        Frame(mode, 2);
        // The finished mark set by tick 90 goes with the faster fade: two ticks take off 20
        // instead of 2.
        EXPECT_EQ(prim->m_scratch[0].alpha, 178 - 20) << "then by 10";
    });
}

// flags[j] picks the shape of point j: 0 a travelling wave, 1 a growth to a steady height, 2 a
// single spike. flags[0] also decides whether the ring spins. param is the tick at which fading
// starts, with -1 for never.
TEST_F(RingBandTest, RippleRingsFadeFromTheirParamAndSpikesRiseAndFallOnce) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* endless = LaunchRing(mode, 60, 360);
        endless->m_scratch[0].param = -1;
        endless->m_scratch[0].alpha = 0;
        endless->m_scratch[0].flags[0] = 1;
        endless->m_scratch[0].flags[5] = 2;
        CEffectPrim* fading = LaunchRing(mode, 60, 360);
        fading->m_scratch[0].param = 40;
        fading->m_scratch[0].alpha = 0;
        std::fill(std::begin(fading->m_scratch[0].flags), std::end(fading->m_scratch[0].flags), 0);
        Frame(mode, 20);
        EXPECT_EQ(endless->m_scratch[0].alpha, 15 * 5) << "+5 a tick up to tick 15";
        EXPECT_EQ(endless->m_scratch[0].angle, 20 * 8) << "spin 1 of element 0";
        EXPECT_EQ(fading->m_scratch[0].angle, 0) << "flag 0 does not spin";
        // The spike runs at four degrees a tick, so tick 20 is at 80 degrees, and the half turn
        // ends at tick 45, before the next check at tick 50.
        EXPECT_NEAR(endless->m_scratch[0].values[5], 4.0f * SinDeg(80), 1e-4f) << "the spike near its top";
        // For point 3 at tick 20 the phase is 102 + 80 = 182 degrees. Its sine is -0.035, so the
        // wave stands at about 2.97, and the growth factor sin 20 brings that down to about 1.01.
        const float wave = 4.0f * 0.25f * SinDeg((34 * 3 + 20 * 4) % 360) + 3.0f;
        EXPECT_NEAR(fading->m_scratch[0].values[3], SinDeg(20) * wave, 1e-4f) << "the travelling wave rising";
        Frame(mode, 30); // tick 50
        EXPECT_EQ(endless->m_scratch[0].values[5], 0.0f) << "the spike is over";
        EXPECT_EQ(endless->m_scratch[0].alpha, 75) << "param -1 never fades";
        // Ticks 40 to 50 count at both ends, 11 steps of 2, leaving 53.
        EXPECT_EQ(fading->m_scratch[0].alpha, 75 - 2 * 11) << "-2 a tick from tick 40";
        EXPECT_NEAR(endless->m_scratch[0].values[1], 4.0f * SinDeg(50), 1e-4f) << "flag 1 grows in";
        Frame(mode, 41); // tick 91
        EXPECT_FLOAT_EQ(endless->m_scratch[0].values[1], 4.0f) << "and stays at its height";
    });
}

// Element 3 serves as the controller here without being a ring in use: its param holds the mode
// and its tick the clock, which a restart of element 0 does not reset.
TEST_F(RingBandTest, ShockRingsRestartUntilTheirClockRunsOut) {
    RunInGame([&](CGameMode& mode) {
        // Mode 3: inward from radius 14, below 7 on the 29th tick, then fading by 7.
        CEffectPrim* inward = LaunchRing(mode, 63, 360);
        inward->m_scratch[3].param = 3;
        inward->m_scratch[0].radius = 14.0f;
        inward->m_scratch[0].alpha = 0;
        Frame(mode, 28);
        // Ticks 1 to 19 add 12 each, 228 in all, so the cap of 240 is not reached.
        EXPECT_EQ(inward->m_scratch[0].alpha, 228) << "+12 a tick below tick 20, held at 240 later";
        // Moving in by 0.25 a tick, 14 comes to exactly 7 after 28 ticks. That is not yet below 7,
        // so fading waits for the next tick.
        EXPECT_NEAR(inward->m_scratch[0].radius, 7.0f, 1e-4f);
        Frame(mode, 1);
        EXPECT_EQ(inward->m_scratch[0].alpha, 228 - 7);
        Frame(mode, 31); // alpha 4 at tick 60
        // 31 further steps of 7 take 221 down to 4; the step after that would go below 0 and
        // triggers the restart.
        EXPECT_EQ(inward->m_scratch[0].alpha, 4);
        Frame(mode, 1);
        EXPECT_EQ(inward->m_scratch[0].tick, 0) << "restarted";
        EXPECT_FLOAT_EQ(inward->m_scratch[0].radius, 14.0f);
        EXPECT_EQ(inward->m_scratch[0].alpha, 12) << "and fades in at once";
        EXPECT_EQ(inward->m_scratch[3].tick, 61) << "the clock goes on";
        EndAll(mode);

        // Mode 4: after the clock reaches 121 a faded ring goes off.
        CEffectPrim* outward = LaunchRing(mode, 63, 360);
        outward->m_scratch[3].param = 4;
        outward->m_scratch[3].tick = 119;
        outward->m_scratch[0].radius = 7.5f;
        outward->m_scratch[0].alpha = 4;
        outward->m_scratch[0].tick = 30;
        Frame(mode, 1);
        EXPECT_EQ(outward->m_scratch[0].kind, 1) << "clock 120: restarts";
        EXPECT_EQ(outward->m_scratch[0].tick, 0);
        // The restart has just replaced these fields, so the same nearly faded ring is set up
        // again, and the clock is the one thing that differs between the two frames.
        outward->m_scratch[0].radius = 7.5f;
        outward->m_scratch[0].alpha = 4;
        outward->m_scratch[0].tick = 30;
        Frame(mode, 1);
        EXPECT_EQ(outward->m_scratch[0].kind, 0) << "clock 121: off";
    });
}

TEST_F(RingBandTest, FunnelsLieFlatAtRadiusTenAndStandUpAsTheyClose) {
    struct Case {
        float radius;
        int tilt;
        std::int16_t alpha;
    };
    // The tilt agrees with 9 degrees for each unit closed in from radius 10: near 1.5 it is 8.5 x
    // 9 = 76.5, stored as 76. The last row would stand almost upright by that rule, yet gives tilt
    // 0 and alpha 1, since a ring closed this far begins again.
    const Case cases[] = {{10.05f, 0, 11}, {1.55f, 76, 11}, {0.04f, 0, 1}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchRing(mode, 65, 360);
            PrimScratch& e = prim->m_scratch[0];
            e.radius = c.radius;
            e.alpha = 10;
            // Opens one point while its neighbour 5 keeps the mark from LaunchRing, so both
            // behaviours show in one frame.
            e.flags[4] = 0;
            e.values[4] = 0.0f;
            Frame(mode, 1);
            EXPECT_EQ(e.tilt, c.tilt) << c.radius;
            EXPECT_EQ(e.alpha, c.alpha) << c.radius;
            EXPECT_FLOAT_EQ(e.height, e.radius);
            EXPECT_FLOAT_EQ(e.values[4], e.radius) << "open points follow the radius";
            EXPECT_FLOAT_EQ(e.values[5], 4.0f) << "marked points keep their height";
            EndAll(mode);
        }
    });
}

// The counts fit whole-degree steps of arc / 10 for ids 36 and 110, arc / 9 for id 34 and arc / 21
// for id 62. So 360 / 21 gives 17 and 21 segments, 90 / 21 gives 4 and 22 segments, and an arc
// below the divisor gives a step of 0.
TEST_F(RingBandTest, TheOtherDrawersCountTheirSegmentsAndDrawNothingWithoutAStep) {
    struct Case {
        int primId;
        int arc;
        int segments;
    };
    const Case cases[] = {
        {36, 360, 10}, {36, 100, 10}, {36, 9, 0},    {36, 0, 0},   {110, 360, 10}, {34, 90, 8}, {34, 360, 8},
        {34, 8, 0},    {34, 0, 0},    {62, 360, 21}, {62, 90, 22}, {62, 20, 0},    {62, -5, 0},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchRing(mode, c.primId, c.arc);
            prim->m_scratch[0].tick = -100; // keeps ids 34 and 62 from changing the arc
            Frame(mode, 1);
            EXPECT_EQ(DrawnTriangles(mode), 2 * c.segments) << c.primId << " arc " << c.arc;
            EXPECT_EQ(StrayTriangles(mode), 0);
            EndAll(mode);
        }
    });
}

TEST_F(RingBandTest, TheTenPointRingClosesAndTheQuadrantBandStopsEightyDegreesOn) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* ring = LaunchRing(mode, 36, 360);
        ring->m_scratch[0].angle = 30;
        ring->m_scratch[0].alpha = 0;
        ring->m_scratch[0].radius = 1.0f; // grows to 1.04, fades in
        Frame(mode, 1);
        // Triangle 18 opens the tenth segment. Ten steps of 36 degrees from 30 end at 390, the
        // direction of the start.
        const CScreenVertex* first = ring->m_tris[0].vertices;
        const CScreenVertex* last = ring->m_tris[18].vertices;
        EXPECT_FLOAT_EQ(last[1].x, first[0].x) << "the tenth point is the first";
        EXPECT_FLOAT_EQ(last[1].y, first[0].y);
        EndAll(mode);

        CEffectPrim* band = LaunchRing(mode, 34, 90);
        PrimScratch& e = band->m_scratch[0];
        e.tick = -100;
        e.angle = 180;
        e.radius = 20.01f;
        // The flags are unsigned bytes, so -23 is stored as 233 and has to be read back as signed
        // for the shift in x; flags[1] holds the shift in z.
        e.flags[0] = static_cast<std::uint8_t>(-23);
        e.flags[1] = 23;
        Frame(mode, 1);
        // Eight segments of 90 / 9 = 10 degrees end 80 degrees on, so triangle 14, the first of
        // the eighth segment, holds the last foot.
        ASSERT_EQ(DrawnTriangles(mode), 16);
        // Last foot at 180 + 80, shifted by (-23, 0, 23).
        EXPECT_TRUE(
            ShowsPoint(band->m_tris[14].vertices[1], 20.0f * CosDeg(260) - 23.0f, 0.0f, 20.0f * SinDeg(260) + 23.0f));
        EXPECT_TRUE(ShowsPoint(band->m_tris[0].vertices[0], -20.0f - 23.0f, 0.0f, 23.0f));
    });
}

TEST_F(RingBandTest, OpeningArcsWidenToTheirCapAndFloatTheRingAboveTheGround) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* narrow = LaunchRing(mode, 62, 90);
        narrow->m_scratch[0].param = 1;
        narrow->m_scratch[0].height = 5.0f;
        CEffectPrim* wide = LaunchRing(mode, 62, 90);
        wide->m_scratch[0].param = 2;
        Frame(mode, 40);
        EXPECT_EQ(narrow->m_scratch[0].arc, 120);
        EXPECT_EQ(wide->m_scratch[0].arc, 180);
        EXPECT_EQ(narrow->m_scratch[0].angle, 200);
        EXPECT_NEAR(narrow->m_scratch[0].radius, 12.0f, 1e-4f) << "grows from tick 21";
        EXPECT_NEAR(wide->m_scratch[0].radius, 12.8f, 1e-4f) << "grows from tick 13";
        const int a = narrow->m_scratch[0].angle;
        EXPECT_TRUE(ShowsPoint(narrow->m_tris[0].vertices[0], 12.0f * CosDeg(a), -5.0f, 12.0f * SinDeg(a)))
            << "the ring floats its height above the ground";
    });
}

TEST_F(RingBandTest, WallsRiseFromTickTwoHundredOverNinetyTicks) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchRing(mode, 41, 360);
        PrimScratch& e = prim->m_scratch[0];
        // The frame adds a tick before the band is shaped, so each preset is one less than the
        // tick meant: 199, 245 and 300.
        e.tick = 198;
        Frame(mode, 1);
        // LaunchRing set this point to 4, so 0 shows that the routine holds the wall down until
        // its start.
        EXPECT_EQ(e.values[10], 0.0f);
        e.tick = 244;
        Frame(mode, 1);
        // Point 0 rises like the others, 45 degrees into the rise; a wall has no half-sine profile
        // that keeps its ends on the ground.
        EXPECT_NEAR(e.values[0], 4.0f * SinDeg(45), 1e-4f);
        e.tick = 299;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.values[20], 4.0f);
    });
}

} // namespace
} // namespace fxtest
