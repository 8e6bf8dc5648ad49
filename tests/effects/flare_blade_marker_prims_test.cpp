// Flare pairs and the circling emitter (155, 170, 151), the glowing shard (156), heading
// blades, needles, chevrons and streaks (154, 159, 162 to 165), flakes, hanging markers
// and the floating orb (157, 160, 171), the sweeping band and the cross-fading square
// (166, 148), and the twin decals and the screen tint (161, 172), through the game mode's
// frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "actors/game_actor.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Index 0 is compared with a triangle's srcBlend and index 1 with its destBlend. Both pairs start
// with 5, so a check of the source factor alone could not tell the two blends apart.
constexpr int kAlphaBlend[2] = {5, 6};
constexpr int kAdditive[2] = {5, 2};

// The tests work the same way: launch a primitive, overwrite its scratch slots with a known state,
// run frames, then read back the slots and the recorded triangles. Kind 1 marks a slot as in use.
// The number given to Frame is its ticks, so Frame(mode, 0) draws without a step. A square takes
// two triangles, which is why records 0, 2, 4 and so on are looked at. The loops end with EndAll
// so that the next case counts just its own triangles.
class FlareBladeMarkerTest : public RecordedPrimTest {
protected:
    // A test that depends on the primitive's duration sets m_duration itself after this call, as
    // the twin decals do with 100.
    CEffectPrim* Launch(CGameMode& mode, int primId) {
        CEffectPrim* prim = LaunchFor(mode, primId, 5000);
        return prim;
    }
    // Turns an offset from the primitive into a place in the world. It reads m_pos at the moment
    // of the call, so call it after the frame whose triangles are being compared.
    static C3dVector At(const CEffectPrim& prim, const C3dVector& p) {
        return C3dVector{prim.m_pos.x + p.x, prim.m_pos.y + p.y, prim.m_pos.z + p.z};
    }
    // Returns an AssertionResult so that a failure prints the two factors found. The record index
    // is not checked against the number of triangles, so assert the count first, as the tests here
    // do. The reference to an array of two keeps a pair of the wrong length from compiling.
    static ::testing::AssertionResult Blend(const CEffectPrim& prim, int record, const int (&factors)[2]) {
        const PrimTriangle& t = prim.m_tris[record];
        if (t.srcBlend == factors[0] && t.destBlend == factors[1]) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "blend " << t.srcBlend << "/" << t.destBlend;
    }
    // The camera-facing corner i of a square of half-size s around a point.
    static C3dVector FacingCorner(const CEffectPrim& prim, float s, const C3dVector& centre, int i) {
        // The two facing values come from the params of slots 0 and 1, whichever slot the square
        // belongs to. The result is relative to whatever the centre is relative to, so callers
        // with a centre measured from the primitive wrap it in At.
        C3dVector offsets[4];
        SquareCorners(s, offsets);
        C3dVector corners[4];
        CameraFacingQuad(offsets, centre, prim.m_scratch[0].param, prim.m_scratch[1].param, corners);
        return corners[i];
    }
};

// Looks 0 and 1 draw two flares of two squares each: a white square at alpha 50 in record 0, a
// coloured one from record 2, and from record 6 a square with flare 2's own alpha. Looks 2 and 3
// draw additively at flare 1's full 150, with two squares and one.
TEST_F(FlareBladeMarkerTest, FlaresShowByTheirLook) {
    struct Case {
        int look;
        int triangles;
        std::uint32_t firstRgb;
        int firstAlpha;
        bool firstAdditive;
    };
    const Case cases[] = {{0, 8, 0xFFFFFF, 50, false},
                          {1, 8, 0xFFFFFF, 50, false},
                          {2, 4, 0xFFFFFF, 150, true},
                          {3, 2, 0xFFFFFF, 150, true}};
    AllowUnscriptedDraws(); // the last step of each steers
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 155);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 2.0f;
            e.flags[0] = static_cast<std::uint8_t>(c.look);
            // These are the alphas of flares 1 and 2. They differ so that a square drawn with the
            // other flare's alpha is caught.
            e.values[12] = 150.0f;
            e.values[13] = 90.0f;
            e.points[2] = C3dVector{3.0f, -4.0f, 0.0f};
            Frame(mode, 0);
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.look;
            EXPECT_EQ(RgbOf(*prim, 0), c.firstRgb) << c.look;
            EXPECT_EQ(AlphaOf(*prim, 0), c.firstAlpha) << c.look;
            EXPECT_TRUE(Blend(*prim, 0, c.firstAdditive ? kAdditive : kAlphaBlend)) << c.look;
            if (c.look < 2) {
                EXPECT_EQ(RgbOf(*prim, 2), c.look == 1 ? 0x3232FFu : 0xFF3232u) << c.look;
                EXPECT_EQ(AlphaOf(*prim, 6), 90) << "flare 2 at its own alpha";
            } else {
                // Mirrored: the first corner is c1.
                EXPECT_TRUE(
                    ShowsPoint(prim->m_tris[0].vertices[0], At(*prim, FacingCorner(*prim, 2.0f, e.points[2], 1))))
                    << c.look;
            }
            EndAll(mode);
        }
    });
}

