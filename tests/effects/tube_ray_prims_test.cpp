// Tubes and trails (69, 70, 100, 101, 102) and rays, blades, ray fans and diamonds (75,
// 81, 89, 98), stepped and drawn through the game mode's frame.
#include <gtest/gtest.h>

#include <vector>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// The tests share one pattern: launch a primitive, write its scratch elements by hand, step it
// with Frame, then read the triangles it built. Expected points are worked out from those same
// inputs, so they must be in place before the frame that uses them.
class TubeRayTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) { return LaunchFor(mode, primId, 5000); }
    static C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }
    static std::vector<int> Repeat(int value, int times) {
        return std::vector<int>(static_cast<std::size_t>(times), value);
    }
    // The first list is taken by value and serves as the buffer, so the caller's lists stay as
    // they were. With Repeat this spells out a random script in draw order, for example one alpha
    // draw followed by 60 jitter draws.
    static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // A trail element: in use, tube radius 0.5, heading 0, based on the primitive.
    static PrimScratch& Trail(CEffectPrim* prim, int alpha, float unit) {
        // Returned by reference, so a test can go on changing the element between frames. The
        // variant (param) and the length (points[1].y) are left to the caller, and unit scales the
        // trail's reach.
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = static_cast<std::int16_t>(alpha);
        e.height = 0.5f;
        e.radius = unit;
        e.points[0] = prim->m_pos;
        return e;
    }
};

// Each beam is two shells of 10 triangles, the core in records 0 to 9 and the glow from record 10
// on, so records 0 and 10 stand for their shells. Kind 3 is the one whose glow is twice the core
// radius instead of 1.25 times.
TEST_F(TubeRayTest, BeamTubeKindsColourBothShellsAndWidenTheGlow) {
    struct Case {
        float kind;
        std::uint32_t core, glow;
        float glowRadius;
        bool front;
    };
    const Case cases[] = {{2.0f, 0xFFFFFF, 0xFFFFFF, 1.25f, false},
                          {3.0f, 0xFF59B6, 0xFF59B6, 2.0f, false},
                          {4.0f, 0x3737FF, 0x3737FF, 1.25f, true},
                          {5.0f, 0x373737, 0x373737, 1.25f, true},
                          {0.0f, 0xFFFF37, 0xFFFFC8, 1.25f, false}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 69);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 100;
            e.height = 1.0f;
            e.radius = 10.0f;
            e.values[0] = 2.0f;
            // The kind travels as a float in values[4]; it selects the colours, the glow radius
            // and the front depth checked below.
            e.values[4] = c.kind;
            e.points[0] = C3dVector{4.0f, -5.0f, 6.0f};
            Frame(mode, 1);
            // The step derives the far end from the near one: 4 plus the length of 10 along
            // heading 0 gives 14.
            EXPECT_FLOAT_EQ(e.points[1].x, 14.0f);
            ASSERT_EQ(DrawnTriangles(mode), 20) << c.kind;
            EXPECT_EQ(RgbOf(*prim, 0), c.core) << c.kind;
            EXPECT_EQ(RgbOf(*prim, 10), c.glow) << c.kind;
            EXPECT_EQ(prim->m_tris[0].destBlend, 6);
            EXPECT_EQ(prim->m_tris[10].destBlend, 2);
            // Both directions are checked: kinds 4 and 5 must carry an rhw of exactly 1, and the
            // other kinds must not.
            EXPECT_EQ(prim->m_tris[0].vertices[0].rhw == 1.0f, c.front) << c.kind;
            // Ring point 0 of each shell sits across the heading, lowered by the lift.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], C3dVector{4.0f, -7.0f, 7.0f})) << c.kind;
            // The glow shares the core's centre line, so only z differs: 6 + 1.25 for most kinds,
            // 6 + 2 for kind 3. The y of -7 is the base's -5 less the lift of 2 in values[0].
            EXPECT_TRUE(ShowsPoint(prim->m_tris[10].vertices[0], C3dVector{4.0f, -7.0f, 6.0f + c.glowRadius}));
            // Ends the primitive before the next case launches its own, so that DrawnTriangles
            // counts a single beam.
            EndAll(mode);
        }
    });
}

