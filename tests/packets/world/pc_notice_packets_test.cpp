// Restricted-menu player characters, actor removal, the end of the player's walk and the
// party member notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/pc.h"
#include "actors/player.h"
#include "entry_test_actor.h"
#include "modes/game/game_mode.h"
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

// Builds the fields that both forms of the packet share: 15 bytes from the id to the sex, 22 of
// looks and a 24-byte name, 61 in all. The builder is returned unfinished, so that the longer form
// can append its body variant before Build.
PacketBuilder RestrictedPc(WORD id, std::uint32_t account, int job, int sex, const std::string& name) {
    PacketBuilder b(id);
    b.U32(account).U32(static_cast<std::uint32_t>(job)).I16(40).I16(41).U8(static_cast<std::uint8_t>(sex));
    b.I16(12).U32(1201).U32(2101).I16(21).I16(22).I16(23).I16(6).I16(3).I16(9);
    b.Fixed(name, 24);
    return b;
}

// Fields other than the id and the name keep their defaults, so the values checked later come from
// the notices.
SPartyMemberRecord Member(std::int32_t accountId) {
    SPartyMemberRecord member;
    member.accountId = accountId;
    member.name = "sorrel";
    return member;
}

class PcNoticePackets : public gamemodetest::GameModeTest {
protected:
    // The party is global state; without the clearing, member counts in a later test would include
    // these members.
    void TearDown() override {
        g_gameState.ClearParty();
        GameModeTest::TearDown();
    }
    // The keeping actors get a pointer to this list, so it belongs to the fixture and outlives the
    // mode a test runs.
    std::vector<SentMsg> m_sent;
};

TEST_F(PcNoticePackets, ARestrictedCharacterUpdatesAPresentActorOrMakesOneAndIsMarked) {
    for (const bool present : {true, false}) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            if (present) {
                AddKeepingActor(mode, 800, 1, &m_sent);
            }
            // Taken after the optional actor was added, so the packet may add one entry only when
            // nobody had the id 800.
            const std::size_t before = mode.GetWorld()->actors.size();
            Feed(mode, RestrictedPc(0xA89, 800, 1, 1, "Ysolde").Build());
            CGameActor* actor = mode.GetWorld()->FindActor(800);
            ASSERT_NE(actor, nullptr);
            EXPECT_EQ(actor->m_restrictedMenu, 1);
            EXPECT_EQ(mode.GetWorld()->actors.size(), before + (present ? 0 : 1));
            EXPECT_EQ(mode.GetNameCardHolder().GetName(800), "Ysolde");
            // A present actor is told through a single message that carries the whole record.
            // Without one, the result is read from the newly made object.
            if (present) {
                ASSERT_EQ(m_sent.size(), 1u);
                const SPcEntryRecord& record = m_sent[0].stand;
                EXPECT_EQ(m_sent[0].message, AM_ENTRY_PC_STAND);
                EXPECT_EQ(record.entry.id, 800);
                // No field written by the builder holds 4, so this direction is not copied from
                // one of them.
                EXPECT_EQ(record.entry.dir, 4);
                EXPECT_EQ(record.entry.cellX, 40);
                EXPECT_EQ(record.entry.cellY, 41);
                EXPECT_EQ(record.look.headStyle, 12);
                EXPECT_EQ(record.look.weapon, 1201);
                EXPECT_EQ(record.look.shield, 2101);
                // The accessories go out as 21, 22 and 23, so a swap of the third with another
                // would show.
                EXPECT_EQ(record.look.accessory3, 23);
                EXPECT_EQ(record.look.robe, 9);
                // The shorter form ends with the name and has no body variant, which leaves 0.
                EXPECT_EQ(record.look.bodyStyle, 0);
            } else {
                EXPECT_NE(dynamic_cast<CPc*>(actor), nullptr);
                EXPECT_EQ(actor->m_cellX, 40);
            }
        });
    }
}

// The name field is still sent, as 24 zero bytes, and must not produce a card.
TEST_F(PcNoticePackets, AnEmptyNameLeavesTheNameCardsAlone) {
    RunInGameMode([&](CGameMode& mode) {
        Feed(mode, RestrictedPc(0xA89, 801, 1, 0, "").Build());
        EXPECT_FALSE(mode.GetNameCardHolder().HasNameCard(801));
    });
}

