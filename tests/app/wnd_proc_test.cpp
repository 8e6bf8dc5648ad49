/*
 * Drives the main window's message procedure from end to end and checks what reaches the rest of
 * the client. Tests push synthetic SDL events or send Win32 messages straight to the window; the
 * platform layer turns events into messages while PumpMessages runs, and a trace hook copies
 * messages into a shared list that the tests search. Tests that need time to pass run a scripted
 * mode, whose frame pumps, updates the mouse and then calls the script, so an event pushed in one
 * frame shows its effect in the next. Mouse, mode manager, window manager, client info and
 * language are globals, so what a test changes has to be put back before the next one.
 */
#include <gtest/gtest.h>

#include "app/shell_wiring.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "locale/client_info.h"
#include "locale/language.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/setup_settings.h"
#include "app/wnd_proc.h"
#include "foundation/error_msg.h"
#include "platform/ime/imm.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_window.h"
#include "shell_fixture.h"
#include "support/message_box_recorder.h"
#include "support/option_script.h"
#include "support/recording_placeholder_wnd.h"
#include "support/sdl_events.h"
#include "support/surface_pixels.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace {

using namespace testsupport;

// Filled by the hook that SetUp installs. Tests clear it midway when they need to tell a second
// round of messages from the first.
std::vector<MSG> g_trace;
void Trace(const MSG& msg) { g_trace.push_back(msg); }

// Matches message and wParam only; lParam is ignored, so tests that care about it fetch the
// message itself.
bool Traced(UINT message, WPARAM wParam) {
    return std::any_of(g_trace.begin(), g_trace.end(),
                       [&](const MSG& m) { return m.message == message && m.wParam == wParam; });
}

// Returns the earliest match, or null if there is none. The pointer leads into g_trace, so it goes
// stale as soon as another message is recorded or the trace is cleared.
const MSG* FindTraced(UINT message) {
    for (const MSG& m : g_trace) {
        if (m.message == message) {
            return &m;
        }
    }
    return nullptr;
}

// Must hold a callable before the mode runs, because calling an empty std::function throws. The
// number passed is the frame count, starting at 0.
std::function<void(CMode&, int)> g_script;

// A mode whose frame pumps the messages and then runs the test's script.
class FrameMode : public CMode {
public:
    // Ends when the mode is told to stop or when the quit flag is set. The condition is tested
    // only between frames, so a frame that receives the quit message still runs its script to the
    // end.
    int Run() override {
        for (int frame = 0; m_isRunning != 0 && g_sysQuit == 0; ++frame) {
            ApplyPendingState();
            PumpMessages();
            // Comes after the pump and before the script, so the script sees button, wheel and
            // position values already worked out from this frame's messages.
            g_mouse.Update();
            g_script(*this, frame);
            // Backstop for a script that never quits, for instance because an ASSERT left it
            // early: at frame 101 the mode is asked to stop instead of hanging the test run.
            if (frame > 100) {
                g_modeMgr.Quit();
            }
        }
        return 1;
    }
};

// Ignores the mode number, so a login run and a game run both get the same scripted frame loop.
CMode* MakeFrameMode(int) { return new FrameMode(); }

class WndProcTest : public shelltest::ShellTest {
protected:
    // The trace hook goes in before the window is made, otherwise WM_CREATE and the first WM_PAINT
    // would be missed. If the window can't be made, the ASSERT keeps the test body from running.
    void SetUp() override {
        ShellTest::SetUp();
        g_trace.clear();
        platform::SetMessageTrace(Trace);
        ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOWMINIMIZED), 1);
        g_modeMgr.SetModeFactory(MakeFrameMode);
    }
    // The script may hold references to locals of the test body, which are gone by now, so it is
    // dropped first. The code page is put back because some tests switch it to 949.
    void TearDown() override {
        g_script = nullptr;
        platform::SetServiceCodePage(CP_ACP);
        ShellTest::TearDown();
    }
    // Blocks until the mode ends, so checks written after this call see the state left by the last
    // frame.
    void RunFrames(std::function<void(CMode&, int)> script) {
        g_script = std::move(script);
        g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    }
};

TEST_F(WndProcTest, TheWindowOpensWithTheClientSizeAndTheClassName) {
    ASSERT_NE(g_hMainWnd, nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(g_hMainWnd, &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_TRUE(Traced(WM_CREATE, 0));
    EXPECT_TRUE(Traced(WM_PAINT, 0));
    // Centred on the 1024 x 768 screen of the offscreen driver.
    RECT window{};
    ASSERT_TRUE(GetWindowRect(g_hMainWnd, &window));
    // On a 1024 x 768 screen this gives (1024 - 640) / 2 = 192 for the left edge and (768 - 480) /
    // 2 = 144 for the top.
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - 640) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - 480) / 2);
    char folder[4096];
    GetCurrentDirectoryA(sizeof(folder), folder);
    EXPECT_EQ(g_programFolder, folder);
}

// A saved position is kept while the whole client area fits: 1024 - 640 = 384 is the last such
// value. From 385 on the window is centred, (1024 - 640) / 2 = 192, while a negative value becomes
// 0 and is not centred.
TEST(WindowPosition, SavedPositionsOutsideTheScreenAreBroughtBack) {
    const struct {
        int saved, screen, client, expected;
    } cases[] = {
        {100, 1024, 640, 100},  {384, 1024, 640, 384}, {385, 1024, 640, 192},
        {5000, 1024, 640, 192}, {-1, 1024, 640, 0},    {-400, 768, 480, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampWindowPosition(c.saved, c.screen, c.client), c.expected) << c.saved;
    }
}

