/*
 * Receives the main window's messages and drains the message queue for the program's loops. A
 * message is offered first to the current language, and one that the language handles refreshes
 * the IME windows and ends there. Other messages go through the switch in WndProc: keys to the
 * window manager, mouse input to g_mouse, activation to the app-active state. A key-down passes
 * along a chain of possible takers, and the language is the last of them. Closing sets g_sysQuit
 * instead of destroying the window, so the loops can end in their own order.
 */
#include "app/wnd_proc.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "app/frame_timer.h"
#include "app/intro_movie.h"
#include "app/main_window.h"
#include "app/mouse.h"
#include "app/shell_info.h"
#include "graphics/3d_device.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/ime/imm.h"
#include "platform/win32/quit_request.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kCandidatePage = 9;
constexpr DWORD kServiceWithoutBattleKeys = 15;

// Windows sets bit 30 of lParam when the key was already down, so a held key's repeats give false
// here.
bool FirstPress(LPARAM lParam) { return (lParam & (1 << 30)) == 0; }

CLanguage* Language() { return g_clientInfo.CurrentLanguage; }

// Shows the candidate list and the composition window as the language holds them.
void UpdateImeWindows() {
    CLanguage* language = Language();
    // No current language counts as no candidates and no composition, which deletes both windows.
    const int count = language != nullptr ? language->CandidateCount : 0;
    if (count > 0) {
        const int selected = language->CandidateSelection;
        CandidatePage page = ComputeCandidatePage(selected, count);
        // The language hands out each candidate in one buffer of its own: keep copies.
        std::string copies[kCandidatePage];
        const char* texts[kCandidatePage] = {};
        for (int i = 0; i < page.textCount; ++i) {
            const char* text = language->GetCandidateString(page.start + i);
            copies[i] = text != nullptr ? text : "";
            // These pointers lead into the local copies, so they are valid only until this block
            // ends; the window has to take what it needs during SendMsg.
            texts[i] = copies[i].c_str();
        }
        if (UIWindow* window = g_windowMgr.MakeWindow(WID_CANDIDATEWND)) {
            window->SendMsg(nullptr, UIM_SETCANDIDATES, reinterpret_cast<std::intptr_t>(texts),
                            reinterpret_cast<std::intptr_t>(page.record), 0, 0);
        }
    } else {
        g_windowMgr.DeleteWindow(WID_CANDIDATEWND);
    }
    if (language != nullptr && language->GetCompositionLength() != 0) {
        if (UIWindow* window = g_windowMgr.MakeWindow(WID_KEYSTROKEWND)) {
            window->Invalidate();
        }
    } else {
        g_windowMgr.DeleteWindow(WID_KEYSTROKEWND);
    }
}

void LanguageKeyDown(WPARAM key, LPARAM lParam) {
    if (CLanguage* language = Language()) {
        language->OnKeyDown(static_cast<int>(key), lParam);
    }
}

// Offers the key to one taker after another and stops at the first that accepts it. It returns 0
// on every path, so no plain key-down reaches DefWindowProcA.
LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam) {
    const int key = static_cast<int>(wParam);
    if (IntroMovieKey(key) == 0) {
        return 0;
    }
    if (g_windowMgr.OnKeyDown(key, lParam, FirstPress(lParam) ? 1 : 0)) {
        return 0;
    }
    // With the flag at 0 the key goes no further than this: neither the focused window nor the
    // language sees it.
    if (g_windowMgr.m_keyFlag == 0) {
        g_windowMgr.ResyncChatInput();
        return 0;
    }
    if (g_windowMgr.IsChatInputFocused() && ShellServiceType() != kServiceWithoutBattleKeys &&
        g_windowMgr.BattleModeKeys(key, lParam)) {
        return 0;
    }
    if (UIWindow* focus = g_windowMgr.GetFocus()) {
        // The language gets the key when the focused window did not report it as taken, or when no
        // window has the focus.
        if (focus->SendMsg(nullptr, UIM_KEYDOWN, key, lParam, 0, 0) != kUIKeyTaken) {
            LanguageKeyDown(wParam, lParam);
        }
    } else {
        LanguageKeyDown(wParam, lParam);
    }
    // In battle mode without battle chat, the chat input is emptied after each key that gets this
    // far.
    if (g_gameState.m_isBattleMode != 0 && g_gameState.m_isBattleChat == 0) {
        g_windowMgr.ClearChatInput();
    }
    return 0;
}

LRESULT OnSysCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Windows uses the low four bits of wParam internally, so they are masked off before the
    // comparison.
    switch (wParam & 0xFFF0) {
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MOUSEMENU:
    case SC_RESTORE:
    case SC_MONITORPOWER:
    case SC_CLOSE: return DefWindowProcA(window, message, wParam, lParam);
    // For a menu opened by keyboard, lParam holds the character typed. Alt+Space still opens the
    // system menu, while other menu keys are swallowed.
    case SC_KEYMENU: return lParam == VK_SPACE ? DefWindowProcA(window, message, wParam, lParam) : 0;
    // Commands not listed above, such as SC_SIZE, SC_MAXIMIZE and SC_SCREENSAVE, are dropped here.
    default: return 0;
    }
}

