// Band rings that expand, arch, close, jitter, cycle their colour or stand at a target
// point, the late wall (107, 108, 113, 118, 121, 137, 139) and the bands turned to the
// owner's facing (105, 106), stepped and drawn through the game mode's frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/game_actor.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/primitives/prim_routine_table.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Each test launches one prim at a time, writes the state of its scratch elements by hand and
// steps the game mode, then reads back the same elements and the triangles the last frame drew.
// Starting close to a wanted tick this way avoids playing the whole effect.
class BandRingFacingTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) { return LaunchFor(mode, primId, 5000); }
    // Makes an element live with a full-width ring, but leaves angle, alpha, tick and values as
    // the launch set them. Tests that need other numbers must therefore write them after this
    // call, or radius, tilt and height are overwritten.
    static void Ring(PrimScratch& e, int arc = 360) {
        e.kind = 1;
        e.arc = static_cast<std::int16_t>(arc);
        e.radius = 5.0f;
        e.tilt = 90;
        e.height = 4.0f;
    }
};

TEST_F(BandRingFacingTest, RowsDrawTheAnimatedRingsWithTheCommonRingDrawer) {
    // Row 23 supplies the reference pointer, so the check compares with whatever drawer that row
    // holds rather than naming a function.
    const PrimRenderFn common = FindPrimRoutines(23)->render;
    for (int id : {107, 108, 113, 118, 139}) {
        EXPECT_NE(FindPrimRoutines(id)->process, nullptr) << id;
        EXPECT_EQ(FindPrimRoutines(id)->render, common) << id;
    }
    // These four must have a drawer of their own: a row pointing at the common one would still
    // draw something, so the pointers are compared as well as tested for null.
    for (int id : {105, 106, 121, 137}) {
        EXPECT_NE(FindPrimRoutines(id)->process, nullptr) << id;
        EXPECT_NE(FindPrimRoutines(id)->render, nullptr) << id;
        EXPECT_NE(FindPrimRoutines(id)->render, common) << id;
    }
}

TEST_F(BandRingFacingTest, ExpandingWaveRisesFallsAndEndsAtItsFirstRestartAfterTickFifty) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 107);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 3.0f;
        int highest = 0;
        int endedAt = 0;
        // The loop stops on the tick that clears kind, so the checks after it see the element
        // exactly as that tick left it. The bound of 105 leaves a little room past the expected
        // 100 and makes an effect that never ends fail instead of hang.
        for (int t = 1; t <= 105 && endedAt == 0; ++t) {
            Frame(mode, 1);
            highest = std::max<int>(highest, e.alpha);
            // Alpha 50 after 25 ticks is a gain of 2 a tick, which agrees with the peak of about
            // 100 expected around tick 50.
            if (t == 25) {
                EXPECT_NEAR(e.height, 5.0f, 1e-3f) << "half way up: twice h = 2.5";
                EXPECT_NEAR(e.values[7], 5.0f, 1e-3f);
                EXPECT_EQ(e.alpha, 50);
            }
            // The height is the same 5 as at tick 25, so the fall mirrors the rise; the tilt is
            // what tells the two halves apart here.
            if (t == 75) {
                EXPECT_NEAR(e.height, 5.0f, 1e-3f) << "half way down";
                EXPECT_NEAR(e.tilt, 53, 1);
            }
            if (e.kind == 0) {
                endedAt = t;
            }
        }
        EXPECT_NEAR(highest, 100, 2);
        EXPECT_NEAR(endedAt, 100, 1) << "switched off on reaching radius 13";
        // The radius is back at its starting value although the element has just been switched
        // off: the restart and the end fall in the same tick.
        EXPECT_FLOAT_EQ(e.radius, 3.0f);
        EXPECT_EQ(DrawnTriangles(mode), 0);
    });
}

TEST_F(BandRingFacingTest, ArchBandWobblesAroundItsBaseHeightAndKeepsFollowingIt) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 108);
        PrimScratch& e = prim->m_scratch[0];
        Ring(e);
        // The wobble is added to the base in points[1].y, not to the current height, so the base
        // must be set or the ring would swing around another level.
        e.points[1].y = 4.0f;
        // The next frame makes this tick 135. The swing is 2.5 sin(4 x (tick - 90)): 4 x 45 = 180
        // gives 0 there, and 4 x 55 = 220 at tick 145 gives about -1.61, so a height near 2.39.
        e.tick = 134;
        e.alpha = 50;
        Frame(mode, 1);
        EXPECT_NEAR(e.height, 4.0f, 1e-5f) << "2.5 sin 180 is 0 at tick 135";
        EXPECT_NEAR(e.values[10], 4.0f, 1e-5f);
        EXPECT_EQ(e.alpha, 49);
        Frame(mode, 10); // tick 145: sin(4 x 55) < 0
        EXPECT_NEAR(e.values[10], 4.0f + 2.5f * SinDeg(220), 1e-4f) << "the points follow the wobble";
        EXPECT_EQ(DrawnTriangles(mode), 40);
    });
}

