// The sparkle bursts: which ticks launch them, where the four sparks of a burst start and
// how each spark's values come from the random draws, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

constexpr const char* kPok1 = "effect\\pok1.tga";
constexpr const char* kPok2 = "effect\\pok2.tga";
constexpr const char* kPok3 = "effect\\pok3.tga";
constexpr const char* kThunderCenter = "effect\\thunder_center.bmp";

// "t:id" for t = first, first + step, ... up to last.
std::string Every(int first, int last, int step, const char* ids) {
    // The range includes last: Every(0, 80, 4, "59") gives 21 entries from "0:59" to "80:59" with
    // single blanks between them, and first greater than last gives an empty string. The step must
    // be positive or the loop would not end. The result is compared as text with what Launches
    // returns.
    std::string out;
    for (int t = first; t <= last; t += step) {
        out += (out.empty() ? "" : " ") + std::to_string(t) + ":" + ids;
    }
    return out;
}

CTesEffect& Start(CGameActor& actor, int id) {
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(effect, nullptr) << id;
    return *effect;
}

void ExpectTextures(const CEffectPrim& prim, const std::vector<const char*>& names) {
    // The count is asserted first so that the loop cannot read past the primitive's list. A failed
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(prim.m_texCount, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Textures are compared by pointer, slot by slot, so the order of the names matters.
        EXPECT_EQ(prim.m_texList[i], g_TexMgr.GetTexture(names[i], 0)) << names[i];
    }
}

// The values every spark of a burst shares.
void ExpectSpark(const PrimScratch& spark, int tick, std::uint8_t flash, std::uint8_t mode) {
    EXPECT_EQ(spark.kind, 1);
    // A negative tick is a late start, such as -9 for a cloud spark; bursts that start at once
    // pass 0.
    EXPECT_EQ(spark.tick, tick);
    EXPECT_EQ(spark.alpha, 0);
    EXPECT_EQ(spark.angle, 0);
    EXPECT_EQ(spark.arc, 0);
    EXPECT_FLOAT_EQ(spark.values[7], 0.0f);
    EXPECT_FLOAT_EQ(spark.values[8], 0.0f);
    EXPECT_EQ(spark.flags[0], 0);
    EXPECT_EQ(spark.flags[1], flash);
    EXPECT_EQ(spark.flags[2], mode);
}

// Each id runs for 130 ticks, past its last expected launch, so a burst outside the window would
// show as extra text. 543 and 572 launch from tick 0 to 80, 546 from 40 to 120, 21 bursts each.
TEST_F(RoutineTest, SparkleStreamsBurstEveryFourthTickForEightyTicksByKind) {
    const struct {
        int id;
        int first;
        std::uint8_t mode;
        const char* sounds;
    } cases[] = {
        {543, 0, 1, ""},
        {546, 40, 1, ""},
        // 572's entry passes kind 3 and plays its own sound on tick 10.
        {572, 0, 13, "10:effect\\T_\xB5\xFB\xB5\xED\xC7\xD1\xB8\xB6\xB9\xFD.wav"}, // "T_따듯한마법"
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            EXPECT_EQ(Launches(effect, 130), Every(c.first, c.first + 80, 4, "59")) << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
            for (const CEffectPrim* prim : PrimsOf(effect)) {
                EXPECT_EQ(prim->m_scratch[3].flags[2], c.mode) << c.id;
            }
        }
        // Kind 0 (no case passes it) draws in mode 11.
        CTesEffect& plain = Start(actor, 543);
        // Start alone launches nothing, so the single primitive counted next comes from this
        // direct call. A step of the effect would have added 543's own burst to the list.
        plain.EffectSparkleStream("effect\\white02.bmp", 0);
        ASSERT_EQ(PrimsOf(plain).size(), 1u);
        EXPECT_EQ(PrimsOf(plain)[0]->m_scratch[0].flags[2], 11);
    });
}

