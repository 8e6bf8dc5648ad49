// The edge cases of the primitive-launching effect routines: what reduced effects,
// levels, launch parameters and durations change, and the values of chosen primitives.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

namespace fxtest {
namespace {

using testsupport::StrFile;
using testsupport::StrKey;
using testsupport::StrLayer;

// Starts skill effects by number on an actor, runs their ticks and reads the fields of the
// primitives they leave in their list. A test usually fixes the random draws first, so that sizes,
// angles and lives come out as exact numbers. It then drives the effect through Launches, RunAt or
// StepsToEnd, and messages or fields set between the start and the first tick stand for what the
// game would send. Primitives are told apart by their kind, m_primId, and by their place in the
// list, which follows the order of launch. The reduced-effects flag is global, so a test that sets
// it puts it back.
CTesEffect* Start(CGameActor& actor, int id, int duration = 0) {
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    // A duration of 0 means that the effect keeps the life it has by itself; another value is sent
    // after the launch and before the first tick.
    if (duration != 0) {
        effect->HandleMsg(nullptr, EM_SET_DURATION, duration, 0, 0);
    }
    return effect;
}

int CountOf(const std::vector<CEffectPrim*>& prims, int primId) {
    int count = 0;
    for (const CEffectPrim* prim : prims) {
        count += prim->m_primId == primId ? 1 : 0;
    }
    return count;
}

// Steps the effect as frames with one tick do until it ends; the steps it took.
int StepsToEnd(CTesEffect& effect, int limit) {
    // The tick count is a global that the process call works by, so it is set before the first
    // step. It stays at 1 after the return.
    g_logicTicksDue = 1;
    // Steps count from 1, and the call that reports the end is counted too: an effect that ends on
    // its 140th call returns 140.
    for (int step = 1; step <= limit; ++step) {
        if (!effect.OnProcess()) {
            return step;
        }
    }
    // -1 says that the effect was still running after the last allowed step, and cannot be
    // mistaken for a step number.
    return -1;
}

TEST_F(RoutineTest, ReducedEffectsLeaveTheBashBlankWithoutTouchingTheScreenPoint) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // Set before the effect starts, so its first ticks already run with reduced effects.
        g_gameState.m_reducedEffectMap = 1;
        CTesEffect* effect = Start(actor, 16);
        // A marker value written by hand. If the ticks with reduced effects refreshed the screen
        // point, it would be overwritten.
        effect->m_screenX = -7.0f;
        EXPECT_EQ(Launches(*effect, 2), "");
        EXPECT_FLOAT_EQ(effect->m_screenX, -7.0f);
        g_gameState.m_reducedEffectMap = 0;
        // The same effect runs a tick with the flag cleared, which shows that the flag held the
        // screen point still and not the way the effect was started.
        RunAt(*effect, 1);
        EXPECT_NE(effect->m_screenX, -7.0f) << "later ticks still refresh the screen point";
    });
}

TEST_F(RoutineTest, TheStealParticlesLiveAsLongAsTheEffect) {
    DrawsAlways(10);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (int duration : {50, 17}) {
            CTesEffect* effect = Start(actor, 18, duration);
            Launches(*effect, 1);
            for (const CEffectPrim* prim : PrimsOf(*effect)) {
                EXPECT_EQ(prim->m_duration, duration);
                // The fade takes the last third of the life, in whole ticks: 50 - 50 / 3 = 34, and
                // 17 - 17 / 3 = 12.
                EXPECT_EQ(prim->m_fadeOutStart, duration - duration / 3);
            }
        }
    });
}

