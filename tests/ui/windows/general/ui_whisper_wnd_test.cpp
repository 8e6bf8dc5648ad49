// The whisper window: opened by the window manager per partner name, cascaded, resized in
// steps, sending typed lines, showing both sides, its menu, the partner code on the
// clipboard, the saved log and the whispers that arrive.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/clipboard_text.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/request_windows_fixture.h"
#include "ui/windows/general/ui_whisper_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"

namespace {

// Window messages carry integers, so a text travels as its address and has to stay alive for the
// length of the call. A null text becomes 0.
std::intptr_t Arg(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

class WhisperWndTest : public windowtest::RequestWindowTest {
protected:
    void SetUp() override {
        RequestWindowTest::SetUp();
        // 102 is the label a friend's window gets, 190 answers a refused non-ASCII line and 3042 a
        // refused item tag.
        LoadMessages({{102, "Friend"}, {190, "ascii only"}, {312, "save"}, {358, "befriend"}, {3042, "no tags"}});
        // The buffer has the size of the name field and the initialiser fills the rest with zeros,
        // so reading the whole field stays inside it.
        char name[sizeof(g_gameState.m_playerName)] = "Me";
        g_gameState.SetPlayerName(name);
        g_gameState.BuildChatCommands();
    }
    void TearDown() override {
        // Undoes the item name that the item link test puts into the global table.
        ResetItemTextTables();
        RequestWindowTest::TearDown();
    }

    // The manager answers 0 when the name already has a window, and Open then returns null instead
    // of the existing window. Otherwise the new window is looked up by the same name.
    static UIWhisperWnd* Open(const char* name, const char* label = nullptr, const char* code = nullptr) {
        if (g_windowMgr.SendMsg(UIMGR_OPENWHISPER, Arg(name), Arg(label), Arg(code), 0) == 0) {
            return nullptr;
        }
        return dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow(name));
    }
    // Puts the text into the input and sends the window its default message, as Enter would. The
    // result is the list of requests that reached the game mode meanwhile, so an empty list means
    // the line was refused, handled locally or blank.
    std::vector<Sent> Type(UIWhisperWnd* window, const std::string& text) {
        return InGame([&] {
            window->GetInput()->SetText(text.c_str());
            window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        });
    }
};

TEST_F(WhisperWndTest, OpeningTwiceKeepsTheFirstWindowAndTheManagerFillsItsTexts) {
    UIWhisperWnd* rin = Open("Rin", "GuildMember", "KAT");
    ASSERT_NE(rin, nullptr) << "the manager makes the real window";
    // The title is the name, the label in brackets and a fixed ending, with two spaces between the
    // parts. The caption puts "With" before it and the partner code after it.
    EXPECT_EQ(rin->GetTitle(), "Rin  (GuildMember)  *^_^*");
    EXPECT_EQ(rin->GetPartnerCode(), "KAT");
    EXPECT_EQ(rin->GetCaption(), "With  Rin  (GuildMember)  *^_^* [KAT]");
    // The answer is 0 because "Rin" is already open, and the new code is dropped along with the
    // request.
    EXPECT_EQ(g_windowMgr.SendMsg(UIMGR_OPENWHISPER, Arg("Rin"), 0, Arg("ZZZ"), 0), 0);
    EXPECT_EQ(rin->GetPartnerCode(), "KAT") << "a second opening changes nothing";
    EXPECT_EQ(g_windowMgr.GetWhisperWindowCount(), 1u);

    EXPECT_EQ(rin->GetWidth(), 280);
    EXPECT_EQ(rin->GetHeight(), 120);
    EXPECT_EQ(rin->GetDefaultCommand(), CMD_OK);
    // The input has the focus as soon as the window opens, so typing can start without a click.
    EXPECT_EQ(g_windowMgr.GetFocus(), rin->GetInput());
    EXPECT_EQ(rin->GetInput()->GetId(), 479);
    EXPECT_EQ(rin->GetInput()->m_maxLength, 70);
    EXPECT_EQ(rin->GetHistory()->GetX(), 1);
    EXPECT_EQ(rin->GetHistory()->GetY(), 17);
    // The inner sizes follow from 280 by 120: 280 - 2 = 278 wide, 120 - 38 = 82 high, and the grip
    // at 280 - 15 = 265.
    EXPECT_EQ(rin->GetHistory()->GetWidth(), 278);
    EXPECT_EQ(rin->GetHistory()->GetHeight(), 82);
    EXPECT_EQ(rin->GetGrip()->GetX(), 265);

    UIWhisperWnd* plain = Open("Ove");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetCaption(), "With  Ove") << "no code, no brackets";
}