// Slots 0 to 4 belong to flare 1 and 5 to 9 to flare 2: a base, a target heading, the current
// heading moving 2 a tick, then a second target and its current angle moving 1 a tick. From 250 to
// 50 is 200, more than half a turn, so the heading goes up to 252. From 10 to 300 is 290, so that
// one goes down to 8.
TEST_F(FlareBladeMarkerTest, FlareHeadingsSteerTheShortWayAndTakeNewTargetsWhenReached) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 155);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.tick = 5;
        e.values[0] = 100.0f; // base of flare 1
        e.values[1] = 50.0f;  // 200 below the current: steps up and is reached at once
        e.values[2] = 250.0f;
        e.values[3] = 180.0f;
        e.values[4] = 170.0f;
        e.values[5] = 20.0f;
        e.values[6] = 300.0f; // 290 above the current: steps down the other way round
        e.values[7] = 10.0f;
        e.values[8] = 180.0f;
        e.values[9] = 181.0f; // reached
        // Two targets are reached in this tick, so two numbers are drawn in this order: 10 gives
        // flare 1 the heading 100 - 45 + 10 = 65, and 3 gives flare 2 the second target 175 + 3 =
        // 178. Flare 2's heading target is not reached and must stay at 300.
        ScriptRandom({10, 3});
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.values[2], 252.0f);
        EXPECT_FLOAT_EQ(e.values[1], 65.0f) << "base - 45 + 10";
        EXPECT_FLOAT_EQ(e.values[4], 171.0f);
        EXPECT_FLOAT_EQ(e.values[7], 8.0f);
        EXPECT_FLOAT_EQ(e.values[6], 300.0f);
        EXPECT_FLOAT_EQ(e.values[9], 180.0f);
        EXPECT_FLOAT_EQ(e.values[8], 178.0f);
        EXPECT_EQ(RandomLeft(), 0u);
    });
}

// The tick goes up before the alpha is stepped. Id 155 still holds 2 at tick 20 and drops below
// zero at 21, where the alpha is set to 0 and the slot goes out. At tick 21 id 170 is still
// rising, from 2 to 27, and it goes out at 61. A rise from 240 stops at 255.
TEST_F(FlareBladeMarkerTest, FlaresFadeAfterTheirIdsTimeAndSwitchOffBelowZero) {
    struct Case {
        int primId;
        int tick; // before the step
        float alpha;
        float after;
        int kind;
    };
    const Case cases[] = {{155, 20, 2.0f, 0.0f, 0},
                          {155, 19, 2.0f, 2.0f, 1},
                          {155, 5, 240.0f, 255.0f, 1},
                          {170, 20, 2.0f, 27.0f, 1},
                          {170, 60, 2.0f, 0.0f, 0}};
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, c.primId);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.tick = c.tick;
            e.values[12] = c.alpha;
            // Flare 2 starts well above zero, so the cases that end with kind 0 show that flare
            // 1's alpha is enough to switch the slot off.
            e.values[13] = 200.0f;
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(e.values[12], c.after) << c.primId << " at " << c.tick + 1;
            EXPECT_EQ(e.kind, c.kind) << c.primId << " at " << c.tick + 1;
            EndAll(mode);
        }
    });
}

