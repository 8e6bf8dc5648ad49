// The party and friend-list packets: lists, members leaving, the leader, party chat,
// members' hit points and items, friends and their states.
#include <gtest/gtest.h>

#include "social_packet_fixture.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using namespace socialtest;
using gamemodetest::RunInGameMode;
using noticetest::kMemberId;
using noticetest::kOwnId;
using noticetest::kStrangerId;

// Only the texts that the tests expect. The item line takes the member's name first and then the
// item's.
const std::map<int, std::string> kTexts = {
    {84, "you left"}, {1276, "%s got %s"}, {1552, "%s leads"}, {1872, "left A"}, {1873, "left B"},
};

// The header and party name take 4 + 24 = 28 bytes and each member adds 4 + 24 + 16 + 1 + 1 = 46,
// so a party of two makes 120 bytes and an empty one 28.
std::vector<BYTE> PartyList(const std::string& partyName, const std::vector<SPartyMemberRecord>& members) {
    PacketBuilder b(0xFB, true);
    b.Fixed(partyName, 24);
    for (const SPartyMemberRecord& m : members) {
        b.U32(static_cast<std::uint32_t>(m.accountId)).Fixed(m.name, 24).Fixed(m.mapName, 16).U8(m.role).U8(m.state);
    }
    return b.Build();
}
// The last byte decides the outcome in the tests below: 0 and 1 take the member out, 2 and 3 only
// add a line, and 5 removes no one but still refreshes the messenger.
std::vector<BYTE> PartySetting(std::uint32_t id, const std::string& name, BYTE result) {
    return PacketBuilder(0x105).U32(id).Fixed(name, 24).U8(result).Build();
}

// Loads the texts for each test and offers a ready party of two. Tests that count refreshes depend
// on MakeParty, or the test itself, having emptied the messenger's message log first.
class PartyPackets : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        LoadMessages(kTexts);
    }
    // The player (leader) and one member, with the messenger window open.
    static void MakeParty() {
        g_gameState.AddPartyMember(Member(kOwnId, "Tove", 0));
        g_gameState.AddPartyMember(Member(kMemberId, "Bob"));
        g_gameState.m_partyName = "Crew";
        g_gameState.m_partyFlags = 1;
        g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
        // Opening the window may already have sent it messages. Taking them here leaves Refreshes
        // with only those that a packet causes.
        TakeWindowMsgs("UIMessengerGroupWnd");
    }
    // Counting also empties the log, so each call covers just the packets fed since the last one.
    static int Refreshes() {
        int count = 0;
        for (const WndMsg& msg : TakeWindowMsgs("UIMessengerGroupWnd")) {
            count += msg.message == UIM_REFRESHITEMS ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PartyPackets, AListReplacesThePartyAndFindsTheLeader) {
    // Role 0 on the player's own entry is what makes the flag 1 after the list arrives.
    SPartyMemberRecord own = Member(kOwnId, "Tove", 0);
    own.mapName = "prt.rsw";
    SPartyMemberRecord bob = Member(kMemberId, "Bob", 1);
    bob.state = 1;
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Not in the new list, so a handler that added to the party instead of replacing it would
        // end with three members.
        g_gameState.AddPartyMember(Member(kStrangerId, "Old"));
        Feed(mode, PartyList("Crew", {own, bob}));
        EXPECT_EQ(g_gameState.m_partyName, "Crew");
        ASSERT_EQ(g_gameState.GetPartyCount(), 2);
        EXPECT_EQ(g_gameState.GetPartyMemberAt(0).mapName, "prt.rsw");
        EXPECT_EQ(g_gameState.GetPartyMemberAt(1).state, 1);
        EXPECT_EQ(g_gameState.m_partyFlags, 1);

        Feed(mode, PartyList("Empty", {}));
        EXPECT_EQ(g_gameState.GetPartyCount(), 0) << "length 28 empties the party";
        EXPECT_EQ(g_gameState.m_partyName, "Empty");
        EXPECT_EQ(g_gameState.m_partyFlags, 0);
    });
}

