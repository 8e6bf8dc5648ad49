// The window manager's shared services: chat target names, whisper delivery, detached
// chat tabs, the add-friend request, the mini-party grid, snap offsets and the Enter fan.
#include <gtest/gtest.h>

#include <cstring>

#include "state/party_member_record.h"
#include <string>
#include <vector>

#include "gamedata/forbidden_word_filter.h"
#include "net/network.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/scripted_server.h"
#include "support/test_chat_window.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/ui_store_password_input_wnd.h"
#include "window_mgr_fixture.h"

namespace {

using testsupport::TestChatWindow;
using windowtest::WindowMgrTest;

// Shared setup for the services. The chat window is a test class with readable name lists, and the
// mini-party windows are recorders, so both ends of a service can be checked.
class ServicesTest : public WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        testsupport::RegisterTestChatWindow();
        // The grid is the manager's: its windows here record what they are sent.
        RegisterWindowClass("UIMiniPartyWnd",
                            [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIMiniPartyWnd", 0); });
    }
    // The word filter is global and one test loads a list into it. Without the reset that list
    // would go on filtering names in later tests.
    void TearDown() override {
        g_forbiddenWordFilter.Reset();
        WindowMgrTest::TearDown();
    }
    // Makes the chat window on demand and not in SetUp, so a test can first try a service while
    // there is no chat. The result is null if another class is registered.
    static TestChatWindow* Chat() { return dynamic_cast<TestChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND)); }
    // A friend; with a slot of 0 or more it has a saved mini window there.
    static void AddFriend(const char* name, int accountId, int slot) {
        SPartyMemberRecord entry;
        entry.name = name;
        entry.accountId = accountId;
        // The friend entry and the saved slot are separate records. The slot is keyed by name, and
        // a negative slot leaves a friend with nothing saved.
        g_gameState.AddFriend(entry);
        if (slot >= 0) {
            g_gameState.RecordMiniSlot(name, slot);
        }
    }
    // The slot is read from the window through its hooks, not from the saved friend data.
    static int SlotOf(UIWindow* window) { return HooksOf(window)->GetMiniPartySlot(); }
};

TEST_F(ServicesTest, ChatTargetNamesAreAddedOnceAndSelected) {
    // Sent before the chat window exists. The name is lost and not kept for later, unlike waiting
    // chat lines.
    g_windowMgr.AddChatTargetName("Mira");
    TestChatWindow* chat = Chat();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->targetNames.empty()) << "without a chat window nothing happened";
    g_windowMgr.AddChatTargetName("Mira");
    g_windowMgr.AddChatTargetName("Rin");
    g_windowMgr.AddChatTargetName("Mira");
    EXPECT_EQ(chat->targetNames, (std::vector<std::string>{"Mira", "Rin"}));
    // The last call named "Mira", which was already at index 0, so the selection goes back there
    // and no second entry is made.
    EXPECT_EQ(chat->selection, 0);
    // One notice per call made with the window present, the repeated name included.
    EXPECT_EQ(chat->Count(UIM_COMBO_SELCHANGE), 3);
    EXPECT_EQ(chat->messages.back().sender, chat->GetChatNameBox()) << "the name box tells the chat window";
    EXPECT_EQ(chat->messages.back().a, 0);

    // The result is the index of the new entry, here the third. The selection stays on "Mira".
    EXPECT_EQ(g_windowMgr.RememberChatTargetName("Ove"), 2);
    EXPECT_EQ(chat->selection, 0) << "remembered, not selected";
    // A known name is found again at its old place, index 1, so the list does not grow.
    EXPECT_NE(g_windowMgr.RememberChatTargetName("Rin"), 0);
    EXPECT_EQ(chat->targetNames.size(), 3u);
}

