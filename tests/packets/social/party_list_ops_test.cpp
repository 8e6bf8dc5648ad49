// Party lists and members, value effects on actors and the bonus-rate lines.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "packets/social/party_list_ops.h"
#include "support/packet_builder.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;

// Builds the 54 bytes of one member and runs them through the real reader, so the list tests also
// cover the parsing. The character id is set to the account id plus 100, which keeps the two from
// being confused in a check.
SPartyMemberEntry Entry(std::uint32_t id, const std::string& name, std::uint8_t role, std::uint8_t state = 0) {
    std::vector<BYTE> bytes = PacketBuilder::Entry()
                                  .U32(id)
                                  .U32(id + 100)
                                  .Fixed(name, 24)
                                  .Fixed("velmora.gat", 16)
                                  .U8(role)
                                  .U8(state)
                                  .U16(4008)
                                  .U16(99)
                                  .Build();
    return ReadPartyMemberEntry(CPacketReader(bytes.data(), bytes.size()));
}

// Fills the update struct directly, without a packet, so that the tests vary only the id, map,
// role and state.
SPartyMemberUpdate Update(std::uint32_t id, const std::string& mapName, std::int32_t role, std::uint8_t state) {
    SPartyMemberUpdate member;
    member.name = "duskling";
    member.accountId = id;
    member.mapName = mapName;
    member.role = role;
    member.state = state;
    member.job = 7;
    member.level = 55;
    // The name is followed by 20 zero bytes and more text, as a fixed field may be. The applied
    // party name must end at the first zero, giving "tove band".
    member.partyName = std::string("tove band") + std::string(20, '\0') + "tail";
    // A value other than 0 and 1 on purpose: the test expects it to be stored as 1, while the 0
    // below stays 0.
    member.itemPickup = 3;
    member.itemShare = 0;
    member.charId = id + 100;
    return member;
}

// Counts over the whole message log, so it relies on the log being empty when a game mode run
// starts. In the table test a row that expects 0 follows one that expects 1.
int RemoveMarkMessages() {
    int count = 0;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        count += msg.message == MM_REMOVE_MEMBER_MARK ? 1 : 0;
    }
    return count;
}

class PartyOps : public NoticeTest {};

TEST_F(PartyOps, APartyListReplacesTheParty) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.m_partyName = "old band";
        SPartyMemberRecord old;
        old.accountId = 9;
        old.name = "jellop";
        // A member of the old party, who must be gone afterwards. A merge would give a count of 3
        // instead of 2.
        g_gameState.AddPartyMember(old);
        // Thirty characters do not fit the 24-byte field, so it holds no ending zero and the
        // reader has to stop at the field's end.
        const SPartyMemberEntry longName = Entry(kMemberId, std::string(30, 'x'), 1);
        EXPECT_EQ(longName.name.size(), 24u);
        // Role 0 marks the leader. The player has it here, which is why the party flag is expected
        // to be 1.
        ApplyPartyList(mode, "tove band", {Entry(kOwnId, "brightling", 0), Entry(kMemberId, "duskling", 1, 1)});
        EXPECT_EQ(g_gameState.m_partyName, "tove band");
        ASSERT_EQ(g_gameState.GetPartyCount(), 2);
        const SPartyMemberRecord member = g_gameState.GetPartyMemberById(static_cast<std::int32_t>(kMemberId));
        EXPECT_EQ(member.name, "duskling");
        EXPECT_EQ(member.firstValue, 1);
        EXPECT_EQ(member.charId, static_cast<std::int32_t>(kMemberId + 100));
        EXPECT_EQ(member.role, 1);
        EXPECT_EQ(member.state, 1);
        EXPECT_EQ(member.values[0], 4008);
        EXPECT_EQ(member.values[1], 99);
        EXPECT_EQ(g_gameState.m_partyFlags, 1) << "the player is listed as leader";

        // The explicit length 15 keeps the zero byte and "junk" in the string; built from the
        // literal alone it would stop at the zero and test nothing. The empty member list has to
        // clear both the members and the leader flag.
        ApplyPartyList(mode, std::string("empty band\0junk", 15), {});
        EXPECT_EQ(g_gameState.m_partyName, "empty band");
        EXPECT_EQ(g_gameState.GetPartyCount(), 0);
        EXPECT_EQ(g_gameState.m_partyFlags, 0);
    });
}

