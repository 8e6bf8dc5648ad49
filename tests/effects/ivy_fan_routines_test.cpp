// The ivy-fan and storm-swirl routines: the fans' blade angles and random draws, the
// swirl's shapes by kind, the arc flash's frame, and the entries that call them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Checks the primitives that the ivy-fan, storm-swirl and arc-flash routines add to an effect, and
// the entries that call those routines. An effect is launched on an actor and either run through
// its entry or handed directly to one routine with m_stateCnt set by hand. The results are read
// from the scratch layers, where an ivy primitive uses all four as blades while a swirl or flash
// uses the first alone. Random draws are pinned to one value or scripted in order, so the expected
// angles, speeds and lengths can be worked out by hand.
constexpr const char* kBlueIvy = "effect\\blue_ivy.bmp";
constexpr const char* kFireIvy = "effect\\fire_ivy.bmp";
constexpr const char* kStorm = "effect\\storm2.tga";

// Keeps the order of m_primList, and the tests rely on it: element i is taken to be the fan from
// the i-th call, with its tilt of 9 * i.
std::vector<const CEffectPrim*> PrimsWithId(const CTesEffect& effect, int primId) {
    std::vector<const CEffectPrim*> out;
    for (const CEffectPrim* p : effect.m_primList) {
        if (p->m_primId == primId) {
            out.push_back(p);
        }
    }
    return out;
}

bool HasTexture(const CEffectPrim& p, const char* name) {
    // The count is checked first, so slot 0 is read only when there is exactly one texture. The
    // comparison is by pointer and needs the texture manager to return the same texture for the
    // same name.
    return p.m_texCount == 1 && p.m_texList[0] == g_TexMgr.GetTexture(name, 0);
}

// ---- Ivy fans ----

TEST_F(RoutineTest, Effect346FansTwentyBladesOverAHalfCircle) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(346, 0.0f, 0.0f, 0.0f, 0.0f);
        // The string reads as frame, primitive id and count: five primitives 77 on frame 0, and
        // nothing on the two frames after it.
        EXPECT_EQ(Launches(*effect, 3), "0:77x5");
        const std::vector<const CEffectPrim*> fans = PrimsWithId(*effect, 77);
        ASSERT_EQ(fans.size(), 5u);
        std::vector<int> angles;
        for (std::size_t i = 0; i < fans.size(); ++i) {
            EXPECT_TRUE(HasTexture(*fans[i], kBlueIvy)) << i;
            EXPECT_FLOAT_EQ(fans[i]->m_curSize, 4.0f) << i;
            for (int k = 0; k < 4; ++k) {
                // The five fans are shifted by 9 degrees against each other and the four blades of
                // a fan by 45. Fan 4, blade 3 therefore sits at 36 + 135 = 171 degrees.
                EXPECT_EQ(fans[i]->m_scratch[k].tilt, 9 * static_cast<int>(i) + 45 * k)
                    << "fan " << i << " blade " << k;
                angles.push_back(fans[i]->m_scratch[k].tilt);
            }
        }
        // Sorted, the twenty angles must be 0, 9, 18 and so on up to 171. This proves that the
        // fans interleave without a gap or a doubled angle, which the check of single blades above
        // doesn't make obvious.
        std::sort(angles.begin(), angles.end());
        std::vector<int> expected;
        for (int a = 0; a <= 171; a += 9) {
            expected.push_back(a);
        }
        EXPECT_EQ(angles, expected);
    });
}

