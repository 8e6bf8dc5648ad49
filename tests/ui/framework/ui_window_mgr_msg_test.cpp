// The manager codes: chat lines (waiting ones included), the chat window, the single
// windows that codes reach, whisper windows and the mini-party windows.
#include <gtest/gtest.h>

#include "platform/win32/win_file.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/windows/general/ui_chat_room_wnd.h"
#include "ui/windows/general/ui_loading_wnd.h"

#include <string>
#include <vector>

#include "support/test_chat_window.h"
#include "ui/controls/ui_candidate_wnd.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;
// The chat window records what it is sent.
class WindowMgrCodes : public WindowMgrTest {
protected:
    // The base fixture is set up first; after that, MakeWindow(WID_NEWCHATWND) builds a recorder,
    // which the tests get back through Placeholder().
    void SetUp() override {
        WindowMgrTest::SetUp();
        testsupport::RegisterRecordingChatWindow();
    }
};

// Message arguments are plain integers, so a text travels as its address and must stay alive for
// the length of the call.
std::intptr_t Text(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// The strings passed in are mostly temporaries that die with the calling statement. A waiting line
// that is read later must therefore hold its own copy of the text.
void AddLine(const std::string& text, DWORD colour) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, Text(text.c_str()), colour, 0, 0);
}

// Reads the waiting queue front to back without changing it. Colours are left out, so a test can
// compare the wrapped texts with a single list.
std::vector<std::string> PendingTexts() {
    std::vector<std::string> texts;
    for (const auto& line : g_windowMgr.m_chatLines) {
        texts.push_back(line.text);
    }
    return texts;
}

// The lines are sent before a chat window exists, so they wait in m_chatLines. Making the window
// must then hand them over in the same order and empty the queue.
TEST_F(WindowMgrCodes, ChatLinesWaitWrappedForTheChatWindowAndReachItInOrderWhenItIsMade) {
    AddLine("No Msg", 0x00FF00);
    // 200 bytes break into 94 + 94 + 12.
    AddLine(std::string(200, 'a'), 0);
    // Lines of 94 bytes: a double-byte character that reaches past the budget stays whole
    // at the end of its line; colour codes count as bytes.
    AddLine(std::string(93, 'b') + "\xB0\xA1" + "c", 0x0000FF);
    // The code takes 7 bytes, so 87 of the 90 r's fit on the first line. The other 3, the second
    // code and the 10 g's make a line of 20 bytes. The first colour code is not repeated on the
    // continuation line.
    AddLine("^FF0000" + std::string(90, 'r') + "^00FF00" + std::string(10, 'g'), 0x112233);
    const std::vector<std::string> expected = {
        "No Msg",
        std::string(94, 'a'),
        std::string(94, 'a'),
        std::string(12, 'a'),
        std::string(93, 'b') + "\xB0\xA1",
        "c",
        "^FF0000" + std::string(87, 'r'),
        "rrr^00FF00" + std::string(10, 'g'),
    };
    EXPECT_EQ(PendingTexts(), expected);
    // Entry 1 is the first piece of the a's, which were sent with colour 0.
    EXPECT_EQ(g_windowMgr.m_chatLines[1].colour, 0xFFFFFFu) << "colour 0 is white";

    UIWindow* chat = g_windowMgr.MakeWindow(WID_NEWCHATWND);
    UIRecordingPlaceholderWnd* placeholder = Placeholder(chat);
    ASSERT_NE(placeholder, nullptr);
    // The hand-over does not wrap or filter again: the texts arrive just as they waited, "No Msg"
    // among them.
    EXPECT_EQ(placeholder->TextsOf(UIM_ADDCHATLINE), expected);
    // The last message is the second piece of the coloured line, so a wrapped line passes its
    // colour on to its continuation.
    EXPECT_EQ(placeholder->Messages().back().b, 0x112233);
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty());

    // With the chat window the "No Msg" texts are dropped and the rest goes straight there.
    AddLine("No Msg", 0);
    // The comparison ignores case. The drop applies once the window exists; the same text sent
    // earlier was kept as the first waiting line.
    AddLine("NO MSG", 0);
    AddLine("hello", 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, Text("shout"), 0x0000FF, 3, 4);
    EXPECT_EQ(placeholder->TextsOf(UIM_ADDCHATLINE).back(), "hello");
    // "hello" is the last but one message, as the shout came after it. Colour 0 becomes white on
    // the direct way too, not just in the queue.
    EXPECT_EQ(placeholder->Messages()[placeholder->Messages().size() - 2].b, 0xFFFFFF);
    // The second code keeps its own message number and carries two more arguments, which must
    // arrive unchanged in c and d.
    const auto& shout = placeholder->Messages().back();
    EXPECT_EQ(shout.message, UIM_ADDCHATLINE2);
    EXPECT_EQ(shout.text, "shout");
    EXPECT_EQ(shout.c, 3);
    EXPECT_EQ(shout.d, 4);
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty());
}

