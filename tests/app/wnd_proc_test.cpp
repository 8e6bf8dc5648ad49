#include <gtest/gtest.h>

#include "app/client_info.h"
#include "app/language.h"
#include "app/shell_wiring.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/error_msg.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/wnd_proc.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_window.h"
#include "shell_fixture.h"
#include "support/message_box_recorder.h"
#include "support/sdl_events.h"
#include "ui/framework/ui_window.h"

namespace {

using namespace testsupport;

std::vector<MSG> g_trace;
void Trace(const MSG& msg) { g_trace.push_back(msg); }

bool Traced(UINT message, WPARAM wParam) {
    return std::any_of(g_trace.begin(), g_trace.end(),
                       [&](const MSG& m) { return m.message == message && m.wParam == wParam; });
}

const MSG* FindTraced(UINT message) {
    for (const MSG& m : g_trace) {
        if (m.message == message) {
            return &m;
        }
    }
    return nullptr;
}

std::function<void(CMode&, int)> g_script;

// A mode whose frame pumps the messages and then runs the test's script.
class FrameMode : public CMode {
public:
    int Run() override {
        for (int frame = 0; m_loopCond != 0 && g_sysQuit == 0; ++frame) {
            ApplyPendingState();
            PumpMessages();
            g_mouse.Update();
            g_script(*this, frame);
            if (frame > 100) {
                g_modeMgr.Quit();
            }
        }
        return 1;
    }
};

CMode* MakeFrameMode(int) { return new FrameMode(); }

class WndProcTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_trace.clear();
        platform::SetMessageTrace(Trace);
        ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOWMINIMIZED), 1);
        g_modeMgr.SetModeFactory(MakeFrameMode);
    }
    void TearDown() override {
        g_script = nullptr;
        platform::SetServiceCodePage(CP_ACP);
        ShellTest::TearDown();
    }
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
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - 640) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - 480) / 2);
    char folder[4096];
    GetCurrentDirectoryA(sizeof(folder), folder);
    EXPECT_EQ(g_programFolder, folder);
}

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
    DestroyMainWindow();
    g_gameState.SetOptionValue("Window_XPos", 5000);
    g_gameState.SetOptionValue("Window_YPos", -30);
    g_gameState.SetOptionValue("WIDTH", 800);
    g_gameState.SetOptionValue("HEIGHT", 600);
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
    RECT window{};
    ASSERT_TRUE(GetWindowRect(g_hMainWnd, &window));
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - 800) / 2);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right - window.left, 800);
}

TEST_F(WndProcTest, TheProgramFolderIsNotCutAt128Bytes) {
    DestroyMainWindow();
    std::string deep = m_dir->Path();
    while (deep.size() < 300) {
        deep += "/a_rather_long_folder_name";
    }
    m_dir->Write(deep.substr(m_dir->Path().size() + 1) + "/marker", "x");
    ScopedCurrentDir inside(deep);
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
    EXPECT_EQ(g_programFolder, deep);
    EXPECT_GT(g_programFolder.size(), 128u);
}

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
    EXPECT_TRUE(Traced(WM_SYSCOMMAND, SC_KEYMENU));
    EXPECT_EQ(FindTraced(WM_ENTERMENULOOP), nullptr);

    g_trace.clear();
    PushKey(g_hMainWnd, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PushKey(g_hMainWnd, SDL_SCANCODE_SPACE, SDLK_SPACE, true, KMOD_LALT);
    PumpMessages();
    const MSG* space = nullptr;
    for (const MSG& m : g_trace) {
        if (m.message == WM_SYSKEYDOWN && m.wParam == VK_SPACE)
            space = &m;
    }
    ASSERT_NE(space, nullptr);
    EXPECT_NE(space->lParam & (1 << 29), 0); // Alt held
    const MSG* command = FindTraced(WM_SYSCOMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->lParam, 32);
    EXPECT_NE(FindTraced(WM_ENTERMENULOOP), nullptr);
    EXPECT_NE(FindTraced(WM_EXITMENULOOP), nullptr);
    EXPECT_EQ(g_isAppActive, 1); // back after the menu loop
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
}

