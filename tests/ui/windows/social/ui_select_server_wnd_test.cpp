// The server selection window driven against a recording login mode: the remembered row,
// the choice and its registry value, back, exit and replay, and the zone list's look.
#include <gtest/gtest.h>

#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_list_box_variants.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/ui_select_server_wnd.h"

namespace {

using windowtest::LoginSideTest;

// Drives the window with the messages a login mode would send it and compares the requests that
// reach the mode with the choice made. Open sets the message to report with and the registry value
// that holds the row, fills the list and then asks for the preselection. The saved row lives under
// kKey and outlasts the window, so WriteRow and ReadRow go to the registry directly. Tests that
// open the same list again call g_windowMgr.Reset first.
constexpr char kKey[] = "Software\\Norvale Soft\\Tessaran";

class SelectServerTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadMessages({{17, "Quit the game?"}});
    }

    // The window as the login mode sets it up: choice message and value name, rows, preselection.
    static UISelectServerWnd* Open(int message, const char* valueName, int rows) {
        auto* window = dynamic_cast<UISelectServerWnd*>(g_windowMgr.MakeWindow(WID_SELECTSERVERWND));
        // The name travels as an integer, so the string has to stay valid for as long as the
        // window may read it; the callers pass literals, which do.
        window->SendMsg(nullptr, UIM_SETRESULTMSG, message, reinterpret_cast<std::intptr_t>(valueName), 0, 0);
        for (int i = 0; i < rows; ++i) {
            window->GetList()->AddItem(("Server " + std::to_string(i)).c_str());
        }
        // Sent after the rows are in, because the list clamps the remembered row to the rows it
        // holds at that moment.
        window->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
        return window;
    }

    // Creates the key if it does not exist yet. A failed ASSERT here leaves this helper but not
    // the calling test.
    static void WriteRow(const char* name, DWORD row) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&row), sizeof(row));
        RegCloseKey(key);
    }
    // A key or value that does not exist leaves the result at 0xFFFFFFFF, which the tests read as
    // "nothing saved".
    static DWORD ReadRow(const char* name) {
        HKEY key = nullptr;
        DWORD value = 0xFFFFFFFF;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            DWORD size = sizeof(value);
            DWORD type = 0;
            RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(key);
        }
        return value;
    }
};

TEST_F(SelectServerTest, WithoutASavedRowTheServiceTypeIsPreselectedAndTheListClampsIt) {
    struct Case {
        DWORD serviceType;
        int rows;
        int selected;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{2, 5, 2}, Case{12, 3, 2}}) {
        g_clientInfo.ServiceType = c.serviceType;
        UISelectServerWnd* window = Open(LM_CHOOSE_SERVER, "NUMSERVER", c.rows);
        // The window keeps the row unclamped and the list alone clamps it: service type 12 with
        // three rows is remembered as 12 but selects row 2.
        EXPECT_EQ(window->GetRememberedRow(), static_cast<int>(c.serviceType));
        EXPECT_EQ(window->GetList()->GetSelected(), c.selected) << c.serviceType;
        g_windowMgr.Reset();
    }
}

TEST_F(SelectServerTest, ChoosingARowSendsItAndRemembersItForTheNextList) {
    const auto requests = RunInMode([&] {
        UISelectServerWnd* window = Open(LM_CHOOSE_SERVER, "NUMSERVER", 4);
        EXPECT_EQ(window->GetWidth(), 280);
        EXPECT_EQ(window->GetHeight(), 200);
        // Goes to the list, where the first argument is the row. The same message sent to the
        // window, as in Open, applies the remembered row instead.
        window->GetList()->SendMsg(nullptr, UIM_SETSELECTION, 2, 0, 0, 0);
        window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); // Enter chooses
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
    });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].message, LM_CHOOSE_SERVER);
    EXPECT_EQ(requests[0].a, 2);
    EXPECT_EQ(ReadRow("NUMSERVER"), 2u);
    g_windowMgr.Reset();
    // The row now comes from the registry value that the choice above wrote.
    UISelectServerWnd* again = Open(LM_CHOOSE_SERVER, "NUMSERVER", 4);
    EXPECT_EQ(again->GetList()->GetSelected(), 2);
    EXPECT_EQ(ReadRow("NUMZONE"), 0xFFFFFFFFu) << "each list has its own value";
}