// With no chat window the queue would otherwise grow without end. The bound pushes lines out at
// the front: of 0 to 249, the first 50 go and 200 stay.
TEST_F(WindowMgrCodes, WaitingChatLinesAreBoundedKeepingTheNewest) {
    for (int i = 0; i < 250; ++i) {
        AddLine("line " + std::to_string(i), 1);
    }
    ASSERT_EQ(g_windowMgr.m_chatLines.size(), UIWindowMgr::kMaxPendingChatLines);
    EXPECT_EQ(g_windowMgr.m_chatLines.front().text, "line 50");
    EXPECT_EQ(g_windowMgr.m_chatLines.back().text, "line 249");
}

TEST_F(WindowMgrCodes, PlaybackWithoutTheChatShowsNoChat) {
    testsupport::ReplayRecorder playback(7);
    // Just the chat option reads 0 and all others read 1, so what is suppressed below depends on
    // that one option.
    playback.SetOptionBytes([](int index) { return index == kReplayShowChat ? 0 : 1; });
    AddLine("hidden", 0);
    // The line is thrown away, not queued, so it cannot turn up when a chat window is made later.
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty());
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NEWCHATWND), nullptr) << "not made";

    // The options are lifted while the window is made and hidden, then put back, so that the
    // second UIMGR_SHOWCHAT meets a window that exists but is not shown.
    playback.SetOptionBytes(nullptr);
    UIWindow* chat = g_windowMgr.MakeWindow(WID_NEWCHATWND);
    chat->SetShow(0);
    playback.SetOptionBytes([](int index) { return index == kReplayShowChat ? 0 : 1; });
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    EXPECT_EQ(chat->GetShow(), 0);
    // The count of exactly 1 also shows that making the window does not send UIM_CHATSHOWN by
    // itself; the manager code does.
    EXPECT_EQ(Placeholder(chat)->CountMessages(UIM_CHATSHOWN), 1) << "an existing chat window still hears of it";
}

TEST_F(WindowMgrCodes, ShowChatMakesShowsAndRaisesTheChatWindow) {
    // Cleared first, so that the 1 checked below must come from the code.
    g_windowMgr.m_chatShown = 0;
    // A second window is needed to stand in front of the chat later; without it the chat would be
    // last in the list anyway.
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(g_windowMgr.m_chatShown, 1);
    // The chat is put behind the items and hidden, so the second call has both its showing and its
    // raising to prove.
    g_windowMgr.BringToFront(items);
    chat->SetShow(0);
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    EXPECT_EQ(chat->GetShow(), 1);
    // The Z list runs from back to front, so the raised window is its last entry.
    EXPECT_EQ(g_windowMgr.GetZList().back(), chat);
    // One notice for each UIMGR_SHOWCHAT, whether the window was made by it or was already there.
    EXPECT_EQ(Placeholder(chat)->CountMessages(UIM_CHATSHOWN), 2);
    EXPECT_EQ(Placeholder(chat)->CountMessages(UIM_BINDRECTINFO), 1) << "message 34 once, when it was made";
}

