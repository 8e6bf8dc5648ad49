// Chat-room packets: the room window's record and members, joining and leaving, a room
// closing, and the answers to the player's own room requests.
#include <gtest/gtest.h>

#include "modes/game/game_mode_social_ids.h"
#include "social_packet_fixture.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/ui_chat_room_wnd.h"

namespace {

using namespace socialtest;
using gamemodetest::RunInGameMode;
using noticetest::kMemberId;

// These tests drive the chat-room packets and the player's own room requests through a game mode
// and compare what reaches the room window, in order. The window is replaced by
// RecordingRoomWindow, which writes to one shared log that RoomMsgs empties as it reads. Three
// pieces of state tie the packets together: the map from room id to owner, the flag for a pending
// join, and the current room record. That record is global, so the fixture resets it before and
// after a test.
constexpr std::uint32_t kOwnerId = 2000020;

const std::map<int, std::string> kTexts = {
    {7, "full"},          {64, "room made"}, {65, "no room A"}, {66, "no room B"},
    {67, "bad password"}, {179, "%s came"},  {180, "%s went"},  {181, "%s was sent out"},
};

// The count is the room's total after the change, and it is the number the window's record must
// then show.
std::vector<BYTE> Joined(std::int16_t count, const std::string& name) {
    return PacketBuilder(0xDC).I16(count).Fixed(name, 24).Build();
}
// Kind 0 is a member who went, 1 one who was sent out; kind 2 removes the member without a chat
// line.
std::vector<BYTE> Left(std::int16_t count, const std::string& name, BYTE kind) {
    return PacketBuilder(0xDD).I16(count).Fixed(name, 24).U8(kind).Build();
}

// What the room window was sent, read when it arrives: records by title and member count,
// names with their role or colour.
struct RoomSeen {
    int message;
    std::string text;
    // The member count for a record, the role for an added or changed member, the colour for a
    // chat line.
    std::intptr_t b;
    bool operator==(const RoomSeen&) const = default;
};
// GoogleTest finds this by argument lookup and uses it to print the messages when a comparison
// fails.
void PrintTo(const RoomSeen& seen, std::ostream* out) { *out << seen.message << " " << seen.text << " " << seen.b; }

// The log lives outside the window because the window manager makes and closes the windows, and a
// closed window's messages must still be readable.
std::vector<RoomSeen>& SeenByRoom() {
    static std::vector<RoomSeen> seen;
    return seen;
}

class RecordingRoomWindow : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        if (message == UIM_BINDRECTINFO) {
            // For this message a is the address of the room record. Title and count are copied at
            // once, since the record can change before the test looks.
            const auto* room = reinterpret_cast<const ChatRoomInfo*>(a);
            SeenByRoom().push_back({message, room->title, room->count});
        } else if (message == UIM_CHATROOM_ADDMEMBER || message == UIM_CHATROOM_REMOVEMEMBER ||
                   message == UIM_CHATROOM_SETROLE || message == UIM_ADDCHATLINE) {
            SeenByRoom().push_back({message, Text(a), b});
        } else if (message == UIM_CHATROOM_CLEARMEMBERS) {
            SeenByRoom().push_back({message, "", 0});
        }
        // The base class still gets the message, so recording does not replace its handling.
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
};

class ChatRoomPackets : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        LoadMessages(kTexts);
        // Starts from a room with default values, so a room id or title from an earlier test
        // cannot match a packet here.
        GetCurrentChatRoom() = ChatRoomInfo();
        SeenByRoom().clear();
        RegisterWindowClass("UIChatRoomWnd", [](int) -> UIWindow* { return new RecordingRoomWindow; });
    }
    void TearDown() override {
        GetCurrentChatRoom() = ChatRoomInfo();
        SocialTest::TearDown();
    }
    static std::vector<RoomSeen> RoomMsgs() {
        std::vector<RoomSeen> taken;
        // Swapping with an empty vector hands over the log and clears it in one step, so the next
        // call returns just the newer messages.
        taken.swap(SeenByRoom());
        return taken;
    }
};

TEST_F(ChatRoomPackets, AChangedRoomNotesItsOwnerAndCutsTheTitle) {
    const std::string title(70, 't');
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The owner's id comes before the room id, 77. The 3 is the member count expected in the
        // record, and the 70-byte title is cut to 60.
        Feed(mode, PacketBuilder(0xDF, true).U32(kOwnerId).U32(77).I16(20).I16(3).U8(1).Text(title).Build());
        EXPECT_EQ(mode.m_chatRoomOwners.at(77), kOwnerId);
        EXPECT_EQ(RoomMsgs(), (std::vector<RoomSeen>{{UIM_BINDRECTINFO, std::string(60, 't'), 3}}));
    });
}

