// Spinning and homing shots and the trail spawner (119, 120, 122, 125, 126), the
// camera-facing sparks (109, 111, 115, 138) and the wisps (130), stepped and drawn
// through the game mode's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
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

// Common ground for the shot tests. In these primitives element 0 is the shot, and for 119
// elements 1 to 3 are the trail that copies it with less alpha.
class ShotTest : public RecordedPrimTest {
protected:
    // A shot from the launch place with its trail switched on.
    CEffectPrim* Launch(CGameMode& mode, int primId) {
        // The defaults set below can be overridden by a test before its first frame, because
        // nothing is stepped until Frame is called.
        CEffectPrim* prim = LaunchFor(mode, primId, 5000);
        for (PrimScratch& e : prim->m_scratch) {
            e.kind = 1;
            e.radius = 2.0f;
            // The distance moved per tick. With 1, the travelled distance equals the number of
            // ticks that moved the shot; a test that needs a fixed place sets it to 0.
            e.values[1] = 1.0f;
            e.points[0] = prim->m_pos;
        }
        return prim;
    }
    // Effects launched by the trail spawner end up in the player's list together with others, so
    // they are told apart by effect id.
    static int CountEffects(const CPlayer& player, int effectId) {
        const auto& effects = player.GetEffects();
        return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                              [&](const CTesEffect* e) { return e->m_effectId == effectId; }));
    }
};

TEST_F(ShotTest, StraightShotFadesInAndOutAndLeavesItsTrailWhereItStops) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 119);
        PrimScratch& e = prim->m_scratch[0];
        // The target lies 50 along +z from the launch place. Headings are measured from +x toward
        // +z, which makes this one 90.
        prim->m_offset = C3dVector{prim->m_pos.x, 0.0f, prim->m_pos.z + 50.0f};
        Frame(mode, 3);
        EXPECT_EQ(e.angle, 90) << "aimed at the target point";
        // The spin is 30 degrees a tick, so three ticks give 90.
        EXPECT_EQ(e.tilt, 90);
        EXPECT_EQ(e.alpha, 50);
        // 0.8 * 50 = 40. The trail element also takes over the shot's place and tilt on this tick,
        // as the next two checks show.
        EXPECT_EQ(prim->m_scratch[1].alpha, 40) << "the trail takes 0.8 of the alpha on tick 3";
        EXPECT_FLOAT_EQ(prim->m_scratch[1].points[0].z, e.points[0].z);
        EXPECT_EQ(prim->m_scratch[1].tilt, 90);
        Frame(mode, 7);
        // The fade is under way from here: 225 at tick 10 reaches 0 at tick 55, which is 5 a tick
        // over 45 ticks.
        EXPECT_EQ(e.alpha, 225);
        // Each square is two triangles, so 8 means the shot and all three trail elements are
        // drawn.
        ASSERT_EQ(DrawnTriangles(mode), 8) << "the shot and its trail";
        Frame(mode, 45); // tick 55: alpha 0
        // Reaching alpha 0 does not switch the shot off in the same tick. The next tick finds the
        // alpha used up and clears kind.
        EXPECT_EQ(e.kind, 1);
        // Both places are copied, because the frames that follow write to the same elements and a
        // reference would compare them with themselves.
        const C3dVector last = e.points[0];
        const C3dVector trail = prim->m_scratch[3].points[0];
        Frame(mode, 1);
        EXPECT_EQ(e.kind, 0) << "switched off once its alpha runs out";
        EXPECT_FLOAT_EQ(e.points[0].z, last.z) << "it stops without a last move";
        Frame(mode, 3);
        EXPECT_FLOAT_EQ(prim->m_scratch[3].points[0].z, trail.z) << "the trail stays";
        // The element's own tick stops with it: the three further frames leave it at 56, the tick
        // that switched it off.
        EXPECT_EQ(e.tick, 56);
    });
}

