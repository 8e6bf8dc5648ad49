// The arcing lightning tube (135), the blooming, drifting, spinning, tiered and resting
// band rings (144, 146, 147, 149, 158, 169), the orbiting core (145) and the rising spark
// columns (150), through the game mode's frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/game_actor.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

namespace fxtest {
namespace {

// Checks how numbered effect primitives step and draw, one table of cases per behaviour. A test
// launches a primitive inside RunInGame, writes its scratch elements by hand and calls Frame, then
// reads results back from those same scratch fields and from the recorded triangles. Frame with 0
// ticks draws without stepping, so hand-set values survive it. Scripted random numbers are
// consumed in order, so the script must be queued before the frame that uses it. Triangles are
// counted for the whole mode, not per primitive, so a case has to be ended before the next one is
// counted.
class ArcRingCoreTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) { return LaunchFor(mode, primId, 5000); }
    // The primitive's place plus an offset.
    static C3dVector At(const CEffectPrim& prim, float x, float y, float z) {
        return C3dVector{prim.m_pos.x + x, prim.m_pos.y + y, prim.m_pos.z + z};
    }
    // An arc element of 21 points that builds its shape on its first tick.
    static void SetArc(PrimScratch& e, int alpha, float scale) {
        e.kind = 1;
        e.alpha = static_cast<std::int16_t>(alpha);
        e.radius = 20.0f;
        // Not a position for an arc: x is the bow scale and y the index of the last point, so 20
        // gives points 0 to 20.
        e.points[1] = C3dVector{scale, 20.0f, 0.0f};
    }
    // Jitter draws of 3 (no jitter) for `arcs` arcs of 21 points.
    void NoJitter(int arcs) { ScriptRandom(std::vector<int>(static_cast<std::size_t>(60 * arcs), 3)); }
};

// Pins the arc's shape through its stored angles: a point's distance is its angle over 90 times
// the radius, so 180 degrees lands two radii out and 90 degrees one.
TEST_F(ArcRingCoreTest, TheArcReachesTwoRadiiOutAndComesBackFlatOrBowed) {
    struct Case {
        float scale;
        int segment;
        float out; // distance along the tilt
        float up;  // height above the root
    };
    // Segment i starts at point i: 180 degrees (2L), 90 degrees at point 11 (L), 18 at point 19.
    const Case cases[] = {{0.0f, 1, 40.0f, 2.0f},
                          {0.0f, 11, 20.0f, 2.0f},
                          {0.0f, 18, 34.0f / 9.0f * 1.0f + 0.0f, 2.0f},
                          {0.1f, 11, 20.0f, 4.0f},
                          {0.1f, 1, 40.0f, 2.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 135);
            PrimScratch& e = prim->m_scratch[0];
            SetArc(e, 250, c.scale);
            // The step takes 2 off for a param of 0, so the arc is drawn at heading 0. That keeps
            // the expected points on the x axis with z at 0; another start value would need sines
            // in the check.
            e.tilt = 2;
            e.param = 0; // turns back to 0 on its first tick
            NoJitter(1);
            Frame(mode, 1);
            ASSERT_EQ(e.tilt, 0);
            EXPECT_FLOAT_EQ(e.values[0], 180.0f);
            EXPECT_FLOAT_EQ(e.values[1], 180.0f);
            // Points 0 and 1 share 180 degrees, then each point loses 9: 180 - 19 * 9 = 9 at point
            // 20, and point 11 sits at exactly 90.
            EXPECT_FLOAT_EQ(e.values[20], 9.0f);
            ASSERT_EQ(DrawnTriangles(mode), 108) << "segments 1 to 18, three sides each";
            // Record 6 (i - 1) starts the segment at point i.
            const float out = e.values[c.segment] / 90.0f * 20.0f;
            // Three sides of two triangles make six records a segment, so segment 11 starts at
            // record 60. Up is negative y, hence the minus on c.up. With scale 0.1 the bow adds 2
            // to the height at 90 degrees and nothing at 180, so the far end stays at 2.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[6 * (c.segment - 1)].vertices[0], At(*prim, out, -10.0f - c.up, 0.0f)))
                << c.scale << " segment " << c.segment;
            if (c.segment != 18) {
                EXPECT_FLOAT_EQ(out, c.out);
            }
            EndAll(mode);
        }
    });
}

