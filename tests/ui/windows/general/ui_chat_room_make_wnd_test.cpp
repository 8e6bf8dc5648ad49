// Chat room set-up: the create and change windows check their inputs and hand the room to
// the game mode, choose capacity and kind, refuse under the blocking status; the password
// window joins a private room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/forbidden_word_filter.h"
#include "locale/client_info.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/child_windows.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/general/request_windows_fixture.h"
#include "ui/windows/general/ui_chat_room_make_wnd.h"
#include "ui/windows/general/ui_password_wnd.h"

namespace {

// The kind radio buttons in the order the window adds them: public, then private.
UIRadioBtn* KindButton(const UIChatRoomMakeWnd* window, int index) {
    // at() throws when the window has fewer radio buttons than expected, so a changed layout fails
    // the test instead of reading past the list.
    return testsupport::ChildrenOfType<UIRadioBtn>(*window).at(static_cast<std::size_t>(index));
}

// These tests fill in the chat room windows, confirm them and compare what reaches the game mode.
// A confirmation is the message UIM_DEFAULT sent inside InGame, which returns the messages the
// mode was given. The room arrives as one text with its fields split by bars, while a refusal
// sends nothing and shows a message box or a chat line. Windows go away in two steps, so a test
// that makes several of them calls DeletePendingWindows between rounds.
class ChatRoomMakeWndTest : public windowtest::RequestWindowTest {
protected:
    void SetUp() override {
        RequestWindowTest::SetUp();
        LoadMessages({{13, "no title"},
                      {14, "bad word"},
                      {15, "no password"},
                      {16, "short password"},
                      {125, "Make a room"},
                      {126, "Change the room"},
                      {130, "anyone"},
                      {131, "people"},
                      {190, "ascii only"},
                      {200, "private"},
                      {201, "public"},
                      {661, "not now"}});
    }
    void TearDown() override {
        // The status list and the word filter are global; an entry left in either would make
        // windows refuse in later tests.
        g_statusIconList.clear();
        g_forbiddenWordFilter.Reset();
        RequestWindowTest::TearDown();
    }
    static UIChatRoomMakeWnd* Make(int id) { return dynamic_cast<UIChatRoomMakeWnd*>(g_windowMgr.MakeWindow(id)); }
    // Confirms the window and returns what it sent to the mode. An empty result means that it
    // refused.
    std::vector<Sent> Ok(UIChatRoomMakeWnd* window) {
        return InGame([&] { window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); });
    }
};

