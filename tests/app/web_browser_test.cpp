// The web browser in a program that installs no browser engine: no window shows and the
// client goes on without it. The engine itself is tested under a private X server
// (test_browser); that the client installs it and how it goes without a display, in test_client.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/main_window.h"
#include "app/mouse.h"
#include "app/web_browser.h"
#include "locale/msg_str.h"
#include "platform/browser/browser_engine.h"
#include "platform/browser/web_host.h"
#include "platform/win32/win_pointer.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The tests need only a valid main window, so every message goes to the default handling.
LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The constructor makes a 640 by 480 main window for the browser calls to use as parent. The
// destructor undoes the shared state, so the tests do not depend on their order.
class WebBrowserWithoutEngine : public ::testing::Test {
protected:
    WebBrowserWithoutEngine() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = MainProc;
        windowClass.lpszClassName = "NoDisplayMain";
        RegisterClassA(&windowClass);
        g_hMainWnd = CreateWindowExA(0, "NoDisplayMain", "main", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        g_mouse.Reset();
    }
    ~WebBrowserWithoutEngine() override {
        // Browsers are closed while the window manager and the main window still exist; the window
        // layer goes after both, and the then stale handle is cleared.
        g_windowMgr.CloseAllWebBrowsers();
        g_windowMgr.Reset();
        platform::ResetWindowLayer();
        g_hMainWnd = nullptr;
        g_gameState.m_isMouseExclusive = 0;
    }
};

// Running the pending events must also work when no host was ever made.
TEST_F(WebBrowserWithoutEngine, TheCoreAloneMakesNoHost) {
    EXPECT_EQ(platform::browser::CreateWebHost(), nullptr) << "no engine is installed";
    platform::browser::RunPendingEvents();
}

TEST_F(WebBrowserWithoutEngine, NoBrowserAndTheGameGoesOn) {
    // Set before the attempts, so the check further down can tell whether a failed opening leaves
    // the mouse confinement as it was.
    g_gameState.m_isMouseExclusive = 1;
    auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStderr();
    // The second opening must fail like the first: a failed attempt may not count as an open
    // browser, which the count of 0 and the empty chat lines confirm.
    EXPECT_EQ(g_windowMgr.OpenWebBrowser(800, 600), nullptr);
    EXPECT_EQ(g_windowMgr.GetMainWebBrowser(800, 600), nullptr);
    EXPECT_EQ(g_windowMgr.OpenWebBrowser(800, 600), nullptr);
    std::string said = ::testing::internal::GetCapturedStderr();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0) << "no hang";
    EXPECT_EQ(said, "") << "nothing to say without an engine";

    EXPECT_EQ(g_windowMgr.GetWebBrowserCount(), 0u);
    EXPECT_EQ(g_windowMgr.ActiveWebBrowser, nullptr);
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty()) << "no refusal message: nothing was open";
    EXPECT_EQ(g_gameState.m_isMouseExclusive, 1) << "the confinement is back";
    g_windowMgr.UpdateWebBrowsers(); // the frame's update runs as before
}

// After a failed Create the object must stay usable: each call returns a neutral answer (false, 0
// or null) and the calls without a result do nothing that disturbs the later checks.
TEST_F(WebBrowserWithoutEngine, ABrowserDoesNothing) {
    CWebBrowser browser;
    EXPECT_FALSE(browser.Create(g_hMainWnd, nullptr, 400, 300));
    EXPECT_EQ(browser.GetHost(), nullptr);
    EXPECT_FALSE(browser.Navigate("http://127.0.0.1/"));
    browser.ShowAddressBar(true);
    browser.Resize(300, 200);
    browser.Update();
    EXPECT_EQ(browser.GetControlWidth(), 0);
    EXPECT_EQ(browser.GetAddressBarHeight(), 0);
    EXPECT_FALSE(browser.IsOwnWindow(nullptr));
    EXPECT_FALSE(browser.IsCursorShown());
}

} // namespace