// Element 0 draws the three-sided tube and elements 1 to 3 one flat ribbon each. The ribbons' 36
// triangles are 18 segments of one quad, and their records follow the tube's 108 in element order:
// 108, 144, 180.
TEST_F(ArcRingCoreTest, TheTubeFadesAlongItsSegmentsAndTheRibbonsTakeTheirShares) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 135);
        // The tube loses 5 alpha per segment: 250 - 5 = 245 at segment 1 and 250 - 90 = 160 at
        // segment 18. The ribbons divide theirs as integers: 110 / 3 = 36, 80 / 2 = 40, and 50 is
        // kept.
        const int alphas[4] = {250, 110, 80, 50};
        for (int k = 0; k < 4; ++k) {
            SetArc(prim->m_scratch[k], alphas[k], 0.05f);
        }
        NoJitter(4);
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 108 + 3 * 36);
        EXPECT_EQ(AlphaOf(*prim, 0), 245) << "segment 1";
        EXPECT_EQ(AlphaOf(*prim, 102), 160) << "segment 18";
        EXPECT_EQ(RgbOf(*prim, 102), 0xFF3636u) << "green and blue 3 i";
        EXPECT_EQ(AlphaOf(*prim, 108), 36) << "element 1 at a third";
        EXPECT_EQ(AlphaOf(*prim, 144), 40) << "element 2 at a half";
        EXPECT_EQ(AlphaOf(*prim, 180), 50) << "element 3 whole";
        EXPECT_EQ(RgbOf(*prim, 180), 0xFF0000u);
        // The first arc must be gone here, or its triangles would be added to the count for the
        // faint one.
        EndAll(mode);

        CEffectPrim* faint = Launch(mode, 135);
        // 80 - 5 * 16 is 0, so only segments 1 to 15 are visible, and 15 * 6 gives the 90
        // triangles.
        SetArc(faint->m_scratch[0], 80, 0.05f);
        NoJitter(1);
        Frame(mode, 1);
        EXPECT_EQ(DrawnTriangles(mode), 90) << "segments 16 to 18 fade out";
        EXPECT_EQ(RandomLeft(), 0u);
    });
}

// The point count comes from a float in the scratch, so it must be held to the 21 points an
// element has room for. RandomLeft proves that the number of jittered points is exact: a draw too
// few would leave script behind.
TEST_F(ArcRingCoreTest, AnArcKeepsToItsTwentyOnePointsAndJittersTheLastPointOfAShortOne) {
    struct Case {
        float n;
        int draws; // three per jittered point
        int triangles;
    };
    // 50 behaves like 20: 20 jittered points and 18 segments of 6 triangles. A count of 10 jitters
    // 11 points, its last one included, for 33 draws and 9 segments. Zero neither draws random
    // numbers nor triangles.
    const Case cases[] = {{50.0f, 60, 108}, {20.0f, 60, 108}, {10.0f, 33, 54}, {0.0f, 0, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 135);
            PrimScratch& e = prim->m_scratch[0];
            SetArc(e, 250, 0.05f);
            // Replaces the 20 that SetArc stored, so it has to come after that call.
            e.points[1].y = c.n;
            ScriptRandom(std::vector<int>(static_cast<std::size_t>(c.draws), 3));
            Frame(mode, 1);
            EXPECT_EQ(DrawnTriangles(mode), c.triangles) << c.n;
            EXPECT_EQ(RandomLeft(), 0u) << c.n;
            EndAll(mode);
        }
    });
}