TEST_F(RoutineTest, TheBackwardSprayKeepsOnlyItsYawButItsOffsetsCameFromTheTiltedTurn) {
    // Ring, two forward particles (6 draws each), then the backward ones.
    std::vector<int> draws(12, 0);
    for (int i = 0; i < 2; ++i) {
        draws.insert(draws.end(), {30, 80, 2, 0, 0, 0, 0}); // angle, pitch, distance, ...
    }
    ScriptRandom(draws);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        actor.m_angle = 0.0f; // facing 180
        CTesEffect* effect = Start(actor, 0);
        Launches(*effect, 1);
        // The list holds the ring, two forward particles and two backward ones, so index 3 is the
        // first backward particle, made from the first set of seven draws.
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 5u);
        const CEffectPrim& back = *prims[3];
        // The facing of 180, a fixed 140 and the angle draw of 30 add up to 350, the yaw used in
        // the matrices below.
        EXPECT_FLOAT_EQ(back.m_angle, 180.0f + 140.0f + 30.0f);
        EXPECT_FLOAT_EQ(back.m_angle2, 30.0f);
        // The offset is worked out with the full turn, yaw and then a tilt of 30 degrees, and has
        // a height of its own. The matrix the particle keeps is the yaw alone, so both turns are
        // rebuilt here to tell them apart.
        C3dMatrix tilted;
        tilted.MakeRotationY(DegToRad(350));
        tilted.RotateX(DegToRad(30));
        const C3dVector drift = tilted.TransformPoint(C3dVector{0.0f, 0.0f, 6.0f});
        EXPECT_NEAR(back.m_drift.y, drift.y, 1e-5f);
        EXPECT_NEAR(back.m_posOffset.y, drift.y - 10.0f, 1e-5f);
        C3dMatrix yaw;
        yaw.MakeRotationY(DegToRad(350));
        // Three rows of rotation and the fourth row of translation are compared, so the kept
        // matrix must carry no shift either.
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_FLOAT_EQ(back.m_matrix.m[r][c], yaw.m[r][c]);
            }
        }
        EXPECT_FLOAT_EQ(back.m_riseSpeed, -0.3f);
    });
}

TEST_F(RoutineTest, TheHitFlashesAlternateLensTexturesAndTheTintedOnesAreBlue) {
    DrawsAlways(0);
    m_env.WriteData("texture\\effect\\lens1.tga", WriteTga(2, 2, std::vector<DWORD>(4, 0xFFFF0000)));
    m_env.WriteData("texture\\effect\\lens2.tga", WriteTga(2, 2, std::vector<DWORD>(4, 0xFF00FF00)));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        const CTexture* lens1 = g_TexMgr.GetTexture("effect\\lens1.tga", 0);
        const CTexture* lens2 = g_TexMgr.GetTexture("effect\\lens2.tga", 0);
        // The alternation is checked by comparing pointers, which proves something only while the
        // two names give different textures.
        ASSERT_NE(lens1, lens2);
        for (int id : {1, 183}) {
            CTesEffect* effect = Start(actor, id);
            Launches(*effect, 3);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 8u);
            // The eight flashes stand 45 degrees apart, less the fixed 15: the first is rolled to
            // -15 and the last to 7 * 45 - 15 = 300.
            for (std::size_t i = 0; i < prims.size(); ++i) {
                EXPECT_EQ(prims[i]->m_texList[0], i % 2 == 0 ? lens1 : lens2) << id << " " << i;
                EXPECT_EQ(prims[i]->m_red, id == 183 ? 120 : 255) << id;
                EXPECT_EQ(prims[i]->m_blue, 255);
                // Draws of 0: roll d - 15, offset 0 from the owner, 20 pixels up.
                EXPECT_FLOAT_EQ(prims[i]->m_angle3, static_cast<float>(45 * static_cast<int>(i) - 15));
                EXPECT_FLOAT_EQ(prims[i]->m_posOffset.y, -20.0f);
            }
        }
    });
}

TEST_F(RoutineTest, TheMindBlastExplodesFifteenTimesThroughEightFrames) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 32);
        Launches(*effect, 40);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 15u);
        // Sounds are noted as the tick, a colon and the wave name. The whole string is compared,
        // so a second explosion sound within the 40 ticks would fail.
        EXPECT_EQ(TakeSounds(), "0:effect\\EF_MindBlast.wav");
        for (const CEffectPrim* prim : prims) {
            EXPECT_EQ(prim->m_frameCount, 8);
            EXPECT_EQ(prim->m_texCount, 8);
            EXPECT_EQ(prim->m_isLoop, 0);
            EXPECT_EQ(prim->m_frameDelay, 2);
            EXPECT_FLOAT_EQ(prim->m_posOffset.y, -30.0f); // 10 up from the owner, and 20 more
        }
    });
}

