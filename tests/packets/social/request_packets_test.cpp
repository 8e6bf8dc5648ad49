// Requests from other players, party options and invitation setting, the block-list
// answers and the party recruitment board.
#include <gtest/gtest.h>

#include "locale/client_info.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "social_packet_fixture.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using namespace socialtest;
using gamemodetest::RunInGameMode;
using itemtest::BoxAnswer;
using itemtest::BoxTexts;
using noticetest::kOwnId;

// Several texts are parts that the handlers join, which is why " blocked" and " not open" start
// with a space: they follow a player's name. An option line is put together from three, such as
// "Party", "Exp" and "on".
const std::map<int, std::string> kTexts = {
    {58, "all blocked"},  {61, "all open"},    {193, " blocked"},   {198, " not open"}, {287, "off"},
    {288, "on"},          {290, "each"},       {291, "Party"},      {292, "Exp"},       {293, "Pick"},
    {738, "Share"},       {1325, "refusing"},  {1326, "welcoming"}, {1535, "even"},     {1826, "not registered"},
    {1827, "none found"}, {1828, "not yours"}, {1829, "gone"},      {1941, "too soon"}, {3395, "nobody blocked"},
    {3396, "blocked:"},
};

// Adds the texts and undoes the two global settings that these tests change, the yellow list and
// the no-trade switch. Left in place, either one would make later friend requests be answered
// without a window.
class RequestPackets : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        LoadMessages(kTexts);
    }
    void TearDown() override {
        g_clientInfo.YellowAids.clear();
        g_gameState.m_optNoTrade = 0;
        SocialTest::TearDown();
    }
};

TEST_F(RequestPackets, TradeRequestsOpenTheAcceptWindowUnlessRefused) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x1F4).Fixed("Ann", 24).U32(44).I16(99).Build());
        const std::vector<WndMsg> msgs = TakeWindowMsgs("UIExchangeAcceptWnd");
        ASSERT_FALSE(msgs.empty());
        EXPECT_EQ(msgs.back().message, 50);
        EXPECT_EQ(Text(msgs.back().a), "Ann");
        EXPECT_EQ(msgs.back().b, 44);
        EXPECT_EQ(msgs.back().c, 99);
        EXPECT_EQ(mode.m_commandTexts[2], "Ann");

        // The older packet has only the name, so the window must receive zeros for the two numbers
        // and not the 44 and 99 of the request before.
        Feed(mode, PacketBuilder(0xE5).Fixed("Bo", 24).Build());
        const std::vector<WndMsg> older = TakeWindowMsgs("UIExchangeAcceptWnd");
        ASSERT_FALSE(older.empty());
        EXPECT_EQ(older.back().b, 0);
        EXPECT_EQ(older.back().c, 0);

        // The window and its messages are removed first. Otherwise the checks that the refused
        // request opens nothing would find what the first two left behind.
        g_windowMgr.DeleteWindow(WID_EXCHANGEACCEPTWND);
        TakeWindowMsgs("UIExchangeAcceptWnd");
        // The player types "/notrade" (the start-up builds the command words).
        g_gameState.BuildChatCommands();
        int code = 0;
        std::string words[3];
        g_gameState.ParseChatCommand("/notrade", code, words);
        // The words go as a bare address, so the array has to stay alive until SendMsg returns.
        mode.SendMsg(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(words), 0, 0);
        ASSERT_EQ(g_gameState.m_optNoTrade, 1);
        Feed(mode, PacketBuilder(0xE5).Fixed("Cy", 24).Build());
        EXPECT_TRUE(TakeWindowMsgs("UIExchangeAcceptWnd").empty());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_EXCHANGEACCEPTWND), nullptr);
        // The refusal goes out at once as reply 4. The stored name is still "Bo", since a refused
        // request does not replace it.
        EXPECT_EQ(TakeModeMsgs(MM_EXCHANGE_REPLY), (std::vector<WndMsg>{{MM_EXCHANGE_REPLY, 4, 0, 0}}));
        EXPECT_EQ(mode.m_commandTexts[2], "Bo");
    });
}