TEST_F(WndProcTest, SavedWindowPositionsAreClampedWhenTheWindowIsMade) {
    // The fixture has already made a window, and the saved position takes effect only at creation,
    // so that window has to go before the options are set.
    DestroyMainWindow();
    testsupport::OptionScript options;
    options.Set("Window_XPos", 5000);
    options.Set("Window_YPos", -30);
    g_display.clientWidth = 800; // as the option file's "WIDTH" and "HEIGHT" leave it
    g_display.clientHeight = 600;
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
    RECT window{};
    ASSERT_TRUE(GetWindowRect(g_hMainWnd, &window));
    // 5000 is too far right for an 800 wide window, so it is centred: (1024 - 800) / 2 = 112. The
    // top was saved as -30 and becomes 0.
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - 800) / 2);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right - window.left, 800);
}

TEST_F(WndProcTest, TheProgramFolderIsNotCutAt128Bytes) {
    DestroyMainWindow();
    std::string deep = m_dir->Path();
    // Each round adds 26 bytes, so the path ends at 300 bytes or a little more, well past the 128
    // named in the test.
    while (deep.size() < 300) {
        deep += "/a_rather_long_folder_name";
    }
    // Write takes a path relative to the temporary folder, hence the cut of its own path and the
    // slash after it. Writing the marker brings the nested folders into being, which the change of
    // directory below depends on.
    m_dir->Write(deep.substr(m_dir->Path().size() + 1) + "/marker", "x");
    ScopedCurrentDir inside(deep);
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
    EXPECT_EQ(g_programFolder, deep);
    EXPECT_GT(g_programFolder.size(), 128u);
}

// The failure is reported twice: by the return value 0 and by one message box. The box has no
// owner because no main window exists at that point.
TEST_F(WndProcTest, AFailedWindowShowsItsBox) {
    DestroyMainWindow();
    platform::FailNextWindowCreation();
    MessageBoxRecorder boxes;
    EXPECT_EQ(CreateMainWindow(nullptr, SW_SHOW), 0);
    EXPECT_EQ(g_hMainWnd, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Window Creation Failed");
    EXPECT_EQ(boxes.Boxes()[0].caption, "ERROR");
    EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
}

TEST_F(WndProcTest, PrintScreenActsOnKeyUpNotKeyDown) {
    // The press pushed in frame 0 is pumped at the start of frame 1, and the release pushed there
    // in frame 2. That separates the two effects: the screenshot flag is still 0 after the press
    // and becomes 1 with the release.
    RunFrames([](CMode& mode, int frame) {
        if (frame == 0) {
            PushKey(g_hMainWnd, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true);
        } else if (frame == 1) {
            EXPECT_FALSE(Traced(WM_KEYDOWN, VK_SNAPSHOT)); // as on Windows: the press is not delivered
            EXPECT_EQ(mode.m_isScreenShot, 0);
            PushKey(g_hMainWnd, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, false);
        } else {
            EXPECT_TRUE(Traced(WM_KEYUP, VK_SNAPSHOT));
            EXPECT_EQ(mode.m_isScreenShot, 1);
            g_modeMgr.Quit();
        }
    });
}

TEST_F(WndProcTest, AltSpaceOpensTheSystemMenuAndAltAloneDoesNot) {
    PushKey(g_hMainWnd, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PushKey(g_hMainWnd, SDL_SCANCODE_LALT, SDLK_LALT, false);
    PumpMessages();
    EXPECT_TRUE(Traced(WM_SYSKEYDOWN, VK_MENU));
    // Releasing Alt alone still raises the key menu command, but no menu loop follows it; the
    // second half of the test shows the case that does enter one.
    EXPECT_TRUE(Traced(WM_SYSCOMMAND, SC_KEYMENU));
    EXPECT_EQ(FindTraced(WM_ENTERMENULOOP), nullptr);

    g_trace.clear();
    PushKey(g_hMainWnd, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PushKey(g_hMainWnd, SDL_SCANCODE_SPACE, SDLK_SPACE, true, KMOD_LALT);
    PumpMessages();
    const MSG* space = nullptr;
    // FindTraced won't do here: the Alt press is itself a WM_SYSKEYDOWN and comes first, so the
    // space has to be picked out by its key code.
    for (const MSG& m : g_trace) {
        if (m.message == WM_SYSKEYDOWN && m.wParam == VK_SPACE)
            space = &m;
    }
    ASSERT_NE(space, nullptr);
    EXPECT_NE(space->lParam & (1 << 29), 0); // Alt held
    const MSG* command = FindTraced(WM_SYSCOMMAND);
    ASSERT_NE(command, nullptr);
    // 32 is the character code of the space, which the key menu command carries in lParam.
    EXPECT_EQ(command->lParam, 32);
    EXPECT_NE(FindTraced(WM_ENTERMENULOOP), nullptr);
    EXPECT_NE(FindTraced(WM_EXITMENULOOP), nullptr);
    EXPECT_EQ(g_isAppActive, 1); // back after the menu loop
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
}

TEST_F(WndProcTest, MaximiseAndScreenSaverAreIgnoredMinimiseIsNot) {
    // SendMessageA returns only after the window procedure has run, so result, trace and window
    // state can be checked at once without a pump.
    EXPECT_EQ(SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0), 0);
    EXPECT_EQ(SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_SIZE, 0), 0);
    EXPECT_EQ(FindTraced(WM_ENTERSIZEMOVE), nullptr); // the size command never reached the default
    EXPECT_FALSE(IsIconic(g_hMainWnd));
    SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(g_hMainWnd));
    // The same command as Alt+Space raises, but with lParam 0 instead of 32, and it opens no menu
    // loop.
    SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_EQ(FindTraced(WM_ENTERMENULOOP), nullptr);
}