TEST_F(RoutineTest, TheSandStormSendsThirtyGrainsOnEvenTicks) {
    DrawsAlways(99);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 46);
        Launches(*effect, 80);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 30u);
        // The draw of 99 shows twice: it shortens the grain's life by 99 ticks, and gives 9 + 10 =
        // 19 as the period.
        EXPECT_EQ(prims.front()->m_duration, effect->m_duration - 99);
        EXPECT_EQ(prims.front()->m_flags, 8u);
        EXPECT_EQ(prims.front()->m_randPeriod, 9 + 10);
    });
}

TEST_F(RoutineTest, TheSignumEndsWithItsAnimationEvenBeforeItsBurst) {
    // A small animation of one layer whose last key is at frame 5. It is written before the game
    // starts and is much shorter than the effect would otherwise run.
    StrFile file;
    StrLayer layer;
    layer.textures = {"a.bmp"};
    StrKey last;
    last.frame = 5;
    layer.keys = {StrKey{}, last};
    file.layers = {layer};
    WriteStr("Cross.str", file);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 40);
        const int steps = StepsToEnd(*effect, 100);
        // More than 0 rules out the -1 of an effect that never ended. Fewer than 30 steps and an
        // empty list show that it ended before it launched anything.
        EXPECT_GT(steps, 0);
        EXPECT_LT(steps, 30);
        EXPECT_TRUE(effect->m_primList.empty());
    });
}

TEST_F(RoutineTest, TheEndureBannerHasFiftySparksAndGrowsOnlyWithAPositivePeriod) {
    struct Case {
        int duration;
        int period;
        float accel;
    };
    // The period is the duration less 35, and the growth is 5 divided by the period. 80 gives 45
    // and 5 / 45, and 36 gives 1 and 5; 35 and 20 give 0 and -15, where the growth has to be 0.
    const Case cases[] = {{80, 45, 5.0f / 45.0f}, {36, 1, 5.0f}, {35, 0, 0.0f}, {20, -15, 0.0f}};
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, 11, c.duration);
            Launches(*effect, 1);
            CEffectPrim* banner = PrimsOf(*effect).front();
            EXPECT_EQ(banner->m_randPeriod, c.period) << c.duration;
            EXPECT_FLOAT_EQ(banner->m_widthAccel, c.accel) << c.duration;
            EXPECT_FLOAT_EQ(banner->m_heightAccel, c.accel) << c.duration;
            g_logicTicksDue = 1;
            // Three steps carry the acceleration into the speed and the speed into the width, so
            // an infinite value from a division by a period of 0 would show up here.
            for (int i = 0; i < 3; ++i) {
                banner->OnProcess();
            }
            EXPECT_TRUE(std::isfinite(banner->m_width) && std::isfinite(banner->m_widthSpeed)) << c.duration;
        }
        CTesEffect* effect = Start(actor, 11);
        Launches(*effect, 80);
        // The banner and its sparks are of the same kind, 0, which is why the count is 1 + 50.
        EXPECT_EQ(CountOf(PrimsOf(*effect), 0), 1 + 50);
    });
}

TEST_F(RoutineTest, TheBlessingSpritesStartEverFainter) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 42);
        Launches(*effect, 12);
        std::vector<float> alphas;
        for (const CEffectPrim* prim : PrimsOf(*effect)) {
            // Kind 5 alone is not enough to pick the sprites. Those wanted here also live as long
            // as the whole effect.
            if (prim->m_primId == 5 && prim->m_duration == effect->m_duration) {
                alphas.push_back(prim->m_alpha);
            }
        }
        // The list keeps the order of launch, so the values fall by 18 from one sprite to the
        // next: 200, 182, 164, 146.
        EXPECT_EQ(alphas, (std::vector<float>{200.0f, 182.0f, 164.0f, 146.0f}));
    });
}