TEST_F(ChatRoomPackets, RoomInfoNeedsTheOwnerInViewShowingThatRoom) {
    // The packet has no member count: two entries of 28 bytes, a 4-byte role and a 24-byte name,
    // must give the count 2. It has no title or limit either.
    auto info = PacketBuilder(0xDB, true).U32(77).U32(0).Fixed("Own", 24).U32(1).Fixed("Guest", 24).Build();
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The info packet names the room alone, so this entry is what leads from room 77 to the
        // owner's actor.
        mode.m_chatRoomOwners[77] = kOwnerId;
        mode.SendMsg(MM_JOIN_CHAT_ROOM, 77, reinterpret_cast<std::intptr_t>(""), 0, 0);
        // Checked first, so that the 0 below proves the answer cleared the flag, even though the
        // owner could not be found.
        ASSERT_EQ(mode.m_joinRoomPending, 1);
        Feed(mode, info);
        EXPECT_EQ(mode.m_joinRoomPending, 0);
        EXPECT_TRUE(RoomMsgs().empty()) << "the owner is out of view";
        EXPECT_EQ(GetCurrentChatRoom().roomId, 0);

        std::vector<ActorMsg> log;
        worldpackets::RecordingActor* owner = worldpackets::AddRecordingActor(mode, kOwnerId, 0, &log);
        SChatRoomRecord shown;
        shown.title = "Market";
        shown.memberLimit = 20;
        shown.roomId = 78;
        // The qualified call skips the recorder's own SendMsg, so the actor really takes on the
        // title while the log keeps nothing but what the packets cause.
        owner->CGameActor::SendMsg(nullptr, AM_SHOW_CHAT_ROOM_TITLE, reinterpret_cast<std::intptr_t>(&shown), 0, 0, 0);
        Feed(mode, info);
        EXPECT_TRUE(RoomMsgs().empty()) << "the owner shows another room";
        // The owner shows room 78 but the packet is about 77, so the outdated title is taken down
        // and the room window is told nothing.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].message, AM_HIDE_CHAT_ROOM_TITLE);

        shown.roomId = 77;
        owner->CGameActor::SendMsg(nullptr, AM_SHOW_CHAT_ROOM_TITLE, reinterpret_cast<std::intptr_t>(&shown), 0, 0, 0);
        Feed(mode, info);
        // The member list is cleared before the members are added, so old names cannot stay. The
        // title and limit come from the record the owner shows.
        EXPECT_EQ(RoomMsgs(), (std::vector<RoomSeen>{{UIM_CHATROOM_CLEARMEMBERS, "", 0},
                                                     {UIM_BINDRECTINFO, "Market", 2},
                                                     {UIM_CHATROOM_ADDMEMBER, "Own", 0},
                                                     {UIM_CHATROOM_ADDMEMBER, "Guest", 1}}));
        EXPECT_EQ(GetCurrentChatRoom().roomId, 77);
        EXPECT_EQ(GetCurrentChatRoom().limit, 20);
    });
}

TEST_F(ChatRoomPackets, MembersJoinAndLeave) {
    struct Case {
        std::vector<BYTE> packet;
        std::vector<RoomSeen> seen;
    };
    const std::vector<Case> cases = {
        {Joined(2, "Ann"),
         {{UIM_BINDRECTINFO, "Market", 2},
          {UIM_CHATROOM_ADDMEMBER, "Ann", 1},
          {UIM_ADDCHATLINE, "Ann came", 0x00808000}}},
        {Left(1, "Ann", 0),
         {{UIM_BINDRECTINFO, "Market", 1},
          {UIM_CHATROOM_REMOVEMEMBER, "Ann", 0},
          {UIM_ADDCHATLINE, "Ann went", 0x00000080}}},
        {Left(1, "Ann", 1),
         {{UIM_BINDRECTINFO, "Market", 1},
          {UIM_CHATROOM_REMOVEMEMBER, "Ann", 0},
          {UIM_ADDCHATLINE, "Ann was sent out", 0x00000080}}},
        {Left(1, "Ann", 2), {{UIM_BINDRECTINFO, "Market", 1}, {UIM_CHATROOM_REMOVEMEMBER, "Ann", 0}}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Join and leave packets carry a count but no title, so the title expected in the
            // record must already be in the current room.
            GetCurrentChatRoom().title = "Market";
            Feed(mode, c.packet);
            EXPECT_EQ(RoomMsgs(), c.seen);
        });
    }
}

