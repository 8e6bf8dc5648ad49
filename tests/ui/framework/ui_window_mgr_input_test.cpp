// The window manager's input side: hit testing with enter and leave, the mouse pass with
// capture, modal window, hover and the queued deletes, and the key handling: the key
// table, the Escape chain, hot keys and the interface cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/sdl_events.h"
#include "support/test_chat_window.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

// A window that writes down every mouse event it gets.
class MouseWindow : public UIWindow {
public:
    // The log is borrowed, not owned. Windows of one test share it, so the order of entries also
    // shows the order of events between windows.
    explicit MouseWindow(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
    void OnLBtnDown(int x, int y) override { Note("down", x, y); }
    void OnLBtnDblClk(int x, int y) override { Note("double", x, y); }
    void OnLBtnUp(int x, int y) override { Note("up", x, y); }
    void OnRBtnDown(int x, int y) override { Note("right", x, y); }
    void OnMouseMove(int x, int y) override { Note("move", x, y); }
    void OnMouseHover(int x, int y) override { Note("hover", x, y); }
    void OnWheel(int delta) override { m_log->push_back(m_name + " wheel " + std::to_string(delta)); }
    void OnMouseEnter() override { m_log->push_back(m_name + " enter"); }
    void OnMouseLeave() override { m_log->push_back(m_name + " leave"); }
    // Transparent windows still take part in hit testing, but ProcessInput then returns 2 instead
    // of 1.
    bool IsMouseTransparent() override { return transparent; }
    bool transparent = false;

private:
    // Writes entries such as "a move 20,20". The coordinates are those the manager passed in, so a
    // wrong conversion from screen to window shows up in the text.
    void Note(const char* what, int x, int y) {
        m_log->push_back(m_name + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string>* m_log;
    std::string m_name;
};

// The game mode of these tests: the body runs once as its frame loop, further frames (of
// a modal box) run `frame`, and it records the mode messages it is sent.
std::function<void()> g_body;
// Empty unless a test opens a modal box. Such a box blocks its caller, so whatever should happen
// while it is open has to be done from here.
std::function<void()> g_frame;
// Message number and first argument, in the order sent; the other arguments are dropped.
std::vector<std::pair<int, std::intptr_t>> g_modeMessages;

class ScriptGameMode : public CGameMode {
public:
    // Runs the test body in place of the real frame loop, then asks the mode manager to quit, so
    // that its Run comes back to the test after this single mode.
    int Run() override {
        g_body();
        g_modeMgr.Quit();
        return 1;
    }
    // Left empty so that entering and leaving the mode loads and frees nothing of the real game.
    void OnInit(const char*) override {}
    void OnExit() override {}
    // Calling an empty std::function throws, hence the check: frames may run in tests that set no
    // frame function.
    void OnUpdate() override {
        if (g_frame) {
            g_frame();
        }
    }
    int SendMsg(int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) override {
        g_modeMessages.emplace_back(message, a);
        return 0;
    }
};

class InputTest : public WindowMgrTest {
protected:
    // The functions may hold references to locals of the finished test, so they are dropped first.
    // The mode manager, the mouse and the quit flag are globals that would otherwise carry over
    // into the next test. The base fixture is taken down last.
    void TearDown() override {
        g_body = nullptr;
        g_frame = nullptr;
        g_modeMessages.clear();
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(nullptr);
        g_mouse.Reset();
        g_sysQuit = 0;
        WindowMgrTest::TearDown();
    }

    // Position and size are in screen pixels. A window added later lies above the earlier ones
    // where they overlap.
    MouseWindow* Window(const char* name, int x, int y, int w, int h) {
        auto* window = new MouseWindow(&m_log, name);
        window->Create(w, h);
        window->Move(x, y);
        g_windowMgr.AddWindow(window);
        return window;
    }

    // The mouse at (x, y) for the next pass, after the given button message.
    static void Mouse(int x, int y, UINT message = 0, WPARAM wParam = 0) {
        // The message is fed in before Update, because Update turns it into the button state that
        // the next ProcessInput reads. Each call stands for one frame of mouse input.
        g_mouse.SetRawPosition(x, y);
        if (message != 0) {
            g_mouse.OnMessage(nullptr, message, wParam, 0);
        }
        g_mouse.Update();
    }

    // Blocks until the body has run, so a body may safely capture the test's locals by reference.
    // The reset beforehand allows several calls in one test, as the minimap test makes.
    void InGameMode(const std::function<void()>& body) {
        g_body = body;
        g_modeMgr.Reset();
        // Ignores the requested mode number: whatever mode is asked for, the scripted one is made.
        g_modeMgr.SetModeFactory([](int) -> CMode* { return new ScriptGameMode(); });
        g_modeMgr.Run(MODE_GAME, "test.rsw");
    }

    // The script decides the behaviour of the last key and modifier.
    void HotKeys(const std::string& body) { UseScript("function GetBehaviorOfHotKey(key, mod) " + body + " end"); }

    std::vector<std::string> m_log;
};

// Point (60, 60) lies in both windows and the upper one, b, wins. The moves from a to b to nothing
// give "a enter", then "b enter" before "a leave", and finally "b leave".
TEST_F(InputTest, HitTestingEntersTheNewWindowBeforeLeavingTheOld) {
    Window("a", 0, 0, 100, 100);
    Window("b", 50, 50, 100, 100); // on top
    // The x position tells the windows apart: a stands at 0, b at 50.
    EXPECT_EQ(g_windowMgr.HitTest(10, 10)->GetX(), 0);
    EXPECT_NE(g_windowMgr.HitTest(60, 60), nullptr);
    EXPECT_EQ(g_windowMgr.HitTest(300, 300), nullptr);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a enter", "b enter", "a leave", "b leave"}));
    m_log.clear();
    g_windowMgr.HitTest(60, 60);
    g_windowMgr.HitTest(61, 61);
    EXPECT_EQ(m_log, (std::vector<std::string>{"b enter"})) << "staying on a window sends nothing";
}

// The window stands at (100, 50), so the mouse at (120, 70) arrives as (20, 20). A pass with a
// changed position sends a move, one at the same place a hover. The hover follows a press but
// comes before a release or the wheel.
TEST_F(InputTest, WithoutCaptureTheWindowUnderTheMouseGetsTheEventsInItsOwnCoordinates) {
    Window("a", 100, 50, 100, 100);
    Mouse(120, 70);
    EXPECT_EQ(g_windowMgr.ProcessInput(), 1);
    Mouse(120, 70, WM_LBUTTONDOWN);
    g_windowMgr.ProcessInput();
    Mouse(120, 70, WM_LBUTTONUP);
    g_windowMgr.ProcessInput();
    // The wheel distance travels in the upper 16 bits of wParam; 120 is one notch.
    Mouse(120, 70, WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16);
    g_windowMgr.ProcessInput();
    Mouse(400, 400);
    EXPECT_EQ(g_windowMgr.ProcessInput(), 0) << "nothing under the mouse";
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"a enter", "a move 20,20", "a down 20,20", "a hover 20,20", "a hover 20,20",
                                        "a up 20,20", "a hover 20,20", "a wheel 120", "a leave"}));
}

