// The client's web browsers on the real engine, under a private X server, with pages from a
// local server of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mouse.h"
#include "app/shell_info.h"
#include "app/web_browser.h"
#include "browser_test_support.h"
#include "locale/msg_str.h"
#include "page_server.h"
#include "platform/browser/web_host.h"
#include "platform/win32/win_pointer.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/client_env.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

// The system cursor's display count, read the Win32 way: ShowCursor answers the new count.
int CursorDisplayCount() {
    // ShowCursor has no plain query, so the count is raised and lowered again. With a count of 1
    // the first call makes it 2 and the second answers 1, leaving it as it was.
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

using testsupport::PumpBrowsersUntil;

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The title is what the tests wait for, so each page needs one that differs from the page shown
// before it.
std::string Page(const std::string& title, const std::string& body = "") {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// Gives each test a game window of 640 x 480, a page server and cursor state set back to its
// start. The window manager, the mouse and the game state are globals, so whatever a test changes
// there has to be undone here or it would leak into the next test.
class WebBrowserPageTest : public ::testing::Test {
protected:
    WebBrowserPageTest() {
        // The target '_blank' makes a click ask for a new window instead of loading the page in
        // place.
        m_server.AddPage("/front", Page("Front page", "<a id='more' href='/second' target='_blank'>more</a>"));
        m_server.AddPage("/second", Page("Second page"));
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = MainProc;
        windowClass.lpszClassName = "BrowserPageMain";
        RegisterClassA(&windowClass);
        g_hMainWnd =
            CreateWindowExA(0, "BrowserPageMain", "main", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        g_mouse.Reset();
        g_gameState.m_isMouseExclusive = 0;
        platform::ResetCursorDisplayCount();
        ResetMsgStringTable();
    }
    ~WebBrowserPageTest() override {
        // The browsers go first, while the game window, the window manager and the page server
        // still exist. The server is a member, so it is stopped only after this body has run.
        g_windowMgr.CloseAllWebBrowsers();
        g_windowMgr.Reset();
        // Gives the toolkit time to work off the events left by the closed windows before the
        // window layer is reset.
        testsupport::PumpBrowsersFor(50);
        platform::SetCursorWindowForTest(nullptr, false);
        platform::ResetWindowLayer();
        g_hMainWnd = nullptr;
        g_gameState.m_isMouseExclusive = 0;
        platform::ResetCursorDisplayCount();
    }

    static std::string TitleOf(CWebBrowser* browser) { return browser->GetHost()->Title(); }

    // Loading runs on the engine's events, so the title is polled while they are pumped. A false
    // answer means that the title did not turn up within the default timeout of 30 seconds.
    bool WaitForTitle(CWebBrowser* browser, const std::string& title) {
        return PumpBrowsersUntil([&] { return TitleOf(browser) == title; });
    }

    testsupport::PageServer m_server;
};

TEST_F(WebBrowserPageTest, NavigationShowsThePageInAWindowOfTheClient) {
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(browser, nullptr);
    platform::browser::WebHost* host = browser->GetHost();
    // Creating the browser and showing it are separate steps: the window stays hidden until
    // Navigate accepts an address.
    EXPECT_FALSE(host->IsHostWindowVisible()) << "hidden until a page is shown";
    EXPECT_FALSE(host->IsAddressBarShown()) << "the address bar is hidden at creation";
    EXPECT_STREQ(gtk_widget_get_name(GTK_WIDGET(host->NativeAddressBox())), "addressbar");
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(host->NativeWindow())), ShellProductName());

    std::string address = m_server.Url("/front");
    ASSERT_TRUE(browser->Navigate(address.c_str()));
    EXPECT_TRUE(host->IsHostWindowVisible());
    EXPECT_EQ(browser->GetAddressText(), address) << "the address box shows the address";
    ASSERT_TRUE(WaitForTitle(browser, "Front page")) << "title: " << TitleOf(browser);
    EXPECT_EQ(host->CurrentAddress(), address);
    // Only the first request is compared, as an engine may ask for more than the page itself, such
    // as an icon.
    EXPECT_EQ(m_server.Requests().front(), "/front");
    EXPECT_EQ(testsupport::CountToolkitWindows(), 1);

    // The owner is compared as an X window id, because the game window belongs to SDL and the
    // browser window to GTK, and the X server is what they share.
    unsigned long game = testsupport::X11WindowOf(platform::SdlWindowFromHandle(g_hMainWnd));
    ASSERT_NE(game, 0u) << "the game window is an X window here";
    EXPECT_EQ(testsupport::X11OwnerOf(host->NativeWindow()), game) << "owned by the game window";
    int x = -1;
    int y = -1;
    gtk_window_get_position(GTK_WINDOW(host->NativeWindow()), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(WebBrowserPageTest, NewWindowLinkOpensASecondClientBrowserOfSeventyPercent) {
    CWebBrowser* first = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->Navigate(m_server.Url("/front").c_str()));
    ASSERT_TRUE(WaitForTitle(first, "Front page"));

    // The click runs as the user's own action; engines commonly block new windows that a script
    // opens unasked.
    testsupport::RunScript(first->GetHost()->NativeView(), "document.getElementById('more').click();");
    // The new browser is created while events are pumped, not inside the click, so the count is
    // waited for before ActiveWebBrowser is read.
    ASSERT_TRUE(PumpBrowsersUntil([] { return g_windowMgr.GetWebBrowserCount() == 2; }));
    CWebBrowser* second = g_windowMgr.ActiveWebBrowser; // the one created last
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(WaitForTitle(second, "Second page"));

    // 70 % of the screen the client draws (640 x 480 without a renderer).
    int width = 0;
    int height = 0;
    // 640 * 70 / 100 is 448 and 480 * 70 / 100 is 336. The 800 x 600 of the first browser plays no
    // part in it.
    second->GetHost()->GetClientSize(width, height);
    EXPECT_EQ(width, 448);
    EXPECT_EQ(height, 336);
    EXPECT_EQ(TitleOf(first), "Front page") << "the first window keeps its page";
    EXPECT_EQ(testsupport::CountToolkitWindows(), 2) << "the engine opened no window of its own";

    // A window for an address no browser loads is not opened.
    ::testing::internal::CaptureStderr();
    // (the title changes once the request for the window was answered)
    testsupport::RunScript(first->GetHost()->NativeView(),
                           "window.open('about:blank', 'empty'); document.title = 'Asked';");
    // The capture is ended before the result is asserted: a failed ASSERT leaves the test at once
    // and would leave stderr captured.
    bool answered = WaitForTitle(first, "Asked");
    std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(answered);
    EXPECT_NE(said.find("refused the address about:blank"), std::string::npos) << said;
    EXPECT_EQ(g_windowMgr.GetWebBrowserCount(), 2u);
}

TEST_F(WebBrowserPageTest, SixthBrowserIsRefusedWithAMessage) {
    testsupport::ClientEnv env;
    std::string table;
    // Builds 1579 entries, each closed by "#" and a line break. An entry's id is its position in
    // the file, so all the empty ones are needed to bring the text to id 1578.
    for (int id = 0; id <= 1578; ++id) {
        table += (id == 1578 ? "Too many browsers are open." : "") + std::string("#\r\n");
    }
    env.WriteData("msgStringTable.txt", table);
    LoadMsgStringTable();
    std::vector<CWebBrowser*> browsers;
    // Five browsers are the most that may be open; the call after the loop is the sixth.
    for (int i = 0; i < 5; ++i) {
        CWebBrowser* browser = g_windowMgr.OpenWebBrowser(400, 300);
        ASSERT_NE(browser, nullptr) << i;
        browsers.push_back(browser);
    }
    EXPECT_EQ(g_windowMgr.OpenWebBrowser(400, 300), nullptr);
    // The chat window is shown and gets the line in red.
    auto* chat = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->GetShow(), 1);
    EXPECT_EQ(chat->TextsOf(UIM_ADDCHATLINE), (std::vector<std::string>{"Too many browsers are open."}));
    // A Win32 colour value keeps red in its low byte, so 255 is full red with no green or blue.
    EXPECT_EQ(chat->Messages().back().b, 255);

    // A page's own new window is refused the same way.
    ASSERT_TRUE(browsers[0]->Navigate(m_server.Url("/front").c_str()));
    ASSERT_TRUE(WaitForTitle(browsers[0], "Front page"));
    testsupport::RunScript(browsers[0]->GetHost()->NativeView(), "document.getElementById('more').click();");
    // The chat already holds the line from the refused call above, so the second line is the
    // answer to the page's request. Waiting for that line also shows that the request was really
    // handled before the count is checked.
    ASSERT_TRUE(PumpBrowsersUntil([chat] { return chat->TextsOf(UIM_ADDCHATLINE).size() == 2; }));
    EXPECT_EQ(g_windowMgr.GetWebBrowserCount(), 5u);

    // A browser from the middle of the list is closed, so the free place does not depend on
    // closing the newest one.
    g_windowMgr.CloseWebBrowser(browsers[2]->GetHostWindow());
    EXPECT_NE(g_windowMgr.OpenWebBrowser(400, 300), nullptr) << "room again after one closed";
}

TEST_F(WebBrowserPageTest, OnlyWebAddressesLoad) {
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(browser, nullptr);
    std::string front = m_server.Url("/front");
    ASSERT_TRUE(browser->Navigate(front.c_str()));
    ASSERT_TRUE(WaitForTitle(browser, "Front page"));

    // Besides other schemes the list holds an address without a scheme, one with a space, one with
    // a line break, a bare scheme and the empty string. Each must be turned down by Navigate
    // itself, before the engine sees it.
    for (const char* refused : {"javascript:document.title='hijacked'", "file:///etc/hostname", "ftp://127.0.0.1/",
                                "about:blank", "data:text/html,<title>data</title>", "127.0.0.1/front",
                                "http://127.0.0.1/a b", "http://127.0.0.1/\n", "http:", ""}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(browser->Navigate(refused)) << refused;
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("web browser: refused the address"), std::string::npos) << refused;
        // The first line break must be the last character. This matters for the address that
        // contains a line break itself: written out raw, it would split the report into two lines.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
    // A load started by mistake would show only after some events, so the address and the title
    // are checked after a pause and not at once.
    testsupport::PumpBrowsersFor(300);
    EXPECT_EQ(browser->GetHost()->CurrentAddress(), front);
    EXPECT_EQ(TitleOf(browser), "Front page");

    // substr(4) cuts off "http" and keeps the rest from "://" on, so only the case of the scheme
    // differs from an address that loads.
    std::string upper = "HTTP" + m_server.Url("/second").substr(4);
    EXPECT_TRUE(browser->Navigate(upper.c_str())) << "the scheme in any case";
    EXPECT_TRUE(WaitForTitle(browser, "Second page"));
}

TEST_F(WebBrowserPageTest, PagesCannotGoToLocalFiles) {
    m_server.AddPage("/local", Page("Local link", "<a id='file' href='file:///etc/hostname'>file</a>"));
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(browser, nullptr);
    std::string local = m_server.Url("/local");
    ASSERT_TRUE(browser->Navigate(local.c_str()));
    ASSERT_TRUE(WaitForTitle(browser, "Local link"));
    // The click and the script below are two ways for a page to leave the web: a link the user
    // follows and a navigation the page starts itself. Both are made before the wait, so one check
    // of the address covers them.
    testsupport::RunScript(browser->GetHost()->NativeView(), "document.getElementById('file').click();");
    testsupport::RunScript(browser->GetHost()->NativeView(), "window.location.href = 'file:///etc/hostname';");
    testsupport::PumpBrowsersFor(500);
    EXPECT_EQ(browser->GetHost()->CurrentAddress(), local);
    testsupport::RunScript(browser->GetHost()->NativeView(),
                           "window.location.href = 'data:text/html,<title>From data</title>';");
    // A refused navigation gives no event to wait for. The fixed wait gives a load that was let
    // through the time to change the title to "From data".
    testsupport::PumpBrowsersFor(500);
    EXPECT_EQ(TitleOf(browser), "Local link") << "the window shows web pages only";

    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(browser->GetHost()->NativeView()));
    EXPECT_FALSE(webkit_settings_get_enable_developer_extras(settings));
    EXPECT_FALSE(webkit_settings_get_allow_file_access_from_file_urls(settings));
    EXPECT_FALSE(webkit_settings_get_allow_universal_access_from_file_urls(settings));
}