TEST_F(WndProcTest, ClosingOnlySetsTheQuitFlagAndTheFrameFinishes) {
    // The script never calls Quit: the close event pushed in frame 0 sets the flag during the pump
    // of frame 1, and the loop condition ends the run after that frame.
    RunFrames([](CMode&, int frame) {
        if (frame == 0) {
            PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_CLOSE);
        } else {
            // The message arrived during this frame's pump; the frame still runs.
            EXPECT_EQ(g_sysQuit, 1);
        }
    });
    EXPECT_EQ(g_sysQuit, 1);
    // Closing only asks for the end: the window stays alive and gets no WM_DESTROY.
    EXPECT_TRUE(IsWindow(g_hMainWnd));
    EXPECT_FALSE(Traced(WM_DESTROY, 0));
    EXPECT_TRUE(shelltest::OpenedAddresses().empty());
}

TEST_F(WndProcTest, ClosingUnderServiceElevenOpensTheServiceHomePage) {
    g_clientInfo.ServiceType = 11;
    // Quits through SDL's application-wide quit event instead of the window's close event; both
    // end in the same flag.
    PushQuit();
    PumpMessages();
    EXPECT_EQ(g_sysQuit, 1);
    ASSERT_EQ(shelltest::OpenedAddresses().size(), 1u);
    EXPECT_EQ(shelltest::OpenedAddresses()[0], kService11HomePage);
}

// The scheme is compared without regard to case, so upper-case HTTP passes. Other schemes, an
// address with a space in it and an empty one open nothing.
TEST_F(WndProcTest, TheExitHomePageOpensOnlyForWebAddresses) {
    const struct {
        const char* page;
        bool opened;
    } cases[] = {{"https://example.org/bye", true}, {"HTTP://example.org/", true},
                 {"file:///etc/passwd", false},     {"http://a b", false},
                 {"javascript:alert(1)", false},    {"", false}};
    for (const auto& c : cases) {
        shelltest::OpenedAddresses().clear();
        g_clientInfo.HomePage = c.page;
        // WM_DESTROY is sent as a plain message, so the procedure's handling runs but the window
        // itself isn't destroyed, and each case can use it again.
        SendMessageA(g_hMainWnd, WM_DESTROY, 0, 0);
        EXPECT_EQ(shelltest::OpenedAddresses().size(), c.opened ? 1u : 0u) << c.page;
    }
    g_clientInfo.HomePage.clear();
}

TEST_F(WndProcTest, TheCursorIsHiddenOverTheClientAreaAndTheArrowShowsOutside) {
    RunFrames([](CMode&, int frame) {
        if (frame == 0) {
            PushMotion(g_hMainWnd, 30, 40);
        } else if (frame == 1) {
            // A null cursor is how Win32 expresses a hidden pointer.
            EXPECT_EQ(GetCursor(), nullptr);
            EXPECT_EQ(g_mouse.GetXPos(), 30);
            EXPECT_EQ(g_mouse.GetYPos(), 40);
            PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_LEAVE);
        } else {
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
            EXPECT_EQ(g_mouse.GetXPos(), -100);
            // Leaving the window puts the pointer at x = -100, and the delta is taken from the
            // last position: -100 - 30 = -130.
            EXPECT_EQ(g_mouse.GetXDelta(), -130);
            g_modeMgr.Quit();
        }
    });
}

// Covers three steps that depend on each other: leaving the window, losing the focus and getting
// it back. Leaving would normally bring the arrow back, but with the exclusive flag set the cursor
// stays null.
TEST_F(WndProcTest, WithMouseExclusiveTheCursorStaysHiddenAndActivationConfinesIt) {
    g_gameState.m_isMouseExclusive = 1;
    SetFrameRate(60);
    PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_LEAVE);
    PumpMessages();
    EXPECT_EQ(GetCursor(), nullptr);

    PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_FOCUS_LOST);
    PumpMessages();
    EXPECT_EQ(g_isAppActive, 0);
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), IDLE_PRIORITY_CLASS);
    // Losing the focus doesn't ask for the surfaces to be restored; only the activation further
    // down raises this flag.
    EXPECT_EQ(g_restoreSurfaces, 0);

    // Lets time pass while the window is inactive. Without the timer reset on activation,
    // GetElapsedFrames would report the frames missed meanwhile.
    Advance(1000);
    PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpMessages();
    EXPECT_EQ(g_isAppActive, 1);
    EXPECT_EQ(g_restoreSurfaces, 1);
    EXPECT_EQ(GetElapsedFrames(), 0u); // the activation reset the frame timer
    RECT clip{};
    RECT window{};
    ASSERT_TRUE(GetClipCursor(&clip));
    ASSERT_TRUE(GetWindowRect(g_hMainWnd, &window));
    EXPECT_EQ(clip.left, window.left);
    EXPECT_EQ(clip.top, window.top);
    // The clip rectangle is in screen coordinates, so it is the window's corner plus the 640 x 480
    // client size.
    EXPECT_EQ(clip.right, window.left + 640);
    EXPECT_EQ(clip.bottom, window.top + 480);
}