// The origins add up: 100 + 20 + 5 = 125 and 50 + 10 + 5 = 65, so the mouse at (130, 70) is (5, 5)
// in the control. The two windows around it log nothing, not even an enter.
TEST_F(InputTest, AControlNestedTwoLevelsDownGetsTheEventsToo) {
    MouseWindow* top = Window("top", 100, 50, 200, 100);
    auto* panel = new MouseWindow(&m_log, "panel");
    panel->Create(100, 60);
    panel->Move(20, 10);
    top->AddChild(panel);
    auto* control = new MouseWindow(&m_log, "control");
    control->Create(40, 20);
    control->Move(5, 5);
    panel->AddChild(control);
    Mouse(130, 70); // the control's (5, 5)
    g_windowMgr.ProcessInput();
    Mouse(130, 70, WM_LBUTTONDOWN);
    g_windowMgr.ProcessInput();
    Mouse(130, 70, WM_LBUTTONUP);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(m_log, (std::vector<std::string>{"control enter", "control move 5,5", "control down 5,5",
                                               "control hover 5,5", "control hover 5,5", "control up 5,5"}));
}

// Three rounds with the same quick clicks: without capture the second press arrives as a double
// click alone; with capture a press comes before it; during playback no double click arrives.
TEST_F(InputTest, ADoubleClickPressesFirstOnlyForTheCaptureWindow) {
    MouseWindow* a = Window("a", 0, 0, 100, 100);
    Mouse(10, 10, WM_LBUTTONDOWN);
    g_windowMgr.ProcessInput();
    Mouse(10, 10, WM_LBUTTONUP);
    g_windowMgr.ProcessInput();
    // The first click only starts the double-click time, so its entries are thrown away.
    m_log.clear();
    Mouse(10, 10, WM_LBUTTONDOWN); // within the double-click time
    g_windowMgr.ProcessInput();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a double 10,10", "a hover 10,10"}));
    Mouse(10, 10, WM_LBUTTONUP);
    g_windowMgr.ProcessInput();

    // The capture stays set to the end of the test, so it also applies in the playback round.
    g_windowMgr.SetCapture(a);
    Mouse(10, 10, WM_LBUTTONDOWN);
    g_windowMgr.ProcessInput();
    m_log.clear();
    Mouse(10, 10, WM_LBUTTONUP);
    g_windowMgr.ProcessInput();
    Mouse(10, 10, WM_LBUTTONDOWN);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a hover 10,10", "a up 10,10", "a down 10,10", "a double 10,10",
                                               "a hover 10,10"}));

    // A replay played back in the game mode takes no double clicks.
    testsupport::ReplayRecorder playback(6);
    // Lets go of the button first, so that the presses made inside the game mode count as new
    // ones.
    Mouse(10, 10, WM_LBUTTONUP);
    g_windowMgr.ProcessInput();
    InGameMode([this] {
        Mouse(10, 10, WM_LBUTTONDOWN);
        g_windowMgr.ProcessInput();
        Mouse(10, 10, WM_LBUTTONUP);
        g_windowMgr.ProcessInput();
        // Keeps only what the second press causes. During playback that is the hover alone:
        // neither a double click nor a plain press is logged.
        m_log.clear();
        Mouse(10, 10, WM_LBUTTONDOWN);
        g_windowMgr.ProcessInput();
    });
    EXPECT_EQ(m_log, (std::vector<std::string>{"a hover 10,10"}));
}