// The rows come in pairs on either side of the peak. Kind 5 reaches 160 at tick 20, 8 a tick, and
// has lost 6 by tick 23; kind 3 reaches 40 at tick 5 and has lost 8 two ticks later. Kind 0 is
// back at 0 by tick 20.
TEST_F(TubeRayTest, BeamTubeRampsAndFadesByKind) {
    struct Case {
        float kind;
        int ticks;
        int alpha;
    };
    const Case cases[] = {{2.0f, 5, 10}, {2.0f, 8, 7},  {5.0f, 20, 160}, {5.0f, 23, 154},
                          {3.0f, 5, 40}, {3.0f, 7, 32}, {0.0f, 20, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 69);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 2; // stepped, not drawn
            e.values[4] = c.kind;
            Frame(mode, c.ticks);
            EXPECT_EQ(e.alpha, c.alpha) << c.kind << " at " << c.ticks;
            EXPECT_EQ(DrawnTriangles(mode), 0);
            EndAll(mode);
        }
    });
}

// The hop angle grows by 8 degrees a tick and a hop ends at 180. After 23 ticks it would be 184,
// so the second hop starts with the remaining 4 degrees, at 0.7 of the first hop's size.
TEST_F(TubeRayTest, BounceTrailHopsShrinkAndADegenerateSegmentFacesOneEighty) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 70);
        PrimScratch& e = Trail(prim, 12, 10.0f);
        e.param = 2;
        Frame(mode, 1);
        // Points 0 and 1 coincide on the first tick: the segment has no direction.
        ASSERT_EQ(DrawnTriangles(mode), 18) << "alphas 12, 7 and 2";
        // At 8 degrees the head has gone 8/90 of the unit length 10 along x and stands 15 x sin(8)
        // off the base. A tube facing 180 has its first ring point at -0.5 in z, where heading 0
        // would put it at +0.5.
        const C3dVector head{prim->m_pos.x + 8.0f / 90.0f * 10.0f, prim->m_pos.y - 15.0f * SinDeg(8), prim->m_pos.z};
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], Plus(head, C3dVector{0.0f, 0.0f, -0.5f})));
        // Record 6 is the first triangle of the second segment, one alpha step of 5 below the
        // head's 12.
        EXPECT_EQ(AlphaOf(*prim, 6), 7);
        EXPECT_EQ(RgbOf(*prim, 6), 0xFF4343u);
        // High enough that alpha no longer cuts the trail short: the twentieth segment still has
        // 200 - 95 = 105. The count below is then set by the trail's length alone, 20 x 6 = 120.
        e.alpha = 200;
        Frame(mode, 22); // tick 23: the first hop is over
        EXPECT_EQ(e.flags[0], 1);
        // values holds the angle history and flags the hop each entry belongs to. Entry 0 is the
        // head and entry 1 its copy, so entry 2 is the tick before: 22 x 8 = 176, still on the
        // first hop.
        EXPECT_FLOAT_EQ(e.values[0], 4.0f);
        EXPECT_EQ(e.flags[1], 1) << "entry 1 copies the head";
        EXPECT_FLOAT_EQ(e.values[2], 176.0f);
        EXPECT_EQ(e.flags[2], 0);
        // The second hop is 1.4 l long: 4 degrees of it are done.
        const C3dVector second{prim->m_pos.x + 20.0f + 4.0f / 90.0f * 7.0f, prim->m_pos.y - 1.5f * 7.0f * SinDeg(4),
                               prim->m_pos.z};
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], Plus(second, C3dVector{0.0f, 0.0f, -0.5f})));
        // Segment 1 runs back toward the first hop's end: heading 0, its section turned to 90.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[6].vertices[0], Plus(second, C3dVector{0.0f, 0.0f, 0.5f})));
        ASSERT_EQ(DrawnTriangles(mode), 120);
        Frame(mode, 13); // tick 36: fading
        EXPECT_EQ(e.alpha, 195);
    });
}