// Takes a reference of its own on each download, since the engine may drop its own once the
// download is cancelled. The test reads the objects later and then releases them.
void KeepDownload(WebKitWebContext*, WebKitDownload* download, gpointer list) {
    static_cast<std::vector<WebKitDownload*>*>(list)->push_back(WEBKIT_DOWNLOAD(g_object_ref(download)));
}

TEST_F(WebBrowserPageTest, PagesSaveNothingToDisk) {
    // The server puts the type into the answer's head as it stands, so the line break in it adds a
    // second header. Content-Disposition then makes the answer an attachment, although plain text
    // could be shown as a page.
    m_server.AddPage("/setup.exe", std::string(4096, 'M'),
                     "text/plain\r\nContent-Disposition: attachment; filename=setup.exe");
    m_server.AddPage("/saver", Page("Saver", "<a id='save' href='/front' download='front.html'>save</a>"));
    std::vector<WebKitDownload*> downloads;
    // The signal is watched on the default web context, so the downloads are counted only as long
    // as the browsers use that context.
    gulong handler =
        g_signal_connect(webkit_web_context_get_default(), "download-started", G_CALLBACK(KeepDownload), &downloads);
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->Navigate(m_server.Url("/saver").c_str()));
    ASSERT_TRUE(WaitForTitle(browser, "Saver"));
    // The download attribute makes the click save /front, a page that would otherwise simply be
    // shown.
    testsupport::RunScript(browser->GetHost()->NativeView(), "document.getElementById('save').click();");
    EXPECT_TRUE(PumpBrowsersUntil([&] { return downloads.size() == 1; }, 10000)) << "a link to save";
    ASSERT_TRUE(browser->Navigate(m_server.Url("/setup.exe").c_str()));
    EXPECT_TRUE(PumpBrowsersUntil([&] { return downloads.size() == 2; }, 10000)) << "an attachment";
    // The signal comes at the start of a download. The extra time lets data arrive if the
    // cancelling did not work, so that the checks below would notice it.
    testsupport::PumpBrowsersFor(500);
    // The handler writes into the local list, so it is taken off before the references in the list
    // are given back.
    g_signal_handler_disconnect(webkit_web_context_get_default(), handler);
    for (WebKitDownload* download : downloads) {
        EXPECT_EQ(webkit_download_get_received_data_length(download), 0u) << "cancelled as it started";
        const gchar* destination = webkit_download_get_destination(download);
        // A download stopped before a place was chosen for it may have no destination; there is
        // then no file to look for.
        if (destination != nullptr) {
            gchar* path = g_filename_from_uri(destination, nullptr, nullptr);
            EXPECT_FALSE(path != nullptr && g_file_test(path, G_FILE_TEST_EXISTS)) << path;
            g_free(path);
        }
        g_object_unref(download);
    }
    EXPECT_EQ(TitleOf(browser), "Saver") << "the page shown stays";
}

