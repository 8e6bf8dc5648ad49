#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mouse.h"
#include "app/web_browser.h"
#include "locale/msg_str.h"
#include "platform/win32/win_pointer.h"
#include "platform/win32/win_shell.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

std::vector<std::string> g_opened;

bool RecordOpen(const std::string& address) {
    g_opened.push_back(address);
    return true;
}

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class WebBrowserTest : public ::testing::Test {
protected:
    WebBrowserTest() {
        g_opened.clear();
        platform::SetUrlOpener(RecordOpen);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = MainProc;
        windowClass.lpszClassName = "BrowserTestMain";
        RegisterClassA(&windowClass);
        g_hMainWnd =
            CreateWindowExA(0, "BrowserTestMain", "main", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        g_mouse.Reset();
        g_gameState.SetOptionValue("MouseExclusive", 0);
        platform::ResetCursorDisplayCount();
    }
    ~WebBrowserTest() override {
        g_windowMgr.CloseAllWebBrowsers();
        g_windowMgr.Reset();
        platform::SetCursorWindowForTest(nullptr, false);
        platform::SetUrlOpener(nullptr);
        platform::ResetWindowLayer();
        g_hMainWnd = nullptr;
        g_gameState.SetOptionValue("MouseExclusive", 0);
        platform::ResetCursorDisplayCount();
    }

    int ScreenWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
    int ScreenHeight() const { return GetSystemMetrics(SM_CYSCREEN); }
};

TEST_F(WebBrowserTest, OnlyWebAddressesReachTheOpener) {
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->Navigate("https://www.example.com/news?id=1"));
    EXPECT_TRUE(browser->Navigate("HTTP://example.com/"));
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "example.com",
                                "http://a b", "https://x\n--flag", "", "-h"}) {
        EXPECT_FALSE(browser->Navigate(refused)) << refused;
    }
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://www.example.com/news?id=1", "HTTP://example.com/"}));
    EXPECT_EQ(browser->GetAddressText(), "-h") << "the address box shows what was asked for";
    EXPECT_TRUE(browser->IsShown());
}

TEST_F(WebBrowserTest, MoreThanFourOpenBrowsersAreRefused) {
    ResetMsgStringTable();
    std::vector<CWebBrowser*> browsers;
    for (int i = 0; i < 5; ++i) {
        CWebBrowser* browser = g_windowMgr.OpenWebBrowser(400, 300);
        ASSERT_NE(browser, nullptr) << i;
        browsers.push_back(browser);
    }
    EXPECT_EQ(g_windowMgr.GetWebBrowserCount(), 5u);
    EXPECT_EQ(g_windowMgr.OpenWebBrowser(400, 300), nullptr);
    EXPECT_TRUE(g_windowMgr.m_chatShown);
    ASSERT_EQ(g_windowMgr.m_chatLines.size(), 1u);
    EXPECT_EQ(g_windowMgr.m_chatLines[0].text, MsgStr(1578));
    EXPECT_EQ(g_windowMgr.m_chatLines[0].colour, 255u);

    g_windowMgr.CloseWebBrowser(browsers[2]->GetHostWindow());
    EXPECT_EQ(g_windowMgr.GetWebBrowserCount(), 4u);
    EXPECT_NE(g_windowMgr.OpenWebBrowser(400, 300), nullptr) << "room again after one closed";
}

TEST_F(WebBrowserTest, MainBrowserIsKeptAndFoundByItsWindow) {
    CWebBrowser* main = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(g_windowMgr.GetMainWebBrowser(100, 100), main);
    EXPECT_EQ(g_windowMgr.FindWebBrowser(main->GetHostWindow()), main);
    EXPECT_TRUE(main->IsOwnWindow(main->GetHostWindow()));
    EXPECT_FALSE(main->IsOwnWindow(g_hMainWnd));
    EXPECT_FALSE(main->IsOwnWindow(nullptr));
    HWND host = main->GetHostWindow();
    g_windowMgr.CloseWebBrowser(host);
    EXPECT_EQ(g_windowMgr.FindWebBrowser(host), nullptr);
    EXPECT_FALSE(IsWindow(host));
    CWebBrowser* again = g_windowMgr.GetMainWebBrowser(800, 600);
    EXPECT_NE(again, nullptr) << "closing the main browser forgets it";
}

TEST_F(WebBrowserTest, FullScreenBrowserAndTheAddressBar) {
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(ScreenWidth(), ScreenHeight());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetControlWidth(), ScreenWidth() - 1);
    EXPECT_EQ(browser->GetControlHeight(), ScreenHeight() - 1);
    EXPECT_EQ(browser->GetAddressBarHeight(), 0);

    browser->ShowAddressBar(true);
    EXPECT_TRUE(browser->IsAddressBarVisible());
    EXPECT_EQ(browser->GetAddressBarHeight(), CWebBrowser::kAddressBandHeight + 4);
    EXPECT_EQ(browser->GetControlTop(), CWebBrowser::kAddressBandHeight + 4);
    EXPECT_EQ(browser->GetControlHeight(), ScreenHeight() - 1 - (CWebBrowser::kAddressBandHeight + 4));

    browser->ShowAddressBar(false);
    EXPECT_EQ(browser->GetControlTop(), 0);
    EXPECT_EQ(browser->GetControlHeight(), ScreenHeight() - 1);

    browser->Resize(500, 400);
    EXPECT_EQ(browser->GetControlWidth(), 500);
    EXPECT_EQ(browser->GetControlHeight(), 400);
}