// Variants 0 to 2 draw one tube per segment, 20 x 6 = 120 triangles. Variant 3 draws a narrow and
// a wide tube for each, so its segments are 12 records long, and -1 draws nothing.
TEST_F(TubeRayTest, ArcTrailColoursByKindAndClampsItsHistoryToTwenty) {
    struct Case {
        int param;
        int triangles;
        int record;
        std::uint32_t rgb;
    };
    // For variant 3, record 6 is the wide tube of the first segment and record 12 the narrow tube
    // of the second. For the others record 6 opens the second segment.
    const Case cases[] = {{0, 120, 6, 0xFFC81E},  {1, 120, 6, 0x2020FF}, {2, 120, 6, 0xFFC832},
                          {3, 240, 12, 0x878787}, {3, 240, 6, 0x0000FF}, {-1, 0, 0, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 100);
            PrimScratch& e = Trail(prim, 230, 10.0f);
            e.param = static_cast<std::int16_t>(c.param);
            e.points[1] = C3dVector{1.0f, 25.0f, 0.0f}; // a length past the arrays
            // Set away from the primitive on purpose: the later check that it equals the owner's
            // position then proves that the step writes the base itself.
            e.points[0] = C3dVector{0.0f, 0.0f, 0.0f};
            Frame(mode, 30);
            // The head moves 6 degrees a tick and reaches 180 at tick 30. Entry 1 repeats the
            // head, so entry 20 dates from tick 11, and 11 x 6 = 66.
            EXPECT_FLOAT_EQ(e.values[0], 180.0f);
            EXPECT_FLOAT_EQ(e.values[20], 66.0f) << "the history ends at entry 20";
            EXPECT_EQ(e.points[0].x, prim->m_pos.x) << "based on the owner";
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.param;
            if (c.triangles == 0) {
                EndAll(mode);
                continue;
            }
            EXPECT_EQ(RgbOf(*prim, c.record), c.rgb) << c.param;
            // The head stopped at 2E on the ground; tubes hang 5 below their points. Entry 1
            // equals the head: the first segment has no direction.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                                   Plus(prim->m_pos, C3dVector{20.0f, -10.0f * SinDeg(180) - 5.0f, -0.5f})));
            if (c.param == 3) {
                // Half of the 230 set at launch. There is no per-segment loss in it, because
                // record 6 still belongs to the first segment here.
                EXPECT_EQ(AlphaOf(*prim, 6), 115) << "the wide tube at half alpha";
            }
            EndAll(mode);
        }
    });
}