TEST_F(PartyOps, AMemberUpdateChecksTheMapAndMarksTheActor) {
    struct Case {
        const char* name;
        std::uint32_t id;
        std::string mapName;
        std::int32_t role;
        std::uint8_t state;
        int removals;
        int leader; // the leader flag afterwards, starting from 0
    };
    // A removal is expected when the member is on another map or has state 1. The player's own
    // rows send none although velmora.gat is another map, and there only role 0 sets the flag.
    // "pla" is too short to lose three characters, so it is compared whole and does not match.
    const Case cases[] = {
        {"same map", kMemberId, "plain.gat", 1, 0, 0, 0},
        {"another map", kMemberId, "velmora.gat", 1, 0, 1, 0},
        {"offline", kMemberId, "plain.gat", 1, 1, 1, 0},
        {"own leader", static_cast<std::uint32_t>(kOwnId), "velmora.gat", 0, 0, 0, 1},
        {"own member", static_cast<std::uint32_t>(kOwnId), "velmora.gat", 1, 0, 0, 0},
        {"short names whole", kMemberId, "pla", 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game state outlives each run, so the flag is put back to 0 or a row could pass on
        // the value of the row before.
        g_gameState.m_partyFlags = 0;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // The member's actor is present in the player's own rows too, where its mark has to
            // stay 0.
            CGameActor* actor = AddActor(mode, static_cast<int>(kMemberId), 0.0f, 0.0f);
            ApplyPartyMember(mode, Update(c.id, c.mapName, c.role, c.state));
            EXPECT_EQ(RemoveMarkMessages(), c.removals);
            EXPECT_EQ(g_gameState.m_partyFlags, c.leader);
            EXPECT_EQ(g_gameState.m_partyName, "tove band");
            EXPECT_EQ(g_gameState.m_partyItemShare[0], 1);
            EXPECT_EQ(g_gameState.m_partyItemShare[1], 0);
            EXPECT_EQ(g_gameState.GetPartyMemberByName("duskling").accountId, static_cast<std::int32_t>(c.id));
            // The mark on the actor and the removal message are separate results: a member on
            // another map or offline gets both.
            EXPECT_EQ(actor->m_partyMark, c.id == kMemberId ? 1 : 0) << "marked even on another map";
        });
    }
}

// Both names have nine characters and lose the last three, so "plain.rsw" and "plain.gat" both
// become "plain." and count as one map. The flag starts at 1 to show that only the player's own
// role may change it.
TEST_F(PartyOps, TheMapStemRuleDropsThreeCharactersOfLongNames) {
    g_gameState.m_partyFlags = 1;
    RunInGameMode(
        [&](CGameMode& mode) {
            PreparePlayer(mode);
            ApplyPartyMember(mode, Update(kMemberId, "plain.gat", 1, 0));
            EXPECT_EQ(RemoveMarkMessages(), 0) << "plain.rsw and plain.gat share the stem plain.";
            EXPECT_EQ(g_gameState.m_partyFlags, 1) << "another member's role leaves the flag";
        },
        "plain.rsw");
}