TEST_F(BandRingFacingTest, ClosingRingTurnsClosesInAndGrowsIn) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 113);
        PrimScratch& e = prim->m_scratch[0];
        Ring(e);
        e.radius = 10.0f;
        // Starting just short of a full turn forces the wrap: 358 + 30 x 4 = 478, which is kept as
        // 118.
        e.angle = 358;
        Frame(mode, 30);
        EXPECT_EQ(e.angle, 118) << "4 a tick, wrapped";
        // Thirty ticks at 8 would give 240, so this value can be reached through the cap alone.
        EXPECT_EQ(e.alpha, 160) << "8 a tick, capped at 160";
        EXPECT_NEAR(e.radius, 4.0f, 1e-3f);
        // The height is multiplied by the sine of the tick in degrees, here 4 x 0.5 = 2, while
        // values[0] stays on the ground.
        EXPECT_NEAR(e.values[10], 4.0f * SinDeg(30), 1e-5f) << "the grow-in at tick 30";
        EXPECT_FLOAT_EQ(e.values[0], 0.0f);
        // This leads to tick 91, one past the top of the sine. Without holding the full height the
        // value would begin to sink again.
        Frame(mode, 61);
        EXPECT_FLOAT_EQ(e.values[10], 4.0f) << "risen by tick 90 and kept";
        EXPECT_EQ(DrawnTriangles(mode), 40);
    });
}

TEST_F(BandRingFacingTest, JitterRingTurnsItsLastElementSlowerThanTheOthers) {
    struct Case {
        int draws[4];
        int turns[4];
    };
    // A turn is a base plus a small random part: the base is 4 for the first three elements and 2
    // for the last. A draw of 5 turns an element by 6, the same as a draw of 2, so larger draws
    // are brought back into 0 to 2.
    const Case cases[] = {{{0, 0, 0, 0}, {4, 4, 4, 2}}, {{1, 2, 5, 1}, {5, 6, 6, 3}}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 118);
            // The elements are all made live so that the four scripted draws are used up one by
            // one in element order; an idle element could shift the later draws.
            for (PrimScratch& e : prim->m_scratch) {
                Ring(e);
            }
            ScriptRandom({c.draws[0], c.draws[1], c.draws[2], c.draws[3]});
            Frame(mode, 1);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(prim->m_scratch[k].angle, c.turns[k]) << k;
            }
            // The last element turns slower but grows faster: 2.5 percent in a tick against 0.5
            // percent for the first, so 4.1 against 4.02.
            EXPECT_FLOAT_EQ(prim->m_scratch[3].height, 4.0f * 1.025f);
            EXPECT_FLOAT_EQ(prim->m_scratch[0].height, 4.0f * 1.005f);
            ScriptRandom({0, 0, 0, 0}); // the tick that ends it
            EndAll(mode);
        }
    });
}

TEST_F(BandRingFacingTest, TargetRingDimsWithTheLaunchersDistance) {
    struct Case {
        float distance;
        int alphaAt40;
    };
    // The limits fit (90 - distance) x 5 held between 0 and 180. At 70 that is 20 x 5 = 100; at 50
    // it would be 200 and is capped; at 90 and beyond nothing is left.
    const Case cases[] = {{0.0f, 180}, {50.0f, 180}, {70.0f, 100}, {90.0f, 0}, {120.0f, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 121);
            PrimScratch& e = prim->m_scratch[0];
            Ring(e);
            prim->m_posOffset.x = c.distance;
            int highest = 0;
            // Alpha climbs 5 a tick, so 180 is reached after 36 ticks and 40 frames are enough to
            // settle. The running maximum catches a ring that first shines too brightly and is
            // then pulled down.
            for (int t = 0; t < 40; ++t) {
                Frame(mode, 1);
                highest = std::max<int>(highest, e.alpha);
            }
            EXPECT_EQ(e.alpha, c.alphaAt40) << c.distance;
            EXPECT_LE(highest, c.alphaAt40) << c.distance;
            EndAll(mode);
        }
    });
}

