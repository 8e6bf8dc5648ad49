/*
 * Checks CMsgEffect, the sprites that show digits, miss and critical marks, curses, carts and
 * emotions around an actor. Some tests build a sprite directly with MakeSprite, while others send
 * the owner a message and look at what it attached. Time moves through the fake clock and steps
 * run through OnProcess, on the sprite or on the world. Much of the checking concerns the link
 * between sprite and owner: which of the two may go first, and what the other does then.
 */
#include <gtest/gtest.h>

#include "actor_msg_fixture.h"
#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

constexpr DWORD kTickMs = 24;

// A sprite of the behaviour kind set up at the point, kept in the world.
CMsgEffect* MakeSprite(CGameMode& mode, int kind, const C3dVector& at, std::int64_t act = 0) {
    // Static, because its address travels in the launch message and so stays valid after this
    // function returns.
    static const SSpriteNames names{"actor.spr", "actor.act"};
    auto* sprite = new CMsgEffect;
    // The kind is sent ahead of the launch, so the sprite already knows its behaviour when the
    // launch message arrives.
    sprite->SendMsg(nullptr, AM_SET_OWNER, 0, kind, 0, 0);
    sprite->SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(&at),
                    reinterpret_cast<std::intptr_t>(&names), act, 0);
    // From here the world holds the sprite; the tests never delete it themselves.
    mode.GetWorld()->objects.push_back(sprite);
    return sprite;
}

TEST_F(ActorMsgTest, ADigitShowsItsFrameAndAHoppingDigitShrinksAndEndsAfterSeventyTicks) {
    actortest::InGameMode([&](CGameMode& mode) {
        const C3dVector at{10.0f, 0.0f, 10.0f};
        const struct {
            int digit;
            // Digits 0 to 9 are frame numbers: 7 shows frame 7, while the out-of-range 12 and -1
            // both fall back to frame 0.
            int frame;
        } digits[] = {{7, 7}, {12, 0}, {-1, 0}};
        for (const auto& d : digits) {
            CMsgEffect* digit = MakeSprite(mode, 14, at);
            digit->SendMsg(nullptr, AM_SET_DESTINATION, reinterpret_cast<std::intptr_t>(&at), d.digit, 6, 0);
            EXPECT_EQ(digit->m_curFrame, d.frame) << d.digit;
            EXPECT_EQ(digit->m_xOffset, 6);
            EXPECT_FLOAT_EQ(digit->m_baseHeight, -12.0f);
        }
        CMsgEffect* digit = MakeSprite(mode, 14, at);
        digit->SendMsg(nullptr, AM_SET_DESTINATION, reinterpret_cast<std::intptr_t>(&at), 3, 0, 0);
        // Ten ticks take 2.4 off the starting scale of 5.0, about 0.24 a tick.
        m_clock.Advance(10 * kTickMs);
        ASSERT_TRUE(digit->OnProcess());
        EXPECT_NEAR(digit->m_scale, 5.0f - 2.4f, 1e-4);
        // At 30 ticks the same rate would give 5.0 - 7.2 = -2.2, so the lower bound of 1.2 has to
        // apply.
        m_clock.Advance(20 * kTickMs);
        ASSERT_TRUE(digit->OnProcess());
        EXPECT_FLOAT_EQ(digit->m_scale, 1.2f) << "no smaller than 1.2";
        // The advances add up: 10 + 20 + 40 = 70 ticks, the last moment at which the digit still
        // lives. The next two ticks pass the limit, and OnProcess returns false.
        m_clock.Advance(40 * kTickMs);
        EXPECT_TRUE(digit->OnProcess()) << "70 ticks";
        m_clock.Advance(2 * kTickMs);
        EXPECT_FALSE(digit->OnProcess()) << "gone after 70 ticks";

        CMsgEffect* ignored = MakeSprite(mode, 1, at);
        ignored->SendMsg(nullptr, AM_SET_DESTINATION, reinterpret_cast<std::intptr_t>(&at), 3, 0, 0);
        // The sprite name shows whether the message was acted on: kind 1 keeps a name that differs
        // from the digit's.
        EXPECT_STRNE(ignored->GetSprName(), digit->GetSprName()) << "other kinds ignore the digit set-up";
    });
}

