// Spinning and homing shots and the trail spawner (119, 120, 122, 125, 126), stepped and
// drawn through the game mode's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

class ShotTest : public RecordedPrimTest {
protected:
    // A shot from the launch place with its trail switched on.
    CEffectPrim* Launch(CGameMode& mode, int primId) {
        CEffectPrim* prim = LaunchFor(mode, primId, 5000);
        for (PrimScratch& e : prim->m_scratch) {
            e.kind = 1;
            e.radius = 2.0f;
            e.values[1] = 1.0f;
            e.points[0] = prim->m_pos;
        }
        return prim;
    }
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
        prim->m_offset = C3dVector{prim->m_pos.x, 0.0f, prim->m_pos.z + 50.0f};
        Frame(mode, 3);
        EXPECT_EQ(e.angle, 90) << "aimed at the target point";
        EXPECT_EQ(e.tilt, 90);
        EXPECT_EQ(e.alpha, 50);
        EXPECT_EQ(prim->m_scratch[1].alpha, 40) << "the trail takes 0.8 of the alpha on tick 3";
        EXPECT_FLOAT_EQ(prim->m_scratch[1].points[0].z, e.points[0].z);
        EXPECT_EQ(prim->m_scratch[1].tilt, 90);
        Frame(mode, 7);
        EXPECT_EQ(e.alpha, 225);
        ASSERT_EQ(DrawnTriangles(mode), 8) << "the shot and its trail";
        Frame(mode, 45); // tick 55: alpha 0
        EXPECT_EQ(e.kind, 1);
        const C3dVector last = e.points[0];
        const C3dVector trail = prim->m_scratch[3].points[0];
        Frame(mode, 1);
        EXPECT_EQ(e.kind, 0) << "switched off once its alpha runs out";
        EXPECT_FLOAT_EQ(e.points[0].z, last.z) << "it stops without a last move";
        Frame(mode, 3);
        EXPECT_FLOAT_EQ(prim->m_scratch[3].points[0].z, trail.z) << "the trail stays";
        EXPECT_EQ(e.tick, 56);
    });
}