TEST_F(ServicesTest, WhispersOpenWindowsByTheOptionsAndReachTheirWindow) {
    // The manager's side of whispers, seen through a recording window.
    RegisterWindowClass("UIWhisperWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIWhisperWnd", 0); });
    TestChatWindow* chat = Chat();
    g_gameState.StorePlayerName("Me");
    // Friends and strangers are governed by separate options, so one friend is needed. The slot of
    // -1 means no mini window is saved for her.
    AddFriend("Rin", 5, -1);
    g_gameState.m_isShowWhisperWnd_Friend = 1;

    // With just the friend option on, a stranger's whisper is turned down. The false result tells
    // the caller that no window took it.
    EXPECT_FALSE(g_windowMgr.DeliverWhisper("Stranger", "hi", 0xFF, 3)) << "no window for others";
    EXPECT_EQ(g_windowMgr.GetWhisperWindowCount(), 0u);

    EXPECT_TRUE(g_windowMgr.DeliverWhisper("Rin", "hello", 0x00FF00, 7));
    auto* rin = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWhisperWindow("Rin"));
    ASSERT_NE(rin, nullptr);
    EXPECT_EQ(rin->GetWhisperFields()->partnerCode, CGameState::NumberToGlyphString(7))
        << "the number as the window's caption text";
    // The text reaches the window as message 37, after the window has been made for this first
    // whisper.
    EXPECT_EQ(rin->TextsOf(37), (std::vector<std::string>{"hello"}));
    EXPECT_EQ(g_windowMgr.GetZList().back(), rin) << "raised";
    EXPECT_TRUE(chat->targetNames.empty()) << "only whispers of others are remembered as targets";
    EXPECT_EQ(chat->whisperNames, (std::vector<std::string>{"Rin"})) << "the chat window offers the partner";

    // From here on strangers get windows too.
    g_gameState.m_isShowWhisperWnd = 1;
    m_env.WriteData("manner.txt", "bad\r\n");
    // The list holds "bad", and the name "badguy" contains it, which is enough for a match.
    ASSERT_TRUE(g_forbiddenWordFilter.Load("manner.txt")) << "the forbidden-word list filters the names";
    // Gives message 919 a known text, so that the warning can be recognised among the chat lines.
    LoadMessages({{919, "a filtered word in the name"}});
    // A filtered name does not stop the whisper: the window still opens and the name is remembered
    // as a target.
    EXPECT_TRUE(g_windowMgr.DeliverWhisper("badguy", "psst", 0xFF, 1));
    EXPECT_EQ(chat->targetNames, (std::vector<std::string>{"badguy"}));
    bool warned = false;
    // All messages are searched, since the warning need not be the last one the chat window got.
    for (const auto& message : chat->messages) {
        warned = warned || (message.message == UIM_ADDCHATLINE && message.text == "a filtered word in the name");
    }
    EXPECT_TRUE(warned) << "a filtered name is pointed out in the chat";
    // Both options are on at this point, so the refusal comes from the player's own name stored
    // above.
    EXPECT_FALSE(g_windowMgr.DeliverWhisper("Me", "echo", 0xFF, 1)) << "whispers to oneself are not shown";
}

TEST_F(ServicesTest, DetachedChatTabsOpenOncePerIndex) {
    // A negative position and a size of 0 ask for the defaults: 300 by 95, at 120, 140 for this
    // tab.
    UIWindow* tab = g_windowMgr.OpenSubChatWindow(2, -1, -1, 0, 0);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetWidth(), 300);
    EXPECT_EQ(tab->GetHeight(), 95);
    EXPECT_EQ(tab->GetX(), 120);
    EXPECT_EQ(tab->GetY(), 140);
    // Hidden first, so that opening the same index again has to show it.
    tab->SetShow(0);
    // The index alone decides: the same window comes back even though another place and size are
    // asked for.
    EXPECT_EQ(g_windowMgr.OpenSubChatWindow(2, 5, 5, 10, 10), tab);
    EXPECT_EQ(tab->GetShow(), 1);
    UIWindow* wide = g_windowMgr.OpenSubChatWindow(3, 900, 900, 5000, 0);
    EXPECT_EQ(wide->GetWidth(), 300) << "wider than the screen";
    // The width is corrected before the position: with 300 in place of 5000 the window is set
    // against the right edge at 340.
    EXPECT_EQ(wide->GetX(), 640 - 300);
    // The height is not treated like the width: y falls back to a fixed 100 instead of the lowest
    // place that would fit.
    EXPECT_EQ(wide->GetY(), 100);
    g_windowMgr.CloseSubChatWindow(2);
    // The window is merely marked for deletion, so its pointer can still be compared here, while
    // its index is free at once.
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(tab));
    EXPECT_EQ(g_windowMgr.GetSubChatWindows().count(2), 0u);
}

