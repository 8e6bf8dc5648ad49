// The edge cases of the later effect families: where the ice trail and the shard walk
// stop, what reduced effects leave out, the blocks, rings, sparks and shards each launch
// puts where, the timing of alpha keys and strikes, and the owner's place and sound.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace fxtest {
namespace {

// The effect with its target point (absolute) and, when not 0, its duration.
CTesEffect* Start(CGameActor& actor, int id, float targetX = 0.0f, float targetZ = 0.0f, int duration = 0) {
    CTesEffect* effect = actor.LaunchEffect(id, targetX, 0.0f, targetZ, 0.0f);
    // A launch that gives no effect is passed on as null without being sent a message. A duration
    // of 0 leaves the effect's own life in place.
    if (effect != nullptr && duration != 0) {
        effect->HandleMsg(nullptr, EM_SET_DURATION, duration, 0, 0);
    }
    return effect;
}

// ---- Ice and glass ----

TEST_F(RoutineTest, TheIceTrailWalksTwoUnitsATickUntilItsHeadIsWithinReachOfTheTarget) {
    DrawsAlways(0);
    struct Case {
        float targetZ;
        int crystals; // over 60 ticks
        bool arrived;
    };
    // The head starts 5 units towards the target and walks 2 a tick, so at tick n it
    // stands |d - 5 - 2n| from it; it launches until the tick that finds it within 2.5
    // (that tick included). A target nearer than 2.5 lies behind the head from the
    // start: the trail walks on for as long as it lives.
    const Case cases[] = {
        {5.0f, 1, true}, {-7.0f, 1, true}, {-8.0f, 2, true}, {-20.0f, 8, true}, {-40.0f, 18, true}, {1.0f, 60, false},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, 27, 0.0f, c.targetZ);
            // For the target at -20, the head is |15 - 2n| away: 3 at tick 6 and 1 at tick 7, so
            // ticks 0 to 7 give 8 crystals. For the target at 1, the distance is 4 + 2n and only
            // grows, so all 60 ticks launch.
            int launched = 0;
            for (int tick = 0; tick < 60; ++tick) {
                const std::size_t before = effect->m_primList.size();
                RunAt(*effect, tick);
                launched += static_cast<int>(effect->m_primList.size() - before);
            }
            EXPECT_EQ(launched, c.crystals) << c.targetZ;
            // The trail itself raises the flag once its head is within reach. The near target
            // never raises it, which matches its unbroken launching.
            EXPECT_EQ(effect->m_isArrived, c.arrived ? 1 : 0) << c.targetZ;
            // The walking head is kept apart from the effect's own position, so the effect does
            // not move along with its trail.
            EXPECT_FLOAT_EQ(effect->m_pos.z, 0.0f) << "the effect itself stays";
        }
    });
}

TEST_F(RoutineTest, TheIceTrailCrystalsOf801AreMarkedAndStandOnTheWalkingHead) {
    // Draws per crystal: g, h, size, height, heading, tilt.
    ScriptRandom({0, 5, 0, 0, 0, 0, 90, 5, 0, 0, 0, 0});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
        CTesEffect* effect = Start(actor, 801, 0.0f, -30.0f);
        RunAt(*effect, 0);
        RunAt(*effect, 1);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 2u);
        // o = (5 + 5) / 10 = 1: a unit off the head, which is 5 back and then 2 further on.
        const float headZ[2] = {-5.0f, -7.0f};
        // The direction draw is an angle in degrees with 0 pointing along -z: 0 puts the first
        // crystal at x 0, z -6, and 90 puts the second at x 1, z -7.
        const float ringX[2] = {0.0f, 1.0f};
        const float ringZ[2] = {-1.0f, 0.0f};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(prims[i]->m_scratch[0].flags[0], 3);
            EXPECT_NEAR(prims[i]->m_posOffset.x, ringX[i], 1e-4f) << i;
            // A larger y is lower, so the crystals start 30 units down.
            EXPECT_FLOAT_EQ(prims[i]->m_posOffset.y, 30.0f);
            EXPECT_NEAR(prims[i]->m_posOffset.z, headZ[i] + ringZ[i], 1e-4f) << i;
            EXPECT_EQ(prims[i]->m_duration, 40);
            EXPECT_FLOAT_EQ(prims[i]->m_distSpeed, -0.15f);
            EXPECT_EQ(prims[i]->m_fadeOutStart, 30);
        }
        // Twelve draws were scripted for two crystals. With none left over, a crystal takes
        // exactly six, and the second one's values come from the second half of the script.
        EXPECT_EQ(RandomLeft(), 0u);
    });
}

