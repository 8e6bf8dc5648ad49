// Chat rooms, parties, friends and manner points: the requests as a scripted server
// receives them, the join guard, the leader leaving the party and the minimap dots.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_window.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/scripted_server.h"
#include "support/window_families.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"

using namespace gamemsg;

namespace {

using gamemodetest::Bytes;
using gamemodetest::Ptr;
using gamemodetest::RequestWireTest;

// Sends chat room, party, friend and manner messages to a running game mode and compares what the
// scripted server received, as hex, with packets put together here by hand. The helpers build the
// packet parts, and the fixture adds the message texts and a way to catch message boxes. Received
// and TakeLines hand over what has gathered since their last call, so the tests call them once
// first to drop what came before. The party tests also fill the global game state, which outlives
// a single game mode.
std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }
// Low byte first: 0x2C4 becomes C4 02. The masks also let an int with higher bits set pass without
// a narrowing surprise.
std::string U16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
// The top byte needs no mask because v is an unsigned 32-bit value.
std::string U32(std::uint32_t v) {
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}
// Pads with zero bytes up to the fixed size, so "pw" in 8 bytes is followed by six zeros. A text
// longer than size would be cut without a terminator.
std::string Field(const std::string& text, std::size_t size) {
    std::string f = text;
    f.resize(size, '\0');
    return f;
}

// The colour is fixed and not zero, which lets the dot test tell a found member from the default
// record, whose colour is 0. The offline argument goes into state: 0 is online, 1 is offline.
SPartyMemberRecord Member(int accountId, const std::string& name, const std::string& map, int offline) {
    SPartyMemberRecord r;
    r.accountId = accountId;
    r.name = name;
    r.mapName = map;
    r.state = offline;
    r.colour = 0xFF112233;
    return r;
}

class PartyMsgTest : public RequestWireTest {
protected:
    // The loaded texts are the ones the tests expect in boxes and chat lines, so a match on the
    // text shows which message id was used.
    void SetUp() override {
        RequestWireTest::SetUp();
        RegisterGameWindowFamilies();
        LoadMessages(
            {{531, "too long"}, {1387, "refused"}, {2059, " invited"}, {3257, "leave alone?"}, {3273, "nobody here"}});
    }
    // One case sets the server type to 3, and the global must not reach the next test even if that
    // case ends early.
    void TearDown() override {
        g_clientInfo.ServerType = 0;
        RequestWireTest::TearDown();
    }
    // Runs the call with every message box answering at once; the last box's text, or ""
    // when none was shown.
    static std::string WithBoxes(const std::function<void()>& call) {
        // Remembered so that a box left from an earlier call is not taken for a new one: the
        // result is "" when the last box is still the same object.
        UIWindow* before = g_windowMgr.GetLastMessageBox();
        // While this flag is set a box returns at once instead of waiting for a click. It is put
        // back before the result is read, so the mode does not go on seeing a quit.
        g_sysQuit = 1;
        call();
        g_sysQuit = 0;
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        return box != nullptr && box != before ? box->GetTextFormat() : "";
    }
};