TEST_F(WindowMgrCodes, CodesReachTheirOneWindowAndNothingWithoutIt) {
    // Emptying the list first lets the check below prove that the code made no window. The later
    // sections reset for the same reason, and window pointers from before a reset are not used
    // after it.
    g_windowMgr.Reset();
    EXPECT_EQ(g_windowMgr.SendMsg(UIMGR_CHATTEXT15, Text("text"), 7, 0, 0), 0);
    EXPECT_TRUE(g_windowMgr.GetZList().empty()) << "the chat text makes no window";
    UIRecordingPlaceholderWnd* target = Placeholder(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    g_windowMgr.SendMsg(UIMGR_CHATTEXT15, Text("text"), 7, 0, 0);
    ASSERT_EQ(target->CountMessages(UIM_CHATTEXT), 1);
    EXPECT_EQ(target->Messages().back().text, "text");
    // The 7 was passed as the second argument but must not be forwarded.
    EXPECT_EQ(target->Messages().back().b, 0) << "only the room line has a colour";

    // The loading bar is a real one and takes the percentage.
    g_windowMgr.Reset();
    EXPECT_EQ(g_windowMgr.SendMsg(UIMGR_LOADINGMSG, 42, 7, 0, 0), 0);
    EXPECT_TRUE(g_windowMgr.GetZList().empty()) << "the percentage makes no window";
    // The cast would give null for a recording placeholder, so it also checks that the real class
    // is registered.
    auto* loading = dynamic_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(WID_LOADINGWND));
    ASSERT_NE(loading, nullptr);
    g_windowMgr.SendMsg(UIMGR_LOADINGMSG, 42, 7, 0, 0);
    EXPECT_EQ(loading->GetBar()->m_value, 42);

    // The chat room window is a real one: the room line reaches its conversation with its
    // colour, and the room's log is written.
    g_windowMgr.Reset();
    EXPECT_EQ(g_windowMgr.SendMsg(UIMGR_CHATROOMLINE, Text("text"), 7, 0, 0), 0);
    EXPECT_TRUE(g_windowMgr.GetZList().empty()) << "the room line makes no window";
    auto* room = dynamic_cast<UIChatRoomWnd*>(g_windowMgr.MakeWindow(WID_CHATROOMWND));
    ASSERT_NE(room, nullptr);
    g_windowMgr.SendMsg(UIMGR_CHATROOMLINE, Text("text"), 7, 0, 0);
    EXPECT_EQ(room->GetConversation()->GetRows(), (std::vector<std::string>{"text"}));
    EXPECT_EQ(room->GetConversation()->GetRowColors(), (std::vector<COLORREF>{7}));

    // There is no reset here: the room window must still be open for its log to be written, next
    // to the chat window that records its own.
    UIRecordingPlaceholderWnd* chat = Placeholder(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    g_windowMgr.SendMsg(UIMGR_SAVECHATLOG, 0, 0, 0, 0);
    g_windowMgr.SendMsg(UIMGR_SAVECHATROOMLOG, 0, 0, 0, 0);
    // A single event means that the room's code did not reach the chat window as well.
    EXPECT_EQ(chat->Events(), (std::vector<std::string>{"write chat log"}));
    // The room has no title, so the part of the file name before the extension is empty. The path
    // is relative to the current directory.
    EXPECT_NE(GetFileAttributesA("Chat\\.txt"), INVALID_FILE_ATTRIBUTES) << "the untitled room's log";

    // Nine entries are passed and the last seven are null; the list must come out with two rows.
    const char* candidates[9] = {"one", "two"};
    const int page[4] = {1, 0, 0, 2};
    // The second code finds the window that the first one left open. The count must still be 2, so
    // the rows are replaced and not appended.
    for (int code : {static_cast<int>(UIMGR_IMECANDIDATES), static_cast<int>(UIMGR_IMECANDIDATES2)}) {
        g_windowMgr.SendMsg(code, reinterpret_cast<std::intptr_t>(candidates), reinterpret_cast<std::intptr_t>(page), 0,
                            0);
        auto* list = dynamic_cast<UICandidateWnd*>(g_windowMgr.GetWindow(WID_CANDIDATEWND));
        ASSERT_NE(list, nullptr) << code;
        EXPECT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetSelectedRow(), 1);
        // Rows count from 0 but their labels from 1, so row 1 reads "2 two".
        EXPECT_EQ(list->GetLabel(1), "2 two");
    }
    g_windowMgr.SendMsg(UIMGR_CLOSECANDIDATES, 0, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CANDIDATEWND), nullptr);

    // The cursor notices of the modes and unknown codes do nothing.
    const std::size_t listed = g_windowMgr.GetZList().size();
    // The room and chat windows are still open here, so the list is compared with its earlier size
    // and not with empty.
    for (int code : {static_cast<int>(UIMGR_SETCURSORTYPE), static_cast<int>(UIMGR_SETCURSORFRAME), 99}) {
        EXPECT_EQ(g_windowMgr.SendMsg(code, 5, 0, 0, 0), 0);
    }
    EXPECT_EQ(g_windowMgr.GetZList().size(), listed);
}