TEST_F(RequestPackets, FriendRequestsAreAnsweredAtOnceWhenRefusedOrPrivileged) {
    // One packet serves all three cases, because only the player's settings differ between them.
    const auto request = PacketBuilder(0x207).U32(5).U32(6).Fixed("Ann", 24).Build();
    struct Case {
        const char* why;
        bool refuse;
        bool yellow;
        bool window;
    };
    for (const Case& c : {Case{"plain", false, false, true}, Case{"refuse switch", true, false, false},
                          Case{"yellow-listed player", false, true, false}}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Set in each case and not only when refusing, since the switch is global and would
            // stay on for the third case.
            g_gameState.m_optNoTrade = c.refuse ? 1 : 0; // as "/notrade" leaves it
            g_clientInfo.YellowAids.clear();
            if (c.yellow) {
                // The list holds the account id of the player who receives the request, not that
                // of the one who asks.
                g_clientInfo.YellowAids.push_back(static_cast<DWORD>(kOwnId));
            }
            Feed(mode, request);
            const std::vector<WndMsg> replies = TakeModeMsgs(gamemsg::MM_FRIEND_REPLY);
            const std::vector<WndMsg> msgs = TakeWindowMsgs("UIJoinFriendAcceptWnd");
            if (c.window) {
                EXPECT_TRUE(replies.empty()) << c.why;
                ASSERT_FALSE(msgs.empty()) << c.why;
                EXPECT_EQ(msgs.back().message, 95);
                EXPECT_EQ(msgs.back().a, 5);
                EXPECT_EQ(msgs.back().b, 6);
                EXPECT_EQ(Text(msgs.back().c), "Ann");
            } else {
                // The reply returns both ids of the sender, 5 and 6, followed by 0. A player on
                // the yellow list gets the same answer as one who refuses.
                EXPECT_EQ(replies, (std::vector<WndMsg>{{gamemsg::MM_FRIEND_REPLY, 5, 6, 0}})) << c.why;
                EXPECT_EQ(g_windowMgr.GetWindow(WID_JOINFRIENDACCEPTWND), nullptr) << c.why;
            }
        });
    }
}

TEST_F(RequestPackets, PartyCoupleAdoptAndStarPlaceRequests) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The name is kept apart from the player's own party name, because the invitation is not
        // yet accepted.
        Feed(mode, PacketBuilder(0x2C6).U32(9).Fixed("Crew", 24).Build());
        EXPECT_EQ(g_gameState.m_invitedPartyName, "Crew");
        std::vector<WndMsg> msgs = TakeWindowMsgs("UIJoinPartyAcceptWnd");
        ASSERT_FALSE(msgs.empty());
        EXPECT_EQ(msgs.back().message, 56);
        EXPECT_EQ(msgs.back().a, 9);
        EXPECT_EQ(Text(msgs.back().b), "Crew");

        // The mode keeps both ids, but the window is given only the second one, 4, with the name.
        Feed(mode, PacketBuilder(0x1E2).U32(3).U32(4).Fixed("Bea", 24).Build());
        EXPECT_EQ(mode.m_proposalIds[0], 3u);
        EXPECT_EQ(mode.m_proposalIds[1], 4u);
        msgs = TakeWindowMsgs("UICoupleAcceptWnd");
        ASSERT_FALSE(msgs.empty());
        EXPECT_EQ(msgs.back().message, 90);
        EXPECT_EQ(msgs.back().a, 4);
        EXPECT_EQ(Text(msgs.back().b), "Bea");

        // The same two slots as the proposal above, so the 3 gives way to 7.
        Feed(mode, PacketBuilder(0x1F6).U32(7).U32(8).Fixed("Cid", 24).Build());
        EXPECT_EQ(mode.m_proposalIds[0], 7u);
        msgs = TakeWindowMsgs("UIBabyAcceptWnd");
        ASSERT_FALSE(msgs.empty());
        EXPECT_EQ(msgs.back().message, 91);

        // The byte is read as signed, so 0xFF reaches the window as -1 and not 255. The message
        // number is 91 as for the adoption, and only the window class tells the two apart.
        Feed(mode, PacketBuilder(0x253).U8(0xFF).Build());
        msgs = TakeWindowMsgs("UIStarPlaceAcceptWnd");
        ASSERT_FALSE(msgs.empty());
        EXPECT_EQ(msgs.back().message, 91);
        EXPECT_EQ(msgs.back().a, -1);
    });
}

