// The login mode driven by its messages: the screens each sub-state builds, requests
// taken only between frames, the messages' effects, the time-outs and keep-alives under a
// test clock, the helpers, and the login request reaching a scripted server with the
// password gone from the mode afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actors/player_name_dictionary.h"
#include "app/command_line.h"
#include "gamedata/party_booking_list.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "login_dispatch_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"
#include "modes/login/login_requests.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "platform/winsock/winsock.h"
#include "state/game_state.h"
#include "support/recording_placeholder_wnd.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_list_box_variants.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_notice_confirm_wnd.h"
#include "ui/windows/general/ui_say_dialog_wnd.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_select_server_wnd.h"

namespace {

// Makes one row of the account server's table. State and property are taken as plain ints so that
// tables stay short to write, then narrowed to 16 bits. In the tests below state 3 gets a choice
// refused, and property 1 puts message 482 before the name in the list.
SServerEntry Server(const char* name, int state, int property) {
    SServerEntry entry;
    // On a little-endian machine this number lies in memory as the bytes 7F 00 00 01, the network
    // order of 127.0.0.1. The test of a chosen server expects exactly that text back.
    entry.address = 0x0100007F;
    entry.port = 12345;
    entry.name = name;
    entry.state = static_cast<std::int16_t>(state);
    entry.property = static_cast<std::int16_t>(property);
    return entry;
}

// Makes a character record with only the id and the slot filled in. An id of 0 stands for an empty
// record, which ends the search for the highest slot.
CHARACTER_INFO Char(std::int32_t id, int slot) {
    CHARACTER_INFO record;
    record.charId = id;
    record.slot = static_cast<BYTE>(slot);
    return record;
}

// Gives each test a new mode over reset client information and an empty login session. The tests
// write the mode's members and the global state directly, so a test that changes globals not reset
// here may have to put them back itself.
class LoginModeTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        ResetClientInfo();
        g_clientInfo.ServiceType = 1;
        g_gameState.m_loginSession = SLoginSession();
        // Built last, so that the constructor sees the reset client information and the new
        // session. A test that needs another service type sets it afterwards.
        m_mode = std::make_unique<CLoginMode>();
    }
    void TearDown() override {
        // The mode goes first, so that its destructor still runs while the client information and
        // the window manager fixture are up.
        m_mode.reset();
        ResetClientInfo();
        // Takes the test clock out again, or the next test would run on a clock that stands still.
        platform::SetMillisecondClock(nullptr);
        WindowMgrTest::TearDown();
    }

    // Requests the sub-state and lets the loop take it, as between two frames.
    void Enter(int subState) {
        // The message only notes the sub-state in m_pendingSubState; ApplyPendingState makes the
        // switch. Entering a sub-state can itself request another one, and that second request
        // stays pending for the test to look at.
        m_mode->SendMsg(LM_REQUEST_STATE, subState, 0, 0, 0);
        m_mode->ApplyPendingState();
    }
    // Reports the windows in the order of the list below, not the order of their opening, so a
    // result can be compared with a fixed vector. A window whose id is not in the list goes
    // unnoticed.
    static std::vector<int> OpenWindowIds() {
        std::vector<int> ids;
        for (const int id : {WID_SELECTSERVERWND, WID_LOGINWND, WID_WAITWND, WID_SAYDIALOGWND, WID_NOTICECONFIRMWND,
                             WID_NEWSELECTCHARWND, WID_NEWMAKECHARWND, WID_SELECTREPLAYDATAWND}) {
            if (g_windowMgr.GetWindow(id) != nullptr) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    // Gives no rows both when the window is missing and when its list is empty, since dynamic_cast
    // turns a null pointer into null. Tests that must tell the two apart also check OpenWindowIds.
    static std::vector<std::string> ListRows() {
        auto* window = dynamic_cast<UISelectServerWnd*>(g_windowMgr.GetWindow(WID_SELECTSERVERWND));
        std::vector<std::string> rows;
        return window != nullptr ? window->GetList()->GetRows() : rows;
    }

    // A packet of the login servers reaches the mode's dispatch.
    void Feed(const std::string& bytes) {
        // The length is passed along because packets hold zero bytes. A failed ASSERT leaves only
        // this helper: the test is marked as failed but runs on.
        ASSERT_TRUE(m_mode->DispatchPacket(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    }
    // The account server's acceptance with this server table.
    void FeedServers(const std::vector<SServerEntry>& servers) { Feed(logintest::Accepted(0xAC4, servers, 1)); }
    // The character server's zone list: closed entries, then open ones on these maps.
    void FeedZones(int closed, const std::vector<std::string>& maps) {
        // Closed entries go in first, so the first open map has the index given by closed. With 10
        // closed zones the second open map is entry 11.
        std::string body;
        for (int i = 0; i < closed; ++i) {
            body += logintest::ZoneEntry(1, "closed.gat");
        }
        for (const std::string& map : maps) {
            body += logintest::ZoneEntry(0, map);
        }
        Feed(logintest::Variable(0x840, body));
    }

    // Owned by the fixture. The keep-alive test replaces it to have a mode built under the test
    // clock.
    std::unique_ptr<CLoginMode> m_mode;
};

// Walks through the sub-states in one run, so every screen is built over what the one before left
// open. The server and zone tables are fed beforehand because the two list screens take their rows
// from them.
TEST_F(LoginModeTest, EachSubStateBuildsItsScreenFromNothing) {
    LoadMessages({{482, "[new] "}});
    FeedServers({Server("Alpha", 0, 0), Server("Beta", 0, 1)});
    FeedZones(0, {"velmora.gat"});
    struct Case {
        int subState;
        std::vector<int> windows;
        std::vector<std::string> rows;
    };
    // Both list screens use the same window and differ only in their rows. Beta has property 1 and
    // so shows as "[new] Beta", and the zone's map velmora.gat is listed as velmora.rsw. The
    // sub-states 14 and 24 must leave no window open.
    const Case cases[] = {
        {LS_NOTICE, {WID_NOTICECONFIRMWND}, {}},
        {LS_AGREEMENT, {WID_SAYDIALOGWND}, {}},
        {LS_LOGIN_INPUT, {WID_LOGINWND}, {}},
        {LS_SERVER_LIST, {WID_SELECTSERVERWND}, {"Alpha", "[new] Beta"}},
        {LS_CHAR_SELECT, {WID_NEWSELECTCHARWND}, {}},
        {LS_MAKE_CHAR, {WID_NEWMAKECHARWND}, {}},
        {LS_ZONE_LIST, {WID_SELECTSERVERWND}, {"velmora.rsw"}},
        {14, {}, {}},
        {24, {}, {}},
    };
    for (const Case& c : cases) {
        // Plants a window that no row expects. Without it, the rows with an empty window list
        // would pass even if entering a sub-state closed nothing.
        g_windowMgr.MakeWindow(WID_WAITWND);
        Enter(c.subState);
        EXPECT_EQ(m_mode->m_subState, c.subState);
        EXPECT_EQ(OpenWindowIds(), c.windows) << c.subState;
        EXPECT_EQ(ListRows(), c.rows) << c.subState;
    }
    Enter(LS_NOTICE);
    auto* notice = dynamic_cast<UINoticeConfirmWnd*>(g_windowMgr.GetWindow(WID_NOTICECONFIRMWND));
    ASSERT_NE(notice, nullptr);
    // The button's message is LM_CANCEL_LOGIN although it is the OK button. Sent from the notice
    // without CMD_CLOSE, that message leads on to LS_SERVER_SELECT, as the message table further
    // down shows.
    EXPECT_EQ(notice->GetOkMessage(), LM_CANCEL_LOGIN);
    Enter(LS_AGREEMENT);
    auto* dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.GetWindow(WID_SAYDIALOGWND));
    ASSERT_NE(dialog, nullptr);
    // Must stop the test on failure, since the next lines index both buttons.
    ASSERT_EQ(dialog->GetButtons().size(), 2u) << "disagree and agree";
    EXPECT_EQ(dialog->GetButtons()[0]->GetId(), CMD_CLOSE);
    EXPECT_EQ(dialog->GetButtons()[1]->GetId(), CMD_PAGE_NEXT);
    EXPECT_FALSE(dialog->GetViewer()->GetRows().empty()) << "the agreement text is shown";
    EXPECT_EQ(dialog->GetButtonMessage(), LM_CANCEL_LOGIN);
    EXPECT_EQ(dialog->GetWidth(), 400);
}

// There is a single place for a request, not a queue: the second message overwrites the first, so
// LMREQ_MAKE_CHAR has no effect at all.
TEST_F(LoginModeTest, RequestsWaitForTheLoopAndALaterOneReplacesAnEarlierOne) {
    Enter(LS_LOGIN_INPUT);
    m_mode->SendMsg(LM_REQUEST, LMREQ_MAKE_CHAR, 0, 0, 0);
    m_mode->SendMsg(LM_REQUEST, LMREQ_CHAR_SELECT, 0, 0, 0);
    EXPECT_EQ(m_mode->m_subState, LS_LOGIN_INPUT) << "nothing happens before the loop takes it";
    m_mode->ApplyPendingState();
    EXPECT_EQ(m_mode->m_subState, LS_CHAR_SELECT);
    // The value -1 means that nothing is pending. A request has to be cleared when it is taken, or
    // the next frame would enter the same sub-state again.
    EXPECT_EQ(m_mode->m_pendingSubState, -1);
}

// Sends one message in one sub-state per row and looks at the request it leaves, where -1 means
// that the message was ignored.
TEST_F(LoginModeTest, MessagesChangeOnlyWhatTheyMayInTheirSubStates) {
    struct Case {
        int subState, message;
        std::intptr_t a, b;
        int requested;
    };
    // The same message can be valid in one sub-state and void in another: LM_BACK leads from the
    // zone list to the characters but does nothing at the login window. LM_CANCEL_LOGIN with
    // CMD_CLOSE as its second value requests nothing, and neither does a list choice of -1, which
    // is no row, or the unknown request 12345.
    const Case cases[] = {
        {LS_LOGIN_INPUT, LM_BACK, 0, 0, -1},
        {LS_ZONE_LIST, LM_BACK, 0, 0, LS_CHAR_SELECT},
        {LS_SERVER_LIST, LM_BACK, 0, 0, LS_LOGIN_INPUT},
        {LS_LOGIN_INPUT, LM_REQUEST, LMREQ_SERVER_LIST, 0, -1},
        {LS_CHAR_SELECT, LM_REQUEST, LMREQ_SERVER_LIST, 0, LS_SERVER_LIST},
        {LS_NOTICE, LM_CANCEL_LOGIN, 0, 0, LS_SERVER_SELECT},
        {LS_NOTICE, LM_CANCEL_LOGIN, 0, CMD_CLOSE, -1},
        {LS_SERVER_LIST, LM_CHOOSE_SERVER, -1, 0, -1},
        {LS_ZONE_LIST, LM_CHOOSE_ZONE, -1, 0, -1},
        {LS_LOGIN_INPUT, LM_START_LOGIN, 0, 0, LS_ACCOUNT_CONNECT},
        {LS_CHAR_SELECT, LM_REQUEST, LMREQ_DELETE_CHAR, 0, LS_DELETE_CHAR_SEND},
        {LS_LOGIN_INPUT, LM_REQUEST, 12345, 0, -1},
    };
    for (const Case& c : cases) {
        Enter(c.subState);
        m_mode->SendMsg(c.message, c.a, c.b, 0, 0);
        EXPECT_EQ(m_mode->m_pendingSubState, c.requested) << c.subState << " " << c.message << " " << c.a;
        // The request is dropped without being applied, so rows that ask for LS_ACCOUNT_CONNECT or
        // LS_DELETE_CHAR_SEND never enter those sub-states here.
        m_mode->m_pendingSubState = -1;
    }
}

// The refused choice is made first, so that the empty server name proves it stored nothing. The
// accepted one then fills in both the name and the address.
TEST_F(LoginModeTest, AChosenServerIsStoredAndAClosedOneShowsTheListAgain) {
    FeedServers({Server("Alpha", 0, 0), Server("Shut", 3, 0)});
    Enter(LS_SERVER_LIST);
    // Index 1 is "Shut" with state 3. The mode requests the list again instead of a connection.
    m_mode->SendMsg(LM_CHOOSE_SERVER, 1, 0, 0, 0);
    EXPECT_EQ(m_mode->m_pendingSubState, LS_SERVER_LIST);
    EXPECT_EQ(g_gameState.m_serverName, "");
    m_mode->SendMsg(LM_CHOOSE_SERVER, 0, 0, 0, 0);
    EXPECT_EQ(m_mode->m_pendingSubState, LS_CHAR_CONNECT);
    EXPECT_EQ(g_gameState.m_serverName, "Alpha");
    EXPECT_STREQ(g_gameState.m_loginSession.charServer.address, "127.0.0.1");
    EXPECT_EQ(g_gameState.m_loginSession.charServer.port, 12345);
}

// Gives each field of the search a value that differs from its reset value, then goes through a
// real server choice. The reset belongs to entering LS_CHAR_CONNECT, so the test must apply the
// request and not only see it pending.
TEST_F(LoginModeTest, ConnectingToTheCharacterServerEndsThePreviousRecruitmentSearch) {
    CPartyBookingList& booking = g_gameState.m_partyBooking;
    booking.m_entries[7] = SPartyBookingInfo();
    booking.m_pendingEntries[9] = SPartyBookingInfo();
    booking.m_hasMore = 0;
    booking.m_lastId = 7;
    booking.m_recruitWindowOpen = 1;
    booking.SetFilter(50, 0x201, 4);
    booking.m_alarmOn = 1;
    booking.m_searched = 1;

    FeedServers({Server("Alpha", 0, 0)});
    Enter(LS_SERVER_LIST);
    m_mode->SendMsg(LM_CHOOSE_SERVER, 0, 0, 0, 0);
    ASSERT_EQ(m_mode->m_pendingSubState, LS_CHAR_CONNECT);
    m_mode->ApplyPendingState();

    EXPECT_TRUE(booking.m_entries.empty());
    EXPECT_TRUE(booking.m_pendingEntries.empty());
    EXPECT_EQ(booking.m_hasMore, 1);
    EXPECT_EQ(booking.m_lastId, -1);
    EXPECT_EQ(booking.m_recruitWindowOpen, 0);
    // The filter, the alarm switch and the searched flag outlive the reset.
    EXPECT_EQ(booking.m_filterLevel, 50);
    EXPECT_EQ(booking.m_filterMap, 0x201);
    EXPECT_EQ(booking.m_filterJob, 4);
    EXPECT_EQ(booking.m_alarmOn, 1);
    EXPECT_EQ(booking.m_searched, 1);
    // The game state is global and these fields survive the reset, so the test puts them back by
    // hand.
    booking.m_alarmOn = 0;
    booking.m_searched = 0;
    booking.SetFilter(-1, -1, -1);
}

TEST_F(LoginModeTest, TextsAreCopiedBoundedAndAZoneChoiceLeavesOneZone) {
    // At 200 characters the text is longer than both buffers, so each copy shows its own limit: 63
    // characters for the password and 127 for the delete text.
    const std::string longText(200, 'p');
    m_mode->SendMsg(LM_SET_PASSWORD, reinterpret_cast<std::intptr_t>(longText.c_str()), 0, 0, 0);
    EXPECT_EQ(std::string(m_mode->GetPassword()), std::string(63, 'p'));
    m_mode->SendMsg(LM_SET_DELETE_TEXT, reinterpret_cast<std::intptr_t>(longText.c_str()), 0, 0, 0);
    // The message hands over only a pointer and no size, so the caller must bring room for the
    // longest text: 127 characters and the closing zero.
    char text[128];
    m_mode->SendMsg(LM_GET_DELETE_TEXT, reinterpret_cast<std::intptr_t>(text), 0, 0, 0);
    EXPECT_EQ(std::string(text), std::string(127, 'p'));

    FeedZones(10, {"velmora.gat", "jellop.gat", "tove.gat"});
    // The choice counts open zones only. Row 1 is jellop.gat, the second open map, which is entry
    // 10 + 1 = 11 of the full list. Afterwards the mode holds that one zone and keeps its index
    // from the full list.
    m_mode->SendMsg(LM_CHOOSE_ZONE, 1, 0, 0, 0);
    ASSERT_EQ(m_mode->GetZones().size(), 1u);
    EXPECT_EQ(m_mode->GetZones()[0].index, 11u);
    EXPECT_STREQ(m_mode->GetZones()[0].mapName, "jellop.gat");
    EXPECT_EQ(m_mode->m_pendingSubState, LS_ZONE_SELECT_SEND);
}

TEST_F(LoginModeTest, RecordsAreFoundBySlotAndTheHighestSlotStopsAtTheFirstEmptyRecord) {
    EXPECT_EQ(m_mode->GetMaxCharSlot(), -1);
    // The third record has id 0 and ends the search for the highest slot, so the answer is 5 and
    // neither 9 nor 11. The lookup of the last character does pass it and finds 103.
    Feed(logintest::Variable(0x448, logintest::Records({Char(100, 2), Char(101, 5), Char(0, 9), Char(103, 11)})));
    EXPECT_EQ(m_mode->GetMaxCharSlot(), 5);
    const CHARACTER_INFO* found = nullptr;
    EXPECT_EQ(m_mode->SendMsg(LM_GET_CHAR_BY_SLOT, 5, reinterpret_cast<std::intptr_t>(&found), 0, 0), 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->CharId(), 101);
    // A miss returns 0 and also writes null. The pointer still holds record 101 from the call
    // before, so the check below proves that it was cleared.
    EXPECT_EQ(m_mode->SendMsg(LM_GET_CHAR_BY_SLOT, 7, reinterpret_cast<std::intptr_t>(&found), 0, 0), 0);
    EXPECT_EQ(found, nullptr);
    // Here the address for the result is the first value, while the lookup by slot takes it as the
    // second.
    EXPECT_EQ(m_mode->SendMsg(LM_GET_LAST_CHAR, reinterpret_cast<std::intptr_t>(&found), 0, 0, 0), 1);
    EXPECT_EQ(found->CharId(), 103);
}

// The name of a job can come from a loaded message or be a fixed text: job 0 reads message 861 for
// a man under service type 5 and 874 for a woman under 6, while "Quanfa Boy" is in none of the
// messages loaded here.
TEST_F(LoginModeTest, TheJobNamesFollowServiceTypeAndSex) {
    LoadMessages({{861, "Novice"}, {874, "Novicia"}, {1646, "Gun"}, {1647, "Gun girl"}, {1683, "Gunner"}});
    struct Case {
        int service, male, job;
        std::string name;
    };
    // Names are compared byte for byte, so the question mark and the trailing blank in "Mini S?ia
    // " belong to the expected text.
    const Case cases[] = {
        {1, 1, 4046, "Quanfa Boy"}, {1, 0, 4046, "Quanfa Girl"}, {1, 0, 4050, "Ghoulmaid"},
        {5, 1, 0, "Novice"},        {6, 0, 0, "Novicia"},        {14, 1, 19, "Gun"},
        {14, 0, 24, "Gunner"},      {12, 0, 4039, "Mini S?ia "}, {0, 1, 4047, "\xCF\xEB\xE1\xA1"},
    };
    for (const Case& c : cases) {
        // Has to be set before SetJobNamesBySex, which picks the names by it. The names are
        // global, and each row overwrites those of the row before.
        g_clientInfo.ServiceType = static_cast<DWORD>(c.service);
        SetJobNamesBySex(c.male);
        EXPECT_EQ(g_gameState.GetJobNameString(c.job), c.name) << c.service << " " << c.male << " " << c.job;
    }
}

TEST_F(LoginModeTest, TheUserCountTextHasFiveBands) {
    LoadMessages({{825, "few"}, {826, "some"}, {827, "many"}, {828, "crowded"}, {829, "full"}});
    struct Case {
        int count;
        std::string text;
    };
    // The upper limits are inclusive: 1000 is still "few" and 1001 is "some", 10000 is still
    // "crowded" and 10001 is "full". For the middle band only the one value 6000 is checked.
    for (const Case& c : {Case{0, "few"}, Case{1000, "few"}, Case{1001, "some"}, Case{6000, "many"},
                          Case{10000, "crowded"}, Case{10001, "full"}}) {
        EXPECT_EQ(UserCountText(c.count), c.text) << c.count;
    }
}

TEST_F(LoginModeTest, TheLauncherLoginServesOnceThenTheLoginWindowQuits) {
    for (const DWORD service : {14u, 20u}) {
        g_clientInfo.ServiceType = service;
        // With this flag set, entering the login sub-state requests the account connection at once
        // and opens no login window.
        g_cmdLineLoginPending = 1;
        Enter(LS_LOGIN_INPUT);
        EXPECT_EQ(m_mode->m_pendingSubState, LS_ACCOUNT_CONNECT) << service;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_LOGINWND), nullptr);
        m_mode->m_pendingSubState = -1;
        // Stands for a launcher login that has been used up. Entering again must then neither
        // request a connection nor open the window.
        g_cmdLineLoginPending = 0;
        Enter(LS_LOGIN_INPUT);
        EXPECT_EQ(m_mode->m_pendingSubState, -1) << "the second time the program quits instead";
        EXPECT_EQ(g_windowMgr.GetWindow(WID_LOGINWND), nullptr);
    }
    ResetCommandLineValues();
}