TEST_F(RoutineTest, EachIceWallBlockDrawsItsOwnDirection) {
    // Per block: g, height, heading, tilt.
    ScriptRandom({0, 0, 0, 0, 60, 0, 0, 0, 180, 0, 0, 0});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 74);
        RunAt(*effect, 0);
        // The effect gives itself this long life on its first tick, and the blocks take it over.
        EXPECT_EQ(effect->m_duration, 9999);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 3u);
        // i = -2 with g 0, i = 0 with g 60, i = 2 with g 180.
        const float z[3] = {2.0f, 0.0f, 2.0f};
        // A block stands i units along its own direction, where 0 points to -z. So -2 units at
        // angle 0 and 2 units at angle 180 both come to z = 2, and the middle block stays at 0
        // whatever its angle.
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(prims[k]->m_posOffset.x, 0.0f);
            EXPECT_NEAR(prims[k]->m_posOffset.z, z[k], 1e-5f) << k;
            EXPECT_EQ(prims[k]->m_duration, 9999);
            EXPECT_FLOAT_EQ(prims[k]->m_alpha, 200.0f);
            EXPECT_FLOAT_EQ(prims[k]->m_distSpeed, -0.15f) << "a fixed 40, not the life of 9999";
        }
    });
}

TEST_F(RoutineTest, TheGlassWallPlaysItsAnimationAndEndsOnItsDuration) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        actor.m_angle = 90.0f; // facing 90
        CTesEffect* effect = Start(actor, 13, 0.0f, 0.0f, 40);
        EXPECT_TRUE(RunAt(*effect, 0));
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 4u);
        // The four panels alternate between two turns a quarter apart. The wider ones, 3 across,
        // are turned to 180 and the narrower ones, 2.6 across, to 90.
        const float angles[4] = {180.0f, 90.0f, 180.0f, 90.0f};
        const float widths[4] = {3.0f, 2.6f, 3.0f, 2.6f};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(prims[k]->m_angle, angles[k]) << k;
            EXPECT_FLOAT_EQ(prims[k]->m_width, widths[k]) << k;
            EXPECT_EQ(prims[k]->m_duration, 40);
            EXPECT_FLOAT_EQ(prims[k]->m_alphaSpeed, 30.0f);
        }
        // Width and distance are swapped between the two sorts: a panel 3 wide stands 2.6 from the
        // centre, and one 2.6 wide stands 3 from it. The length is taken over x and z, so the
        // owner's facing does not matter.
        EXPECT_NEAR(std::hypot(prims[0]->m_posOffset.x, prims[0]->m_posOffset.z), 2.6f, 1e-4f);
        EXPECT_NEAR(std::hypot(prims[1]->m_posOffset.x, prims[1]->m_posOffset.z), 3.0f, 1e-4f);
        // With a duration of 40, the last tick that goes on is 39; the effect reports its end at
        // tick 40 itself.
        EXPECT_TRUE(RunAt(*effect, 39));
        EXPECT_FALSE(RunAt(*effect, 40));
    });
}

// ---- Blasts and the lock-on marker ----

TEST_F(RoutineTest, TheMagnumBreaksSecondRingLives30TicksWhateverTheEffectsDuration) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        // One life is shorter than the fixed 30 ticks of the last ring and one is longer, so
        // neither a copy of the duration nor a limit by it could pass both times.
        for (int duration : {20, 80}) {
            CTesEffect* effect = Start(actor, 17, 0.0f, 0.0f, duration);
            RunAt(*effect, 0);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 3u);
            EXPECT_EQ(prims[0]->m_duration, duration);
            EXPECT_EQ(prims[1]->m_duration, duration);
            EXPECT_EQ(prims[2]->m_duration, 30);
            // The slowing is half the growth speed, reversed and based on the ring's own 30 ticks:
            // 1.75 / 30 * -0.5 = -0.029.
            EXPECT_FLOAT_EQ(prims[2]->m_scaleAccel, 1.75f / 30.0f * -0.5f);
            EXPECT_EQ(prims[2]->m_renderFlag & 0x200, 0x200);
            EXPECT_FLOAT_EQ(prims[0]->m_alphaSpeed, 254.0f / 15.0f);
        }
    });
}

TEST_F(RoutineTest, TheLockOnMarkerFloatsTwoUnitsAboveTheGroundUnderItsOwner) {
    RunInGame([&](CGameMode& mode) {
        const C3dAttr& attr = *mode.GetWorld()->attr;
        CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
        CTesEffect* effect = Start(actor, 60);
        struct Place {
            float x;
            float z;
        };
        // Two places on the hill, and one off the map (ground 0).
        const Place places[] = {{2.0f, 3.0f}, {-6.0f, 1.0f}, {5000.0f, 5000.0f}};
        std::set<float> heights;
        for (int tick = 0; tick < 3; ++tick) {
            // The owner's height of -50 matches none of the expected results, so it would show if
            // the marker took its y from the owner instead of from the ground.
            actor.m_pos = C3dVector{places[tick].x, -50.0f, places[tick].z};
            RunAt(*effect, tick);
            const float ground = attr.GetHeight(places[tick].x, places[tick].z);
            heights.insert(ground);
            EXPECT_FLOAT_EQ(effect->m_pos.x, places[tick].x);
            EXPECT_FLOAT_EQ(effect->m_pos.y, ground - 2.0f) << tick;
        }
        EXPECT_FLOAT_EQ(effect->m_pos.y, -2.0f);
        // Without this, a map that is flat at these places would let a marker with one fixed
        // height pass.
        EXPECT_EQ(heights.size(), 3u) << "the places stand on different heights";
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        // Three ticks have run but there are two primitives, so the marker is launched once and
        // then moved with its owner. The two parts differ by a turn of 45 degrees.
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_FLOAT_EQ(prims[0]->m_angle, 0.0f);
        EXPECT_FLOAT_EQ(prims[1]->m_angle, 45.0f);
        EXPECT_EQ(prims[1]->m_flags & 0x800, 0x800u);
    });
}