TEST_F(ShotTest, FlatSpinSquareTakesItsLookFromTheColourKind) {
    struct Case {
        int kind;
        std::uint32_t rgb;
        int destBlend;
    };
    const Case cases[] = {{0, 0x5050FF, 2}, {1, 0x50FF50, 2}, {2, 0xFFFFFF, 6}, {3, 0x464646, 6}, {4, 0, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 119);
            for (PrimScratch& e : prim->m_scratch) {
                e.kind = 0;
            }
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 100;
            e.tick = 1;
            e.tilt = 30;
            e.flags[3] = static_cast<std::uint8_t>(c.kind);
            e.points[0] = C3dVector{10.0f, -1.0f, 20.0f};
            e.values[1] = 0.0f;
            Frame(mode, 1);
            if (c.kind == 4) {
                EXPECT_EQ(DrawnTriangles(mode), 0);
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
        prim->m_offset = C3dVector{prim->m_pos.x + 40.0f, 0.0f, prim->m_pos.z};
        e.alpha = 54;
        Frame(mode, 2);
        EXPECT_EQ(e.angle, 0);
        EXPECT_EQ(e.alpha, 60) << "capped at 60";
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
    const Case cases[] = {{122, 20}, {125, 10}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CGameActor& target = AddActor(mode, 77, 0.0f, 60.0f);
            CEffectPrim* prim = Launch(mode, c.id);
            PrimScratch& e = prim->m_scratch[0];
            prim->m_offset.y = ActorIdToSlot(77);
            if (c.id == 125) {
                ScriptRandom({0}); // the turn off the straight line: 25
            }
            Frame(mode, 3);
            EXPECT_EQ(e.flags[1], 0) << c.id;
            target.m_id = 78; // gone from the world's lookups
            Frame(mode, 1);
            EXPECT_EQ(e.flags[1], c.stateAfter) << c.id;
            if (c.id == 122) {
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
        prim->m_offset.y = ActorIdToSlot(4321);
        e.angle = 45;
        const C3dVector start = e.points[0];
        Frame(mode, 1);
        EXPECT_EQ(e.tilt, 0) << "no spin on tick 1";
        EXPECT_FLOAT_EQ(e.points[0].x, start.x) << "no move on tick 1";
        EXPECT_EQ(e.flags[1], 20);
        Frame(mode, 1);
        EXPECT_EQ(e.tilt, 30);
        EXPECT_EQ(e.alpha, 15);
        EXPECT_EQ(e.angle, 45) << "the launcher's heading";
        EXPECT_NEAR(e.points[0].x, start.x + CosDeg(45), 1e-4f);
        Frame(mode, 4); // tick 6: turns toward its start point
        EXPECT_EQ(e.angle, 40);
    });
}

TEST_F(ShotTest, DartingHomerPointingAtItsTargetFadesOnTickSix) {
    struct Case {
        int angle;
        int stateAfter;
    };
    const Case cases[] = {{90, 10}, {93, 10}, {87, 10}, {94, 0}, {80, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CGameActor& target = AddActor(mode, 91, 0.0f, 0.0f);
            CEffectPrim* prim = Launch(mode, 125);
            PrimScratch& e = prim->m_scratch[0];
            target.m_pos = C3dVector{e.points[0].x, 0.0f, e.points[0].z + 50.0f};
            prim->m_offset.y = ActorIdToSlot(91);
            e.tick = 5;
            e.angle = static_cast<std::int16_t>(c.angle);
            Frame(mode, 1);
            EXPECT_EQ(e.flags[1], c.stateAfter) << c.angle;
            target.m_id = 0;
            EndAll(mode);
        }
    });
}

TEST_F(ShotTest, ATargetIdAboveTheFloatRangeFindsItsOwnActor) {
    RunInGame([&](CGameMode& mode) {
        AddActor(mode, 16777216, 0.0f, 100.0f); // the id a float would round to
        CGameActor& own = AddActor(mode, 16777217, 100.0f, 0.0f);
        CEffectPrim* prim = Launch(mode, 122);
        PrimScratch& e = prim->m_scratch[0];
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
        e.flags[0] = 1;
        prim->m_offset = C3dVector{prim->m_pos.x, 0.0f, prim->m_pos.z + 10.0f};
        Frame(mode, 1);
        EXPECT_EQ(CountEffects(player, 556), 1);
        Frame(mode, 0);
        Frame(mode, 0);
        EXPECT_EQ(CountEffects(player, 556), 3) << "drawn frames without a tick launch too";
        EXPECT_EQ(DrawnTriangles(mode), 0) << "the mover itself draws nothing";
        Frame(mode, 3);
        const CTesEffect* last = player.GetEffects().back();
        EXPECT_FLOAT_EQ(last->m_targetPos.z, e.points[0].z);
        EXPECT_NEAR(e.points[0].z, prim->m_pos.z + 4.0f, 1e-4f) << "moved 1 a tick toward the target";
    });
}

TEST_F(ShotTest, SpawnTrailLaunchesByTickEveryEighthTickWithTheTickAsStep) {
    struct Case {
        int variant;
        int effectId;
        int launchesAt8;
    };
    const Case cases[] = {{0, 552, 1}, {99, 1205, 1}, {5, 552, 0}};
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws();
        const CPlayer& player = *mode.GetWorld()->player;
        for (const Case& c : cases) {
            const int before = CountEffects(player, c.effectId);
            CEffectPrim* prim = Launch(mode, 120);
            prim->m_scratch[0].flags[0] = static_cast<std::uint8_t>(c.variant);
            Frame(mode, 7);
            EXPECT_EQ(CountEffects(player, c.effectId), before) << c.variant;
            Frame(mode, 1);
            Frame(mode, 0); // drawn again at tick 8
            EXPECT_EQ(CountEffects(player, c.effectId), before + 2 * c.launchesAt8) << c.variant;
            if (c.launchesAt8 != 0) {
                const CTesEffect* last = player.GetEffects().back();
                EXPECT_FLOAT_EQ(last->m_stepVec.x, 8.0f);
                EXPECT_FLOAT_EQ(last->m_stepVec.y, 1.0f) << "not a multiple of 16";
            }
            EndAll(mode);
        }
    });
}

} // namespace
} // namespace fxtest