TEST_F(ActorMsgTest, AMissMarkShowsActTenInRedTenUnitsAboveItsOwner) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* owner = AddActor(mode, 80, 1002);
        owner->m_pos = C3dVector{5.0f, 2.0f, 5.0f};
        CMsgEffect* miss = MakeSprite(mode, 1, owner->m_pos, CMsgEffect::kMissAct);
        EXPECT_EQ(miss->m_baseAction, 10);
        EXPECT_TRUE(miss->IsMiss());
        // Once attached, the sprite takes its place from the owner. Smaller y is higher, so 2 - 10
        // = -8 lies ten units above it.
        miss->SendMsg(owner, AM_ATTACH, 0, 0, 0, 0);
        ASSERT_TRUE(miss->OnProcess());
        EXPECT_FLOAT_EQ(miss->m_pos.y, 2.0f - 10.0f);
        EXPECT_EQ(miss->m_curFrame, 7) << "held on its last frame here (the sheet has 8)";
        EXPECT_EQ(miss->m_plainFirstClipFrame, 7) << "drawn unmirrored through the object, not the shared act";
        EXPECT_EQ(miss->m_color, 0xFFFA5050u);

        // The same kind launched with act 0 is no miss mark and floats twice as far up, at 2 - 20
        // = -18.
        CMsgEffect* mark = MakeSprite(mode, 1, owner->m_pos);
        mark->SendMsg(owner, AM_ATTACH, 0, 0, 0, 0);
        ASSERT_TRUE(mark->OnProcess());
        EXPECT_FLOAT_EQ(mark->m_pos.y, 2.0f - 20.0f);
    });
}

TEST_F(ActorMsgTest, TheOwnerGoingEndsMostKindsButRisingDigitsFinishTheirFlight) {
    actortest::InGameMode([&](CGameMode& mode) {
        const C3dVector at{0.0f, 0.0f, 0.0f};
        // Kinds 2 and 26 end with their owner; the other six listed run on. The message is sent
        // directly, so no real owner is needed.
        const struct {
            int kind;
            bool ends;
        } cases[] = {{2, true},   {26, true},  {6, false},  {13, false},
                     {15, false}, {21, false}, {22, false}, {25, false}};
        for (const auto& c : cases) {
            CMsgEffect* sprite = MakeSprite(mode, c.kind, at);
            sprite->SendMsg(nullptr, AM_OWNER_GONE, 0, 0, 0, 0);
            EXPECT_EQ(sprite->m_ended != 0, c.ends) << c.kind;
        }
    });
}

TEST_F(ActorMsgTest, AnEndingSpriteLeavesItsOwnersListAndAnOwnerGoingLeavesTheSprite) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* owner = AddActor(mode, 81, 1002);
        owner->SendMsg(nullptr, AM_CRITICAL_MARK, 0, 0, 0, 0);
        owner->SendMsg(nullptr, AM_SHOW_CURSE, 0, 0, 0, 0);
        ASSERT_EQ(owner->GetAttachedTexts().size(), 2u);
        // The critical mark was sent first and is at the front of the list. The check below makes
        // sure the sprite about to be removed is not the curse, which also has a slot of its own.
        CMsgEffect* mark = owner->GetAttachedTexts().front();
        ASSERT_NE(mark, owner->GetSlot(SLOT_CURSE));
        // Removing a sprite through the world has to take it off its owner's list too, or the
        // owner would keep a pointer to a sprite that is gone. The curse stays attached.
        mode.GetWorld()->RemoveObject(mark);
        EXPECT_EQ(owner->GetAttachedTexts().size(), 1u);
        EXPECT_NE(owner->GetSlot(SLOT_CURSE), nullptr);

        CMsgEffect* curse = owner->GetSlot(SLOT_CURSE);
        // The owner's removal only clears the curse's owner pointer and marks it ended. The sprite
        // itself must still exist for the two reads below; the next world tick takes it out.
        mode.GetWorld()->RemoveActor(81);
        EXPECT_EQ(curse->m_owner, nullptr);
        EXPECT_EQ(curse->m_ended, 1);
        mode.GetWorld()->OnProcess();
        EXPECT_TRUE(Sprites(mode).empty());
    });
}