// The strength stops at 200 on the way up and then falls by 5 a tick: with flag 1 from tick 91,
// with flag 0 from tick 271. The last two cases look at tick 15, where the circle has made a
// quarter turn, and the flag decides whether x is 2 or -2.
TEST_F(FlareBladeMarkerTest, TheEmitterRisesFadesAndCirclesByItsDirection) {
    struct Case {
        int flag;
        int tick; // before the step
        float strength;
        float after;
        float x;
    };
    const Case cases[] = {{0, 9, 180.0f, 200.0f, 0.0f},   {1, 89, 200.0f, 200.0f, 0.0f},  {1, 90, 200.0f, 195.0f, 0.0f},
                          {0, 269, 200.0f, 200.0f, 0.0f}, {0, 270, 200.0f, 195.0f, 0.0f}, {0, 14, 100.0f, 100.0f, 2.0f},
                          {1, 14, 100.0f, 100.0f, -2.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 151);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.flags[0] = static_cast<std::uint8_t>(c.flag);
            e.tick = c.tick;
            e.values[13] = c.strength;
            // With no actor of this id in the world the emitter has nothing to launch on, so the
            // test needs no random numbers for launched effects.
            e.values[10] = ActorIdToSlot(999); // nobody
            // The radius keeps growing by 0.05 a tick, here to 2.55, but the place on the circle
            // below uses no more than 2 of it.
            e.points[1].x = 2.5f;
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(e.values[13], c.after) << c.flag << " at " << c.tick + 1;
            EXPECT_FLOAT_EQ(e.points[1].x, 2.55f);
            // An x of 0 in the table means that the place is not checked for that case.
            if (c.x != 0.0f) {
                EXPECT_NEAR(e.points[2].x, c.x, 1e-5f) << "the whole radius 2 at a quarter turn";
                EXPECT_FLOAT_EQ(e.points[2].y, -25.0f);
            }
            EXPECT_EQ(DrawnTriangles(mode), 0) << "it draws no quad";
            EndAll(mode);
        }
    });
}

// Launching goes by drawn frames, not by ticks: two frames of 0 ticks give two effects. Flag 0
// launches effect 850 and flag 1 effect 932, at the emitter's own place in points[2]. At a
// strength of 0.5 nothing is launched.
TEST_F(FlareBladeMarkerTest, TheEmitterLaunchesOnItsOwnTargetEveryDrawnFrame) {
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws(); // the effects it launches set themselves up from the random source
        CEffectPrim* prim = Launch(mode, 151);
        // 16777217 is 2 to the 24th plus 1, the first whole number that a float cannot hold.
        // Converted as a plain number it would round to 16777216, the neighbour's id, and the
        // effect would land on the wrong actor. ActorIdToSlot has to carry the id through the
        // float slot unchanged.
        CGameActor& target = AddActor(mode, 16777217, 10.0f, 10.0f);
        CGameActor& neighbour = AddActor(mode, 16777216, 20.0f, 20.0f);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.tick = 20;
        e.values[13] = 100.0f;
        e.values[10] = ActorIdToSlot(16777217);
        e.points[2] = C3dVector{3.0f, -25.0f, 1.0f};
        Frame(mode, 0);
        Frame(mode, 0);
        EXPECT_TRUE(target.HasEffect(850));
        EXPECT_FALSE(neighbour.HasEffect(850)) << "the id keeps its low bit";
        int launched = 0;
        for (const CTesEffect* effect : Effects(mode)) {
            if (effect->m_effectId == 850) {
                ++launched;
                EXPECT_FLOAT_EQ(effect->m_targetPos.x, 3.0f);
                EXPECT_FLOAT_EQ(effect->m_targetPos.y, -25.0f);
            }
        }
        EXPECT_EQ(launched, 2) << "one per drawn frame";
        e.flags[0] = 1;
        Frame(mode, 0);
        EXPECT_TRUE(target.HasEffect(932));
        e.values[13] = 0.5f;
        e.flags[0] = 0;
        // Counted just before the weak frame, so the effects launched earlier in the test do not
        // matter.
        const std::size_t before = Effects(mode).size();
        Frame(mode, 0);
        EXPECT_EQ(Effects(mode).size(), before) << "too weak to launch";
    });
}