TEST_F(WhisperWndTest, WindowsCascadeFromTheSharedRecordAndGiveItBackWhenClosed) {
    // A reference to the manager's own entry: what is written here steers the next window, and
    // what a closing window writes back is seen here.
    UIWindowRect& record = g_windowMgr.GetRectInfo()[RECT_WHISPER];
    record = UIWindowRect();
    record.x = 100;
    record.y = 100;
    record.w = 280;
    record.h = 120;
    UIWhisperWnd* first = Open("A");
    Open("B");
    UIWhisperWnd* third = Open("C");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(first->GetX(), 100);
    // A window opens 17 pixels right of and below the one before it, so the third is at 100 + 2 x
    // 17 = 134.
    EXPECT_EQ(third->GetX(), 134);
    EXPECT_EQ(third->GetY(), 134);

    // 312 by 152 is one step of 32 above the smallest size both ways, so the drag is taken without
    // rounding.
    third->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 312, 152, 0);
    third->Move(40, 50);
    third->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    // The close command only queues the window for deletion. The map and the record are checked
    // once the queue has been worked off.
    g_windowMgr.DeletePendingWindows();
    EXPECT_EQ(g_windowMgr.GetWhisperWindow("C"), nullptr) << "the name map forgets the window";
    // The record takes the place and size of the window that was closed, though two others are
    // still open.
    EXPECT_EQ(record.x, 40);
    EXPECT_EQ(record.y, 50);
    EXPECT_EQ(record.w, 312);
    EXPECT_EQ(record.h, 152);

    record.w = 100; // below the smallest size: the default rectangle
    UIWhisperWnd* next = Open("D");
    // The whole rectangle is replaced, not just the bad width: the place 40, 50 kept a moment ago
    // is lost too.
    EXPECT_EQ(record.x, 0);
    EXPECT_EQ(record.y, 347);
    EXPECT_EQ(record.w, 280);
    EXPECT_EQ(next->GetHeight(), 120);
}

TEST_F(WhisperWndTest, TheGripResizesInStepsOf32) {
    struct Case {
        int width, height, wantWidth, wantHeight;
    };
    // Sizes run in steps of 32 from 280 by 120 up to 504 by 376 and are rounded down: 345 becomes
    // 280 + 2 x 32 = 344 and 190 becomes 120 + 2 x 32 = 184. The first case meets the upper limits
    // and the last the lower ones.
    const Case cases[] = {{600, 500, 504, 376}, {300, 130, 280, 120}, {345, 190, 344, 184}, {100, 50, 280, 120}};
    UIWhisperWnd* window = Open("Rin");
    // One window goes through all the cases, so shrinking after growing is covered as well.
    for (const Case& c : cases) {
        window->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, c.width, c.height, 0);
        EXPECT_EQ(window->GetWidth(), c.wantWidth) << c.width;
        EXPECT_EQ(window->GetHeight(), c.wantHeight) << c.height;
        // The children keep fixed distances from the right and bottom edges. At 504 by 376 the
        // grip is at x 489, the input at y 358 and 474 wide, and the history 338 high.
        EXPECT_EQ(window->GetGrip()->GetX(), c.wantWidth - 15);
        EXPECT_EQ(window->GetInput()->GetY(), c.wantHeight - 18);
        EXPECT_EQ(window->GetInput()->GetWidth(), c.wantWidth - 30);
        EXPECT_EQ(window->GetHistory()->GetHeight(), c.wantHeight - 38);
        EXPECT_EQ(window->GetCloseButton()->GetX(), c.wantWidth - 14);
    }
    // The last case left the window at 280 by 120. In mode 7 this same drag gave a width of 504,
    // so an unchanged width shows that mode 3 was ignored.
    window->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 600, 500, 0);
    EXPECT_EQ(window->GetWidth(), 280) << "another grip mode is not this window's";
}