TEST_F(WndProcTest, MaximiseAndScreenSaverAreIgnoredMinimiseIsNot) {
    EXPECT_EQ(SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0), 0);
    EXPECT_EQ(SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_SIZE, 0), 0);
    EXPECT_EQ(FindTraced(WM_ENTERSIZEMOVE), nullptr); // the size command never reached the default
    EXPECT_FALSE(IsIconic(g_hMainWnd));
    SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(g_hMainWnd));
    SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_EQ(FindTraced(WM_ENTERMENULOOP), nullptr);
}

TEST_F(WndProcTest, ClosingOnlySetsTheQuitFlagAndTheFrameFinishes) {
    RunFrames([](CMode&, int frame) {
        if (frame == 0) {
            PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_CLOSE);
        } else {
            // The message arrived during this frame's pump; the frame still runs.
            EXPECT_EQ(g_sysQuit, 1);
        }
    });
    EXPECT_EQ(g_sysQuit, 1);
    EXPECT_TRUE(IsWindow(g_hMainWnd));
    EXPECT_FALSE(Traced(WM_DESTROY, 0));
    EXPECT_TRUE(shelltest::OpenedAddresses().empty());
}

TEST_F(WndProcTest, ClosingUnderServiceElevenOpensTheServiceHomePage) {
    g_clientInfo.ServiceType = 11;
    PushQuit();
    PumpMessages();
    EXPECT_EQ(g_sysQuit, 1);
    ASSERT_EQ(shelltest::OpenedAddresses().size(), 1u);
    EXPECT_EQ(shelltest::OpenedAddresses()[0], kService11HomePage);
}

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
            EXPECT_EQ(GetCursor(), nullptr);
            EXPECT_EQ(g_mouse.GetXPos(), 30);
            EXPECT_EQ(g_mouse.GetYPos(), 40);
            PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_LEAVE);
        } else {
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
            EXPECT_EQ(g_mouse.GetXPos(), -100);
            EXPECT_EQ(g_mouse.GetXDelta(), -130);
            g_modeMgr.Quit();
        }
    });
}

TEST_F(WndProcTest, WithMouseExclusiveTheCursorStaysHiddenAndActivationConfinesIt) {
    g_gameState.SetOptionValue("MouseExclusive", 1);
    SetFrameRate(60);
    PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_LEAVE);
    PumpMessages();
    EXPECT_EQ(GetCursor(), nullptr);

    PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_FOCUS_LOST);
    PumpMessages();
    EXPECT_EQ(g_isAppActive, 0);
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), IDLE_PRIORITY_CLASS);
    EXPECT_EQ(g_restoreSurfaces, 0);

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
            EXPECT_EQ(g_mouse.GetWheel(), 240);
            const MSG* wheel = FindTraced(WM_MOUSEWHEEL);
            ASSERT_NE(wheel, nullptr);
            EXPECT_EQ(static_cast<SHORT>(HIWORD(wheel->wParam)), 240);
            EXPECT_EQ(LOWORD(wheel->wParam) & MK_LBUTTON, MK_LBUTTON);
            PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, 10, 20);
            PushButton(g_hMainWnd, SDL_BUTTON_RIGHT, true, 10, 20);
            PushButton(g_hMainWnd, SDL_BUTTON_RIGHT, false, 10, 20); // a tap
        } else if (frame == 2) {
            EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_RELEASED);
            EXPECT_EQ(g_mouse.GetRBtn(), CMouse::BUTTON_PRESSED);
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
    for (const MSG& m : g_trace) {
        if (m.message == WM_KEYDOWN || m.message == WM_KEYUP)
            keys.push_back(m);
    }
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(keys[0].lParam, 0x001E0001);
    EXPECT_EQ(keys[1].lParam, 0x401E0001);
    EXPECT_EQ(keys[2].message, WM_KEYUP);
    EXPECT_EQ(static_cast<DWORD>(keys[2].lParam), 0xC01E0001u);
    EXPECT_EQ(keys[3].wParam, static_cast<WPARAM>(VK_LEFT));
    EXPECT_EQ(keys[3].lParam, 0x014B0001);
    EXPECT_EQ(keys[4].wParam, static_cast<WPARAM>(VK_F1));
    EXPECT_EQ(keys[4].lParam, 0x003B0001);
}