// Each spark takes four draws in a row. With the owner at x 3 and z 4, spark 0 draws 3, 0, 10, 19:
// size 2 + 3 * 0.1 = 2.3, x 3 + 0 - 5 = -2, z 4 + 10 - 5 = 9 and rise 0.1 + 19 * 0.01 = 0.29.
TEST_F(RoutineTest, AStreamBurstPlacesItsFourSparksFromFourDrawsEach) {
    // Per spark: size, x, z, rise.
    ScriptRandom({3, 0, 10, 19, 9, 5, 5, 0, 0, 10, 0, 10, 1, 1, 1, 1});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 543);
        // The position is set away from the owner, so x can only be 3 afterwards if the routine
        // itself took the owner's place.
        effect.m_pos = C3dVector{0.0f, 0.0f, 0.0f};
        RunAt(effect, 0);
        EXPECT_FLOAT_EQ(effect.m_pos.x, 3.0f) << "the stream follows its owner";
        ASSERT_EQ(PrimsOf(effect).size(), 1u);
        const CEffectPrim& prim = *PrimsOf(effect)[0];
        EXPECT_EQ(prim.m_primId, 59);
        EXPECT_EQ(prim.m_renderFlag, 5);
        EXPECT_EQ(prim.m_duration, effect.m_duration);
        EXPECT_FLOAT_EQ(prim.m_curSize, 0.0f);
        EXPECT_FLOAT_EQ(prim.m_pos.x, 3.0f);
        ExpectTextures(prim, {kPok1, kPok3});
        const struct {
            float size, x, z, rise;
        } sparks[4] = {
            {2.3f, -2.0f, 9.0f, 0.29f},
            {2.9f, 3.0f, 4.0f, 0.1f},
            {2.0f, 8.0f, -1.0f, 0.2f},
            {2.1f, -1.0f, 0.0f, 0.11f},
        };
        for (int k = 0; k < 4; ++k) {
            const PrimScratch& spark = prim.m_scratch[k];
            ExpectSpark(spark, 0, 1, 1);
            EXPECT_FLOAT_EQ(spark.radius, sparks[k].size) << k;
            EXPECT_FLOAT_EQ(spark.points[0].x, sparks[k].x) << k;
            // No draw goes into the height: it is the centre's y less 6, as in the at-target test,
            // where -3 becomes -9.
            EXPECT_FLOAT_EQ(spark.points[0].y, -6.0f) << k;
            EXPECT_FLOAT_EQ(spark.points[0].z, sparks[k].z) << k;
            EXPECT_FLOAT_EQ(spark.values[1], 0.0f) << k;
            EXPECT_FLOAT_EQ(spark.values[2], sparks[k].rise) << k;
        }
    });
}

TEST_F(RoutineTest, TheSparkCloudLaunchesTwentyLateSparkBurstsOnItsFirstTickOnly) {
    // Six draws per spark: start tick, size, x, z, sideways step, rise.
    std::vector<int> draws;
    // Every spark gets the same six draws, 480 in all, so the sparks come out alike only if each
    // takes exactly six. With five or seven, spark 2 of a burst would read out of step and fail.
    for (int burst = 0; burst < 20; ++burst) {
        for (int k = 0; k < 4; ++k) {
            draws.insert(draws.end(), {1, 2, 3, 8, 5, 6});
        }
    }
    ScriptRandom(draws);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 310);
        EXPECT_EQ(Launches(effect, 5), "0:59x20");
        for (const CEffectPrim* prim : PrimsOf(effect)) {
            ExpectTextures(*prim, {kThunderCenter});
            const PrimScratch& spark = prim->m_scratch[2];
            ExpectSpark(spark, -9, 0, 10);
            EXPECT_FLOAT_EQ(spark.radius, 0.16f);
            EXPECT_FLOAT_EQ(spark.points[0].x, 2.0f);
            EXPECT_FLOAT_EQ(spark.points[0].y, 0.0f);
            EXPECT_FLOAT_EQ(spark.points[0].z, 8.0f);
            EXPECT_FLOAT_EQ(spark.values[1], 0.05f);
            EXPECT_FLOAT_EQ(spark.values[2], 0.26f);
        }
    });
}