TEST_F(ChatRoomPackets, ThePlayerLeavingClosesTheRoomWindows) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_CHATROOMWND);
        g_windowMgr.MakeWindow(WID_CHATROOMCHANGEWND);
        // Tove is the player's own name. The same packet with another name just removes a member,
        // while this one closes both the room window and its settings window.
        Feed(mode, Left(0, "Tove", 0));
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHATROOMWND), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHATROOMCHANGEWND), nullptr);
    });
}

TEST_F(ChatRoomPackets, ADestroyedRoomClosesOnlyItsOwnWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> log;
        worldpackets::AddRecordingActor(mode, kOwnerId, 0, &log);
        mode.m_chatRoomOwners[77] = kOwnerId;
        // The current room is 78 while 77 is destroyed: the owner's title goes, but the open
        // window stays.
        GetCurrentChatRoom().roomId = 78;
        g_windowMgr.MakeWindow(WID_CHATROOMWND);
        Feed(mode, PacketBuilder(0xD8).U32(77).Build());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].message, AM_HIDE_CHAT_ROOM_TITLE);
        EXPECT_NE(g_windowMgr.GetWindow(WID_CHATROOMWND), nullptr) << "the window shows another room";

        GetCurrentChatRoom().roomId = 77;
        Feed(mode, PacketBuilder(0xD8).U32(77).Build());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHATROOMWND), nullptr);
    });
}

TEST_F(ChatRoomPackets, TheCreatedRoomHoldsThePlayerAlone) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The player makes the room; the server's answer opens it.
        gamemsg::SChatRoomSetup room;
        room.title = "Shop talk";
        room.type = 1;
        room.limit = 8;
        mode.SendMsg(gamemsg::MM_MAKE_CHAT_ROOM, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
        // The answer holds just a result byte, so the title and the limit of 8 checked below must
        // have been kept from the request.
        Feed(mode, PacketBuilder(0xD6).U8(0).Build());
        EXPECT_EQ(mode.m_joinRoomPending, 0);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"room made", 0x00FFFF00, 0}}));
        // The record comes first here, then the clearing, then the player as the one member with
        // role 0, which is the role the owner had in the room info.
        EXPECT_EQ(RoomMsgs(), (std::vector<RoomSeen>{{UIM_BINDRECTINFO, "Shop talk", 1},
                                                     {UIM_CHATROOM_CLEARMEMBERS, "", 0},
                                                     {UIM_CHATROOM_ADDMEMBER, "Tove", 0}}));
        EXPECT_EQ(GetCurrentChatRoom().limit, 8);
    });
}

TEST_F(ChatRoomPackets, CreateAndJoinFailures) {
    struct Case {
        WORD id;
        BYTE result;
        std::vector<Line> lines;
    };
    // An empty list stands for an answer that clears the waiting request without telling the
    // player anything.
    const std::vector<Case> cases = {
        {0xD6, 1, {{"no room A", 0x000000FF, 0}}},
        {0xD6, 2, {{"no room B", 0x000000FF, 0}}},
        {0xD6, 3, {}},
        {0xDA, 0, {{"bad password", 0x000000FF, 0}}},
        {0xDA, 1, {{"full", 0x000000FF, 0}}},
        {0xDA, 3, {}},
        {0xDA, 8, {}},
    };
    // All cases share one game mode, so a fresh join request is sent before each answer.
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            // A request to join a room is waiting for its answer.
            mode.SendMsg(MM_JOIN_CHAT_ROOM, 77, reinterpret_cast<std::intptr_t>(""), 0, 0);
            // Without this check the 0 expected after the answer could simply mean that the
            // request was never noted.
            ASSERT_EQ(mode.m_joinRoomPending, 1);
            Feed(mode, PacketBuilder(c.id).U8(c.result).Build());
            EXPECT_EQ(mode.m_joinRoomPending, 0) << std::hex << c.id << " " << int(c.result);
            // Taken once and kept, because both checks below must look at the same batch.
            const auto messages = TakeMessages();
            EXPECT_EQ(noticetest::ChatLines(messages).size(), c.lines.size());
            EXPECT_EQ(noticetest::Shows(messages), c.lines.empty() ? 0 : 1) << std::hex << c.id << " " << int(c.result);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_CHATROOMWND), nullptr);
        }
    });
}

TEST_F(ChatRoomPackets, ARoleChangeGoesToTheRoomWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The role comes before the name in this packet and reaches the window as b.
        Feed(mode, PacketBuilder(0xE1).U32(0).Fixed("Ann", 24).Build());
        EXPECT_EQ(RoomMsgs(), (std::vector<RoomSeen>{{UIM_CHATROOM_SETROLE, "Ann", 0}}));
    });
}

} // namespace
