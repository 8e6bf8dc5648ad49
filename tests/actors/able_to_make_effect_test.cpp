/*
 * Checks what an actor does with the effects it launches: they join the world's object list and
 * the actor's own list, answer lookups and messages by id, and may also fill the cast slot or the
 * circle slot. Most tests enter through WithActor, act by LaunchEffect or by Send, and then read
 * the list, the slots and the effect itself. The link between owner and effect runs both ways, so
 * the last test deletes each side first in turn. Particle effects are kept apart in the manager
 * and are reached by a message that names a sender.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actor_fixture.h"
#include "actors/game_actor.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "support/recording_effect.h"
#include "world/world.h"

namespace {

class EffectOwnerTest : public ::testing::Test {
protected:
    void SetUp() override { InitTrigTables(); }
    // The manager is one instance for the whole process, so it goes after each test; particle
    // effects left running would otherwise be found by the next test's queries.
    void TearDown() override { CEffectMgr::DestroyInstance(); }

    // Runs the body with an actor in the game mode's world.
    void WithActor(const std::function<void(CGameMode&, CGameActor&)>& body) {
        // A failed ASSERT inside this lambda returns from the lambda only: the body is skipped,
        // but the game mode still ends in the usual way.
        actortest::InGameMode([&](CGameMode& mode) {
            ASSERT_NE(mode.GetWorld(), nullptr);
            auto* actor = new CGameActor;
            actor->m_id = 5;
            actor->m_pos = C3dVector{10.0f, 1.0f, 20.0f};
            // The actor is not deleted here, because the world's lists take the raw pointer. It
            // has to be in them before the body runs, as a launch by an actor without a world
            // gives null.
            mode.GetWorld()->objects.push_back(actor);
            mode.GetWorld()->actors.push_back(actor);
            body(mode, *actor);
        });
    }
    // Keeps the order of the owner's list, so a comparison checks order and duplicates as well as
    // membership.
    static std::vector<int> Ids(const CAbleToMakeEffect& owner) {
        std::vector<int> ids;
        for (const CTesEffect* effect : owner.GetEffects()) {
            ids.push_back(effect->m_effectId);
        }
        return ids;
    }
    // The first argument is 64 bits wide because some messages carry an address in it; the query
    // test passes a pointer to an int this way.
    static void Send(CAbleToMakeEffect& owner, int message, std::int64_t a1, std::int64_t a2 = 0,
                     CGameObject* sender = nullptr) {
        owner.SendMsg(sender, message, a1, a2, 0, 0);
    }

    testsupport::ClientEnv m_env;
};

TEST_F(EffectOwnerTest, ALaunchedEffectJoinsTheWorldAtTheTurnedOffset) {
    WithActor([](CGameMode& mode, CGameActor& actor) {
        // The offset (10, 2, 0) turned by 90 degrees becomes (0, 2, 10): the x part moves to z and
        // the height stays. The actor's own position (10, 1, 20) is not added to it. The turned
        // parts are compared with a tolerance because they come from trigonometry.
        CTesEffect* effect = actor.LaunchEffect(300, 10.0f, 2.0f, 0.0f, 90.0f);
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(effect->m_targetPos.x, 0.0f, 1e-4);
        EXPECT_FLOAT_EQ(effect->m_targetPos.y, 2.0f);
        EXPECT_NEAR(effect->m_targetPos.z, 10.0f, 1e-4);
        EXPECT_FLOAT_EQ(effect->m_pos.z, actor.m_pos.z) << "placed at the owner; the turned offset is its target point";
        EXPECT_EQ(effect->GetOwner(), &actor);
        const auto& objects = mode.GetWorld()->objects;
        EXPECT_NE(std::find(objects.begin(), objects.end(), effect), objects.end());
        EXPECT_TRUE(actor.HasEffect(300));
        EXPECT_TRUE(actor.HasEffectObject(effect));
        EXPECT_EQ(actor.FindEffect(301), nullptr);
    });
}

TEST_F(EffectOwnerTest, IdsOutOfRangeAndThePlayerOnlyEffectStartNothing) {
    WithActor([](CGameMode&, CGameActor& actor) {
        EXPECT_EQ(actor.LaunchEffect(-1, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(actor.LaunchEffect(60001, 0, 0, 0, 0), nullptr);
        // Ids run up to and including 60000; 60001 and -1 give null.
        EXPECT_NE(actor.LaunchEffect(60000, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(actor.LaunchEffect(166, 0, 0, 0, 0), nullptr);
        actor.m_isPlayerChar = 1;
        // The same call with id 166 gave null just before, so the player flag alone makes the
        // difference.
        EXPECT_NE(actor.LaunchEffect(166, 0, 0, 0, 0), nullptr);
        // Effect 166 leaves this flag at 0, which shows that it is the launch of 127 that sets it.
        EXPECT_EQ(actor.m_hasEffect127, 0);
        EXPECT_NE(actor.LaunchEffect(127, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(actor.m_hasEffect127, 1);
    });
    // Built after WithActor has returned and the game mode is gone, and never put in a list, so
    // the launch has no world to add to.
    CGameActor outside;
    EXPECT_EQ(outside.LaunchEffect(10, 0, 0, 0, 0), nullptr) << "no world to own it";
}

TEST_F(EffectOwnerTest, RemovingAnIdTakesTheOldestInstanceOnly) {
    WithActor([](CGameMode&, CGameActor& actor) {
        CTesEffect* first = actor.LaunchEffect(40, 0, 0, 0, 0);
        CTesEffect* second = actor.LaunchEffect(40, 0, 0, 0, 0);
        // Both instances have id 40, so the id alone cannot tell them apart; the one launched
        // first is taken.
        Send(actor, AM_REMOVE_EFFECT, 40);
        EXPECT_FALSE(actor.HasEffectObject(first));
        EXPECT_TRUE(actor.HasEffectObject(second));
        EXPECT_EQ(first->GetOwner(), nullptr) << "told that its owner let it go";
        // Removal cuts the link but does not free the effect, which the world still holds. That is
        // why it can be stepped by hand here.
        EXPECT_FALSE(first->OnProcess()) << "and ends at its next step";
        // No effect has id 41, so the message changes nothing and the second 40 stays.
        Send(actor, AM_REMOVE_EFFECT, 41);
        EXPECT_EQ(Ids(actor), (std::vector<int>{40}));
    });
}

TEST_F(EffectOwnerTest, TheCastSlotLaunchesOrOnlySetsTheDuration) {
    WithActor([](CGameMode&, CGameActor& actor) {
        // The first argument is the effect id and the second the duration. With the slot empty, id
        // 0 is launched like another id.
        Send(actor, AM_SHOW_CAST_EFFECT, 0, 30);
        ASSERT_NE(actor.m_castEffect, nullptr);
        CTesEffect* zero = actor.m_castEffect;
        EXPECT_EQ(zero->GetDuration(), 30);
        Send(actor, AM_SHOW_CAST_EFFECT, 0, 45);
        EXPECT_EQ(actor.m_castEffect, zero) << "id 0 with the slot filled only sets the duration";
        EXPECT_EQ(zero->GetDuration(), 45);
        EXPECT_EQ(Ids(actor), (std::vector<int>{0}));

        CTesEffect* earlier = actor.LaunchEffect(60, 0, 0, 0, 0);
        // A nonzero id replaces what the slot holds: the instance launched directly is dropped,
        // and a new one of id 60 takes the slot with duration 90.
        Send(actor, AM_SHOW_CAST_EFFECT, 60, 90);
        EXPECT_FALSE(actor.HasEffectObject(earlier)) << "the earlier instance of the id goes";
        ASSERT_NE(actor.m_castEffect, nullptr);
        EXPECT_EQ(actor.m_castEffect->m_effectId, 60);
        EXPECT_EQ(actor.m_castEffect->GetDuration(), 90);

        // Kept aside because the end message sets the slot to null, and the list still has to be
        // searched for this effect.
        CTesEffect* cast = actor.m_castEffect;
        Send(actor, AM_END_CAST_EFFECT, 0);
        EXPECT_EQ(actor.m_castEffect, nullptr);
        EXPECT_FALSE(actor.HasEffectObject(cast));

        Send(actor, AM_SHOW_CAST_CIRCLE, 70, 12);
        ASSERT_NE(actor.m_castCircle, nullptr);
        CTesEffect* circle = actor.m_castCircle;
        // Unlike the cast slot, a filled circle slot ignores even a new nonzero id: 71 is not
        // launched, and only the duration moves from 12 to 13.
        Send(actor, AM_SHOW_CAST_CIRCLE, 71, 13);
        EXPECT_EQ(actor.m_castCircle, circle);
        EXPECT_EQ(circle->m_effectId, 70);
        EXPECT_EQ(circle->GetDuration(), 13);
        Send(actor, AM_REMOVE_EFFECT, 70);
        EXPECT_EQ(actor.m_castCircle, nullptr) << "a slot never keeps an effect that left the list";
    });
}

TEST_F(EffectOwnerTest, QueriesLookAtParticleEffectsOnlyWithASender) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    // The manager can launch id 500 only once a type is registered for it, so this comes before
    // the launch below.
    ASSERT_TRUE(testsupport::RegisterRecordingType(500));
    WithActor([](CGameMode&, CGameActor& actor) {
        CGameActor sender;
        sender.m_id = 9;
        // Launched for id 9, the sender, and not for the actor, whose id is 5. The actor's own
        // list stays empty until its own launch further down.
        ASSERT_NE(CEffectMgr::GetInstance()->LaunchEffect(9, 500, 0.0f, 0.0f, 0.0f, 0, -1), nullptr);
        int id = 500;
        // The int is both question and answer: it goes in as the id and is set to -1 when the
        // effect is found. Otherwise it keeps its value, so it has to be set back to 500 after a
        // hit.
        Send(actor, AM_QUERY_EFFECT, reinterpret_cast<std::intptr_t>(&id), 0, &sender);
        EXPECT_EQ(id, -1) << "the sender's particle effect runs";
        id = 500;
        Send(actor, AM_QUERY_EFFECT, reinterpret_cast<std::intptr_t>(&id));
        EXPECT_EQ(id, 500) << "without a sender the attached list is searched";
        actor.LaunchEffect(500, 0, 0, 0, 0);
        Send(actor, AM_QUERY_EFFECT, reinterpret_cast<std::intptr_t>(&id));
        EXPECT_EQ(id, -1);

        Send(actor, AM_REMOVE_EFFECT, 500, 0, &sender);
        EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(9, 500), nullptr) << "the particle effect stops";
        EXPECT_TRUE(actor.HasEffect(500)) << "the attached one stays";
    });
}

TEST_F(EffectOwnerTest, AMessageForAnIdReachesEveryEffectOfThatId) {
    WithActor([](CGameMode&, CGameActor& actor) {
        CTesEffect* a = actor.LaunchEffect(735, 0, 0, 0, 0);
        CTesEffect* b = actor.LaunchEffect(735, 0, 0, 0, 0);
        CTesEffect* other = actor.LaunchEffect(736, 0, 0, 0, 0);
        for (CTesEffect* effect : {a, b, other}) {
            // The message ends in the effect's current primitive, so each effect is given one by
            // hand first.
            effect->m_curPrim = effect->LaunchPrim(0, C3dVector{0.0f, 0.0f, 0.0f});
            ASSERT_NE(effect->m_curPrim, nullptr);
        }
        // The value 7 lands in the submode of both 735 effects, while 736 keeps 0.
        Send(actor, AM_TO_EFFECT, 735, 7);
        EXPECT_EQ(a->m_curPrim->m_subMode, 7);
        EXPECT_EQ(b->m_curPrim->m_subMode, 7);
        EXPECT_EQ(other->m_curPrim->m_subMode, 0);
    });
}

TEST_F(EffectOwnerTest, NeitherSideKeepsADanglingPointerWhicheverIsDeletedFirst) {
    WithActor([](CGameMode& mode, CGameActor& actor) {
        // Each world step below is a frame with one logic tick.
        // Effects without a routine of their own, so only their durations end them.
        const DWORD ticksBefore = g_logicTicksDue;
        // The tick count is a global that the world step reads, so the old value is put back at
        // the end for later tests.
        g_logicTicksDue = 1;
        CTesEffect* effect = actor.LaunchEffect(17, 0, 0, 0, 0);
        effect->SetDuration(2);
        CTesEffect* slot = nullptr;
        Send(actor, AM_SHOW_CAST_EFFECT, 13, 2);
        slot = actor.m_castEffect;
        ASSERT_NE(slot, nullptr);
        // The world steps both effects to their end and deletes them: each tells the owner.
        mode.GetWorld()->OnProcess();
        // Both durations are 2, so the second step ends both effects. The local pointers to them
        // are stale from here on and must not be followed.
        mode.GetWorld()->OnProcess();
        EXPECT_TRUE(actor.GetEffects().empty());
        EXPECT_EQ(actor.m_castEffect, nullptr);

        // An effect deleted without its step tells its owner too.
        CTesEffect* removed = actor.LaunchEffect(27, 0, 0, 0, 0);
        mode.GetWorld()->RemoveObject(removed);
        EXPECT_TRUE(actor.GetEffects().empty());

        // The owner goes first: its effect is let go and ends at its next step.
        auto* owner = new CGameActor;
        mode.GetWorld()->objects.push_back(owner);
        CTesEffect* orphan = owner->LaunchEffect(28, 0, 0, 0, 0);
        mode.GetWorld()->RemoveObject(owner);
        EXPECT_EQ(orphan->GetOwner(), nullptr);
        // Counted after the owner has left, so the drop by one in the next step can only be the
        // orphaned effect.
        const std::size_t before = mode.GetWorld()->objects.size();
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(mode.GetWorld()->objects.size(), before - 1);
        g_logicTicksDue = ticksBefore;
    });
}

} // namespace
