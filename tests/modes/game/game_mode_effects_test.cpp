// The effects the game mode starts for the packet handlers: between two actors through the
// particle manager or as a skill effect, at a place, and arrows between two points.
#include <gtest/gtest.h>

#include "actors/arrow_effect.h"
#include "actors/dummy_effect_launcher.h"
#include "actors/game_actor.h"
#include "effects/skill/tes_effect.h"
#include "game_mode_fixture.h"
#include "modes/game/game_mode.h"
#include "support/recording_effect.h"
#include "world/world.h"

namespace {

using gamemodetest::GameModeTest;

TEST_F(GameModeTest, AParticleEffectBetweenActorsIsOwnedByTheSourceAndCarriesTheTarget) {
    // These ids are recorded in place of real particle effects for the length of the test. Id 980
    // is listed because launching 539 brings it along.
    testsupport::ScopedRecordingEffects particles({539, 980, 600});
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CGameActor* source = AddActor(mode, 7, 10.0f, 20.0f);
        CGameActor* target = AddActor(mode, 9, -5.0f, 0.0f);
        // Effect 600 launches alone, while 539 is followed by 980. The parameters -1 and 5 must
        // both reach the launches unchanged.
        const struct {
            int effectId;
            int parameter;
            std::vector<int> types; // launched, in order
        } cases[] = {{600, -1, {600}}, {539, 5, {539, 980}}};
        for (const auto& c : cases) {
            // The list of launches keeps growing over the cases, so each one looks only at the
            // entries added after this count.
            const std::size_t before = testsupport::RecordingEffect::Launched().size();
            EXPECT_TRUE(mode.LaunchEffectBetween(c.effectId, source, target, c.parameter));
            const auto& launches = testsupport::RecordingEffect::Launched();
            ASSERT_EQ(launches.size() - before, c.types.size()) << c.effectId;
            for (std::size_t i = 0; i < c.types.size(); ++i) {
                const CEffect& launch = *launches[before + i];
                // A companion launch must carry the same owner, target, parameter and place as the
                // main one. The place is the source's, at 10 and 20, not the target's.
                EXPECT_EQ(launch.m_type, c.types[i]);
                EXPECT_EQ(launch.m_ownerId, 7);
                EXPECT_EQ(launch.m_targetId, 9);
                EXPECT_EQ(launch.m_param, c.parameter);
                EXPECT_FLOAT_EQ(launch.m_pos.x, 10.0f);
                EXPECT_FLOAT_EQ(launch.m_pos.z, 20.0f);
            }
        }
        EXPECT_TRUE(source->GetEffects().empty()) << "no skill effect beside the particle one";
    });
}

TEST_F(GameModeTest, ASkillEffectBetweenActorsAimsAtACopyOfTheTargetPointAndTakesTheLevel) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CGameActor* source = AddActor(mode, 7, 10.0f, 20.0f);
        CGameActor* target = AddActor(mode, 9, -5.0f, 3.0f);
        // The parameter becomes the level within limits: -1 gives 0, 5 stays 5 and 80 is held at
        // 50.
        const struct {
            int parameter;
            int level;
        } cases[] = {{-1, 0}, {5, 5}, {80, 50}};
        for (const auto& c : cases) {
            // Effects from earlier cases stay on the source, so the test counts one more each time
            // and then reads the last.
            const std::size_t before = source->GetEffects().size();
            ASSERT_TRUE(mode.LaunchEffectBetween(46, source, target, c.parameter));
            ASSERT_EQ(source->GetEffects().size(), before + 1);
            CTesEffect* effect = source->GetEffects().back();
            EXPECT_EQ(effect->m_effectId, 46);
            EXPECT_FLOAT_EQ(effect->m_targetPos.x, -5.0f);
            EXPECT_FLOAT_EQ(effect->m_targetPos.z, 3.0f);
            EXPECT_EQ(effect->m_level, c.level) << c.parameter;
        }
        // The target moving on leaves the aimed point where it was.
        target->m_pos.x = 100.0f;
        EXPECT_FLOAT_EQ(source->GetEffects().front()->m_targetPos.x, -5.0f);
    });
}

TEST_F(GameModeTest, NothingStartsBetweenMissingActorsOrForAnIdOutOfRange) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 7, 0.0f, 0.0f);
        // The object count is taken after the actor is added, so any later difference comes from
        // the launches that should have failed.
        const std::size_t objects = mode.GetWorld()->objects.size();
        EXPECT_FALSE(mode.LaunchEffectBetween(46, nullptr, actor, -1));
        EXPECT_FALSE(mode.LaunchEffectBetween(46, actor, nullptr, -1));
        // Both actors are valid here, so the negative id alone has to cause the refusal.
        EXPECT_FALSE(mode.LaunchEffectBetween(-3, actor, actor, -1));
        EXPECT_EQ(mode.GetWorld()->objects.size(), objects);
    });
}

TEST_F(GameModeTest, ALauncherAndAnArrowJoinTheWorldAndNothingIsMadeWithoutOne) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        const C3dVector at{1.0f, 2.0f, 3.0f};
        const C3dVector to{50.0f, 0.0f, 0.0f};
        // Launched before the arrow, which is why the launcher is looked for just ahead of it in
        // the object list.
        const std::uint64_t serial = mode.LaunchEffectAt(&at, 50, 20, 0);
        CArrowEffect* arrow = mode.MakeArrowEffect(&at, &to, 18.0f);
        const auto& objects = mode.GetWorld()->objects;
        ASSERT_GE(objects.size(), 2u);
        // Counted from the end because the world may already hold other objects. The size check
        // above keeps the step back inside the list.
        auto* launcher = dynamic_cast<CDummyEffectLauncher*>(*std::prev(objects.end(), 2));
        ASSERT_NE(launcher, nullptr);
        EXPECT_EQ(launcher->m_serial, serial);
        // Zero is what a launch without a world returns, so a real launcher must have another
        // serial.
        EXPECT_NE(serial, 0u);
        EXPECT_EQ(launcher->m_lifetime, 20);
        EXPECT_FLOAT_EQ(launcher->m_pos.z, 3.0f);
        EXPECT_EQ(objects.back(), arrow);
        // An arrow needs both points; without the end it gives null even though a world exists.
        EXPECT_EQ(mode.MakeArrowEffect(&at, nullptr, 18.0f), nullptr);
    });
    // A mode that was never run has no world to hold the objects, so both calls must return their
    // empty results, 0 and null, with valid points given.
    CGameMode outside;
    const C3dVector at{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(outside.LaunchEffectAt(&at, 50, 0, 0), 0u);
    EXPECT_EQ(outside.MakeArrowEffect(&at, &at, 18.0f), nullptr);
}

} // namespace