TEST_F(ShotTest, FlatSpinSquareTakesItsLookFromTheColourKind) {
    struct Case {
        int kind;
        std::uint32_t rgb;
        int destBlend;
    };
    // Kinds 0 and 1 are the coloured looks and blend with 2, while white and grey blend with 6.
    // Kind 4 has no look, so its colour and blend are never compared.
    const Case cases[] = {{0, 0x5050FF, 2}, {1, 0x50FF50, 2}, {2, 0xFFFFFF, 6}, {3, 0x464646, 6}, {4, 0, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 119);
            // Switches every element off so that only the one enabled below is drawn; a trail
            // would add triangles to the count of 2.
            for (PrimScratch& e : prim->m_scratch) {
                e.kind = 0;
            }
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 100;
            e.tick = 1;
            // The frame adds one spin step before drawing: 30 + 30 = 60, and the first corner sits
            // 90 further on, at the 150 used below.
            e.tilt = 30;
            e.flags[3] = static_cast<std::uint8_t>(c.kind);
            e.points[0] = C3dVector{10.0f, -1.0f, 20.0f};
            // No movement, so the corner can be checked against the exact place set above.
            e.values[1] = 0.0f;
            Frame(mode, 1);
            if (c.kind == 4) {
                EXPECT_EQ(DrawnTriangles(mode), 0);
                // Ends this case's primitive before the next one is launched, since DrawnTriangles
                // counts what the whole mode drew.
                EndAll(mode);
                continue;
            }
            ASSERT_EQ(DrawnTriangles(mode), 2) << c.kind;
            EXPECT_EQ(RgbOf(*prim, 0), c.rgb);
            EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend);
            // The first corner at tilt + 90, on the ground plane of the shot, at world place.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                                   C3dVector{10.0f + 2.0f * CosDeg(150), -1.0f, 20.0f + 2.0f * SinDeg(150)}));
            EndAll(mode);
        }
    });
}

TEST_F(ShotTest, FaintShotStandsUprightAlongItsHeading) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 126);
        PrimScratch& e = prim->m_scratch[0];
        // Straight along +x from the launch place, which is heading 0. The upright wheel then lies
        // in the x-y plane and z stays the shot's own.
        prim->m_offset = C3dVector{prim->m_pos.x + 40.0f, 0.0f, prim->m_pos.z};
        // Close enough to the limit for two ticks to run into it, so the check sees the cap and
        // not the climb.
        e.alpha = 54;
        Frame(mode, 2);
        EXPECT_EQ(e.angle, 0);
        EXPECT_EQ(e.alpha, 60) << "capped at 60";
        // A lower bound, because trail elements may add triangles behind the shot. The checks
        // below use only the first triangle, which belongs to the shot.
        ASSERT_GE(DrawnTriangles(mode), 2);
        EXPECT_EQ(RgbOf(*prim, 0), 0x50FF50u);
        const C3dVector& p = e.points[0];
        // tilt 60: corner 1 at 150 degrees, x along the heading and y up the wheel.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                               C3dVector{p.x + 2.0f * CosDeg(150), p.y + 2.0f * SinDeg(150), p.z}));
    });
}

TEST_F(ShotTest, HomingShotsWhoseTargetLeavesTurnBackOrFade) {
    struct Case {
        int id;
        int stateAfter;
    };
    // State 0 is homing, 20 is returning and 10 is fading. On losing its target 122 turns back
    // first, while 125 goes straight to the fade.
    const Case cases[] = {{122, 20}, {125, 10}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CGameActor& target = AddActor(mode, 77, 0.0f, 60.0f);
            CEffectPrim* prim = Launch(mode, c.id);
            PrimScratch& e = prim->m_scratch[0];
            // For the homing primitives the y of the offset carries the target's actor id and not
            // a height, so it must be written through ActorIdToSlot.
            prim->m_offset.y = ActorIdToSlot(77);
            if (c.id == 125) {
                ScriptRandom({0}); // the turn off the straight line: 25
            }
            Frame(mode, 3);
            EXPECT_EQ(e.flags[1], 0) << c.id;
            // The actor itself stays where it is. Only the lookup by id 77 fails now, which is how
            // the shot learns that its target has left.
            target.m_id = 78; // gone from the world's lookups
            Frame(mode, 1);
            EXPECT_EQ(e.flags[1], c.stateAfter) << c.id;
            if (c.id == 122) {
                // Four ticks have run already, so 46 more end on tick 50 and the single frame
                // after it is tick 51, where the fade begins.
                Frame(mode, 46);
                EXPECT_EQ(e.flags[1], 20) << "returning until tick 50";
                Frame(mode, 1);
                EXPECT_EQ(e.flags[1], 10);
            }
            target.m_id = 0;
            EndAll(mode);
        }
    });
}