TEST_F(PartyPackets, AMemberLeavingIsRemovedWhileThePlayerLeavingEndsTheParty) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        MakeParty();
        std::vector<ActorMsg> log;
        worldpackets::RecordingActor* bob = worldpackets::AddRecordingActor(mode, kMemberId, 0, &log);
        // Set by hand so that the packet has a mark to clear.
        bob->m_partyMark = 1;
        Feed(mode, PartySetting(kMemberId, "Bob", 0));
        EXPECT_EQ(TakeModeMsgs(MM_REMOVE_MEMBER_MARK), (std::vector<WndMsg>{{MM_REMOVE_MEMBER_MARK, kMemberId, 0, 0}}));
        EXPECT_EQ(g_gameState.GetPartyCount(), 1);
        EXPECT_EQ(bob->m_partyMark, 0);
        EXPECT_TRUE(TakeLines().empty()) << "another member leaving adds no line";
        EXPECT_EQ(g_gameState.m_partyName, "Crew");
        EXPECT_EQ(Refreshes(), 1);

        // Opened only to show that leaving the party closes it.
        g_windowMgr.MakeWindow(WID_PARTYSETTINGWND);
        // The id is the player's own, so the whole party ends: name, leader flag and the remaining
        // record go, and this time there is a chat line.
        Feed(mode, PartySetting(kOwnId, "Tove", 1));
        EXPECT_EQ(g_gameState.GetPartyCount(), 0);
        EXPECT_EQ(g_gameState.m_partyFlags, 0);
        EXPECT_EQ(g_gameState.m_partyName, "");
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"you left", 0x00FFFF00, 0}}));
        EXPECT_EQ(TakeModeMsgs(65).size(), 1u);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYSETTINGWND), nullptr);
    });
}

TEST_F(PartyPackets, OtherResultsRemoveNoOne) {
    struct Case {
        BYTE result;
        std::vector<Line> lines;
    };
    // Results 2 and 3 each have a text of their own, and 5 stands for a result without one.
    const std::vector<Case> cases = {
        {2, {{"left A", 0x000000FF, 0}}},
        {3, {{"left B", 0x000000FF, 0}}},
        {5, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            MakeParty();
            std::vector<ActorMsg> log;
            worldpackets::RecordingActor* bob = worldpackets::AddRecordingActor(mode, kMemberId, 0, &log);
            bob->m_partyMark = 1;
            Feed(mode, PartySetting(kMemberId, "Bob", c.result));
            EXPECT_EQ(g_gameState.GetPartyCount(), 2) << int(c.result);
            EXPECT_EQ(TakeLines(), c.lines) << int(c.result);
            EXPECT_TRUE(TakeModeMsgs(MM_REMOVE_MEMBER_MARK).empty());
            // Results 2 and 3 stop at their line; the others refresh and clear the mark.
            EXPECT_EQ(bob->m_partyMark, c.result > 3 ? 0 : 1) << int(c.result);
            EXPECT_EQ(Refreshes(), c.result > 3 ? 1 : 0) << int(c.result);
        });
    }
}

TEST_F(PartyPackets, TheLeaderChangesOnlyToAListedMember) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        MakeParty();
        // The packet names the old leader and then the new one. The new one is not in the party,
        // so the old one must keep the lead as well; clearing it first would leave a party without
        // a leader.
        Feed(mode, PacketBuilder(0x7FC).U32(kOwnId).U32(kStrangerId).Build());
        EXPECT_EQ(g_gameState.m_partyFlags, 1);
        EXPECT_TRUE(TakeLines().empty());

        // Both records change, as role 0 is the leader and 1 a member, and the player's own flag
        // falls with them.
        Feed(mode, PacketBuilder(0x7FC).U32(kOwnId).U32(kMemberId).Build());
        EXPECT_EQ(g_gameState.GetPartyMemberById(kOwnId).role, 1);
        EXPECT_EQ(g_gameState.GetPartyMemberById(kMemberId).role, 0);
        EXPECT_EQ(g_gameState.m_partyFlags, 0);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"Bob leads", 0x0000FFFF, 11}}));

        // The way back, where the player is the one who gains the lead and the flag has to rise
        // again.
        Feed(mode, PacketBuilder(0x7FC).U32(kMemberId).U32(kOwnId).Build());
        EXPECT_EQ(g_gameState.m_partyFlags, 1);
    });
}

TEST_F(PartyPackets, PartyChatKeepsToItsLengths) {
    struct Case {
        std::size_t textLength;
        bool shown;
    };
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        // The lengths sit on both edges. The packet has 8 bytes before the text, so 1 and 361
        // characters make 9 and 369 bytes and are shown, while 8 and 370 bytes are dropped.
        for (const Case& c : {Case{0, false}, Case{1, true}, Case{361, true}, Case{362, false}}) {
            const std::string text(c.textLength, 'x');
            Feed(mode, PacketBuilder(0x109, true).U32(kMemberId).Text(text).Build());
            const std::vector<Line> lines = TakeLines();
            EXPECT_EQ(lines, (c.shown ? std::vector<Line>{{text, 0x00C8C8FF, 3}} : std::vector<Line>{}))
                << "length " << 8 + c.textLength;
        }
        // The player's own line has another colour than a member's. The count of 1 also shows that
        // the members' lines before it did not make the player's actor speak.
        Feed(mode, PacketBuilder(0x109, true).U32(kOwnId).Text("me").Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"me", 0x0000C8FF, 3}}));
        EXPECT_EQ(player->Count(AM_SAY), 1) << "the player says its own line";
    });
}