// Record 0 is the shard and records 2, 4, 6 and 8 start the four glow squares. Look 2 turns the
// shard additive and look 1 colours the glow, while the glow itself is additive in every case. The
// half is a whole number: 120 gives 60, and 1 gives 0 with all ten triangles still drawn.
TEST_F(FlareBladeMarkerTest, TheShardGlowsAtHalfAlphaInItsLook) {
    struct Case {
        int look;
        int alpha;
        int glowAlpha;
        bool shardAdditive;
        std::uint32_t glowRgb;
    };
    const Case cases[] = {{0, 120, 60, false, 0xFFFFFF},
                          {1, 120, 60, false, 0x0505FF},
                          {2, 120, 60, true, 0xFFFFFF},
                          {0, 1, 0, false, 0xFFFFFF}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 156);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = static_cast<std::int16_t>(c.alpha);
            e.arc = 45;
            e.radius = 6.0f;
            e.flags[1] = static_cast<std::uint8_t>(c.look);
            ScriptRandom({0, 0, 0});
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 10) << c.look;
            EXPECT_EQ(AlphaOf(*prim, 0), c.alpha);
            EXPECT_TRUE(Blend(*prim, 0, c.shardAdditive ? kAdditive : kAlphaBlend)) << c.look;
            for (int g = 1; g <= 4; ++g) {
                EXPECT_EQ(AlphaOf(*prim, 2 * g), c.glowAlpha) << c.look;
                EXPECT_EQ(RgbOf(*prim, 2 * g), c.glowRgb) << c.look;
                EXPECT_TRUE(Blend(*prim, 2 * g, kAdditive));
            }
            EndAll(mode);
        }
    });
}

// The corner angles are drawn again in a frame without a tick, so the shape changes while m_pos
// and the bobbing angle stand still. The angle is still 1 at the end because one tick has passed
// in two frames.
TEST_F(FlareBladeMarkerTest, TheShardFlickersBetweenTicksAndResetsAnOutOfRangePulse) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 156);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 120;
        e.arc = 45;
        e.radius = 6.0f;
        ScriptRandom({0, 0, 0});
        Frame(mode, 1);
        // Copied by value, since the next frame records its triangles in the same place.
        const CScreenVertex first = prim->m_tris[0].vertices[0];
        const C3dVector place = prim->m_pos;
        // The out-of-range pulse is put back to 0 even though the frame that finds it has no tick.
        e.values[8] = 400.0f;
        ScriptRandom({15, 15, 15});
        Frame(mode, 0);
        EXPECT_FLOAT_EQ(e.values[8], 0.0f);
        EXPECT_FLOAT_EQ(prim->m_pos.x, place.x) << "the place stays";
        EXPECT_TRUE(std::abs(prim->m_tris[0].vertices[0].x - first.x) > 0.01f ||
                    std::abs(prim->m_tris[0].vertices[0].y - first.y) > 0.01f)
            << "the corner angles changed";
        // The shard hangs 6 above the owner, bobbing by sin(angle).
        EXPECT_FLOAT_EQ(e.points[0].y, m_effect->m_pos.y - 6.0f + 3.0f * SinDeg(1));
    });
}

// Each wing is drawn first alpha-blended at a quarter of the alpha, 255 / 4 = 63 with the fraction
// dropped, and then additively at the full 255. Two wings of two such layers with two triangles
// each make 8.
TEST_F(FlareBladeMarkerTest, WingsFlashInTheirLookAndFadeOut) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 154);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 255;
        e.flags[0] = 1;
        e.height = 3.0f;
        e.values[0] = 10.0f;
        e.tilt = 90;
        e.tick = 18;
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 8) << "each wing twice";
        EXPECT_EQ(AlphaOf(*prim, 0), 63);
        EXPECT_EQ(RgbOf(*prim, 0), 0xFF59B6u);
        EXPECT_TRUE(Blend(*prim, 0, kAlphaBlend));
        EXPECT_EQ(AlphaOf(*prim, 2), 255);
        EXPECT_EQ(RgbOf(*prim, 2), 0xFF1919u);
        EXPECT_TRUE(Blend(*prim, 2, kAdditive));
        // The tip of the first wing, 25 degrees short of the heading, 6 above the primitive.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[2],
                               At(*prim, C3dVector{10.0f * CosDeg(65), -6.0f, 10.0f * SinDeg(65)})));
        // These steps take the tick from 19 to 22. Ticks 21 and 22 take 3 off each, so 255 becomes
        // 249. From 2 the same step would pass zero, so the alpha stops at 0 and the slot goes
        // out.
        Frame(mode, 3);
        EXPECT_EQ(e.alpha, 249) << "fading from tick 21";
        e.alpha = 2;
        Frame(mode, 1);
        EXPECT_EQ(e.kind, 0);
        EXPECT_EQ(e.alpha, 0);
    });
}