// The owner (x 3), the effect's position (x 1) and the target (x 20) are kept apart, so a spark
// placed from the wrong one gives a wrong x. The first half goes through the entry of 556; the
// loop calls the routine directly for each kind.
TEST_F(RoutineTest, SparklesAtTheTargetStayPutAndPickTexturesAndModeByKind) {
    const struct {
        int kind;
        const char* first;
        const char* second;
        std::uint8_t mode;
    } cases[] = {
        {0, kPok1, kPok3, 11},
        {1, "effect\\thunder_ball_0002.bmp", "effect\\thunder_ball_0003.bmp", 1},
        {2, "effect\\meteo_comet_b.bmp", "effect\\meteo_comet_c.bmp", 7},
        {5, kPok1, kPok3, 0},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // Effect 556 passes "thunder_ball_0001" and kind 1; the name is not used.
        CTesEffect& effect = Start(actor, 556);
        effect.m_targetPos = C3dVector{20.0f, -3.0f, 30.0f};
        effect.m_pos = C3dVector{1.0f, 1.0f, 1.0f};
        // Spark 1 draws 9, 8, 8, 19, which puts it at x 20 + 8 - 4 = 24, z 30 + 8 - 4 = 34 and y
        // -3 - 6 = -9, with a rise of 0.1 + 0.19 = 0.29. Spark 2's x draw of 4 lands on the target
        // itself, 20 + 4 - 4 = 20.
        ScriptRandom({0, 0, 0, 0, 9, 8, 8, 19, 5, 4, 4, 10, 0, 0, 0, 0});
        EXPECT_EQ(Launches(effect, 3), "0:59");
        EXPECT_FLOAT_EQ(effect.m_pos.x, 1.0f) << "the routine never takes the owner's place";
        const CEffectPrim& prim = *PrimsOf(effect)[0];
        ExpectTextures(prim, {"effect\\thunder_ball_0002.bmp", "effect\\thunder_ball_0003.bmp"});
        ExpectSpark(prim.m_scratch[1], 0, 1, 1);
        EXPECT_FLOAT_EQ(prim.m_scratch[1].radius, 1.92f);
        EXPECT_FLOAT_EQ(prim.m_scratch[1].points[0].x, 24.0f);
        EXPECT_FLOAT_EQ(prim.m_scratch[1].points[0].y, -9.0f);
        EXPECT_FLOAT_EQ(prim.m_scratch[1].points[0].z, 34.0f);
        EXPECT_FLOAT_EQ(prim.m_scratch[1].values[2], 0.29f);
        EXPECT_FLOAT_EQ(prim.m_scratch[2].points[0].x, 20.0f);
        for (const auto& c : cases) {
            CTesEffect& direct = Start(actor, 556);
            DrawsAlways(0);
            direct.EffectSparkleAtTarget("effect\\white02.bmp", c.kind);
            m_draws.clear();
            ASSERT_EQ(PrimsOf(direct).size(), 1u);
            ExpectTextures(*PrimsOf(direct)[0], {c.first, c.second});
            EXPECT_EQ(PrimsOf(direct)[0]->m_scratch[0].flags[2], c.mode) << c.kind;
        }
    });
}