TEST_F(LoginModeTest, StartingTheModeMarksTheFirstMapAfterLoginAndLaterStartsAtTheLoginWindow) {
    g_gameState.m_isFirstMapAfterLogin = 0;
    // OnInit starts in the sub-state held by this global and then sets it to LS_LOGIN_INPUT. The
    // first start thus follows the given value, and a later one goes to the login window.
    g_firstLoginState = LS_UNUSED;
    m_mode->OnInit("login.rsw");
    EXPECT_EQ(m_mode->m_subState, LS_UNUSED);
    EXPECT_EQ(g_gameState.m_isFirstMapAfterLogin, 1);
    EXPECT_EQ(g_firstLoginState, LS_LOGIN_INPUT);
}

// The cart and pet values are planted so that the reset can be seen. The cart goes back to 0, but
// the pet id goes to -1.
TEST_F(LoginModeTest, TheCharacterListForgetsWhatThePreviousCharacterLeft) {
    g_gameState.m_cartCount = 12;
    g_gameState.m_cartWeight = 340;
    g_gameState.m_petId = 77;
    Enter(LS_CHAR_SELECT);
    EXPECT_EQ(g_gameState.m_cartCount, 0);
    EXPECT_EQ(g_gameState.m_cartWeight, 0);
    EXPECT_EQ(g_gameState.m_petId, -1);
}