TEST_F(ShotTest, HomingShotMissingItsTargetFromTheStartSkipsTickOne) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 122);
        PrimScratch& e = prim->m_scratch[0];
        // No actor with this id was added, so the very first lookup fails and the shot never
        // homes.
        prim->m_offset.y = ActorIdToSlot(4321);
        // With no target to aim at, the heading set here must survive the first ticks; any aiming
        // would overwrite it.
        e.angle = 45;
        const C3dVector start = e.points[0];
        Frame(mode, 1);
        EXPECT_EQ(e.tilt, 0) << "no spin on tick 1";
        EXPECT_FLOAT_EQ(e.points[0].x, start.x) << "no move on tick 1";
        EXPECT_EQ(e.flags[1], 20);
        Frame(mode, 1);
        // Tick 2 makes the first spin step of 30. A total of 60 here would mean that tick 1 had
        // spun too.
        EXPECT_EQ(e.tilt, 30);
        EXPECT_EQ(e.alpha, 15);
        EXPECT_EQ(e.angle, 45) << "the launcher's heading";
        // One unit along heading 45, the whole distance after two ticks, because only the second
        // of them moved the shot.
        EXPECT_NEAR(e.points[0].x, start.x + CosDeg(45), 1e-4f);
        Frame(mode, 4); // tick 6: turns toward its start point
        // The way back to the start is opposite to the heading, and the turn is made in steps: 45
        // goes to 40, not directly to 225.
        EXPECT_EQ(e.angle, 40);
    });
}

TEST_F(ShotTest, DartingHomerPointingAtItsTargetFadesOnTickSix) {
    struct Case {
        int angle;
        int stateAfter;
    };
    // The target stands at bearing 90. Headings up to 3 degrees off on either side count as
    // pointing at it, so 87 and 93 fade while 94 and 80 keep homing.
    const Case cases[] = {{90, 10}, {93, 10}, {87, 10}, {94, 0}, {80, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CGameActor& target = AddActor(mode, 91, 0.0f, 0.0f);
            CEffectPrim* prim = Launch(mode, 125);
            PrimScratch& e = prim->m_scratch[0];
            // Placed relative to the shot, so the bearing is exactly 90 wherever the launch place
            // is.
            target.m_pos = C3dVector{e.points[0].x, 0.0f, e.points[0].z + 50.0f};
            prim->m_offset.y = ActorIdToSlot(91);
            // The next step is tick 6, the one that makes the check. Starting here also keeps
            // earlier ticks from turning the heading set below.
            e.tick = 5;
            e.angle = static_cast<std::int16_t>(c.angle);
            Frame(mode, 1);
            EXPECT_EQ(e.flags[1], c.stateAfter) << c.angle;
            // The next case adds another actor with id 91. Clearing this one makes sure the lookup
            // cannot return the old actor.
            target.m_id = 0;
            EndAll(mode);
        }
    });
}

// A float has 24 significant bits, so 16777217 stored as a plain number would become 16777216 and
// name another actor. The slot has to keep the id exact.
TEST_F(ShotTest, ATargetIdAboveTheFloatRangeFindsItsOwnActor) {
    RunInGame([&](CGameMode& mode) {
        AddActor(mode, 16777216, 0.0f, 100.0f); // the id a float would round to
        CGameActor& own = AddActor(mode, 16777217, 100.0f, 0.0f);
        CEffectPrim* prim = Launch(mode, 122);
        PrimScratch& e = prim->m_scratch[0];
        // Puts the actor at bearing 0 from the shot. This primitive starts turned 90 from the
        // straight line, hence the 90 below; aiming at the other actor would give a different
        // heading.
        own.m_pos = C3dVector{e.points[0].x + 100.0f, 0.0f, e.points[0].z};
        prim->m_offset.y = ActorIdToSlot(16777217);
        Frame(mode, 1);
        EXPECT_EQ(e.angle, 90) << "aimed along x at its own actor, turned by 90";
        EXPECT_EQ(e.flags[1], 0);
    });
}