TEST_F(RoutineTest, TheIvyEntriesCallTheirFansFiveTimesWithTheirTextureAndSize) {
    const struct {
        int id;
        int primId;
        const char* texture;
        float scale;
        const char* sounds;
    } cases[] = {
        {346, 77, kBlueIvy, 4.0f, ""},
        {394, 77, kFireIvy, 10.0f, ""},
        {408, 91, kFireIvy, 10.0f, "0:effect\\EF_Blessing.wav"},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            TakeSounds();
            // Called here just to run frames 0 to 2; the launch string it returns is not needed,
            // since the fans are counted below.
            Launches(*effect, 3);
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
            const std::vector<const CEffectPrim*> fans = PrimsWithId(*effect, c.primId);
            ASSERT_EQ(fans.size(), 5u) << c.id;
            for (std::size_t i = 0; i < fans.size(); ++i) {
                EXPECT_TRUE(HasTexture(*fans[i], c.texture)) << c.id;
                EXPECT_FLOAT_EQ(fans[i]->m_curSize, c.scale) << c.id;
                EXPECT_EQ(fans[i]->m_renderFlag, 5) << c.id;
                EXPECT_EQ(fans[i]->m_duration, effect->m_duration) << c.id;
                // Blade 0 carries the fan's own offset, so this confirms that the five calls pass
                // 0, 9, 18, 27 and 36 in that order.
                EXPECT_EQ(fans[i]->m_scratch[0].tilt, 9 * static_cast<int>(i)) << c.id;
            }
        }
    });
}

// Feeds the routines a known series of draws and checks which draw ends up in which field. The
// order of the draws is part of what is fixed here: exchanging two of them in a routine would move
// values between fields and fail the test.
TEST_F(RoutineTest, EachIvyBladeDrawsItsTurnSweepSpeedDelayAndLengthInOrder) {
    // Per blade the draws in order; the fire ivy draws a delay before the length.
    const struct {
        bool fire;
        int flag;
        // A plain blade takes four draws and a fire blade five, so four blades need 16 or 20
        // numbers.
        std::vector<int> draws;
        float scale;
        // The first draw of a blade, wrapped at 360: in the first row 370 becomes 10, while 359
        // stays.
        int spins[4];
        // 180 plus the second draw, which wraps at 91. A draw of 90 gives 270, the widest sweep,
        // and 91 falls back to 180.
        int arcs[4];
        // 3 plus the third draw wrapped at 4, so the speed runs from 3 to 6. A draw of 3 and a
        // draw of 7 both give 6.
        float speeds[4];
        // A fire blade starts at a tick of 0 or below, which delays it. Its fourth draw wraps at
        // 20 and is negated: 19 gives -19, 20 gives 0 and 45 gives -5. Plain blades take no such
        // draw and start at 0.
        int ticks[4];
        // A base of 4 for the plain ivy or 2 for the fire ivy, plus 0.2 per point of the last
        // draw. A draw of 10 adds 2, giving 6 and 4, and the draw of 22 in the fire row wraps to 0
        // and leaves 2.
        float lengths[4];
        float radius;
        float height;
        int alpha;
    } cases[] = {
        {false,
         0,
         {10, 0, 0, 0, 370, 90, 3, 10, 359, 91, 7, 5, 5, 45, 1, 2},
         4.0f,
         {10, 10, 359, 5},
         {180, 270, 180, 225},
         {3, 6, 6, 4},
         {0, 0, 0, 0},
         {4.0f, 6.0f, 5.0f, 4.4f},
         14.0f,
         -14.0f,
         100},
        {false,
         1,
         std::vector<int>(16, 1),
         10.0f,
         {1, 1, 1, 1},
         {181, 181, 181, 181},
         {4, 4, 4, 4},
         {0, 0, 0, 0},
         {4.2f, 4.2f, 4.2f, 4.2f},
         14.0f,
         -14.0f,
         100},
        {true,
         0,
         {20, 30, 1, 19, 10, 0, 0, 0, 0, 0, 1, 2, 3, 20, 4, 5, 6, 7, 45, 22},
         10.0f,
         {20, 0, 1, 5},
         {210, 180, 182, 186},
         {4, 3, 6, 6},
         {-19, 0, 0, -5},
         {4.0f, 2.0f, 2.8f, 2.0f},
         5.0f,
         -10.0f,
         0},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            const std::string what = std::string(c.fire ? "fire" : "plain") + " flag " + std::to_string(c.flag);
            // The launched effect only provides an object to call the routine on; its own entry is
            // not run, so the draws below are used by that one call.
            CTesEffect* effect = actor.LaunchEffect(c.fire ? 408 : 346, 0.0f, 0.0f, 0.0f, 0.0f);
            ScriptRandom(c.draws);
            if (c.fire) {
                effect->EffectFireIvy(kFireIvy, 18, c.flag);
            } else {
                effect->EffectIvyFan(kBlueIvy, 18, c.flag);
            }
            // Nothing may be left over, so a routine that takes fewer draws than the script holds
            // fails here.
            EXPECT_EQ(RandomLeft(), 0u) << what;
            ASSERT_EQ(effect->m_primList.size(), 1u) << what;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, c.fire ? 91 : 77) << what;
            EXPECT_FLOAT_EQ(p.m_curSize, c.scale) << what;
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string blade = what + " blade " + std::to_string(k);
                EXPECT_EQ(layer.kind, 1) << blade;
                // The second argument, 18, is the fan's offset, which puts the blades at 18, 63,
                // 108 and 153 degrees.
                EXPECT_EQ(layer.tilt, 18 + 45 * k) << blade;
                EXPECT_EQ(layer.angle, c.spins[k]) << blade;
                EXPECT_EQ(layer.arc, c.arcs[k]) << blade;
                EXPECT_FLOAT_EQ(layer.values[1], c.speeds[k]) << blade;
                EXPECT_EQ(layer.tick, c.ticks[k]) << blade;
                EXPECT_NEAR(layer.height, c.lengths[k], 1e-5f) << blade;
                EXPECT_FLOAT_EQ(layer.radius, c.radius) << blade;
                EXPECT_FLOAT_EQ(layer.values[0], c.height) << blade;
                EXPECT_EQ(layer.alpha, c.alpha) << blade;
            }
            // The frame test sits in the routine itself: a direct call at count 1 must add
            // nothing.
            effect->m_stateCnt = 1;
            if (c.fire) {
                effect->EffectFireIvy(kFireIvy, 18, c.flag);
            } else {
                effect->EffectIvyFan(kBlueIvy, 18, c.flag);
            }
            EXPECT_EQ(effect->m_primList.size(), 1u) << what << ": frame 0 only";
        }
    });
}