TEST_F(LoginModeTest, AReplayWatchedBeforeLoggingInNoLongerHoldsBackTheStatusVisualsOfTheNextCharacter) {
    // A played-back replay put back its own status list; the map-entry handler then leaves
    // the player's status visuals alone for as long as the mark stays set.
    g_statusListRestored = 1;
    Enter(LS_CHAR_SELECT);
    EXPECT_EQ(g_statusListRestored, 0) << "the character list gives the next map entry its status visuals back";
}

TEST_F(LoginModeTest, TheCharacterListEmptiesTheMailBoxesButKeepsTheCountAndLoadedFlag) {
    ASSERT_TRUE(CTsdexSystemMgr::CreateInstance());
    CTsdexSystemMgr& mail = *CTsdexSystemMgr::GetInstance();
    for (int box = 0; box < CTsdexSystemMgr::kMailTypeCount; ++box) {
        // The index operator creates the entry, so every box holds one mail. The key is box + 1,
        // which gives each box a different mail id and none the id 0 that stands for no open mail
        // after the reset.
        mail.m_mails[box][static_cast<std::uint64_t>(box + 1)].title = "left over";
    }
    mail.m_openMailId = 3;
    mail.m_openMailType = 2;
    mail.m_listComplete = 1;
    mail.m_status824Value = 9;
    Enter(LS_CHAR_SELECT);
    for (int box = 0; box < CTsdexSystemMgr::kMailTypeCount; ++box) {
        EXPECT_TRUE(mail.m_mails[box].empty()) << box;
    }
    EXPECT_EQ(mail.m_openMailId, 0u);
    EXPECT_EQ(mail.m_openMailType, 0);
    EXPECT_EQ(mail.m_listComplete, 1);
    EXPECT_EQ(mail.m_status824Value, 9u);
    // The manager is a single global instance made by this test, so it is removed again before
    // other tests run.
    CTsdexSystemMgr::DestroyInstance();
}