TEST_F(PartyOps, ValueEffectsShowNumbersAndChangeOwnPoints) {
    // The value comes as two 32-bit halves of one signed 64-bit number. The last two fields are
    // the player's points afterwards, starting from 100 and 40.
    struct Case {
        const char* name;
        bool own;
        int effect;
        std::uint32_t low;
        std::uint32_t high;
        bool number;
        DWORD colour;
        std::int32_t hp;
        std::int32_t sp;
    };
    // Effect 331 adds to hit points, 100 + 50 = 150, and 332 to spell points. The halves
    // 0xFFFFFFFF and 0xFFFFFFF6 together are -10, so 40 becomes 30. 100 + INT_MAX has to stop at
    // INT_MAX instead of wrapping round to a negative number. Effect 664 shows a number but
    // changes no points, and 700 shows none.
    const Case cases[] = {
        {"own heal", true, 331, 50, 0, true, 0xFF00FF00, 150, 40},
        {"own heal of 0", true, 331, 0, 0, true, 0xFF00FF00, 100, 40},
        {"own spell points", true, 332, 0xFFFFFFF6u, 0xFFFFFFFFu, true, 0xFF0000FF, 100, 30},
        {"own heal past the bound", true, 331, static_cast<std::uint32_t>(INT_MAX), 0, true, 0xFF00FF00, INT_MAX, 40},
        {"another's heal", false, 331, 50, 0, true, 0xFF00FF00, 100, 40},
        {"coloured number", false, 664, 7, 0, true, 0xFFFF55B1, 100, 40},
        {"no number", false, 700, 7, 0, false, 0, 100, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            std::vector<ActorMsg> otherMsgs;
            worldpackets::AddRecordingActor(mode, static_cast<int>(kMemberId), 1002, &otherMsgs);
            // With the maximum this high, the row past the bound tests the limit of the addition
            // itself and not a lower cap on hit points.
            g_gameState.SetMaxHp(INT_MAX);
            g_gameState.SetHp(100);
            g_gameState.SetSp(40);
            ShowActorValueEffect(mode, c.own ? static_cast<std::uint32_t>(kOwnId) : kMemberId, c.effect, c.low, c.high);
            EXPECT_EQ(g_gameState.GetHp(), c.hp);
            EXPECT_EQ(g_gameState.GetSp(), c.sp);
            const std::vector<ActorMsg>& msgs = c.own ? player->messages : otherMsgs;
            // Keeps the last number message, or null when there is none. The pointer stays good
            // because nothing is added to the vector afterwards.
            const ActorMsg* shown = nullptr;
            for (const ActorMsg& msg : msgs) {
                if (msg.message == AM_SHOW_NUMBER) {
                    shown = &msg;
                }
            }
            ASSERT_EQ(shown != nullptr, c.number);
            if (shown != nullptr) {
                // The halves are joined as unsigned and cast once at the end, so the spell point
                // row compares with -10 and not with a large positive number.
                EXPECT_EQ(shown->a1, static_cast<std::int64_t>(static_cast<std::uint64_t>(c.high) << 32 | c.low));
                EXPECT_EQ(static_cast<DWORD>(shown->a2), c.colour);
                EXPECT_EQ(shown->a3, 114);
            }
            if (c.own) {
                EXPECT_TRUE(player->HasEffect(c.effect)) << "the effect starts in every case";
            }
        });
    }
}

TEST_F(PartyOps, AValueEffectOnAnAbsentActorDoesNothing) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.SetMaxHp(500);
        g_gameState.SetHp(100);
        // An effect of 331 with 50 would make 150 if an unknown id fell back to the player.
        ShowActorValueEffect(mode, kStrangerId, 331, 50, 0);
        EXPECT_EQ(g_gameState.GetHp(), 100);
    });
}

TEST_F(PartyOps, BonusRateLinesFormatRatesAndBonuses) {
    LoadMessages({{3535, "exp %.1f %s %.1f"}, {3536, "drop %.1f %s %.1f"}, {3537, "death %.1f %s %.1f"}});
    g_gameState.StorePlayerName("tove");
    // After the leading byte come the bonuses for experience, death penalty and drop, in
    // thousandths: 50000 gives 50.0, -2000 gives -2.0, and 125 is 0.125, which prints as 0.1.
    const std::vector<BYTE> entry = PacketBuilder::Entry().U8(0).I32(50000).I32(-2000).I32(125).Build();
    // The three rates go in the same order as the bonuses, but the message ids do not: 3536 is the
    // drop line and 3537 the death line. Swapping the last two would show up as "drop 100.0".
    const BonusRateLines lines = BuildBonusRateLines(150000, 100000, 50000, CPacketReader(entry.data(), entry.size()));
    EXPECT_EQ(lines.experience, "exp 150.0 tove 50.0");
    EXPECT_EQ(lines.deathPenalty, "death 100.0 tove -2.0");
    EXPECT_EQ(lines.drop, "drop 50.0 tove 0.1");
}

} // namespace
