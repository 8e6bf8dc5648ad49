// The chat room window: made by the factory, fed by the room messages, sending typed
// lines as chat or whispers, resizing in steps, the member menu, the saved log and the
// replay snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "modes/game/game_mode_fixture.h"
#include "net/tes_connection.h"
#include "support/fake_mode.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_chat_room_wnd.h"
#include "ui/windows/general/ui_menu_wnd.h"

namespace {

using testsupport::FakeMode;

// The chat room window is fed the same messages the game gives it, and the tests read its lists,
// labels and menu back. Typed lines and menu choices run inside a fake mode that records what the
// window sends out. The player is named "Me", and that name decides who may be whispered to, whose
// lines have no speaker and which menu entries appear. The current room is shared state outside
// the window, so teardown resets it. One test goes further and feeds packets and mouse input
// through the real game mode.
class ChatRoomWndTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        LoadMessages({{89, "[private] "},
                      {90, "[public] "},
                      {126, "settings"},
                      {127, "kick"},
                      {128, "owner"},
                      {129, "help"},
                      {312, "save"},
                      {358, "friend"},
                      {3042, "no tags"}});
        // The array has the size of the player name field, and the bytes after "Me" are zero.
        char name[sizeof(g_gameState.m_playerName)] = "Me";
        g_gameState.SetPlayerName(name);
        m_room = dynamic_cast<UIChatRoomWnd*>(g_windowMgr.MakeWindow(WID_CHATROOMWND));
        ASSERT_NE(m_room, nullptr) << "the factory makes the chat room window";
    }
    void TearDown() override {
        // The room would otherwise keep its title and members' count into the next test.
        GetCurrentChatRoom() = ChatRoomInfo();
        WindowMgrTest::TearDown();
    }
    // Role 0 runs the room and role 1 is an ordinary member, as the menu test shows. The name is
    // passed as a pointer.
    void AddMember(const char* name, int role) {
        m_room->SendMsg(nullptr, UIM_CHATROOM_ADDMEMBER, reinterpret_cast<std::intptr_t>(name), role, 0, 0);
    }
    // Selects by a click one pixel into the row with that name: row 2 at a row height of 12 gives
    // y 25. A name not in the list leaves the selection as it was.
    void Select(const std::string& name) {
        const auto& rows = m_room->GetMemberList()->GetRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == name) {
                m_room->GetMemberList()->OnLBtnDown(2, static_cast<int>(i) * m_room->GetMemberList()->m_rowHeight + 1);
            }
        }
    }
    // Puts the text in the input, confirms it and returns the recorded messages. The selected
    // member stays selected between calls, so the order of calls matters.
    std::vector<FakeMode::Message> Type(const std::string& text) {
        return testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) {
            m_room->GetInput()->SetText(text.c_str());
            m_room->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        });
    }
    // The count of 3 and limit of 20 are fixed, which is where "(3/20)" in the titles comes from.
    static ChatRoomInfo Room(const char* title, int type) {
        ChatRoomInfo room;
        room.title = title;
        room.type = type;
        room.count = 3;
        room.limit = 20;
        room.roomId = 77;
        return room;
    }

    UIChatRoomWnd* m_room = nullptr;
};

