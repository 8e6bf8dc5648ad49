/*
 * Checks short-lived world objects: arrows and on-target attack effects, effect launchers,
 * periodic effect makers, ground scopes and corpses. Most are created through the game mode or an
 * actor, then found again by type in the world's object list. Their lifetimes follow the fake
 * clock, so the tests move it by whole ticks and call OnProcess, whose false result means that the
 * object has ended. The effect maker instead counts its own steps, and the ground scope turns
 * while it is rendered. Random source, logic tick count and particle manager are globals shared
 * between tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actor_msg_fixture.h"
#include "actors/arrow_effect.h"
#include "actors/corpse.h"
#include "actors/dummy_effect_launcher.h"
#include "actors/effect_maker.h"
#include "actors/ground_scope.h"
#include "actors/player.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/3d_matrix.h"
#include "graphics/formats/3d_world_res.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

// Length of one logic tick in milliseconds. The expected lifetimes and positions below are whole
// multiples of it.
constexpr DWORD kTickMs = 24;

// Selects by dynamic type, so objects of classes derived from T are found too. The pointers are
// borrowed from the world and say nothing about how long the objects live.
template <class T> std::vector<T*> ObjectsOf(CGameMode& mode) {
    std::vector<T*> found;
    for (CGameObject* object : mode.GetWorld()->objects) {
        if (auto* typed = dynamic_cast<T*>(object)) {
            found.push_back(typed);
        }
    }
    return found;
}

// Steps the object until it ends, one tick at a time; the ticks it stayed after `from`.
int TicksAlive(actortest::FakeClock& clock, CGameObject& object, int limit) {
    // Only calls that return true are counted, and the clock stands still after the one that
    // returns false. The limit stops an object that never ends: with 50 the loop gives up at 51,
    // which matches none of the expected counts.
    int ticks = 0;
    while (ticks <= limit && object.OnProcess()) {
        clock.Advance(kTickMs);
        ++ticks;
    }
    return ticks;
}

TEST_F(ActorMsgTest, AnArrowLastsEightTicksAndAShortShotFliesFaster) {
    actortest::InGameMode([&](CGameMode& mode) {
        const struct {
            float distance;
            // The counts include the step at active tick 0, so a long shot is alive at ticks 0 to
            // 8, which makes 9, and a shot of 20 units at ticks 0 to 4, which makes 5. A shot of
            // zero length gets the long duration.
            int ticks; // active ticks, the delay not counted
        } cases[] = {{100.0f, 9}, {20.0f, 5}, {0.0f, 9}};
        for (const auto& c : cases) {
            const C3dVector from{0.0f, 0.0f, 0.0f};
            const C3dVector to{c.distance, 0.0f, 0.0f};
            CArrowEffect* arrow = mode.MakeArrowEffect(&from, &to, 2.0f);
            ASSERT_NE(arrow, nullptr);
            EXPECT_EQ(arrow->m_isVisible, 0) << "hidden until its first active tick";
            EXPECT_FLOAT_EQ(arrow->m_start.y, -10.0f);
            // Skips the delay of 2 ticks given at creation, so that counting starts at the first
            // active tick.
            m_clock.Advance(2 * kTickMs);
            EXPECT_EQ(TicksAlive(m_clock, *arrow, 50), c.ticks) << c.distance;
            // Guards the zero-length case, where dividing by the distance would give a position
            // that is not a number.
            EXPECT_TRUE(std::isfinite(arrow->m_pos.x));
        }
        // Half-way after four ticks of a long shot.
        const C3dVector from{0.0f, 0.0f, 0.0f};
        const C3dVector to{100.0f, 0.0f, 0.0f};
        CArrowEffect* arrow = mode.MakeArrowEffect(&from, &to, 0.0f);
        arrow->OnProcess();
        // Four of eight ticks have passed, so the arrow is at 100 * 4 / 8 = 50. A flight along
        // positive x has an angle of 90 degrees.
        m_clock.Advance(4 * kTickMs);
        arrow->OnProcess();
        EXPECT_NEAR(arrow->m_pos.x, 50.0f, 1e-3);
        EXPECT_NEAR(arrow->m_angle, 90.0f, 1e-3);
    });
}

TEST_F(ActorMsgTest, ShootersSendProjectilesByJobAndPlantsAttackOnTheTarget) {
    EXPECT_STREQ(CArrowEffect::GetProjectileName(1664), "CANON_BULLET");
    EXPECT_STREQ(CArrowEffect::GetProjectileName(4219), "su_soulattack");
    // Job 1002 gets a projectile name as well, yet at the end of this test its ranged attack
    // launches nothing. Having a name therefore does not mean that a job shoots.
    EXPECT_STREQ(CArrowEffect::GetProjectileName(1002), "skel_archer_arrow");
    EXPECT_STREQ(CMandraAttackEffect::GetAttackName(1959), "HOLLOWQUEEN_BULLET");
    EXPECT_STREQ(CMandraAttackEffect::GetAttackName(1020), "mandragora_atk");
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* target = AddActor(mode, 120, 1002);
        target->m_pos = C3dVector{30.0f, 0.0f, 0.0f};
        CGameActor* archer = AddActor(mode, 121, 1285);
        archer->m_targetId = 120;
        archer->SetState(ACTOR_ATTACK, 1);
        ASSERT_EQ(ObjectsOf<CArrowEffect>(mode).size(), 1u) << "job 1285 shoots when it attacks";
        EXPECT_EQ(ObjectsOf<CArrowEffect>(mode)[0]->m_targetId, 120);

        // Target id 0 means no target. The count stays at 1, the arrow from the attack above.
        mode.LaunchArrow(&archer->m_pos, 0, 0.0f, 1285);
        EXPECT_EQ(ObjectsOf<CArrowEffect>(mode).size(), 1u) << "no target, no arrow";

        CGameActor* hydra = AddActor(mode, 122, 1068);
        hydra->LaunchRangedAttack(120, 0.0f);
        ASSERT_EQ(ObjectsOf<CMandraAttackEffect>(mode).size(), 1u);
        CMandraAttackEffect* bite = ObjectsOf<CMandraAttackEffect>(mode)[0];
        EXPECT_FLOAT_EQ(bite->m_pos.x, 30.0f) << "on the target";
        EXPECT_FLOAT_EQ(bite->m_frameDelay, 2.0f);

        CGameActor* jellop = AddActor(mode, 123, 1002);
        jellop->LaunchRangedAttack(120, 0.0f);
        // The total is still the one arrow and the one attack effect from before, so this job
        // added neither.
        EXPECT_EQ(ObjectsOf<CArrowEffect>(mode).size() + ObjectsOf<CMandraAttackEffect>(mode).size(), 2u);
    });
}

TEST_F(ActorMsgTest, ALauncherWithoutLifetimeLivesThreeHundredTicks) {
    actortest::InGameMode([&](CGameMode& mode) {
        const C3dVector at{1.0f, 2.0f, 3.0f};
        const std::uint64_t serial = mode.LaunchEffectAt(&at, 50, 0, 0);
        ASSERT_EQ(ObjectsOf<CDummyEffectLauncher>(mode).size(), 1u);
        CDummyEffectLauncher* launcher = ObjectsOf<CDummyEffectLauncher>(mode)[0];
        EXPECT_EQ(launcher->m_serial, serial);
        EXPECT_EQ(launcher->m_isVisible, 0);
        EXPECT_EQ(CountEffects(*launcher, 50), 1);
        EXPECT_EQ(launcher->m_lifetime, 300);
        // The limit is inclusive: at 300 ticks, or 7200 ms, the launcher still lives, and one tick
        // later it ends. A single step is enough, because the age comes from the clock and not
        // from the number of calls.
        m_clock.Advance(300 * kTickMs);
        EXPECT_TRUE(launcher->OnProcess());
        m_clock.Advance(kTickMs);
        EXPECT_FALSE(launcher->OnProcess());

        CDummyEffectLauncher footprint;
        // This launcher is a local object driven directly by its message, outside the world's
        // list. The last argument, 45, arrives as the x of its point and is handed on to the
        // effect as the target position.
        footprint.SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(&at), 326, 333, 45);
        ASSERT_EQ(CountEffects(footprint, 326), 1);
        EXPECT_FLOAT_EQ(footprint.GetEffects().front()->m_targetPos.x, 45.0f)
            << "the launcher's point reaches the effect";
        EXPECT_FLOAT_EQ(footprint.m_point.x, 45.0f);
    });
}

TEST_F(ActorMsgTest, ALauncherWhoseEffectTheParticleManagerPlaysCarriesNothingAndLeaves) {
    // True only if no manager existed and this test created one. The cleanup at the end relies on
    // it, so that a manager made elsewhere is not destroyed here.
    const bool made = CEffectMgr::GetInstance() == nullptr && CEffectMgr::CreateInstance();
    actortest::InGameMode([&](CGameMode& mode) {
        const C3dVector at{1.0f, 2.0f, 3.0f};
        mode.LaunchEffectAt(&at, 998, 0, 0);
        CDummyEffectLauncher* launcher = ObjectsOf<CDummyEffectLauncher>(mode)[0];
        EXPECT_TRUE(launcher->GetEffects().empty());
        ASSERT_NE(CEffectMgr::GetInstance()->FindEffect(0, 998), nullptr);
        // With no effect to carry, the launcher survives its first step and ends one tick later
        // instead of waiting for the 300 ticks.
        EXPECT_TRUE(launcher->OnProcess());
        m_clock.Advance(kTickMs);
        EXPECT_FALSE(launcher->OnProcess());
    });
    if (made) {
        CEffectMgr::DestroyInstance();
    }
}

TEST_F(ActorMsgTest, AnEffectMakerEmitsOncePerPeriodOnlyWhileThePlayerIsNear) {
    // A constant random source makes period and starting counter predictable. It is global, so it
    // is put back with nullptr after the test.
    CRenderObject::SetRandomSource([] { return 0; });
    actortest::InGameMode([&](CGameMode& mode) {
        ASSERT_NE(EnsurePlayer(mode), nullptr);
        C3dWorldEffectInfo source{};
        source.position = C3dVector{0.0f, 0.0f, 0.0f};
        source.effectId = 50;
        source.params[0] = 100.0f;
        CEffectMaker maker;
        maker.SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(&source), 0, 0, 0);
        EXPECT_EQ(maker.m_period, 100);
        // For this effect the counter starts at the full period, so the maker is due at once and
        // only the player's distance holds it back.
        EXPECT_EQ(maker.m_counter, 100);
        mode.GetPlayer()->m_pos = C3dVector{130.0f, 0.0f, 0.0f};
        maker.OnProcess();
        EXPECT_TRUE(maker.GetEffects().empty()) << "130 units is too far";
        EXPECT_EQ(maker.m_counter, 101) << "the counter still grows";
        mode.GetPlayer()->m_pos = C3dVector{129.0f, 0.0f, 0.0f};
        // The overdue emission happens in the first step with the player in range, at 129 units.
        // The count then starts over and reads 1, so the next step is far short of the period of
        // 100.
        maker.OnProcess();
        EXPECT_EQ(CountEffects(maker, 50), 1);
        EXPECT_EQ(maker.m_counter, 1);
        maker.OnProcess();
        EXPECT_EQ(CountEffects(maker, 50), 1) << "once per period";

        // Effect 45 takes another path: with the random source at 0 its period is 95 instead of
        // 100, and its counter starts at 0, so it is not due at once.
        source.effectId = 45;
        CEffectMaker staggered;
        staggered.SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(&source), 0, 0, 0);
        EXPECT_EQ(staggered.m_period, 95);
        EXPECT_EQ(staggered.m_counter, 0);
        // This value is beyond the range of a 64-bit integer, and converting such a float is
        // undefined in C++, so the period has to be limited before the conversion.
        source.params[0] = 1e30f;
        CEffectMaker huge;
        huge.SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(&source), 0, 0, 0);
        EXPECT_GT(huge.m_period, 0) << "a huge period is capped";
    });
    CRenderObject::SetRandomSource(nullptr);
}

TEST_F(ActorMsgTest, AGroundScopeCoversItsSkillsSquareAndTurnsOnlyWithLogicTicks) {
    EXPECT_EQ(CGroundScope::GetScopeSize(85), 13);
    EXPECT_EQ(CGroundScope::GetScopeSize(11), 5);
    EXPECT_EQ(CGroundScope::GetScopeSize(2213), 20);
    EXPECT_EQ(CGroundScope::GetScopeSize(1), 2);
    CGroundScope scope;
    scope.SendMsg(nullptr, AM_SET_OWNER, 7, 0, 0, 0);
    scope.SendMsg(nullptr, AM_LAUNCH_EFFECT, 40, 41, 0, 0);
    // The value is an absolute end time on the clock, not a duration. The scope still lives at the
    // current time and ends once the clock has gone 1001 ms further.
    scope.SendMsg(nullptr, AM_SET_VALUE, m_clock.Now() + 1000, 0, 0, 0);
    scope.SendMsg(nullptr, AM_SET_CONTENT, 85, 0, 0, 0);
    EXPECT_EQ(scope.m_size, 13);
    // The turning step shrinks as the scope grows: 0.5 / 13 is about 0.038 radians per logic tick.
    EXPECT_FLOAT_EQ(scope.m_thetaStep, 0.5f / 13.0f);
    EXPECT_EQ(scope.GetAlpha(), 128);
    // The three alpha values fit 128 + 40 * sin(theta): 128 at angle 0, 168 at a quarter turn and
    // 88 at a quarter turn back.
    scope.m_theta = 3.14159265f / 2.0f;
    EXPECT_EQ(scope.GetAlpha(), 168);
    scope.m_theta = -3.14159265f / 2.0f;
    EXPECT_EQ(scope.GetAlpha(), 88);
    C3dMatrix view;
    view.MakeIdentity();
    const float before = scope.m_theta;
    // Rendering may happen more often than logic. With no tick due the angle must stay put,
    // otherwise the turning speed would depend on the frame rate.
    g_logicTicksDue = 0;
    scope.Render(view);
    EXPECT_FLOAT_EQ(scope.m_theta, before);
    g_logicTicksDue = 1;
    scope.Render(view);
    EXPECT_FLOAT_EQ(scope.m_theta, before + scope.m_thetaStep);
    EXPECT_TRUE(scope.OnProcess());
    m_clock.Advance(1001);
    EXPECT_FALSE(scope.OnProcess());
}

TEST_F(ActorMsgTest, ADeadMonsterLeavesACorpseThatFadesOutOver255Ticks) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* monster = AddActor(mode, 130, 1002);
        monster->SetState(ACTOR_DEAD, 1);
        // After 480 ms the world's step takes the dead monster out and puts a corpse in its place,
        // so the actor pointer is not used again.
        m_clock.Advance(24 * 20);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(mode.GetWorld()->FindActor(130), nullptr);
        const std::vector<CCorpse*> corpses = ObjectsOf<CCorpse>(mode);
        ASSERT_EQ(corpses.size(), 1u);
        CCorpse* corpse = corpses[0];
        // Actions come in groups of eight, one for each direction, so 64 to 71 is a single act
        // seen from any side.
        EXPECT_GE(corpse->m_baseAction, 64) << "the dead act, seen from its direction";
        EXPECT_LT(corpse->m_baseAction, 72);
        EXPECT_EQ(corpse->m_isLying, 1);
        // Alpha, the top byte of the colour, drops by one per tick: 255 - 100 = 155. One step
        // catches up on all 100 ticks. A further 155 bring it to 0, and the corpse ends.
        m_clock.Advance(100 * kTickMs);
        EXPECT_TRUE(corpse->OnProcess());
        EXPECT_EQ(corpse->m_color >> 24, 155u);
        EXPECT_EQ(corpse->m_curFrame, 7) << "the last frame";
        m_clock.Advance(155 * kTickMs);
        EXPECT_FALSE(corpse->OnProcess());
    });
}

} // namespace