TEST_F(RoutineTest, GroundRingsPulseLoopAndLayThePond) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        actor.m_angle = 100.0f; // facing 80
        CTesEffect* pulse = Start(actor, 73);
        Launches(*pulse, 6);
        const std::vector<CEffectPrim*> walls = PrimsOf(*pulse);
        ASSERT_EQ(walls.size(), 3u);
        EXPECT_EQ(walls[2]->m_duration, 15);
        EXPECT_FLOAT_EQ(walls[2]->m_alpha, 205.0f);
        EXPECT_FLOAT_EQ(walls[2]->m_angle - walls[0]->m_angle, 100.0f);
        EXPECT_FLOAT_EQ(walls[0]->m_angle, 80.0f);

        CTesEffect* pond = Start(actor, 48);
        Launches(*pond, 1);
        const std::vector<CEffectPrim*> panels = PrimsOf(*pond);
        // Two turns are checked for a panel, the second a quarter turn past the first: panel 0 has
        // 22 and 112 degrees, panel 7 has 337 and 427, which is the same as 67.
        for (int i = 0; i < 8; ++i) {
            C3dMatrix yaw;
            yaw.MakeRotationY(DegToRad(45 * i + 22));
            C3dMatrix second;
            second.MakeRotationY(DegToRad(45 * i + 112));
            EXPECT_FLOAT_EQ(panels[static_cast<std::size_t>(i)]->m_matrix.m[0][0], yaw.m[0][0]) << i;
            EXPECT_FLOAT_EQ(panels[static_cast<std::size_t>(i)]->m_matrix.m[2][0], yaw.m[2][0]) << i;
            EXPECT_FLOAT_EQ(panels[static_cast<std::size_t>(i)]->m_matrix2.m[2][0], second.m[2][0]) << i;
            EXPECT_NEAR(panels[static_cast<std::size_t>(i)]->m_posOffset.y, -2.0f, 1e-5f);
        }

        // 61 rewinds its counter at 145: a longer life cycles, a shorter one ends.
        CTesEffect* shortLoop = Start(actor, 61, 140);
        EXPECT_EQ(StepsToEnd(*shortLoop, 400), 140);
        // A life of 250 lies beyond the rewind at 145, so the counter never gets there. The effect
        // outlasts all 400 steps with its counter still below 146.
        CTesEffect* longLoop = Start(actor, 61, 250);
        EXPECT_EQ(StepsToEnd(*longLoop, 400), -1);
        EXPECT_LT(longLoop->m_stateCnt, 146);
    });
}

TEST_F(RoutineTest, BubblesAndSmokeKeepTheirCountsAndLives) {
    struct Case {
        int id;
        int draw;
        int steps;   // until the effect ends (-1: still running at the limit)
        int bubbles; // launched primitives
    };
    // Effect 44 runs twice because its launches depend on the draw: a draw of 0 gives one
    // primitive and a draw of 3 gives four.
    const Case cases[] = {{71, 0, 200, 2}, {72, 0, 251, 26}, {44, 0, -1, 1}, {44, 3, -1, 4}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            DrawsAlways(c.draw);
            CTesEffect* effect = Start(actor, c.id);
            // Primitives already in the list after the start are taken off, so the figure is what
            // the steps added.
            const std::size_t before = effect->m_primList.size();
            // Effect 44 does not end by itself within its run, so it gets 40 steps and is expected
            // to return -1.
            EXPECT_EQ(StepsToEnd(*effect, c.id == 44 ? 40 : 600), c.steps) << c.id;
            EXPECT_EQ(effect->m_primList.size() - before, static_cast<std::size_t>(c.bubbles)) << c.id;
        }
    });
}