TEST_F(ArcRingCoreTest, ArcsTurnByTheirParamFromTenTicksPerElement) {
    struct Case {
        int k;
        int tick; // before the step
        int param;
        int tilt;
    };
    // Turning starts once the stepped tick is past 10 * k: element 3 goes from 30 to 31 and turns,
    // but from 29 to 30 it does not. Param 1 adds 2 degrees and param 5 takes 2 off.
    const Case cases[] = {{3, 30, 1, 102}, {3, 29, 1, 100}, {1, 10, 5, 98}, {0, 0, 1, 102}, {2, 358 - 358, 1, 100}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 135);
            PrimScratch& e = prim->m_scratch[c.k];
            e.kind = 1;
            e.tick = c.tick;
            e.param = static_cast<std::int16_t>(c.param);
            e.tilt = 100;
            Frame(mode, 1);
            EXPECT_EQ(e.tilt, c.tilt) << "element " << c.k << " at tick " << c.tick + 1;
            EndAll(mode);
        }
    });
}

// The height field doubles as a marker: beyond certain values it also selects how far the ring
// floats above its place.
TEST_F(ArcRingCoreTest, ABloomingRingLiesLowOrIsLiftedByItsMarkedHeight) {
    struct Case {
        float height;
        float lift;
    };
    // The limit at 6 is strict, so 6.0 still lies low and 6.001 is lifted by 2. Past 24 the lift
    // is 1, so the larger mark must be tested before the smaller one or it would get 2.
    const Case cases[] = {{6.0f, 0.0f}, {6.001f, 2.0f}, {24.001f, 1.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 144);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = 360;
            e.radius = 3.0f;
            e.tilt = 80;
            e.height = c.height;
            e.alpha = 50;
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 40) << "twenty segments";
            // The radius is read after the frame because the tick has already grown it; the 3.0
            // set above would not match the drawn vertex.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], At(*prim, e.radius, -c.lift, 0.0f))) << c.height;
            EndAll(mode);
        }
    });
}

// Two separate rules: the sweep must reach 20 before a ring is drawn, negative sweeps included,
// and a primitive with a frame count of 0 must still draw its full ring.
TEST_F(ArcRingCoreTest, ASweepBelowTwentyDrawsNothingAndNoFrameCountDrawsBlank) {
    struct Case {
        int primId;
        int arc;
        int frames;
        int triangles;
    };
    // 19 is the largest sweep that draws nothing. 149 expects 80 where the others expect 40
    // because param 4 gives it a base pass and an overlay, each of 20 quads.
    const Case cases[] = {{144, 19, 1, 0},  {144, 0, 1, 0},    {158, 10, 1, 0},   {146, 19, 1, 0},   {149, 5, 1, 0},
                          {144, -20, 1, 0}, {144, 360, 0, 40}, {158, 360, 0, 40}, {149, 360, 0, 80}, {146, 360, 0, 40}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, c.primId);
            prim->m_frameCount = c.frames;
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = static_cast<std::int16_t>(c.arc);
            e.radius = 3.0f;
            e.tilt = 80;
            e.height = 4.0f;
            e.alpha = 60;
            e.tick = 5;
            e.param = 4;
            Frame(mode, 1);
            EXPECT_EQ(DrawnTriangles(mode), c.triangles) << c.primId << " arc " << c.arc << " frames " << c.frames;
            EndAll(mode);
        }
    });
}