TEST_F(BandRingFacingTest, TargetRingStandsAtItsTargetPointInGreyOrBlue) {
    struct Case {
        int param;
        std::uint32_t rgb;
        int destBlend;
    };
    // 98 sits right beside 99 to show that the grey scheme needs the exact value and is not a
    // range; the blend changes together with the colour.
    const Case cases[] = {{99, 0x464646, 6}, {0, 0x5A5AFF, 2}, {98, 0x5A5AFF, 2}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 121);
            PrimScratch& e = prim->m_scratch[0];
            Ring(e);
            e.param = static_cast<std::int16_t>(c.param);
            e.alpha = 120; // 125 after the tick
            e.angle = 10;
            // The target point lies well away from the prim's own place, so a ring drawn around
            // the prim instead would miss the expected foot.
            prim->m_offset = C3dVector{30.0f, -2.0f, 40.0f};
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 40) << "20 quads over a full turn";
            EXPECT_EQ(RgbOf(*prim, 0), c.rgb);
            EXPECT_EQ(prim->m_tris[0].srcBlend, 5);
            EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend);
            EXPECT_EQ(AlphaOf(*prim, 0), 125);
            // The first quad starts at the foot of the ring's start angle around m_offset.
            const C3dVector foot{30.0f + 5.0f * CosDeg(13), -2.0f, 40.0f + 5.0f * SinDeg(13)};
            // The ring turns 3 degrees in the tick, from 10 to 13. At tilt 90 the foot lies a full
            // radius out, level with the target point's y of -2.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], foot));
            // One quad advances u by 1/21, not 1/20, although the ring has 20 quads.
            EXPECT_FLOAT_EQ(prim->m_tris[0].vertices[1].u, 1.0f / 21.0f);
            EXPECT_FLOAT_EQ(prim->m_tris[0].vertices[0].v, 1.0f) << "the foot side";
            EndAll(mode);
        }
    });
}

TEST_F(BandRingFacingTest, LateWallShowsFromTickHundredAsTwoPassesOfFourSegments) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 137);
        PrimScratch& e = prim->m_scratch[0];
        Ring(e);
        e.height = 10.0f;
        e.alpha = 200;
        // The next frame is tick 99, the last one before the wall starts. The rise then fits 6
        // degrees a tick from 100: tick 105 gives sin 30, or 5 units, and tick 116 is past 90
        // degrees, so the full 10 is held.
        e.tick = 98;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.values[2], 0.0f) << "tick 99: no wall yet";
        Frame(mode, 6);
        EXPECT_NEAR(e.values[2], 10.0f * SinDeg(30), 1e-5f);
        Frame(mode, 11);
        EXPECT_FLOAT_EQ(e.values[4], 10.0f);
        ASSERT_EQ(DrawnTriangles(mode), 16) << "four strip and four band segments";
        // The strip is handed over before the band, so triangle 0 belongs to it and carries 200 /
        // 5 = 40.
        EXPECT_EQ(RgbOf(*prim, 0), 0xFF0A0Au);
        EXPECT_EQ(AlphaOf(*prim, 0), 40) << "the strip at a fifth of the alpha";
        EXPECT_EQ(prim->m_tris[0].destBlend, 6);
        Frame(mode, 9); // tick 125: sinking and fading
        EXPECT_EQ(e.alpha, 185);
        EXPECT_FLOAT_EQ(e.height, 5.0f);
    });
}

TEST_F(BandRingFacingTest, ColourCycleRingSwitchesTheSchemeEveryQuarterHundredTicks) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 139);
        PrimScratch& e = prim->m_scratch[0];
        Ring(e);
        e.radius = 3.37f;
        prim->m_curSize = 1.0f;
        // The switches fall on ticks 25, 50, 75, 100 and 125, and the fifth repeats the first, so
        // the cycle is 100 ticks long. m_curSize carries the scheme number; its starting 1 is none
        // of them, which makes the first switch visible too.
        const int schemes[] = {6, 7, 8, 4, 6};
        for (int scheme : schemes) {
            // Splitting the 25 ticks into 24 and 1 pins the switch to its exact tick: a switch
            // that came early would already show the new number.
            Frame(mode, 24);
            EXPECT_NE(prim->m_curSize, static_cast<float>(scheme));
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(prim->m_curSize, static_cast<float>(scheme)) << e.tick;
        }
    });
}