TEST_F(LoginModeTest, TheAccountLoginForgetsThePlayerNamesItKnew) {
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    CPlayerNameDictionary::GetInstance()->Insert(150001, "tove");
    g_gameState.m_accountNameRequests = {{300, 0}};
    g_clientInfo.ServerAddress = "127.0.0.1";
    // Nobody listens on this port, so no server takes part. The names must be forgotten on
    // entering the sub-state, whatever becomes of the connection.
    g_clientInfo.ServerPort = std::to_string(testsupport::UnusedLoopbackPort());
    Enter(LS_ACCOUNT_CONNECT);
    // Checks only that the old name is gone and leaves open what GetName gives for an unknown id.
    EXPECT_NE(CPlayerNameDictionary::GetInstance()->GetName(150001), "tove");
    EXPECT_EQ(g_gameState.m_accountNameRequests.size(), 1u) << "the account-name requests are not the dictionary";
    CPlayerNameDictionary::DestroyInstance();
    // Entering the sub-state works on the global connection, which would otherwise stay behind for
    // the next test.
    DestroyConnection();
}

TEST_F(LoginModeTest, ServiceType19ChoosesItsLanguageByTheAccountServer) {
    g_clientInfo.ServiceType = 19;
    CLanguage language;
    g_clientInfo.CurrentLanguage = &language;
    struct Case {
        int index;
        std::string folder;
        WORD languageNumber;
        bool rightToLeft;
    };
    // The right-to-left case comes first, so the two rows after it also prove that the window
    // manager is switched back. Index 1 alone selects the folder uae; 0 and 2 both select english
    // with language number 9.
    for (const Case& c : {Case{1, "uae\\", 1, true}, Case{0, "english\\", 9, false}, Case{2, "english\\", 9, false}}) {
        m_mode->SendMsg(LM_CHOOSE_ACCOUNT_SERVER, c.index, 0, 0, 0);
        EXPECT_EQ(language.LanguageFolder, c.folder) << c.index;
        EXPECT_EQ(language.UiLangId, c.languageNumber) << c.index;
        EXPECT_EQ(g_windowMgr.IsRightToLeft(), c.rightToLeft) << c.index;
        EXPECT_EQ(m_mode->m_pendingSubState, LS_LOGIN_INPUT);
    }
    // The client information holds a plain pointer to the local object above, which is gone before
    // TearDown runs, so the pointer must be cleared here.
    g_clientInfo.CurrentLanguage = nullptr;
}