TEST_F(WhisperWndTest, TypedLinesGoToThePartnerOrRunAsCommands) {
    // The script answers 3 for '/hi' and -1 for other words. '/hi' then causes neither a request
    // nor a chat line, while '/sit' goes on to be sent as a command.
    UseScript("function ReqEmotionByMsgStr(word) if word == '/hi' then return 3 end return -1 end");
    struct Case {
        const char* typed;
        int service;
        std::vector<int> sent;
        std::string chatText; // the pending chat text of the last request
        std::string line;     // the chat line shown, if any
    };
    // The two bytes C7 D1 form one double-byte character. The same text is refused with service 1
    // and sent with service 0, so the rule depends on the service and not on the text alone.
    const Case cases[] = {
        {"hello", 0, {MM_SEND_WHISPER}, "hello", ""},
        {"see <ITEML>000000jn</ITEML>", 0, {}, "", "no tags"},
        {"\xC7\xD1", 1, {}, "", "ascii only"},
        {"\xC7\xD1", 0, {MM_SEND_WHISPER}, "\xC7\xD1", ""},
        {"/hi", 0, {}, "", ""},
        {"/sit", 0, {MM_CHAT_LINE}, "/sit", ""},
        {"", 0, {}, "", ""},
    };
    UIWhisperWnd* window = Open("Rin");
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        // Cleared for each case, so that a text or line left by the case before cannot pass for a
        // result of this one.
        g_windowMgr.ClearChatText();
        ClearChatLines();
        const std::vector<Sent> sent = Type(window, c.typed);
        EXPECT_EQ(Messages(sent), c.sent) << c.typed;
        if (!sent.empty()) {
            EXPECT_EQ(sent.back().chatText, c.chatText) << c.typed;
            // A whisper carries the partner's name in text and the typed line in chatText. A
            // command carries its code in a instead.
            if (sent.back().message == MM_SEND_WHISPER) {
                EXPECT_EQ(sent.back().text, "Rin");
            } else {
                EXPECT_EQ(sent.back().a, 22) << "the command's code";
            }
        }
        const std::vector<Line> lines = ChatLines();
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << c.typed;
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.typed;
            EXPECT_EQ(lines[0].text, c.line);
            // COLORREF holds red in its lowest byte, so this is pure red.
            EXPECT_EQ(lines[0].colour, 0x0000FF);
        }
    }
    // Seven cases less the tagged and the empty one make 5. The refused non-ASCII line counts, and
    // so does its repeat.
    EXPECT_EQ(window->GetInput()->GetHistory().size(), 5u) << "every non-empty line but the tagged one is kept";
    EXPECT_EQ(g_windowMgr.GetFocus(), window->GetInput());
}

TEST_F(WhisperWndTest, AnItemLinkTravelsAsItsLinkText) {
    // Gives item 1201 a name, so that the label in the input would read <Knife> and the last check
    // has something to rule out.
    g_itemDescTable[1201].identifiedDisplayName = "Knife";
    UIWhisperWnd* window = Open("Rin");
    SItemRecord knife;
    knife.SetItemId(1201);
    knife.identified = 1;
    const std::vector<Sent> sent = InGame([&] {
        // The link goes in as an item and not as typed text. A typed <ITEML> tag is refused, as
        // the test above shows, while an inserted link goes out in that same tag form.
        window->GetInput()->InsertItemLink(knife);
        // A frame draws the input before the player presses Enter.
        window->InvalidateAll();
        window->UpdateSurface(1);
        window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    });
    ASSERT_EQ(Messages(sent), std::vector<int>{MM_SEND_WHISPER});
    EXPECT_NE(sent[0].chatText.find("<ITEML>"), std::string::npos) << "[" << sent[0].chatText << "]";
    EXPECT_EQ(sent[0].chatText.find("<Knife>"), std::string::npos) << "the label is not what is sent";
}

TEST_F(WhisperWndTest, TheCloseAndSaveCommandsActOnTheWindow) {
    UIWhisperWnd* window = Open("Rin");
    // Gives the log a line to save.
    window->SendMsg(nullptr, UIWhisperWnd::UIM_WHISPERLINE, Arg("Rin : hi"), 0x7800, 2, 0);
    EXPECT_TRUE(Type(window, "/savechat").empty()) << "command 51 saves, nothing is sent";
    // The log is named after the partner and lies in the Whisper folder under the working
    // directory.
    std::ifstream file("Whisper/Rin.txt");
    EXPECT_TRUE(file.good());
    EXPECT_TRUE(Type(window, "/q").empty()) << "command 24 closes";
    // The name is free at once, before pending windows are deleted. The pointer is not used again
    // after this.
    EXPECT_EQ(g_windowMgr.GetWhisperWindow("Rin"), nullptr);
}

