// The browser layer on its own: the host window's messages and the addresses it loads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser_test_support.h"
#include "page_server.h"
#include "platform/browser/web_host.h"
#include "platform/win32/win_window.h"

#include <gtk/gtk.h>

namespace {

using platform::browser::WebHost;

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The window procedure and the new-window callback are plain functions without a context argument,
// so what they record is kept in globals. The fixture clears them before each test.
std::vector<Message> g_messages;
LRESULT g_keyAnswer = 0;
std::vector<std::string> g_newWindows;

// Answers g_keyAnswer to key presses and 0 to everything else, so a test can choose whether a key
// is swallowed.
LRESULT RecordProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    g_messages.push_back({message, wParam, lParam});
    return message == WM_KEYDOWN ? g_keyAnswer : 0;
}

void RecordNewWindow(HWND, const std::string& address) { g_newWindows.push_back(address); }

std::vector<UINT> MessagesOnly() {
    std::vector<UINT> out;
    for (const Message& m : g_messages) {
        out.push_back(m.message);
    }
    return out;
}

// Runs the engine's events directly, without the window manager that PumpBrowsersUntil goes
// through. The condition is asked once more at the end, so a change made by the last round still
// counts.
bool Pump(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        platform::browser::RunPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

class WebHostTest : public ::testing::Test {
protected:
    WebHostTest() {
        g_messages.clear();
        g_newWindows.clear();
        g_keyAnswer = 0;
    }

    // The order matters: the control and the window must both exist before AttachControl, which
    // fails without them. The procedure is passed in with the window, so it already receives
    // WM_CREATE.
    std::unique_ptr<WebHost> MakeHost(int width, int height) {
        auto host = platform::browser::CreateWebHost();
        if (host == nullptr) {
            return host; // no engine: the callers stop
        }
        EXPECT_TRUE(host->CreateControl());
        EXPECT_TRUE(host->CreateHostWindow("Host test", width, height, nullptr, RecordProc));
        EXPECT_TRUE(host->AttachControl(RecordNewWindow));
        return host;
    }
};

TEST(WebAddress, OnlyHttpAndHttpsLoad) {
    struct Case {
        const char* address;
        bool loads;
    };
    // The accepted cases cover the scheme in mixed case and bytes above 0x7F. The refused ones
    // cover a missing host, missing slashes, other schemes, and spaces or control characters,
    // including a leading space and 0x7F.
    const Case cases[] = {
        {"http://127.0.0.1/", true},
        {"https://example.com/a?b=c#d", true},
        {"HtTpS://example.com/", true},
        {"http://example.com/\xEC\x95\x88", true}, // UTF-8 in the path
        {"http://", false},
        {"http:/x", false},
        {"http:example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"about:blank", false},
        {"data:text/html,x", false},
        {"ftp://example.com/", false},
        {"example.com", false},
        {"", false},
        {"http://a b/", false},
        {"http://a/\tb", false},
        {"http://a/\x7F", false},
        {" http://a/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::browser::IsLoadableAddress(c.address), c.loads) << c.address;
    }
}

TEST_F(WebHostTest, HostWindowMessages) {
    auto host = MakeHost(320, 240);
    ASSERT_NE(host, nullptr);
    HWND handle = host->Handle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(WebHost::FromHandle(handle), host.get());
    EXPECT_EQ(MessagesOnly(), std::vector<UINT>{WM_CREATE});

    host->ShowHostWindow(true);
    gtk_window_resize(GTK_WINDOW(host->NativeWindow()), 300, 200);
    // The width is in the low word and the height in the high word: 300 + 200 * 65536 = 13107500.
    // Other sizes may be reported first, so the last message is the one compared.
    ASSERT_TRUE(Pump([] { return !g_messages.empty() && g_messages.back().lParam == MAKELONG(300, 200); }));
    EXPECT_EQ(g_messages.back().message, WM_SIZE) << "the new client size";

    // Keys reach the procedure first; an answer of 1 keeps them from the focused widget.
    ASSERT_TRUE(host->CreateAddressBar(22, nullptr));
    host->ShowAddressBar(true);
    // Keys can be sent only to a realized widget, and the focus needs the entry inside the box.
    Pump([&] { return gtk_widget_get_realized(GTK_WIDGET(host->NativeAddressBox())); });
    gtk_widget_grab_focus(gtk_bin_get_child(GTK_BIN(host->NativeAddressBox())));
    g_messages.clear();
    EXPECT_TRUE(testsupport::SendKey(host->NativeWindow(), GDK_KEY_x));
    g_keyAnswer = 1;
    EXPECT_TRUE(testsupport::SendKey(host->NativeWindow(), GDK_KEY_y));
    EXPECT_EQ(host->GetAddressText(), "x") << "y was swallowed";
    g_keyAnswer = 0;
    testsupport::SendKey(host->NativeWindow(), GDK_KEY_F1);
    testsupport::SendKey(host->NativeWindow(), GDK_KEY_F11);
    testsupport::SendKey(host->NativeWindow(), GDK_KEY_KP_Enter);
    std::vector<WPARAM> keys;
    for (const Message& m : g_messages) {
        EXPECT_EQ(m.message, WM_KEYDOWN);
        keys.push_back(m.wParam);
    }
    // The y is listed although the box never got it, because the procedure is asked first. Letters
    // arrive as their upper-case key codes, 0x7A is F11, and Enter on the number pad counts as the
    // ordinary one.
    EXPECT_EQ(keys, (std::vector<WPARAM>{'X', 'Y', VK_F1, 0x7A, VK_RETURN}));

    g_messages.clear();
    gtk_window_close(GTK_WINDOW(host->NativeWindow()));
    ASSERT_TRUE(Pump([] { return !g_messages.empty(); }));
    EXPECT_EQ(MessagesOnly(), std::vector<UINT>{WM_CLOSE});
    EXPECT_TRUE(host->IsHostWindowVisible()) << "closing is the owner's decision";

    g_messages.clear();
    // Destroying the host object is what ends the window, and the procedure hears of it through
    // WM_DESTROY.
    host.reset();
    EXPECT_EQ(MessagesOnly(), std::vector<UINT>{WM_DESTROY});
    EXPECT_EQ(WebHost::FromHandle(handle), nullptr);
    // The old handle is only looked up, never followed, so a message to it answers 0 and the list
    // keeps its single entry.
    EXPECT_EQ(WebHost::SendHostMessage(handle, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(g_messages.size() == 1) << "a gone host gets nothing";
}

TEST_F(WebHostTest, ScriptWindowsGoToTheOwner) {
    testsupport::PageServer server;
    server.AddPage("/opener", "<html><head><title>Opener</title></head><body></body></html>");
    auto host = MakeHost(400, 300);
    ASSERT_NE(host, nullptr);
    host->ShowHostWindow(true);
    ASSERT_TRUE(host->LoadAddress(server.Url("/opener")));
    ASSERT_TRUE(Pump([&] { return host->Title() == "Opener"; }));
    // No page is registered at /popup: the owner is given the address as such, and nothing has to
    // be loaded for that.
    testsupport::RunScript(host->NativeView(), "window.open('" + server.Url("/popup") + "', 'x');");
    ASSERT_TRUE(Pump([] { return !g_newWindows.empty(); }));
    EXPECT_EQ(g_newWindows, std::vector<std::string>{server.Url("/popup")});
    EXPECT_EQ(testsupport::CountToolkitWindows(), 1) << "the engine made no window";

    // Detaching cuts the callback but leaves the view working, so the page can still run a script
    // that asks for a window.
    host->DetachControl();
    testsupport::RunScript(host->NativeView(), "window.open('" + server.Url("/late") + "', 'y');");
    testsupport::PumpBrowsersFor(300);
    platform::browser::RunPendingEvents();
    EXPECT_EQ(g_newWindows.size(), 1u) << "a detached control reaches nobody";
}

TEST_F(WebHostTest, FailedCreationLeavesNoWindow) {
    auto host = platform::browser::CreateWebHost();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->AttachControl(RecordNewWindow)) << "no control, no window yet";
    EXPECT_FALSE(host->CreateAddressBar(22, nullptr));
    EXPECT_FALSE(host->LoadAddress("http://127.0.0.1/"));
    host.reset();
    // No window was created, so destroying the host sends neither WM_CREATE nor WM_DESTROY.
    EXPECT_TRUE(g_messages.empty());
}

} // namespace
