// Actions of actors: the action record of each notice form, the ignored damage and the
// pet's line at the start of the player's attack.
#include <gtest/gtest.h>

#include <vector>

#include "actors/player.h"
#include "entry_test_actor.h"
#include "modes/game/game_mode.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "world_packet_fixture.h"

namespace {

using entrytest::AddKeepingActor;
using entrytest::SentMsg;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::CountModeMsgs;
using worldpackets::Feed;

// Used both as the account id and as the source of the action, which is what makes the action
// count as the player's own.
constexpr std::uint32_t kPlayerId = 2000001;

// The defaults describe an ordinary hit by actor 600 on 601, so a test sets only the fields it is
// about. Both motion times start at 0, which the receiving code treats as missing.
struct Action {
    std::uint32_t source = 600;
    std::uint32_t target = 601;
    std::uint32_t attackMotion = 0;
    std::uint32_t damageMotion = 0;
    std::int32_t damage = 12;
    std::uint16_t count = 1;
    std::uint8_t action = 8;
    std::int32_t damage2 = 3;
    std::uint8_t flag = 0;
};

// The notice in one of its three forms.
std::vector<BYTE> ActionPacket(WORD id, const Action& a) {
    // The ids, the tick 777 and the motion times are laid out alike in all forms. After them 0x8A
    // has 16-bit damage values, 0x2E1 widens these to 32 bits, and 0x8C8 also puts a flag byte
    // before the count.
    PacketBuilder b(id);
    b.U32(a.source).U32(a.target).U32(777).U32(a.attackMotion).U32(a.damageMotion);
    if (id == 0x8A) {
        b.I16(static_cast<std::int16_t>(a.damage)).U16(a.count).U8(a.action).I16(static_cast<std::int16_t>(a.damage2));
    } else if (id == 0x2E1) {
        b.I32(a.damage).U16(a.count).U8(a.action).I32(a.damage2);
    } else {
        b.I32(a.damage).U8(a.flag).U16(a.count).U8(a.action).I32(a.damage2);
    }
    return b.Build();
}

constexpr WORD kForms[] = {0x8A, 0x2E1, 0x8C8};

class ActorActionPackets : public gamemodetest::GameModeTest {
protected:
    void TearDown() override {
        // The random source and the pet id are global, so they are reset even for tests that never
        // changed them.
        SetActionRandomSource(nullptr);
        g_gameState.m_petId = -1;
        GameModeTest::TearDown();
    }
    // The actors made by AddKeepingActor write here through a pointer. It grows across runs within
    // a test, so loops clear it before each one.
    std::vector<SentMsg> m_sent;
};

// An attack motion of 0 becomes 1440 for each action tried, but a damage motion of 0 does so only
// for action 8; actions 0 and 4 keep the 0. Values other than 0, such as 300, 200 or 96, pass
// through.
TEST_F(ActorActionPackets, MissingMotionTimesTakeTheirDefaults) {
    struct Case {
        std::uint8_t action;
        std::uint32_t attack, damage;
        std::int32_t wantAttack, wantDamage;
    };
    const Case cases[] = {
        {8, 0, 0, 1440, 1440}, {0, 0, 0, 1440, 0}, {4, 0, 0, 1440, 0}, {8, 300, 200, 300, 200}, {0, 0, 96, 1440, 96},
    };
    for (const WORD id : kForms) {
        for (const Case& c : cases) {
            m_sent.clear();
            RunInGameMode([&](CGameMode& mode) {
                AddKeepingActor(mode, 600, 1002, &m_sent);
                Action a;
                a.action = c.action;
                a.attackMotion = c.attack;
                a.damageMotion = c.damage;
                // All 16 bits set read as -1 when signed, the hit count checked below.
                a.count = 0xFFFF;
                Feed(mode, ActionPacket(id, a));
                ASSERT_FALSE(m_sent.empty());
                const SActionRecord& r = m_sent.back().action;
                EXPECT_EQ(m_sent.back().message, AM_ACTION);
                EXPECT_EQ(r.attackMotion, c.wantAttack) << std::hex << id << " action " << int(c.action);
                EXPECT_EQ(r.damageMotion, c.wantDamage) << std::hex << id << " action " << int(c.action);
                EXPECT_EQ(r.damage, 12);
                EXPECT_EQ(r.secondDamage, 3);
                EXPECT_EQ(r.targetId, 601);
                EXPECT_EQ(r.startTick, 777);
                EXPECT_EQ(r.hitCount, -1) << "the count keeps its sign";
                // These forms carry no cell, which the record shows as -1 in both coordinates.
                EXPECT_EQ(r.srcX, -1);
                EXPECT_EQ(r.srcY, -1);
                EXPECT_EQ(r.blue, 0);
            });
        }
    }
}

// Exactly -30000 means the notice is to be ignored, and it fits the 16-bit form too. The
// neighbouring -29999 is delivered, so the test is for equality and not for a range.
TEST_F(ActorActionPackets, TheIgnoredDamageDropsTheNoticeInEveryWidth) {
    for (const WORD id : kForms) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            AddKeepingActor(mode, 600, 1002, &m_sent);
            Action a;
            a.damage = -30000;
            Feed(mode, ActionPacket(id, a));
            EXPECT_TRUE(m_sent.empty()) << std::hex << id;
            a.damage = -29999;
            Feed(mode, ActionPacket(id, a));
            EXPECT_EQ(m_sent.size(), 1u) << std::hex << id;
        });
    }
}