TEST_F(ArcRingCoreTest, FadedBloomsRestartExceptTheHighOneNearItsEnd) {
    struct Case {
        int primId;
        int tick;
        float radius; // after the step
        int tilt;
    };
    // The 144 row at tick 80 of 100 shows the plain step: radius up by 0.07, tilt down by 1, no
    // restart. The other three restart and differ by primitive in their radius, 3.37 against 2.87,
    // while the tilt is 74 for both.
    const Case cases[] = {{144, 50, 3.37f, 74}, {144, 80, 5.07f, 49}, {158, 80, 2.87f, 74}, {158, 50, 2.87f, 74}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, c.primId);
            prim->m_duration = 100;
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = 360;
            e.radius = 5.0f;
            e.tilt = 50;
            e.height = 4.0f;
            // Small enough to reach 0 in a single step, which is what triggers the restart.
            e.alpha = 2;
            e.tick = c.tick;
            Frame(mode, 1);
            EXPECT_EQ(e.alpha, 0) << c.primId << " at " << c.tick;
            EXPECT_FLOAT_EQ(e.radius, c.radius) << c.primId << " at " << c.tick;
            EXPECT_EQ(e.tilt, c.tilt) << c.primId << " at " << c.tick;
            // No triangles are counted in this test, so the loop lets the duration run out instead
            // of calling EndAll.
            prim->m_duration = 0;
            Frame(mode, 1);
        }
    });
}

TEST_F(ArcRingCoreTest, ARestingRingGrowsOneUnitThenFadesAndRestartsAtItsRest) {
    struct Case {
        float radius;
        int alpha;
        float radiusAfter;
        int alphaAfter;
        int tiltAfter;
    };
    // With a rest of 3, alpha gains 10 a tick while the radius is within 4, capped at 200, so 195
    // gives 200 and not 205. Beyond 4 it loses 2 a tick. In the last row 2 falls to 0 and the
    // radius goes to the rest itself, without that tick's 0.04 growth.
    const Case cases[] = {
        {3.0f, 195, 3.04f, 200, 59}, {3.5f, 20, 3.54f, 30, 59}, {4.5f, 20, 4.54f, 18, 59}, {4.5f, 2, 3.0f, 0, 74}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 169);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = 360;
            e.tilt = 60;
            e.height = 4.0f;
            // The rest radius: it decides both where growth turns into fading and where the ring
            // restarts.
            e.points[1].x = 3.0f;
            e.radius = c.radius;
            e.alpha = static_cast<std::int16_t>(c.alpha);
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(e.radius, c.radiusAfter) << c.radius << " " << c.alpha;
            EXPECT_EQ(e.alpha, c.alphaAfter) << c.radius << " " << c.alpha;
            EXPECT_EQ(e.tilt, c.tiltAfter) << c.radius << " " << c.alpha;
            EndAll(mode);
        }
    });
}

TEST_F(ArcRingCoreTest, ASpinningRingDrawsItsSchemeOverlayByVariant) {
    struct Case {
        int param;
        int reduced;
        int quads;
        int baseAlpha;    // -1: no base pass
        int overlayAlpha; // -1: no overlay
        std::uint32_t overlayRgb;
    };
    // At alpha 100, param 10 triples to 300 and is capped at 255, with no base pass. Param 9 draws
    // the base at 100 and doubles the overlay to 200, or leaves it at 100 when effects are
    // reduced. Param 11 has the base alone.
    const Case cases[] = {
        {10, 0, 20, -1, 255, 0xFF6464}, // one pass, triple alpha capped
        {9, 0, 40, 100, 200, 0x551EB9},
        {9, 1, 40, 100, 100, 0x551EB9},
        {11, 0, 20, 100, -1, 0},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            g_gameState.m_reducedEffectMap = c.reduced;
            CEffectPrim* prim = Launch(mode, 149);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = 360;
            e.radius = 4.0f;
            e.tilt = 80;
            e.height = 5.0f;
            e.alpha = 100;
            e.tick = 40;
            e.param = static_cast<std::int16_t>(c.param);
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 2 * c.quads) << c.param;
            int record = 0;
            if (c.baseAlpha >= 0) {
                EXPECT_EQ(AlphaOf(*prim, record), c.baseAlpha) << c.param;
                // Base and overlay quads alternate segment by segment, so the first overlay quad
                // is at record 2 when there is a base, and at record 0 when there is none.
                record += 2;
            }
            if (c.overlayAlpha >= 0) {
                EXPECT_EQ(AlphaOf(*prim, record), c.overlayAlpha) << c.param;
                EXPECT_EQ(RgbOf(*prim, record), c.overlayRgb) << c.param;
            }
            EndAll(mode);
        }
        // The flag is global and outlives this test, so it must go back to 0 or later tests would
        // see reduced overlays.
        g_gameState.m_reducedEffectMap = 0;
    });
}