TEST_F(SelectServerTest, ADoubleClickedRowChoosesAndEachListSendsItsOwnMessage) {
    WriteRow("NUMZONE", 1);
    const auto requests = RunInMode(
        [&] {
            UISelectServerWnd* window = Open(LM_CHOOSE_ZONE, "NUMZONE", 3);
            EXPECT_EQ(window->GetList()->GetSelected(), 1);
            // The double click confirms the selection as it stands: the request carries row 1, the
            // one preselected from NUMZONE.
            window->GetList()->OnLBtnDblClk(5, 5);
        },
        MODE_LOGIN, LS_ZONE_LIST);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].message, LM_CHOOSE_ZONE);
    EXPECT_EQ(requests[0].a, 1);
}

TEST_F(SelectServerTest, OkWithoutARowDoesNothingAndEscDoesNothing) {
    const auto requests = RunInMode([&] {
        // With no rows nothing is selected, so OK sends no request, writes no value and leaves the
        // window open. UIM_CANCEL is not CMD_CANCEL, which does go back in the next test.
        UISelectServerWnd* window = Open(LM_CHOOSE_ACCOUNT_SERVER, "NUMACCOUNT", 0);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        window->SendMsg(nullptr, UIM_CANCEL, 0, 0, 0, 0);
        EXPECT_TRUE(g_windowMgr.IsWindowOpen(window));
    });
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(ReadRow("NUMACCOUNT"), 0xFFFFFFFFu);
}

TEST_F(SelectServerTest, BackExitAndReplaySendTheirRequests) {
    struct Case {
        int command;
        int answer;
        std::vector<int> requests;
        bool closes;
    };
    // Exit is listed twice because it depends on the answer: CMD_NO sends nothing and keeps the
    // window, CMD_YES sends LM_QUIT and closes it.
    for (const Case& c : {Case{CMD_CANCEL, CMD_OK, {LM_BACK}, true}, Case{CMD_EXIT, CMD_NO, {}, false},
                          Case{CMD_EXIT, CMD_YES, {LM_QUIT}, true}, Case{CMD_REPLAY, CMD_OK, {LM_REPLAY}, true}}) {
        // Planned before the run, since the question is answered while the command is still being
        // handled.
        PlanAnswers({c.answer});
        const auto requests = RunInMode([&] {
            UISelectServerWnd* window = Open(LM_CHOOSE_SERVER, "NUMSERVER", 2);
            window->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
            EXPECT_EQ(g_windowMgr.IsPendingDelete(window), c.closes) << c.command;
        });
        EXPECT_EQ(MessagesOf(requests), c.requests) << c.command << " " << c.answer;
        g_windowMgr.Reset();
    }
}

TEST_F(SelectServerTest, TheExitButtonComesInOnlyWhenAskedAndTheZoneListHasNoReplayButton) {
    UISelectServerWnd* accounts = nullptr;
    UISelectServerWnd* zones = nullptr;
    RunInMode([&] { accounts = Open(LM_CHOOSE_ACCOUNT_SERVER, "NUMACCOUNT", 2); });
    // A button that is not offered still exists and is parked at -100, outside the window, so its
    // position is what tells whether the player can reach it.
    EXPECT_EQ(accounts->GetExitButton()->GetX(), -100);
    accounts->SendMsg(nullptr, UIM_SHOWEXIT, 0, 0, 0, 0);
    EXPECT_EQ(accounts->GetExitButton()->GetX(), 234);
    EXPECT_EQ(accounts->GetExitButton()->GetY(), 200 - 24);
    EXPECT_EQ(accounts->GetReplayButton()->GetX(), 130);
    // The zone list is opened under its own login state, LS_ZONE_LIST, and there the replay button
    // is parked too.
    RunInMode([&] { zones = Open(LM_CHOOSE_ZONE, "NUMZONE", 2); }, MODE_LOGIN, LS_ZONE_LIST);
    EXPECT_EQ(zones->GetReplayButton()->GetX(), -100);
    EXPECT_EQ(zones->GetReplayButton()->GetY(), -100);
}

} // namespace