std::vector<std::pair<WPARAM, LPARAM>> g_languageKeys;
int g_imeKey = 0;
std::vector<WPARAM> g_chars;

class KeyWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) override {
        received.push_back({message, static_cast<int>(a)});
        return a == 'T' ? 3 : 0;
    }
    std::vector<std::pair<int, int>> received;
};

TEST_F(WndProcTest, KeyDownGoesToTheManagerTheFocusWindowAndTheLanguage) {
    g_languageKeys.clear();
    GetShellHooks().onKeyDown = [](WPARAM key, LPARAM lParam) { g_languageKeys.push_back({key, lParam}); };
    PushKey(g_hMainWnd, SDL_SCANCODE_B, SDLK_b, true);
    PumpMessages();
    ASSERT_EQ(g_languageKeys.size(), 1u);
    EXPECT_EQ(g_languageKeys[0].first, static_cast<WPARAM>('B'));

    KeyWindow focus;
    g_windowMgr.SetFocus(&focus);
    PushKey(g_hMainWnd, SDL_SCANCODE_T, SDLK_t, true); // the window takes it (answers 3)
    PushKey(g_hMainWnd, SDL_SCANCODE_U, SDLK_u, true);
    PumpMessages();
    ASSERT_EQ(focus.received.size(), 2u);
    EXPECT_EQ(focus.received[0].first, 256);
    EXPECT_EQ(focus.received[0].second, 'T');
    ASSERT_EQ(g_languageKeys.size(), 2u);
    EXPECT_EQ(g_languageKeys[1].first, static_cast<WPARAM>('U'));
    g_windowMgr.SetFocus(nullptr);

    // Battle mode without battle chat empties the focused chat line after each key.
    g_gameState.m_isBattleMode = 1;
    g_windowMgr.SetChatInputFocused(true);
    g_windowMgr.m_chatInput = "typed";
    PushKey(g_hMainWnd, SDL_SCANCODE_C, SDLK_c, true);
    PumpMessages();
    EXPECT_EQ(g_windowMgr.m_chatInput, "");
}

TEST_F(WndProcTest, TheIntroMovieSeesKeysFirst) {
    g_languageKeys.clear();
    GetShellHooks().onKeyDown = [](WPARAM key, LPARAM lParam) { g_languageKeys.push_back({key, lParam}); };
    GetShellHooks().introMovieKey = [](int) { return 0; };
    PushKey(g_hMainWnd, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true);
    PushKey(g_hMainWnd, SDL_SCANCODE_B, SDLK_b, true);
    PumpMessages();
    EXPECT_TRUE(g_languageKeys.empty());
}