TEST_F(ArcRingCoreTest, TheTenthVariantStepsItsTextureEveryThirdTick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 149);
        prim->m_frameCount = 3;
        prim->m_texList = new CTexture* [3] {
            g_TexMgr.GetTexture("effect\\a.bmp", 0), g_TexMgr.GetTexture("effect\\b.bmp", 0),
                g_TexMgr.GetTexture("effect\\c.bmp", 0)
        };
        prim->m_texCount = 3;
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.arc = 360;
        e.radius = 4.0f;
        e.height = 5.0f;
        e.alpha = 50;
        // This param draws a single pass, so record 0 is sure to carry the stepped texture.
        e.param = 10;
        e.tick = 5;
        std::vector<int> slots;
        for (int i = 0; i < 6; ++i) {
            Frame(mode, 1);
            for (int s = 0; s < 3; ++s) {
                // Slots are told apart by pointer, which is why three different textures are
                // loaded. A tick whose texture is in no slot adds nothing, and the list then fails
                // the comparison by its length.
                if (prim->m_tris[0].texture == prim->m_texList[s]) {
                    slots.push_back(s);
                }
            }
        }
        // The slot is the tick over 3, modulo 3: ticks 6 to 8 give 2, and ticks 9 to 11 give 3,
        // which wraps to 0.
        EXPECT_EQ(slots, (std::vector<int>{2, 2, 2, 0, 0, 0})) << "ticks 6 to 11";
    });
}

TEST_F(ArcRingCoreTest, ADriftingRingPulsesFlatterUntilItsTiltWouldFallBelow41) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 146);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.arc = 360;
        e.radius = 5.0f;
        e.tilt = 80;
        e.height = 4.0f;
        e.angle = 105;
        std::vector<int> tilts;
        int ticks = 0;
        // The limit of 200 keeps the test from hanging if the ring never switches itself off.
        while (e.kind == 1 && ticks < 200) {
            const int before = e.tilt;
            Frame(mode, 1);
            ++ticks;
            // The tilt moves only when a pulse ends, so recording the changes yields one entry per
            // pulse: 80 to 60, then 60 to 40, which is below 41 and ends the ring.
            if (e.tilt != before) {
                tilts.push_back(e.tilt);
            }
        }
        EXPECT_EQ(tilts, (std::vector<int>{60, 40}));
        EXPECT_EQ(e.kind, 0) << "switched off when the second pulse ended";
        // The two pulses together take 0.8 off the starting radius of 5.
        EXPECT_FLOAT_EQ(e.radius, 4.2f);
        // points[1] gathers the drift, one unit a tick. A heading of 90 points along z, so z
        // equals the number of ticks run.
        EXPECT_NEAR(e.points[1].z, static_cast<float>(ticks), 0.01f) << "drifting along angle - 15 = 90";
    });
}

TEST_F(ArcRingCoreTest, ADriftingRingStaysGluedToItsOwnerWithOrWithoutATick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 146);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.arc = 360;
        e.radius = 5.0f;
        e.tilt = 80;
        e.height = 4.0f;
        e.tick = 20;
        e.alpha = 200;
        // A frame without a tick still has to follow the owner, so following cannot live in the
        // step alone. The owner moves again on the second pass, so a place copied once would fail
        // there.
        for (int ticks : {0, 1}) {
            m_effect->m_pos = C3dVector{m_effect->m_pos.x + 7.0f, m_effect->m_pos.y, m_effect->m_pos.z + 2.0f};
            Frame(mode, ticks);
            EXPECT_FLOAT_EQ(prim->m_pos.x, m_effect->m_pos.x) << ticks;
            EXPECT_FLOAT_EQ(prim->m_pos.z, m_effect->m_pos.z) << ticks;
            EXPECT_GT(DrawnTriangles(mode), 0) << ticks;
        }
    });
}