TEST_F(WebBrowserPageTest, NoContextMenuAndNoScriptDialogs) {
    // The script can set the title only after alert has returned, and the title then tells what
    // confirm answered. A title of "dismissed" therefore shows that neither call waited for a user
    // and that confirm gave false.
    m_server.AddPage("/dialogs", Page("Dialogs", "<script>alert('hello'); document.title = "
                                                 "confirm('sure?') ? 'confirmed' : 'dismissed';</script>"));
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->Navigate(m_server.Url("/dialogs").c_str()));
    ASSERT_TRUE(WaitForTitle(browser, "dismissed")) << "title: " << TitleOf(browser);
    EXPECT_EQ(testsupport::CountToolkitWindows(), 1) << "no dialog window";

    WebKitContextMenu* menu = webkit_context_menu_new();
    gboolean handled = FALSE;
    // The signal is emitted by hand, with no event and no hit test result, so no real right click
    // is needed. A handler that answers TRUE tells the engine not to show its menu.
    g_signal_emit_by_name(browser->GetHost()->NativeView(), "context-menu", menu, nullptr, nullptr, &handled);
    g_object_unref(menu);
    EXPECT_TRUE(handled) << "the menu is not shown";
}

TEST_F(WebBrowserPageTest, FullScreenBrowserAndTheAddressBar) {
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(screenWidth, screenHeight);
    ASSERT_NE(browser, nullptr);
    platform::browser::WebHost* host = browser->GetHost();
    // A browser as large as the screen is made one pixel smaller each way: a screen of 1024 x 768
    // gives a control of 1023 x 767.
    EXPECT_EQ(browser->GetControlWidth(), screenWidth - 1);
    EXPECT_EQ(browser->GetControlHeight(), screenHeight - 1);
    EXPECT_EQ(browser->GetAddressBarHeight(), 0);
    ASSERT_TRUE(browser->Navigate(m_server.Url("/front").c_str()));
    // The stored size is right at once, but the toolkit hands out the real allocation only when
    // its layout runs, so that is waited for.
    ASSERT_TRUE(PumpBrowsersUntil([&] {
        int width = 0;
        int height = 0;
        host->GetControlAllocation(width, height);
        return width == screenWidth - 1 && height == screenHeight - 1;
    })) << "the engine's view gets one pixel less each way";

    browser->ShowAddressBar(true);
    int bar = host->GetAddressBarClientHeight();
    EXPECT_GE(bar, CWebBrowser::kAddressBandHeight);
    EXPECT_TRUE(host->IsAddressBarShown());
    // The band takes the bar's height and 4 pixels more, and the page starts below it. With a bar
    // of 30 on a screen 768 high the control's top is 34 and its height 768 - 1 - 34 = 733.
    EXPECT_EQ(browser->GetAddressBarHeight(), bar + 4);
    EXPECT_EQ(host->GetControlTop(), bar + 4);
    EXPECT_EQ(browser->GetControlHeight(), screenHeight - 1 - (bar + 4));
    ASSERT_TRUE(PumpBrowsersUntil([&] {
        int width = 0;
        int height = 0;
        host->GetControlAllocation(width, height);
        return height == screenHeight - 1 - (bar + 4);
    })) <<
        [&] {
            // This runs only when the wait has failed, and adds the size reached in the end to the
            // failure text.
            int width = 0;
            int height = 0;
            host->GetControlAllocation(width, height);
            return std::to_string(width) + "x" + std::to_string(height) + " bar " + std::to_string(bar);
        }();

    browser->ShowAddressBar(false);
    EXPECT_FALSE(host->IsAddressBarShown());
    EXPECT_EQ(host->GetControlTop(), 0);
    EXPECT_EQ(browser->GetControlHeight(), screenHeight - 1);

    // A size smaller than the screen is taken as it is, without the pixel less of the full-screen
    // case.
    browser->Resize(500, 400);
    EXPECT_EQ(browser->GetControlWidth(), 500);
    EXPECT_EQ(browser->GetControlHeight(), 400);

    // A control that changed its size gets the stored size back at the next update.
    gtk_widget_set_size_request(GTK_WIDGET(host->NativeView()), 300, 100);
    g_windowMgr.UpdateWebBrowsers();
    int width = 0;
    int height = 0;
    // Reads the size asked for, not the one allocated, so a single update is enough and no layout
    // has to be waited for.
    host->GetControlRequest(width, height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 400);
}