// Checks how the slot function reads its call. Text that starts with a loop runs one fan per
// listed value, and a plain call takes its values from args. A loop without values or without the
// equals sign launches nothing, yet the function still returns true.
TEST_F(RoutineTest, TheIvySlotRunsOneFanPerLoopValueOrForAPlainCall) {
    const struct {
        const char* text;
        std::vector<std::string> args;
        std::vector<int> tilts; // blade 0 of each fan
        // The last number of the call selects the size, 4 for 0 and 10 for 1. The 0 in the two
        // rows without fans is never compared, because their loop over fans has no passes.
        float scale;
    } cases[] = {
        {"for off = 0, 9, 18, 27, 36: \"effect\\blue_ivy.bmp\", off, 0", {}, {0, 9, 18, 27, 36}, 4.0f},
        {"for l = 5: \"effect\\blue_ivy.bmp\", l, 1", {}, {5}, 10.0f},
        {"\"effect\\blue_ivy.bmp\", 27, 1", {kBlueIvy, "27", "1"}, {27}, 10.0f},
        {"for off = : \"effect\\blue_ivy.bmp\", off, 0", {}, {}, 0.0f},
        {"for off 0, 9: \"effect\\blue_ivy.bmp\", off, 0", {}, {}, 0.0f},
    };
    const EffectSlotFn fn = fx::EffectSlotFunction(fx::FindEffectSlot("routine 346"));
    // Stops the test if the slot name is not known, since the pointer is called for each row
    // below.
    ASSERT_NE(fn, nullptr);
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(346, 0.0f, 0.0f, 0.0f, 0.0f);
            EffectCall call;
            call.text = c.text;
            // The loop rows leave args empty, so their tilts can come only from the text.
            call.args = c.args;
            EXPECT_TRUE(fn(*effect, call)) << c.text;
            const std::vector<const CEffectPrim*> fans = PrimsWithId(*effect, 77);
            ASSERT_EQ(fans.size(), c.tilts.size()) << c.text;
            for (std::size_t i = 0; i < fans.size(); ++i) {
                EXPECT_EQ(fans[i]->m_scratch[0].tilt, c.tilts[i]) << c.text;
                EXPECT_FLOAT_EQ(fans[i]->m_curSize, c.scale) << c.text;
                EXPECT_TRUE(HasTexture(*fans[i], kBlueIvy)) << c.text;
            }
        }
    });
}