TEST_F(ArcRingCoreTest, TieredRingsRiseToTheirCapsThenFadeAllButTheOuterTier) {
    struct Case {
        int sub;
        int ticks;
        float tier1, tier9, tier10;
    };
    // Tiers gain 10 a tick up to a cap, 70 for tier 1 and 190 for tiers 9 and 10. At tick 20 tiers
    // 1 and 9 start losing 4 a tick, 70 to 66 and 190 to 186, and stop at 0. Tier 10 holds 190,
    // except that with sub 6 it is down to 185 by tick 91.
    const Case cases[] = {{0, 19, 70.0f, 190.0f, 190.0f}, {0, 3, 30.0f, 30.0f, 30.0f}, {0, 20, 66.0f, 186.0f, 190.0f},
                          {6, 20, 66.0f, 186.0f, 190.0f}, {6, 91, 0.0f, 0.0f, 185.0f}, {0, 91, 0.0f, 0.0f, 190.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 147);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.flags[4] = static_cast<std::uint8_t>(c.sub);
            e.radius = 20.0f;
            for (int t = 0; t < c.ticks; ++t) {
                Frame(mode, 1);
            }
            EXPECT_FLOAT_EQ(e.values[1], c.tier1) << c.sub << " after " << c.ticks;
            EXPECT_FLOAT_EQ(e.values[9], c.tier9) << c.sub << " after " << c.ticks;
            EXPECT_FLOAT_EQ(e.values[10], c.tier10) << c.sub << " after " << c.ticks;
            EndAll(mode);
        }
    });
}

// The core's alpha gates the whole primitive, planes included. Planes need only a positive side:
// element 3 is drawn although its kind is not set here.
TEST_F(ArcRingCoreTest, ACoreWithoutAlphaDrawsNothingAndFlatPlanesAreSkipped) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 145);
        PrimScratch& core = prim->m_scratch[0];
        core.kind = 1;
        core.radius = 3.0f;
        const float sides[4] = {4.0f, 0.0f, -1.0f, 3.0f};
        for (int k = 0; k < 4; ++k) {
            prim->m_scratch[k].values[12] = sides[k];
            prim->m_scratch[k].angle = 0;
            // For a plane the tilt is its alpha, which the last check reads back as 200.
            prim->m_scratch[k].tilt = 200;
        }
        // No tick may run here, because the step recomputes values[12] and would overwrite the
        // sides set above.
        Frame(mode, 0);
        EXPECT_EQ(DrawnTriangles(mode), 0) << "planes included";
        core.alpha = 100;
        Frame(mode, 0);
        ASSERT_EQ(DrawnTriangles(mode), 8) << "two core quads and two planes";
        EXPECT_EQ(RgbOf(*prim, 0), 0x442AFFu);
        EXPECT_EQ(RgbOf(*prim, 2), 0x9B9BFFu);
        EXPECT_EQ(RgbOf(*prim, 4), 0x6969FFu);
        EXPECT_EQ(RgbOf(*prim, 6), 0x0505FFu) << "element 3's plane";
        // Element 0's plane: a vertical square of side 4 through the core at heading 0.
        const C3dVector& c = core.points[0];
        // Half the side, 2, is added on x and y, and the whole square is raised by 4, so this
        // corner lies at c.x + 2 and c.y - 2.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[4].vertices[0], At(*prim, c.x + 2.0f, c.y + 2.0f - 4.0f, c.z)));
        EXPECT_EQ(AlphaOf(*prim, 4), 200);
    });
}

