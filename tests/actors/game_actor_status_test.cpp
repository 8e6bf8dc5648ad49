/*
 * Sends AM_STATE_CHANGE to actors inside a running game mode and checks what each status id leaves
 * behind: effects, base action, color, body override or the global darkening. After the message
 * come the status id, its on or off value and, for some ids, a level. The actor keeps its state
 * from one message to the next, so the order of the sends within a test matters. Some results live
 * in g_gameState and g_Weather, which outlast the actors.
 */
#include <gtest/gtest.h>

#include "actor_msg_fixture.h"
#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

TEST_F(ActorMsgTest, APersistentStatusKeepsOneEffectWhileOnAndRemovesEveryCopyWhenOff) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 70, 1002);
        actor->SendMsg(nullptr, AM_STATE_CHANGE, 75, 1, 0, 0);
        actor->SendMsg(nullptr, AM_STATE_CHANGE, 75, 1, 0, 0);
        EXPECT_EQ(CountEffects(*actor, 38), 1);
        // Adds a copy that did not come from the status, so switching off has to clear every
        // effect 38 and not just the one it started.
        actor->LaunchEffect(38, 0, 0, 0, 0);
        actor->SendMsg(nullptr, AM_STATE_CHANGE, 75, 0, 0, 0);
        EXPECT_EQ(CountEffects(*actor, 38), 0);

        // Two effects for one status; and a once-row removes then plays.
        actor->SendMsg(nullptr, AM_STATE_CHANGE, 165, 1, 0, 0);
        EXPECT_EQ(CountEffects(*actor, 418), 1);
        EXPECT_EQ(CountEffects(*actor, 544), 1);
        // Sent twice on purpose: after a single message the count would be 1 with or without the
        // removal.
        actor->SendMsg(nullptr, AM_STATE_CHANGE, 105, 1, 0, 0);
        actor->SendMsg(nullptr, AM_STATE_CHANGE, 105, 1, 0, 0);
        EXPECT_EQ(CountEffects(*actor, 369), 1);
    });
}

TEST_F(ActorMsgTest, StatusIdsOutsideTheTablesDoNothing) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 71, 1002);
        const std::size_t before = mode.GetWorld()->objects.size();
        // The elements share one type because a braced list in a range-for needs it. The last id
        // does not fit in 32 bits, and the value is made 64 bits wide before the shift.
        for (std::int64_t id : {std::int64_t{1}, std::int64_t{0}, std::int64_t{240}, std::int64_t{262},
                                std::int64_t{1096}, std::int64_t{1168}, std::int64_t{1} << 40}) {
            actor->SendMsg(nullptr, AM_STATE_CHANGE, id, 1, 0, 0);
        }
        EXPECT_TRUE(actor->GetEffects().empty());
        EXPECT_EQ(mode.GetWorld()->objects.size(), before);
    });
}

TEST_F(ActorMsgTest, Status29LocksTheStateUntilItIsSwitchedOff) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 72, 1002);
        actor->SendMsg(nullptr, AM_STATE_CHANGE, 29, 1, 0, 0);
        EXPECT_EQ(actor->m_baseAction, 64) << "the dead act of the state table";
        EXPECT_EQ(actor->m_isMotionFrozen, 1);
        actor->SetState(ACTOR_WALK, 1);
        EXPECT_NE(actor->m_state, ACTOR_WALK) << "locked";
        actor->SendMsg(nullptr, AM_STATE_CHANGE, 29, 0, 0, 0);
        EXPECT_EQ(actor->m_state, ACTOR_STAND);
        EXPECT_EQ(actor->m_isMotionFrozen, 0);
        // The same call as the refused one, now accepted, which shows that the lock caused the
        // refusal.
        actor->SetState(ACTOR_WALK, 1);
        EXPECT_EQ(actor->m_state, ACTOR_WALK);
    });
}