// ---- Ground and shock rings ----

TEST_F(RoutineTest, TheRingBeatsFirstPulseBecomesTheStandingRing) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 140, 0.0f, 0.0f, 120);
        for (int tick = 0; tick <= 25; ++tick) {
            RunAt(*effect, tick);
        }
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 2u);
        // The first ring lives as long as the effect, 120 ticks, and has no speed or acceleration
        // in size, so it stands still. Its fade starts at 108, 12 ticks before its end.
        const CEffectPrim& standing = *prims[0];
        EXPECT_EQ(standing.m_duration, 120);
        EXPECT_FLOAT_EQ(standing.m_maxSize2, 11.0f);
        EXPECT_FLOAT_EQ(standing.m_maxSizeSpeed, 0.0f);
        EXPECT_FLOAT_EQ(standing.m_maxSize2Accel, 0.0f);
        EXPECT_EQ(standing.m_fadeOutStart, 108);
        // A later pulse has a life of its own, 60 ticks whatever the effect's duration, shrinks by
        // 0.12 and starts to fade halfway through.
        const CEffectPrim& pulse = *prims[1];
        EXPECT_EQ(pulse.m_duration, 60);
        EXPECT_FLOAT_EQ(pulse.m_maxSize2, 10.5f);
        EXPECT_FLOAT_EQ(pulse.m_maxSizeSpeed, -0.12f);
        EXPECT_EQ(pulse.m_fadeOutStart, 30);
        EXPECT_EQ(pulse.m_texList[0], g_TexMgr.GetTexture("effect\\ring_yellow.tga", 0));
    });
}

TEST_F(RoutineTest, TheTripleRingsStackByTheirEntrysFlag) {
    struct Case {
        int id;
        const char* texture;
    };
    const Case cases[] = {{138, "effect\\magic_red.tga"}, {718, "effect\\ring_white.tga"}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, c.id, 0.0f, 0.0f, 90);
            if (c.id == 718) {
                // Its entry then raises three sets of four rising pillars, four draws each.
                ScriptRandom(std::vector<int>(48, 0));
            }
            RunAt(*effect, 0);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            // A set of four pillars is a single primitive, so the three sets add 3 to the three
            // rings. The rings come first, which lets both effects share the checks on indices 0
            // to 2.
            ASSERT_EQ(prims.size(), c.id == 718 ? 6u : 3u) << c.id;
            // The tallest ring is the narrowest: heights of 27.5, 15.5 and 7.5 go with sizes of 4,
            // 5 and 6.
            const float heights[3] = {27.5f, 15.5f, 7.5f};
            for (int k = 0; k < 3; ++k) {
                EXPECT_FLOAT_EQ(prims[k]->m_height, heights[k]) << c.id;
                EXPECT_FLOAT_EQ(prims[k]->m_maxSize2, static_cast<float>(k + 4)) << c.id;
                EXPECT_EQ(prims[k]->m_duration, 90);
                EXPECT_EQ(prims[k]->m_texList[0], g_TexMgr.GetTexture(c.texture, 0)) << c.id;
            }
        }
    });
}

TEST_F(RoutineTest, ColourRingsStayWhereTheOwnerStoodOnTick0) {
    struct Case {
        int id;
        const char* texture;
    };
    const Case cases[] = {
        {172, "effect\\ring_black.tga"}, {176, "effect\\ring_jadu.tga"}, {179, "effect\\ring_purple.tga"}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
            CTesEffect* effect = Start(actor, c.id);
            RunAt(*effect, 0);
            // The owner walks off after tick 0. Had the effect read its place again in ticks 1 to
            // 4, it would now be at 9, 9.
            actor.m_pos = C3dVector{9.0f, 0.0f, 9.0f};
            for (int tick = 1; tick < 5; ++tick) {
                RunAt(*effect, tick);
            }
            EXPECT_FLOAT_EQ(effect->m_pos.x, 3.0f) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.z, 4.0f) << c.id;
            // Five ticks have run, so a single entry also shows that the ring is not launched
            // again.
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.id;
            const CEffectPrim& ring = *effect->m_primList.front();
            EXPECT_FLOAT_EQ(ring.m_curSize, 3.0f);
            EXPECT_EQ(ring.m_texList[0], g_TexMgr.GetTexture(c.texture, 0)) << c.id;
        }
    });
}