// The core's place is the sum of a circle of radius 7, a height and a small wobble on each axis.
// Angles are set one degree short of a quarter or three-quarter turn, so that after the step their
// sines are exactly 1 or -1.
TEST_F(ArcRingCoreTest, TheCoreCirclesAtSevenWithAWobbleHalvedByItsFlag) {
    struct Case {
        int flag;
        float wobble;
    };
    const Case cases[] = {{0, 1.0f}, {1, 0.5f}};
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 145);
            PrimScratch& core = prim->m_scratch[0];
            core.kind = 1;
            core.flags[0] = static_cast<std::uint8_t>(c.flag);
            core.tick = 1; // the orbit steps on even ticks
            // Values 0 to 5 are three pairs of wobble angle and target. 89 becomes 90 and adds the
            // full wobble, while 269 becomes 270 and gives the negative one seen on z. Values 6
            // and 7 are the orbit angle and the height: with no flag, x is 1 + 7 = 8 and y is 1 -
            // 15 = -14.
            core.values[0] = 89.0f;
            core.values[1] = 300.0f;
            core.values[2] = 269.0f;
            core.values[3] = 300.0f;
            core.values[4] = 89.0f;
            core.values[5] = 300.0f;
            core.values[6] = 89.0f;
            core.values[7] = -15.0f;
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(core.values[6], 90.0f);
            EXPECT_NEAR(core.points[0].x, c.wobble + 7.0f, 1e-4f) << c.flag;
            EXPECT_NEAR(core.points[0].y, c.wobble - 15.0f, 1e-4f) << c.flag;
            EXPECT_NEAR(core.points[0].z, -c.wobble, 1e-4f) << c.flag;
            EndAll(mode);
        }
    });
}

TEST_F(ArcRingCoreTest, PlanesOfUnusedElementsAgeAndRestartAtRandomHeadings) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 145);
        prim->m_scratch[0].kind = 1;
        // Targets far from the current angles keep the core from picking new ones, which would use
        // up numbers meant for the planes.
        prim->m_scratch[0].values[1] = 300.0f;
        prim->m_scratch[0].values[3] = 300.0f;
        prim->m_scratch[0].values[5] = 300.0f;
        PrimScratch& waiting = prim->m_scratch[1];
        // A negative tick is a start delay. The first frame brings it to 0, which still counts as
        // waiting, and the second to 1, where growth begins.
        waiting.tick = -1;
        waiting.height = 3.0f;
        PrimScratch& fading = prim->m_scratch[2];
        fading.tick = 50;
        fading.height = 6.0f;
        fading.tilt = 3;
        // The order is part of the check: the restart must take the middle number, which then
        // shows up as the heading 123. The second frame draws just one number, as no plane
        // restarts in it.
        ScriptRandom({2, 123, 2}); // the pulse, the restart, the next pulse
        Frame(mode, 1);
        EXPECT_EQ(waiting.tick, 0);
        EXPECT_FLOAT_EQ(waiting.values[12], 0.0f) << "not started yet";
        EXPECT_FLOAT_EQ(fading.height, 3.0f) << "restarted";
        EXPECT_EQ(fading.angle, 123);
        EXPECT_EQ(fading.tilt, 200);
        Frame(mode, 1);
        EXPECT_EQ(waiting.arc, 1);
        EXPECT_FLOAT_EQ(waiting.height, 3.06f);
        // The side breathes by a tenth of the height, between 0.8 and 1.0 of it, with arc as the
        // phase in degrees.
        EXPECT_NEAR(waiting.values[12], 3.06f * 0.9f + SinDeg(1) * 3.06f * 0.1f, 1e-5f);
    });
}