// The packet says sex 0 and the record must say 1, so the value follows from job 4042 and not from
// the field. The body variant 5 comes directly after the name, so a name read past its 24 bytes
// would show.
TEST_F(PcNoticePackets, TheLongerFormAddsTheBodyVariantAndTheJobRuleSetsTheSex) {
    RunInGameMode([&](CGameMode& mode) {
        AddKeepingActor(mode, 802, 4042, &m_sent);
        // A 24-byte name without a terminator ends at its field.
        Feed(mode, RestrictedPc(0xB05, 802, 4042, 0, std::string(24, 'k')).I16(5).Build());
        ASSERT_EQ(m_sent.size(), 1u);
        EXPECT_EQ(m_sent[0].stand.entry.sex, 1);
        EXPECT_EQ(m_sent[0].stand.look.bodyStyle, 5);
        EXPECT_EQ(mode.GetNameCardHolder().GetName(802), std::string(24, 'k'));
    });
}

// Id 803 is in the world and 804 is not. The erase message is expected exactly once for the first
// and not at all for the second.
TEST_F(PcNoticePackets, RemovalErasesTheCellOfAPresentActorOnly) {
    RunInGameMode([&](CGameMode& mode) {
        AddKeepingActor(mode, 803, 1, &m_sent);
        Feed(mode, PacketBuilder(0xA8A).U32(803).Build());
        Feed(mode, PacketBuilder(0xA8A).U32(804).Build());
        EXPECT_EQ(mode.GetWorld()->FindActor(803), nullptr);
        EXPECT_EQ(CountModeMsgs(MM_ERASE_ACTOR_CELL, 803), 1);
        EXPECT_EQ(CountModeMsgs(MM_ERASE_ACTOR_CELL, 804), 0);
    });
}

// Each kind of notice goes once to member 810 and once to 811, who is not in the party. The second
// set of values, 4009 and 98, would show if a notice landed on the wrong record.
TEST_F(PcNoticePackets, PartyNoticesChangeOnlyMembers) {
    RunInGameMode([&](CGameMode& mode) {
        g_gameState.AddPartyMember(Member(810));
        Feed(mode, PacketBuilder(0xABD).U32(810).U16(4008).U16(97).Build());
        Feed(mode, PacketBuilder(0xABD).U32(811).U16(4009).U16(98).Build());
        Feed(mode, PacketBuilder(0xAB2).U32(810).U8(1).Build());
        Feed(mode, PacketBuilder(0xAB2).U32(811).U8(1).Build());
        const SPartyMemberRecord member = g_gameState.GetPartyMemberById(810);
        EXPECT_EQ(member.values[0], 4008);
        EXPECT_EQ(member.values[1], 97);
        EXPECT_EQ(member.lastValue, 1);
        // Looking up an unknown id gives a record with account id 0.
        EXPECT_EQ(g_gameState.GetPartyMemberById(811).accountId, 0) << "no member made";
        EXPECT_EQ(g_gameState.GetPartyCount(), 1);
    });
}

// Texts are told apart by position: Lanterns fills the first 24 bytes, and Mirabel, the member's
// name, the next 24.
TEST_F(PcNoticePackets, TheOlderMemberNoticeAddsAMemberWithoutCharacterId) {
    RunInGameMode([&](CGameMode& mode) {
        PacketBuilder b(0xA43);
        b.U32(812).U32(1).U16(4010).U16(88).Zeros(4).U8(0).Fixed("Lanterns", 24).Fixed("Mirabel", 24);
        b.Fixed("somewhere.gat", 16).U8(1).U8(0);
        Feed(mode, b.Build());
        const SPartyMemberRecord member = g_gameState.GetPartyMemberById(812);
        EXPECT_EQ(member.accountId, 812);
        EXPECT_EQ(member.name, "Mirabel");
        EXPECT_EQ(member.charId, 0);
        EXPECT_EQ(member.role, 1);
        EXPECT_EQ(member.values[0], 4010);
        EXPECT_EQ(member.values[1], 88);
    });
}

} // namespace
