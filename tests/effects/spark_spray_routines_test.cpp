// The spark sprays: their launch windows, the sparks' values drawn in order, the burst's
// run ahead at launch, the spray's heading away from the target and the coloured sparks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Checks the spark routines, mostly by starting an effect on an actor, scripting the random draws,
// setting m_stateCnt to a frame inside the routine's window and calling the routine directly. The
// primitive added to m_primList is then compared with values worked out from the draws. RandomLeft
// reaching zero shows that the whole script was consumed. The window and origin tests use a
// constant draw instead and go through frames, since the drawn values do not matter to them.
constexpr const char* kWhite = "effect\\white02.bmp";

CTesEffect& Start(CGameActor& actor, int id) {
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(effect, nullptr) << id;
    return *effect;
}

// What every spray primitive shares: one white texture, size 0, the effect's duration,
// and sparks starting at the effect with the kind kept.
void ExpectSpray(const CEffectPrim& p, int primId, const CTesEffect& effect, int kind) {
    EXPECT_EQ(p.m_primId, primId);
    EXPECT_EQ(p.m_renderFlag, 5);
    EXPECT_EQ(p.m_duration, effect.m_duration);
    EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
    // Guards the m_texList access below. An ASSERT in a helper returns from the helper alone, so a
    // wrong count skips the spark checks here while the calling test runs on.
    ASSERT_EQ(p.m_texCount, 1);
    EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture(kWhite, 0));
    for (const PrimScratch& spark : p.m_scratch) {
        EXPECT_EQ(spark.kind, 1);
        // The routine's kind argument ends up in param; the spark's own kind field is 1 whatever
        // argument was passed.
        EXPECT_EQ(spark.param, kind);
        EXPECT_FLOAT_EQ(spark.points[0].x, effect.m_pos.x);
        EXPECT_FLOAT_EQ(spark.points[0].z, effect.m_pos.z);
    }
}

// Expected strings list frame:primitive id pairs, so "6:100 7:100 8:100 9:100" means primitive 100
// once on each of frames 6 to 9 and nothing on the others. The latest window ends at frame 9, so
// running to 20 also catches a launch that comes too late.
TEST_F(RoutineTest, EachSprayLaunchesOnePrimitivePerFrameOfItsWindow) {
    const struct {
        int id;
        const char* launches;
    } cases[] = {
        {434, "0:100 1:100"},                   // burst, kind 1
        {431, "0:100 1:100 2:100 3:100 4:100"}, // burst, kind 3
        {428, ""},                              // burst, kind 0: an empty window
        {429, "6:100 7:100 8:100 9:100"},       // the late burst
        {430, "0:100 1:100 2:100"},             // the spray away from the target
        {330, "0:70 1:70 2:70 3:70"},           // the star sprays
        {376, "0:70 1:70 2:70 3:70"},           // (its own entry)
        {887, "0:70 1:70 2:70 3:70"},
    };
    // A constant draw saves scripting one value per spark and frame; only the launch frames are
    // compared.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            EXPECT_EQ(Launches(effect, 20), c.launches) << c.id;
        }
    });
}