TEST_F(WindowMgrCodes, WhisperWindowsOpenOncePerNameAndCascadeFromTheSavedPlace) {
    // The manager's side of whispers, seen through a recording window.
    RegisterWindowClass("UIWhisperWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIWhisperWnd", 0); });
    // This is a reference into the manager's own layout table, so changing it later in the test
    // moves the place where the next window opens.
    UIWindowRect& layout = g_windowMgr.GetRectInfo()[RECT_WHISPER];
    layout.x = 100;
    layout.y = 100;
    layout.w = 280;
    layout.h = 120;
    // The result is 1 when a window was opened and 0 when none was.
    auto open = [](const char* name, const char* note, const char* text) {
        return g_windowMgr.SendMsg(UIMGR_OPENWHISPER, Text(name), Text(note), Text(text), 0);
    };
    EXPECT_EQ(open("Mira", nullptr, nullptr), 1);
    EXPECT_EQ(open("Rin", "Friend", "hi there"), 1);
    EXPECT_EQ(open("Ove", nullptr, nullptr), 1);
    UIWindow* mira = g_windowMgr.GetWhisperWindow("Mira");
    // Moved away from its cascade place, so that a second opening that placed it again would show.
    mira->Move(30, 30);
    EXPECT_EQ(open("Mira", "again", "ignored"), 0);
    EXPECT_EQ(mira->GetX(), 30) << "the open window is left as it is";

    UIRecordingPlaceholderWnd* rin = Placeholder(g_windowMgr.GetWhisperWindow("Rin"));
    UIRecordingPlaceholderWnd* ove = Placeholder(g_windowMgr.GetWhisperWindow("Ove"));
    EXPECT_EQ(Placeholder(mira)->GetWhisperFields()->title, "Mira");
    // The note goes into the title in brackets after the name, while the third text ends up in
    // partnerCode.
    EXPECT_EQ(rin->GetWhisperFields()->title, "Rin  (Friend)  *^_^*");
    EXPECT_EQ(rin->GetWhisperFields()->partnerCode, "hi there");
    // Each whisper window already open shifts the next by 17 pixels: 100, 117, 134.
    EXPECT_EQ(rin->GetX(), 117);
    EXPECT_EQ(ove->GetX(), 134) << "the third window 34 pixels right of the saved place";
    EXPECT_EQ(ove->GetY(), 134);

    // Where the cascade would leave the screen it starts from the corner.
    layout.x = 640 - 17 - 280 - 30;
    EXPECT_EQ(open("Kai", nullptr, nullptr), 1);
    // Three windows are open, so the shift is 51. From 313 that gives 364, and 364 + 280 = 644
    // passes the screen width of 640. The saved place is dropped and the shift counts from 0.
    EXPECT_EQ(g_windowMgr.GetWhisperWindow("Kai")->GetX(), 51);

    g_windowMgr.SendMsg(UIMGR_WHISPERBROADCAST, Text("to all"), 0, 0, 0);
    for (UIRecordingPlaceholderWnd* window : {Placeholder(mira), rin, ove}) {
        EXPECT_EQ(window->TextsOf(UIM_WHISPERBROADCAST), (std::vector<std::string>{"to all"}));
    }
    g_windowMgr.NotifyWhisperWindow("Rin");
    // A name without a window and a null name are both accepted and reach nobody, as the counts
    // below show.
    g_windowMgr.NotifyWhisperWindow("Nobody");
    g_windowMgr.NotifyWhisperWindow(nullptr);
    EXPECT_EQ(rin->CountMessages(48), 1);
    EXPECT_EQ(ove->CountMessages(48), 0);
    EXPECT_EQ(g_windowMgr.SendMsg(UIMGR_OPENWHISPER, 0, 0, 0, 0), 0) << "no name, no window";

    // A closed whisper window leaves the map, so the name can open one again.
    g_windowMgr.DestroyWindowLater(ove);
    // The name is free at once, although the window itself is destroyed later.
    EXPECT_EQ(g_windowMgr.GetWhisperWindow("Ove"), nullptr);
    EXPECT_EQ(open("Ove", nullptr, nullptr), 1);
}