TEST_F(WhisperWndTest, LinesShowInTheReceivedOrTheOtherColour) {
    UIWhisperWnd* window = Open("Rin");
    // The colour passed in is not the one drawn: 0x7800 shows as 0x00FFFF, which is yellow as a
    // COLORREF, and 0xFFFF shows as 0xE8DDB6.
    window->SendMsg(nullptr, UIWhisperWnd::UIM_WHISPERLINE, Arg("Rin : hi"), 0x7800, 2, 0);
    window->SendMsg(nullptr, UIWhisperWnd::UIM_WHISPERLINE, Arg("Me : hello"), 0xFFFF, 2, 0);
    EXPECT_EQ(window->GetHistory()->GetRows(), (std::vector<std::string>{"Rin : hi", "Me : hello"}));
    EXPECT_EQ(window->GetHistory()->GetRowColors(), (std::vector<COLORREF>{0x00FFFF, 0xE8DDB6}));
    EXPECT_EQ(window->GetHistory()->GetMessages(), (std::vector<std::string>{"Rin : hi", "Me : hello"}))
        << "the unwrapped lines are kept for re-wrapping";
}

TEST_F(WhisperWndTest, TheMenuOffersTheFriendEntryOnlyForStrangers) {
    struct Case {
        bool isFriend;
        int serverType;
        std::vector<int> commands;
    };
    // 21 is the friend entry. It is there for a stranger on server type 0 and missing for a
    // friend, and also for a stranger on server type 3.
    const Case cases[] = {{false, 0, {11, 21}}, {true, 0, {11}}, {false, 3, {11}}};
    for (const Case& c : cases) {
        // Drops the friend added by the second case. Otherwise the third would lose the entry
        // because of the friend and prove nothing about the server type.
        g_gameState.Reset();
        if (c.isFriend) {
            SPartyMemberRecord rin;
            rin.name = "Rin";
            g_gameState.AddFriend(rin);
        }
        g_clientInfo.ServerType = c.serverType;
        UIWhisperWnd* window = Open("Rin");
        // The click runs inside InGame because the window also sends the partner's name to the
        // game mode, and that request is checked below.
        const std::vector<Sent> sent = InGame([&] { window->OnRBtnUp(5, 5); });
        std::vector<int> commands;
        for (const SMenuItem& item : window->GetMenuItems()) {
            commands.push_back(item.command);
        }
        EXPECT_EQ(commands, c.commands);
        ASSERT_EQ(Messages(sent), std::vector<int>{gamemsg::MM_NAME_MENU});
        EXPECT_EQ(sent[0].text, "Rin");
        UIWindow* menu = g_windowMgr.GetWindow(WID_MENUWND);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(dynamic_cast<UIMenuWnd*>(menu)->GetOwnerCode(), UIMenuWnd::kOwnerMode)
            << "the choice goes to the game mode";
        g_windowMgr.DeleteWindow(WID_MENUWND);
        // The name must be free again before the next pass, or Open("Rin") would return null.
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(WhisperWndTest, ADoubleClickOnTheTitleCopiesThePartnerCode) {
    // A known text to start from shows whether a click has touched the clipboard.
    testsupport::PutClipboard("before");
    UIWhisperWnd* plain = Open("Ove");
    plain->OnLBtnDblClk(20, 5);
    EXPECT_EQ(testsupport::GetClipboard(), "before") << "no code, nothing copied";
    UIWhisperWnd* rin = Open("Rin", nullptr, "KATR");
    // The title band includes y 16 and ends there: a double click at 17 does nothing, one at 16
    // copies.
    rin->OnLBtnDblClk(20, 17);
    EXPECT_EQ(testsupport::GetClipboard(), "before") << "below the title band";
    rin->OnLBtnDblClk(20, 16);
    EXPECT_EQ(testsupport::GetClipboard(), "KATR");
    const std::vector<Line> lines = ChatLines();
    // Three double clicks but one line: the two that copied nothing stayed silent.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "C-Code copied to clipboard");
    EXPECT_EQ(lines[0].colour, 0x64FFFF);
}

TEST_F(WhisperWndTest, SavingTwiceNumbersTheSecondFile) {
    // First is the name SaveLog picks and second the one for the next save. In the cases, literals
    // are split before "001" because a \x escape takes in the hex digits that follow it, so
    // \xDB001 would be read as a single number too large for a char.
    struct Case {
        const char* name;
        std::string first, second;
    };
    // "한:글" with a colon between two double-byte characters; a trail byte equal to '|' or
    // to a path separator is replaced like any other (a separator would name a folder).
    const Case cases[] = {{"a:b", "a_b.txt", "a_b001.txt"},
                          {"\xC7\xD1:\xB1\xDB", "\xC7\xD1_\xB1\xDB.txt",
                           "\xC7\xD1_\xB1\xDB"
                           "001.txt"},
                          {"\xB0\x7C", "\xB0_.txt",
                           "\xB0_"
                           "001.txt"},
                          {"\xB0\\x", "\xB0_x.txt", "\xB0_x001.txt"}};
    for (const Case& c : cases) {
        UIWhisperWnd* window = Open(c.name);
        window->SendMsg(nullptr, UIWhisperWnd::UIM_WHISPERLINE, Arg("Rin : hi"), 0x7800, 2, 0);
        // Saves directly, while the second save goes through the menu, so both ways must share one
        // numbering.
        const std::string first = window->SaveLog();
        // A menu choice without a menu has to be ignored. Had it saved, the file checked below
        // would end in 002 and not 001.
        window->SendMsg(nullptr, UIWhisperWnd::UIM_MENUCHOICE, 0, 0, 0, 0);
        ASSERT_FALSE(first.empty()) << c.name;
        EXPECT_NE(first.find("\\Whisper\\" + c.first), std::string::npos) << first;
        ASSERT_EQ(window->GetMenuItems().size(), 0u) << "no menu was opened: entry 0 is not there";
        // The right click fills the menu list, so the same choice of entry 0 now saves the log.
        window->OnRBtnUp(1, 1);
        window->SendMsg(nullptr, UIWhisperWnd::UIM_MENUCHOICE, 0, 0, 0, 0);
        const std::vector<Line> lines = ChatLines();
        ASSERT_FALSE(lines.empty());
        // The message writes the path with forward slashes, while SaveLog returns it with
        // backslashes.
        EXPECT_NE(lines.back().text.find("/Whisper/" + c.second + " is Saved."), std::string::npos)
            << lines.back().text;
        EXPECT_EQ(lines.back().colour, 0x00FF00);
        g_windowMgr.DeleteWindow(WID_MENUWND);
    }
    std::ifstream file("Whisper/a_b001.txt");
    std::stringstream content;
    content << file.rdbuf();
    // The notice about the first save is not in the second file, since it went to the chat and not
    // into the whisper history.
    EXPECT_EQ(content.str(), "Rin : hi\r\n");
}

TEST_F(WhisperWndTest, IncomingWhispersOpenWindowsByOptionAndLabel) {
    SPartyMemberRecord friendRecord;
    friendRecord.name = "Pal";
    g_gameState.AddFriend(friendRecord);
    struct Case {
        const char* name;
        int showAll, showFriends;
        bool opened;
        std::string title;
    };
    // Strangers follow the first option and friends the second. Each name is tried with its own
    // option off and the other on, then the other way round, so a mix-up of the two fails.
    const Case cases[] = {{"Stranger", 0, 1, false, ""},
                          {"Stranger", 1, 0, true, "Stranger"},
                          {"Pal", 1, 0, false, ""},
                          {"Pal", 0, 1, true, "Pal  (Friend)  *^_^*"}};
    for (const Case& c : cases) {
        g_gameState.m_isShowWhisperWnd = c.showAll;
        g_gameState.m_isShowWhisperWnd_Friend = c.showFriends;
        const bool shown = g_windowMgr.DeliverWhisper(c.name, "psst", UIWhisperWnd::kEchoColour, 1234);
        // The return value tells whether the whisper was shown in a window, so it has to agree
        // with the lookup by name below.
        EXPECT_EQ(shown, c.opened) << c.name;
        auto* window = dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow(c.name));
        ASSERT_EQ(window != nullptr, c.opened) << c.name;
        if (window == nullptr) {
            continue;
        }
        EXPECT_EQ(window->GetTitle(), c.title);
        // The number that came with the whisper becomes the partner code after conversion to
        // glyphs.
        EXPECT_EQ(window->GetPartnerCode(), CGameState::NumberToGlyphString(1234));
        EXPECT_EQ(window->GetHistory()->GetRows(), std::vector<std::string>{"psst"});
        EXPECT_EQ(window->GetHistory()->GetRowColors(), std::vector<COLORREF>{0x00FFFF});
        // Closed and purged, so that the name is free for the next case.
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        g_windowMgr.DeletePendingWindows();
    }
    // The last case left this option off. It is switched on so that a whisper under one's own name
    // can open a window.
    g_gameState.m_isShowWhisperWnd = 1;
    EXPECT_FALSE(g_windowMgr.DeliverWhisper("Me", "echo", 0x7800, 1)) << "one's own whispers go no further";
    auto* own = dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow("Me"));
    ASSERT_NE(own, nullptr);
    // The window for one's own name does open, but the line is not added and the call still
    // answers false.
    EXPECT_TRUE(own->GetHistory()->GetRows().empty());
}