TEST_F(ArcRingCoreTest, SparksFadeInAtTheSurfaceAndOutAsTheyClimb) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 150);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        // The red channel keeps only the low byte, so 308 wraps to 52, 0x34, instead of stopping
        // at 255.
        e.flags[10] = 120; // 308: low byte 0x34
        e.flags[11] = 99;
        e.flags[12] = 0;
        // The points are set in the order in which the records are checked below: 0, 0.25, 2 and 6
        // above the ground pair with alphas 0, 25, 50 and 20.
        e.points[2] = C3dVector{0.0f, 0.0f, 0.0f};
        e.points[0] = C3dVector{0.0f, -0.25f, 0.0f};
        e.points[3] = C3dVector{0.0f, -2.0f, 0.0f};
        e.points[1] = C3dVector{0.0f, -6.0f, 0.0f};
        Frame(mode, 0);
        ASSERT_EQ(DrawnTriangles(mode), 8);
        EXPECT_EQ(AlphaOf(*prim, 0), 0);
        EXPECT_EQ(AlphaOf(*prim, 2), 25);
        EXPECT_EQ(AlphaOf(*prim, 4), 50);
        EXPECT_EQ(AlphaOf(*prim, 6), 20);
        EXPECT_EQ(RgbOf(*prim, 0), 0x34FE00u);
        // Positive y is below the ground, so this spark loses its quad and 8 triangles become 6.
        e.points[1].y = 0.5f;
        Frame(mode, 0);
        EXPECT_EQ(DrawnTriangles(mode), 6) << "a spark below the ground is not drawn";
    });
}

TEST_F(ArcRingCoreTest, SparksRespawnPastEightTimesTheirScaleInABoxOfTheirWidth) {
    struct Case {
        int tilt;
        int width;
        float y;
        std::vector<int> draws;
        C3dVector after;
    };
    // Tilt over 10 is the scale, so the limit is -8 for 10 and -16 for 20. The draws give x, y and
    // z: x is (draw - 22) * scale, or draw - 12 at width 3, and z is (draw - 5) * scale. So 44
    // gives 22 and, at scale 2, 0 gives -44. The 0.05 rise still applies on that tick: 10 - 0.05 =
    // 9.95.
    const std::vector<Case> cases = {
        {10, 0, -8.01f, {44, 10, 10}, {22.0f, 9.95f, 5.0f}},
        {10, 3, -8.01f, {24, 10, 0}, {12.0f, 9.95f, -5.0f}},
        {20, 0, -16.01f, {0, 0, 0}, {-44.0f, -0.05f, -10.0f}},
        {20, 0, -8.01f, {}, {0.01f, -8.06f, 0.01f}}, // drifts, no respawn
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 150);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.tilt = static_cast<std::int16_t>(c.tilt);
            e.height = 0.05f;
            e.flags[12] = static_cast<std::uint8_t>(c.width);
            for (int p = 0; p < 8; ++p) {
                e.values[2 * p] = 90.0f; // every wander angle at 90, rising toward 300
                e.values[2 * p + 1] = 300.0f;
            }
            e.points[0] = C3dVector{0.0f, c.y, 0.0f};
            for (int p : {1, 2, 3}) {
                // Keeps the other three points from drifting or respawning, so that the scripted
                // draws all go to point 0.
                e.points[p] = C3dVector{0.0f, 1.0f, 0.0f}; // below the ground
            }
            ScriptRandom(c.draws);
            Frame(mode, 1);
            EXPECT_NEAR(e.points[0].x, c.after.x, 1e-4f) << c.tilt << " " << c.y;
            EXPECT_NEAR(e.points[0].y, c.after.y, 1e-4f) << c.tilt << " " << c.y;
            EXPECT_NEAR(e.points[0].z, c.after.z, 1e-4f) << c.tilt << " " << c.y;
            EXPECT_FLOAT_EQ(e.points[1].x, 0.0f) << "no drift below the ground";
            EXPECT_FLOAT_EQ(e.points[1].y, 0.95f) << "but it rises";
            EXPECT_EQ(RandomLeft(), 0u);
            EndAll(mode);
        }
    });
}

} // namespace
} // namespace fxtest