TEST_F(ServicesTest, TheAddFriendRequestCarriesTheNameInTwentyFourBytes) {
    // The sockets must be started before the local server below can open its port.
    ASSERT_TRUE(InitNetwork());
    testsupport::ScriptedServer server;
    SServerAddress address{};
    std::strncpy(address.address, "127.0.0.1", sizeof(address.address) - 1);
    address.port = server.Port();
    // Client and server run in one test, so the connection is made first and then accepted from
    // the listening socket's queue.
    ASSERT_TRUE(GetConnection().Connect(address));
    ASSERT_TRUE(server.Accept());
    g_windowMgr.RequestAddFriend("A name longer than twenty-four bytes");
    std::string packet;
    // 26 bytes are 2 for the packet number and 24 for the name, whatever the length of the name.
    ASSERT_TRUE(server.Receive(26, &packet));
    EXPECT_EQ(packet.substr(0, 2), std::string("\x02\x02", 2));
    // A long name fills all 24 bytes, so there is no terminating zero and a reader must stop at
    // the length.
    EXPECT_EQ(packet.substr(2), "A name longer than twent");
    g_windowMgr.RequestAddFriend("Rin");
    ASSERT_TRUE(server.Receive(26, &packet));
    // A short name is padded with zeros: 3 + 21 = 24. Nothing of the longer name sent before may
    // show through.
    EXPECT_EQ(packet.substr(2), std::string("Rin") + std::string(21, '\0'));
    // Taken down in the reverse order of use: the connection goes before the network it runs on.
    GetConnection().Disconnect();
    DestroyConnection();
    ShutdownNetwork();
}

TEST_F(ServicesTest, MiniPartyWindowsStandInAGridOfAtLeastOneRow) {
    // Friends f0 to f5 take slots 0 to 5, one more than a column holds, so the last starts a
    // second column.
    for (int i = 0; i < 6; ++i) {
        AddFriend(("f" + std::to_string(i)).c_str(), 100 + i, i);
    }
    g_windowMgr.RestoreMiniPartyWindows();
    ASSERT_EQ(g_windowMgr.GetMiniPartyWindows().size(), 6u);
    // 0.3 of a height of 480 is 144.
    EXPECT_EQ(g_windowMgr.MiniPartyTop(), 144) << "without the menu icon window, 0.3 of the height";
    EXPECT_EQ(g_windowMgr.MiniPartyRows(), 5);
    UIWindow* sixth = g_windowMgr.FindMiniPartyWindowBySlot(5);
    ASSERT_NE(sixth, nullptr);
    // Slots fill downwards: with 5 rows, slot 5 is column 1, row 0. That gives x = 154 + 20 = 174
    // and y at the top of the grid.
    EXPECT_EQ(sixth->GetX(), 174);
    EXPECT_EQ(sixth->GetY(), 144);
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByName("f5"), sixth);

    // A menu icon window low on the screen leaves room for less than a row: still one.
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUICONWND);
    menu->Move(0, 300);
    // The row count follows the menu's new position. It must not fall to 0, as slots are divided
    // into columns by it.
    EXPECT_EQ(g_windowMgr.MiniPartyRows(), 1);
    g_windowMgr.LayoutMiniPartyWindows();
    // With one row, slot 5 becomes column 5, so x is 790. That is past the 640 pixel screen;
    // columns are not wrapped or clamped.
    EXPECT_EQ(sixth->GetX(), 5 * 154 + 20);
    // The bar stands 4 pixels above the place it is moved to.
    EXPECT_EQ(sixth->GetY(), 296 + 197);
}