TEST_F(WhisperWndTest, TheBroadcastReachesEveryWhisperWindow) {
    UIWhisperWnd* a = Open("A");
    UIWhisperWnd* b = Open("B");
    for (UIWhisperWnd* window : {a, b}) {
        window->SendMsg(nullptr, UIWhisperWnd::UIM_WHISPERLINE, Arg("x"), 0, 2, 0);
    }
    // The broadcast carries the same text the windows already hold. Clearing the history or adding
    // the text again would both change the one-row lists below.
    EXPECT_EQ(g_windowMgr.SendMsg(UIMGR_WHISPERBROADCAST, Arg("x"), 0, 0, 0), 0);
    EXPECT_EQ(a->GetHistory()->GetRows(), std::vector<std::string>{"x"}) << "the lines stay";
    EXPECT_EQ(b->GetHistory()->GetRows(), std::vector<std::string>{"x"});
}

// Whispers from the server through the game mode's dispatch into the real windows.
class WhisperRoadTest : public itemtest::ItemWindowTest {
protected:
    // Builds a whisper packet with the name in a 24-byte field, a 32-bit zero and the text, hands
    // it to the connection as received data and lets the mode dispatch it. The whisper thus takes
    // the path of one that came from the server.
    static void Arrive(CGameMode& mode, const std::string& name, const std::string& text) {
        std::vector<BYTE> bytes = testsupport::PacketBuilder(0x97, true).Fixed(name, 24).U32(0).Text(text).Build();
        GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
        mode.DispatchPackets();
    }
};