// The mouse is over b at (250, 50), while a holds the capture. Since a stands at (0, 0), it sees
// the same numbers, far beyond its width of 100.
TEST_F(InputTest, TheCaptureTakesTheMouseButNotTheRightButtonAndTheHoverStays) {
    MouseWindow* a = Window("a", 0, 0, 100, 100);
    Window("b", 200, 0, 100, 100);
    g_windowMgr.SetCapture(a);
    Mouse(250, 50, WM_RBUTTONDOWN);
    EXPECT_EQ(g_windowMgr.ProcessInput(), 1);
    // Masking -120 to 16 bits gives 0xFF88. The wheel code must read that half as a signed number,
    // or the log would show 65416.
    Mouse(250, 50, WM_MOUSEWHEEL, static_cast<WPARAM>(-120 & 0xFFFF) << 16);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a move 250,50", "a hover 250,50", "a wheel -120"}))
        << "the capture gets moves and the wheel far outside it; b gets nothing";
    // While a window holds the capture, the window under the mouse does not become the hover,
    // which is why b logs no enter either.
    EXPECT_EQ(g_windowMgr.GetHover(), nullptr);
}

// Together with the earlier tests this pins down the result of ProcessInput: 0 with nothing under
// the mouse, 1 over the interface, 2 over a transparent window.
TEST_F(InputTest, AModalWindowTakesEveryClickAndTransparentWindowsLetTheWorldHaveIt) {
    MouseWindow* world = Window("w", 0, 0, 100, 100);
    world->transparent = true;
    Mouse(10, 10);
    EXPECT_EQ(g_windowMgr.ProcessInput(), 2);

    // A modal box: a click outside it reaches nobody, and the mouse counts as over the UI.
    int result = 0;
    InGameMode([&] {
        // Runs inside ShowMessageBox. The click lands on the transparent window, which gave 2
        // before; with the box open the pass must return 1 and send no press.
        g_frame = [&] {
            Mouse(10, 10, WM_LBUTTONDOWN);
            result = g_windowMgr.ProcessInput();
            Mouse(10, 10, WM_LBUTTONUP);
            g_windowMgr.ProcessInput();
            // Ends the box after this one frame. Without a result ShowMessageBox would keep
            // running frames and never return.
            g_windowMgr.SetModalResult(CMD_OK);
        };
        g_windowMgr.ShowMessageBox("busy", 0, 0, 0, 0, "message", 280, 120, 0);
    });
    EXPECT_EQ(result, 1);
    // Looks only for presses, because the log still holds the enter and move from before the box
    // opened.
    for (const std::string& event : m_log) {
        EXPECT_EQ(event.find("down"), std::string::npos) << event;
    }
}

// The focus is on a child and the hover on its parent. Deleting the parent takes the child with
// it, so both pointers have to be cleared, although only the parent was queued.
TEST_F(InputTest, TheInputPassDeletesQueuedWindowsAndForgetsPointersIntoThem) {
    MouseWindow* parent = Window("p", 0, 0, 100, 100);
    auto* child = new UIWindow();
    child->Create(10, 10);
    parent->AddChild(child);
    Mouse(50, 50);
    g_windowMgr.ProcessInput();
    ASSERT_EQ(g_windowMgr.GetHover(), parent);
    g_windowMgr.SetFocus(child);
    g_windowMgr.DestroyWindowLater(parent);
    EXPECT_TRUE(g_windowMgr.IsInZList(parent)) << "still drawn until the pass";
    EXPECT_EQ(g_windowMgr.GetFocus(), child);
    // Moves the mouse clear of the window, so that the pass has nothing new to hover over.
    Mouse(500, 500);
    g_windowMgr.ProcessInput();
    // From here on parent and child are gone. The test may compare the old addresses but must not
    // call anything through them.
    EXPECT_FALSE(g_windowMgr.IsInZList(parent));
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr) << "the focus sat in the deleted window";
    EXPECT_EQ(g_windowMgr.GetHover(), nullptr);
}