// Unlike the trails that fill their history tick by tick, the bolt lays out its whole arc in one
// frame. Of the 20 segments the first and the last are left out, which gives 18 x 6 triangles.
TEST_F(TubeRayTest, ArcBoltSpansItsArcOnTheFirstFrameAndDrawsOnlyItsInnerSegments) {
    RunInGame([&](CGameMode& mode) {
        // Both lengths must give identical results, since 25 is cut to the 20 that the first pass
        // asks for.
        for (float n : {20.0f, 25.0f}) {
            CEffectPrim* prim = Launch(mode, 101);
            PrimScratch& e = Trail(prim, 200, 10.0f);
            // The order of the script matters: the alpha draw comes before the 60 jitter draws. A
            // draw of 3 is the middle of the jitter range, so the points land exactly on the arc.
            e.points[1] = C3dVector{1.0f, n, 0.0f}; // lengths past 20 are held to 20
            // The alpha draw, then dx, dy, dz of 20 points, all 3: no jitter.
            ScriptRandom(Join({3}, Repeat(3, 60)));
            Frame(mode, 1);
            EXPECT_EQ(e.alpha, 208);
            EXPECT_FLOAT_EQ(e.values[0], 180.0f);
            EXPECT_FLOAT_EQ(e.values[1], 180.0f);
            // Entries fall by 9 degrees from entry 1 on, so entry 20 stands at 180 - 19 x 9 = 9.
            EXPECT_FLOAT_EQ(e.values[20], 9.0f);
            ASSERT_EQ(DrawnTriangles(mode), 18 * 6) << "segments 1 to 18";
            EXPECT_EQ(RgbOf(*prim, 0), 0x0606FFu);
            // The first drawn segment has index 1, so it has already lost one step of 5: 208 - 5 =
            // 203.
            EXPECT_EQ(AlphaOf(*prim, 0), 203);
            // Red and green rise by 6 per segment index while blue stays full: 1 x 6 = 0x06 for
            // the first drawn segment, 18 x 6 = 108 = 0x6C for the last.
            EXPECT_EQ(RgbOf(*prim, 17 * 6), 0x6C6CFFu);
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                                   Plus(prim->m_pos, C3dVector{20.8f, -2.0f - 10.4f * SinDeg(180), 0.5f})));
            // A flickering bolt takes two draws per quad for its colour.
            e.arc = 3;
            // The two extra draws colour the first quad: 10 ends up as red 210 (0xD2) and 20 as
            // green 20 (0x14). The remaining 53 quads take draws that are not scripted, which is
            // why those are allowed next.
            ScriptRandom(Join(Join({0}, Repeat(3, 60)), {10, 20}));
            AllowUnscriptedDraws();
            Frame(mode, 1);
            EXPECT_EQ(RgbOf(*prim, 0), 0xD214FFu);
            EXPECT_EQ(DrawnTriangles(mode), 18 * 6);
            EndAll(mode);
            // Withdraws the permission given above, so the second length again starts under a
            // strict script.
            m_freeDraws = false;
        }
    });
}

// The alpha climbs from 95 at segment 1 to 215 at segment 9 and falls back symmetrically to 95 at
// segment 18, a change of 120 over 8 segments, or 15 each.
TEST_F(TubeRayTest, WaveBeamIsBrightestInTheMiddleAndClampsItsLength) {
    RunInGame([&](CGameMode& mode) {
        for (float n : {20.0f, 30.0f}) {
            CEffectPrim* prim = Launch(mode, 102);
            PrimScratch& e = Trail(prim, 200, 5.0f);
            e.points[1] = C3dVector{1.0f, n, 0.0f};
            // Here 5 is the middle of the jitter range, not 3 as for the bolt.
            ScriptRandom(Join({0}, Repeat(5, 60))); // alpha + 15, then no jitter
            AllowUnscriptedDraws();                 // the colours of the quads
            Frame(mode, 1);
            EXPECT_EQ(e.alpha, 215);
            ASSERT_EQ(DrawnTriangles(mode), 18 * 6) << n;
            EXPECT_EQ(AlphaOf(*prim, 0), 95) << "segment 1";
            EXPECT_EQ(AlphaOf(*prim, 8 * 6), 215) << "segment 9";
            EXPECT_EQ(AlphaOf(*prim, 9 * 6), 215) << "segment 10";
            EXPECT_EQ(AlphaOf(*prim, 17 * 6), 95) << "segment 18";
            // Only the blue byte is fixed; the others depend on the unscripted colour draws.
            EXPECT_EQ(RgbOf(*prim, 0) & 0xFFu, 0xFFu);
            // The phase is read back rather than assumed, and the check after the next frame
            // covers both outcomes: a plain step of 8, or a wrap such as 356 + 8 = 364 to 4.
            const float phase = e.values[5];
            ScriptRandom(Join({0}, Repeat(5, 60)));
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(e.values[5], phase + 8.0f >= 360.0f ? phase + 8.0f - 360.0f : phase + 8.0f);
            EndAll(mode);
        }
    });
}