// A test clock for the time-outs and the keep-alive.
DWORD g_now = 0;
// Time moves only when a test writes g_now, which lets a wait of minutes be tested at once and to
// the exact millisecond.
DWORD TestClock() { return g_now; }

TEST_F(LoginModeTest, TimeOutsCountFromTheSubStatesStartAndTheSecondPasswordHoldsTheAccountLogin) {
    platform::SetMillisecondClock(TestClock);
    struct Case {
        int service, subState;
        DWORD waited;
        bool secondPassword;
        int requested;
    };
    // A time-out needs more than its limit: 15000 ms changes nothing, 15001 ms goes back to the
    // login window. Under service type 5 the account login still holds at 15001 and is given up by
    // 120001, and the character server's limit is 80000. A second password in progress holds the
    // account login even at 200000, and the character screen has no time-out at 900000.
    const Case cases[] = {
        {1, LS_ACCOUNT_CONNECT, 15000, false, -1},
        {1, LS_ACCOUNT_CONNECT, 15001, false, LS_LOGIN_INPUT},
        {1, LS_ACCOUNT_CONNECT, 200000, true, -1},
        {5, LS_ACCOUNT_CONNECT, 15001, false, -1},
        {5, LS_ACCOUNT_CONNECT, 120001, false, LS_LOGIN_INPUT},
        {1, LS_CHAR_CONNECT, 80000, false, -1},
        {1, LS_CHAR_CONNECT, 80001, false, LS_LOGIN_INPUT},
        {1, LS_MAP_CONNECT, 15001, false, LS_LOGIN_INPUT},
        {1, LS_CHAR_SELECT, 900000, false, -1},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = static_cast<DWORD>(c.service);
        g_now = 1000;
        // Entering any sub-state notes the start time, here 1000. The notice is used because it
        // needs no server; the sub-state under test is then written straight into the member, so
        // that the start time stays and no connection is begun.
        Enter(LS_NOTICE);
        m_mode->m_subState = c.subState;
        m_mode->m_pendingSubState = -1;
        g_gameState.m_loginSession.secondPassword = c.secondPassword ? 1 : 0;
        g_now = 1000 + c.waited;
        m_mode->CheckTimeouts(c.subState);
        EXPECT_EQ(m_mode->m_pendingSubState, c.requested) << c.service << " " << c.subState << " " << c.waited;
        // Picks the row of service type 5 at 15001 ms. There the wait goes on, but past the 15
        // seconds the wait window must be up so that the user can cancel.
        if (c.service == 5 && c.requested == -1 && !c.secondPassword) {
            EXPECT_NE(m_mode->GetWaitWnd(), nullptr) << "the wait window shows its cancel button";
        }
    }
}