TEST_F(RoutineTest, SoundsAtTheListenerPlayAtFullVolumeWhereverThePlayerStands) {
    DrawsAlways(0);
    std::vector<std::array<float, 3>> places;
    // The sink takes the place given with a wave in place of its name. It holds a reference to the
    // list above, which has to outlive the run of the game.
    fx::SetWaveSink([&](const char*, float x, float y, float z) { places.push_back({x, y, z}); });
    struct Case {
        int id;
        int tick;
        bool atListener;
    };
    // The tick belongs to the case because 751 sounds at tick 5, not at the start. Effect 17 is
    // the counterexample: its sound is placed in the world, so the check can tell the two apart.
    const Case cases[] = {{942, 0, true}, {751, 5, true}, {218, 0, true}, {17, 0, false}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 30.0f, 40.0f);
        for (const Case& c : cases) {
            places.clear();
            CTesEffect* effect = Start(actor, c.id);
            RunAt(*effect, c.tick);
            ASSERT_EQ(places.size(), 1u) << c.id;
            // A sound at the listener is handed over with x and z of 0. The height is left out of
            // the comparison.
            const bool centred = places[0][0] == 0.0f && places[0][2] == 0.0f;
            EXPECT_EQ(centred, c.atListener) << c.id;
        }
    });
}

TEST_F(RoutineTest, TheDarkHitRingKeepsItsSpraysWithReducedEffectsAndGreysThem) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        // Both settings run the same steps, so the ring and sprays of effect 180 are compared with
        // those of effect 0 under the same flag.
        for (int reduced : {0, 1}) {
            g_gameState.m_reducedEffectMap = reduced;
            CTesEffect* plain = Start(actor, 0);
            RunAt(*plain, 0);
            CTesEffect* dark = Start(actor, 180);
            RunAt(*dark, 0);
            // Effect 0 launches a ring and four sprays, and with reduced effects keeps just the
            // ring. Effect 180 has to show all five both times.
            EXPECT_EQ(plain->m_primList.size(), reduced != 0 ? 1u : 5u);
            const std::vector<CEffectPrim*> prims = PrimsOf(*dark);
            ASSERT_EQ(prims.size(), 5u);
            EXPECT_EQ(prims[0]->m_red, 255) << "the ring keeps its colour";
            // Index 0 is the ring, which is not greyed, so the sprays start at 1.
            for (std::size_t k = 1; k < prims.size(); ++k) {
                EXPECT_EQ(prims[k]->m_red, 20);
                EXPECT_EQ(prims[k]->m_green, 20);
                EXPECT_EQ(prims[k]->m_blue, 20);
            }
        }
        g_gameState.m_reducedEffectMap = 0;
    });
}

// ---- Light columns and tints ----

TEST_F(RoutineTest, LightColumnsTakeTheirColourAndTimingByKind) {
    struct Case {
        int id;
        int red, green, blue;
        int keyFrame;
        int fadeStart;
    };
    // Two timings occur: a key at frame 17 with the fade from 40, and for 778 and 812 a key at 10
    // with the fade from 30. The timing does not follow the colour, as 119 and 778 are both white.
    const Case cases[] = {
        {119, 255, 255, 255, 17, 40}, {778, 255, 255, 255, 10, 30}, {780, 255, 140, 140, 17, 40},
        {786, 210, 250, 210, 17, 40}, {812, 10, 10, 10, 10, 30},    {722, 250, 210, 140, 17, 40},
        {724, 140, 255, 140, 17, 40},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, c.id);
            // 786 also lays its target circle after the column, with one draw for its spin.
            const bool circle = c.id == 786;
            if (circle) {
                ScriptRandom({0});
            }
            RunAt(*effect, 0);
            ASSERT_EQ(effect->m_primList.size(), circle ? 2u : 1u) << c.id;
            // The column is launched first, so it is at the front even for 786, where the circle
            // follows it.
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 15);
            EXPECT_EQ(p.m_red, c.red) << c.id;
            EXPECT_EQ(p.m_green, c.green) << c.id;
            EXPECT_EQ(p.m_blue, c.blue) << c.id;
            EXPECT_EQ(p.m_switchFrame, c.keyFrame) << c.id;
            EXPECT_EQ(p.m_fadeOutStart, c.fadeStart) << c.id;
            EXPECT_FLOAT_EQ(p.m_posOffset.y, -5.0f);
            EXPECT_FLOAT_EQ(p.m_switchC, 0.1f / 30.0f);
        }
    });
}