TEST_F(ChatRoomWndTest, TheFactoryBindsADefaultRectangleAndTheRoomSetsTheTitle) {
    EXPECT_EQ(m_room->GetWidth(), 280);
    EXPECT_EQ(m_room->GetHeight(), 120);
    ASSERT_NE(m_room->GetBoundRect(), nullptr);
    EXPECT_EQ(m_room->GetBoundRect()->w, 280);
    EXPECT_EQ(m_room->GetInput()->GetId(), 483);
    EXPECT_EQ(m_room->GetInput()->m_maxLength, 70);
    EXPECT_EQ(g_windowMgr.GetFocus(), m_room->GetInput());
    EXPECT_EQ(m_room->GetMemberList()->GetWidth(), 56);
    // The conversation takes what the member list leaves, less 3 pixels: 221.
    EXPECT_EQ(m_room->GetConversation()->GetWidth(), 280 - 56 - 3);

    // Type 0 takes the private prefix and type 1 the public one. The second bind replaces the
    // whole title.
    const ChatRoomInfo room = Room("Market", 0);
    m_room->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
    EXPECT_STREQ(m_room->GetTitleLabel()->GetText(), "[private] Market (3/20)");
    const ChatRoomInfo open = Room("Plaza", 1);
    m_room->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&open), 0, 0, 0);
    EXPECT_STREQ(m_room->GetTitleLabel()->GetText(), "[public] Plaza (3/20)");
}

TEST_F(ChatRoomWndTest, MembersKeepTheirRolesInNameOrder) {
    AddMember("Zed", 1);
    AddMember("Amy", 0);
    // New members are added at the end in order of arrival, so Zed stands before Amy until
    // something rebuilds the list.
    EXPECT_EQ(m_room->GetMemberList()->GetRows(), (std::vector<std::string>{"Zed", "Amy"}));
    // A role change rebuilds the rows in name order. Both members now have role 0, so both rows
    // get the same colour.
    m_room->SendMsg(nullptr, UIM_CHATROOM_SETROLE, reinterpret_cast<std::intptr_t>("Zed"), 0, 0, 0);
    EXPECT_EQ(m_room->GetMemberList()->GetRows(), (std::vector<std::string>{"Amy", "Zed"}));
    EXPECT_EQ(m_room->GetMemberList()->GetRowColors(), (std::vector<COLORREF>{0x808000, 0x808000}));
    m_room->SendMsg(nullptr, UIM_CHATROOM_REMOVEMEMBER, reinterpret_cast<std::intptr_t>("Amy"), 0, 0, 0);
    EXPECT_EQ(m_room->GetMemberList()->GetRows(), (std::vector<std::string>{"Zed"}));
    m_room->SendMsg(nullptr, UIM_CHATROOM_CLEARMEMBERS, 0, 0, 0, 0);
    EXPECT_TRUE(m_room->GetMembers().empty());
    EXPECT_TRUE(m_room->GetMemberList()->GetRows().empty());
}

TEST_F(ChatRoomWndTest, TypedLinesGoOutAsChatOrAsWhispersToTheSelectedMember) {
    AddMember("Me", 0);
    AddMember("Bob", 1);
    EXPECT_TRUE(Type("").empty()) << "an empty line sends nothing";

    // No member is selected yet, so the line is talk to the room. Sending empties the input and
    // puts the line in its history.
    auto sent = Type("hello");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CHAT_LINE);
    EXPECT_EQ(sent[0].a, 50) << "plain talk of the room";
    EXPECT_EQ(m_room->GetInput()->GetText(), "");
    EXPECT_EQ(m_room->GetInput()->GetHistory().size(), 1u);

    // With another member selected the same input becomes a whisper, and its text is left with the
    // window manager for the mode to fetch.
    Select("Bob");
    sent = Type("psst");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_SEND_WHISPER);
    EXPECT_EQ(g_windowMgr.GetChatText(), "psst");

    // Bob is still selected here; the leading slash alone sends the line down the chat path.
    sent = Type("/sit");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CHAT_LINE) << "a command even with a member selected";

    Select("Me");
    sent = Type("to all");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CHAT_LINE) << "the own name is no whisper target";

    // The refused line is also cleared from the input, so it cannot be sent by confirming again.
    sent = Type("<ITEML>abc</ITEML>");
    EXPECT_TRUE(sent.empty()) << "a typed raw link tag is refused";
    EXPECT_EQ(m_room->GetInput()->GetText(), "");
}