TEST_F(LoginModeTest, KeepAlivesGoOutOnlyOnTheCharacterScreens) {
    platform::SetMillisecondClock(TestClock);
    g_now = 0;
    // The fixture built its mode before the test clock was installed. A new one takes its first
    // keep-alive time from the test clock, so the times compared below belong to the same clock.
    m_mode = std::make_unique<CLoginMode>();
    struct Case {
        int subState;
        bool sends;
    };
    for (const Case& c : {Case{LS_CHAR_SELECT, true}, Case{LS_MAKE_CHAR, true}, Case{LS_DELETE_CHAR_SEND, true},
                          Case{LS_LOGIN_INPUT, false}, Case{LS_SERVER_LIST, false}}) {
        m_mode->m_subState = c.subState;
        const DWORD before = m_mode->GetNextKeepAliveTime();
        // One millisecond past the due time, so in every row the sub-state alone decides. A
        // keep-alive shows by the next time moving on; where none may go out, the time must stay
        // as it was.
        g_now = before + 1;
        m_mode->SendKeepAlive();
        EXPECT_EQ(m_mode->GetNextKeepAliveTime() != before, c.sends) << c.subState;
    }
}

TEST_F(LoginModeTest, TheConnectionListsComeFromTheClientInformation) {
    const std::string document = "<clientinfo><connection><display>One</display><balloon>first</balloon>"
                                 "<subconnection><display>One-a</display></subconnection>"
                                 "<subconnection><display>One-b</display></subconnection></connection>"
                                 "<connection><display>Two</display></connection></clientinfo>";
    // Parse takes the start and the end of the text, so the document must be loaded before any
    // list is asked for. The first connection has two sub-connections and the second has none.
    ASSERT_TRUE(ClientInfoDocument.Parse(document.data(), document.data() + document.size()));
    ASSERT_TRUE(m_mode->LoadConnectionList());
    ASSERT_EQ(m_mode->GetConnections().size(), 2u);
    EXPECT_EQ(m_mode->GetConnections()[0].balloon, "first");
    ASSERT_TRUE(m_mode->LoadSubConnectionList(0));
    ASSERT_EQ(m_mode->GetSubConnections().size(), 2u);
    EXPECT_EQ(m_mode->GetSubConnections()[1].display, "One-b");

    // A new mode that has not loaded the connection list: the sub-connections are read from the
    // document by index, without that earlier call.
    CLoginMode other;
    ASSERT_TRUE(other.LoadSubConnectionList(1));
    ASSERT_EQ(other.GetSubConnections().size(), 1u) << "a connection without sub-servers stands for itself";
    EXPECT_EQ(other.GetSubConnections()[0].display, "Two");

    // The document is still loaded at this point, so the refusal comes from this switch alone.
    g_clientInfo.HideAccountList = true;
    CLoginMode hidden;
    EXPECT_FALSE(hidden.LoadConnectionList());
    Enter(LS_SERVER_SELECT);
    EXPECT_EQ(m_mode->m_pendingSubState, LS_LOGIN_INPUT) << "a hidden list goes straight to the login window";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SELECTSERVERWND), nullptr);
    // The document is global, so it is released here and does not reach later tests.
    ClientInfoDocument.Release();
    CLoginMode none;
    EXPECT_FALSE(none.LoadConnectionList());
}