TEST_F(ShotTest, SpawnTrailLaunchesOnceEveryDrawnFrame) {
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws(); // whatever the launched effects draw
        const CPlayer& player = *mode.GetWorld()->player;
        CEffectPrim* prim = Launch(mode, 120);
        PrimScratch& e = prim->m_scratch[0];
        // Picks the variant that launches effect 556 whenever it is drawn. Other values choose
        // another effect, or launch by tick.
        e.flags[0] = 1;
        prim->m_offset = C3dVector{prim->m_pos.x, 0.0f, prim->m_pos.z + 10.0f};
        Frame(mode, 1);
        EXPECT_EQ(CountEffects(player, 556), 1);
        // A frame with 0 ticks draws without stepping. Each one still adds a launch, which shows
        // that launching belongs to drawing.
        Frame(mode, 0);
        Frame(mode, 0);
        EXPECT_EQ(CountEffects(player, 556), 3) << "drawn frames without a tick launch too";
        EXPECT_EQ(DrawnTriangles(mode), 0) << "the mover itself draws nothing";
        Frame(mode, 3);
        // The newest launch is at the back of the list, and its target is the mover's place at the
        // time of the last draw.
        const CTesEffect* last = player.GetEffects().back();
        EXPECT_FLOAT_EQ(last->m_targetPos.z, e.points[0].z);
        // The frames ran 1 + 0 + 0 + 3 = 4 ticks, at one unit each.
        EXPECT_NEAR(e.points[0].z, prim->m_pos.z + 4.0f, 1e-4f) << "moved 1 a tick toward the target";
    });
}

TEST_F(ShotTest, SpawnTrailLaunchesByTickEveryEighthTickWithTheTickAsStep) {
    struct Case {
        int variant;
        int effectId;
        int launchesAt8;
    };
    // Variant 5 launches nothing. It is counted against 552 to show that it does not fall back to
    // the effect of variant 0.
    const Case cases[] = {{0, 552, 1}, {99, 1205, 1}, {5, 552, 0}};
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws();
        const CPlayer& player = *mode.GetWorld()->player;
        for (const Case& c : cases) {
            // The player's list outlives the cases, and two of them count 552, so only the growth
            // since this point is compared.
            const int before = CountEffects(player, c.effectId);
            CEffectPrim* prim = Launch(mode, 120);
            prim->m_scratch[0].flags[0] = static_cast<std::uint8_t>(c.variant);
            Frame(mode, 7);
            EXPECT_EQ(CountEffects(player, c.effectId), before) << c.variant;
            Frame(mode, 1);
            Frame(mode, 0); // drawn again at tick 8
            // Tick 8 is drawn twice, once with its step and once without, and both draws launch: 2
            // * 1 for the launching variants, 2 * 0 for variant 5.
            EXPECT_EQ(CountEffects(player, c.effectId), before + 2 * c.launchesAt8) << c.variant;
            if (c.launchesAt8 != 0) {
                const CTesEffect* last = player.GetEffects().back();
                // The launched effect receives the mover's tick, 8, as its x step. The y step is 1
                // here because 8 is not a multiple of 16.
                EXPECT_FLOAT_EQ(last->m_stepVec.x, 8.0f);
                EXPECT_FLOAT_EQ(last->m_stepVec.y, 1.0f) << "not a multiple of 16";
            }
            EndAll(mode);
        }
    });
}

// Adds launch helpers for primitives that keep several sparks inside element 0. Their places are
// spread over its points and their angles and alphas over its values.
class SparkTest : public ShotTest {
protected:
    // Enables element 0 only, unlike Launch, so the number of triangles depends on the sparks of
    // that single element.
    CEffectPrim* LaunchSparks(CGameMode& mode, int primId) {
        CEffectPrim* prim = LaunchFor(mode, primId, 5000);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 1.0f;
        return prim;
    }
    // Wander pairs that climb without a new target for a while, their sines 0 at 180.
    static void StillWander(PrimScratch& e, int pairs) {
        // Each pair is a current angle followed by the target it climbs to. With 359 as target no
        // new one has to be drawn soon. The step depends on the primitive: 130 goes from 177 to
        // 180 in one tick, 138 reaches 183 after six.
        for (int i = 0; i < pairs; ++i) {
            e.values[2 * i] = 177.0f;
            e.values[2 * i + 1] = 359.0f;
        }
    }
};