// The height is the spacing and the radius the distance of the first chevron, with more at every
// 20 as long as they stay within 100. Five chevrons of two triangles make 10.
TEST_F(FlareBladeMarkerTest, AChevronTrainCreepsInAndWrapsByItsSpacing) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 164);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 100;
        e.height = 20.0f;
        e.radius = 5.0f;
        Frame(mode, 0);
        ASSERT_EQ(DrawnTriangles(mode), 10) << "5, 25, 45, 65, 85; 105 is beyond 100";
        // The first chevron's first corner: C + S(h - 160, D).
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                               At(*prim, C3dVector{5.0f + 20.0f * CosDeg(200), 0.0f, 20.0f * SinDeg(200)})));
        // The train moves in by 1 a tick, so 5 - 6 = -1 wraps by the spacing of 20 to 19. The
        // count stays at five because the last one, at 99, is still within 100. Record 8 is that
        // fifth chevron.
        Frame(mode, 6);
        EXPECT_FLOAT_EQ(e.radius, 19.0f);
        ASSERT_EQ(DrawnTriangles(mode), 10) << "19, 39, 59, 79, 99";
        EXPECT_TRUE(ShowsPoint(prim->m_tris[8].vertices[0],
                               At(*prim, C3dVector{99.0f + 20.0f * CosDeg(200), 0.0f, 20.0f * SinDeg(200)})));
    });
}

// The path runs straight for 20 and then bends by 5 degrees for every 13 travelled. The distance
// 50 is therefore 20 + 13 + 13 + 4, with the pieces at headings 0, 5, 10 and 15, and the chevron
// takes the heading of the last piece.
TEST_F(FlareBladeMarkerTest, CurvedChevronsFollowTheBentPath) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 165);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 100;
        e.height = 200.0f; // one chevron per train
        e.radius = 50.0f;
        e.values[10] = -1.0f;
        Frame(mode, 0);
        ASSERT_EQ(DrawnTriangles(mode), 2);
        const float x = 20.0f + 13.0f * CosDeg(5) + 13.0f * CosDeg(10) + 4.0f * CosDeg(15);
        const float z = 13.0f * SinDeg(5) + 13.0f * SinDeg(10) + 4.0f * SinDeg(15);
        // Corners around the heading 15: the first at 15 - 165.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                               At(*prim, C3dVector{x + 200.0f * CosDeg(210), 0.0f, z + 200.0f * SinDeg(210)})));
        EXPECT_EQ(RgbOf(*prim, 0), 0x4141FFu);
    });
}

// flags[0] is the stage of the flight: 0 on the way in, 1 whirling near the centre, 2 afterwards.
// The look in flags[2] affects the drawing alone, so look 4 draws nothing and still goes through
// the stages.
TEST_F(FlareBladeMarkerTest, StreaksWhirlNearTheCentreAndAnUnknownLookFliesUnseen) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 159);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 100;
        e.radius = 10.0f;
        // The speed: one tick takes x from -14 to -13, still outside the 12 at which the whirl
        // begins.
        e.values[1] = 1.0f;
        e.flags[2] = 4;
        e.tilt = 180; // flies toward +x
        e.points[0] = C3dVector{-14.0f, 0.0f, 0.0f};
        Frame(mode, 1);
        EXPECT_EQ(DrawnTriangles(mode), 0);
        EXPECT_FLOAT_EQ(e.points[0].x, -13.0f) << "still flying";
        EXPECT_EQ(e.flags[0], 0);
        Frame(mode, 3);
        EXPECT_EQ(e.flags[0], 1) << "within 12 of the centre";
        EXPECT_EQ(e.tilt, 189);
        Frame(mode, 9);
        EXPECT_EQ(e.flags[0], 2);
        // Changing to a known look in mid-flight brings out two squares, the paler one first and
        // the deeper one over it.
        e.flags[2] = 3;
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 4);
        EXPECT_EQ(RgbOf(*prim, 0), 0xC8C8FFu);
        EXPECT_EQ(RgbOf(*prim, 2), 0x0505FFu);
    });
}