TEST_F(BandRingFacingTest, FacingBandsStandAcrossTheOwnersFacing) {
    struct Case {
        int id;
        float side;
    };
    // The angle is the owner's facing plus 180, wrapped: 0 gives 180, and 270 gives 450, kept as
    // 90. The side is how far points[1] is moved, along -z for facing 0 and along -x for facing
    // 270.
    const Case cases[] = {{105, 5.0f}, {106, 1.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, c.id);
            Ring(prim->m_scratch[0]);
            prim->m_scratch[0].tilt = 0;
            m_effect->GetOwner()->m_angle = 0.0f;
            Frame(mode, 1);
            EXPECT_EQ(prim->m_scratch[0].angle, 180) << c.id;
            EXPECT_NEAR(prim->m_scratch[0].points[1].x, 0.0f, 1e-5f) << c.id;
            EXPECT_NEAR(prim->m_scratch[0].points[1].z, -c.side, 1e-5f) << c.id;
            m_effect->GetOwner()->m_angle = 270.0f; // it turns with the actor
            Frame(mode, 1);
            EXPECT_EQ(prim->m_scratch[0].angle, 90) << c.id;
            EXPECT_NEAR(prim->m_scratch[0].points[1].x, -c.side, 1e-5f) << c.id;
            EndAll(mode);
        }
    });
}

TEST_F(BandRingFacingTest, FacingFunnelDrawsTwentySegmentsAndSkipsSmallArcs) {
    struct Case {
        int arc;
        int triangles;
    };
    // The step is arc / 20 in whole degrees, and the segment count is arc / step. An arc of 90
    // gives step 4 and 22 segments, so 44 triangles; 20 gives step 1 and 20 segments. Below 20 the
    // step would be 0, so nothing is drawn.
    const Case cases[] = {{360, 40}, {20, 40}, {40, 40}, {90, 44}, {19, 0}, {0, 0}, {-5, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 105);
            PrimScratch& e = prim->m_scratch[0];
            Ring(e, c.arc);
            e.alpha = 30;
            e.tilt = 10;
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.arc;
            if (c.arc == 360) {
                // The last point closes on the first: the last segment ends where the first began.
                const C3dVector& p = e.points[1];
                // Angle and tilt are read after the frame because the tick has already changed the
                // angle to follow the owner; the numbers set before it would give another point.
                const int h = e.angle;
                const int a = e.tilt;
                const C3dVector first{p.x + 5.0f * SinDeg(a) * CosDeg(h), 5.0f * CosDeg(a) - 4.0f,
                                      p.z + 5.0f * SinDeg(a) * SinDeg(h)};
                const C3dVector at{first.x + prim->m_pos.x, first.y + prim->m_pos.y, first.z + prim->m_pos.z};
                EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], at));
                // With two triangles a segment, number 38 opens the twentieth and last segment.
                EXPECT_TRUE(ShowsPoint(prim->m_tris[38].vertices[1], at));
            }
            EndAll(mode);
        }
    });
}

TEST_F(BandRingFacingTest, FacingShellCapsItsUpperCircleAndFadesOutByTickFortyFive) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 106);
        PrimScratch& e = prim->m_scratch[0];
        Ring(e);
        e.tilt = 0;
        // The tick raises this to 85, and the upper circle 10 beyond it would be 95, which puts
        // the cap to work.
        e.values[1] = 84.0f;
        e.alpha = 50;
        m_effect->GetOwner()->m_angle = 0.0f;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.values[1], 85.0f);
        ASSERT_EQ(DrawnTriangles(mode), 80) << "every segment handed over twice";
        // Upper circle at T = 90 (capped), not 95.
        const C3dVector& p = e.points[1];
        const int a = e.tilt;
        const int h = e.angle;
        const C3dVector top{3.0f * p.x + 5.0f * SinDeg(a) * CosDeg(h) + prim->m_pos.x,
                            5.0f * CosDeg(a) - 4.0f + prim->m_pos.y,
                            3.0f * p.z + 5.0f * SinDeg(a) * SinDeg(h) + prim->m_pos.z};
        EXPECT_TRUE(ShowsPoint(prim->m_tris[1].vertices[0], top)) << "the previous top of segment 0";
        // From the next tick the alpha comes from the tick count and not from its old value: 60
        // drops to 20 at once at tick 40, and five ticks later, at 45, the formula gives 0 and the
        // drawing stops.
        e.tick = 39;
        e.alpha = 60;
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 20) << "(45 - 40) x 4";
        Frame(mode, 5);
        EXPECT_EQ(e.alpha, 0);
        EXPECT_EQ(DrawnTriangles(mode), 0);
    });
}

} // namespace
} // namespace fxtest