// In the first row delay draw 10 gives tick -10, alpha draw 50 gives 125 + 50 = 175 and radius
// draw 4 gives 5 + 4 = 9. Kind 3 starts from other bases: delay draw 40 gives -(30 + 40) = -70 and
// radius draw 5 gives 6 + 5 = 11. Its arc heights are still zero because only kind 1 is run ahead.
TEST_F(RoutineTest, TheBurstDrawsItsSparksInOrderAndRunsKindOneTenStepsAhead) {
    // Per spark: tilt, draw value, delay, alpha, radius.
    const struct {
        int kind;
        std::vector<int> draws;
        int tick;
        float maxHeight;
        int alpha;
        float radius;
        float trail;
        float arc[4]; // heights[0..3] after the launch
    } cases[] = {
        {1, {359, 6, 10, 50, 4}, -10, 0.1f, 175, 9.0f, 3.0f, {60.0f, 60.0f, 54.0f, 48.0f}},
        {1, {0, 0, 0, 0, 0}, 0, 0.1f, 125, 5.0f, 3.0f, {60.0f, 60.0f, 54.0f, 48.0f}},
        {3, {12, 3, 40, 120, 5}, -70, 0.07f, 245, 11.0f, 4.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.kind == 1 ? 434 : 431);
            std::vector<int> draws;
            // All four sparks get the same five draws, so one row of expectations fits each of
            // them and the script holds 20 values.
            for (int k = 0; k < 4; ++k) {
                draws.insert(draws.end(), c.draws.begin(), c.draws.end());
            }
            ScriptRandom(draws);
            // Frame 0 lies in the window of both ids.
            effect.m_stateCnt = 0;
            effect.EffectSparkBurst(c.kind);
            ASSERT_EQ(RandomLeft(), 0u);
            ASSERT_EQ(effect.m_primList.size(), 1u);
            const CEffectPrim& p = *effect.m_primList.front();
            ExpectSpray(p, 100, effect, c.kind);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& spark = p.m_scratch[k];
                const std::string what = "kind " + std::to_string(c.kind) + " spark " + std::to_string(k);
                EXPECT_EQ(spark.tilt, c.draws[0]) << what;
                // points[1] carries two settings here: x is the scaled draw value, so a draw of 6
                // gives 1.2, and y is the trail.
                EXPECT_FLOAT_EQ(spark.points[1].x, 0.6f + 0.1f * static_cast<float>(c.draws[1])) << what;
                EXPECT_EQ(spark.tick, c.tick) << what;
                EXPECT_FLOAT_EQ(spark.height, c.maxHeight) << what;
                EXPECT_EQ(spark.alpha, c.alpha) << what;
                EXPECT_FLOAT_EQ(spark.radius, c.radius) << what;
                EXPECT_FLOAT_EQ(spark.points[1].y, c.trail) << what;
                for (int i = 0; i < 4; ++i) {
                    EXPECT_FLOAT_EQ(spark.values[i], c.arc[i]) << what << " place " << i;
                }
                // The place after the four arc heights stays zero, for kind 1 too, even after its
                // run ahead.
                EXPECT_FLOAT_EQ(spark.values[4], 0.0f) << what;
            }
        }
    });
}

TEST_F(RoutineTest, TheLateBurstAndTheStarDrawTheirSparksInTheirOwnOrder) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // Apart from the kind kept in param, only the height differs between these two: 0.05 for
        // kind 3 and 0.1 for kind 0.
        for (int kind : {3, 0}) {
            CTesEffect& late = Start(actor, 429);
            // delay, alpha, tilt, radius, draw value
            ScriptRandom({30, 120, 359, 5, 6, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1});
            // The first frame of the late burst's window, 6 to 9.
            late.m_stateCnt = 6;
            late.EffectSparkBurstLate(kind);
            ASSERT_EQ(RandomLeft(), 0u);
            const CEffectPrim& p = *late.m_primList.back();
            ExpectSpray(p, 100, late, kind);
            const PrimScratch& s = p.m_scratch[0];
            EXPECT_EQ(s.tick, -30);
            EXPECT_EQ(s.alpha, 245);
            EXPECT_EQ(s.tilt, 359);
            EXPECT_FLOAT_EQ(s.radius, 11.0f);
            EXPECT_FLOAT_EQ(s.points[1].x, 1.4f);
            EXPECT_FLOAT_EQ(s.points[1].y, 4.0f);
            EXPECT_FLOAT_EQ(s.height, kind == 3 ? 0.05f : 0.1f);
            // Spark 2 takes the third group of five, 1 to 5, so its alpha is 125 + 2 = 127. This
            // shows that a spark makes all its draws before the next one starts.
            EXPECT_EQ(p.m_scratch[2].tick, -1);
            EXPECT_EQ(p.m_scratch[2].alpha, 127);
        }

        CTesEffect& star = Start(actor, 330);
        // delay, alpha, tilt, radius
        ScriptRandom({25, 50, 359, 7, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2});
        // The last frame of the star's window. The star makes four draws per spark, without the
        // draw value, so its script holds 16.
        star.m_stateCnt = 3;
        star.EffectSparkStar(8);
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& p = *star.m_primList.back();
        ExpectSpray(p, 70, star, 8);
        EXPECT_EQ(p.m_scratch[0].tick, -25);
        EXPECT_EQ(p.m_scratch[0].alpha, 175);
        EXPECT_EQ(p.m_scratch[0].tilt, 359);
        EXPECT_FLOAT_EQ(p.m_scratch[0].radius, 13.0f);
        EXPECT_FLOAT_EQ(p.m_scratch[0].height, 0.1f);
        EXPECT_EQ(p.m_scratch[3].tick, -2);
        // The last spark drew 2 throughout, giving radius 6 + 2 = 8, just as the first spark's
        // draw of 7 gives 13.
        EXPECT_FLOAT_EQ(p.m_scratch[3].radius, 8.0f);
    });
}