TEST_F(SparkTest, ArcSparkFollowsItsPathParameter) {
    struct Case {
        float u;
        float x, y;
    };
    // The path is x = u / 6 - 30 and y = -40 - 20 * sin(u). For u = 90 that is 15 - 30 = -15 and
    // -40 - 20 = -60. The other two cases both end at the limit of 359, one from just below it and
    // one from beyond.
    const Case cases[] = {{90.0f, -15.0f, -60.0f}, {358.99f, 359.0f / 6.0f - 30.0f, -40.0f - 20.0f * SinDeg(359)},
                          {400.0f, 359.0f / 6.0f - 30.0f, -40.0f - 20.0f * SinDeg(359)}};
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws(); // the followers it launches set themselves up from the random source
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSparks(mode, 109);
            PrimScratch& e = prim->m_scratch[0];
            // The path parameter is kept in the x of point 1, and the place computed from it goes
            // to point 2.
            e.points[1].x = c.u;
            Frame(mode, 1);
            EXPECT_NEAR(e.points[2].x, c.x, 1e-4f) << c.u;
            EXPECT_NEAR(e.points[2].y, c.y, 1e-4f) << c.u;
            EXPECT_FLOAT_EQ(e.values[13], 20.0f);
            EXPECT_LE(e.points[1].x, 359.0f);
            EndAll(mode);
        }
    });
}

TEST_F(SparkTest, ArcSparkMakesItsTargetLaunchAFollowerEveryDrawnFrameUntilTick180) {
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws();
        CGameActor& target = AddActor(mode, 16777217, 30.0f, 30.0f);
        CEffectPrim* prim = LaunchSparks(mode, 109);
        PrimScratch& e = prim->m_scratch[0];
        // The spark finds the actor that launches its followers through this slot. The id is one a
        // plain float could not hold.
        e.values[10] = ActorIdToSlot(16777217);
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 2);
        EXPECT_EQ(RgbOf(*prim, 0), 0x7D7DFFu);
        EXPECT_EQ(AlphaOf(*prim, 0), 20);
        const std::size_t after1 = target.GetEffects().size();
        EXPECT_EQ(after1, 1u);
        // No tick passes in these two frames, so the path and the yaw stand still and only the
        // draws add followers.
        Frame(mode, 0);
        Frame(mode, 0);
        EXPECT_EQ(target.GetEffects().size(), 3u) << "one per drawn frame";
        const int yaw = prim->m_scratch[0].param;
        // The follower's target is the spark's path point turned by the yaw, so its x is the
        // point's x times the cosine.
        EXPECT_NEAR(target.GetEffects().back()->m_targetPos.x, CosDeg(yaw) * e.points[2].x, 1e-4f);
        // Jumps ahead so that the next frame is tick 180, the first without a follower. The count
        // must stay at the 3 reached before.
        e.tick = 179;
        Frame(mode, 1);
        EXPECT_EQ(target.GetEffects().size(), 3u) << "no follower from tick 180";
        // The followers draw lights of their own; the spark still draws its two triangles.
        const std::string trace = Trace(mode);
        // The trace has one entry per triangle. Searching with the space after 109 keeps longer
        // numbers that begin with 109 from matching.
        int sparkTriangles = 0;
        for (std::size_t at = trace.find("prim 109 "); at != std::string::npos; at = trace.find("prim 109 ", at + 1)) {
            ++sparkTriangles;
        }
        EXPECT_EQ(sparkTriangles, 2);
    });
}