TEST_F(ActorMsgTest, ARisingMarkRisesOnWhenItsOwnerGoes) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* owner = AddActor(mode, 83, 1002);
        owner->SendMsg(nullptr, AM_CRITICAL_MARK, 0, 0, 0, 0);
        ASSERT_EQ(owner->GetAttachedTexts().size(), 1u);
        CMsgEffect* mark = owner->GetAttachedTexts().front();
        // Unlike the curse, a critical mark loses its owner pointer without being marked ended, so
        // it can finish its rise alone.
        mode.GetWorld()->RemoveActor(83);
        EXPECT_EQ(mark->m_owner, nullptr);
        EXPECT_EQ(mark->m_ended, 0);
    });
}

TEST_F(ActorMsgTest, AWalkingFollowerKeepsFiveUnitsBehindItsOwner) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* owner = AddActor(mode, 82, 5);
        // Set before the message, so the cart type is known when the cart is asked for.
        owner->m_cartType = 1;
        owner->SendMsg(nullptr, AM_SHOW_CART, 0, 0, 0, 0);
        CMsgEffect* cart = owner->GetSlot(SLOT_MOUNT);
        ASSERT_NE(cart, nullptr);
        EXPECT_EQ(cart->m_kind, 3);
        // The owner jumps 20 units and the cart stops 5 short of it. A cart that began at its
        // owner therefore covers about 15, which the check on the distance travelled takes as more
        // than 14.
        owner->m_pos.x += 20.0f;
        mode.GetWorld()->OnProcess();
        EXPECT_NEAR(cart->DistanceTo(owner->m_pos.x, owner->m_pos.z), 5.0f, 1e-3);
        EXPECT_GT(cart->m_travelled, 14.0f);
        // With no logic ticks due, the world is still processed but the cart must stay put,
        // although its owner is 20 units further on.
        g_logicTicksDue = 0;
        const C3dVector before = cart->m_pos;
        owner->m_pos.x += 20.0f;
        mode.GetWorld()->OnProcess();
        EXPECT_FLOAT_EQ(cart->m_pos.x, before.x) << "no logic tick, no step";
        EXPECT_FLOAT_EQ(cart->m_pos.z, before.z);
    });
}

} // namespace

namespace {

TEST_F(ActorMsgTest, ThePlayersEmotionEndingLetsTheModeSendTheNextOne) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPlayer* player = EnsurePlayer(mode);
        player->m_id = 140;
        CGameActor* other = AddActor(mode, 141, 1002);
        player->SendMsg(nullptr, AM_EMOTION, 5, 0, 0, 0);
        other->SendMsg(nullptr, AM_EMOTION, 5, 0, 0, 0);
        ASSERT_EQ(Sprites(mode).size(), 2u);
        // Drops whatever starting the emotions sent, so that the count below covers only messages
        // from the bubbles' end.
        actortest::ModeMessages().clear();
        // Ten ticks are well past the four that one pass takes, so both bubbles end in this single
        // world step, yet only one message may result.
        m_clock.Advance(24 * 10); // one pass of four one-tick frames
        mode.GetWorld()->OnProcess();
        EXPECT_TRUE(Sprites(mode).empty());
        EXPECT_EQ(Sent(MM_EMOTION_REQUEST_DONE).size(), 1u) << "only the player's bubble tells the mode";
    });
}

} // namespace