TEST_F(ServicesTest, FreeSlotsIgnoreSavedSlotsOutsideTheGrid) {
    AddFriend("a", 1, 0);
    AddFriend("b", 2, 999999);
    AddFriend("c", 3, 2);
    g_windowMgr.RestoreMiniPartyWindows();
    // Slots 0 and 2 are taken and 999999 lies outside the grid, so it neither blocks a place nor
    // upsets the search.
    EXPECT_EQ(g_windowMgr.FirstFreeMiniPartySlot(), 1);
    AddFriend("d", 4, -1);
    // Queueing just notes the name; the window is made in the next input pass, where the friend
    // without a saved slot gets the free one.
    g_windowMgr.QueueMiniPartyName("d");
    g_windowMgr.ProcessInput();
    UIWindow* d = g_windowMgr.FindMiniPartyWindowByName("d");
    ASSERT_NE(d, nullptr) << "the input pass makes the queued friend's window";
    EXPECT_EQ(SlotOf(d), 1);

    g_windowMgr.SendToMiniPartyWindow(3, 7, 8);
    auto* c = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.FindMiniPartyWindowByName("c"));
    ASSERT_EQ(c->CountMessages(UIM_COMMAND), 1);
    // The account id serves as the member id, and it is sent along in b.
    EXPECT_EQ(c->Messages().back().b, 3);

    // Removal goes by account id and also waits for the input pass. The window pointer taken above
    // must not be used after it.
    g_windowMgr.QueueMiniPartyRemoval(3);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByName("c"), nullptr);
    // "a", "b" and "d" are left: "b" has a window in spite of its saved slot outside the grid.
    EXPECT_EQ(g_windowMgr.GetMiniPartyWindows().size(), 3u);
}

TEST_F(ServicesTest, DroppingOntoATakenSlotMovesTheChainUp) {
    AddFriend("a", 1, 0);
    AddFriend("b", 2, 1);
    AddFriend("c", 3, 2);
    // Slot 3 stays empty, so "d" is apart from the chain and shows where the shifting ends.
    AddFriend("d", 4, 4);
    g_windowMgr.RestoreMiniPartyWindows();
    // "c" is dropped on slot 0: "a" moves to 1, "b" to 2; "d" stays.
    HooksOf(g_windowMgr.FindMiniPartyWindowByName("c"))->SetMiniPartySlot(0);
    int slot = -1;
    // The window of "c" already has slot 0, which leaves slot 2 empty. "a" goes from 0 to 1, "b"
    // from 1 to 2, and there the chain stops. The slot for "c" comes back through the pointer,
    // replacing the -1.
    g_windowMgr.ShiftMiniPartySlots("c", &slot, 0, "c");
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(SlotOf(g_windowMgr.FindMiniPartyWindowByName("a")), 1);
    EXPECT_EQ(SlotOf(g_windowMgr.FindMiniPartyWindowByName("b")), 2);
    EXPECT_EQ(SlotOf(g_windowMgr.FindMiniPartyWindowByName("d")), 4);
    // Account 2 is "b": its new slot is in the saved data as well as in the window.
    EXPECT_EQ(g_gameState.GetMiniPartyInfo(2).slot, 2) << "saved with the friend list";
}