TEST_F(WebBrowserPageTest, TheWindowResizedByTheDesktopResizesThePage) {
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(600, 400);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->Navigate(m_server.Url("/front").c_str()));
    // Resizes the toolkit's window from outside the browser class. The address bar is hidden, so
    // the page gets the whole 520 x 330.
    gtk_window_resize(GTK_WINDOW(browser->GetHost()->NativeWindow()), 520, 330);
    ASSERT_TRUE(PumpBrowsersUntil([&] { return browser->GetControlWidth() == 520; }));
    EXPECT_EQ(browser->GetControlHeight(), 330);
}

TEST_F(WebBrowserPageTest, HostWindowKeysAndTheAddressBox) {
    CWebBrowser* first = g_windowMgr.OpenWebBrowser(500, 400);
    CWebBrowser* second = g_windowMgr.OpenWebBrowser(500, 400);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g_windowMgr.ActiveWebBrowser, second) << "the last created";
    // Loading a page in the first browser does not make it the active one; the hit test message
    // below does that.
    ASSERT_TRUE(first->Navigate(m_server.Url("/front").c_str()));
    ASSERT_TRUE(WaitForTitle(first, "Front page"));

    // The pointer over the first window makes it the active one.
    platform::browser::WebHost::SendHostMessage(first->GetHostWindow(), WM_NCHITTEST, 0, 0);
    EXPECT_EQ(g_windowMgr.ActiveWebBrowser, first);

    first->ShowAddressBar(true);
    testsupport::PumpBrowsersFor(100);
    void* window = first->GetHost()->NativeWindow();
    // The address box is a container, and the entry inside it is what takes the focus and the
    // text.
    void* entry = gtk_bin_get_child(GTK_BIN(first->GetHost()->NativeAddressBox()));
    gtk_widget_grab_focus(GTK_WIDGET(entry));
    // The box is emptied so that the text read below can come only from the key x; F1 and F11 must
    // leave nothing in it.
    first->SetAddressText("");
    EXPECT_TRUE(testsupport::SendKey(window, GDK_KEY_F1)) << "F1 does nothing";
    EXPECT_TRUE(testsupport::SendKey(window, GDK_KEY_F11)) << "F11 does nothing";
    EXPECT_TRUE(testsupport::SendKey(window, GDK_KEY_x)) << "other keys go on to the focused box";
    EXPECT_EQ(first->GetAddressText(), "x");

    std::string second_address = m_server.Url("/second");
    first->SetAddressText(second_address.c_str());
    // The keys go to the entry itself here, not to the window. The release must be taken as well
    // as the press.
    EXPECT_TRUE(testsupport::SendKey(entry, GDK_KEY_Return)) << "Enter is taken from the box";
    EXPECT_TRUE(testsupport::SendKey(entry, GDK_KEY_Return, false));
    ASSERT_TRUE(WaitForTitle(first, "Second page"));
    EXPECT_EQ(TitleOf(second), "") << "only the active browser navigates";

    // 17 characters of scheme and host and 600 more make 617, enough to go past the limit of the
    // box, which keeps the first kMaxAddress characters.
    std::string longAddress = "http://127.0.0.1/" + std::string(600, 'a');
    first->SetAddressText(longAddress.c_str());
    EXPECT_EQ(first->GetAddressText(), longAddress.substr(0, CWebBrowser::kMaxAddress));
}