TEST_F(SparkTest, DriftShardsDriftOnlyAboveTheGround) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSparks(mode, 111);
        PrimScratch& e = prim->m_scratch[0];
        // Height serves as the speed here: at sine 1 a spark drifts and rises exactly 1 a tick.
        e.height = 1.0f;
        for (int i = 0; i < 6; ++i) {
            e.values[2 * i] = 87.0f; // 90 after the wander: sine 1
            e.values[2 * i + 1] = 359.0f;
        }
        // Up is negative y, so this spark is 5 above the ground. Sparks 1, 2 and 3 live in points
        // 2, 0 and 3.
        e.points[2] = C3dVector{0.0f, -5.0f, 0.0f};
        e.points[0] = C3dVector{0.0f, 0.0f, 0.0f};
        e.points[3] = C3dVector{0.0f, 0.0f, 0.0f};
        Frame(mode, 1);
        EXPECT_NEAR(e.points[2].x, 1.0f, 1e-5f) << "spark 1 drifts and rises";
        EXPECT_FLOAT_EQ(e.points[2].y, -6.0f);
        EXPECT_FLOAT_EQ(e.points[0].x, 0.0f) << "spark 2 at the ground only sinks";
        // Positive y is downward, so going from 0 to 1 is sinking, without the sideways drift that
        // spark 1 has.
        EXPECT_FLOAT_EQ(e.points[0].y, 1.0f);
        EXPECT_FLOAT_EQ(e.points[3].x, 0.0f) << "spark 3 stands still";
        EXPECT_FLOAT_EQ(e.points[3].y, 0.0f);
        EXPECT_FLOAT_EQ(e.values[12], 20.0f);
    });
}

TEST_F(SparkTest, BurstShardsBrakeAndFadeAfterTick25) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSparks(mode, 115);
        PrimScratch& e = prim->m_scratch[0];
        e.height = 2.0f;
        // The alphas of the three sparks, set high enough to show that nothing fades up to tick
        // 25.
        e.values[12] = e.values[13] = e.values[14] = 100.0f;
        // These angles do not wander as those of 111 do, so 90 is set directly and stays through
        // the whole flight.
        e.values[0] = 90.0f; // spark 1 flies along x, level
        Frame(mode, 25);
        EXPECT_FLOAT_EQ(e.height, 2.0f);
        // 25 ticks at speed 2. All of them ran at full speed, since braking starts with tick 26.
        EXPECT_NEAR(e.points[2].x, 50.0f, 1e-3f);
        EXPECT_FLOAT_EQ(e.values[12], 100.0f);
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.height, 1.8f);
        EXPECT_FLOAT_EQ(e.values[13], 94.0f);
        // 50 + 2 = 52. Braking before the move would have given 51.8.
        EXPECT_NEAR(e.points[2].x, 52.0f, 1e-3f) << "moved at the old speed, braked after";
    });
}

TEST_F(SparkTest, ShardTrioColoursByKind) {
    struct Case {
        int kind;
        std::uint32_t rgb[3];
    };
    const Case cases[] = {{0, {0x5050FF, 0x5050FF, 0x5050FF}},
                          {3, {0xFF7878, 0xFF7878, 0xFF7878}},
                          {4, {0x2828FF, 0x0A0AFF, 0x4646FF}},
                          {5, {0, 0, 0}}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSparks(mode, 115);
            PrimScratch& e = prim->m_scratch[0];
            // The colour kind travels as a float in the last value, beside the alphas of the three
            // sparks.
            e.values[15] = static_cast<float>(c.kind);
            e.values[12] = e.values[13] = e.values[14] = 50.0f;
            // Lifts the three sparks 10 above the ground; negative y is up. The loop skips point
            // 1, which holds no spark.
            for (int p : {0, 2, 3}) {
                e.points[p].y = -10.0f;
            }
            Frame(mode, 1);
            if (c.kind == 5) {
                EXPECT_EQ(DrawnTriangles(mode), 0);
            } else {
                ASSERT_EQ(DrawnTriangles(mode), 6) << c.kind;
                for (int n = 0; n < 3; ++n) {
                    // Every spark is a square of two triangles, so spark n starts at triangle 2 *
                    // n. Kind 4 is the one that tells the sparks apart by shade.
                    EXPECT_EQ(RgbOf(*prim, 2 * n), c.rgb[n]) << c.kind << " spark " << n;
                }
            }
            EndAll(mode);
        }
    });
}