TEST_F(ChatRoomMakeWndTest, TheInputsAreCheckedBeforeTheRoomIsSent) {
    // The filter finds its word inside a longer title, which is why "a bad room" is refused.
    m_env.WriteData("manner.txt", "bad\r\n");
    ASSERT_TRUE(g_forbiddenWordFilter.Load("manner.txt"));
    struct Case {
        const char* title;
        const char* password;
        bool makePrivate;
        int service;
        std::string box;  // the refusal shown, empty when the room is sent
        std::string sent; // title|password|public|0|capacity|-1
    };
    // A private room needs a password of at least four characters: "abc" is refused and "abcd"
    // passes. A public room goes out with none. In the sent text the third field is 1 for public
    // and 0 for private, the reverse of GetPrivate. The two-byte title is refused only because its
    // case sets the service type to 1.
    const Case cases[] = {
        {"", "", false, 0, "no title", ""},
        {"a bad room", "", false, 0, "bad word", ""},
        {"\xB9\xE6", "", false, 1, "ascii only", ""},
        {"Market", "abc", true, 0, "short password", ""},
        {"Market", "", true, 0, "no password", ""},
        {"Market", "abcd", true, 0, "", "Market|abcd|0|0|20|-1"},
        {"Market", "", false, 0, "", "Market||1|0|20|-1"},
    };
    for (const Case& c : cases) {
        // The service type is global, so each case sets it, also to put back the 0 that the
        // earlier cases ran with.
        g_clientInfo.ServiceType = c.service;
        UIChatRoomMakeWnd* window = Make(WID_CHATROOMMAKEWND);
        ASSERT_NE(window, nullptr);
        window->GetTitleInput()->SetText(c.title);
        window->GetPasswordInput()->SetText(c.password);
        // A new window starts public, so only the private cases need a button pressed.
        if (c.makePrivate) {
            Command(window, UIChatRoomMakeWnd::CMD_KIND, KindButton(window, 1));
        }
        // Boxes from earlier cases stay in the list, so a refusal is seen as one more box than
        // before.
        const std::size_t boxes = Boxes().size();
        const std::vector<Sent> sent = Ok(window);
        if (c.box.empty()) {
            // The assertion also guards the next line, which reads the first message.
            ASSERT_EQ(Messages(sent), std::vector<int>{gamemsg::MM_MAKE_CHAT_ROOM}) << c.title;
            EXPECT_EQ(sent[0].text, c.sent);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_CHATROOMMAKEWND), nullptr) << "sent: the window closes";
        } else {
            EXPECT_TRUE(sent.empty()) << c.title;
            ASSERT_EQ(Boxes().size(), boxes + 1) << c.title;
            EXPECT_EQ(Boxes().back(), c.box);
            EXPECT_EQ(window->GetTitleInput()->GetText(), c.title) << "the inputs stay";
            // A refused window stays open with its inputs. It must be deleted here, or the next
            // case would not begin with a new window.
            g_windowMgr.DeleteWindow(WID_CHATROOMMAKEWND);
        }
        // Deletion is deferred; this carries it out for both outcomes before the next case makes
        // its window.
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(ChatRoomMakeWndTest, TheWindowStartsPublicForTwentyAndTheKindButtonsSwitch) {
    UIChatRoomMakeWnd* window = Make(WID_CHATROOMMAKEWND);
    EXPECT_EQ(window->GetCaption(), "Make a room");
    EXPECT_EQ(window->GetCapacity(), 20);
    EXPECT_STREQ(window->GetCapacityLabel()->GetText(), "20 people");
    EXPECT_STREQ(window->GetKindLabel()->GetText(), "anyone");
    EXPECT_EQ(KindButton(window, 0)->GetState(), 1);
    EXPECT_EQ(KindButton(window, 1)->GetState(), 0);
    EXPECT_EQ(window->GetPasswordInput()->m_passwordMask, '*');
    EXPECT_EQ(window->GetPasswordInput()->m_maxLength, 8);
    EXPECT_EQ(window->GetTitleInput()->m_maxLength, 36);
    // The title has the focus from the start, so typing goes there without a click.
    EXPECT_EQ(g_windowMgr.GetFocus(), window->GetTitleInput());

    // The press goes to the button itself, so this also covers the way from the button to the
    // window's kind. Choosing one button must release the other.
    KindButton(window, 1)->OnLBtnDown(1, 1);
    EXPECT_EQ(window->GetPrivate(), 1);
    EXPECT_EQ(KindButton(window, 0)->GetState(), 0);
    EXPECT_EQ(KindButton(window, 1)->GetState(), 1);
    KindButton(window, 0)->OnLBtnDown(1, 1);
    EXPECT_EQ(window->GetPrivate(), 0);
}

TEST_F(ChatRoomMakeWndTest, TheDropDownsListTheirRowsAndTheChoiceIsSent) {
    UIChatRoomMakeWnd* window = Make(WID_CHATROOMMAKEWND);
    struct Case {
        int command;
        int rows;
        int height;
    };
    // The second list is opened while the first is still up. Looking it up by the shared combo box
    // id must then give the new list, which the height of 16 instead of 48 shows.
    for (const Case& c :
         {Case{UIChatRoomMakeWnd::CMD_CAPACITYLIST, 6, 48}, Case{UIChatRoomMakeWnd::CMD_KINDLIST, 1, 16}}) {
        Command(window, c.command);
        UIWindow* dropDown = g_windowMgr.GetWindow(WID_COMBOBOXWND);
        ASSERT_NE(dropDown, nullptr);
        EXPECT_EQ(dropDown->GetWidth(), 74);
        EXPECT_EQ(dropDown->GetHeight(), c.height);
    }
    // The loop ended with the kind list open. The selection message carries only a row index, so
    // the capacity list has to be the one opened last.
    Command(window, UIChatRoomMakeWnd::CMD_CAPACITYLIST);
    // Row 2 counts from 0 and stands for five people.
    window->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 2, 0, 0, 0);
    EXPECT_EQ(window->GetCapacity(), 5);
    EXPECT_STREQ(window->GetCapacityLabel()->GetText(), "5 people");
    window->GetTitleInput()->SetText("Five");
    const std::vector<Sent> sent = Ok(window);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "Five||1|0|5|-1");
}