// A blade lengthens by 2 a tick, or by 1 when flags[0] is set, and the slow one is also dimmer and
// half as high at tick 10. A negative height in the table means that the height is not checked for
// that row.
TEST_F(TubeRayTest, GroundBladesRunOutwardFadeAndSwitchOff) {
    struct Case {
        int slow;
        int ticks;
        int alpha;
        float length;
        float height;
    };
    const Case cases[] = {{0, 10, 35, 20.0f, 4.0f}, {0, 11, 33, 22.0f, -1.0f}, {1, 10, 25, 10.0f, 2.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 75);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.angle = 0;
            e.flags[0] = static_cast<std::uint8_t>(c.slow);
            Frame(mode, c.ticks);
            EXPECT_EQ(e.alpha, c.alpha) << c.slow << " at " << c.ticks;
            EXPECT_FLOAT_EQ(e.radius, c.length);
            if (c.height >= 0.0f) {
                EXPECT_NEAR(e.height, c.height, 1e-4f);
            }
            ASSERT_EQ(DrawnTriangles(mode), 6);
            EXPECT_EQ(AlphaOf(*prim, 2), c.alpha);
            // The inner records have a third of the blade's alpha in whole numbers: 35 gives 11,
            // and 25 gives 8.
            EXPECT_EQ(AlphaOf(*prim, 0), c.alpha / 3);
            // values[0] is the distance from the centre at which the blade starts, so its outer
            // end lies at that distance plus the length. The base corner sits one degree beside
            // heading 0, at 359 after wrapping.
            const float a = e.values[0];
            const float d = a + e.radius;
            EXPECT_TRUE(ShowsPoint(prim->m_tris[2].vertices[2], Plus(prim->m_pos, C3dVector{d, -e.height, 0.0f})));
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                                   Plus(prim->m_pos, C3dVector{a * CosDeg(359), 0.0f, a * SinDeg(359)})));
            // With one unit left, the next fading tick uses up the alpha and the element gives up
            // its slot by setting kind to 0.
            e.alpha = 1;
            Frame(mode, 1);
            EXPECT_EQ(e.kind, c.ticks >= 10 ? 0 : 1) << "faded past tick 10";
            EndAll(mode);
        }
    });
}

// The radius starts at 8 and grows until it first reaches 10. It keeps the value it reached there,
// overshoot included, so the test compares with the measured radius and not with 10.
TEST_F(TubeRayTest, SphereRaysGrowToTenAndShrinkToNothingAtPhaseTwoSeventy) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 81);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 80;
        e.radius = 8.0f;
        e.arc = 270;
        e.values[0] = 10.0f;
        e.values[1] = 20.0f;
        e.values[2] = 200.0f;
        e.values[3] = 2.0f;
        Frame(mode, 11);
        EXPECT_LT(e.radius, 10.0f);
        Frame(mode, 1);
        const float grown = e.radius;
        EXPECT_GE(grown, 10.0f);
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.radius, grown);
        ASSERT_EQ(DrawnTriangles(mode), 4);
        // The colour comes from values[0] to values[2] as red, green and blue: 10, 20 and 200 are
        // 0x0A, 0x14 and 0xC8. values[3] is the distance of 2 at which the ray starts.
        EXPECT_EQ(RgbOf(*prim, 0), 0x0A14C8u);
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[1], Plus(prim->m_pos, C3dVector{0.0f, -2.0f, 0.0f})))
            << "no length at phase 270";
        EXPECT_TRUE(ShowsPoint(prim->m_tris[2].vertices[0], Plus(prim->m_pos, C3dVector{0.0f, -2.0f, 0.5f})));
        // The height field acts as the phase step: 270 + 90 = 360, which wraps to 0. Moving the
        // tick on to 500 brings the ray into its fade, so the same frame also takes 1 off the
        // alpha of 80.
        e.height = 90.0f;
        e.tick = 500;
        Frame(mode, 1);
        EXPECT_EQ(e.arc, 0);
        EXPECT_EQ(e.alpha, 79);
    });
}