TEST_F(RoutineTest, TheTintAurasSparkFromTick16To108AndTheRisingRingFadesTenTicksBeforeItsEnd) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (int id : {756, 220}) {
            CTesEffect* effect = Start(actor, id);
            // The ticks are collected as text, so a failure prints the whole series and shows
            // where it departs from the expected one.
            std::string sparkTicks;
            for (int tick = 0; tick <= 151; ++tick) {
                const std::size_t before = effect->m_primList.size();
                RunAt(*effect, tick);
                // Tick 0 launches the ring, not a spark, and is left out.
                if (tick > 0 && effect->m_primList.size() != before) {
                    sparkTicks += std::to_string(tick) + " ";
                }
            }
            std::string expected;
            // One spark every 4 ticks from 16 to 108 makes 24. The run goes on to 151, so a spark
            // after 108 would be noticed.
            for (int tick = 16; tick <= 108; tick += 4) {
                expected += std::to_string(tick) + " ";
            }
            EXPECT_EQ(sparkTicks, expected) << id;
            const CEffectPrim& ring = *effect->m_primList.front();
            EXPECT_EQ(ring.m_primId, 13);
            EXPECT_EQ(ring.m_fadeOutStart, 40);
            const CEffectPrim& spark = *effect->m_primList.back();
            EXPECT_EQ(spark.m_red, 240);
            // The two auras share their red and differ in green: 240 for 756 and none for 220.
            EXPECT_EQ(spark.m_green, id == 756 ? 240 : 0);
        }
    });
    // The rising ring of 219 lives 30 ticks.
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 219);
        RunAt(*effect, 30);
        ASSERT_EQ(effect->m_primList.size(), 1u);
        // Ten ticks before the end of a life of 30 is 20, just as the ring above starts to fade at
        // 40.
        EXPECT_EQ(effect->m_primList.front()->m_fadeOutStart, 20);
        EXPECT_FLOAT_EQ(effect->m_primList.front()->m_heightSpeed, 1.9f);
    });
}

// ---- Sprite particles ----

TEST_F(RoutineTest, TheSprinkleLaunchesFromTick65To135AndLengthensItsLife) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 86);
        std::string ticks;
        // Running on to tick 199 shows that nothing follows after 135.
        for (int tick = 0; tick < 200; ++tick) {
            const std::size_t before = effect->m_primList.size();
            RunAt(*effect, tick);
            if (effect->m_primList.size() != before) {
                ticks += std::to_string(tick) + " ";
            }
        }
        EXPECT_EQ(ticks, "65 70 75 80 85 90 95 100 105 110 115 120 125 130 135 ");
        // The life is read after the ticks, as the effect lengthens it while it runs. That is why
        // tick 400 is then the first to report the end.
        EXPECT_EQ(effect->m_duration, 400);
        // The sound comes with the second launch at tick 70, not with the first at 65.
        EXPECT_EQ(TakeSounds(), "70:effect\\priest_aquasanct.wav");
        EXPECT_FALSE(RunAt(*effect, 400));
        const CEffectPrim& p = *effect->m_primList.front();
        EXPECT_FLOAT_EQ(p.m_posOffset.y, -30.0f);
        EXPECT_NEAR(std::hypot(p.m_posOffset.x, p.m_posOffset.z), 1.5f, 1e-5f);
    });
}

TEST_F(RoutineTest, ArcSparksFanOutByCountAndLandOnTheLaunchPoint) {
    DrawsAlways(0);
    struct Case {
        int id;
        std::vector<float> rolls;
        int blue;
    };
    // The rolls start at -90 and lie 90 apart, so one spark has -90 alone and three reach 90.
    // Effects 216 and 217 differ in their blue.
    const Case cases[] = {{1052, {-90.0f}, 100}, {216, {-90.0f, 0.0f, 90.0f}, 100}, {217, {-90.0f, 0.0f, 90.0f}, 250}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
        for (const Case& c : cases) {
            // The owner stands at the origin, so the target is 30 units off. That is the scale
            // expected below, and it gives the speed 2 * 30 / 60 = 1.
            CTesEffect* effect = Start(actor, c.id, 0.0f, 30.0f);
            RunAt(*effect, 0);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), c.rolls.size()) << c.id;
            for (std::size_t k = 0; k < prims.size(); ++k) {
                EXPECT_FLOAT_EQ(prims[k]->m_angle3, c.rolls[k]) << c.id;
                EXPECT_FLOAT_EQ(prims[k]->m_scale, 30.0f);
                EXPECT_FLOAT_EQ(prims[k]->m_dist, 1.0f) << "twice the distance over the life of 60";
                EXPECT_EQ(prims[k]->m_blue, c.blue);
                EXPECT_EQ(prims[k]->m_partCount, 7);
            }
        }
    });
}