TEST_F(ActorActionPackets, TheFlagOfTheNewestFormMarksTheRecord) {
    RunInGameMode([&](CGameMode& mode) {
        AddKeepingActor(mode, 600, 1002, &m_sent);
        Action a;
        a.flag = 5;
        Feed(mode, ActionPacket(0x8C8, a));
        ASSERT_EQ(m_sent.size(), 1u);
        // The record keeps only whether the flag was set: 5 arrives as 1.
        EXPECT_EQ(m_sent[0].action.blue, 1);
    });
}

// Three conditions must hold together: a roll below 25, a target other than the current one, and
// an action that is not 1, 2 or 3. The first two rows test the border, where 24 talks and 25 stays
// silent.
TEST_F(ActorActionPackets, ThePetTalksOnlyWhenThePlayerStartsOnANewTarget) {
    struct Case {
        int roll;
        int currentTarget;
        std::uint8_t action;
        bool talks;
    };
    const Case cases[] = {
        {24, 0, 8, true}, {25, 0, 8, false}, {0, 601, 8, false}, {0, 0, 1, false}, {0, 0, 2, false}, {0, 0, 3, false},
    };
    // Static, so the lambda can read it without a capture, and each row can change the roll
    // without installing a new source.
    static int roll = 0;
    SetActionRandomSource([] { return roll; });
    g_gameState.m_accountId = static_cast<std::int32_t>(kPlayerId);
    g_gameState.m_petId = 900;
    g_gameState.m_petJob = 1002;
    g_gameState.m_petHunger = 50;
    for (const Case& c : cases) {
        roll = c.roll;
        RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->CreatePlayer();
            mode.GetPlayer()->m_targetId = c.currentTarget;
            AddKeepingActor(mode, 900, 1002, &m_sent);
            Action a;
            a.source = kPlayerId;
            a.action = c.action;
            Feed(mode, ActionPacket(0x8A, a));
            // The expected line comes from the same table lookup, for pet job 1002 at the level
            // that a hunger of 50 falls into.
            const int hunger = CGameState::PercentToLevel(50);
            EXPECT_EQ(CountModeMsgs(MM_PET_ACT, g_gameState.GetShortTableEntry(1002, 1, hunger)), c.talks ? 1 : 0)
                << "roll " << c.roll << " action " << int(c.action);
        });
    }
}

// This form carries its own cell but no motion times or second damage, so the record gets 432, 288
// and 0 for them. The ignored damage of -30000 drops this notice as well.
TEST_F(ActorActionPackets, ACellActionCarriesItsCellAndFixedMotions) {
    RunInGameMode([&](CGameMode& mode) {
        AddKeepingActor(mode, 600, 1002, &m_sent);
        Feed(mode, PacketBuilder(0x8B).U32(600).U32(601).U32(55).I16(14).I16(15).I16(-30000).I16(2).U8(9).Build());
        EXPECT_TRUE(m_sent.empty());
        Feed(mode, PacketBuilder(0x8B).U32(600).U32(601).U32(55).I16(14).I16(15).I16(40).I16(2).U8(9).Build());
        ASSERT_EQ(m_sent.size(), 1u);
        const SActionRecord& r = m_sent[0].action;
        EXPECT_EQ(r.damage, 40);
        EXPECT_EQ(r.secondDamage, 0);
        EXPECT_EQ(r.actionType, 9);
        EXPECT_EQ(r.srcX, 14);
        EXPECT_EQ(r.srcY, 15);
        EXPECT_EQ(r.attackMotion, 432);
        EXPECT_EQ(r.damageMotion, 288);
        // An actor out of view: nothing.
        Feed(mode, PacketBuilder(0x8B).U32(602).U32(601).U32(55).I16(14).I16(15).I16(40).I16(2).U8(9).Build());
        // The count is still 1, so the notice for the unknown source 602 was dropped without
        // reaching the other actor.
        EXPECT_EQ(m_sent.size(), 1u);
    });
}

} // namespace