TEST_F(RoutineTest, TheTorchBoundsItsSizeAndFrameDelay) {
    struct Case {
        float size;
        float delay;
        float curSize;
        int frameDelay;
    };
    // A size of 0 or less becomes 1, while 0.5 and 2 are kept. The delay is cut to a whole number
    // and is at least 1: 2.9 gives 2, and both 0 and 0.5 give 1.
    const Case cases[] = {{0.0f, 0.0f, 1.0f, 1}, {0.5f, 0.5f, 0.5f, 1}, {2.0f, 2.9f, 2.0f, 2}, {-3.0f, 1.0f, 1.0f, 1}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, 47);
            // The message carries the address of this array as an integer, size first and delay
            // second. The array stays in scope until the checks of the case are done.
            const float params[4] = {c.size, c.delay, 0.0f, 0.0f};
            effect->HandleMsg(nullptr, EM_SET_PARAMS, reinterpret_cast<std::intptr_t>(params), 0, 0);
            Launches(*effect, 2);
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim* torch = effect->m_primList.front();
            EXPECT_FLOAT_EQ(torch->m_curSize, c.curSize) << c.size;
            EXPECT_EQ(torch->m_frameDelay, c.frameDelay) << c.delay;
            EXPECT_EQ(torch->m_duration, effect->m_duration);
            EXPECT_EQ(torch->m_flags & 0x200u, 0x200u);
        }
    });
}

TEST_F(RoutineTest, TheFlameRingPutsOutTheSightLightAndRacesOutward) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        // The light has to be there first, or its absence after effect 62 would prove nothing.
        Start(actor, 22);
        ASSERT_TRUE(actor.HasEffect(22));
        CTesEffect* effect = Start(actor, 62);
        Launches(*effect, 30);
        EXPECT_FALSE(actor.HasEffect(22));
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        // Sixteen flames in four bursts make 64, and the ring is a single primitive of kind 12.
        // With the ring and three bursts ahead of it, the fourth burst begins at index 16 * 3 + 1
        // = 49.
        EXPECT_EQ(CountOf(prims, 5), 64);
        EXPECT_EQ(CountOf(prims, 12), 1);
        // The first flame of tick 15 (g = 0: straight ahead).
        const CEffectPrim& flame = *prims[16 * 3 + 1];
        EXPECT_EQ(flame.m_duration, 70);
        EXPECT_NEAR(flame.m_posOffset.z, -8.0f, 1e-5f);
        EXPECT_FLOAT_EQ(flame.m_posOffset.y, -15.0f);
        EXPECT_FLOAT_EQ(flame.m_curSize, 1.0f);
        EXPECT_FLOAT_EQ(flame.m_alpha, 120.0f);
        EXPECT_EQ(flame.m_fadeOutStart, 50);
    });
}

TEST_F(RoutineTest, BoltsFollowTheLevelAndLandingsRing) {
    struct Case {
        int id;
        int level;
        std::vector<int> boltTicks;
    };
    // A level gives that number of bolts, at tick 12 and every 10 after it: level 3 gives 12, 22
    // and 32, level 1 gives 12, and level 0 gives none.
    const Case cases[] = {{31, 3, {12, 22, 32}}, {26, 3, {12, 22, 32}}, {31, 0, {}}, {26, 1, {12}}};
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, c.id);
            effect->HandleMsg(nullptr, EM_SET_LEVEL, c.level, 0, 0);
            effect->m_targetPos = C3dVector{5.0f, -1.0f, 7.0f};
            std::vector<int> boltTicks;
            int sparks = 0;
            for (int tick = 0; tick < 60; ++tick) {
                // The list grows at its end, so the entries from this index on are the ones
                // launched by the tick about to run.
                const std::size_t before = effect->m_primList.size();
                RunAt(*effect, tick);
                const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
                for (std::size_t i = before; i < prims.size(); ++i) {
                    if (prims[i]->m_primId == 16) {
                        boltTicks.push_back(tick);
                    } else if (prims[i]->m_primId == 5) {
                        ++sparks;
                        EXPECT_FLOAT_EQ(prims[i]->m_posOffset.z, 7.0f) << "at the landing point";
                    }
                }
            }
            EXPECT_EQ(boltTicks, c.boltTicks) << c.id << " level " << c.level;
            EXPECT_EQ(CountOf(PrimsOf(*effect), 12), 0) << "no landing, no ring";
            // The sparks belong to effect 31 and do not follow the level: 14 come at level 3 and
            // at level 0 alike, while effect 26 has none.
            EXPECT_EQ(sparks, c.id == 31 ? 14 : 0) << c.id;
            EXPECT_NE(TakeSounds().find("12:effect\\EF_"), std::string::npos) << c.id << " sounds with any level";
            // A landing seen before a tick gives one ring, and the flag is cleared.
            effect->m_isArrived = 1;
            RunAt(*effect, 61);
            EXPECT_EQ(effect->m_isArrived, 0);
            // No ring was there after the 60 ticks, so the one found now comes from the landing.
            // It is also the newest primitive, which is why the texture is read from the back of
            // the list.
            ASSERT_EQ(CountOf(PrimsOf(*effect), 12), 1);
            EXPECT_EQ(effect->m_primList.back()->m_texList[0],
                      g_TexMgr.GetTexture(c.id == 31 ? "effect\\ring_yellow.tga" : "effect\\ring_blue.tga", 0));
        }
    });
}