// Presses once inside the list and once on another window; only the second press may close it.
TEST_F(InputTest, APressElsewhereClosesTheDropDownListsAndTheHoverMovesOn) {
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    ASSERT_NE(list, nullptr);
    Window("a", 400, 400, 100, 100);
    Mouse(list->GetX() + 2, list->GetY() + 2, WM_LBUTTONDOWN);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND), list) << "a press on the list keeps it";
    EXPECT_TRUE(list->IsSelfOrDescendant(g_windowMgr.GetHover())) << "the hover is the window or its list";
    Mouse(list->GetX() + 2, list->GetY() + 2, WM_LBUTTONUP); // a frame window: released where pressed
    g_windowMgr.ProcessInput();
    // Moves over the other window in a pass of its own, so that the press that follows comes
    // without any movement.
    Mouse(410, 410);
    g_windowMgr.ProcessInput();
    // Lets the double-click time run out; otherwise the next press could count as a double click.
    // The assertion on the button state makes sure of it.
    Advance(1000);
    Mouse(410, 410, WM_LBUTTONDOWN);
    ASSERT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_PRESSED);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND), nullptr);
    EXPECT_NE(g_windowMgr.GetHover(), list);
}

// The last argument of OnKeyDown is 1 for a first press and 0 for an auto-repeat. Four first
// presses close the equipment, close the items, open the menu and close the menu; the repeat in
// between changes nothing.
TEST_F(InputTest, EscapeClosesTheNewestWindowThenOpensTheEscapeMenu) {
    InGameMode([] {
        g_windowMgr.MakeWindow(WID_ITEMWND);
        g_windowMgr.MakeWindow(WID_EQUIPWND);
        EXPECT_FALSE(g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1));
        EXPECT_EQ(g_windowMgr.GetWindow(WID_EQUIPWND), nullptr) << "the most recently opened goes first";
        EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
        g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 0);
        EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMWND), nullptr) << "an auto-repeated Escape does nothing";
        g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
        g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_ESCOPTIONWND), nullptr) << "nothing left to close: the menu";
        g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ESCOPTIONWND), nullptr) << "and again closes it";
    });
    // Counts message 40 with argument 0. The three are the equipment window, the item window and
    // the menu; the press that opened the menu adds none.
    const int closes = static_cast<int>(
        std::count(g_modeMessages.begin(), g_modeMessages.end(), std::pair<int, std::intptr_t>{40, 0}));
    EXPECT_EQ(closes, 3) << "each window closed by Escape tells the game mode";
}

// The item window is opened first to show that the box alone consumes the key.
TEST_F(InputTest, EscapeUnderAModalBoxAnswersNoAndClosesNothingElse) {
    int answer = 0;
    InGameMode([&] {
        g_windowMgr.MakeWindow(WID_ITEMWND);
        // Sends Escape from the box's own frame, as the call below does not return before the box
        // has an answer.
        g_frame = [] { g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1); };
        answer = g_windowMgr.ShowMessageBox("sure?", 2, 0, 0, 0, "message", 280, 120, 0);
        EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
    });
    EXPECT_EQ(answer, CMD_NO);
}

TEST_F(InputTest, EscapeFirstClosesAnOpenChatInputAndSpecialWindowsGetTheirCommand) {
    testsupport::RegisterTestChatWindow();
    InGameMode([] {
        auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
        // A failed ASSERT leaves only this lambda. The scripted mode still quits afterwards, so
        // the test ends instead of hanging.
        ASSERT_NE(chat, nullptr);
        // Sets both the focus and the active flag, the state of a player in the middle of typing.
        // Escape then has to deal with the input line before any window.
        g_windowMgr.SetFocus(chat->messageEdit);
        g_windowMgr.SetChatInputActive(true);
        g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
        EXPECT_FALSE(g_windowMgr.IsChatInputActive());
        EXPECT_EQ(chat->layouts, (std::vector<bool>{false})) << "the input line closes";

        // Takes the focus off the chat edit, so the next Escape goes on to the windows.
        g_windowMgr.SetFocus(nullptr);
        ASSERT_NE(g_windowMgr.MakeWindow(WID_BATTLEMSGOPTIONWND), nullptr);
        g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_BATTLEMSGOPTIONWND), nullptr) << "its close command closes it";
    });
}