TEST_F(RoutineTest, TheFestiveSpriteTakesItsFrameDelayFromTheLaunchParameters) {
    struct Case {
        float param1;
        float param2;
        int draw;
        int frameDelay;
        float size;
        int action;
    };
    // The second parameter becomes the frame delay, cut to a whole number and at least 1: 0.5
    // gives 1 and 3.7 gives 3.
    const Case cases[] = {{0.0f, 0.5f, 4, 1, 0.01f, 2}, {2.0f, 3.7f, 9, 3, 1.0f, 4}, {-1.0f, 1.0f, 0, 1, 1.0f, 0}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            ScriptRandom({c.draw});
            CTesEffect* effect = Start(actor, 165);
            // The parameters are written straight into the effect before its first tick, which is
            // when they are read.
            effect->m_param1 = c.param1;
            effect->m_param2 = c.param2;
            RunAt(*effect, 0);
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_frameDelay, c.frameDelay) << c.param2;
            EXPECT_FLOAT_EQ(p.m_curSize, c.size) << c.draw;
            EXPECT_EQ(p.m_curAction, c.action) << c.draw;
            // The tick also corrects the stored values: after a start with 0 and 0.5, or with -1,
            // the first is above 0 and the second is at least 1.
            EXPECT_GT(effect->m_param1, 0.0f);
            EXPECT_GE(effect->m_param2, 1.0f);
        }
    });
}

TEST_F(RoutineTest, SnowFallsAroundTheLocalPlayerAndStops160TicksBeforeTheEnd) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CWorld& world = *mode.GetWorld();
        ASSERT_NE(world.player, nullptr);
        // The player and the effect's owner stand far apart, so the position checked below shows
        // which of them the snow follows.
        world.player->m_pos = C3dVector{-7.0f, 0.0f, 6.0f};
        CGameActor& actor = AddActor(mode, 5, 30.0f, 30.0f);
        CTesEffect* effect = Start(actor, 162, 0.0f, 0.0f, 200);
        std::vector<int> counts;
        for (int tick : {0, 39, 40, 41}) {
            const std::size_t before = effect->m_primList.size();
            RunAt(*effect, tick);
            counts.push_back(static_cast<int>(effect->m_primList.size() - before));
        }
        // With a life of 200, launching stops at 200 - 160 = 40: tick 39 still adds two flakes and
        // tick 40 adds none.
        EXPECT_EQ(counts, (std::vector<int>{2, 2, 0, 0}));
        EXPECT_FLOAT_EQ(effect->m_pos.x, -7.0f);
        EXPECT_FLOAT_EQ(effect->m_pos.z, 6.0f);
        const CEffectPrim& flake = *effect->m_primList.front();
        EXPECT_FLOAT_EQ(flake.m_basePos.x, -7.0f);
        EXPECT_EQ(flake.m_duration, 320);
        const float ground = world.attr->GetHeight(-7.0f, 6.0f);
        // The flake starts 100 units above the ground under the player, as a smaller y is higher
        // up. The ground is read from the map, so the check holds on a slope.
        EXPECT_NEAR(flake.m_posOffset.y, ground - 100.0f, 1e-4f);
        EXPECT_NEAR(flake.m_posOffset.z, -300.0f, 1e-3f);
    });
}

// ---- Stone spikes and ice shards ----

TEST_F(RoutineTest, TheIceSpikeBurstPicksOneOfThreeWavesAndItsSmallSpikesCapTheirHeading) {
    struct Case {
        int waveDraw;
        const char* wave;
    };
    const Case cases[] = {
        {0, "effect\\EF_IceArrow1.wav"}, {4, "effect\\EF_IceArrow2.wav"}, {8, "effect\\EF_IceArrow3.wav"}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            // The script follows the order of use: one draw for the wave, five for the big spike
            // and four for each of the six small ones, 30 in all.
            std::vector<int> draws = {c.waveDraw};
            draws.insert(draws.end(), {0, 0, 0, 0, 0}); // the big spike
            for (int o = 60; o <= 360; o += 60) {
                // w = o - 60 + rand o: the last three reach past 360.
                draws.insert(draws.end(), {o - 1, 0, 0, 0});
            }
            ScriptRandom(draws);
            CTesEffect* effect = Start(actor, 619);
            // Takes away what was noted before, so the next call returns the sounds of tick 0
            // alone.
            TakeSounds();
            RunAt(*effect, 0);
            EXPECT_EQ(TakeSounds(), std::string("0:") + c.wave);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 7u);
            // With the draw at o - 1, the heading is 2 * o - 61: 60 gives 59, 120 gives 179 and
            // 180 gives 299. 240 would give 419 and is cut to 360, as are the two after it.
            const float headings[6] = {59.0f, 179.0f, 299.0f, 360.0f, 360.0f, 360.0f};
            for (int k = 0; k < 6; ++k) {
                EXPECT_FLOAT_EQ(prims[k + 1]->m_angle, headings[k]) << k;
                EXPECT_EQ(prims[k + 1]->m_texList[0], g_TexMgr.GetTexture("effect\\ice.tga", 0));
            }
            EXPECT_EQ(prims[0]->m_flags, 3u);
            EXPECT_EQ(prims[0]->m_switchFrame, 12);
        }
    });
}