TEST_F(RoutineTest, SpiritsFanOutByLevel) {
    struct Case {
        int level;
        std::vector<float> rolls;
        std::vector<int> ticks;
    };
    // Spirit k comes at tick 6 + 11k, so the seventh comes at 72. At level 7 the rolls go up by 25
    // from -65 to 85. Level 8 is past the highest level that launches, and gives nothing, like
    // level 0.
    const Case cases[] = {
        {1, {1.0f}, {6}},
        {2, {90.0f, 270.0f}, {6, 17}},
        {7, {-65.0f, -40.0f, -15.0f, 10.0f, 35.0f, 60.0f, 85.0f}, {6, 17, 28, 39, 50, 61, 72}},
        {8, {}, {}},
        {0, {}, {}},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, 15);
            effect->HandleMsg(nullptr, EM_SET_LEVEL, c.level, 0, 0);
            effect->m_targetPos = C3dVector{0.0f, 0.0f, 40.0f};
            std::vector<int> ticks;
            for (int tick = 0; tick < 90; ++tick) {
                const std::size_t before = effect->m_primList.size();
                RunAt(*effect, tick);
                if (effect->m_primList.size() > before) {
                    ticks.push_back(tick);
                }
            }
            std::vector<float> rolls;
            for (const CEffectPrim* spirit : PrimsOf(*effect)) {
                rolls.push_back(spirit->m_angle3);
                // The scale is the distance to the target, here 40 units along z from the owner's
                // place.
                EXPECT_FLOAT_EQ(spirit->m_scale, 40.0f);
                EXPECT_FLOAT_EQ(spirit->m_dist, 1.0f);
                EXPECT_EQ(spirit->m_partCount, 12);
            }
            EXPECT_EQ(rolls, c.rolls) << c.level;
            EXPECT_EQ(ticks, c.ticks) << c.level;
        }
    });
}

TEST_F(RoutineTest, LaterFireBallsAreFainterAndOrange) {
    struct Case {
        int tick;
        int red;
        int green;
        int blue;
        float alpha;
    };
    // The first ball is white and nearly opaque. The later three share one orange, and their alpha
    // falls by 50 from 180 to 80. The tick serves as a label for failures; the balls are matched
    // by their order.
    const Case cases[] = {
        {20, 255, 255, 255, 254.0f}, {24, 246, 199, 76, 180.0f}, {28, 246, 199, 76, 130.0f}, {32, 246, 199, 76, 80.0f}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 24);
        effect->m_targetPos = C3dVector{20.0f, 0.0f, 0.0f};
        Launches(*effect, 40);
        const std::vector<CEffectPrim*> balls = PrimsOf(*effect);
        ASSERT_EQ(balls.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const Case& c = cases[i];
            EXPECT_EQ(balls[i]->m_red, c.red) << c.tick;
            EXPECT_EQ(balls[i]->m_green, c.green) << c.tick;
            EXPECT_EQ(balls[i]->m_blue, c.blue) << c.tick;
            EXPECT_FLOAT_EQ(balls[i]->m_alpha, c.alpha) << c.tick;
            EXPECT_FLOAT_EQ(balls[i]->m_dist, -1.0f) << "20 units in 20 ticks";
            // Both bits of the mask, 0x100 and 0x20, have to be set. Other flags are left open.
            EXPECT_EQ(balls[i]->m_flags & 0x120u, 0x120u);
        }
    });
}

} // namespace
} // namespace fxtest