void PauseIntroMovieOnFocus(int pause) {
    if (IsIntroMoviePlaying()) {
        PauseIntroMovie(pause);
    }
}

} // namespace

// With selected 20 of 25 candidates, start is 18, seven texts are left, and the record is {2, 2,
// 2, 7}. A negative selection counts as 0.
CandidatePage ComputeCandidatePage(int selected, int count) {
    CandidatePage page{};
    selected = selected < 0 ? 0 : selected;
    page.start = selected - selected % kCandidatePage;
    const int left = count - page.start;
    // A selection beyond the list can put start past count; the page then holds no texts instead
    // of a negative number.
    page.textCount = left < 0 ? 0 : (left > kCandidatePage ? kCandidatePage : left);
    page.record[0] = selected - page.start;
    page.record[1] = selected / kCandidatePage;
    // The 1 is taken off so that a full last page counts correctly: 18 candidates give last page
    // 1, not 2.
    page.record[2] = count > 0 ? (count - 1) / kCandidatePage : 0;
    page.record[3] = page.textCount;
    return page;
}

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This must come before the switch, because a message the language handled returns its own
    // result and skips the cases below.
    if (CLanguage* language = Language()) {
        bool handled = false;
        LRESULT result = language->ProcessImeMessage(window, message, wParam, lParam, handled);
        if (handled) {
            UpdateImeWindows();
            return result;
        }
    }
    switch (message) {
    case WM_CREATE: return 0;
    case WM_DESTROY:
        // The client information's "viewhomepage", kept only when it is a web address.
        OpenHomePage(g_clientInfo.HomePage.c_str());
        return 0;
    case WM_MOVE:
        if (!IsAppActive()) {
            g_3dDevice.Present(true);
        }
        return 0;
    case WM_ACTIVATE:
        if (g_isAppActive == 1) {
            g_restoreSurfaces = 1;
        }
        return 1;
    case WM_SETFOCUS: PauseIntroMovieOnFocus(0); return DefWindowProcA(window, message, wParam, lParam);
    case WM_KILLFOCUS: PauseIntroMovieOnFocus(1); return DefWindowProcA(window, message, wParam, lParam);
    // Marks the window as painted; without this Windows would keep sending WM_PAINT.
    case WM_PAINT: ValidateRect(window, nullptr); return 0;
    case WM_CLOSE:
        // The message is not passed to DefWindowProcA, which would destroy the window at once.
        g_sysQuit = 1;
        OpenServiceClosePage();
        return 0;
    // A nonzero answer tells Windows that the background is already erased, so it does not fill
    // it.
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
        // The low word of lParam is the hit-test code. The system cursor is hidden over the client
        // area, or anywhere while the mouse is exclusive.
        if (g_gameState.m_isMouseExclusive != 0 || LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT) {
            SetCursor(nullptr);
        } else {
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            g_mouse.SetRawPosition(-100, -100);
        }
        return 0;
    case WM_NCACTIVATE:
        OnAppActivate(LOWORD(wParam));
        if (wParam != 0) {
            ResetFrameTimer();
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_KEYUP:
        // Windows sends no WM_KEYDOWN for Print Screen, so its release is passed on as a first
        // press.
        if (wParam == static_cast<WPARAM>(VK_SNAPSHOT)) {
            g_windowMgr.OnKeyDown(VK_SNAPSHOT, lParam, 1);
        }
        return 0;
    case WM_CHAR:
        if (g_windowMgr.m_keyFlag != 0 && Language() != nullptr) {
            Language()->OnChar(static_cast<int>(wParam), lParam);
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (g_windowMgr.OnKeyDown(static_cast<int>(wParam), lParam, FirstPress(lParam) ? 1 : 0)) {
            return 0;
        }
        // Untaken system keys need the default handling, which turns Alt+F4 into SC_CLOSE.
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SYSCOMMAND: return OnSysCommand(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        g_mouse.OnMessage(window, message, wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        // Windows runs its own message loop while a menu is open or the window is being dragged,
        // so the program is marked inactive and put at idle priority until the matching exit
        // message.
        g_isAppActive = 0;
        SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        // Counts as inactive only when another window is active and the main window is also
        // minimized.
        OnAppActivate(GetActiveWindow() != g_hMainWnd && IsIconic(g_hMainWnd) ? 0 : 1);
        return DefWindowProcA(window, message, wParam, lParam);
    // An lParam of 0 clears the show flags, so the system's own IME windows stay hidden and the
    // candidate and keystroke windows above take their place.
    case WM_IME_SETCONTEXT: return DefWindowProcA(window, message, 1, 0);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

int PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The IME replaces the key code with VK_PROCESSKEY. The real key has to be asked for
        // before TranslateMessage, after which ImmGetVirtualKey no longer returns it.
        if (msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VK_PROCESSKEY)) {
            if (CLanguage* language = Language()) {
                language->OnImeKey(static_cast<int>(ImmGetVirtualKey(msg.hwnd)));
            }
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // A signal's quit request ends the loops even where no main window takes its close.
    if (platform::IsQuitRequested()) {
        g_sysQuit = 1;
    }
    return 0;
}