TEST_F(RoutineTest, TheSpikeGridStandsOnAFiveByFiveGridAndLengthensTheEffect) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 142, 0.0f, 0.0f, 100);
        RunAt(*effect, 0);
        // The life grows by half, from 100 to 150, before the spikes take theirs from it: 150 + 0
        // - 10 = 140.
        EXPECT_EQ(effect->m_duration, 150);
        std::set<std::pair<float, float>> spots;
        for (const CEffectPrim* p : PrimsOf(*effect)) {
            spots.insert({p->m_posOffset.x, p->m_posOffset.z});
            EXPECT_FLOAT_EQ(p->m_posOffset.y, 10.0f);
            EXPECT_EQ(p->m_duration, 140) << "the lengthened life + rand 30 - 10";
            EXPECT_EQ(p->m_fadeOutStart, -1);
        }
        // Both sides are sets, so the order in which the spikes are launched does not matter. The
        // coordinates are whole numbers, which floats hold exactly, so they can be compared
        // directly.
        std::set<std::pair<float, float>> grid;
        for (int x = -10; x <= 10; x += 5) {
            for (int z = -10; z <= 10; z += 5) {
                grid.insert({static_cast<float>(x), static_cast<float>(z)});
            }
        }
        EXPECT_EQ(spots, grid);
    });
}

TEST_F(RoutineTest, TheIceStormRainsFourShorteningWavesUnlessEffectsAreReduced) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (int reduced : {0, 1}) {
            g_gameState.m_reducedEffectMap = reduced;
            CTesEffect* effect = Start(actor, 89);
            for (int tick = 0; tick <= 150; ++tick) {
                RunAt(*effect, tick);
            }
            std::vector<int> lives;
            for (const CEffectPrim* p : PrimsOf(*effect)) {
                lives.push_back(p->m_duration);
            }
            // The four waves bring two primitives each, and a wave's life is 29 ticks shorter than
            // the one before: 157, 128, 99, 70. With reduced effects the list stays empty.
            const std::vector<int> expected =
                reduced != 0 ? std::vector<int>{} : std::vector<int>{157, 157, 128, 128, 99, 99, 70, 70};
            EXPECT_EQ(lives, expected);
        }
        g_gameState.m_reducedEffectMap = 0;
    });
}

TEST_F(RoutineTest, TheShardWalkStopsWhereItsHeadReachesTheLaunchPoint) {
    DrawsAlways(0);
    struct Case {
        float targetZ;
        int shards;
    };
    // The head starts 2 units along and walks 2 a tick; every third tick launches.
    const Case cases[] = {{-2.0f, 1}, {-3.0f, 1}, {-9.0f, 2}, {-30.0f, 6}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, 123, 0.0f, c.targetZ);
            // For the target at -30, shards stand 2, 8, 14, 20, 26 and 32 units along, at ticks 0
            // to 15. The sixth is 2 past the target, within the reach of 2.5, so it is the last,
            // and the remaining ticks launch nothing.
            for (int tick = 0; tick < 90; ++tick) {
                RunAt(*effect, tick);
            }
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            EXPECT_EQ(static_cast<int>(prims.size()), c.shards) << c.targetZ;
            ASSERT_FALSE(prims.empty());
            const CEffectPrim& last = *prims.back();
            EXPECT_LE(std::fabs(last.m_posOffset.z - c.targetZ), 2.5f) << c.targetZ;
            EXPECT_NEAR(last.m_posOffset.x, 0.0f, 1e-4f);
        }
    });
}

// ---- Screen bursts ----

TEST_F(RoutineTest, TheFlashBurstHasTwoAlphaKeysOfWhichItsLifeReachesOne) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 99);
        RunAt(*effect, 0);
        const CEffectPrim& flash = *effect->m_primList.front();
        EXPECT_EQ(flash.m_primId, 15);
        EXPECT_EQ(flash.m_alphaKeyed, 1);
        // The three lists belong together by index. The flash lives 70 ticks, so it passes the key
        // at 40 and ends before the one at 100.
        EXPECT_EQ(flash.m_keyFrames, (std::vector<float>{40.0f, 100.0f}));
        EXPECT_EQ(flash.m_keyValues, (std::vector<float>{120.0f, 0.0f}));
        EXPECT_EQ(flash.m_keyMaxValues, (std::vector<float>{200.0f, 80.0f}));
        EXPECT_EQ(flash.m_duration, 70);
        EXPECT_EQ(flash.m_flags, 0x41u);
        // The rays name their texture in capitals, the glows of 121 and 128 in lower case.
        EXPECT_EQ(effect->m_primList.back()->m_texList[0], g_TexMgr.GetTexture("EFFECT\\alpha_center.tga", 0));
    });
}