TEST_F(RoutineTest, TheFountainBurstsEveryFourthTickAndKindTwoShowsTwoWideSparks) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& wide = Start(actor, 543);
        // Eight draws serve two sparks. Spark 0 takes 10, 18, 0, 5: size 2 + 10 * 0.1 = 3, x 3 +
        // 18 - 9 = 12, z 4 + 0 - 9 = -5, rise 0.2 + 5 * 0.01 = 0.25. Spark 1 takes 0, 0, 0, 19:
        // size 2 and rise 0.39.
        ScriptRandom({10, 18, 0, 5, 0, 0, 0, 19});
        for (int t = 0; t < 4; ++t) {
            wide.m_stateCnt = t;
            wide.EffectSparkleFountain(2);
        }
        EXPECT_EQ(RandomLeft(), 0u);
        ASSERT_EQ(PrimsOf(wide).size(), 1u) << "ticks 1 to 3 launch nothing";
        const CEffectPrim& two = *PrimsOf(wide)[0];
        ExpectTextures(two, {kPok1, kPok3});
        ExpectSpark(two.m_scratch[0], 0, 1, 11);
        EXPECT_FLOAT_EQ(two.m_scratch[0].radius, 3.0f);
        EXPECT_FLOAT_EQ(two.m_scratch[0].points[0].x, 12.0f);
        EXPECT_FLOAT_EQ(two.m_scratch[0].points[0].z, -5.0f);
        EXPECT_FLOAT_EQ(two.m_scratch[0].points[0].y, -6.0f);
        EXPECT_FLOAT_EQ(two.m_scratch[0].values[2], 0.25f);
        EXPECT_FLOAT_EQ(two.m_scratch[1].radius, 2.0f);
        EXPECT_FLOAT_EQ(two.m_scratch[1].values[2], 0.39f);
        // A kind of 0 marks an entry that holds no spark; a spark in use has 1.
        EXPECT_EQ(two.m_scratch[2].kind, 0);
        EXPECT_EQ(two.m_scratch[3].kind, 0);

        const struct {
            int kind;
            std::uint8_t mode;
        } modes[] = {{0, 11}, {1, 1}, {3, 18}};
        for (const auto& m : modes) {
            CTesEffect& four = Start(actor, 543);
            // The count must be a multiple of 4, or this one call launches nothing and the list
            // read below is empty.
            four.m_stateCnt = 8;
            ScriptRandom({9, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            four.EffectSparkleFountain(m.kind);
            EXPECT_EQ(RandomLeft(), 0u) << "four sparks, four draws each";
            const CEffectPrim& prim = *PrimsOf(four)[0];
            EXPECT_EQ(prim.m_scratch[3].kind, 1);
            EXPECT_EQ(prim.m_scratch[3].flags[2], m.mode) << m.kind;
            // By kind 2's rule the draws 9 and 6 would give size 2.9 and x 3 + 6 - 9 = 0; the
            // kinds with four sparks place and size them by a rule of their own.
            EXPECT_FLOAT_EQ(prim.m_scratch[0].radius, 2.4f);
            EXPECT_FLOAT_EQ(prim.m_scratch[0].points[0].x, 6.0f);
        }
    });
}

