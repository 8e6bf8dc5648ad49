/*
 * Sends actor messages to CGameActor objects and checks what they leave behind: fields, slot
 * sprites, effects, states and the messages passed on to others. Most tests run inside
 * actortest::InGameMode, add actors with AddActor, call SendMsg, and then read the actor, the
 * sprites found by Sprites and the messages logged by Sent. Records travel as addresses in the
 * integer arguments. Ended sprites and queued hits need a further step, a world or actor
 * OnProcess, before they take effect. The tint and casting pose tests build their actors directly,
 * without a mode.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

// Message arguments are integers, so a record is passed as its address and has to outlive the
// SendMsg call. The parameter is const, but the spawn handler writes back into the record, so a
// record used for spawning must not itself be declared const.
std::intptr_t Addr(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

// The braces zero every field first, so a test sets only the extra fields it looks at, such as
// areaX or the guild halves. The speed of 200 is the value the spawn test expects back in
// m_moveSpeed.
SActorEntryRecord Entry(int id, int job, int cellX, int cellY, int dir, std::int32_t optionBits) {
    SActorEntryRecord record{};
    record.id = id;
    record.job = job;
    record.cellX = cellX;
    record.cellY = cellY;
    record.dir = dir;
    record.speed = 200;
    record.optionBits = optionBits;
    return record;
}

TEST_F(ActorMsgTest, ASpawnPlacesTheActorOnItsCellAndMountsItsJobInTheRecord) {
    actortest::InGameMode([&](CGameMode& mode) {
        // The actor starts with id -1 and job 0, so the id 77 checked below can only have come
        // from the record.
        CGameActor* actor = AddActor(mode, -1, 0);
        // Job 7 together with option bit 5 becomes job 13. The handler changes the caller's record
        // and not just the actor, so code that reads the record after the call sees 13.
        SActorEntryRecord record = Entry(77, 7, 10, 12, 2, 1 << 5);
        record.areaX = 3;
        record.entryValue = 9;
        actor->SendMsg(nullptr, AM_ENTRY_SPAWN, Addr(&record), 1, 0, 0);
        EXPECT_EQ(actor->m_id, 77);
        EXPECT_EQ(record.job, 13) << "the mounted variant is written back into the record";
        float x = 0.0f;
        float z = 0.0f;
        // The expected position comes from the mode's own conversion of cell (10, 12), not from
        // fixed numbers, so the check holds for whatever ground the fixture sets up.
        mode.CellToWorld(10, 12, &x, &z);
        EXPECT_FLOAT_EQ(actor->m_pos.x, x);
        EXPECT_FLOAT_EQ(actor->m_pos.z, z);
        // Direction 2 in the record has to end up as an angle of 270 degrees.
        EXPECT_FLOAT_EQ(actor->m_angle, 270.0f);
        EXPECT_EQ(actor->m_cellX, 10);
        EXPECT_EQ(actor->m_areaX, 3);
        EXPECT_EQ(actor->m_entryValue, 9);
        EXPECT_EQ(actor->m_moveSpeed, 200);
        // The arrival kind is the second message argument, 1 in the call above. The alpha byte is
        // 0x44, 68 of 255, while the three colour bytes stay full white.
        EXPECT_EQ(actor->m_color, 0x44FFFFFFu) << "arrival 1 is translucent";

        // Arrival 2 plays effect 344 unless the option bits hide the actor.
        const struct {
            std::int32_t bits;
            int effects;
        } cases[] = {{0, 1}, {1 << 6, 0}};
        // Each pass adds a new actor because effects are counted per actor: an effect 344 left
        // from the first case would spoil the expected 0 of the second, where bit 6 is set.
        for (const auto& c : cases) {
            CGameActor* arriving = AddActor(mode, -1, 0);
            SActorEntryRecord spawn = Entry(78, 1002, 5, 5, 0, c.bits);
            arriving->SendMsg(nullptr, AM_ENTRY_SPAWN, Addr(&spawn), 2, 0, 0);
            EXPECT_EQ(CountEffects(*arriving, 344), c.effects) << c.bits;
        }
        // A null record changes nothing.
        actor->SendMsg(nullptr, AM_ENTRY_SPAWN, 0, 0, 0, 0);
        // A move message takes a record address as well, so zero has to be tolerated here just as
        // for the spawn.
        actor->SendMsg(nullptr, AM_ENTRY_MOVE, 0, 0, 0, 0);
        EXPECT_EQ(actor->m_id, 77);
    });
}

// The high half moves up 16 bits and the low half fills the rest: (0x1 << 16) | 0x2345 = 0x12345.
// The joined id and the emblem version go into the record's ordinary guild fields, and the actor
// must report the same values.
TEST_F(ActorMsgTest, AJob722TakesItsGuildFromTheTwoHalvesOfTheRecord) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* flag = AddActor(mode, -1, 0);
        SActorEntryRecord record = Entry(90, 722, 4, 4, 0, 0);
        record.guildHigh722 = 0x1;
        record.guildLow722 = 0x2345;
        record.emblemVersion722 = 6;
        flag->SendMsg(nullptr, AM_ENTRY_SPAWN, Addr(&record), 0, 0, 0);
        EXPECT_EQ(record.guildId, 0x12345);
        EXPECT_EQ(record.emblemVersion, 6);
        EXPECT_EQ(flag->GetGuildId(), 0x12345);
        EXPECT_EQ(flag->GetEmblemVersion(), 6);
        // This has to be an ASSERT, since calling back() on an empty list on the next line would
        // be undefined.
        ASSERT_FALSE(Sent(126).empty()) << "the missing emblem is requested";
        EXPECT_EQ(Sent(126).back().a, 0x12345);
    });
}

TEST_F(ActorMsgTest, EmotionsAboveNinetyTwoOnlyTellTheModeAndThePersistentOneIsShownOnce) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 50, 1002);
        // 93 is the first value above the limit. No sprite appears, yet the mode still has to hear
        // that the request is done.
        actor->SendMsg(nullptr, AM_EMOTION, 93, 0, 0, 0);
        EXPECT_TRUE(Sprites(mode).empty());
        EXPECT_EQ(Sent(MM_EMOTION_REQUEST_DONE).size(), 1u);

        actor->SendMsg(nullptr, AM_EMOTION, 92, 0, 0, 0);
        EXPECT_EQ(Sprites(mode).size(), 1u) << "emotion 92 shows";
        // Emotion 92 is an ordinary one: it leaves the slot empty, so the slot tells only whether
        // the persistent emotion 34 is showing.
        EXPECT_EQ(actor->GetSlot(SLOT_EMOTION), nullptr);

        actor->SendMsg(nullptr, AM_EMOTION, 34, 0, 0, 0);
        CMsgEffect* persistent = actor->GetSlot(SLOT_EMOTION);
        ASSERT_NE(persistent, nullptr);
        EXPECT_EQ(persistent->m_owner, actor);
        actor->SendMsg(nullptr, AM_EMOTION, 34, 0, 0, 0);
        // The two sprites are one from emotion 92 and one from the first emotion 34. The second 34
        // finds the slot filled and adds neither a sprite nor an attached text.
        EXPECT_EQ(Sprites(mode).size(), 2u) << "a second emotion 34 while shown does nothing";
        EXPECT_EQ(actor->GetAttachedTexts().size(), 2u);

        // Removal takes away just the persistent sprite: the attached texts go from 2 to 1, and
        // the one left belongs to emotion 92. The slot must be empty afterwards, or the next
        // emotion 34 would be ignored as already shown.
        actor->SendMsg(nullptr, AM_REMOVE_PERSISTENT_EMOTION, 0, 0, 0, 0);
        EXPECT_EQ(actor->GetSlot(SLOT_EMOTION), nullptr) << "its end notice clears the slot";
        EXPECT_EQ(actor->GetAttachedTexts().size(), 1u);
        actor->SendMsg(nullptr, AM_EMOTION, 34, 0, 0, 0);
        EXPECT_NE(actor->GetSlot(SLOT_EMOTION), nullptr) << "shown again after the removal";
    });
}

TEST_F(ActorMsgTest, ASlotHoldsOneSpriteAndTheHideMessageEndsItOnTheNextWorldStep) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 51, 1002);
        actor->SendMsg(nullptr, AM_SHOW_STUN, 0, 0, 0, 0);
        actor->SendMsg(nullptr, AM_SHOW_STUN, 0, 0, 0, 0);
        ASSERT_EQ(Sprites(mode).size(), 1u);
        // The pointer is kept because the hide message empties the slot, after which the actor no
        // longer leads to this sprite.
        CMsgEffect* stun = actor->GetSlot(SLOT_STUN);
        ASSERT_NE(stun, nullptr);
        EXPECT_EQ(stun->m_sheetKind, 8);

        // Hiding detaches the sprite and marks it ended but does not delete it, so stun can still
        // be read just below. Once the world step has run the pointer dangles and must not be
        // used.
        actor->SendMsg(nullptr, AM_HIDE_STUN, 0, 0, 0, 0);
        EXPECT_EQ(actor->GetSlot(SLOT_STUN), nullptr);
        EXPECT_EQ(stun->m_ended, 1);
        mode.GetWorld()->OnProcess();
        EXPECT_TRUE(Sprites(mode).empty()) << "the world deletes the detached sprite";
        EXPECT_TRUE(actor->GetAttachedTexts().empty());

        // One-shot sprites take no slot: each message makes one.
        actor->SendMsg(nullptr, AM_CRITICAL_MARK, 0, 0, 0, 0);
        actor->SendMsg(nullptr, AM_CRITICAL_MARK, 0, 0, 0, 0);
        EXPECT_EQ(Sprites(mode).size(), 2u);
    });
}

TEST_F(ActorMsgTest, SleepEntersStateTenAndItsHideReturnsToThePreviousState) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 52, 1002);
        // State 6 is set first so that a true return can be told from a fall back to the default:
        // the states run 6, 10, 6.
        actor->SetState(6, 1);
        actor->SendMsg(nullptr, AM_SHOW_SLEEP, 0, 0, 0, 0);
        EXPECT_EQ(actor->m_state, 10);
        actor->SendMsg(nullptr, AM_HIDE_SLEEP, 0, 0, 0, 0);
        EXPECT_EQ(actor->m_state, 6);
        // The actor has slept once already, so a hide that restored the remembered state without
        // checking for a shown sleep would put it back into 6 instead of leaving it at 0.
        actor->SetState(0, 1);
        actor->SendMsg(nullptr, AM_HIDE_SLEEP, 0, 0, 0, 0);
        EXPECT_EQ(actor->m_state, 0) << "no sleep shown: nothing changes";
    });
}

TEST_F(ActorMsgTest, HiddenActorsGetFrozenSpritesThatAreNotDrawnButTheOwnCharacterSeesItsOwn) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* other = AddActor(mode, 53, 1002);
        // Bit 2 of the effect state hides the actor. The frozen sprite is still created and takes
        // its slot; only its draw flag is 0, so the slot alone does not tell whether something is
        // visible.
        other->m_effectState = 1u << 2;
        other->SendMsg(nullptr, AM_SHOW_FROZEN, 0, 0, 0, 0);
        other->SendMsg(nullptr, AM_SHOW_CURSE, 0, 0, 0, 0);
        ASSERT_NE(other->GetSlot(SLOT_FROZEN), nullptr);
        EXPECT_EQ(other->GetSlot(SLOT_FROZEN)->m_drawEnabled, 0);
        EXPECT_EQ(other->GetSlot(SLOT_CURSE)->m_drawEnabled, 1) << "other slots pass 1";

        // The own character is recognised by its actor id being equal to the account id, so the
        // account id is set before the message is sent.
        g_gameState.m_accountId = 54;
        CGameActor* self = AddActor(mode, 54, 1);
        self->m_effectState = 1u << 2;
        self->SendMsg(nullptr, AM_SHOW_FROZEN, 0, 0, 0, 0);
        EXPECT_EQ(self->GetSlot(SLOT_FROZEN)->m_drawEnabled, 1);
    });
}

TEST_F(ActorMsgTest, CompanionAndMountKindsComeFromTheirTables) {
    struct Case {
        int job;
        int cartType;
        int message;
        int slot;
        int kind; // -1: nothing shown
    };
    // The kind depends on the job as well as the cart type: cart type 3 gives 27 for job 4023 but
    // 17 for job 5. Cart types -1 and 14 have no cart sprite for job 5, and job 4001 has no warg.
    const Case cases[] = {
        {4050, 0, AM_SHOW_FALCON, SLOT_COMPANION, 32}, {4013, 0, AM_SHOW_FALCON, SLOT_COMPANION, 14},
        {4012, 0, AM_SHOW_FALCON, SLOT_COMPANION, 23}, {11, 0, AM_SHOW_FALCON, SLOT_COMPANION, 14},
        {4023, 3, AM_SHOW_CART, SLOT_MOUNT, 27},       {5, 3, AM_SHOW_CART, SLOT_MOUNT, 17},
        {23, 7, AM_SHOW_CART, SLOT_MOUNT, 21},         {4045, 7, AM_SHOW_CART, SLOT_MOUNT, 30},
        {5, 14, AM_SHOW_CART, SLOT_MOUNT, -1},         {5, -1, AM_SHOW_CART, SLOT_MOUNT, -1},
        {4056, 0, AM_SHOW_WARG, SLOT_MOUNT, 35},       {4098, 0, AM_SHOW_WARG, SLOT_MOUNT, 42},
        {4001, 0, AM_SHOW_WARG, SLOT_MOUNT, -1},
    };
    actortest::InGameMode([&](CGameMode& mode) {
        int id = 100;
        for (const Case& c : cases) {
            // Every case gets its own actor and id, so a slot filled by one case cannot hide a
            // missing sprite in the next.
            CGameActor* actor = AddActor(mode, ++id, c.job);
            actor->m_cartType = c.cartType;
            actor->SendMsg(nullptr, c.message, 0, 0, 0, 0);
            const CMsgEffect* sprite = actor->GetSlot(c.slot);
            // A null sprite is turned into -1, which lets a single comparison cover both the shown
            // and the empty cases without touching a null pointer.
            EXPECT_EQ(sprite != nullptr ? sprite->m_sheetKind : -1, c.kind) << c.job << " " << c.cartType;
        }
        CGameActor* falconer = AddActor(mode, ++id, 11);
        falconer->SendMsg(nullptr, AM_SHOW_FALCON, 0, 0, 0, 0);
        EXPECT_FLOAT_EQ(falconer->GetSlot(SLOT_COMPANION)->m_speedFactor, 6.0f);

        CGameActor* hidden = AddActor(mode, ++id, 5);
        // Bit 1 alone is enough to stop the cart, so the slot stays empty; this differs from the
        // frozen sprite, which is made but not drawn.
        hidden->m_effectState = 1u << 1;
        hidden->SendMsg(nullptr, AM_SHOW_CART, 0, 0, 0, 0);
        EXPECT_EQ(hidden->GetSlot(SLOT_MOUNT), nullptr) << "no cart while hiding";
    });
}

TEST_F(ActorMsgTest, DyingWaitsForThePendingHitsOfMonstersButNotOfPlayerCharacters) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* monster = AddActor(mode, 60, 1002);
        SHitRecord later{};
        // The show time lies far ahead and the clock is not moved that far in this test, so these
        // hits stay pending throughout.
        later.showTime = m_clock.Now() + 100000;
        for (int i = 0; i < 3; ++i) {
            monster->SendMsg(nullptr, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&later), 0, 0, 0);
        }
        // With hits pending, the vanish message only notes the death in m_dieAfterHits, and the
        // state must not change yet.
        monster->SendMsg(nullptr, AM_VANISH_DEAD, 0, 0, 0, 0);
        EXPECT_NE(monster->m_state, ACTOR_DEAD);
        EXPECT_EQ(monster->m_dieAfterHits, 1);
        // An attack motion message on its own must not bring the postponed death forward while
        // hits remain queued.
        monster->SendMsg(nullptr, AM_ATTACK_MOTION, 0, 0, 0, 0);
        EXPECT_NE(monster->m_state, ACTOR_DEAD) << "three hits still wait";
        CGameActor* last = AddActor(mode, 64, 1002);
        SHitRecord swing{};
        swing.targetId = 64;
        swing.kind = AM_ATTACK_MOTION;
        swing.showTime = m_clock.Now() + 50;
        last->SendMsg(nullptr, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&swing), 0, 0, 0);
        last->SendMsg(nullptr, AM_VANISH_DEAD, 0, 0, 0, 0);
        EXPECT_NE(last->m_state, ACTOR_DEAD);
        // The clock moves by exactly the 50 the swing was given, so this also fixes the boundary:
        // a record is due when its show time equals the current time. OnProcess then delivers the
        // swing, the queue is empty and the noted death takes place.
        m_clock.Advance(50);
        last->OnProcess();
        EXPECT_EQ(last->m_state, ACTOR_DEAD) << "falls with its last queued swing";

        CGameActor* player = AddActor(mode, 61, 1);
        for (int i = 0; i < 3; ++i) {
            player->SendMsg(nullptr, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&later), 0, 0, 0);
        }
        // The player has the same three pending hits as the monster, yet enters the dead state at
        // once.
        player->SendMsg(nullptr, AM_VANISH_DEAD, 0, 0, 0, 0);
        EXPECT_EQ(player->m_state, ACTOR_DEAD);

        // An actor counts as the own mercenary when its id equals m_mercId. Its vanish message
        // also clears the pending move command, here from 1 to 0.
        g_gameState.m_mercId = 62;
        g_gameState.m_mercCommand.moveFlag = 1;
        CGameActor* mercenary = AddActor(mode, 62, 6017);
        mercenary->SendMsg(nullptr, AM_VANISH_DEAD, 0, 0, 0, 0);
        EXPECT_NE(mercenary->m_state, ACTOR_DEAD) << "the own mercenary takes no dead state";
        EXPECT_EQ(g_gameState.m_mercCommand.moveFlag, 0);

        // A click action on an actor was under way when it fell: rising again drops it.
        mode.m_actionPending = 1;
        // The target is the fallen player's own id, 61, and it must still be there after the
        // resurrection.
        mode.m_attackTargetId = 61;
        player->SendMsg(nullptr, AM_RESURRECT, 0, 0, 0, 0);
        EXPECT_EQ(player->m_state, ACTOR_STAND);
        EXPECT_EQ(player->m_isLying, 0);
        EXPECT_EQ(mode.m_actionPending, 0);
        EXPECT_EQ(mode.m_attackTargetId, 61u) << "only the pending action is cleared";
    });
}

TEST_F(ActorMsgTest, TintSavesTheColourOnceUntilItIsCleared) {
    CGameActor actor;
    actor.m_color = 0x80112233;
    // The three arguments are the colour parts: 10, 20, 30 are 0x0A, 0x14, 0x1E. Alpha becomes
    // 0xFF even though the actor had 0x80 before.
    actor.SendMsg(nullptr, AM_SET_TINT, 10, 20, 30, 0);
    EXPECT_EQ(actor.m_color, 0xFF0A141Eu);
    EXPECT_EQ(actor.m_isTinted, 1);
    actor.SendMsg(nullptr, AM_SET_TINT, 1, 2, 3, 0);
    // The saved colour is kept as bytes in the order alpha, red, green, blue, so 0x80112233 is
    // stored as 80 11 22 33 whatever the byte order of the machine. The second tint must not
    // overwrite it, because the actor is already tinted.
    const BYTE first[4] = {0x80, 0x11, 0x22, 0x33};
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), actor.m_savedColor)) << "the first colour is kept";
    actor.SendMsg(nullptr, AM_CLEAR_TINT, 0, 0, 0, 0);
    EXPECT_EQ(actor.m_isTinted, 0);
    EXPECT_EQ(actor.m_color, 0xFF010203u) << "clearing leaves the colour word";
    // Clearing dropped the tinted flag but left the colour at 0xFF010203, so this tint counts as a
    // first one again and saves that colour, not the original 0x80112233.
    actor.SendMsg(nullptr, AM_SET_TINT, 4, 5, 6, 0);
    const BYTE second[4] = {0xFF, 0x01, 0x02, 0x03};
    EXPECT_TRUE(std::equal(std::begin(second), std::end(second), actor.m_savedColor));
}

TEST_F(ActorMsgTest, IdsBeyondTheTableAndEffectIdsGoToTheEffectOwner) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 63, 1002);
        actor->SendMsg(nullptr, AM_SHADOW_EFFECT_ON, 0, 0, 0, 0);
        EXPECT_EQ(CountEffects(*actor, 790), 1);
        actor->SendMsg(nullptr, AM_SHADOW_EFFECT_OFF, 0, 0, 0, 0);
        EXPECT_EQ(CountEffects(*actor, 790), 0) << "140 removes it through the effect owner";
        const int state = actor->m_state;
        // The low 32 bits of this id equal AM_DIE. If the id were narrowed to 32 bits before the
        // lookup the actor would die, so the unchanged state proves that the full 64 bits are
        // compared. The shift is done on a 64-bit 1 because shifting a 32-bit int by 32 is
        // undefined.
        actor->SendMsg(nullptr, (std::int64_t{1} << 32) | AM_DIE, 0, 0, 0, 0);
        actor->SendMsg(nullptr, 154, 0, 0, 0, 0);
        EXPECT_EQ(actor->m_state, state);
        // An ordinary id sent after the two ignored ones is still handled.
        actor->SendMsg(nullptr, AM_SET_TARGET, 44, 0, 0, 0);
        EXPECT_EQ(actor->m_targetId, 44);
    });
}

TEST_F(ActorMsgTest, TheCastingPoseUsesTheSecondAttackActWhenTheWeaponSaysSo) {
    // Overriding GetHandItems lets the test choose the weapon directly, with no equipment to set
    // up.
    struct Archer : CGameActor {
        long long weapon = 1;
        long long GetHandItems() override { return weapon; }
    };
    Archer archer;
    archer.SetSprite("actor.spr");
    archer.SetAction("actor.act");
    archer.SetJob(3);
    archer.SetState(ACTOR_CASTING, 1);
    EXPECT_EQ(archer.m_baseAction, 88);
    Archer bow;
    // Weapon and job are set before the casting state is entered, as the action is checked right
    // after that. For job 3, weapon 1 gives base action 88 and weapon 11 gives 80.
    bow.weapon = 11;
    bow.SetJob(3);
    bow.SetState(ACTOR_CASTING, 1);
    EXPECT_EQ(bow.m_baseAction, 80);
}

TEST_F(ActorMsgTest, TheOwnGuildIsThePlayersActorGuild) {
    actortest::InGameMode([&](CGameMode& mode) {
        // The player has to exist before GetPlayer is dereferenced below, hence the ASSERT.
        ASSERT_NE(EnsurePlayer(mode), nullptr);
        mode.GetPlayer()->m_guildId = 5;
        EXPECT_TRUE(CGameState::IsOwnGuildId(5));
        EXPECT_FALSE(CGameState::IsOwnGuildId(6));
        // Here both guild ids are 0, so a bare comparison would say yes. Zero has to be ruled out
        // separately.
        mode.GetPlayer()->m_guildId = 0;
        EXPECT_FALSE(CGameState::IsOwnGuildId(0)) << "no guild is nobody's guild";
    });
    EXPECT_FALSE(CGameState::IsOwnGuildId(5)) << "no player without a game mode";
}

} // namespace