// ---- Storm swirl ----

TEST_F(RoutineTest, TheStormSwirlTakesItsShapeFromItsKind) {
    // Most of the kinds listed share one shape. Kind 2 differs by its fade of 10, and kind 10 has
    // its own values: a lower maximum height, a greater height, no radius, 14 rings and a fade of
    // 1.
    const struct {
        int id;
        int kind;
        float maxHeight;
        float height;
        float radius;
        int rings;
        int fade;
    } cases[] = {
        {435, 0, 40.0f, 50.0f, 2.0f, 10, 0},  {459, 1, 40.0f, 50.0f, 2.0f, 10, 0},
        {465, 2, 40.0f, 50.0f, 2.0f, 10, 10}, {461, 3, 40.0f, 50.0f, 2.0f, 10, 0},
        {460, 6, 40.0f, 50.0f, 2.0f, 10, 0},  {753, 8, 40.0f, 50.0f, 2.0f, 10, 0},
        {796, 10, 14.0f, 70.0f, 0.0f, 14, 1}, {464, 11, 40.0f, 50.0f, 2.0f, 10, 0},
    };
    // A draw other than 0 shows up again as the layer's angle of 123 below, which proves that the
    // starting angle is drawn and not fixed.
    DrawsAlways(123);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, 0);
            const std::vector<const CEffectPrim*> swirls = PrimsWithId(*effect, 103);
            ASSERT_EQ(swirls.size(), 1u) << c.id;
            const CEffectPrim& p = *swirls.front();
            EXPECT_TRUE(HasTexture(p, kStorm)) << c.id;
            EXPECT_EQ(p.m_renderFlag, 5) << c.id;
            EXPECT_EQ(p.m_duration, effect->m_duration) << c.id;
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f) << c.id;
            // A swirl uses layer 0 alone, so the other three have to stay at kind 0.
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, 0) << c.id;
            }
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_EQ(layer.kind, 1) << c.id;
            EXPECT_EQ(layer.tick, 0) << c.id;
            EXPECT_EQ(layer.alpha, 0) << c.id;
            EXPECT_EQ(layer.angle, 123) << c.id;
            EXPECT_FLOAT_EQ(layer.height, c.maxHeight) << c.id;
            EXPECT_FLOAT_EQ(layer.values[0], c.height) << c.id;
            EXPECT_FLOAT_EQ(layer.values[1], 5.0f) << c.id;
            EXPECT_FLOAT_EQ(layer.radius, c.radius) << c.id;
            EXPECT_EQ(layer.flags[0], c.rings) << c.id;
            // The kind itself is stored in the layer, so kinds with the same shape can still be
            // told apart after the launch.
            EXPECT_EQ(layer.flags[4], c.kind) << c.id;
            EXPECT_EQ(layer.flags[5], c.fade) << c.id;
            for (int tick = 1; tick < 6; ++tick) {
                RunAt(*effect, tick);
            }
            // Frames 1 to 5 have run by now without adding a second swirl.
            EXPECT_EQ(PrimsWithId(*effect, 103).size(), 1u) << c.id << ": frame 0 only";
        }
    });
}

TEST_F(RoutineTest, TheStormEntriesSoundOnTheirFrames) {
    // Sounds are written as frame and wave name, parted by spaces. Eight ticks cover frames 0 to
    // 7, so the waves due on frame 5 are included and a repeat shortly after would be seen. The
    // empty rows must stay silent throughout.
    const struct {
        int id;
        int ticks;
        const char* sounds;
    } cases[] = {
        {435, 8, "5:effect\\T_\xC8\xB8\xBF\xC0\xB8\xAE\xC2\xF7\xB1\xE2.wav"}, // "effect\T_회오리차기.wav"
        {459, 8, ""},
        {460, 8, "5:frost_giant_attack.wav"},
        {461, 8, ""},
        {464, 8, "0:effect\\REVERBERATION.wav"},
        {465, 8, ""},
        // "effect\흡기.wav" of its glints, then "effect\샤프슈팅.wav"
        {753, 8, "0:effect\\\xC8\xED\xB1\xE2.wav 1:effect\\\xBB\xFE\xC7\xC1\xBD\xB4\xC6\xC3.wav"},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // Clears any sound made by the launch, so that the string compared below begins with
            // frame 0.
            TakeSounds();
            for (int tick = 0; tick < c.ticks; ++tick) {
                RunAt(*effect, tick);
            }
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
            EXPECT_EQ(PrimsWithId(*effect, 103).size(), 1u) << c.id;
        }
    });
}