// The frame number goes up by 1 a tick and returns to 0 when it reaches the count: with 3 frames,
// 1 becomes 2 and 2 becomes 0. A count of 0 is treated as 1, so the number stays at 0.
TEST_F(FlareBladeMarkerTest, BladeFramesWrapAtTheirCountAndACountOfZeroCountsAsOne) {
    struct Case {
        int frames;
        float start;
        float after;
    };
    const Case cases[] = {{3, 1.0f, 2.0f}, {3, 2.0f, 0.0f}, {0, 0.0f, 0.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 163);
            prim->m_frameCount = c.frames;
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 80;
            e.radius = 20.0f;
            e.values[1] = c.start;
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(e.values[1], c.after) << c.frames;
            EXPECT_EQ(DrawnTriangles(mode), 2) << "slots past the list draw blank";
            EndAll(mode);
        }
    });
}

// In the air a flake gains 25 alpha a tick and on the ground, at y 0, it gains 10. From -0.5 it
// takes one step of each, 25 + 10 = 35. After nine ticks on the ground it stands at 90, and the
// tenth takes it down to 75. Look 5 has a halo and no flake, so its halo is record 0.
TEST_F(FlareBladeMarkerTest, FlakesFallThenFadeOnTheGroundWithARedHalo) {
    struct Case {
        int look;
        float y;
        int ticks;
        int alpha;
        int triangles;
    };
    const Case cases[] = {{0, 0.0f, 1, 10, 4},  {0, 0.0f, 9, 90, 4},  {0, 0.0f, 10, 75, 4},
                          {5, -3.0f, 1, 25, 2}, {2, -3.0f, 3, 75, 4}, {1, -0.5f, 2, 35, 4}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 157);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 1.0f;
            e.height = 1.0f;
            e.flags[0] = static_cast<std::uint8_t>(c.look);
            e.points[0].y = c.y;
            for (int t = 0; t < c.ticks; ++t) {
                Frame(mode, 1);
            }
            EXPECT_EQ(e.alpha, c.alpha) << c.look << " from " << c.y << " after " << c.ticks;
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.look;
            EXPECT_EQ(RgbOf(*prim, c.triangles - 2), 0xFF0101u) << "the halo is drawn last";
            EndAll(mode);
        }
    });
}

// The table covers none, one, two and four squares. Look 2 draws nothing, so the colour and blend
// checks are skipped for it: there is no record 0 to read.
TEST_F(FlareBladeMarkerTest, HangingMarkersDrawTheShapesOfTheirLook) {
    struct Case {
        int look;
        int triangles;
        std::uint32_t firstRgb;
        bool firstAdditive;
    };
    const Case cases[] = {{2, 0, 0, false},
                          {21, 2, 0xE1FFE1, false},
                          {0, 4, 0xFFFFFF, false},
                          {19, 4, 0xCDFFCD, true},
                          {20, 8, 0xFF0505, true}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 160);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 50;
            e.radius = 4.0f;
            e.flags[2] = static_cast<std::uint8_t>(c.look);
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.look;
            if (c.triangles > 0) {
                EXPECT_EQ(RgbOf(*prim, 0), c.firstRgb) << c.look;
                EXPECT_TRUE(Blend(*prim, 0, c.firstAdditive ? kAdditive : kAlphaBlend)) << c.look;
            }
            EndAll(mode);
        }
    });
}

// The square is shifted so that its highest corner, and not its centre, sits at the marker's
// point. Without the shift the marker would swing about its middle instead of hanging.
TEST_F(FlareBladeMarkerTest, AMarkerOfShapeOneHangsFromItsHighestCorner) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 160);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 50;
        e.radius = 4.0f;
        e.arc = 135;
        e.values[10] = 1.0f;
        e.points[2].y = -30.0f;
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 4);
        // Two corners, 135 and 135 - 60 = 75, and their opposites 180 degrees on. The highest is
        // at 75 degrees, 4 sin 75 or about 3.86 up, and taking that off every corner puts this one
        // at 0.
        const int angles[4] = {135, 75, 315, 255};
        const float top = SinDeg(75) * 4.0f;
        C3dVector offsets[4];
        for (int i = 0; i < 4; ++i) {
            offsets[i] = C3dVector{CosDeg(angles[i]) * 4.0f, 0.0f, SinDeg(angles[i]) * 4.0f - top};
        }
        C3dVector corners[4];
        CameraFacingQuad(offsets, e.points[0], prim->m_scratch[0].param, prim->m_scratch[1].param, corners);
        EXPECT_FLOAT_EQ(e.points[0].y, -30.0f);
        // A triangle has three vertices, so the fourth corner is not in record 0.
        for (int i : {0, 1, 2}) {
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[i], corners[i])) << i;
        }
    });
}