// The account login against a scripted server: the request arrives whole and the mode
// keeps no password afterwards.
class LoginToServerTest : public LoginModeTest {
protected:
    // The network must be up before the server can listen, and the server must listen before its
    // port can be put into the client information.
    void SetUp() override {
        LoginModeTest::SetUp();
        // Removes a packet id key that an earlier test may have left, so the request is sent
        // without one.
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(m_server->IsListening());
        g_clientInfo.ServerAddress = "127.0.0.1";
        g_clientInfo.ServerPort = std::to_string(m_server->Port());
        // The same number goes into BuildLogin in the test below; the two must agree for the bytes
        // to match.
        g_clientInfo.ClientVersion = 20;
    }
    void TearDown() override {
        // The client's socket is closed before the server goes, and the network is shut down only
        // after both, since they need it to close.
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        LoginModeTest::TearDown();
    }
    // Waits for the connection to become writable, polling at most 500 times, then pushes out what
    // is queued and reads what reached the server. If the connection never gets ready the loop
    // still ends, and the caller's comparison fails instead of the test hanging.
    std::string Received() {
        CTesConnection& connection = GetConnection();
        for (int i = 0; i < 500 && winsock::SelectWritable(connection.GetSocket()) != 1; ++i) {
            connection.Poll();
        }
        connection.FlushSend();
        return m_server->ReceiveAvailable(100);
    }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(LoginToServerTest, ThePlainLoginArrivesAndThePasswordIsGoneFromTheMode) {
    m_mode->SendMsg(LM_SET_ACCOUNT, reinterpret_cast<std::intptr_t>("tester"), 0, 0, 0);
    m_mode->SendMsg(LM_SET_PASSWORD, reinterpret_cast<std::intptr_t>("pa55"), 0, 0, 0);
    m_mode->SendMsg(LM_START_LOGIN, 0, 0, 0, 0);
    // Only now does the mode enter LS_ACCOUNT_CONNECT and begin the connection, so the server can
    // accept only after this step.
    m_mode->ApplyPendingState();
    ASSERT_TRUE(m_server->Accept());
    const std::string bytes = Received();
    // Built by the same function from the same values, with client type input 1 matching the
    // fixture's service type. This checks that the mode passes the right values and that every
    // byte arrives, not the layout of the request itself.
    const std::string expected = BuildLogin(20, "tester", "pa55", GetClientType(1, 0), 1);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(std::string(m_mode->GetPassword()), "");
    // The server has sent no answer, so the mode must still be waiting in the connecting sub-state
    // while its password is already empty.
    EXPECT_EQ(m_mode->m_subState, LS_ACCOUNT_CONNECT);
}

} // namespace