// A fan element is two triangles of core and two of halo, so records 0 and 2 stand for them. The
// core's blend is the same for all kinds, while the halo's depends on the kind; only kind 6 is
// drawn at the front.
TEST_F(TubeRayTest, RayFanKindsPickRampsColoursBlendsAndDepth) {
    struct Case {
        float kind;
        int ticks;
        int alpha;
        std::uint32_t core, halo;
        int haloBlend;
        bool front;
    };
    const Case cases[] = {{2.0f, 10, 100, 0x0000FA, 0xFAFA00, 2, false}, {2.0f, 12, 97, 0x0000FA, 0xFAFA00, 2, false},
                          {3.0f, 12, 59, 0xFAFAFA, 0xFAFAFA, 6, false},  {4.0f, 10, 200, 0x0000FA, 0xFAFA00, 6, false},
                          {5.0f, 13, 185, 0x323232, 0xFAFAFA, 6, false}, {6.0f, 10, 100, 0x0000FF, 0x3232FF, 2, true},
                          {0.0f, 12, 200, 0x00FAFA, 0xFA0000, 2, false}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 89);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 2.0f;
            e.values[0] = -3.0f;
            e.values[4] = c.kind;
            e.tilt = 1;
            Frame(mode, c.ticks);
            EXPECT_EQ(e.alpha, c.alpha) << c.kind << " at " << c.ticks;
            ASSERT_EQ(DrawnTriangles(mode), 4);
            EXPECT_EQ(RgbOf(*prim, 0), c.core) << c.kind;
            EXPECT_EQ(RgbOf(*prim, 2), c.halo) << c.kind;
            EXPECT_EQ(prim->m_tris[0].destBlend, 2);
            EXPECT_EQ(prim->m_tris[2].destBlend, c.haloBlend) << c.kind;
            EXPECT_EQ(prim->m_tris[2].vertices[0].rhw == 1.0f, c.front) << c.kind;
            if (!c.front) {
                EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[2], Plus(prim->m_pos, C3dVector{0.0f, -3.0f, 0.0f})));
                // The core's first edge point at azimuth 1 - w, wrapped.
                const int w = c.kind == 2.0f ? 1 : 2;
                // Adding 360 before the remainder keeps the azimuth in 0..359: a half width of 2
                // gives 1 - 2 = -1, hence 359, and a half width of 1 gives 0.
                const int az = (1 - w + 360) % 360;
                EXPECT_TRUE(
                    ShowsPoint(prim->m_tris[0].vertices[0],
                               Plus(prim->m_pos, C3dVector{CosDeg(az) * e.radius, -3.0f, SinDeg(az) * e.radius})));
            }
            EndAll(mode);
        }
    });
}

// Both elements are launched alike and both are drawn, two triangles each. Only element 0 is
// stepped, so element 1 serves as the control.
TEST_F(TubeRayTest, StandingDiamondFlashesGrowsAndAnimatesOnlyElementZero) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 98);
        for (int k = 0; k < 2; ++k) {
            PrimScratch& e = prim->m_scratch[k];
            e.kind = 1;
            e.alpha = 60;
            e.radius = 3.0f;
            e.tilt = 90;
            e.points[0] = C3dVector{1.0f, -4.0f, 2.0f};
        }
        PrimScratch& e = prim->m_scratch[0];
        // Starting from 0 makes the flash readable: 5 ticks of 50 give 250, and the two ticks
        // after that take 3 each, leaving 244.
        e.alpha = 0;
        Frame(mode, 5);
        EXPECT_EQ(e.alpha, 250);
        Frame(mode, 2);
        EXPECT_EQ(e.alpha, 244);
        Frame(mode, 43); // tick 50
        // The radius has grown by 4.9 after 50 ticks; the tolerance absorbs the rounding of many
        // small float additions.
        EXPECT_NEAR(e.radius, 3.0f + 4.9f, 1e-3f);
        EXPECT_EQ(prim->m_scratch[1].alpha, 60) << "element 1 stays as launched";
        ASSERT_EQ(DrawnTriangles(mode), 4);
        EXPECT_EQ(RgbOf(*prim, 0), 0x3C3CFFu);
        // Heading 90: the diamond stands in the y-z plane; p0 at the top, p3 at the side.
        const float r = e.radius;
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], C3dVector{1.0f, -4.0f + r, 2.0f}));
        EXPECT_TRUE(ShowsPoint(prim->m_tris[1].vertices[0], C3dVector{1.0f, -4.0f, 2.0f + r}));
    });
}

} // namespace
} // namespace fxtest