// Walks forward through three edits until it wraps, then backward with Shift, then forward once
// more.
TEST_F(InputTest, TabMovesTheFocusThroughTheControlsAndWraps) {
    auto* frame = new UIFrameWnd();
    frame->Create(200, 100);
    std::vector<testsupport::TestEdit*> edits;
    for (int i = 0; i < 3; ++i) {
        auto* edit = new testsupport::TestEdit();
        edit->Move(10 + i * 50, 10);
        frame->AddChild(edit);
        edits.push_back(edit);
    }
    g_windowMgr.AddWindow(frame);
    // ProcessKey is called directly, which leaves out the hot keys and tests the key table alone.
    g_windowMgr.ProcessKey(VK_TAB, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), edits[0]) << "no focus: the first edit control";
    g_windowMgr.ProcessKey(VK_TAB, 1);
    g_windowMgr.ProcessKey(VK_TAB, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), edits[2]);
    g_windowMgr.ProcessKey(VK_TAB, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), edits[0]) << "past the last it wraps";
    EXPECT_EQ(edits[2]->focusLost, 1);
    // Gained once by the first Tab and once by the wrap.
    EXPECT_EQ(edits[0]->focusGained, 2);

    // Shift held (pressed on the main window): Tab goes back and wraps to the last.
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOWMINIMIZED), 1);
    // Shift is not passed to ProcessKey; it is read from the keyboard state. The event is
    // therefore pushed to the main window and the queue pumped until empty, so that the state is
    // up to date before the next Tab.
    auto pressShift = [](bool down) {
        testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, down);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    };
    pressShift(true);
    g_windowMgr.ProcessKey(VK_TAB, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), edits[2]) << "Shift+Tab before the first wraps to the last";
    g_windowMgr.ProcessKey(VK_TAB, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), edits[1]) << "Shift+Tab goes back one";
    // Releasing Shift restores the forward direction and leaves no held key behind for later
    // tests.
    pressShift(false);
    g_windowMgr.ProcessKey(VK_TAB, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), edits[2]);
    DestroyMainWindow();
}

// Goes through three stages: only plain frame windows open, then a choice menu, then a book. The
// recorders count the messages, so a key that reaches too many windows is noticed as well.
TEST_F(InputTest, ArrowsGoToTheFirstListWindowOrTheFocusOrEveryFrameWindow) {
    // The menu and the book record what reaches them.
    RegisterWindowClass("UIChooseWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIChooseWnd", 0); });
    RegisterWindowClass("UIBookWnd", [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIBookWnd", 0); });
    RegisterWindowClass("UIStatusWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIStatusWnd", 0); });
    RegisterWindowClass("UIEquipWnd", [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIEquipWnd", 0); });
    // The variable `items` holds the status window. The classes have to be registered before
    // MakeWindow, which creates whatever is registered under the name.
    auto* items = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_STATUSWND));
    auto* equip = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_EQUIPWND));
    g_windowMgr.ProcessKey(VK_DOWN, 1);
    EXPECT_EQ(items->CountMessages(UIM_SELECTNEXT), 1) << "no list window and no focus: every frame window";
    EXPECT_EQ(equip->CountMessages(UIM_SELECTNEXT), 1);
    auto* choose = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWND));
    g_windowMgr.ProcessKey(VK_UP, 1);
    g_windowMgr.ProcessKey(VK_DOWN, 1);
    EXPECT_EQ(choose->CountMessages(UIM_SELECTPREV), 1);
    EXPECT_EQ(choose->CountMessages(UIM_SELECTNEXT), 1);
    // Still 1 from the first Down: once the menu is open, the frame windows get nothing more.
    EXPECT_EQ(items->CountMessages(UIM_SELECTNEXT), 1);
    // The menu is still open at this point, yet Left and Right go to the book.
    auto* book = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_BOOKWND));
    g_windowMgr.ProcessKey(VK_LEFT, 1);
    g_windowMgr.ProcessKey(VK_RIGHT, 1);
    EXPECT_EQ(book->CountMessages(UIM_KEYLEFT), 1);
    EXPECT_EQ(book->CountMessages(UIM_KEYRIGHT), 1);
    EXPECT_EQ(items->CountMessages(UIM_KEYLEFT), 0);
}