// A whisper that arrives after a window was closed but before it is purged opens a new
// window; the old window's late clean-up leaves the new one registered.
TEST_F(WhisperRoadTest, AWhisperBetweenTheCloseAndThePurgeKeepsOneConversation) {
    g_gameState.m_isShowWhisperWnd = 1;
    InGameMode([&](CGameMode& mode) {
        Arrive(mode, "Ann", "one");
        UIWindow* first = g_windowMgr.GetWhisperWindow("Ann");
        ASSERT_NE(first, nullptr);
        // The window leaves the map but stays in memory until the purge, so two windows for "Ann"
        // exist for a while.
        first->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWhisperWindow("Ann"), nullptr) << "closing takes it out of the map at once";

        Arrive(mode, "Ann", "two");
        auto* second = dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow("Ann"));
        ASSERT_NE(second, nullptr);
        // The purge must take out the map entry only if it still points to the window being
        // deleted. Removing it by name would drop the second window, and "three" would then open
        // another one.
        g_windowMgr.DeletePendingWindows();
        EXPECT_EQ(g_windowMgr.GetWhisperWindow("Ann"), second) << "the old window's purge keeps the new entry";

        Arrive(mode, "Ann", "three");
        EXPECT_EQ(g_windowMgr.GetWhisperWindowCount(), 1u);
        EXPECT_EQ(g_windowMgr.GetWhisperWindow("Ann"), second);
        // "one" is missing because it belonged to the first window. A line is shown as the name, "
        // : " and the text.
        EXPECT_EQ(second->GetHistory()->GetRows(), (std::vector<std::string>{"Ann : two", "Ann : three"}))
            << "the conversation stays in one window";
    });
    // The game state outlives the test, so the option is switched off again.
    g_gameState.m_isShowWhisperWnd = 0;
}

} // namespace

namespace {

// tests/fixtures/ui/whisper_window.png: a conversation of two lines under the caption
// with the partner code.
TEST_F(WhisperWndTest, TheWindowLooksAsItDid) {
    UIWhisperWnd* window = Open("Rin", nullptr, "KATR");
    // The two lines come with different colours, so the picture covers both drawing colours.
    window->SendMsg(nullptr, UIWhisperWnd::UIM_WHISPERLINE, Arg("Rin : are you there?"), 0, 2, 0);
    window->SendMsg(nullptr, UIWhisperWnd::UIM_WHISPERLINE, Arg("Me : on my way"), UIWhisperWnd::kEchoColour, 2, 0);
    // Marks the whole window for redrawing before the surface is updated, so that the picture is
    // complete.
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/whisper_window.png", {3, 40, false}));
}

} // namespace