TEST_F(ServicesTest, SnapOffsetsPullOntoOtherWindowsButNotOntoTheirOwnGroup) {
    auto* a = new UIFrameWnd();
    a->Create(100, 100);
    a->Move(200, 100);
    g_windowMgr.AddWindow(a);
    auto* b = new UIFrameWnd();
    b->Create(100, 100);
    // The qualified call bypasses virtual dispatch, so no Move of the frame class can change the
    // position before the offset is asked for.
    b->UIWindow::Move(306, 104);
    g_windowMgr.AddWindow(b);
    int dx = 0;
    int dy = 0;
    g_windowMgr.GetSnapOffset(b, dx, dy, 0);
    // The right edge of "a" is at 200 + 100 = 300 and "b" starts at 306, so -6 closes the gap; -4
    // brings 104 level with the top at 100.
    EXPECT_EQ(dx, -6);
    EXPECT_EQ(dy, -4);
    // Snapping off: only the screen edges pull; a window's rectangle still leaves with it.
    g_snapMgr.SetEnabled(false);
    // dx and dy still hold -6 and -4, so the zeros below show that the call overwrites them.
    g_windowMgr.GetSnapOffset(b, dx, dy, 0);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // Removal has to work while snapping is off, or a rectangle could outlive its window.
    g_windowMgr.RemoveSnapRect(a);
    EXPECT_EQ(g_windowMgr.GetSnapRects().count(a), 0u) << "no rectangle of a window that may be deleted stays";
    g_snapMgr.SetEnabled(true);
    g_windowMgr.GetSnapOffset(b, dx, dy, 0);
    // Snapping is on again and "a" has not moved, but without its rectangle there is nothing left
    // to pull "b".
    EXPECT_EQ(dx, 0);
}

TEST_F(ServicesTest, EnterGoesToTheFirstWindowOfTheChainOrTheFocus) {
    // The menu records what reaches it.
    RegisterWindowClass("UIChooseWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIChooseWnd", 0); });
    // Both windows of the chain are open, with the menu ahead of the keypad, so Enter has to
    // choose between them.
    auto* choose = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWND));
    auto* password = dynamic_cast<UIStorePasswordInputWnd*>(g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND));
    ASSERT_NE(password, nullptr);
    for (int digit : {1, 2, 3, 4}) {
        // Digits are entered as button commands, so the keypad holds "1234" before the first Enter
        // is sent.
        password->SendMsg(nullptr, UIM_COMMAND, UIStorePasswordInputWnd::CMD_DIGIT0 + digit, 0, 0, 0);
    }
    EXPECT_TRUE(g_windowMgr.SendEnterToActive());
    EXPECT_EQ(choose->CountMessages(UIM_DEFAULT), 1);
    EXPECT_STREQ(password->GetCurrentPassword(), "1234") << "the keypad did not hear Enter";
    // With the menu gone the keypad is next in the chain, and the same call now reaches it.
    g_windowMgr.DeleteWindow(WID_CHOOSEWND);
    // Enter is the keypad's OK (293): the password is answered and the keypad closes.
    EXPECT_TRUE(g_windowMgr.SendEnterToActive());
    // The keypad is closed by its own answer, so the password pointer is not used from here on.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_STOREPASSWORDINPUTWND), nullptr);

    // A focused control of the chat window keeps Enter for the chat when the option says so.
    TestChatWindow* chat = Chat();
    // The focus counts only now that neither window of the chain is open.
    g_windowMgr.SetFocus(chat->messageEdit);
    EXPECT_FALSE(g_windowMgr.SendEnterToActive());
    // With the option at 0 the focused control takes Enter itself, and the result turns true.
    g_windowMgr.m_chatEnterOption = 0;
    EXPECT_TRUE(g_windowMgr.SendEnterToActive());
    // The focus must be cleared, or the control would take Enter before the frame windows are
    // tried.
    g_windowMgr.SetFocus(nullptr);
    RegisterWindowClass("UIStatusWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIStatusWnd", 0); });
    auto* status = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_STATUSWND));
    // False does not mean that nobody heard: the status window did get UIM_DEFAULT. The result
    // tells whether one particular window took Enter.
    EXPECT_FALSE(g_windowMgr.SendEnterToActive()) << "every frame window, no single one";
    EXPECT_EQ(status->CountMessages(UIM_DEFAULT), 1);
}

} // namespace