// A line whose first word the script knows as an emotion is not sent; it still goes to the history.
TEST_F(ChatRoomWndTest, AnEmotionWordIsTakenAndNothingIsSent) {
    // The script stores the word it was asked about and knows only "yay". A result of -1 means no
    // emotion, and the line then goes out as talk.
    UseScript("asked = nil\n"
              "function ReqEmotionByMsgStr(word) asked = word; if word == 'yay' then return 3 end return -1 end");
    auto sent = Type("Yay at last");
    EXPECT_TRUE(sent.empty()) << "the emotion is the script's to carry out";
    // The global is pushed on the Lua stack and popped after the check. The text belongs to Lua,
    // so it is read before the pop.
    lua_getglobal(m_lua.GetState(), "asked");
    EXPECT_STREQ(lua_tostring(m_lua.GetState(), -1), "yay") << "the first word, lower-cased";
    lua_pop(m_lua.GetState(), 1);
    EXPECT_EQ(m_room->GetInput()->GetText(), "");
    EXPECT_EQ(m_room->GetInput()->GetHistory().size(), 1u);

    sent = Type("hello there");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CHAT_LINE) << "any other word is talk";
}

TEST_F(ChatRoomWndTest, ResizingSnapsToSteps) {
    struct Case {
        int w, h, gotW, gotH;
    };
    // Sizes fall back to the step below: 345 becomes 344, which is 280 + 2 * 32, and 160 becomes
    // 152, which is 120 + 32. Less than 280 by 120 is raised to that size. A width of 600 would be
    // a whole step, yet it stops at the largest width of 504.
    for (const Case& c :
         {Case{300, 130, 280, 120}, Case{600, 400, 504, 376}, Case{100, 50, 280, 120}, Case{345, 160, 344, 152}}) {
        m_room->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, c.w, c.h, 0);
        EXPECT_EQ(m_room->GetWidth(), c.gotW) << c.w;
        EXPECT_EQ(m_room->GetHeight(), c.gotH) << c.h;
    }
    // The member list keeps its share of the width in whole pixels: 344 * 56 / 280 is 68.8 and
    // gives 68, so the list starts at x 275.
    const int d = 344 * 56 / 280;
    EXPECT_EQ(m_room->GetMemberList()->GetX(), 344 - d - 1);
    EXPECT_EQ(m_room->GetMemberList()->GetWidth(), d);
    EXPECT_EQ(m_room->GetInput()->GetY(), 152 - 18);
    // Only mode 7 resizes here; a size that would otherwise fit is dropped with mode 3.
    m_room->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 500, 300, 0);
    EXPECT_EQ(m_room->GetWidth(), 344) << "another grip mode is ignored";
}

// The grip's drag in either direction keeps what the room has said and who is in it.
TEST_F(ChatRoomWndTest, ResizingKeepsTheConversationAndTheMembers) {
    AddMember("Amy", 0);
    AddMember("Bob", 1);
    for (const char* line : {"Amy : hello", "Bob : hi there"}) {
        m_room->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line), 0, 0, 0);
    }
    // This is a copy on purpose: a reference would follow the box through each resize and compare
    // it with itself.
    const std::vector<std::string> said = m_room->GetConversation()->GetRows();
    ASSERT_EQ(said.size(), 2u);
    // The widths grow, shrink and grow again, and each is a whole step from 280, so the window
    // takes it unchanged. The lines are short enough for one row at each width, so the rows can be
    // compared as they are.
    for (const int width : {504, 280, 376}) {
        m_room->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, width, 216, 0);
        ASSERT_EQ(m_room->GetWidth(), width);
        EXPECT_EQ(m_room->GetMemberList()->GetWidth(), width * 56 / 280);
        EXPECT_EQ(m_room->GetConversation()->GetRows(), said) << width;
        // The speaker kept beside each row must come through the resize as well as the text.
        EXPECT_EQ(m_room->GetConversation()->GetRowExtras(), (std::vector<std::string>{"Amy", "Bob"})) << width;
        EXPECT_EQ(m_room->GetMemberList()->GetRows(), (std::vector<std::string>{"Amy", "Bob"})) << width;
    }
}