// Launch kind 0 gains 3 a tick and stops at 60, which it reaches after 20 ticks. Launch kind 31
// gains 8 a tick and is stopped by the count of ticks instead: 29 * 8 = 232, the same after 40.
TEST_F(FlareBladeMarkerTest, MarkerAlphaRisesForTwentyNineTicks) {
    struct Case {
        int launchKind;
        int ticks;
        int alpha;
    };
    const Case cases[] = {{0, 10, 30}, {0, 29, 60}, {0, 40, 60}, {31, 10, 80}, {31, 40, 232}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 160);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.flags[4] = static_cast<std::uint8_t>(c.launchKind);
            for (int t = 0; t < c.ticks; ++t) {
                Frame(mode, 1);
            }
            EXPECT_EQ(e.alpha, c.alpha) << c.launchKind << " after " << c.ticks;
            EndAll(mode);
        }
    });
}

// The halo is records 0 and 1 and the core records 2 and 3. The halo's alpha moves by 2 a tick
// between its limits: 253 reaches 255 and sets values[9] to 1, which makes the next tick go back
// to 253. The core stays at 255 throughout.
TEST_F(FlareBladeMarkerTest, TheOrbPulsesItsHaloAndDrawsItsCoreAtFullAlpha) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 171);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 253;
        e.radius = 8.0f;
        e.values[6] = 90.0f;
        e.values[7] = -8.0f;
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 255);
        EXPECT_FLOAT_EQ(e.values[9], 1.0f);
        EXPECT_FLOAT_EQ(e.points[0].x, 15.0f) << "beside the owner at 15";
        ASSERT_EQ(DrawnTriangles(mode), 4);
        EXPECT_EQ(AlphaOf(*prim, 0), 255);
        EXPECT_EQ(RgbOf(*prim, 0), 0xB4B4B4u);
        EXPECT_EQ(AlphaOf(*prim, 2), 255);
        EXPECT_EQ(RgbOf(*prim, 2), 0xFFFFFFu);
        EXPECT_EQ(prim->m_renderFlag, 257);
        EXPECT_TRUE(ShowsPoint(prim->m_tris[2].vertices[0], At(*prim, FacingCorner(*prim, 8.0f, e.points[0], 0))))
            << "the core at its own size";
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 253) << "dimming by 2";
        EXPECT_EQ(AlphaOf(*prim, 0), 253);
        EXPECT_EQ(AlphaOf(*prim, 2), 255);
    });
}

// The band is 24 wide and its texture starts at sigma. Quad A covers the part from sigma to the
// texture's end, (1 - sigma) * 24 wide, and quad B goes on to the full width, ending at sigma
// again. At 0.5 the seam is at 12. At 0 quad A takes the whole width, but the count stays at six
// quads.
TEST_F(FlareBladeMarkerTest, TheSweepingBandSplitsItsTextureAtSigma) {
    struct Case {
        float sigma;
        float split; // width of quad A
    };
    const Case cases[] = {{0.0f, 24.0f}, {0.5f, 12.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 166);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 90;
            e.radius = 10.0f;
            e.values[9] = c.sigma;
            Frame(mode, 0);
            ASSERT_EQ(DrawnTriangles(mode), 12) << "six quads";
            // Heading 0: the band lies beside the x axis toward +z.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[1], At(*prim, C3dVector{10.0f, 0.0f, c.split})));
            EXPECT_FLOAT_EQ(prim->m_tris[0].vertices[0].u, c.sigma);
            EXPECT_FLOAT_EQ(prim->m_tris[2].vertices[1].u, c.sigma);
            EXPECT_TRUE(ShowsPoint(prim->m_tris[2].vertices[1], At(*prim, C3dVector{10.0f, 0.0f, 24.0f})));
            EndAll(mode);
        }
    });
}

