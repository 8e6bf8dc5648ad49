/*
 * Drives the window layer with posted messages and synthetic SDL events, and checks the Win32
 * messages, key states and positions that come out. The window tests share a fixture: it creates
 * one window whose procedure records each message in g_received, and Pump empties the queue
 * through that procedure and returns the record. The key map and the opening of web addresses are
 * tested without a window. State in the layer and the URL opener outlives a single call, so the
 * tests put it back at their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win_keymap.h"
#include "platform/win32/win_shell.h"
#include "platform/win32/win_window.h"
#include "support/sdl_events.h"

namespace {

using namespace testsupport;

// Messages in the order the window procedure was entered, both those dispatched from the queue and
// those sent straight to it.
std::vector<MSG> g_received;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recording comes before the default handling, so a message that DefWindowProcA sends in turn
    // is listed after the one that caused it. The time and point are left zero; only the first
    // four fields mean anything.
    g_received.push_back({window, message, wParam, lParam, 0, {}});
    return DefWindowProcA(window, message, wParam, lParam);
}

// A -1 answer to WM_CREATE makes CreateWindowA give up and return null.
LRESULT RefusingProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_CREATE ? -1 : 0; }

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        g_received.clear();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = "TestClass";
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        EXPECT_EQ(RegisterClassA(&windowClass), 0); // a class name is registered once
        m_window = CreateWindowA("TestClass", "Test", WS_CAPTION, 50, 60, 320, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        // Drops the messages sent during creation, so that a test sees only its own.
        g_received.clear();
    }
    // The reset must also drop the registered classes: SetUp registers the same name for every
    // test and requires that to succeed.
    void TearDown() override { platform::ResetWindowLayer(); }

    // Pumps everything waiting and returns the messages that reached the window.
    std::vector<MSG> Pump() {
        // Each call starts a new record and returns a copy, so a result kept by a test is not
        // changed by a later Pump.
        g_received.clear();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Character messages come from this call, which queues them behind the key press; the
            // loop then fetches them in a later turn.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return g_received;
    }

    HWND m_window = nullptr;
};

TEST_F(Window, CreationSendsCreateAndAnUnknownClassOrARefusalGivesNoWindow) {
    EXPECT_TRUE(IsWindow(m_window));
    EXPECT_EQ(CreateWindowA("NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    WNDCLASSA refusing{};
    refusing.lpfnWndProc = RefusingProc;
    refusing.lpszClassName = "Refusing";
    ASSERT_NE(RegisterClassA(&refusing), 0);
    EXPECT_EQ(CreateWindowA("Refusing", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(m_window, &client));
    // The 320 by 200 given at creation is the client size here, although the window has a caption.
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    POINT pt{5, 6};
    ASSERT_TRUE(ClientToScreen(m_window, &pt));
    // The client origin lies at the window's position, so (5, 6) becomes (50 + 5, 60 + 6).
    EXPECT_EQ(pt.x, 55);
    EXPECT_EQ(pt.y, 66);
    ASSERT_TRUE(ScreenToClient(m_window, &pt));
    EXPECT_EQ(pt.x, 5);
}

TEST_F(Window, PostedMessagesComeBackInOrderAndFiltersApply) {
    PostMessageA(m_window, WM_USER + 1, 1, 0);
    PostMessageA(m_window, WM_USER + 2, 2, 0);
    PostQuitMessage(3);
    MSG msg{};
    // The filter skips the first message, and PM_NOREMOVE leaves the second in its place: the
    // unfiltered calls below still get both in posting order.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // A handle that belongs to no window is refused.
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
}

TEST_F(Window, AFullQueueRefusesNewMessagesAndKeepsTheQueuedOnes) {
    std::size_t posted = 0;
    // Runs until the queue refuses a message, so it relies on there being a limit. Each message
    // carries its number in wParam; finding 0 first and 1023 last shows that the refused posts
    // pushed nothing out.
    while (PostMessageA(m_window, WM_USER, posted, 0)) {
        ++posted;
    }
    EXPECT_EQ(posted, 1024u);
    EXPECT_FALSE(PostMessageA(m_window, WM_USER, posted, 0)) << "still full";
    std::vector<MSG> got = Pump();
    ASSERT_EQ(got.size(), 1024u);
    EXPECT_EQ(got.front().wParam, 0u);
    EXPECT_EQ(got.back().wParam, 1023u);
}

TEST_F(Window, ControlKeysTypeTheirCharacters) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Uint16 mod;
        WPARAM character;
    };
    const Case cases[] = {{SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x0D},
                          {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0x08},
                          {SDL_SCANCODE_TAB, SDLK_TAB, 0, 0x09},
                          {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0x1B}};
    for (const Case& c : cases) {
        // A press and a release give three messages, because the character is inserted between
        // them.
        PushKey(m_window, c.scancode, c.keycode, true, c.mod);
        PushKey(m_window, c.scancode, c.keycode, false, c.mod);
        std::vector<MSG> got = Pump();
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].message, WM_KEYDOWN);
        EXPECT_EQ(got[1].message, WM_CHAR);
        EXPECT_EQ(got[1].wParam, c.character);
        EXPECT_EQ(got[2].message, WM_KEYUP);
    }
    // Neither key is released, so the state checks below find Ctrl held. The first two messages
    // are the key presses; the third is the character for Ctrl+C, 3, as C is the third letter.
    PushKey(m_window, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL);
    PushKey(m_window, SDL_SCANCODE_C, SDLK_c, true, KMOD_LCTRL);
    std::vector<MSG> got = Pump();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].message, WM_CHAR);
    EXPECT_EQ(got[2].wParam, 3u);
    // GetKeyState sets the high bit of a SHORT for a held key, which makes it negative. The left
    // key counts for both VK_CONTROL and VK_LCONTROL, but not for the right one.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_LCONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_RCONTROL), 0);
}

TEST_F(Window, AltKeysAreSystemKeysAndAltF4ClosesThroughTheSystemCommand) {
    PushKey(m_window, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PushKey(m_window, SDL_SCANCODE_F4, SDLK_F4, true, KMOD_LALT);
    std::vector<MSG> got = Pump();
    // A chain of default handling: the F4 key press leads to WM_SYSCOMMAND, that to WM_CLOSE, and
    // that to the window's destruction. Destruction may send more messages, so four is the least
    // number and not the exact one.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(got[1].message, WM_SYSKEYDOWN);
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(VK_F4));
    EXPECT_EQ(got[2].message, WM_SYSCOMMAND);
    EXPECT_EQ(got[2].wParam, SC_CLOSE);
    EXPECT_EQ(got[3].message, WM_CLOSE);
    EXPECT_FALSE(IsWindow(m_window)); // the default closing destroys the window
}

TEST_F(Window, TextTypedWithAltIsASystemCharacter) {
    PushText(m_window, "q");
    PushKey(m_window, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PushText(m_window, " ");
    std::vector<MSG> got = Pump();
    // The middle message is the Alt press itself; the same kind of text event gives WM_CHAR before
    // it and WM_SYSCHAR after it.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_CHAR);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>('q'));
    EXPECT_EQ(got[2].message, WM_SYSCHAR);
    EXPECT_EQ(got[2].wParam, static_cast<WPARAM>(' '));
}

TEST_F(Window, FocusEventsBecomeActivationMessages) {
    PushWindowEvent(m_window, SDL_WINDOWEVENT_FOCUS_GAINED);
    std::vector<MSG> got = Pump();
    // Only the first two messages and the last are fixed; others may come between them.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_NCACTIVATE);
    EXPECT_EQ(got[0].wParam, 1u);
    EXPECT_EQ(got[1].message, WM_ACTIVATE);
    EXPECT_EQ(got[1].wParam, WA_ACTIVE);
    EXPECT_EQ(got.back().message, WM_SETFOCUS);
    EXPECT_EQ(GetActiveWindow(), m_window);
    EXPECT_EQ(GetFocus(), m_window);
    // Shift is pressed and never released, so that losing the focus has a held key to clear.
    PushKey(m_window, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, KMOD_LSHIFT);
    Pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    PushWindowEvent(m_window, SDL_WINDOWEVENT_FOCUS_LOST);
    got = Pump();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_NCACTIVATE);
    EXPECT_EQ(got[0].wParam, 0u);
    EXPECT_EQ(got.back().message, WM_KILLFOCUS);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0); // keys held while leaving count as released
}

TEST_F(Window, MouseMessagesCarryClientPositionsAndButtonFlags) {
    PushMotion(m_window, 12, 34);
    PushButton(m_window, SDL_BUTTON_RIGHT, true, 12, 34);
    PushButton(m_window, SDL_BUTTON_MIDDLE, true, 12, 34);
    PushWheel(m_window, -1);
    std::vector<MSG> got = Pump();
    // The motion gives two messages, WM_SETCURSOR and then WM_MOUSEMOVE; the buttons and the wheel
    // give one each.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, WM_SETCURSOR);
    EXPECT_EQ(LOWORD(got[0].lParam), HTCLIENT);
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[1].lParam, MAKELONG(12, 34));
    EXPECT_EQ(got[2].message, WM_RBUTTONDOWN);
    EXPECT_EQ(got[2].wParam, MK_RBUTTON);
    EXPECT_EQ(got[3].message, WM_MBUTTONDOWN);
    EXPECT_EQ(got[4].message, WM_MOUSEWHEEL);
    // One notch is 120, and its sign sits in the upper word of wParam. Without the cast to SHORT,
    // -120 would read as 65416.
    EXPECT_EQ(static_cast<SHORT>(HIWORD(got[4].wParam)), -120);
    POINT pt{};
    ASSERT_TRUE(GetCursorPos(&pt));
    // The pointer in screen coordinates: 50 + 12 and 60 + 34.
    EXPECT_EQ(pt.x, 62);
    EXPECT_EQ(pt.y, 94);
    EXPECT_EQ(got[4].lParam, MAKELONG(62, 94)); // the wheel carries screen coordinates
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
}

TEST_F(Window, DestroyRemovesTheWindowAndItsQueuedMessages) {
    PostMessageA(m_window, WM_USER, 0, 0);
    ASSERT_TRUE(DestroyWindow(m_window));
    EXPECT_FALSE(IsWindow(m_window));
    // The message posted before the destruction is gone from the queue, and a second destruction
    // of the same handle fails.
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(DestroyWindow(m_window));
}

TEST_F(Window, CursorAndClipping) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    SetCursor(nullptr);
    EXPECT_EQ(GetCursor(), nullptr);
    // SetCursor returns the cursor that was set before, here the null from two lines up.
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_EQ(GetCursor(), arrow);
    // The window's client area on the screen: 50 + 320 is 370 and 60 + 200 is 260.
    RECT area{50, 60, 370, 260};
    ASSERT_TRUE(ClipCursor(&area));
    RECT clip{};
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip.left, 50);
    EXPECT_EQ(clip.bottom, 260);
    // A null rectangle lifts the limit, and the clip area reads as the whole screen again.
    ASSERT_TRUE(ClipCursor(nullptr));
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS));
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), IDLE_PRIORITY_CLASS);
}

// The scan code follows the key's place and the virtual key its meaning, as the A on the Q key
// shows: 'A' with 0x10. Where the keycode is SDLK_UNKNOWN, as for LANG1, the virtual key can only
// come from the scancode. The extended flag tells apart keys that share a code, such as the keypad
// Enter and the main one.
TEST(KeyMap, VirtualKeysAndScanCodes) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        int virtualKey;
        int scan;
        bool extended;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 'A', 0x1E, false},
        {SDL_SCANCODE_Q, SDLK_a, 'A', 0x10, false}, // a layout with A where US has Q
        {SDL_SCANCODE_1, SDLK_1, '1', 0x02, false},
        {SDL_SCANCODE_0, SDLK_0, '0', 0x0B, false},
        {SDL_SCANCODE_F12, SDLK_F12, VK_F12, 0x58, false},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, VK_CONTROL, 0x1D, true},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN, 0x1C, true},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, VK_DELETE, 0x53, true},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, VK_NUMPAD0 + 5, 0x4C, false},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, VK_OEM_1, 0x27, false},
        {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, VK_SCROLL, 0x46, false},
        {SDL_SCANCODE_LANG1, SDLK_UNKNOWN, VK_HANGUL, 0x72, false},
    };
    for (const Case& c : cases) {
        platform::KeyCode code = platform::KeyCodeFromSdl(c.scancode, c.keycode);
        EXPECT_EQ(code.virtualKey, c.virtualKey) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(code.scanCode, c.scan) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(code.extended, c.extended) << SDL_GetScancodeName(c.scancode);
    }
    // A key without a counterpart in the map gives virtual key 0.
    EXPECT_EQ(platform::KeyCodeFromSdl(SDL_SCANCODE_MUTE, SDLK_MUTE).virtualKey, 0);
}

std::vector<std::string> g_opened;
// Stands in for the real opener: it notes the address and reports success, so no browser starts.
bool RecordOpen(const std::string& address) {
    g_opened.push_back(address);
    return true;
}

TEST(Shell, OnlyWebAddressesAreOpenedAndNeverThroughAShell) {
    const struct {
        const char* address;
        bool ok;
    } cases[] = {
        {"http://example.org/", true},
        {"https://example.org/a?b=c&d", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"http://", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"https://a;rm -rf", false},
        {"-http://x", false},
        {"", false},
        {nullptr, false},
        {"http://\xC7\xD1", false},
        {"http://a`id`", true},
    };
    // The previous opener is kept and put back at the end, since the setting outlasts this test.
    platform::UrlOpener old = platform::SetUrlOpener(RecordOpen);
    // The scheme is matched without regard to case and something must follow it. Blanks, line
    // breaks and bytes above 0x7F are refused, while a query with & and a backquote are accepted.
    // A refused address must not reach the opener at all.
    for (const auto& c : cases) {
        g_opened.clear();
        EXPECT_EQ(platform::IsWebAddress(c.address), c.ok) << (c.address ? c.address : "null");
        HINSTANCE result = ShellExecuteA(nullptr, "open", c.address, nullptr, nullptr, SW_SHOWNORMAL);
        // ShellExecuteA returns a number dressed as a handle: above 32 means success, anything
        // else is an error code.
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(result) > 32, c.ok);
        EXPECT_EQ(g_opened.size(), c.ok ? 1u : 0u);
    }
    g_opened.clear();
    // The address is acceptable here; it is the verb, something other than "open", that is
    // refused.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "edit", "http://x", nullptr, nullptr, 1)),
              SE_ERR_ACCESSDENIED);
    EXPECT_TRUE(g_opened.empty());
    platform::SetUrlOpener(old);
}

} // namespace