TEST_F(SparkTest, OrbitSparkAdvancesByItsSpinRate) {
    struct Case {
        int rate;
        float after6;
    };
    // Over six ticks rates 0 and 10 advance 1 a tick, rate 3 half of that, rate 12 a third and
    // rate 13 a sixth. Six is the shortest run in which all of them reach a whole number.
    const Case cases[] = {{0, 6.0f}, {10, 6.0f}, {3, 3.0f}, {12, 2.0f}, {13, 1.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSparks(mode, 138);
            PrimScratch& e = prim->m_scratch[0];
            e.flags[0] = static_cast<std::uint8_t>(c.rate);
            StillWander(e, 3);
            // One random draw for each of the six ticks.
            ScriptRandom({0, 0, 0, 0, 0, 0});
            Frame(mode, 6);
            EXPECT_FLOAT_EQ(e.values[6], c.after6) << c.rate;
            EXPECT_FLOAT_EQ(e.values[8], 30.0f);
            const float wobble = c.rate == 0 ? 1.0f : 0.5f; // the wander current is at 183
            // The orbit has radius 7 and takes its angle from values[6], in degrees. The wander is
            // added on top, at half strength for every rate but 0. For rate 3 that is 0.5 *
            // sin(183) + 7 * sin(3).
            EXPECT_NEAR(e.points[0].x, wobble * SinDeg(183) + 7.0f * SinDeg(static_cast<int>(c.after6)), 1e-4f)
                << c.rate;
            // Ending the primitive runs one more tick, which draws once more from the random
            // source.
            ScriptRandom({0});
            EndAll(mode);
        }
    });
}

TEST_F(SparkTest, OrbitSparkDrawsABlendedSquareAndAPulsingOne) {
    struct Case {
        int kind;
        std::uint32_t rgb[2];
        int destBlend[2];
    };
    const Case cases[] = {{10, {0xFFFFFF, 0xFF1414}, {6, 2}}, {12, {0x3232FF, 0x3232FF}, {2, 2}},
                          {0, {0x0000FF, 0xFFFF00}, {2, 2}}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSparks(mode, 138);
            PrimScratch& e = prim->m_scratch[0];
            // The same flag that sets the spin rate also chooses the colours, so these cases are
            // rates too.
            e.flags[0] = static_cast<std::uint8_t>(c.kind);
            e.alpha = 100;
            StillWander(e, 3);
            ScriptRandom({0});
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 4) << c.kind;
            for (int pass = 0; pass < 2; ++pass) {
                // Triangles 0 and 1 form the first square, 2 and 3 the second, so each pass is
                // read from its first triangle.
                EXPECT_EQ(RgbOf(*prim, 2 * pass), c.rgb[pass]) << c.kind;
                EXPECT_EQ(prim->m_tris[2 * pass].destBlend, c.destBlend[pass]) << c.kind;
            }
            ScriptRandom({0});
            EndAll(mode);
        }
    });
}

// Four wisps share one element: their places are points 2, 0, 3 and 1, and their alphas are flags
// 11 to 14.
class WispTest : public SparkTest {
protected:
    CEffectPrim* LaunchWisps(CGameMode& mode) {
        CEffectPrim* prim = LaunchSparks(mode, 130);
        // Eight pairs fill values 0 to 15, so none of the wisps starts out wandering toward an
        // unset target.
        StillWander(prim->m_scratch[0], 8);
        return prim;
    }
};