TEST_F(WebBrowserTest, CursorShowsBesideTheGameAndHidesOverIt) {
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(browser, nullptr);
    platform::SetCursorWindowForTest(nullptr, true); // over some other window
    browser->Update();
    EXPECT_FALSE(browser->IsCursorShown()) << "nothing happens before a page is shown";

    ASSERT_TRUE(browser->Navigate("https://example.com/"));
    g_mouse.SetX(300);
    g_mouse.SetY(200);
    g_windowMgr.UpdateWebBrowsers();
    EXPECT_TRUE(browser->IsCursorShown());
    EXPECT_EQ(g_mouse.GetXPos(), -100) << "the game's own cursor is parked off screen";
    EXPECT_EQ(g_mouse.GetYPos(), -100);
    EXPECT_EQ(platform::GetCursorDisplayCount(), 1);
    g_windowMgr.UpdateWebBrowsers();
    EXPECT_EQ(platform::GetCursorDisplayCount(), 1) << "shown once";

    platform::SetCursorWindowForTest(g_hMainWnd, true);
    g_windowMgr.UpdateWebBrowsers();
    EXPECT_FALSE(browser->IsCursorShown());
    EXPECT_EQ(platform::GetCursorDisplayCount(), 0);
    EXPECT_EQ(GetCursor(), nullptr);

    platform::SetCursorWindowForTest(nullptr, true);
    g_windowMgr.UpdateWebBrowsers();
    EXPECT_EQ(platform::GetCursorDisplayCount(), 1);
    g_windowMgr.CloseAllWebBrowsers();
    EXPECT_EQ(platform::GetCursorDisplayCount(), 0) << "closing hides the cursor it showed";
}

TEST_F(WebBrowserTest, MouseConfinementIsLiftedWhileABrowserLives) {
    g_gameState.SetOptionValue("MouseExclusive", 1);
    CWebBrowser* browser = g_windowMgr.OpenWebBrowser(400, 300);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsConfinementLifted());
    EXPECT_EQ(g_gameState.GetOptionValue("MouseExclusive", -1), 0);
    g_windowMgr.CloseWebBrowser(browser->GetHostWindow());
    EXPECT_EQ(g_gameState.GetOptionValue("MouseExclusive", -1), 1);

    g_gameState.SetOptionValue("MouseExclusive", 0);
    CWebBrowser* plain = g_windowMgr.OpenWebBrowser(400, 300);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsConfinementLifted());
    g_windowMgr.CloseAllWebBrowsers();
    EXPECT_EQ(g_gameState.GetOptionValue("MouseExclusive", -1), 0);
}

TEST_F(WebBrowserTest, HostWindowMessages) {
    CWebBrowser* first = g_windowMgr.OpenWebBrowser(400, 300);
    CWebBrowser* second = g_windowMgr.OpenWebBrowser(400, 300);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g_windowMgr.ActiveWebBrowser, second) << "the last created";

    EXPECT_EQ(SendMessageA(first->GetHostWindow(), WM_KEYDOWN, VK_F1, 0), 1);
    EXPECT_EQ(SendMessageA(first->GetHostWindow(), WM_KEYDOWN, 0x7A, 0), 1) << "F11";
    EXPECT_EQ(SendMessageA(first->GetHostWindow(), 0x0053, 0, 0), 1) << "WM_HELP";

    SendMessageA(first->GetHostWindow(), WM_NCHITTEST, 0, 0);
    EXPECT_EQ(g_windowMgr.ActiveWebBrowser, first);

    first->SetAddressText("https://example.com/typed");
    AddressBarEditProc(nullptr, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://example.com/typed"})) << "Enter navigates the active one";

    SendMessageA(first->GetHostWindow(), WM_SIZE, 0, MAKELONG(320, 200));
    EXPECT_EQ(first->GetControlWidth(), 320);
    EXPECT_EQ(first->GetControlHeight(), 200);

    HWND host = first->GetHostWindow();
    SendMessageA(host, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_windowMgr.FindWebBrowser(host), nullptr);
    EXPECT_EQ(g_windowMgr.GetWebBrowserCount(), 1u);
    EXPECT_EQ(g_windowMgr.ActiveWebBrowser, nullptr);
    EXPECT_EQ(GetFocus(), g_hMainWnd) << "the keyboard focus goes back to the game";
}

} // namespace