TEST_F(WndProcTest, MouseButtonsAndTheWheelReachTheMouseState) {
    RunFrames([](CMode&, int frame) {
        if (frame == 0) {
            PushMotion(g_hMainWnd, 10, 20);
            PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, 10, 20);
            PushWheel(g_hMainWnd, 2);
        } else if (frame == 1) {
            EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_PRESSED);
            // Two notches of WHEEL_DELTA, 120 each, make 240.
            EXPECT_EQ(g_mouse.GetWheel(), 240);
            const MSG* wheel = FindTraced(WM_MOUSEWHEEL);
            // An ASSERT inside a script leaves only this call of the lambda. The mode goes on to
            // the next frame, with the failure already recorded.
            ASSERT_NE(wheel, nullptr);
            // The wheel distance is a signed value in the high word, so it needs the cast to
            // SHORT; the low word holds the buttons that were down, here the left one pressed just
            // before.
            EXPECT_EQ(static_cast<SHORT>(HIWORD(wheel->wParam)), 240);
            EXPECT_EQ(LOWORD(wheel->wParam) & MK_LBUTTON, MK_LBUTTON);
            PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, 10, 20);
            PushButton(g_hMainWnd, SDL_BUTTON_RIGHT, true, 10, 20);
            // Press and release arrive in the same pump, yet the tap is not lost: the next frame
            // reports the button as pressed and the one after as released.
            PushButton(g_hMainWnd, SDL_BUTTON_RIGHT, false, 10, 20); // a tap
        } else if (frame == 2) {
            EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_RELEASED);
            EXPECT_EQ(g_mouse.GetRBtn(), CMouse::BUTTON_PRESSED);
            // The wheel value lasts for one update only. With no new wheel message it falls back
            // to 0.
            EXPECT_EQ(g_mouse.GetWheel(), 0);
        } else {
            EXPECT_EQ(g_mouse.GetRBtn(), CMouse::BUTTON_RELEASED);
            g_modeMgr.Quit();
        }
    });
}

TEST_F(WndProcTest, KeyMessagesCarryTheRepeatBitAndThePcScanCode) {
    PushKey(g_hMainWnd, SDL_SCANCODE_A, SDLK_a, true);
    PushKey(g_hMainWnd, SDL_SCANCODE_A, SDLK_a, true, KMOD_NONE, true);
    PushKey(g_hMainWnd, SDL_SCANCODE_A, SDLK_a, false);
    PushKey(g_hMainWnd, SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    PushKey(g_hMainWnd, SDL_SCANCODE_F1, SDLK_F1, true);
    PumpMessages();
    std::vector<MSG> keys;
    // The trace also holds characters and other messages, so only key presses and releases are
    // kept: three for A, one for Left and one for F1.
    for (const MSG& m : g_trace) {
        if (m.message == WM_KEYDOWN || m.message == WM_KEYUP)
            keys.push_back(m);
    }
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('A'));
    // The low word is the repeat count 1 and bits 16 to 23 hold the scan code, 0x1E for A. An
    // auto-repeat adds bit 30, giving 0x401E0001, and a release sets bits 30 and 31, giving
    // 0xC01E0001.
    EXPECT_EQ(keys[0].lParam, 0x001E0001);
    EXPECT_EQ(keys[1].lParam, 0x401E0001);
    EXPECT_EQ(keys[2].message, WM_KEYUP);
    // Bit 31 is set, so the value is negative as a signed lParam; the cast compares just the low
    // 32 bits.
    EXPECT_EQ(static_cast<DWORD>(keys[2].lParam), 0xC01E0001u);
    EXPECT_EQ(keys[3].wParam, static_cast<WPARAM>(VK_LEFT));
    // Left carries scan code 0x4B plus bit 24, the mark of an extended key. F1 has no such bit.
    EXPECT_EQ(keys[3].lParam, 0x014B0001);
    EXPECT_EQ(keys[4].wParam, static_cast<WPARAM>(VK_F1));
    EXPECT_EQ(keys[4].lParam, 0x003B0001);
}

// A language object that records what the window procedure hands it beyond the base
// class's own editing, which the tests read from its text and caret.
class RecordingLanguage : public CLanguage {
public:
    int GetCompositionLength() override { return composition; }
    void OnImeKey(int virtualKey) override { imeKey = virtualKey; }
    // Claims only WM_IME_COMPOSITION, and only when the test asks for it. The result 77 is an
    // arbitrary marker that shows whether the window procedure passes the language's answer on to
    // the caller.
    LRESULT ProcessImeMessage(HWND, UINT message, WPARAM, LPARAM, bool& handled) override {
        handled = takesComposition && message == WM_IME_COMPOSITION;
        return handled ? 77 : 0;
    }
    int composition = 0;
    int imeKey = 0;
    bool takesComposition = false;
};

// The test's language as the current one for the test's length.
class LanguageScope {
public:
    // Stores a borrowed pointer to the member, so the scope object must outlive every message sent
    // in the test. The destructor sets null and doesn't restore an earlier language; as a local of
    // the test body it runs before the fixture's TearDown.
    LanguageScope() { g_clientInfo.CurrentLanguage = &language; }
    ~LanguageScope() { g_clientInfo.CurrentLanguage = nullptr; }
    RecordingLanguage language;
};