TEST_F(ChatRoomWndTest, SpokenLinesAreWrappedAndCarryTheirSpeaker) {
    // Sixty letters do not fit one row at the starting width, so the line must wrap. The speaker
    // is checked on the first row.
    const std::string line = "Bob : " + std::string(60, 'x');
    m_room->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), 0, 0, 0);
    const auto& rows = m_room->GetConversation()->GetRowExtras();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "Bob");
    m_room->GetConversation()->ClearItems();
    // An item link is long and without spaces too, and must not cost the line its speaker.
    const std::string linked = "Bob : <ITEML>" + std::string(60, 'y') + "</ITEML>";
    m_room->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(linked.c_str()), 0, 0, 0);
    ASSERT_FALSE(m_room->GetConversation()->GetRowExtras().empty());
    EXPECT_EQ(m_room->GetConversation()->GetRowExtras()[0], "Bob");

    struct Case {
        std::string text;
        std::string speaker;
    };
    // ")님이 입장 하였습니다." (entered).
    const std::string entered = ")\xB4\xD4\xC0\xCC \xC0\xD4\xC0\xE5 \xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9.";
    // A speaker is found either before " : " or between the bracket and the words of an entry
    // notice. The own name gives none, and neither does a name of 30 letters in either form.
    for (const Case& c :
         {Case{"(Amy" + entered, "Amy"}, Case{"Me : hi", ""}, Case{"no speaker", ""},
          Case{std::string(30, 'n') + " : long name", ""}, Case{"(" + std::string(30, 'n') + entered, ""}}) {
        EXPECT_EQ(UIChatRoomWnd::SpeakerOf(c.text), c.speaker) << c.text;
    }
}

TEST_F(ChatRoomWndTest, TheMemberMenuOffersWhatTheRoleAllows) {
    AddMember("Me", 0);
    AddMember("Bob", 1);
    // A click outside the rows clears the selection, so the menu is built for the room and not for
    // a member.
    m_room->GetMemberList()->OnLBtnDown(-5, -5);
    m_room->SendMsg(nullptr, 49, 0, 0, 0, 0);
    ASSERT_EQ(m_room->GetMenuItems().size(), 2u);
    EXPECT_EQ(m_room->GetMenuItems()[0].command, 2);
    EXPECT_EQ(m_room->GetMenuItems()[1].command, 11);
    auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSlots().size(), 4u);
    EXPECT_EQ(menu->GetOwnerCode(), WID_CHATROOMWND);

    // With another member selected the owner gets the entries for that member, with the kick entry
    // first.
    Select("Bob");
    m_room->SendMsg(nullptr, 49, 0, 0, 0, 0);
    std::vector<int> commands;
    for (const auto& item : m_room->GetMenuItems()) {
        commands.push_back(item.command);
    }
    EXPECT_EQ(commands, (std::vector<int>{0, 1, 3, 21, 2}));
    // The choice is the position in the menu, not the command; position 0 is the kick entry here.
    const auto sent =
        testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) { m_room->SendMsg(nullptr, 48, 0, 0, 0, 0); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CHATROOM_KICK);

    // The two swap roles, so the same click now builds the menu for an ordinary member.
    m_room->SendMsg(nullptr, UIM_CHATROOM_SETROLE, reinterpret_cast<std::intptr_t>("Me"), 1, 0, 0);
    m_room->SendMsg(nullptr, UIM_CHATROOM_SETROLE, reinterpret_cast<std::intptr_t>("Bob"), 0, 0, 0);
    m_room->GetMemberList()->OnLBtnDown(-5, -5);
    m_room->SendMsg(nullptr, 49, 0, 0, 0, 0);
    ASSERT_EQ(m_room->GetMenuItems().size(), 1u) << "a member sees only the save entry";
    EXPECT_EQ(m_room->GetMenuItems()[0].command, 11);
}

