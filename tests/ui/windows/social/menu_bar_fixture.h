// What the menu-icon bar and attendance tests share: the window manager with the real
// classes and a recording chat window, icon and calendar pictures of our own, message
// texts, an attendance event, and a scripted server that takes what the client sends.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "support/client_env.h"
#include "support/dispatch_harness.h"
#include "support/recording_placeholder_wnd.h"
#include "support/scripted_server.h"
#include "ui/windows/login_side_fixture.h"

class UICheckAttendanceWnd;
class UIMenuIcon;
class UIMenuIconWnd;

namespace menubartest {

// The colours of the icon pictures: plain icons, their "new" variants, the toggles.
constexpr DWORD kPlainColour = 0xFF3A6EA5;
constexpr DWORD kNewColour = 0xFFE0A020;
constexpr DWORD kToggleColour = 0xFF507050;
constexpr DWORD kMarkedToggleColour = 0xFFC04040;
constexpr DWORD kCloseColour = 0xFF404040;
constexpr int kIconSide = 36;
constexpr int kToggleWidth = 64;
constexpr int kToggleHeight = 18;

// The local time zone for one scope.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        m_old = m_had ? old : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (m_had) {
            setenv("TZ", m_old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// A row of the bar's menu: the picture name, the command, whether the bar shows an icon
// for it and whether that icon has a "new" variant.
struct IconRow {
    const char* name;
    int command;
    bool hasIcon;
    bool hasNewVariant;
};
// The rows in the bar's order.
const std::vector<IconRow>& IconRows();

// Writes the bar's and the calendar's pictures and the message texts into a client's data.
void WriteFixtures(testsupport::ClientEnv& env);
// An event from 2026-12-01 to 2026-12-31 with ten reward days (item 500 + day, count
// twice the day); day 4 has no reward. False when the manager could not be made.
bool MakeAttendanceEvent(testsupport::ClientEnv& env);

class MenuBarTest : public windowtest::LoginSideTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the dispatch harness's fresh client with the fixtures written again.
    void StartHarness();
    // Connects the client to a scripted server (after StartHarness).
    void Connect();
    // Everything the client sent since the last call.
    std::string Sent();
    std::vector<std::string> ChatLines() const;
    static std::string Id(int id);
    // The bar as window 0's making leaves it.
    static UIMenuIconWnd* MakeBar();
    // A click through the window manager at a screen point.
    static void ClickAt(int x, int y);
    // The bar's icon of a command, and its marked ("new") variant (null when the command has
    // none): the children that send that command, in the order the bar adds them.
    static UIMenuIcon* Icon(const UIMenuIconWnd& bar, int command);
    static UIMenuIcon* NewIcon(const UIMenuIconWnd& bar, int command);
    // Whether the calendar's status line offers today's check-in (message 3468), rather than
    // counting the days attended (message 3469).
    static bool OffersCheckIn(const UICheckAttendanceWnd& window);

    std::unique_ptr<testsupport::DispatchHarness> m_harness;
    std::unique_ptr<testsupport::ScriptedServer> m_server;
    UIRecordingPlaceholderWnd* m_chat = nullptr;
};

} // namespace menubartest