// Records the message number and first argument of whatever it is sent. It claims End alone, so
// one window can show both a key that stops here and a key that travels on.
class KeyWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) override {
        received.push_back({message, static_cast<int>(a)});
        return a == VK_END ? kUIKeyTaken : 0;
    }
    std::vector<std::pair<int, int>> received;
};

TEST_F(WndProcTest, KeyDownGoesToTheManagerTheFocusWindowAndTheLanguage) {
    LanguageScope scope;
    CLanguage& language = scope.language;
    language.InputText = "abc";
    // Caret and anchor are moved together so that nothing is selected; 3 is the end of "abc", from
    // where Home visibly moves the caret to 0.
    language.Caret = language.Anchor = 3;
    PushKey(g_hMainWnd, SDL_SCANCODE_HOME, SDLK_HOME, true);
    PumpMessages();
    EXPECT_EQ(language.Caret, 0) << "Home reached the language";

    KeyWindow focus;
    g_windowMgr.SetFocus(&focus);
    PushKey(g_hMainWnd, SDL_SCANCODE_END, SDLK_END, true); // the window takes it (answers 3)
    PumpMessages();
    // The caret was already at 0 from Home; had End reached the language, it would have jumped to
    // 3.
    EXPECT_EQ(language.Caret, 0) << "End stayed with the window";
    // Moved off 0 again, or the second Home would pass even if it never got to the language.
    language.Caret = language.Anchor = 2;
    PushKey(g_hMainWnd, SDL_SCANCODE_HOME, SDLK_HOME, true);
    PumpMessages();
    ASSERT_EQ(focus.received.size(), 2u);
    EXPECT_EQ(focus.received[0].first, UIM_KEYDOWN);
    EXPECT_EQ(focus.received[0].second, VK_END);
    EXPECT_EQ(focus.received[1].second, VK_HOME);
    EXPECT_EQ(language.Caret, 0) << "Home went on to the language";
    // The focus window is a local object, so the manager must let go of its address before the
    // test ends.
    g_windowMgr.SetFocus(nullptr);

    // Battle mode without battle chat empties the focused chat line after each key, and
    // the short-cut keys use the bar's slots instead of typing. The bar is a recording
    // placeholder: no class is registered for it here, whatever earlier tests registered.
    ClearWindowClasses();
    RegisterTestChatWindow();
    auto* chat = dynamic_cast<TestChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    ASSERT_NE(chat, nullptr);
    auto* bar = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_SHORTCUTWND));
    ASSERT_NE(bar, nullptr);
    g_gameState.m_isBattleMode = 1;
    g_windowMgr.SetFocus(chat->messageEdit);
    chat->messageEdit->text = "typed";
    PushKey(g_hMainWnd, SDL_SCANCODE_P, SDLK_p, true);
    PumpMessages();
    EXPECT_EQ(chat->messageEdit->text, "") << "P is no short-cut key";
    EXPECT_EQ(bar->CountMessages(UIM_USESHORTCUT), 0);
    chat->messageEdit->text = "typed";
    PushKey(g_hMainWnd, SDL_SCANCODE_C, SDLK_c, true);
    PumpMessages();
    ASSERT_EQ(bar->CountMessages(UIM_USESHORTCUT), 1) << "C is the third slot of the bottom row";
    // Slots count from 0, so the third slot is 2.
    EXPECT_EQ(bar->Messages().back().a, 2);
    EXPECT_EQ(bar->Messages().back().b, 0);
    EXPECT_EQ(chat->messageEdit->text, "typed") << "the key went to the bar";
    g_windowMgr.SetFocus(nullptr);
    // Drops the windows made above, and then their classes, so that neither reaches the tests that
    // follow.
    g_windowMgr.Reset();
    ClearWindowClasses();
}

// In the game, a key press the manager leaves while no input is open brings the chat input
// back in step with the language layer: a focused whisper name is emptied, a focused message
// line keeps the text it holds.
TEST_F(WndProcTest, AnUnusedGameKeyResyncsTheFocusedChatEdit) {
    LanguageScope scope;
    ClearWindowClasses();
    RegisterTestChatWindow();
    TestChatWindow* chat = nullptr;
    // Set directly because RunFrames starts the login mode and this behaviour belongs to the game
    // mode. The lambda refers to a local of the test, so it must not be called after the body
    // returns.
    g_script = [&](CMode&, int frame) {
        if (frame == 0) {
            chat = dynamic_cast<TestChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
            ASSERT_NE(chat, nullptr);
            chat->nameEdit->text = "Bob";
            g_windowMgr.SetFocus(chat->nameEdit);
            PushKey(g_hMainWnd, SDL_SCANCODE_P, SDLK_p, true);
        } else if (frame == 1) {
            EXPECT_EQ(g_windowMgr.m_keyFlag, 0);
            EXPECT_EQ(chat->nameEdit->text, "") << "the whisper name is emptied";
            chat->messageEdit->text = "typed";
            // Cleared just before the key is pushed, so the count seen in the next frame comes
            // from that one key press.
            chat->messageEdit->sets = 0;
            g_windowMgr.SetFocus(chat->messageEdit);
            PushKey(g_hMainWnd, SDL_SCANCODE_P, SDLK_p, true);
        } else {
            EXPECT_EQ(chat->messageEdit->text, "typed") << "the message line keeps its text";
            EXPECT_EQ(chat->messageEdit->sets, 1) << "and is set to it again";
            g_windowMgr.SetFocus(nullptr);
            g_modeMgr.Quit();
        }
    };
    g_modeMgr.Run(MODE_GAME, "game.rsw");
    // Fails if the script never got as far as making the chat window, in which case the checks
    // inside it would not have run.
    ASSERT_NE(chat, nullptr);
    g_windowMgr.Reset();
    ClearWindowClasses();
}