TEST_F(ChatRoomWndTest, TheLogIsSavedUnderTheTitleAndNumberedWhenTaken) {
    const ChatRoomInfo room = Room("a/b", 1);
    m_room->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
    m_room->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>("Bob : hi"), 0, 0, 0);
    // The slash cannot stand in a file name and becomes an underscore. A taken name is never
    // written over: the next saves add 001 and then 002.
    const std::string first = m_room->SaveChatLog();
    const std::string second = m_room->SaveChatLog();
    const std::string third = m_room->SaveChatLog();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.find("\\Chat\\a_b.txt"), std::string::npos) << first;
    EXPECT_NE(second.find("\\Chat\\a_b001.txt"), std::string::npos) << second;
    EXPECT_NE(third.find("\\Chat\\a_b002.txt"), std::string::npos) << third;
    std::ifstream file("Chat/a_b.txt");
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "Bob : hi\r\n");
}

// The room's title comes from the server: a separator in it, even as the second byte of a
// double-byte character, cannot carry the saved log out of the chat folder.
TEST_F(ChatRoomWndTest, TheSavedLogOfARoomStaysInTheChatFolderWhateverItsTitle) {
    LoadMessages({{179, "%s came"}});
    SetScreen(1024, 768); // the room's place, x 500, lies on the screen
    // Logs from an earlier test would upset the count of files below.
    std::filesystem::remove_all("Chat");
    // In a double-byte code page 0x81 can be the first byte of a character and the backslash its
    // second. Code that skips whole characters would pass over that separator, and the two ".."
    // steps would then lead upwards.
    const std::string title = "\x81\\..\\..\\evil";
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The packet with the title goes first, followed by the two that bring in Me and Ann. Each
        // is dispatched before the next one is put in.
        for (const std::vector<BYTE>& packet :
             {testsupport::PacketBuilder(0xDF, true).U32(2000020).U32(77).I16(20).I16(1).U8(1).Text(title).Build(),
              testsupport::PacketBuilder(0xDC).I16(2).Fixed("Me", 24).Build(),
              testsupport::PacketBuilder(0xDC).I16(3).Fixed("Ann", 24).Build()}) {
            std::vector<BYTE> bytes = packet;
            // The bytes go into the connection's receive buffer, so DispatchPackets reads them as
            // if they had just arrived.
            GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
            mode.DispatchPackets();
        }
        auto* room = dynamic_cast<UIChatRoomWnd*>(g_windowMgr.GetWindow(WID_CHATROOMWND));
        // A failed assertion leaves only this lambda. The file checks after it still run.
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(room->GetRoom().title, title);
        // A right click on the member list below its names opens the menu; its save entry chosen.
        int x = 5;
        // Two names fill the first two rows, so this point lies 4 pixels below the second one.
        int y = 2 * room->GetMemberList()->m_rowHeight + 4;
        // The call turns x and y into screen coordinates in place, as the mouse works with those.
        room->GetMemberList()->GetGlobalCoor(x, y);
        g_mouse.Reset();
        // The first pass only moves the mouse to the spot; the press and the release follow in
        // passes of their own, as the window manager handles one mouse state per pass.
        for (UINT message : {0u, static_cast<UINT>(WM_RBUTTONDOWN), static_cast<UINT>(WM_RBUTTONUP)}) {
            g_mouse.SetRawPosition(x, y);
            if (message != 0) {
                g_mouse.OnMessage(nullptr, message, 0, 0);
            }
            g_mouse.Update();
            g_windowMgr.ProcessInput();
        }
        g_mouse.Reset();
        ASSERT_EQ(room->GetMemberList()->GetSelected(), -1);
        const auto& items = room->GetMenuItems();
        // The entry is searched by its command because its position depends on role and selection,
        // while the message below wants the position.
        const auto save =
            std::find_if(items.begin(), items.end(), [](const SMenuItem& item) { return item.command == 11; });
        ASSERT_NE(save, items.end());
        room->SendMsg(nullptr, UIMenuWnd::UIM_MENU_CHOICE, save - items.begin(), 0, 0, 0);
    });

    std::vector<std::filesystem::path> saved;
    // The walk lists folders as well as files, so a folder made from part of the title would raise
    // the count above one.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("Chat")) {
        saved.push_back(entry.path());
    }
    ASSERT_EQ(saved.size(), 1u) << "one file, no folder";
    EXPECT_TRUE(std::filesystem::is_regular_file(saved[0]));
    EXPECT_EQ(saved[0].parent_path(), std::filesystem::path("Chat"));
    // Each backslash has become an underscore, while the dots stay, harmless as part of a name.
    // Only the end is compared, which leaves the first byte of the title open.
    EXPECT_TRUE(saved[0].filename().string().ends_with("_.._.._evil.txt")) << saved[0];
    std::stringstream content;
    content << std::ifstream(saved[0]).rdbuf();
    // The log holds the entry notice made from message 179, so the file is shown to be this room's
    // log.
    EXPECT_NE(content.str().find("Ann came\r\n"), std::string::npos) << content.str();
    std::filesystem::remove_all("Chat");
}