TEST_F(InputTest, HotKeysRunTheScriptsBehaviourOnlyOnAFirstPress) {
    // The script maps key codes to behaviours: 81 is Q, 77 is M and 69 is E. The answer -1 stands
    // for no behaviour.
    HotKeys("if key == 81 then return 10 end if key == 77 then return 113 end "
            "if key == 69 then return 114 end return -1");
    // A bar that records what it is sent.
    RegisterWindowClass("UIShortCutWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIShortCutWnd", 0); });
    InGameMode([] {
        auto* bar = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_SHORTCUTWND));
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(g_windowMgr.OnKeyDown('Q', 0, 1));
        ASSERT_EQ(bar->CountMessages(UIM_USESHORTCUT), 1);
        EXPECT_EQ(bar->Messages().back().a, 1) << "behaviour 10: slot 1";
        EXPECT_EQ(bar->Messages().back().b, 1) << "of the second row";
        EXPECT_FALSE(g_windowMgr.OnKeyDown('Q', 0, 0));
        EXPECT_EQ(bar->CountMessages(UIM_USESHORTCUT), 1) << "an auto-repeated key is no hot key";
        EXPECT_FALSE(g_windowMgr.OnKeyDown('Z', 0, 1)) << "no behaviour";

        // The key counts as handled although nothing opens: the return value says that a behaviour
        // was found, not that it had an effect.
        EXPECT_TRUE(g_windowMgr.OnKeyDown('E', 0, 1));
        EXPECT_EQ(g_windowMgr.GetWindow(WID_EMOTIONWND), nullptr) << "a toggle of the basic window needs it";
        g_windowMgr.MakeWindow(WID_BASICINFOWND);
        g_windowMgr.OnKeyDown('E', 0, 1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_EMOTIONWND), nullptr);
        // The short-cut window focuses its first line, where keys are text.
        g_windowMgr.SetFocus(nullptr);
        // The same key closes the window again. The focus had to be cleared for that, since a
        // focused edit would take E as text.
        g_windowMgr.OnKeyDown('E', 0, 1);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_EMOTIONWND), nullptr);

        // The minimap key cycles zoom window and colour.
        EXPECT_EQ(g_windowMgr.m_minimapColour, 0xAAFFFFFFu);
        // Three presses make a full round: zoom window open with colour 0xFFFFFFFF, still open
        // with 0xAAFFFFFF, then closed with the colour unchanged, which is the starting state.
        g_windowMgr.OnKeyDown('M', 0, 1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_MINIMAPZOOMWND), nullptr);
        EXPECT_EQ(g_windowMgr.m_minimapColour, 0xFFFFFFFFu);
        g_windowMgr.OnKeyDown('M', 0, 1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_MINIMAPZOOMWND), nullptr);
        EXPECT_EQ(g_windowMgr.m_minimapColour, 0xAAFFFFFFu);
        g_windowMgr.OnKeyDown('M', 0, 1);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MINIMAPZOOMWND), nullptr);
        EXPECT_EQ(g_windowMgr.m_minimapColour, 0xAAFFFFFFu);
    });
}

// The companion keys ask whether the companion is present, not whether the player owns
// one: with the id known but the companion put away, 124 and 125 open nothing and 126
// and 127 leave the pending commands alone.
TEST_F(InputTest, TheCompanionKeysActOnlyWhileTheCompanionIsPresent) {
    // The key codes are H, J, K and L, giving behaviours 124 to 127 in that order.
    HotKeys("if key == 72 then return 124 end if key == 74 then return 125 end "
            "if key == 75 then return 126 end if key == 76 then return 127 end return -1");
    // Both ids stay set during the whole test, so the presence flags are the only thing that
    // changes between runs.
    g_gameState.m_homunId = 3001;
    g_gameState.m_mercId = 3002;
    const SCompanionCommand pending{4101, 30, 31, 1, {0, 0}};
    InGameMode([&] {
        g_windowMgr.MakeWindow(WID_BASICINFOWND);
        // A row checks one of two effects. With a window id the key should open that window; with
        // window 0 it should clear the command that `command` points to.
        const struct {
            int key;
            int window;
            std::int32_t CGameState::*present;
            SCompanionCommand CGameState::*command;
        } cases[] = {
            {'H', WID_HOMUNINFOWND, &CGameState::m_homunPresent, nullptr},
            {'J', WID_MERINFOWND, &CGameState::m_mercPresent, nullptr},
            {'K', 0, &CGameState::m_homunPresent, &CGameState::m_homunCommand},
            {'L', 0, &CGameState::m_mercPresent, &CGameState::m_mercCommand},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<char>(c.key));
            // Absent first, then present, so a window or a cleared command in the second run
            // cannot have come from the first.
            for (const int present : {0, 1}) {
                g_gameState.*c.present = present;
                if (c.command != nullptr) {
                    // Filled in anew before each press, because the run with the companion present
                    // clears it.
                    g_gameState.*c.command = pending;
                }
                EXPECT_TRUE(g_windowMgr.OnKeyDown(c.key, 0, 1));
                if (c.window != 0) {
                    EXPECT_EQ(g_windowMgr.GetWindow(c.window) != nullptr, present == 1);
                    // Closes the window again so that no later run finds it already open.
                    g_windowMgr.DeleteWindow(c.window);
                } else {
                    // Present, the pending target 4101 is cleared to 0; absent, it must still be
                    // there.
                    EXPECT_EQ((g_gameState.*c.command).targetId, present == 1 ? 0 : 4101);
                }
            }
        }
    });
}