// The cases share one game mode and run in table order. Some expected bytes differ from the
// arguments on purpose: a reply of 5 goes out as 1, manner 40,000 is held to 30,000 and -5 to 0.
// An empty string means that nothing may be sent.
TEST_F(PartyMsgTest, EachRequestGoesOutFieldByField) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // With 30 title bytes the packet length is 2 + 2 + 2 + 1 + 8 + 30 = 45, and the title ends
        // the packet without a terminator.
        const std::string title30(30, 'T');
        SChatRoomSetup room{title30, "pw", 1, 7, 20, 9};
        const std::string name23(23, 'n');
        Received();
        const struct {
            const char* what;
            std::function<void()> send;
            std::string bytes;
        } cases[] = {
            {"a chat room with a 30-byte title", [&] { mode.SendMsg(MM_MAKE_CHAT_ROOM, Ptr(&room), 0, 0, 0); },
             U16(0xD5) + U16(45) + U16(20) + Bytes({1}) + Field("pw", 8) + title30},
            {"no change without the chat-room window", [&] { mode.SendMsg(MM_CHANGE_CHAT_ROOM, Ptr(&room), 0, 0, 0); },
             ""},
            {"a member's role", [&] { mode.SendMsg(MM_CHAT_ROOM_ROLE, Ptr("ann"), 1, 0, 0); },
             U16(0xE0) + U32(1) + Field("ann", 24)},
            {"a member expelled", [&] { mode.SendMsg(MM_CHAT_ROOM_EXPEL, Ptr("ann"), 0, 0, 0); },
             U16(0xE2) + Field("ann", 24)},
            {"no leaving without the chat-room window", [&] { mode.SendMsg(MM_LEAVE_CHAT_ROOM, 0, 0, 0, 0); }, ""},
            {"a party invitation by a 23-byte name",
             [&] { mode.SendMsg(MM_PARTY_INVITE_NAME, Ptr(name23.c_str()), 0, 0, 0); }, U16(0x2C4) + Field(name23, 24)},
            {"an invitation accepted", [&] { mode.SendMsg(MM_PARTY_INVITE_REPLY, 0x0A0B0C0D, 5, 0, 0); },
             U16(0x2C7) + U32(0x0A0B0C0D) + Bytes({1})},
            {"an invitation refused", [&] { mode.SendMsg(MM_PARTY_INVITE_REPLY, 3, 0, 0, 0); },
             U16(0x2C7) + U32(3) + Bytes({0})},
            {"the experience option", [&] { mode.SendMsg(MM_PARTY_EXP_OPTION, 1, 0, 0, 0); }, U16(0x102) + U32(1)},
            {"the three options", [&] { mode.SendMsg(MM_PARTY_OPTIONS, 1, 0, 1, 0); },
             U16(0x7D7) + U32(1) + Bytes({0, 1})},
            {"a new leader", [&] { mode.SendMsg(MM_PARTY_CHANGE_LEADER, 77, 0, 0, 0); }, U16(0x7DA) + U32(77)},
            {"manner 40,000", [&] { mode.SendMsg(MM_GIVE_MANNER, 9, 1, 40000, 0); },
             U16(0x149) + U32(9) + Bytes({1}) + U16(30000)},
            {"manner -5", [&] { mode.SendMsg(MM_GIVE_MANNER, 9, 0, -5, 0); },
             U16(0x149) + U32(9) + Bytes({0}) + U16(0)},
            {"no manner on server type 3",
             [&] {
                 g_clientInfo.ServerType = 3;
                 mode.SendMsg(MM_GIVE_MANNER, 9, 0, 5, 0);
                 // Put back inside the case, because the later cases run in the same loop and
                 // expect the normal server type.
                 g_clientInfo.ServerType = 0;
             },
             ""},
            {"a friend request refused", [&] { mode.SendMsg(MM_FRIEND_REPLY, 1, 2, 0, 0); },
             U16(0x208) + U32(1) + U32(2) + U32(0)},
            {"a friend removed", [&] { mode.SendMsg(MM_FRIEND_DELETE, 1, 2, 0, 0); }, U16(0x203) + U32(1) + U32(2)},
            {"a party made under the name set first",
             [&] {
                 // The first message just stores the name and sends nothing; the second one sends
                 // the stored name with its two option bytes.
                 mode.SendMsg(MM_PARTY_MAKE_UI2, Ptr("crew"), 0, 0, 0);
                 mode.SendMsg(MM_PARTY_MAKE, 0, 1, 0, 0);
             },
             U16(0x1E8) + Field("crew", 24) + Bytes({1, 0})},
        };
        for (const auto& c : cases) {
            c.send();
            // Taking the bytes after each send ties them to their case, so an unwanted packet
            // shows up under the case that caused it.
            EXPECT_EQ(Received(), Hex(c.bytes)) << c.what;
        }
        EXPECT_EQ(mode.m_chatRoomTitle, title30);
        EXPECT_EQ(mode.m_chatRoomPassword, "pw");
        // The third number of the setup is the 20 that also went out in the packet.
        EXPECT_EQ(mode.m_chatRoomValues[2], 20);
    });
}