// ---- Arc flash ----

TEST_F(RoutineTest, TheArcFlashLaunchesOnFrame35Only) {
    // This draw returns as the layer's angle of 200 further down.
    DrawsAlways(200);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        actor.m_pos.y = -6.0f;
        CTesEffect* effect = actor.LaunchEffect(435, 0.0f, 0.0f, 0.0f, 0.0f);
        // 34 and 36 are the direct neighbours of the launch frame, and 70 is twice 35, so a test
        // for multiples of 35 would be caught along with one that is off by one. Frame 0 is also
        // such a multiple.
        for (int tick : {0, 1, 34, 36, 70}) {
            effect->m_stateCnt = tick;
            effect->EffectArcFlash("effect\\flash.bmp");
        }
        // The effect was launched but its entry never run, so anything in the list at this point
        // would come from the five calls above.
        EXPECT_TRUE(effect->m_primList.empty());
        effect->m_stateCnt = 35;
        effect->EffectArcFlash("effect\\flash.bmp");
        ASSERT_EQ(effect->m_primList.size(), 1u);
        const CEffectPrim& p = *effect->m_primList.front();
        EXPECT_EQ(p.m_primId, 95);
        EXPECT_EQ(p.m_renderFlag, 5);
        EXPECT_TRUE(HasTexture(p, "effect\\flash.bmp"));
        EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(p.m_scratch[k].kind, 0) << k;
        }
        const PrimScratch& layer = p.m_scratch[0];
        EXPECT_EQ(layer.kind, 1);
        EXPECT_EQ(layer.tick, 0);
        EXPECT_FLOAT_EQ(layer.radius, 22.0f);
        EXPECT_EQ(layer.alpha, 0);
        EXPECT_FLOAT_EQ(layer.points[0].x, 3.0f);
        EXPECT_FLOAT_EQ(layer.points[0].z, 4.0f);
        // The owner stands at y -6, so this point lies 8 above it, upwards being negative y.
        EXPECT_FLOAT_EQ(layer.points[2].y, -14.0f);
        EXPECT_EQ(layer.angle, 200);
        EXPECT_EQ(layer.arc, 135);
        EXPECT_EQ(layer.flags[0], 0);
        EXPECT_EQ(layer.flags[2], 2);
        EXPECT_FLOAT_EQ(layer.values[8], 0.0f);
        EXPECT_FLOAT_EQ(layer.values[10], 0.0f);
    });
}

// ---- The entries with code of their own around these routines ----

TEST_F(RoutineTest, TheStormEntriesTurnTheOwnerWhileTheirRowsSay) {
    // Effect 435 turns its owner by 30 degrees per tick through tick 47, and 459 by 14 through
    // tick 50. The rows at 48 and 51 fix the first tick without a turn. The other three ids must
    // leave the angle alone on tick 0.
    const struct {
        int id;
        int tick;
        float turn;
    } cases[] = {
        {435, 0, 30.0f}, {435, 47, 30.0f}, {435, 48, 0.0f}, {459, 0, 14.0f}, {459, 50, 14.0f},
        {459, 51, 0.0f}, {460, 0, 0.0f},   {465, 0, 0.0f},  {753, 0, 0.0f},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            // The rows share one actor and the turn is added to its angle, so the angle has to
            // start from 100 again for each row.
            actor.m_angle = 100.0f;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // A single tick is run on a fresh effect, so the difference from 100 is the turn of
            // that tick alone and not a sum over the earlier ones.
            RunAt(*effect, c.tick);
            EXPECT_FLOAT_EQ(actor.m_angle, 100.0f + c.turn) << c.id << " at " << c.tick;
        }
    });
}

} // namespace
} // namespace fxtest