// The minimap key (behaviour 150) opens the minimap unless the normalised map is listed
// as an exception; there it shows message 2767 instead.
TEST_F(InputTest, TheMinimapKeyOpensTheMinimapOnlyWhereTheMapAllowsIt) {
    HotKeys("if key == 78 then return 150 end return -1");
    struct Case {
        const char* map;
        bool opens;
    };
    // The list holds "3@vault", so "0123@vault" matches only once its first three characters are
    // gone. "0120@vaults" looks similar but matches neither listed name, so the minimap opens
    // there.
    const Case cases[] = {{"plainfield", true}, {"vaultroom", false}, {"0123@vault", false}, {"0120@vaults", true}};
    g_gameState.m_exceptionMinimapNames = {"3@vault", "vaultroom"};
    for (const Case& c : cases) {
        g_gameState.SetCurrentMap(c.map, std::strlen(c.map));
        int boxes = 0;
        InGameMode([&] {
            g_frame = [&] {
                // The frame function runs only while a modal box is open. A count above 0
                // therefore means that the message was shown, and closing it at once lets the key
                // handler return.
                ++boxes;
                g_windowMgr.SetModalResult(CMD_OK);
            };
            g_windowMgr.OnKeyDown('N', 0, 1);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MINIMAPWND) != nullptr, c.opens) << c.map;
            // The next case must start without a minimap, or its check would pass on the old
            // window.
            g_windowMgr.DeleteWindow(WID_MINIMAPWND);
        });
        EXPECT_EQ(boxes > 0, !c.opens) << c.map;
    }
    // The game state is global, so the exception list and the map name are put back for the tests
    // that follow.
    g_gameState.m_exceptionMinimapNames.clear();
    g_gameState.SetCurrentMap("", 0);
}

TEST_F(InputTest, WithShiftAKeyWithoutBehaviourIsLookedUpInTheBarsHotKeyList) {
    // The behaviour function always answers -1, which forces the second lookup. List 1 has three
    // entries, 65 on, 66 off and 66 on. The index passed in starts at 0, hence the i + 1 for the
    // script's tables.
    UseScript("function GetBehaviorOfHotKey(key, mod) return -1 end\n"
              "function GetOriginalHotKeyListSize(list) if list == 1 then return 3 end return 0 end\n"
              "local keys = {65, 66, 66}\nlocal on = {1, 0, 1}\n"
              "function GetHotKey(list, i) if list ~= 1 then return 0, 0, '', '' end "
              "return keys[i + 1], on[i + 1], 'k', '' end\n");
    // Sets the last key and modifier directly, as if a key press had just been translated. For key
    // 66 entry 1 is off, so the result is the index of the next match, 2.
    g_windowMgr.m_lastKey = 66;
    g_windowMgr.m_lastModifier = VK_SHIFT;
    EXPECT_EQ(g_windowMgr.GetHotKeyBehavior(), 2) << "the first entry of the key that is on";
    g_windowMgr.m_lastKey = 67;
    EXPECT_EQ(g_windowMgr.GetHotKeyBehavior(), -1);
    // Key 65 is on at index 0 and would be found with Shift; without it the list is not searched.
    g_windowMgr.m_lastKey = 65;
    g_windowMgr.m_lastModifier = 0;
    EXPECT_EQ(g_windowMgr.GetHotKeyBehavior(), -1) << "only with Shift";
}