TEST_F(RequestPackets, PartyOptionLines) {
    struct Case {
        std::uint32_t exp;
        BYTE pickup;
        BYTE share;
        std::vector<std::string> lines;
    };
    // The last two rows hold values without a line: pickup 2, experience 3 and share 2 add
    // nothing, while the other options in the same packet still get theirs. Experience 2 is a
    // third setting with a text of its own, "off(even)".
    const std::vector<Case> cases = {
        {0, 0, 0, {"Party - Exp : off", "Party - Pick : off", "Party - Share : off"}},
        {1, 1, 1, {"Party - Exp : on", "Party - Pick : each", "Party - Share : on"}},
        {2, 2, 1, {"Party - Exp : off(even)", "Party - Share : on"}},
        {3, 0, 2, {"Party - Pick : off"}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            Feed(mode, PacketBuilder(0x7D8).U32(c.exp).U8(c.pickup).U8(c.share).Build());
            std::vector<Line> expected;
            for (const std::string& text : c.lines) {
                expected.push_back({text, 0x0000FFFF, 11});
            }
            EXPECT_EQ(TakeLines(), expected) << c.exp;
            // The received value is stored even when it has no line, as the 3 in the last row
            // shows.
            EXPECT_EQ(g_gameState.m_partyExpShare, static_cast<std::int32_t>(c.exp));
            EXPECT_EQ(g_gameState.m_partyItemShare[0], c.pickup);
        }
    });
}

TEST_F(RequestPackets, ARefusedInvitationIsForgottenAndTheOwnPartyNameStays) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.m_partyName = "Own";
        Feed(mode, PacketBuilder(0x2C6).U32(9).Fixed("Crew", 24).Build());
        ASSERT_EQ(g_gameState.m_invitedPartyName, "Crew");
        // The second argument is the answer: 0 refuses and 1 accepts. Refusing must clear only the
        // name of the invitation.
        mode.SendMsg(gamemsg::MM_PARTY_INVITE_REPLY, 9, 0, 0, 0); // the accept window's refusal
        EXPECT_EQ(g_gameState.m_invitedPartyName, "");
        EXPECT_EQ(g_gameState.m_partyName, "Own");

        // The other invitation packet, with the same fields as 0x2C6, fills the same stored name.
        Feed(mode, PacketBuilder(0xFE).U32(10).Fixed("Band", 24).Build());
        mode.SendMsg(gamemsg::MM_PARTY_INVITE_REPLY, 10, 1, 0, 0);
        EXPECT_EQ(g_gameState.m_invitedPartyName, "Band") << "an accepted invitation is kept";
    });
}

TEST_F(RequestPackets, InviteSettingAndFriendRemoval) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // 1 means that invitations are refused, so the text for 1 is "refusing" and for 0
        // "welcoming".
        Feed(mode, PacketBuilder(0x2C9).U8(1).Build());
        EXPECT_EQ(g_gameState.m_partyInviteRefused, 1);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"refusing", 0x0064FFFF, 0}}));
        Feed(mode, PacketBuilder(0x2C9).U8(0).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"welcoming", 0x0064FFFF, 0}}));

        // A friend is known by account id and character id together. The first packet has only the
        // account right, 5 and 7, and must not remove the entry with 5 and 6.
        SPartyMemberRecord pal = Member(5, "Pal");
        pal.charId = 6;
        g_gameState.AddFriend(pal);
        Feed(mode, PacketBuilder(0x20A).U32(5).U32(7).Build());
        EXPECT_EQ(g_gameState.GetFriendCount(), 1) << "another character id";
        Feed(mode, PacketBuilder(0x20A).U32(5).U32(6).Build());
        EXPECT_EQ(g_gameState.GetFriendCount(), 0);
    });
}