TEST_F(RoutineTest, TheScreenSpraySkipsItsSmokePuffWithoutAnOwner) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Start(actor, 215);
        // A reference to the world's own list, so its size can be read again after a tick without
        // fetching it anew.
        const std::vector<CGameObject*>& objects = mode.GetWorld()->objects;
        RunAt(*effect, 0);
        // Counted after tick 0, so objects made at the start are not mistaken for the smoke puff
        // of tick 35.
        const std::size_t before = objects.size();
        RunAt(*effect, 35);
        EXPECT_EQ(objects.size(), before + 1) << "the owner's smoke puff";
        CTesEffect* orphan = Start(actor, 215);
        // The owner is taken away after the launch, which itself needs the actor, and given back
        // at the end, so the effect does not outlive the checks without one.
        orphan->m_owner = nullptr;
        RunAt(*orphan, 0);
        const std::size_t orphanBefore = objects.size();
        RunAt(*orphan, 35);
        EXPECT_EQ(objects.size(), orphanBefore);
        orphan->m_owner = &actor;
    });
}

// ---- Aimed shots and strikes ----

TEST_F(RoutineTest, TwoBlitzEffectsStartedTogetherEachShowTheirOwnStrikes) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* first = Start(actor, 115);
        CTesEffect* second = Start(actor, 115);
        // The levels differ and the ticks of the two effects alternate. A strike counter shared
        // between them would mix the counts, and 3 and 4 would not both come out.
        first->HandleMsg(nullptr, EM_SET_LEVEL, 3, 0, 0);
        second->HandleMsg(nullptr, EM_SET_LEVEL, 4, 0, 0);
        for (int tick = 0; tick < 60; ++tick) {
            RunAt(*first, tick);
            RunAt(*second, tick);
        }
        const auto strikes = [](const CTesEffect& effect) {
            int count = 0;
            for (const CEffectPrim* p : effect.m_primList) {
                count += p->m_primId == 13 ? 1 : 0;
            }
            return count;
        };
        EXPECT_EQ(strikes(*first), 3);
        EXPECT_EQ(strikes(*second), 4);
    });
}

TEST_F(RoutineTest, SpearsFadeAfterTheFirstAndFireballFansChangeColourAndAlpha) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
        CTesEffect* spears = Start(actor, 80, 0.0f, 30.0f);
        for (int tick = 0; tick <= 12; ++tick) {
            RunAt(*spears, tick);
        }
        std::vector<float> alphas;
        for (const CEffectPrim* p : PrimsOf(*spears)) {
            alphas.push_back(p->m_alpha);
            // The speed is the distance over the life, 30 / 15 = 2, and has a minus sign because
            // the spear moves forward along its negative axis.
            EXPECT_FLOAT_EQ(p->m_dist, -2.0f) << "30 units over a life of 15";
            EXPECT_EQ(p->m_flags & 0x120, 0x120u);
        }
        // Ticks 0 to 12 give four spears, the first at full strength and the rest at 180, 130 and
        // 80, the steps the fire balls of effect 24 also use.
        EXPECT_EQ(alphas, (std::vector<float>{254.0f, 180.0f, 130.0f, 80.0f}));

        CTesEffect* fireballs = Start(actor, 751, 0.0f, 30.0f);
        for (int tick = 0; tick <= 15; ++tick) {
            RunAt(*fireballs, tick);
        }
        const std::vector<CEffectPrim*> prims = PrimsOf(*fireballs);
        ASSERT_EQ(prims.size(), 12u);
        const int greens[3] = {155, 255, 155};
        // Three fans of four fireballs stand in the list one after another, so fan * 4 is the
        // brightest of a fan and fan * 4 + 3 the faintest.
        for (int fan = 0; fan < 3; ++fan) {
            EXPECT_FLOAT_EQ(prims[fan * 4]->m_alpha, 200.0f) << fan;
            EXPECT_FLOAT_EQ(prims[fan * 4 + 3]->m_alpha, 80.0f) << fan;
            EXPECT_EQ(prims[fan * 4]->m_green, greens[fan]);
        }
        // The side fans turn 5 degrees off the aim.
        EXPECT_NEAR(prims[4]->m_angle - prims[0]->m_angle, 5.0f, 1e-3f);
        EXPECT_NEAR(prims[8]->m_angle - prims[0]->m_angle, -5.0f, 1e-3f);
    });
}

TEST_F(RoutineTest, ALaunchPointOnTheEffectLeavesTheShotsInPlace) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
        for (int id : {80, 117, 216}) {
            // The target is the owner's own place, so the distance is 0 and there is no direction
            // to aim along. The shots must then have a speed of 0 and an angle that is still a
            // finite number.
            CTesEffect* effect = Start(actor, id, 2.0f, 3.0f);
            RunAt(*effect, 0);
            ASSERT_FALSE(effect->m_primList.empty()) << id;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_FLOAT_EQ(p.m_dist, 0.0f) << id;
            EXPECT_TRUE(std::isfinite(p.m_angle)) << id;
        }
    });
}

} // namespace
} // namespace fxtest