TEST_F(PartyMsgTest, TheOwnChatRoomChangesWhileItsWindowIsOpen) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Without this window both messages are dropped, as the request table above shows.
        ASSERT_NE(g_windowMgr.MakeWindow(WID_CHATROOMWND), nullptr);
        Received();
        SChatRoomSetup room{"hi", "", 0, 0, 5, 0};
        mode.SendMsg(MM_CHANGE_CHAT_ROOM, Ptr(&room), 0, 0, 0);
        mode.SendMsg(MM_LEAVE_CHAT_ROOM, 0, 0, 0, 0);
        // Both requests arrive as one run of bytes. The change is 2 + 2 + 2 + 1 + 8 + 2 = 17 bytes
        // long for the title "hi", and the leave request is its bare id.
        EXPECT_EQ(Received(), Hex(U16(0xDE) + U16(17) + U16(5) + Bytes({0}) + Field("", 8) + "hi" + U16(0xE3)));
        g_windowMgr.DeleteWindow(WID_CHATROOMWND);
    });
}

TEST_F(PartyMsgTest, AJoinWaitsForItsAnswerUpToOneSecond) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        Received();
        const std::string withPassword = U16(0xD9) + U32(5) + Field("secret", 8);
        // A null password pointer is sent as eight zero bytes.
        const std::string without = U16(0xD9) + U32(6) + Field("", 8);
        mode.SendMsg(MM_JOIN_CHAT_ROOM, 5, Ptr("secret"), 0, 0);
        EXPECT_EQ(Received(), Hex(withPassword)) << "the first join";
        m_clock.Advance(900);
        mode.SendMsg(MM_JOIN_CHAT_ROOM, 6, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "900 ms later, still unanswered";
        // The second try at 900 ms must not restart the wait. If it did, just 101 ms would have
        // passed here and this join would be held back too.
        m_clock.Advance(101);
        mode.SendMsg(MM_JOIN_CHAT_ROOM, 6, 0, 0, 0);
        EXPECT_EQ(Received(), Hex(without)) << "1,001 ms after the first";
    });
}

// The name field is 24 bytes on the wire, so 23 is the longest name that still leaves a closing
// zero. Both the invitation and the party name follow this limit.
TEST_F(PartyMsgTest, NamesOf24BytesAreRefusedWithABox) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        Received();
        const std::string name24(24, 'n');
        EXPECT_EQ(WithBoxes([&] { mode.SendMsg(MM_PARTY_INVITE_NAME, Ptr(name24.c_str()), 0, 0, 0); }), "too long");
        EXPECT_EQ(WithBoxes([&] { mode.SendMsg(MM_PARTY_MAKE_UI, Ptr(name24.c_str()), 0, 0, 0); }), "too long");
        EXPECT_EQ(Received(), "");
        EXPECT_TRUE(mode.m_partyNameToMake.empty());
        // The temporary string lives until the end of this full statement, which covers the call
        // that reads its pointer.
        mode.SendMsg(MM_PARTY_MAKE_UI, Ptr(std::string(23, 'n').c_str()), 0, 0, 0);
        EXPECT_EQ(mode.m_partyNameToMake, std::string(23, 'n'));
        // With this flag set a new name is turned down with a chat line instead of a box, and the
        // name stored before stays.
        mode.m_partyMakeRefused = 1;
        TakeLines();
        mode.SendMsg(MM_PARTY_MAKE_UI, Ptr("other"), 0, 0, 0);
        EXPECT_EQ(TakeLines(), (std::vector<std::pair<std::string, DWORD>>{{"refused", 0x6E96FF}}));
        EXPECT_EQ(mode.m_partyNameToMake, std::string(23, 'n'));
    });
}

// A leader who leaves first names a successor, who must be online and on the mode's map. With
// nobody else online a box asks, and with others online elsewhere a chat line is shown; neither
// case sends a packet here. In the last case the leader change to account 30 goes out before the
// leave request.
TEST_F(PartyMsgTest, TheLeaderLeavingHandsOverToAMemberOnThisMapOnly) {
    struct Case {
        const char* what;
        int secondOffline;
        const char* secondMap;
        std::string bytes;
        const char* box;
        const char* line;
    };
    const Case cases[] = {
        {"both others offline", 1, "plain.rsw", "", "leave alone?", nullptr},
        {"one online on another map", 0, "far.rsw", "", "", "nobody here"},
        {"one online here", 0, "plain.rsw", U16(0x7DA) + U32(30) + U16(0x100), "", nullptr},
    };
    for (const Case& c : cases) {
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            g_gameState.m_accountId = 10;
            g_gameState.AddPartyMember(Member(10, "me", "plain.gat", 0));
            g_gameState.AddPartyMember(Member(20, "off", "plain.gat", 1));
            g_gameState.AddPartyMember(Member(30, "two", c.secondMap, c.secondOffline));
            // This flag makes the own account the leader; without it the leave request would go
            // out at once.
            g_gameState.m_partyFlags = 1;
            Received();
            TakeLines();
            EXPECT_EQ(WithBoxes([&] { mode.SendMsg(MM_PARTY_LEAVE, 0, 0, 0, 0); }), c.box) << c.what;
            EXPECT_EQ(Received(), Hex(c.bytes)) << c.what;
            const auto lines = TakeLines();
            EXPECT_EQ(lines.size(), c.line != nullptr ? 1u : 0u) << c.what;
            // The emptiness test keeps a missing line a plain failure instead of an access past
            // the end.
            if (c.line != nullptr && !lines.empty()) {
                EXPECT_EQ(lines[0], std::make_pair(std::string(c.line), DWORD{0xFF})) << c.what;
            }
            // The party sits in the global state, so without this the next case would add the same
            // accounts a second time.
            g_gameState.ClearParty();
        });
    }
}