// The player's own body overrides are the game state's, so the next map's player keeps them.
TEST_F(ActorMsgTest, ThePlayersBodyOverrideOutlivesItsActor) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPlayer* player = EnsurePlayer(mode);
        player->SendMsg(nullptr, AM_STATE_CHANGE, 651, 1, 4001, 0);
        EXPECT_EQ(player->GetBodyOverride(), 4001);
        EXPECT_EQ(g_gameState.GetBodyOverride(), 4001);
        // This player receives no message, so its 4001 can only come from the shared state.
        CPlayer nextMap;
        EXPECT_EQ(nextMap.GetBodyOverride(), 4001) << "kept across maps";
        CGameActor* other = AddActor(mode, 77, 1002);
        EXPECT_EQ(other->GetBodyOverride(), -1) << "another actor keeps its own levels";
        player->SendMsg(nullptr, AM_STATE_CHANGE, 651, 0, 0, 0);
        EXPECT_EQ(g_gameState.GetBodyOverride(), -1);
    });
}

TEST_F(ActorMsgTest, SpecialStatusRows) {
    actortest::InGameMode([&](CGameMode& mode) {
        // The costume look's base job comes back when the costume is switched off.
        CGameActor* costume = AddActor(mode, 73, 4124);
        // No switching on comes first: the off message alone has to undo the look the actor was
        // added with.
        costume->SendMsg(nullptr, AM_STATE_CHANGE, 613, 0, 0, 0);
        EXPECT_EQ(costume->m_baseJob, 0);
        EXPECT_EQ(costume->m_ridingCostume, 0);

        CGameActor* stone = AddActor(mode, 74, 1002);
        stone->SendMsg(nullptr, AM_STATE_CHANGE, 416, 1, 0, 0);
        // The mask drops the top byte, which holds the alpha, and compares the color alone.
        EXPECT_EQ(stone->m_color & 0xFFFFFF, 0x404040u);
        EXPECT_EQ(stone->m_isMotionFrozen, 1);
        stone->SendMsg(nullptr, AM_STATE_CHANGE, 416, 0, 0, 0);
        EXPECT_EQ(stone->m_color & 0xFFFFFF, 0xFFFFFFu);

        // 339: exactly 1 with a value of 1..10 picks one of 758..767.
        CGameActor* counter = AddActor(mode, 75, 1002);
        // The level counts from 1, so 4 gives 758 + 4 - 1 = 761.
        counter->SendMsg(nullptr, AM_STATE_CHANGE, 339, 1, 4, 0);
        EXPECT_EQ(CountEffects(*counter, 761), 1);
        counter->SendMsg(nullptr, AM_STATE_CHANGE, 339, 1, 11, 0);
        EXPECT_EQ(CountEffects(*counter, 761), 1) << "a value outside 1..10 does nothing";
        // The level 4 is in range, but a value other than 1 removes the running effect.
        counter->SendMsg(nullptr, AM_STATE_CHANGE, 339, 2, 4, 0);
        EXPECT_EQ(CountEffects(*counter, 761), 0);

        // 435 sleeps exactly on 1; 621 sets a body override of its level.
        counter->SendMsg(nullptr, AM_STATE_CHANGE, 435, 1, 0, 0);
        EXPECT_EQ(counter->m_state, 10);
        counter->SendMsg(nullptr, AM_STATE_CHANGE, 621, 1, 4001, 0);
        EXPECT_EQ(counter->GetBodyOverride(), 4001);
        counter->SendMsg(nullptr, AM_STATE_CHANGE, 621, 0, 0, 0);
        EXPECT_EQ(counter->GetBodyOverride(), -1);

        // The dimming of 149 is the own character's only.
        CGameActor* other = AddActor(mode, 76, 1002);
        // The other actor goes first because the flag is global: after the player's message it
        // would be 1 anyway.
        other->SendMsg(nullptr, AM_STATE_CHANGE, 149, 1, 0, 0);
        EXPECT_EQ(g_Weather.isDarkening, 0);
        CPlayer* player = EnsurePlayer(mode);
        player->SendMsg(nullptr, AM_STATE_CHANGE, 149, 1, 0, 0);
        EXPECT_EQ(g_Weather.isDarkening, 1);
        player->SendMsg(nullptr, AM_STATE_CHANGE, 149, 0, 0, 0);
        EXPECT_EQ(g_Weather.isDarkening, 0);
    });
}

} // namespace