TEST_F(ChatRoomWndTest, TheSnapshotRestoresRoomAndMembers) {
    const ChatRoomInfo room = Room("Market", 1);
    m_room->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
    AddMember("Amy", 0);
    AddMember("Bob", 1);
    AddMember("Cat", 1);
    const std::vector<BYTE> snapshot = m_room->MakeSnapshot();

    // Members, title and type are all changed first, so that the old values can come only from the
    // snapshot.
    m_room->SendMsg(nullptr, UIM_CHATROOM_CLEARMEMBERS, 0, 0, 0, 0);
    const ChatRoomInfo other = Room("Other", 0);
    m_room->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&other), 0, 0, 0);
    m_room->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                    static_cast<std::intptr_t>(snapshot.size()), 0, 0);
    EXPECT_EQ(GetCurrentChatRoom().title, "Market");
    EXPECT_EQ(m_room->GetRoom().roomId, 77);
    EXPECT_STREQ(m_room->GetTitleLabel()->GetText(), "[public] Market (3/20)");
    EXPECT_EQ(m_room->GetMembers(), (std::map<std::string, int>{{"Amy", 0}, {"Bob", 1}, {"Cat", 1}}));

    // Cut lists, one ending after three bytes and one halfway, are given with their true shorter
    // length. The test asks only that the window gets through them.
    for (std::size_t cut : {std::size_t{3}, snapshot.size() / 2}) {
        m_room->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                        static_cast<std::intptr_t>(cut), 0, 0);
    }
    std::vector<BYTE> foreign = snapshot;
    // The first byte belongs to the start chunk, so changing it makes the whole list foreign.
    foreign[0] = 0;
    // The members are cleared again because the restores above may have filled them; an empty list
    // afterwards then shows that nothing was read.
    m_room->SendMsg(nullptr, UIM_CHATROOM_CLEARMEMBERS, 0, 0, 0, 0);
    m_room->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(foreign.data()),
                    static_cast<std::intptr_t>(foreign.size()), 0, 0);
    EXPECT_TRUE(m_room->GetMembers().empty()) << "a list that does not begin with the start chunk";
}

TEST_F(ChatRoomWndTest, TheCloseButtonAsksToLeave) {
    // Closing only sends the request to leave. The window stays up and usable until the answer
    // comes, so it must not delete itself here.
    const auto sent = testsupport::RunInFakeMode(
        MODE_GAME, [&](FakeMode&) { m_room->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CHATROOM_LEAVE);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CHATROOMWND), m_room) << "the server's answer closes it";
}

} // namespace