TEST_F(PartyMsgTest, AMemberLeavesAtOnce) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 10;
        g_gameState.AddPartyMember(Member(10, "me", "plain.gat", 0));
        g_gameState.AddPartyMember(Member(20, "lead", "far.gat", 0));
        Received();
        mode.SendMsg(MM_PARTY_LEAVE, 0, 0, 0, 0);
        // Not sent, since the leader flag is still clear. The party list itself is not emptied by
        // the leave request, which is why account 20 is still found below.
        mode.SendMsg(MM_PARTY_EXPEL, Ptr("lead"), 0, 0, 0);
        EXPECT_EQ(Received(), Hex(U16(0x100))) << "only the leader expels";
        g_gameState.m_partyFlags = 1;
        mode.SendMsg(MM_PARTY_EXPEL, Ptr("lead"), 0, 0, 0);
        // A name that is not in the party is still sent, with account id 0.
        mode.SendMsg(MM_PARTY_EXPEL, Ptr("nobody"), 0, 0, 0);
        EXPECT_EQ(Received(),
                  Hex(U16(0x103) + U32(20) + Field("lead", 24) + U16(0x103) + U32(0) + Field("nobody", 24)));
    });
}

// The first set is keyed by account and takes its colour from the party record when the dot is
// set; the second set uses one fixed colour. Erasing or clearing one set must leave the other as
// it is.
TEST_F(PartyMsgTest, TheTwoDotSetsKeepTheirColours) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.AddPartyMember(Member(20, "two", "plain.gat", 0));
        mode.SendMsg(MM_SET_MEMBER_DOT, 20, 3, 4, 0);
        mode.SendMsg(MM_SET_MEMBER_DOT, 21, 5, 6, 0);
        mode.SendMsg(MM_SET_MARK_DOT, 7, 8, 9, 0);
        // Checked before the lookups, because the map's index operator would add a missing dot and
        // hide its absence.
        ASSERT_EQ(mode.m_minimapDotsA.size(), 2u);
        EXPECT_EQ(mode.m_minimapDotsA[20].color, g_gameState.GetPartyMemberById(20).colour);
        EXPECT_NE(mode.m_minimapDotsA[20].color, 0u);
        EXPECT_EQ(mode.m_minimapDotsA[20].x, 3);
        EXPECT_EQ(mode.m_minimapDotsA[21].color, 0u) << "no member: the default record's colour";
        EXPECT_EQ(mode.m_minimapDotsB[7].color, 0xFFFFA6D2u);
        mode.SendMsg(MM_ERASE_MEMBER_DOT, 21, 0, 0, 0);
        EXPECT_EQ(mode.m_minimapDotsA.count(21), 0u);
        mode.SendMsg(MM_CLEAR_MEMBER_DOTS, 0, 0, 0, 0);
        mode.SendMsg(MM_ERASE_MARK_DOT, 7, 0, 0, 0);
        EXPECT_TRUE(mode.m_minimapDotsA.empty());
        EXPECT_TRUE(mode.m_minimapDotsB.empty());
        mode.SendMsg(MM_SET_MARK_DOT, 1, 0, 0, 0);
        // The second set was already emptied by an erase, so one dot is added again to give the
        // clear something to remove.
        mode.SendMsg(MM_CLEAR_MARK_DOTS, 0, 0, 0, 0);
        EXPECT_TRUE(mode.m_minimapDotsB.empty());
    });
}

} // namespace