TEST_F(WndProcTest, TextArrivesAsCharactersInTheServiceCodePage) {
    platform::SetServiceCodePage(949);
    LanguageScope scope;
    g_windowMgr.m_keyFlag = 1;
    // SDL delivers UTF-8, while the window procedure works in bytes of the service code page. In
    // code page 949 U+D55C becomes the two bytes C7 D1, and each byte arrives as its own WM_CHAR.
    PushText(g_hMainWnd, "a\xED\x95\x9C"); // "a" and U+D55C
    PumpMessages();
    EXPECT_EQ(scope.language.InputText, "a\xC7\xD1");
    const MSG* first = FindTraced(WM_CHAR);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->wParam, static_cast<WPARAM>('a'));
    EXPECT_TRUE(Traced(WM_CHAR, 0xC7));
    EXPECT_TRUE(Traced(WM_CHAR, 0xD1));

    // Without the text-input flag characters don't reach the language.
    g_windowMgr.m_keyFlag = 0;
    SendMessageA(g_hMainWnd, WM_CHAR, 'x', 1);
    EXPECT_EQ(scope.language.InputText, "a\xC7\xD1");
}

// Kept at namespace scope because the hook is a lambda without captures and has no other place to
// leave its results.
std::vector<std::string> g_hookedText;

TEST_F(WndProcTest, TheTextInputHookTakesCompositionAndResultText) {
    LanguageScope scope;
    g_windowMgr.m_keyFlag = 1;
    g_hookedText.clear();
    // The hook takes compositions and sends its message at once; plain text ("q") it leaves.
    platform::SetTextInputHook([](HWND window, const SDL_Event& event) {
        if (event.type == SDL_TEXTEDITING) {
            g_hookedText.push_back(std::string("edit:") + event.edit.text);
            SendMessageA(window, WM_IME_COMPOSITION, 0, 0);
            return true;
        }
        if (event.type == SDL_TEXTINPUT && std::string(event.text.text) != "q") {
            g_hookedText.push_back(std::string("text:") + event.text.text);
            return true;
        }
        return false;
    });
    PushEditing(g_hMainWnd, "ab", 2, 0);
    PushText(g_hMainWnd, "xy");
    PushText(g_hMainWnd, "q");
    PumpMessages();
    const std::vector<std::string> expected = {"edit:ab", "text:xy"};
    EXPECT_EQ(g_hookedText, expected);
    EXPECT_TRUE(Traced(WM_IME_COMPOSITION, 0));
    EXPECT_EQ(scope.language.InputText, "q");
}

TEST_F(WndProcTest, WhileTheInputMethodComposesKeyPressesArriveAsProcessKeys) {
    LanguageScope scope;
    // A value the hook is not expected to deliver, so that a recorded 0 can be told from no call
    // at all.
    scope.language.imeKey = -1;
    // Stands in for an input method that claims K: the filter swaps the key code before the
    // message is made and hands other keys back unchanged.
    platform::SetKeyDownFilter([](int key) { return key == 'K' ? VK_PROCESSKEY : key; });
    PushKey(g_hMainWnd, SDL_SCANCODE_K, SDLK_k, true);
    PumpMessages();
    EXPECT_TRUE(Traced(WM_KEYDOWN, VK_PROCESSKEY));
    EXPECT_EQ(scope.language.imeKey, static_cast<int>(ImmGetVirtualKey(g_hMainWnd)));
    // The filter belongs to the platform layer, not to this test, and would go on changing K in
    // later tests.
    platform::SetKeyDownFilter(nullptr);
}

// The page start is the selection rounded down to a multiple of 9. The record holds the row in the
// page, the page number, the last page number and the number of texts. Selection 11 of 20 gives
// start 9, row 2, page 1, last page 19 / 9 = 2 and 9 texts. A negative selection counts as 0, and
// one just past the end, 9 of 9, gives a page without texts.
TEST(CandidatePageTest, ThePageIsTheBlockOfNineHoldingTheSelection) {
    const struct {
        int selected, count, start, texts, r0, r1, r2;
    } cases[] = {
        {0, 5, 0, 5, 0, 0, 0},   {8, 12, 0, 9, 8, 0, 1}, {9, 12, 9, 3, 0, 1, 1},  {10, 12, 9, 3, 1, 1, 1},
        {17, 18, 9, 9, 8, 1, 1}, {-4, 3, 0, 3, 0, 0, 0}, {11, 20, 9, 9, 2, 1, 2}, {9, 9, 9, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        CandidatePage page = ComputeCandidatePage(c.selected, c.count);
        EXPECT_EQ(page.start, c.start) << c.selected;
        EXPECT_EQ(page.textCount, c.texts) << c.selected;
        EXPECT_EQ(page.record[0], c.r0) << c.selected;
        EXPECT_EQ(page.record[1], c.r1) << c.selected;
        EXPECT_EQ(page.record[2], c.r2) << c.selected;
        EXPECT_EQ(page.record[3], c.texts) << c.selected;
    }
}

// The candidate window of this test: it keeps what message 65 brings while it is valid.
class CandidateRecorder : public UIWindow {
public:
    // Argument b points to four ints and a to an array of strings whose length is the fourth of
    // them. Both are copied here because the sender's memory can't be relied on after the call.
    int SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t, std::intptr_t) override {
        if (message == UIM_SETCANDIDATES) {
            const auto* values = reinterpret_cast<const int*>(b);
            record.assign(values, values + 4);
            const auto* list = reinterpret_cast<const char* const*>(a);
            texts.assign(list, list + values[3]);
        }
        return 0;
    }
    std::vector<int> record;
    std::vector<std::string> texts;
};