TEST_F(WebBrowserPageTest, ClosingTheWindowClosesTheBrowserAndRestoresTheConfinement) {
    // Starts with the cursor confined to the game, so that the browser has something to lift and
    // later to restore. The first rectangle confirms this: its width is the game window's 640.
    g_gameState.m_isMouseExclusive = 1;
    ClipCursorToClient();
    RECT confined{};
    GetClipCursor(&confined);
    ASSERT_EQ(confined.right - confined.left, 640);

    CWebBrowser* browser = g_windowMgr.OpenWebBrowser(400, 300);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsConfinementLifted());
    // Opening the browser is enough to lift the confinement, even though its window is still
    // hidden.
    EXPECT_EQ(g_gameState.m_isMouseExclusive, 0);
    RECT free{};
    GetClipCursor(&free);
    EXPECT_EQ(free.right - free.left, GetSystemMetrics(SM_CXSCREEN)) << "the cursor may leave the game";

    ASSERT_TRUE(browser->Navigate(m_server.Url("/front").c_str()));
    // The handle is kept because the browser object is gone once the window has closed; after that
    // only the handle may be used, to look it up.
    HWND host = browser->GetHostWindow();
    // Asks the window to close as its close button would, so the browser is closed through the
    // host's messages and not by a direct call.
    gtk_window_close(GTK_WINDOW(browser->GetHost()->NativeWindow()));
    ASSERT_TRUE(PumpBrowsersUntil([] { return g_windowMgr.GetWebBrowserCount() == 0; }));
    EXPECT_EQ(g_windowMgr.FindWebBrowser(host), nullptr);
    EXPECT_EQ(g_windowMgr.ActiveWebBrowser, nullptr);
    EXPECT_EQ(GetFocus(), g_hMainWnd) << "the keyboard goes back to the game";
    EXPECT_EQ(g_gameState.m_isMouseExclusive, 1);
    RECT again{};
    GetClipCursor(&again);
    EXPECT_EQ(again.right - again.left, 640) << "confined to the game again";
    EXPECT_EQ(again.bottom - again.top, 480);
    EXPECT_EQ(testsupport::CountToolkitWindows(), 0);
}