TEST_F(WispTest, TheBoxIsWiderForTheLastTwoWisps) {
    struct Case {
        float x;
        bool inside[4];
    };
    // At 29.5 all four are inside, at 30.5 only the last two, at 31.5 none. The limit thus lies
    // about 1 further out for the last pair, and the negative case shows that it holds on both
    // sides.
    const Case cases[] = {{29.5f, {true, true, true, true}},
                          {30.5f, {false, false, true, true}},
                          {31.5f, {false, false, false, false}},
                          {-30.5f, {false, false, true, true}}};
    // Maps the wisp number to the point that holds its place, since the points are not in wisp
    // order.
    static constexpr int kPoint[4] = {2, 0, 3, 1};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchWisps(mode);
            PrimScratch& e = prim->m_scratch[0];
            std::vector<int> draws;
            for (int w = 0; w < 4; ++w) {
                e.points[kPoint[w]] = C3dVector{c.x, 0.0f, 0.0f};
                // Midway, so the alpha can move either way: an inside wisp gains 1 and an outside
                // one loses 1.
                e.flags[11 + w] = 50;
                // A wisp outside the box draws no random number, so the script must be exactly as
                // long as the number of wisps inside.
                if (c.inside[w]) {
                    draws.push_back(1); // the twinkle's draw
                }
            }
            ScriptRandom(draws);
            Frame(mode, 1);
            for (int w = 0; w < 4; ++w) {
                EXPECT_EQ(e.flags[11 + w], c.inside[w] ? 51 : 49) << c.x << " wisp " << w;
            }
            ScriptRandom(draws); // the tick that ends it
            EndAll(mode);
        }
    });
}

TEST_F(WispTest, AStrayWispIsPutBackOnIts118thTickOutside) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchWisps(mode);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        for (int w = 0; w < 4; ++w) {
            e.flags[11 + w] = 120;
        }
        // Only the first wisp is outside. The others stay in the box and keep twinkling, which is
        // why unscripted draws are allowed below.
        e.points[2] = C3dVector{40.0f, 0.0f, 0.0f};
        for (int i = 0; i < 8; ++i) {
            e.values[2 * i] = 180.0f; // at rest long enough: 180 - 2 per tick toward target 180 is reached at once
            e.values[2 * i + 1] = 0.0f;
        }
        AllowUnscriptedDraws();
        Frame(mode, 117);
        // The falling alpha is also the timer: at 2 the wisp is still left outside, and the tick
        // that brings it to 1 puts it back.
        EXPECT_EQ(e.flags[11], 2);
        EXPECT_GE(std::abs(e.points[2].x), 30.0f);
        Frame(mode, 1);
        EXPECT_LE(std::abs(e.points[2].x), 15.0f) << "put back near the centre";
        EXPECT_EQ(e.flags[11], 1);
    });
}

TEST_F(WispTest, RisingVariantMovesOnlyTheFirstWispAndRestartsAfterTick3000) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchWisps(mode);
        PrimScratch& e = prim->m_scratch[0];
        // Chooses the rising variant, in which only the first wisp of element 0 is stepped.
        e.flags[0] = 1;
        e.flags[11] = 3;
        e.values[0] = 87.0f; // 90: rises by 0.03 a tick
        // A second element in use that the step must pass over and the draw must not, as the tick
        // and triangle checks show.
        prim->m_scratch[1].kind = 1;
        prim->m_scratch[1].flags[11] = 60;
        // Only one wisp is stepped, so two ticks need two twinkle draws.
        ScriptRandom({1, 1});
        Frame(mode, 2);
        EXPECT_NEAR(e.points[2].y, 0.03f * (SinDeg(90) + SinDeg(93)), 1e-5f);
        EXPECT_FLOAT_EQ(e.points[2].x, 0.0f);
        EXPECT_EQ(e.flags[12], 0) << "the other wisps' alphas stand still";
        EXPECT_EQ(prim->m_scratch[1].tick, 0) << "later elements are not visited";
        // Two elements of four wisps at two triangles each. Element 1 therefore starts at triangle
        // 8, where its alpha of 60 shows as 120.
        ASSERT_EQ(DrawnTriangles(mode), 16) << "every wisp of an element in use is drawn";
        EXPECT_EQ(AlphaOf(*prim, 8), 120) << "element 1's first wisp at twice its alpha";
        e.tick = 3000;
        // One step above the restart value. The wisp now counts as outside and loses 1, without a
        // twinkle draw, so no further random numbers are scripted.
        e.flags[11] = 2;
        Frame(mode, 1);
        EXPECT_EQ(e.flags[11], 1) << "counted outside from tick 3001 though inside the box";
        EXPECT_EQ(e.tick, 0) << "faded out: restarted";
        // The restart also clears the height gained so far, so the wisp rises from the ground
        // again.
        EXPECT_FLOAT_EQ(e.points[2].y, 0.0f);
    });
}

} // namespace
} // namespace fxtest