// The spread draw runs from 0 to 120 and 60 is taken off, which turns the heading by -60 to +60
// degrees. With heading 180 and a draw of 30 the tilt is 180 + 30 - 60 = 150. The other rows push
// the sum past either end of the circle or put the target on the owner.
TEST_F(RoutineTest, TheSprayFliesAwayFromTheTargetWithinSixtyDegrees) {
    const struct {
        C3dVector target; // relative to the owner
        int spread;       // rand() % 121
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0},                                 // at its own place: the zero vector's heading 180
        {{0.0f, 0.0f, 0.0f}, 120},  {{-10.0f, 0.0f, 2.0f}, 120}, // heading near 348: past 359 it wraps
        {{10.0f, 0.0f, 0.0f}, 30},                               // heading 180: 150
        {{-10.0f, 0.0f, -1.0f}, 0},                              // heading near 6: below 0 it wraps
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 430);
            // The owner stands at (3, 4), so adding the row's offset gives a world position; a
            // zero offset puts the target exactly on the owner.
            effect.m_targetPos = C3dVector{3.0f + c.target.x, 0.0f, 4.0f + c.target.z};
            std::vector<int> draws;
            for (int k = 0; k < 4; ++k) {
                // Only the delay draw k differs between sparks, which ties each tick of -25 - k to
                // its own spark. Alpha draw 100 gives 225, and the two sixes give radius 12 and
                // points[1].x 1.4.
                draws.insert(draws.end(), {k, 100, c.spread, 6, 6});
            }
            ScriptRandom(draws);
            effect.m_stateCnt = 2;
            effect.EffectSparkSpray(3);
            ASSERT_EQ(RandomLeft(), 0u);
            const CEffectPrim& p = *effect.m_primList.back();
            ExpectSpray(p, 100, effect, 3);
            EXPECT_FLOAT_EQ(p.m_offset.x, effect.m_targetPos.x);
            EXPECT_FLOAT_EQ(p.m_offset.z, effect.m_targetPos.z);
            std::int16_t away = 0;
            // Negating the offset gives the direction from the target to the owner.
            AngleFromVectorByTable(-c.target.x, -c.target.z, &away);
            // The C++ remainder keeps the sign of the dividend, so 360 is added and the sum
            // reduced again. Heading 6 with spread 0 gives -54 and then 306; heading 348 with
            // spread 120 gives 408 and then 48.
            const int expected = ((away + c.spread - 60) % 360 + 360) % 360;
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& s = p.m_scratch[k];
                EXPECT_EQ(s.tilt, expected) << "away " << away << " spread " << c.spread;
                EXPECT_GE(s.tilt, 0);
                EXPECT_LT(s.tilt, 360);
                EXPECT_EQ(s.tick, -25 - k);
                EXPECT_FLOAT_EQ(s.height, 0.06f);
                EXPECT_EQ(s.alpha, 225);
                EXPECT_FLOAT_EQ(s.radius, 12.0f);
                EXPECT_FLOAT_EQ(s.points[1].x, 1.4f);
                EXPECT_FLOAT_EQ(s.points[1].y, 3.0f);
            }
        }
        CTesEffect& other = Start(actor, 430);
        // Round brackets matter: this is twenty copies of 25, five for each of four sparks, where
        // braces would make a list of the two numbers 20 and 25. The top delay draw, 25, gives the
        // longest wait, 15 + 25 = 40.
        ScriptRandom(std::vector<int>(20, 25));
        other.m_stateCnt = 0;
        other.EffectSparkSpray(0);
        EXPECT_EQ(other.m_primList.back()->m_scratch[0].tick, -40) << "other kinds wait 15 + rand() % 26";
        EXPECT_FLOAT_EQ(other.m_primList.back()->m_scratch[0].height, 0.07f);
    });
}