// The look is compared as a float without rounding, so 0.999 already gives the other colour.
TEST_F(FlareBladeMarkerTest, TheSweepingBandIsDarkBlueOnlyForExactlyOne) {
    struct Case {
        float look;
        std::uint32_t rgb;
    };
    const Case cases[] = {{1.0f, 0x1E1EFF}, {0.999f, 0x9B9BFF}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 166);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 90;
            e.radius = 10.0f;
            e.values[3] = c.look;
            Frame(mode, 0);
            EXPECT_EQ(RgbOf(*prim, 0), c.rgb) << c.look;
            EndAll(mode);
        }
    });
}

// The two squares' alphas add up to 255 in each case. The first gains 2 a tick, 254 at tick 127,
// is held at 255 at tick 128, and then falls by 2 a tick to 1 at tick 255. Tick 256 starts over
// like tick 0.
TEST_F(FlareBladeMarkerTest, TheGroundSquareCrossFadesOver256Ticks) {
    struct Case {
        int tick;
        int first, second;
    };
    const Case cases[] = {{0, 0, 255}, {127, 254, 1}, {128, 255, 0}, {255, 1, 254}, {256, 0, 255}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 148);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 5.0f;
            e.tick = c.tick;
            Frame(mode, 0);
            ASSERT_EQ(DrawnTriangles(mode), 4);
            EXPECT_EQ(AlphaOf(*prim, 0), c.first) << c.tick;
            EXPECT_EQ(AlphaOf(*prim, 2), c.second) << c.tick;
            EXPECT_FLOAT_EQ(e.points[0].x, 4.5f) << "0.8 r + 0.1 r (sin 0 + 1)";
            EndAll(mode);
        }
    });
}

// With a duration of 100 the fade starts after tick 75 and takes 8 a tick: 255 - 8 = 247 at tick
// 76, and 24 more steps take off 192, leaving 55. Slots 0 and 1 are stepped whatever their kind,
// and slot 1 has turned 3 degrees a tick, 225 in all. Slot 2 is not touched.
TEST_F(FlareBladeMarkerTest, TwinDecalsKeepTheirAlphaUntilTheLast25Ticks) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 161);
        prim->m_duration = 100;
        prim->m_scratch[0].kind = 1;
        prim->m_scratch[0].alpha = 255;
        prim->m_scratch[1].alpha = 255; // not in use, still stepped
        prim->m_scratch[2].alpha = 255;
        Frame(mode, 75);
        EXPECT_EQ(prim->m_scratch[0].alpha, 255);
        EXPECT_EQ(prim->m_scratch[1].tilt, 225);
        Frame(mode, 1);
        EXPECT_EQ(prim->m_scratch[0].alpha, 247);
        EXPECT_EQ(prim->m_scratch[1].alpha, 247);
        Frame(mode, 24);
        EXPECT_EQ(prim->m_scratch[0].alpha, 55) << "at tick 100";
        EXPECT_EQ(prim->m_scratch[2].alpha, 255);
        EXPECT_EQ(prim->m_scratch[2].tick, 0);
    });
}

// The tint gains 5 alpha a tick, 45 to 50 here. At alpha 0 nothing is drawn, while a later frame
// without a tick keeps the 50 and still draws both triangles, so the tint does not flicker when
// frames outrun ticks.
TEST_F(FlareBladeMarkerTest, TheScreenTintCoversTheViewInItsColourAndHoldsWithoutATick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 172);
        prim->m_color = 0xFF804020; // red 0x20, green 0x40, blue 0x80
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        Frame(mode, 0);
        EXPECT_EQ(DrawnTriangles(mode), 0) << "alpha 0";
        e.alpha = 45;
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 50);
        ASSERT_EQ(DrawnTriangles(mode), 2);
        EXPECT_EQ(AlphaOf(*prim, 0), 50);
        EXPECT_EQ(RgbOf(*prim, 0), 0x204080u);
        EXPECT_TRUE(Blend(*prim, 0, kAlphaBlend));
        Frame(mode, 0);
        EXPECT_EQ(e.alpha, 50);
        EXPECT_EQ(DrawnTriangles(mode), 2);
    });
}

} // namespace
} // namespace fxtest