// A mini-party window of one member.
class MiniPartyWindow : public UIWindow, public UIWindowHooks {
public:
    explicit MiniPartyWindow(int memberId) : m_memberId(memberId) {}
    // The manager finds a member's window by asking this hook, so the id needs no entry in a table
    // of its own.
    int GetMiniPartyMemberId() override { return m_memberId; }
    // Stores the message number and its four arguments, leaving out the sender. The arguments are
    // cut to int, which suits the small numbers of this test but not text pointers.
    int SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override {
        received.push_back(
            {message, static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d)});
        return 0;
    }
    std::vector<std::vector<int>> received;

private:
    int m_memberId;
};

TEST_F(WindowMgrCodes, AMiniPartyUpdateGoesToTheFirstWindowOfThatMemberOnly) {
    // Two windows share member 12, so the test can tell the first match from a broadcast to all of
    // them.
    auto* first = new MiniPartyWindow(11);
    auto* second = new MiniPartyWindow(12);
    auto* third = new MiniPartyWindow(12);
    for (UIWindow* window :
         {static_cast<UIWindow*>(first), static_cast<UIWindow*>(second), static_cast<UIWindow*>(third)}) {
        // The windows are handed over as raw pointers, and the test does not delete them itself.
        g_windowMgr.AddMiniPartyWindow(window);
    }
    g_windowMgr.SendToMiniPartyWindow(12, 70, 80);
    // No window has member 99, so this must leave all three records as they are.
    g_windowMgr.SendToMiniPartyWindow(99, 1, 2);
    EXPECT_TRUE(first->received.empty());
    // The member id is repeated in the message, in front of the two values.
    EXPECT_EQ(second->received, (std::vector<std::vector<int>>{{UIM_COMMAND, 34, 12, 70, 80}}));
    EXPECT_TRUE(third->received.empty());
    EXPECT_EQ(g_windowMgr.GetWindow(301), first) << "id 301 answers the first mini-party window";

    g_windowMgr.UpdateSnapRect(first);
    EXPECT_TRUE(g_windowMgr.GetSnapRects().empty()) << "mini-party windows never snap";
}

TEST_F(WindowMgrCodes, SnapRectanglesFollowMovesWhileSnappingIsOn) {
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND);
    items->Move(12, 34);
    // The rectangle is taken from the window as it stands at the call, so the position after the
    // move is what gets stored.
    g_windowMgr.UpdateSnapRect(items);
    ASSERT_EQ(g_windowMgr.GetSnapRects().count(items), 1u);
    const auto& box = g_windowMgr.GetSnapRects().at(items);
    EXPECT_EQ(box.x, 12);
    EXPECT_EQ(box.y, 34);
    EXPECT_EQ(box.width, 280);
    EXPECT_EQ(box.height, 120);
    g_snapMgr.SetEnabled(false);
    UIWindow* status = g_windowMgr.MakeWindow(WID_STATUSWND);
    g_windowMgr.UpdateSnapRect(status);
    // With snapping off no rectangle is stored for a window that had none.
    EXPECT_EQ(g_windowMgr.GetSnapRects().count(status), 0u);
    // A null window must simply be accepted; there is no result to check.
    g_windowMgr.UpdateSnapRect(nullptr);
}

} // namespace