TEST_F(RequestPackets, BlockAnswers) {
    struct Case {
        std::vector<BYTE> packet;
        std::vector<Line> lines;
    };
    // The first byte of 0xD1 and 0xD2 is the action, 0 to block and 1 to open, and the second the
    // result. A pair without a text, such as action 2 or result 3, adds no line. The last name
    // fills its 24 bytes with no ending zero and must not run on into other data.
    const std::vector<Case> cases = {
        {PacketBuilder(0xD1).U8(0).U8(0).Build(), {{"Pest blocked", 0x0000FFFF, 0}}},
        {PacketBuilder(0xD1).U8(1).U8(2).Build(), {{"Pest not open", 0x0000FFFF, 0}}},
        {PacketBuilder(0xD1).U8(2).U8(0).Build(), {}},
        {PacketBuilder(0xD1).U8(0).U8(3).Build(), {}},
        {PacketBuilder(0xD2).U8(0).U8(0).Build(), {{"all blocked", 0x0000FFFF, 0}}},
        {PacketBuilder(0xD2).U8(1).U8(1).Build(), {{"all open", 0x0000FFFF, 0}}},
        {PacketBuilder(0xD2).U8(1).U8(2).Build(), {}},
        {PacketBuilder(0xD4, true).Build(), {{"nobody blocked", 0x00FFFF00, 0}}},
        {PacketBuilder(0xD4, true).Fixed("Pest", 24).Fixed(std::string(24, 'q'), 24).Build(),
         {{"blocked:", 0x00FFFF00, 0}, {"Pest", 0x00FFFF00, 0}, {std::string(24, 'q'), 0x00FFFF00, 0}}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // 0xD1 carries no name, so the line takes it from the first stored command text.
        mode.m_commandTexts[0] = "Pest";
        for (const Case& c : cases) {
            Feed(mode, c.packet);
            // The messages are taken once and used for both checks, because taking them again
            // would find the log empty. The chat window is shown once even in the rows that add no
            // line.
            const auto messages = TakeMessages();
            EXPECT_EQ(noticetest::Shows(messages), 1);
            std::vector<Line> lines;
            for (const auto& line : noticetest::ChatLines(messages)) {
                lines.push_back({line.text, line.colour, line.kind});
            }
            // The packet id is stored low byte first, so this names the failing packet in
            // hexadecimal.
            EXPECT_EQ(lines, c.lines) << std::hex << c.packet[0] + c.packet[1] * 256;
        }
    });
}

TEST_F(RequestPackets, BoardResults) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Opened so that a successful registration can be seen to close it and open the board
        // window in its place.
        g_windowMgr.MakeWindow(WID_SEEKPARTYMBWND);
        Feed(mode, PacketBuilder(0x803).U16(0).Build());
        EXPECT_NE(g_windowMgr.GetWindow(WID_SEEKPARTYWND), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_SEEKPARTYMBWND), nullptr);
        // The time comes from the test's clock, which lets the check ask for an exact match.
        EXPECT_EQ(g_gameState.m_partyBooking.m_registeredTime, m_clock.Now());

        // The answer for the message boxes is set in advance, before the first result that shows
        // one.
        BoxAnswer() = 1;
        // Results 2 and 5 of the registration give "too soon" and "not registered"; 2 and 3 of the
        // removal give "not yours" and "gone". Only the last closes the window, so the window is
        // checked both before and after it.
        Feed(mode, PacketBuilder(0x803).U16(2).Build());
        Feed(mode, PacketBuilder(0x803).U16(5).Build());
        Feed(mode, PacketBuilder(0x807).I16(2).Build());
        EXPECT_NE(g_windowMgr.GetWindow(WID_SEEKPARTYWND), nullptr);
        Feed(mode, PacketBuilder(0x807).I16(3).Build());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_SEEKPARTYWND), nullptr) << "the box, then the window closes";
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"too soon", "not registered", "not yours", "gone"}));
    });
}

TEST_F(RequestPackets, BoardListsNeedTheListWindow) {
    // The same 48 bytes as a full booking entry: 36 before the jobs and 12 zero bytes for the six
    // of them.
    auto entry = [](std::uint32_t id, const std::string& leader) {
        return PacketBuilder::Entry().U32(id).Fixed(leader, 24).U32(0).I16(50).U8(0).U8(0).Zeros(12).Build();
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        BoxAnswer() = 1;
        // Starts at 0 so that the 1 below must come from the packet, which counts as a finished
        // search even with no window to show it.
        g_gameState.m_partyBooking.m_searched = 0;
        Feed(mode, PacketBuilder(0x805, true).U8(1).Bytes(entry(1, "Ann")).Build());
        EXPECT_EQ(g_gameState.m_partyBooking.m_searched, 1);
        EXPECT_EQ(g_gameState.m_partyBooking.m_hasMore, 1) << "nothing taken without the list window";

        g_windowMgr.MakeWindow(WID_SEEKPARTYLISTWND);
        // Now the window is there but the page has no entry, so the box appears. The leading byte
        // is 1 as before, yet m_hasMore ends at 0.
        Feed(mode, PacketBuilder(0x805, true).U8(1).Build());
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"none found"}));
        EXPECT_EQ(g_gameState.m_partyBooking.m_hasMore, 0);
    });
}

} // namespace