TEST_F(RoutineTest, PlayerSparklesFollowThePlayerAndStartThreeHundredTicksLate) {
    // Per spark: wait, heading, texture, mode, size, image turn, tilt.
    ScriptRandom({0, 10, 4, 3, 50, 20, 30, 49, 359, 0, 0, 99, 1, 2, 7, 7, 7, 7, 7, 7, 7, 1, 1, 1, 1, 1, 1, 1});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        const C3dVector player = mode.GetWorld()->player->m_pos;
        CTesEffect& effect = Start(actor, 297);
        EXPECT_EQ(Launches(effect, 1), "0:52");
        EXPECT_FLOAT_EQ(effect.m_pos.x, player.x - 15.0f) << "moved aside after the launch";
        const CEffectPrim& prim = *PrimsOf(effect)[0];
        // The order shows here: the primitive is launched while the effect stands at the player,
        // and only then does the effect move 15 aside. The sparks' points, checked below, use the
        // moved place, so they differ from the primitive's x by 15.
        EXPECT_FLOAT_EQ(prim.m_pos.x, player.x) << "launched at the player";
        EXPECT_EQ(prim.m_renderFlag, 5);
        EXPECT_EQ(prim.m_duration, effect.m_duration);
        ExpectTextures(prim, {kPok1, kPok3, kPok2});
        const struct {
            int tick, heading, texture, mode;
            float size;
            int turn, tilt;
        } sparks[4] = {
            {-300, 10, 4, 60, 0.6f, 20, 30},
            {-349, 359, 0, 0, 0.796f, 1, 2},
            {-307, 7, 2, 60, 0.428f, 7, 7},
            {-301, 1, 1, 20, 0.404f, 1, 1},
        };
        // Spark 1 draws 49, 359, 0, 0, 99, 1, 2: tick -300 - 49 = -349 and size 0.4 + 99 * 0.004 =
        // 0.796. Spark 2 draws only sevens, which wrap for texture and mode: 7 modulo 5 is texture
        // 2, and 7 modulo 4 is 3, which times 20 gives mode 60.
        for (int k = 0; k < 4; ++k) {
            const PrimScratch& spark = prim.m_scratch[k];
            EXPECT_EQ(spark.kind, 1);
            EXPECT_EQ(spark.tick, sparks[k].tick) << k;
            EXPECT_EQ(spark.angle, sparks[k].heading) << k;
            EXPECT_EQ(spark.alpha, 0);
            EXPECT_FLOAT_EQ(spark.height, 2.0f);
            EXPECT_EQ(spark.flags[0], sparks[k].texture) << k;
            EXPECT_EQ(spark.flags[1], 0);
            EXPECT_EQ(spark.flags[2], sparks[k].mode) << k;
            EXPECT_EQ(spark.flags[3], 0);
            EXPECT_FLOAT_EQ(spark.radius, sparks[k].size) << k;
            EXPECT_EQ(spark.arc, sparks[k].turn) << k;
            EXPECT_EQ(spark.tilt, sparks[k].tilt) << k;
            for (const C3dVector& point : spark.points) {
                EXPECT_FLOAT_EQ(point.x, player.x - 15.0f);
                EXPECT_FLOAT_EQ(point.z, player.z);
            }
        }
        RunAt(effect, 1);
        EXPECT_FLOAT_EQ(effect.m_pos.x, player.x) << "back at the player on every call";
        EXPECT_EQ(PrimsOf(effect).size(), 1u);
    });
}

// With each draw 7 the sparks of a routine are alike, so one spark of the first primitive is
// enough to check. 25 ticks are run to pass the sound of 275 on tick 20.
TEST_F(RoutineTest, SparkRainStartsAtTheTargetAndHeadsAwayFromTheEffect) {
    DrawsAlways(7);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        const struct {
            int id;
            const char* launches;
            const char* sounds;
        } cases[] = {
            {264, "0:45x5", ""},
            {275, "0:45x20", "20:effect\\rog_back stap.wav"},
        };
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            // Set before the first step, because the bursts of tick 0 read it.
            effect.m_targetPos = C3dVector{-10.0f, -2.0f, 12.0f};
            EXPECT_EQ(Launches(effect, 25), c.launches) << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
            const CEffectPrim& prim = *PrimsOf(effect)[0];
            ExpectTextures(prim, {kThunderCenter});
            EXPECT_FLOAT_EQ(prim.m_offset.x, -10.0f);
            EXPECT_FLOAT_EQ(prim.m_offset.z, 12.0f);
            const PrimScratch& spark = prim.m_scratch[3];
            ExpectSpark(spark, -33, 0, 2);
            EXPECT_FLOAT_EQ(spark.radius, 0.45f);
            EXPECT_FLOAT_EQ(spark.points[0].x, -10.0f);
            EXPECT_FLOAT_EQ(spark.points[0].y, -10.0f);
            EXPECT_FLOAT_EQ(spark.points[0].z, 12.0f);
            EXPECT_FLOAT_EQ(spark.values[1], 0.82f);
            EXPECT_FLOAT_EQ(spark.values[2], -0.93f) << "a negative rise makes the spark fall";
        }
    });
}

} // namespace
} // namespace fxtest