TEST_F(WndProcTest, HandledImeMessagesShowTheCandidatePageAndTheComposition) {
    // Registered before any message is sent, since the window procedure makes the candidate window
    // itself while handling the composition.
    RegisterWindowClass("UICandidateWnd", [](int) -> UIWindow* { return new CandidateRecorder(); });
    LanguageScope scope;
    RecordingLanguage& language = scope.language;
    language.takesComposition = true;
    language.CandidateCount = 12;
    language.CandidateSelection = 10;
    language.CandidateBuffer.assign(256, 0);
    language.composition = 3;
    EXPECT_EQ(SendMessageA(g_hMainWnd, WM_IME_COMPOSITION, 0, 0), 77);
    auto* candidateWnd = dynamic_cast<CandidateRecorder*>(g_windowMgr.GetWindow(WID_CANDIDATEWND));
    ASSERT_NE(candidateWnd, nullptr);
    // Of 12 candidates the second page starts at 9, so selection 10 is row 1 on page 1, which is
    // also the last page, and 12 - 9 = 3 texts remain.
    EXPECT_EQ(candidateWnd->record, (std::vector<int>{1, 1, 1, 3}))
        << "selection 10: row 1 of the second and last page";
    EXPECT_EQ(candidateWnd->texts.size(), 3u);
    UIWindow* compositionWnd = g_windowMgr.GetWindow(WID_KEYSTROKEWND);
    ASSERT_NE(compositionWnd, nullptr);
    EXPECT_TRUE(compositionWnd->IsInvalidated());

    // With no candidates and a composition length of 0, the next handled message closes both
    // windows. GetWindow stops finding them at once, though the objects live on until the input
    // pass.
    language.CandidateCount = 0;
    language.composition = 0;
    SendMessageA(g_hMainWnd, WM_IME_COMPOSITION, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CANDIDATEWND), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_KEYSTROKEWND), nullptr);
    g_windowMgr.ProcessInput(); // the input pass deletes the closed windows
    EXPECT_TRUE(g_windowMgr.GetZList().empty());
    ClearWindowClasses();
}

TEST_F(WndProcTest, ProcessKeysGoToTheLanguageWithTheImeVirtualKey) {
    LanguageScope scope;
    scope.language.imeKey = -1;
    // Posts the process key directly, without an SDL event or a key filter, to check the window
    // procedure's part alone.
    PostMessageA(g_hMainWnd, WM_KEYDOWN, VK_PROCESSKEY, 1);
    PumpMessages();
    EXPECT_EQ(scope.language.imeKey, static_cast<int>(ImmGetVirtualKey(g_hMainWnd)));
}

// Fills a surface with one colour.
void FillSurface(IDirectDrawSurface7* surface, DWORD colour) {
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = colour;
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
}

TEST_F(WndProcTest, TheMoveOfAnInactiveWindowPresentsTheLastFrameAgain) {
    IDirectDrawSurface7* back = g_3dDevice.GetBackBuffer();
    IDirectDrawSurface7* primary = g_3dDevice.GetPrimary();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(primary, nullptr);
    // The two surfaces get different colours, so green pixels on the primary can only have come
    // from the back buffer.
    FillSurface(primary, 0);
    FillSurface(back, 0x00FF00);
    SendMessageA(g_hMainWnd, WM_MOVE, 0, 0);
    EXPECT_EQ(testsupport::CountOf(primary, 0x00FF00), 0) << "an active window is presented by its frame loop";
    g_isAppActive = 0;
    // The same message as above, now produced by an SDL move event while the window is inactive.
    // No frame loop would repaint it then, so the procedure presents the back buffer itself.
    PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_MOVED, 10, 10);
    PumpMessages();
    EXPECT_GT(testsupport::CountOf(primary, 0x00FF00), 0);
}

TEST_F(WndProcTest, ErrorBoxesShowTheDesktopFirstAndBelongToTheMainWindow) {
    InstallStartupLinks();
    IDirectDrawSurface7* back = g_3dDevice.GetBackBuffer();
    ASSERT_NE(back, nullptr);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    // The lock is left open on purpose: the error path is expected to release it, and the Unlock
    // after the box proves this by answering that nothing is locked.
    ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // The recorder answers with IDCANCEL, which lets the test see that ErrorMsg returns the user's
    // choice.
    MessageBoxRecorder boxes(IDCANCEL);
    EXPECT_EQ(ErrorMsg("Something failed", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(back->Unlock(nullptr), DDERR_NOTLOCKED) << "the desktop surface came forward first";
    // Taken out before the ASSERT below, which could leave the test with the links still
    // installed.
    RemoveStartupLinks();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].owner, g_hMainWnd);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
}