TEST_F(WebBrowserPageTest, CursorShowsOverThePageAndHidesOverTheGame) {
    CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(browser, nullptr);
    platform::SetCursorWindowForTest(nullptr, true); // over some other window
    browser->Update();
    EXPECT_FALSE(browser->IsCursorShown()) << "nothing happens while the window is hidden";

    ASSERT_TRUE(browser->Navigate(m_server.Url("/front").c_str()));
    // A position on the screen, so that the -100 read below can only have been set by the update.
    g_mouse.SetX(300);
    g_mouse.SetY(200);
    g_windowMgr.UpdateWebBrowsers();
    EXPECT_TRUE(browser->IsCursorShown());
    EXPECT_EQ(g_mouse.GetXPos(), -100) << "the game's own cursor is parked off screen";
    EXPECT_EQ(g_mouse.GetYPos(), -100);
    EXPECT_EQ(CursorDisplayCount(), 1);
    // ShowCursor counts its calls. An update that showed the cursor again each frame would raise
    // the count to 2, and a single hide would then no longer hide it.
    g_windowMgr.UpdateWebBrowsers();
    EXPECT_EQ(CursorDisplayCount(), 1) << "shown once";

    // With the pointer over the game window the update takes back its one ShowCursor, and the
    // count returns from 1 to 0.
    platform::SetCursorWindowForTest(g_hMainWnd, true);
    g_windowMgr.UpdateWebBrowsers();
    EXPECT_FALSE(browser->IsCursorShown());
    EXPECT_EQ(CursorDisplayCount(), 0);
    EXPECT_EQ(GetCursor(), nullptr);

    platform::SetCursorWindowForTest(nullptr, true);
    g_windowMgr.UpdateWebBrowsers();
    EXPECT_EQ(CursorDisplayCount(), 1);
    // The browser is closed while its cursor is showing, so closing has to lower the count itself;
    // no later update could do it.
    g_windowMgr.CloseAllWebBrowsers();
    EXPECT_EQ(CursorDisplayCount(), 0) << "closing hides the cursor it showed";
}