TEST_F(InputTest, DuringPlaybackOnlyAllowedHotKeysRun) {
    testsupport::ReplayRecorder playback(6);
    // Sets the option byte at index 6 and leaves the others 0; the permissions below are checked
    // against this setting.
    playback.SetOptionBytes([](int index) { return index == 6 ? 1 : 0; });
    struct Case {
        int behaviour;
        bool allowed;
    };
    // Allowed and refused numbers alternate: 117 is refused, 118 and 119 pass, 122 is refused
    // again. The permission therefore cannot be a single range.
    const Case cases[] = {{103, true},  {141, true},  {100, false}, {118, true}, {119, true},
                          {117, false}, {122, false}, {5, false},   {200, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(g_windowMgr.IsHotKeyAllowedInReplay(c.behaviour), c.allowed) << c.behaviour;
    }
}

// Key code 229 means that the input method has taken the key, so the real one must come from bits
// 16 to 23 of the second argument. 0x100001 holds scan code 0x10, the Q key, and 0x330001 holds
// 0x33, the comma.
TEST_F(InputTest, TheImeKeyIsTakenFromTheScanCode) {
    EXPECT_EQ(g_windowMgr.TranslateKey(229, 0x100001), 4);
    EXPECT_EQ(g_windowMgr.m_lastKey, 'Q');
    EXPECT_EQ(g_windowMgr.TranslateKey(229, 0x330001), 4);
    EXPECT_EQ(g_windowMgr.m_lastKey, 188) << "the comma key";
    EXPECT_EQ(g_windowMgr.TranslateKey(VK_ESCAPE, 0), 0);
    EXPECT_EQ(g_windowMgr.TranslateKey(VK_SHIFT, 0), 2) << "a modifier alone";
    // Shift pressed by itself is reported by the return value and does not remain stored as a
    // modifier.
    EXPECT_EQ(g_windowMgr.m_lastModifier, 0);
}

TEST_F(InputTest, MacrosAndEmotionKeysReachTheGameMode) {
    testsupport::RegisterTestChatWindow();
    // Gives the list its full length first, so that the entries 2 and 3 set next exist.
    g_gameState.m_shortCutTexts.assign(CGameState::kShortCutTextCount, "");
    g_gameState.m_shortCutTexts[2] = "hello all";
    g_gameState.m_shortCutTexts[3] = "to my guild";
    g_gameState.m_guildId = 5;
    InGameMode([] {
        // No chat window exists yet, and the macro is sent all the same: its text is left in
        // m_pendingChatText and the mode gets message 6.
        g_windowMgr.UseChatMacro(2);
        EXPECT_EQ(g_windowMgr.m_pendingChatText, "hello all");
        auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
        // With target 2 and a guild id set, the same macro call sends message 129 instead of 6.
        chat->sendTarget = 2;
        g_windowMgr.UseChatMacro(3);
        chat->sendTarget = 1; // the party, but there is none
        g_windowMgr.UseChatMacro(3);
        g_clientInfo.ServiceType = 11;
        g_windowMgr.SendEmotionKey(210);
        g_windowMgr.SendEmotionKey(211); // nothing for service 11
        g_clientInfo.ServiceType = 20;
        g_windowMgr.SendEmotionKey(212);
        g_clientInfo.ServiceType = 0;
        g_windowMgr.SendEmotionKey(218);
        g_windowMgr.SendEmotionKey(219);
    });
    // Compares the whole list in order, so an extra message would fail too. The macro for the
    // missing party falls back to message 6, and the five emotion keys produce only three messages
    // 31.
    EXPECT_EQ(g_modeMessages,
              (std::vector<std::pair<int, std::intptr_t>>{{6, 0}, {129, 0}, {6, 0}, {31, 64}, {31, 13}, {31, 67}}));
}

// Four calls in a row: the first marks the shown windows (state 1), the second closes the unmarked
// one and stays at 1, the third hides the rest (state 2), and the fourth shows them again (state
// 1).
TEST_F(InputTest, TheInterfaceCycleHidesEverythingAndBringsTheMarkedWindowsBack) {
    InGameMode([] {
        UIWindow* basic = g_windowMgr.MakeWindow(WID_BASICINFOWND);
        UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
        g_windowMgr.CycleInterface(); // marks what is shown now
        EXPECT_EQ(g_windowMgr.GetInterfaceCycleState(), 1);
        UIWindow* equip = g_windowMgr.MakeWindow(WID_EQUIPWND); // opened later: not marked
        ASSERT_NE(equip, nullptr);
        g_windowMgr.CycleInterface();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_EQUIPWND), nullptr) << "unmarked windows close first";
        EXPECT_EQ(g_windowMgr.GetInterfaceCycleState(), 1);
        g_windowMgr.CycleInterface();
        EXPECT_EQ(g_windowMgr.GetInterfaceCycleState(), 2);
        // The marked windows are hidden, not deleted, so these pointers stay valid and the same
        // windows can come back.
        EXPECT_EQ(basic->GetShow(), 0);
        EXPECT_EQ(items->GetShow(), 0);
        g_windowMgr.CycleInterface();
        EXPECT_EQ(g_windowMgr.GetInterfaceCycleState(), 1);
        EXPECT_EQ(basic->GetShow(), 1);
        EXPECT_EQ(items->GetShow(), 1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_MINIMAPZOOMWND), nullptr);
    });
}

} // namespace