TEST_F(WndProcTest, TheDeviceStartsOnTheMainWindowAndReportsFailure) {
    StopDevice(); // the fixture's own device
    MessageBoxRecorder boxes;
    // Fills every byte of the device identifier so that the lookup finds no match and the failure
    // path runs: result 0, no renderer and one message box.
    std::fill(std::begin(g_setup.guidDevice), std::end(g_setup.guidDevice), BYTE{0x77}); // no such device
    EXPECT_EQ(InitDevice3D(), 0);
    EXPECT_EQ(g_renderer, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot init d3d OR tpa file has problem.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
}

TEST_F(WndProcTest, HoldingCtrlSavesTheScreenshotAsABitmap) {
    g_programFolder = m_dir->Path();
    RunFrames([this](CMode& mode, int frame) {
        if (frame == 0) {
            // Ctrl is pressed and never released, so it still counts as held when the script calls
            // TakeScreenShot a frame later. That is what selects the bitmap instead of a JPEG.
            PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL);
            PushKey(g_hMainWnd, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, false, KMOD_LCTRL);
        } else {
            ASSERT_EQ(mode.m_isScreenShot, 1);
            mode.TakeScreenShot();
            ASSERT_EQ(shelltest::Captures().savedPaths.size(), 1u);
            EXPECT_FALSE(shelltest::Captures().savedAsJpeg[0]);
            EXPECT_NE(shelltest::Captures().savedPaths[0].find("screen000.bmp"), std::string::npos);
            g_modeMgr.Quit();
        }
    });
}

TEST_F(WndProcTest, DestroyingTheWindowPumpsWhatIsLeft) {
    // Nothing pumps this key before the window goes, so its WM_KEYDOWN can only come from the
    // pumping that DestroyMainWindow does itself.
    PushKey(g_hMainWnd, SDL_SCANCODE_B, SDLK_b, true);
    DestroyMainWindow();
    EXPECT_TRUE(Traced(WM_KEYDOWN, 'B'));
    EXPECT_TRUE(Traced(WM_DESTROY, 0));
    EXPECT_EQ(g_hMainWnd, nullptr);
}

} // namespace

namespace {

// The real chain: SDL text events, the input method, the window procedure and the
// language object of the service.
class TextInputChainTest : public WndProcTest {
protected:
    // Uses the language object that service type 0 selects instead of the recording one, so the
    // input method and the language's own conversion both take part. The reset comes before the
    // type is set, or it would wipe it.
    void SetUp() override {
        WndProcTest::SetUp();
        ResetClientInfo();
        g_clientInfo.ServiceType = 0;
        SetLanguageByServiceType();
        ASSERT_NE(g_clientInfo.CurrentLanguage, nullptr);
        g_windowMgr.m_keyFlag = 1; // an edit field has the focus
    }
    // Undone in the reverse order of SetUp: the client info changed here first, then what the base
    // fixture made.
    void TearDown() override {
        ResetClientInfo();
        WndProcTest::TearDown();
    }
};

TEST_F(TextInputChainTest, TypedAndComposedTextReachesTheLanguageInTheServiceCodePage) {
    // The literal is split because a hex escape takes in as many hex digits as follow it, and the
    // letter a is one; unsplit, it would become part of the last byte. The expected strings are
    // split for the same reason.
    PushText(g_hMainWnd, "\xEA\xB0\x80"
                         "a"); // typed without a composition: U+AC00 then 'a'
    PumpMessages();
    EXPECT_EQ(g_clientInfo.CurrentLanguage->InputText, "\xB0\xA1"
                                                       "a");

    PushEditing(g_hMainWnd, "\xED\x95\x9C", 1, 0); // composing U+D55C
    PumpMessages();
    // Text still being composed is kept apart from the input line and already converted: U+D55C
    // shows as C7 D1.
    EXPECT_EQ(g_clientInfo.CurrentLanguage->CompositionText, "\xC7\xD1");
    PushText(g_hMainWnd, "\xED\x95\x9C"); // committed
    PumpMessages();
    // The commit adds the syllable once and empties the composition, so the composed text doesn't
    // appear a second time.
    EXPECT_EQ(g_clientInfo.CurrentLanguage->InputText, "\xB0\xA1"
                                                       "a\xC7\xD1");
    EXPECT_TRUE(g_clientInfo.CurrentLanguage->CompositionText.empty());
}

} // namespace

namespace {

// Runs the successful path of InitDevice3D on the main window, where the earlier device test
// covers the failure. The fixture's device has to be stopped first to make room for it.
TEST_F(WndProcTest, TheMainWindowStartsTheRealDevice) {
    StopDevice(); // the fixture's own device
    ResetClientInfo();
    ASSERT_EQ(InitDevice3D(), 1);
    EXPECT_EQ(g_3dDevice.GetWindow(), g_hMainWnd);
    EXPECT_FALSE(g_3dDevice.IsFullScreen());
    EXPECT_EQ(ShellDeviceWidth(), g_display.width);
    EXPECT_EQ(ShellDeviceHeight(), g_display.height);
    // A negative HRESULT means failure, so zero or above is enough here.
    EXPECT_GE(g_3dDevice.Present(false), 0);
    ASSERT_NE(g_renderer, nullptr); // made with the device
    EXPECT_EQ(g_renderer->GetWidth(), g_display.width);
    // The renderer was made by the device, so it is handed back before the device shuts down.
    g_3dDevice.DeleteRenderer(g_renderer);
    g_3dDevice.Shutdown();
}

} // namespace