TEST_F(WebBrowserPageTest, MainBrowserIsKeptAndFoundByItsWindows) {
    CWebBrowser* main = g_windowMgr.GetMainWebBrowser(800, 600);
    ASSERT_NE(main, nullptr);
    // The size counts only when the main browser is created. The second call gets the same object
    // and its 100 x 100 is ignored.
    EXPECT_EQ(g_windowMgr.GetMainWebBrowser(100, 100), main);
    HWND host = main->GetHostWindow();
    EXPECT_EQ(g_windowMgr.FindWebBrowser(host), main);
    // The host, the control and the address box all count as the browser's own windows. The game
    // window and a null handle do not.
    EXPECT_TRUE(main->IsOwnWindow(host));
    EXPECT_TRUE(main->IsOwnWindow(main->GetHost()->ControlHandle())) << "the control is a child of the host";
    EXPECT_TRUE(main->IsOwnWindow(main->GetHost()->AddressBoxHandle()));
    EXPECT_FALSE(main->IsOwnWindow(g_hMainWnd));
    EXPECT_FALSE(main->IsOwnWindow(nullptr));
    // After this call main no longer points to a browser, so only the saved handle is used to
    // check that both lookups have forgotten it.
    g_windowMgr.CloseWebBrowser(host);
    EXPECT_EQ(g_windowMgr.FindWebBrowser(host), nullptr);
    EXPECT_EQ(platform::browser::WebHost::FromHandle(host), nullptr);
    EXPECT_NE(g_windowMgr.GetMainWebBrowser(800, 600), nullptr) << "closing the main browser forgets it";
}

} // namespace