TEST_F(PartyPackets, HitPointsOfOwnCompanionsAreNotShown) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> log;
        worldpackets::AddRecordingActor(mode, kMemberId, 0, &log);
        worldpackets::AddRecordingActor(mode, kStrangerId, 0, &log);
        // Makes the stranger's actor the player's mercenary. Both actors write to one log, so an
        // empty log means that neither was given a gauge.
        g_gameState.m_mercId = static_cast<std::int32_t>(kStrangerId);
        Feed(mode, PacketBuilder(0x106).U32(kStrangerId).I16(5).I16(9).Build());
        Feed(mode, PacketBuilder(0x80E).U32(kStrangerId).I32(5).I32(9).Build());
        EXPECT_TRUE(log.empty()) << "the own mercenary";

        // 0x106 carries 16-bit values and 0x80E 32-bit ones. The -1 must keep its sign when
        // widened, and 70000 would not fit the shorter packet.
        Feed(mode, PacketBuilder(0x106).U32(kMemberId).I16(-1).I16(90).Build());
        Feed(mode, PacketBuilder(0x80E).U32(kMemberId).I32(70000).I32(90000).Build());
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].message, AM_SHOW_HP_GAUGE);
        EXPECT_EQ(log[0].a1, -1);
        EXPECT_EQ(log[0].a2, 90);
        EXPECT_EQ(log[1].a1, 70000);
        EXPECT_EQ(log[1].a2, 90000);
        // The id is global state and would otherwise still name a mercenary in the next test.
        g_gameState.m_mercId = -1;
    });
}

TEST_F(PartyPackets, AnItemObtainedByAMemberIsAnnounced) {
    // The same item for whichever id is given, so only the receiver decides whether a line
    // appears. The 1 after the item id matches the identified field set below.
    auto packet = [](std::uint32_t id) {
        return PacketBuilder(0x2B8).U32(id).U32(501).U8(1).U8(0).U8(0).Zeros(16).U16(0).U8(0).Build();
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        MakeParty();
        Feed(mode, packet(kOwnId));
        Feed(mode, packet(kStrangerId));
        EXPECT_TRUE(TakeLines().empty()) << "the player and strangers";
        Feed(mode, packet(kMemberId));
        // The expected name comes from an equal item record, so the check does not depend on how
        // item 501 is named.
        SItemRecord item;
        item.Clear();
        item.SetItemId(501);
        item.identified = 1;
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"Bob got " + item.GetDisplayName(), 0x00FFFF00, 8}}));
    });
}

TEST_F(PartyPackets, FriendListsAndStates) {
    LoadMessages({{1041, "%s is on"}, {1042, "%s is off"}});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
        TakeWindowMsgs("UIMessengerGroupWnd");
        // Each friend takes 4 + 4 + 24 = 32 bytes, account id before character id, so two of them
        // after the 4-byte header make 68.
        Feed(mode, PacketBuilder(0x201, true).U32(1).U32(2).Fixed("Ann", 24).U32(3).U32(4).Fixed("Cat", 24).Build());
        ASSERT_EQ(g_gameState.GetFriendCount(), 2);
        EXPECT_EQ(g_gameState.GetFriendAt(1).name, "Cat");
        EXPECT_EQ(g_gameState.GetFriendAt(1).state, 1) << "listed friends start offline";
        EXPECT_EQ(Refreshes(), 1);

        // The account id 3 is Cat's but her character id is 4. Both have to match, so nothing
        // changes.
        Feed(mode, PacketBuilder(0x206).U32(3).U32(9).U8(0).Build());
        EXPECT_EQ(g_gameState.GetFriendAt(1).state, 1) << "an unlisted character changes nothing";
        EXPECT_EQ(Refreshes(), 0);
        EXPECT_TRUE(TakeLines().empty());

        // Switches the notice on just before the packet that is expected to add a line. State 0
        // means online.
        g_gameState.m_friendStateNotice = 1;
        Feed(mode, PacketBuilder(0x206).U32(3).U32(4).U8(0).Build());
        EXPECT_EQ(g_gameState.GetFriendAt(1).state, 0);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"Cat is on", 0x00FFFF00, 0}}));
        EXPECT_EQ(Refreshes(), 1);

        // Nothing but the header: the friends are cleared, yet this path leaves the messenger
        // without a refresh.
        Feed(mode, PacketBuilder(0x201, true).Build());
        EXPECT_EQ(g_gameState.GetFriendCount(), 0);
        EXPECT_EQ(Refreshes(), 0) << "length 4 does not refresh the messenger";
    });
}

} // namespace