TEST_F(WndProcTest, TextArrivesAsCharactersInTheServiceCodePage) {
    platform::SetServiceCodePage(949);
    g_chars.clear();
    GetShellHooks().onChar = [](WPARAM c, LPARAM) { g_chars.push_back(c); };
    PushText(g_hMainWnd, "a\xED\x95\x9C"); // "a" and U+D55C
    PushKey(g_hMainWnd, SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    PumpMessages();
    const std::vector<WPARAM> expected = {'a', 0xC7, 0xD1, 0x0D};
    EXPECT_EQ(g_chars, expected);

    // Without the text-input flag characters don't reach the language.
    g_chars.clear();
    g_windowMgr.m_keyFlag = 0;
    SendMessageA(g_hMainWnd, WM_CHAR, 'x', 1);
    EXPECT_TRUE(g_chars.empty());
}

std::vector<std::string> g_hookedText;

TEST_F(WndProcTest, TheTextInputHookTakesCompositionAndResultText) {
    g_chars.clear();
    g_hookedText.clear();
    GetShellHooks().onChar = [](WPARAM c, LPARAM) { g_chars.push_back(c); };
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
    EXPECT_EQ(g_chars, std::vector<WPARAM>{'q'});
}

TEST_F(WndProcTest, WhileTheInputMethodComposesKeyPressesArriveAsProcessKeys) {
    g_imeKey = 0;
    platform::SetKeyDownFilter([](int key) { return key == 'K' ? VK_PROCESSKEY : key; });
    GetShellHooks().onImeKey = [](int key) { g_imeKey = key; };
    GetShellHooks().imeVirtualKey = [](HWND) { return static_cast<int>('K'); };
    PushKey(g_hMainWnd, SDL_SCANCODE_K, SDLK_k, true);
    PumpMessages();
    EXPECT_TRUE(Traced(WM_KEYDOWN, VK_PROCESSKEY));
    EXPECT_EQ(g_imeKey, 'K');
    platform::SetKeyDownFilter(nullptr);
}

TEST(CandidatePageTest, ThePageIsTheBlockOfNineHoldingTheSelection) {
    const struct {
        int selected, count, start, texts, r0, r1, r2;
    } cases[] = {
        {0, 5, 0, 5, 0, 0, 1},   {8, 12, 0, 9, 8, 1, 2},  {9, 12, 9, 3, 0, 1, 2},
        {10, 12, 9, 3, 1, 2, 2}, {17, 18, 9, 9, 8, 2, 2}, {-4, 3, 0, 3, 0, 0, 1},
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

TEST_F(WndProcTest, HandledImeMessagesShowTheCandidatePageAndTheComposition) {
    static int candidates = 12;
    static int composition = 3;
    GetShellHooks().processImeMessage = [](HWND, UINT message, WPARAM, LPARAM, bool* handled) -> LRESULT {
        *handled = message == WM_IME_COMPOSITION;
        return *handled ? 77 : 0;
    };
    GetShellHooks().candidateCount = [] { return candidates; };
    GetShellHooks().candidateSelection = [] { return 10; };
    GetShellHooks().candidateString = [](int i) {
        static std::string text;
        text = "c" + std::to_string(i);
        return text.c_str();
    };
    GetShellHooks().compositionLength = [] { return composition; };
    EXPECT_EQ(SendMessageA(g_hMainWnd, WM_IME_COMPOSITION, 0, 0), 77);
    UIWindow* candidateWnd = g_windowMgr.FindWindowById(WID_IMECANDIDATEWND);
    ASSERT_NE(candidateWnd, nullptr);
    UIWindow* compositionWnd = g_windowMgr.FindWindowById(WID_IMECOMPOSITIONWND);
    ASSERT_NE(compositionWnd, nullptr);
    EXPECT_TRUE(compositionWnd->IsInvalidated());

    candidates = 0;
    composition = 0;
    SendMessageA(g_hMainWnd, WM_IME_COMPOSITION, 0, 0);
    EXPECT_EQ(g_windowMgr.FindWindowById(WID_IMECANDIDATEWND), nullptr);
    EXPECT_EQ(g_windowMgr.FindWindowById(WID_IMECOMPOSITIONWND), nullptr);
}

TEST_F(WndProcTest, ProcessKeysGoToTheLanguageWithTheImeVirtualKey) {
    GetShellHooks().onImeKey = [](int key) { g_imeKey = key; };
    GetShellHooks().imeVirtualKey = [](HWND) { return 0x41; };
    PostMessageA(g_hMainWnd, WM_KEYDOWN, VK_PROCESSKEY, 1);
    PumpMessages();
    EXPECT_EQ(g_imeKey, 0x41);
}

TEST_F(WndProcTest, TheMoveOfAnInactiveWindowPresentsTheLastFrameAgain) {
    static int presents = 0;
    presents = 0;
    GetShellHooks().devicePresent = [](bool wait) -> long {
        EXPECT_TRUE(wait);
        ++presents;
        return 0;
    };
    SendMessageA(g_hMainWnd, WM_MOVE, 0, 0);
    EXPECT_EQ(presents, 0);
    g_isAppActive = 0;
    PushWindowEvent(g_hMainWnd, SDL_WINDOWEVENT_MOVED, 10, 10);
    PumpMessages();
    EXPECT_EQ(presents, 1);
}

TEST_F(WndProcTest, ErrorBoxesShowTheDesktopFirstAndBelongToTheMainWindow) {
    static std::vector<std::string> order;
    order.clear();
    GetShellHooks().showGdiSurface = [] { order.push_back("gdi"); };
    MessageBoxRecorder boxes(IDCANCEL);
    EXPECT_EQ(ErrorMsg("Something failed", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ErrorMsgNumber(42), IDCANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].owner, g_hMainWnd);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[1].text, "42\n");
    EXPECT_EQ(boxes.Boxes()[1].type, MB_OK);
}

TEST_F(WndProcTest, TheDeviceStartsWithTheWindowFlagsAndReportsFailure) {
    static DWORD flags = 0;
    static ShellDisplayMode mode{};
    static long result = 0;
    GetShellHooks().deviceInit = [](HWND window, const BYTE*, const BYTE*, const ShellDisplayMode& m, DWORD f) {
        EXPECT_EQ(window, g_hMainWnd);
        flags = f;
        mode = m;
        return result;
    };
    MessageBoxRecorder boxes;
    EXPECT_EQ(InitDevice3D(), 1);
    EXPECT_EQ(flags, 6u);
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.refreshRate, 0);
    g_display.isFullScreen = 1;
    EXPECT_EQ(InitDevice3D(), 1);
    EXPECT_EQ(flags, 7u);
    result = -1;
    EXPECT_EQ(InitDevice3D(), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot init d3d OR tpa file has problem.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
}

TEST_F(WndProcTest, HoldingCtrlSavesTheScreenshotAsABitmap) {
    g_programFolder = m_dir->Path();
    RunFrames([this](CMode& mode, int frame) {
        if (frame == 0) {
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
    void SetUp() override {
        WndProcTest::SetUp();
        ResetClientInfo();
        g_clientInfo.ServiceType = 0;
        SetLanguageByServiceType();
        InstallShellHooks();
        ASSERT_NE(g_clientInfo.CurrentLanguage, nullptr);
        g_windowMgr.m_keyFlag = 1; // an edit field has the focus
    }
    void TearDown() override {
        ResetClientInfo();
        WndProcTest::TearDown();
    }
};

TEST_F(TextInputChainTest, TypedAndComposedTextReachesTheLanguageInTheServiceCodePage) {
    PushText(g_hMainWnd, "\xEA\xB0\x80"
                         "a"); // typed without a composition: U+AC00 then 'a'
    PumpMessages();
    EXPECT_EQ(g_clientInfo.CurrentLanguage->InputText, "\xB0\xA1"
                                                       "a");

    PushEditing(g_hMainWnd, "\xED\x95\x9C", 1, 0); // composing U+D55C
    PumpMessages();
    EXPECT_EQ(g_clientInfo.CurrentLanguage->CompositionText, "\xC7\xD1");
    PushText(g_hMainWnd, "\xED\x95\x9C"); // committed
    PumpMessages();
    EXPECT_EQ(g_clientInfo.CurrentLanguage->InputText, "\xB0\xA1"
                                                       "a\xC7\xD1");
    EXPECT_TRUE(g_clientInfo.CurrentLanguage->CompositionText.empty());
}

} // namespace

namespace {

TEST_F(WndProcTest, TheMainWindowStartsTheRealDeviceThroughTheInstalledHooks) {
    StopDevice(); // the fixture's own device
    ResetClientInfo();
    InstallShellHooks();
    ASSERT_EQ(InitDevice3D(), 1);
    EXPECT_EQ(ShellDeviceWidth(), g_display.width);
    EXPECT_EQ(ShellDeviceHeight(), g_display.height);
    EXPECT_GE(g_3dDevice.Present(false), 0);
    ASSERT_NE(g_renderer, nullptr); // made with the device
    EXPECT_EQ(g_renderer->GetWidth(), g_display.width);
    g_3dDevice.DeleteRenderer(g_renderer);
    g_3dDevice.Shutdown();
    ResetShellHooks();
}

} // namespace