TEST_F(ChatRoomMakeWndTest, TheChangeWindowTakesTheOpenRoom) {
    struct Case {
        int type;
        int limit;
        int privateKind;
        std::string label;
    };
    // Room type 0 is private and 1 is public, so the expected private flag is the reverse of the
    // type. A limit of 15 changes the label, while a limit of 7 is kept and sent but leaves the
    // label at its starting "20 people".
    const Case cases[] = {{0, 15, 1, "15 people"}, {1, 7, 0, "20 people"}};
    for (const Case& c : cases) {
        UIChatRoomMakeWnd* window = Make(WID_CHATROOMCHANGEWND);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetCaption(), "Change the room");
        ChatRoomInfo room;
        room.title = "Plaza";
        room.password = "pass";
        room.type = c.type;
        room.limit = c.limit;
        // The room is passed by address and lives until the end of this round, so it outlasts the
        // window's use of it.
        window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
        EXPECT_EQ(window->GetPrivate(), c.privateKind);
        EXPECT_EQ(KindButton(window, c.privateKind)->GetState(), 1);
        EXPECT_EQ(window->GetCapacity(), c.limit);
        EXPECT_STREQ(window->GetCapacityLabel()->GetText(), c.label.c_str());
        EXPECT_EQ(window->GetTitleInput()->GetText(), "Plaza");
        EXPECT_EQ(window->GetPasswordInput()->GetText(), "pass");
        const std::vector<Sent> sent = Ok(window);
        ASSERT_EQ(Messages(sent), std::vector<int>{gamemsg::MM_CHANGE_CHAT_ROOM});
        // The password goes along for the public room as well: the second case sends
        // "Plaza|pass|1|0|7|-1".
        EXPECT_EQ(sent[0].text, "Plaza|pass|" + std::to_string(c.type) + "|0|" + std::to_string(c.limit) + "|-1");
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHATROOMCHANGEWND), nullptr);
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(ChatRoomMakeWndTest, UnderTheBlockingStatusEachWindowClosesItselfAndSendsNothing) {
    // Status 29 has to be in the list before the windows are made, because they refuse while being
    // built.
    g_statusIconList.push_back(SStatusIconEntry{29, {}});
    for (int id : {WID_CHATROOMMAKEWND, WID_CHATROOMCHANGEWND}) {
        // Each window writes its own chat line; clearing first lets the count of one hold for the
        // second window too.
        ClearChatLines();
        UIChatRoomMakeWnd* window = Make(id);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsRefused());
        ASSERT_EQ(ChatLines().size(), 1u);
        EXPECT_EQ(ChatLines()[0].text, "not now");
        // The low byte of a COLORREF is red, so the refusal is written in red.
        EXPECT_EQ(ChatLines()[0].colour, 0x0000FF);
        // The refused window still exists at this point and can be confirmed, but must send
        // nothing. It goes away only in the process pass below.
        EXPECT_TRUE(Ok(window).empty()) << id;
        g_windowMgr.OnProcess();
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << id << " deletes itself";
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(ChatRoomMakeWndTest, ThePasswordWindowJoinsTheRoomItWasGiven) {
    auto* window = dynamic_cast<UIPasswordWnd*>(g_windowMgr.MakeWindow(WID_PASSWORDWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 176);
    EXPECT_EQ(window->GetHeight(), 46);
    EXPECT_EQ(g_windowMgr.GetFocus(), window->GetPasswordInput());
    EXPECT_STREQ(window->GetPrompt()->GetText(), "no password");
    // The window learns its room from this message, so it must come before the confirmation, which
    // sends the number along with the password.
    window->SendMsg(nullptr, UIPasswordWnd::UIM_SETROOM, 4321, 0, 0, 0);
    window->GetPasswordInput()->SetText("sesame");
    const std::vector<Sent> sent = InGame([&] { window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); });
    ASSERT_EQ(Messages(sent), std::vector<int>{MM_JOIN_CHAT_ROOM});
    EXPECT_EQ(sent[0].a, 4321);
    EXPECT_EQ(sent[0].text, "sesame");
    // Joining closes the window at once as far as lookup by id goes.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PASSWORDWND), nullptr);
}

} // namespace