TEST_F(RoutineTest, TheColouredSparksTakeTheirColourFromOneDrawEach) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 381);
        // Per spark: tilt, spin, arc, height, colour.
        ScriptRandom({10, 20, 30, 1, 7, 11, 21, 31, 0, 8, 12, 22, 32, 1, 0, 13, 23, 33, 0, 32767});
        effect.m_stateCnt = 0;
        effect.EffectColorSparks(kWhite);
        ASSERT_EQ(RandomLeft(), 0u);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& p = *effect.m_primList.front();
        EXPECT_EQ(p.m_primId, 81);
        EXPECT_EQ(p.m_renderFlag, 5);
        EXPECT_EQ(p.m_duration, effect.m_duration);
        ASSERT_EQ(p.m_texCount, 2);
        EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture(kWhite, 0));
        EXPECT_NE(p.m_texList[1], nullptr) << "the unused slot holds the blank texture";
        // Comparing pointers works only while GetTexture returns the same object for repeated
        // requests of one name.
        EXPECT_EQ(p.m_texList[1], g_TexMgr.GetTexture(nullptr, 0));
        // The odd colour draws 7 and 32767 give the darker blue, the even ones 8 and 0 the
        // lighter. One draw settles all three channels, which keeps the count at five per spark.
        const int blue[4][3] = {{55, 55, 225}, {105, 105, 255}, {105, 105, 255}, {55, 55, 225}};
        for (int k = 0; k < 4; ++k) {
            const PrimScratch& s = p.m_scratch[k];
            EXPECT_EQ(s.kind, 1);
            EXPECT_EQ(s.tick, 0);
            EXPECT_EQ(s.alpha, 40);
            EXPECT_FLOAT_EQ(s.radius, 1.0f);
            EXPECT_FLOAT_EQ(s.values[3], 10.0f);
            EXPECT_EQ(s.tilt, 10 + k);
            EXPECT_EQ(s.angle, 20 + k);
            EXPECT_EQ(s.arc, 30 + k);
            for (int c = 0; c < 3; ++c) {
                EXPECT_FLOAT_EQ(s.values[c], static_cast<float>(blue[k][c])) << k;
            }
        }
        // Height draw 1 gives 2 and height draw 0 gives 1.
        EXPECT_FLOAT_EQ(p.m_scratch[0].height, 2.0f);
        EXPECT_FLOAT_EQ(p.m_scratch[1].height, 1.0f);

        // The script is used up by now, and the primitive count must stay at one.
        effect.m_stateCnt = 1;
        effect.EffectColorSparks(kWhite);
        EXPECT_EQ(effect.m_primList.size(), 1u) << "frame 0 only";
    });
}

TEST_F(RoutineTest, TheSprayOriginFollowsTheOwnerOnEveryCall) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 431);
        RunAt(effect, 0);
        // The owner moves between two frames that both lie in the window of 431, so the second
        // primitive has to start at the new place instead of the launch position (3, 4).
        actor.m_pos = C3dVector{20.0f, -1.0f, 30.0f};
        RunAt(effect, 1);
        EXPECT_FLOAT_EQ(effect.m_pos.x, 20.0f);
        const CEffectPrim& second = *effect.m_primList.back();
        EXPECT_FLOAT_EQ(second.m_scratch[0].points[0].x, 20.0f);
        EXPECT_FLOAT_EQ(second.m_scratch[0].points[0].z, 30.0f);
    });
}

} // namespace
} // namespace fxtest
