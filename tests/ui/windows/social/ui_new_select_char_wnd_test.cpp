// The character-selection window inside a running login mode that holds the records: its
// pages and slots, the stored slot, selection by the markers and the arrows, the details
// of the selected character, entering the game, the refusals, and the close button.
#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "foundation/res_mgr.h"
#include "modes/login/login_mode.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_registry.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"
#include "support/temp_dir.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_email_address_wnd.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/hud/hud_windows.h"
#include "ui/windows/hud/ui_change_name_wnd.h"
#include "ui/windows/social/select_char_controls.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"

namespace {

// Every number in the record differs where the details are compared, so a value shown in the wrong
// row is noticed. The sex of 1 matches the session's sex from SetUp, and the delete time, move
// count and rename count are left alone for tests that need them.
CHARACTER_INFO Char(std::int32_t id, int slot, const char* name) {
    CHARACTER_INFO record;
    record.charId = id;
    record.slot = static_cast<BYTE>(slot);
    record.name = name;
    record.baseLevel = 12;
    record.baseExp = 3456;
    record.hp = 80;
    record.sp = 25;
    record.sex = 1;
    for (int i = 0; i < 6; ++i) {
        // The six attributes become 1 to 6, which ties each detail row to one place in the array.
        record.attributes[i] = static_cast<BYTE>(i + 1);
    }
    return record;
}

// The login mode, current in the mode manager, runs the test's body in its first frame and
// notes the messages it is sent; modal boxes are answered OK, their texts noted.
class BodyLoginMode : public CLoginMode {
public:
    // The members are static because the mode manager creates the mode through a plain factory
    // function, so a test has no object to fill in beforehand. They also outlive the mode, which
    // lets a test read them after Run has returned.
    static std::function<void(BodyLoginMode&)> s_body;
    static std::vector<std::string> s_boxes;
    // Each entry is the message and its first argument; the other arguments are not kept.
    static std::vector<std::pair<int, std::intptr_t>> s_messages;
    // Answers of the next boxes (CMD_OK when none is left), and of the e-mail box.
    static std::deque<int> s_answers;
    // The text typed into the e-mail box and the command that closes it. They are separate from
    // the queue above, so an answer meant for a message box is never used up here.
    static std::string s_email;
    static int s_emailAnswer;

    // The body runs with this mode as the current one, so calls to the mode manager from inside a
    // test reach it. Quitting straight afterwards makes the manager's loop end after this single
    // frame.
    int Run() override {
        s_body(*this);
        g_modeMgr.Quit();
        return 1;
    }
    // This runs while a window command is still waiting for its modal box, since the body itself
    // takes up the whole frame. Without an answer given here the command would not return to the
    // test.
    void OnUpdate() override {
        // With no modal window both casts give null and the update does nothing.
        if (auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow())) {
            s_boxes.push_back(box->GetShownText());
            // Answers are used from the front, one for each box, so a test lists them in the order
            // in which the boxes appear.
            int answer = CMD_OK;
            if (!s_answers.empty()) {
                answer = s_answers.front();
                s_answers.pop_front();
            }
            box->SendMsg(nullptr, UIM_COMMAND, answer, 0, 0, 0);
        } else if (auto* email = dynamic_cast<UIEmailAddressWnd*>(g_windowMgr.GetModalWindow())) {
            // A fixed marker stands in the same list as the box texts, so a test can compare the
            // order of questions and address box in one go.
            s_boxes.push_back("<e-mail>");
            email->GetEdit()->SetText(s_email.c_str());
            email->SendMsg(nullptr, UIM_COMMAND, s_emailAnswer, 0, 0, 0);
        }
    }
    int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override {
        // This query only looks a record up, and noting it would fill the list. Tests that expect
        // an empty list, or look at its first entry, rely on its being left out.
        if (message != LM_GET_CHAR_BY_SLOT) {
            s_messages.emplace_back(message, a);
        }
        // Noted messages still go on to the real login mode, so its replies and side effects are
        // the ones under test.
        return CLoginMode::SendMsg(message, a, b, c, d);
    }
};

std::function<void(BodyLoginMode&)> BodyLoginMode::s_body;
std::vector<std::string> BodyLoginMode::s_boxes;
std::vector<std::pair<int, std::intptr_t>> BodyLoginMode::s_messages;
std::deque<int> BodyLoginMode::s_answers;
std::string BodyLoginMode::s_email;
int BodyLoginMode::s_emailAnswer = CMD_OK;

// Returns a new mode that the manager takes over, and null for every type other than the login
// mode.
CMode* MakeBodyMode(int type) { return type == MODE_LOGIN ? new BodyLoginMode() : nullptr; }

class SelectCharTest : public windowtest::WindowMgrTest {
protected:
    // The window classes are registered so that the manager can make the windows, the boxes and
    // the rename window by id. The rest puts global state back to a known start, because the game
    // state and the static members live on from one test to the next.
    void SetUp() override {
        WindowMgrTest::SetUp();
        RegisterSocialWindowClasses();
        RegisterGeneralWindowClasses();
        RegisterHudWindowClasses();
        m_oldRegistry = platform::GetRegistryFile();
        // The registry is turned to a file in this test's own temporary folder. A test therefore
        // starts without a stored slot, but several runs inside one test share the file, which is
        // why some of them step back to slot 0 before they end.
        platform::SetRegistryFile(m_folder.Path() + "/registry.ini");
        g_gameState.m_loginSession = SLoginSession();
        // Char also uses sex 1, so records and account agree unless a test changes one of them.
        g_gameState.m_loginSession.sessionSex = 1;
        // Short texts take the place of the real messages, and the tests compare the boxes with
        // these strings word for word.
        LoadMessages({{19, "delete?"},
                      {823, "blocked: %s"},
                      {2016, "move?"},
                      {2163, "take"},
                      {2164, "move here"},
                      {2165, "rename"},
                      {2420, "wrong sex in slot %d (%d)"},
                      {2797, "no character"}});
        BodyLoginMode::s_boxes.clear();
        BodyLoginMode::s_messages.clear();
        BodyLoginMode::s_answers.clear();
        BodyLoginMode::s_email.clear();
        BodyLoginMode::s_emailAnswer = CMD_OK;
    }
    void TearDown() override {
        g_modeMgr.Reset();
        // The stored function refers to local variables of a Run call that has already returned,
        // so it is dropped once the mode is gone.
        BodyLoginMode::s_body = nullptr;
        platform::SetRegistryFile(m_oldRegistry);
        WindowMgrTest::TearDown();
    }

    // The window made as the login mode makes it, with these records and slot values.
    void Run(const std::vector<CHARACTER_INFO>& chars, const std::function<void(UINewSelectCharWnd&)>& body,
             std::vector<BYTE> slotValues = {0, 0, 0, 0, 0}) {
        // Exactly five values are read, so a test that passes its own list has to give five.
        for (std::size_t i = 0; i < 5; ++i) {
            g_gameState.m_loginSession.slotValues[i] = slotValues[i];
        }
        // Capturing by reference is sound here because the manager runs the mode to its end before
        // this function returns.
        BodyLoginMode::s_body = [&](BodyLoginMode& mode) {
            // The character server's list (0x448) brings the records.
            CByteWriter list;
            list.U16(0x448);
            // The length covers the four bytes of id and length as well as the records, so two
            // characters give 4 + 2 * kSize and an empty list gives 4.
            list.U16(static_cast<std::uint16_t>(4 + chars.size() * CHARACTER_INFO::kSize));
            for (const CHARACTER_INFO& record : chars) {
                record.Write(list);
            }
            const std::string bytes = list.Data();
            // A failed assertion in here leaves only this function. The test's body is then
            // skipped, but the mode still quits and the manager's loop ends.
            ASSERT_TRUE(mode.DispatchPacket(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
            auto* window = dynamic_cast<UINewSelectCharWnd*>(g_windowMgr.MakeWindow(WID_NEWSELECTCHARWND));
            ASSERT_NE(window, nullptr) << "the factory makes the window of its class";
            body(*window);
        };
        // Some tests call Run several times, so the previous mode is cleared away before the next
        // one starts.
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(&MakeBodyMode);
        g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    }

    // Writes the slot where the window looks for it when it is made, so it has to be called before
    // Run.
    static void StoreCurSlot(DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "CURSLOT", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }
    static DWORD StoredCurSlot() {
        HKEY key = nullptr;
        // This value comes back when the key or the entry is missing, so that nothing stored
        // cannot be mistaken for a stored slot 0.
        DWORD value = 0xDEAD;
        DWORD size = sizeof(value);
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            RegQueryValueExA(key, "CURSLOT", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(key);
        }
        return value;
    }
    // Picks the request codes out of the noted messages, in the order they were sent, so a test
    // can state exactly which requests went out and that there were no others.
    static std::vector<int> Requests() {
        std::vector<int> requests;
        for (const auto& [message, a] : BodyLoginMode::s_messages) {
            if (message == LM_REQUEST) {
                requests.push_back(static_cast<int>(a));
            }
        }
        return requests;
    }

    testsupport::TempDir m_folder;
    std::string m_oldRegistry;
};

TEST_F(SelectCharTest, PagesSlotsAndButtonsFollowTheSlotValuesAndTheRecords) {
    struct Case {
        const char* what;
        std::vector<BYTE> slotValues;
        std::vector<CHARACTER_INFO> chars;
        int pages;
        bool okDisabled;
        bool reserveShown;
    };
    // The page count comes from the slot values or from the highest occupied slot, and is never
    // below 1. Slot 4 lies on the second page, so it gives 2 pages without any slot values, and 6
    // + 3 slots give 3.
    const Case cases[] = {
        {"one character, no slot values", {0, 0, 0, 0, 0}, {Char(7, 0, "tove")}, 1, false, true},
        {"groups of 3, no character", {3, 0, 0, 3, 3}, {}, 1, true, false},
        {"groups of 0, a character in slot 4", {0, 0, 0, 0, 0}, {Char(7, 4, "tove")}, 2, true, false},
        {"groups of 6 and 3", {6, 3, 0, 9, 9}, {Char(7, 0, "tove")}, 3, false, true},
        {"groups and characters both 0", {0, 0, 0, 0, 0}, {}, 1, true, false},
    };
    for (const Case& c : cases) {
        Run(
            c.chars,
            [&](UINewSelectCharWnd& window) {
                EXPECT_EQ(window.GetPageCount(), c.pages) << c.what;
                EXPECT_EQ(window.GetSlotCount(), c.pages * 3) << c.what;
                EXPECT_EQ(selectchartest::HasPageArrows(window), c.pages >= 2) << c.what;
                for (int page = 0; page < c.pages; ++page) {
                    // A ball is disabled while its page is the one shown, and every window here
                    // opens on page 0.
                    EXPECT_EQ(selectchartest::PageBall(window, page)->IsDisabled(), page == 0)
                        << c.what << " ball " << page;
                }
                // OK follows the selected slot and not the list as a whole: the character in slot
                // 4 does not enable it while the empty slot 0 is selected.
                EXPECT_EQ(window.GetOkButton()->IsDisabled(), c.okDisabled) << c.what;
                EXPECT_EQ(window.GetReserveButton()->GetShow() != 0, c.reserveShown) << c.what;
                EXPECT_EQ(window.GetDeleteButton()->GetShow(), 0) << c.what << ": no deletion is reserved";
            },
            c.slotValues);
    }
}

TEST_F(SelectCharTest, TheStoredSlotPicksThePageAndAPageBeyondTheLastFallsBackToTheFirst) {
    struct Case {
        DWORD stored;
        int page;
        int slotInPage;
    };
    // Two pages: slots 0 to 5.
    for (const Case& c : {Case{4, 1, 1}, Case{7, 0, 1}, Case{2, 0, 2}}) {
        StoreCurSlot(c.stored);
        // The character in slot 4 is what gives the window its second page.
        Run({Char(7, 4, "tove")}, [&](UINewSelectCharWnd& window) {
            EXPECT_EQ(window.GetPage(), c.page) << c.stored;
            EXPECT_EQ(window.GetSlotInPage(), c.slotInPage) << c.stored;
            EXPECT_EQ(window.GetSelectedSlot(), c.page * 3 + c.slotInPage) << c.stored;
        });
    }
}

TEST_F(SelectCharTest, PressingAMarkerSelectsItsSlotShowsTheDetailsAndStoresTheSlot) {
    Run({Char(7, 0, "tove"), Char(8, 2, "jellop")}, [&](UINewSelectCharWnd& window) {
        EXPECT_EQ(window.GetSelectedSlot(), 0);
        EXPECT_EQ(selectchartest::DetailText(window, 0), "tove");
        // Markers are counted by column on the current page, which equals the slot number only on
        // page 0.
        UISlotBitmap* third = selectchartest::Marker(window, 2);
        third->OnLBtnDown(5, 5);
        EXPECT_EQ(window.GetSlotInPage(), 2);
        EXPECT_EQ(window.GetSelectedSlot(), 2);
        EXPECT_EQ(g_gameState.m_loginSession.chosenSlot, 2) << "the login mode sends this slot";
        EXPECT_EQ(selectchartest::DetailText(window, 0), "jellop");
        // Row 2 is the level, 3 the experience, 4 and 5 hp and sp, and 6 to 11 the six attributes,
        // so the last row shows 6.
        EXPECT_EQ(selectchartest::DetailText(window, 2), "12");
        EXPECT_EQ(selectchartest::DetailText(window, 3), "3456");
        EXPECT_EQ(selectchartest::DetailText(window, 4), "80");
        EXPECT_EQ(selectchartest::DetailText(window, 5), "25");
        EXPECT_EQ(selectchartest::DetailText(window, 6), "1");
        EXPECT_EQ(selectchartest::DetailText(window, 11), "6");
        EXPECT_EQ(third->GetState(), 0) << "the pressed marker shows its mark";
        EXPECT_EQ(selectchartest::Marker(window, 0)->GetState(), 1) << "the others hide theirs";
        // The slot is written at the moment of the press, while the window is still open, and not
        // when it closes.
        EXPECT_EQ(StoredCurSlot(), 2u);
        // An empty slot: no details, OK disabled.
        selectchartest::Marker(window, 1)->OnLBtnDown(5, 5);
        // The old text has to be cleared, or an empty slot would go on showing the character
        // selected before it.
        EXPECT_EQ(selectchartest::DetailText(window, 0), "");
        EXPECT_TRUE(window.GetOkButton()->IsDisabled());
        EXPECT_NE(window.GetOkButton()->GetShow(), 0) << "a disabled OK still shows, in its disabled look";
        selectchartest::Marker(window, 0)->OnLBtnDown(5, 5);
        EXPECT_FALSE(window.GetOkButton()->IsDisabled());
        EXPECT_NE(window.GetOkButton()->GetShow(), 0);
    });
}

TEST_F(SelectCharTest, PreviousAndNextWrapAroundThePages) {
    Run({Char(7, 4, "tove")}, [&](UINewSelectCharWnd& window) {
        // The character in slot 4 makes two pages with slots 0 to 5, so one step back from 0 lands
        // on 5.
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgPrevSlot, 0, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 5) << "before slot 0 of page 0 comes the last slot of the last page";
        EXPECT_EQ(window.GetPage(), 1);
        // The balls have to follow a change of page made by stepping, not only one made by
        // pressing a ball.
        EXPECT_TRUE(selectchartest::PageBall(window, 1)->IsDisabled());
        EXPECT_FALSE(selectchartest::PageBall(window, 0)->IsDisabled());
        EXPECT_NE(selectchartest::PageBall(window, 1)->GetShow(), 0) << "the current page's ball shows filled";
        EXPECT_NE(selectchartest::PageBall(window, 0)->GetShow(), 0);
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgNextSlot, 0, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 0) << "after the last slot comes slot 0 of page 0";
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdNextPage, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 1) << "the right arrow steps one slot";
        // Stepping stores the slot just as pressing a marker does.
        EXPECT_EQ(StoredCurSlot(), 1u);
    });
}

TEST_F(SelectCharTest, OkEntersTheGameWithTheSelectedCharacter) {
    Run({Char(7, 0, "tove"), Char(8, 1, "jellop")}, [&](UINewSelectCharWnd& window) {
        selectchartest::Marker(window, 1)->OnLBtnDown(5, 5);
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        // The step comes after OK on purpose: once the request is out, a changed selection would
        // no longer match the slot that was sent.
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgNextSlot, 0, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 1) << "busy entering: the selection stays";
    });
    // Exactly one request went out. It carries no slot itself; the login mode takes that from
    // chosenSlot.
    EXPECT_EQ(Requests(), std::vector<int>{LMREQ_CHAR_CHOSEN});
    EXPECT_EQ(g_gameState.m_loginSession.chosenSlot, 1);
    // The chosen character's sex is handed to the game state as part of entering.
    EXPECT_EQ(g_gameState.GetSex(), 1);
    EXPECT_TRUE(BodyLoginMode::s_boxes.empty());
}

TEST_F(SelectCharTest, OkRefusesReservedAndBlockedCharactersAndTheCloseButtonDisconnects) {
    CHARACTER_INFO reserved = Char(7, 0, "tove");
    // The delete time is an absolute time in seconds. An hour ahead leaves the reservation running
    // throughout the test.
    reserved.deleteTime = static_cast<std::int64_t>(std::time(nullptr)) + 3600;
    Run({reserved}, [&](UINewSelectCharWnd& window) {
        EXPECT_EQ(window.GetViews()[0].action, UINewSelectCharWnd::kDeletedAction);
        EXPECT_NE(window.GetDeleteButton()->GetShow(), 0) << "a reserved character shows delete";
        EXPECT_TRUE(window.GetDeleteButton()->IsDisabled()) << "until the time has passed";
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        // The step shows that a refused OK does not leave the window in its entering state, in
        // which it would ignore the selection.
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgNextSlot, 0, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 1) << "not busy: the selection steps on";
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgPrevSlot, 0, 0, 0, 0); // the stored slot back at 0
    });
    EXPECT_TRUE(Requests().empty()) << "a character reserved for deletion does not enter";

    // The block goes by character id, so 7 here has to match the record made below.
    g_gameState.m_loginSession.blockedChars = {SBlockedChar{7, "under review"}};
    Run({Char(7, 0, "tove")}, [&](UINewSelectCharWnd& window) {
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgNextSlot, 0, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 1) << "not busy after the refusal";
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgPrevSlot, 0, 0, 0, 0); // the stored slot back at 0
    });
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(BodyLoginMode::s_boxes, std::vector<std::string>{"blocked: under review"});

    // The login mode's own command with the close button's id leaves the player here.
    BodyLoginMode::s_messages.clear();
    Run({Char(7, 0, "tove")},
        [&](UINewSelectCharWnd& window) { window.SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0); });
    EXPECT_TRUE(BodyLoginMode::s_messages.empty()) << "nothing goes to the login mode";
    for (const char* piece : {kSysCloseOff, kSysCloseOn}) {
        // Each picture is 11 by 11, hence 121 grey pixels. The close button is built from these
        // pieces, so they must exist before the next window is made.
        WriteBitmap(FramePiecePath(piece), 11, 11, std::vector<DWORD>(121, 0xFF808080u));
    }
    // The earlier windows looked for them already.
    platform::ClearPathCache();
    // Both the remembered paths and the loaded bitmaps are dropped; otherwise the results of the
    // earlier lookups would be used again and the new files would go unnoticed.
    CResMgr::GetInstance().UnloadType("bmp");
    Run({Char(7, 0, "tove")}, [&](UINewSelectCharWnd& window) {
        UIBitmapButton* close = window.GetCloseButton();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetId(), CMD_CANCEL);
        // The test gives the release without a press, so it sets the capture that a press would
        // have taken. The same command id that did nothing above now disconnects.
        g_windowMgr.SetCapture(close);
        close->OnLBtnUp(2, 2);
    });
    ASSERT_FALSE(BodyLoginMode::s_messages.empty());
    EXPECT_EQ(BodyLoginMode::s_messages.front().first, LM_DISCONNECT);
}

TEST_F(SelectCharTest, AddButtonsFollowTheOpenAndValidLimits) {
    struct Case {
        BYTE open;
        BYTE valid;
        std::vector<bool> shown;
    };
    // A column has its add button when its slot number is below both limits: open 2 and valid 3
    // allow slots 0 and 1, while open 3 and valid 1 allow only slot 0. The 3 at the front of the
    // slot values keeps the window at one page.
    for (const Case& c : {Case{3, 3, {true, true, true}}, Case{2, 3, {true, true, false}},
                          Case{3, 1, {true, false, false}}, Case{0, 3, {false, false, false}}}) {
        Run({},
            [&](UINewSelectCharWnd& window) {
                for (int column = 0; column < 3; ++column) {
                    EXPECT_EQ(selectchartest::Marker(window, column)->GetAddButton()->GetShow() != 0, c.shown[column])
                        << "open " << int(c.open) << " valid " << int(c.valid) << " column " << column;
                }
            },
            {3, 0, 0, c.open, c.valid});
    }
}

TEST_F(SelectCharTest, EnterOnAClosedEmptySlotOpensCreationWhichThenHoldsTheInput) {
    Run({Char(7, 0, "tove")},
        [&](UINewSelectCharWnd& window) {
            selectchartest::Marker(window, 2)->OnLBtnDown(5, 5);
            // The open limit is 2, so slots 0 and 1 are open and slot 2 is not, although the valid
            // limit of 3 includes it.
            EXPECT_EQ(selectchartest::Marker(window, 2)->GetAddButton()->GetShow(), 0)
                << "slot 2 is closed: no add button";
            EXPECT_TRUE(window.GetOkButton()->IsDisabled());
            // The command is sent directly to the window. The disabled button does not hold it
            // back, and on an empty slot it means creation and not entering.
            window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            EXPECT_NE(g_windowMgr.GetWindow(WID_NEWMAKECHARWND), nullptr);
            window.SendMsg(nullptr, UINewSelectCharWnd::kMsgNextSlot, 0, 0, 0, 0);
            EXPECT_EQ(window.GetSelectedSlot(), 2) << "selection ignores everything while creation is open";
        },
        {3, 0, 0, 2, 3});
}

TEST_F(SelectCharTest, TheDeleteButtonBecomesUsableOnceTheReservedTimeHasPassed) {
    struct Case {
        std::int64_t offset;
        bool disabled;
    };
    // An hour ahead and a minute past are both far enough from the present that a slow run cannot
    // cross the border.
    for (const Case& c : {Case{3600, true}, Case{-60, false}}) {
        CHARACTER_INFO reserved = Char(7, 0, "tove");
        reserved.deleteTime = static_cast<std::int64_t>(std::time(nullptr)) + c.offset;
        Run({reserved}, [&](UINewSelectCharWnd& window) {
            EXPECT_EQ(window.GetDeleteButton()->IsDisabled(), c.disabled) << c.offset;
            // Cancelling is offered in both cases, since these two buttons depend on a reservation
            // being there and not on whether its time has passed.
            EXPECT_NE(window.GetCancelReserveButton()->GetShow(), 0);
            EXPECT_EQ(window.GetReserveButton()->GetShow(), 0);
        });
    }
}

TEST_F(SelectCharTest, DeletionAsksTwiceAndHandsTheAddressToTheLoginMode) {
    struct Case {
        const char* what;
        std::deque<int> answers;
        int emailAnswer;
        std::vector<std::string> boxes;
        bool requested;
    };
    // The question comes first and the address second. Answering no ends it before the address box
    // appears, and cancelling the address also leaves the character alone.
    const Case cases[] = {
        {"confirmed", {CMD_YES}, CMD_OK, {"delete?", "<e-mail>"}, true},
        {"address cancelled", {CMD_YES}, CMD_CANCEL, {"delete?", "<e-mail>"}, false},
        {"refused", {CMD_NO}, CMD_OK, {"delete?"}, false},
    };
    for (const Case& c : cases) {
        BodyLoginMode::s_boxes.clear();
        BodyLoginMode::s_messages.clear();
        BodyLoginMode::s_answers = c.answers;
        BodyLoginMode::s_email = "me@example.org";
        BodyLoginMode::s_emailAnswer = c.emailAnswer;
        // The buffer has the size the login mode uses for this text and starts out zeroed, so it
        // is a valid empty string when nothing is stored.
        char stored[CLoginMode::kDeleteTextSize] = {};
        Run({Char(7, 0, "tove")}, [&](UINewSelectCharWnd& window) {
            // The delete key is the delete button.
            window.SendMsg(nullptr, UINewSelectCharWnd::kMsgDeleteKey, 0, 0, 0, 0);
            // The window goes only when the request is really made; after either kind of
            // cancelling it has to stay.
            EXPECT_EQ(g_windowMgr.IsPendingDelete(&window), c.requested) << c.what;
            // Even when it is marked for deletion the window still exists until the body ends, so
            // it can be used here.
            window.SendMsg(nullptr, UINewSelectCharWnd::kMsgNextSlot, 0, 0, 0, 0);
            EXPECT_EQ(window.GetSelectedSlot(), 1) << c.what << ": not busy afterwards";
            window.SendMsg(nullptr, UINewSelectCharWnd::kMsgPrevSlot, 0, 0, 0, 0); // the stored slot back at 0
            // The text is fetched inside the body, because the mode that keeps it is current only
            // while Run is going on.
            g_modeMgr.GetCurMode()->SendMsg(LM_GET_DELETE_TEXT, reinterpret_cast<std::intptr_t>(stored), 0, 0, 0);
        });
        EXPECT_EQ(BodyLoginMode::s_boxes, c.boxes) << c.what;
        EXPECT_EQ(Requests(), c.requested ? std::vector<int>{LMREQ_DELETE_CHAR} : std::vector<int>{}) << c.what;
        if (c.requested) {
            EXPECT_STREQ(stored, "me@example.org");
        }
    }
}

TEST_F(SelectCharTest, ABlockedCharacterCannotBeDeleted) {
    g_gameState.m_loginSession.blockedChars = {SBlockedChar{7, "under review"}};
    Run({Char(7, 0, "tove")}, [&](UINewSelectCharWnd& window) {
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdDelete, 0, 0, 0);
        EXPECT_FALSE(g_windowMgr.IsPendingDelete(&window));
    });
    // The block notice is the only box: the question about deleting is not asked first.
    EXPECT_EQ(BodyLoginMode::s_boxes, std::vector<std::string>{"blocked: under review"});
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SelectCharTest, ACharacterWhoseJobDoesNotSuitItsSexEndsTheProgram) {
    CHARACTER_INFO wrong = Char(8, 1, "jellop");
    // This job together with sex 1 is what the window rejects; the characters before and after
    // have no such conflict.
    wrong.job = 4021;
    wrong.sex = 1;
    CHARACTER_INFO later = Char(9, 2, "later");
    Run({Char(7, 0, "tove"), wrong, later}, [&](UINewSelectCharWnd& window) {
        EXPECT_FALSE(window.IsSlotEmpty(0));
        EXPECT_TRUE(window.IsSlotEmpty(1));
        // Slot 2 holds a sound record, so finding it empty shows that reading ended early and did
        // not merely skip one entry.
        EXPECT_TRUE(window.IsSlotEmpty(2)) << "the list stops at the wrong character";
    });
    EXPECT_EQ(BodyLoginMode::s_boxes, std::vector<std::string>{"wrong sex in slot 1 (40001)"});
    bool quit = false;
    // The quit request may come after other messages, so the whole list is searched.
    for (const auto& [message, a] : BodyLoginMode::s_messages) {
        quit = quit || message == LM_QUIT;
    }
    EXPECT_TRUE(quit);
}

TEST_F(SelectCharTest, TheAccountsSexReplacesTheListsPlaceholder) {
    CHARACTER_INFO record = Char(7, 0, "tove");
    record.sex = 99;
    // The session gets 0 and not the usual 1, so the result can come neither from the value that
    // Char fills in nor from the 99 in the record.
    g_gameState.m_loginSession.sessionSex = 0;
    Run({record}, [&](UINewSelectCharWnd&) {
        const CHARACTER_INFO* found = nullptr;
        // The reply comes through the second argument, which holds the address of the pointer. The
        // record is looked at only inside the body, while the mode is running.
        g_modeMgr.GetCurMode()->SendMsg(LM_GET_CHAR_BY_SLOT, 0, reinterpret_cast<std::intptr_t>(&found), 0, 0);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->sex, 0);
    });
}

TEST_F(SelectCharTest, PayInformationShowsTheWholeText) {
    // 300 characters are more than a 256-byte buffer holds, so a text cut to that size would fail
    // the comparison.
    const std::string text(300, 'p');
    LoadMessages({{100, text}});
    Run({Char(7, 0, "tove")}, [&](UINewSelectCharWnd& window) {
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdPayInfo, 0, 0, 0);
    });
    EXPECT_EQ(BodyLoginMode::s_boxes, std::vector<std::string>{text});
}

TEST_F(SelectCharTest, WhileEnteringTheGameThePagesStayPut) {
    // The second character sits in slot 4 so that there is a second page; with a single page the
    // ball and the arrow would have nowhere to go and the test would prove nothing.
    Run({Char(7, 0, "tove"), Char(8, 4, "jellop")}, [&](UINewSelectCharWnd& window) {
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        // The three ways to change the selection are tried one after the other: the key, a page
        // ball and the arrow.
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgNextSlot, 0, 0, 0, 0);
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdPageBall, 1, 0, 0);
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdNextPage, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 0);
        EXPECT_EQ(window.GetPage(), 0);
    });
}

TEST_F(SelectCharTest, RenameOpensTheRenameWindowAndTakesTheAnsweredName) {
    Run({Char(7, 0, "tove")}, [&](UINewSelectCharWnd& window) {
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdRename, 0, 0, 0);
        auto* rename = dynamic_cast<UIChangeNameWnd*>(g_windowMgr.GetWindow(WID_CHANGENAMEWND));
        ASSERT_NE(rename, nullptr);
        EXPECT_EQ(rename->GetRecord().charId, 7);
        SLoginSession& session = g_gameState.m_loginSession;
        // The answer names the character it is for. With 8 and the selected character 7, the
        // command must leave the shown name as it is.
        session.renameCharId = 8;
        session.renameName = "other";
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdRenamed, 0, 0, 0);
        EXPECT_EQ(selectchartest::DetailText(window, 0), "tove") << "an answer for another character";
        session.renameCharId = 7;
        // The length of 13 counts the eight letters, the zero and the four letters after it;
        // without it the string would already end at the zero and the cut would not be tested.
        session.renameName = std::string("Tovelina\0rest", 13);
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdRenamed, 0, 0, 0);
        EXPECT_EQ(selectchartest::DetailText(window, 0), "Tovelina");
        // The record itself is checked as well as the shown text, since other windows and later
        // selections read the name from there.
        EXPECT_EQ(UINewSelectCharWnd::FindChar(0)->name, "Tovelina") << "the name ends at its first zero";
    });
}

// The window's own requests on the wire to a scripted character server.
class SelectCharWireTest : public SelectCharTest {
protected:
    void SetUp() override {
        SelectCharTest::SetUp();
        // The key object is dropped before connecting. The tests compare packet ids as plain
        // numbers, and ids altered by a key would not match.
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    // The connection is closed before the server goes, and the network is shut down after both, in
    // the reverse order of SetUp.
    void TearDown() override {
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        SelectCharTest::TearDown();
    }
    std::string Sent() {
        // Without the flush, bytes still waiting in the connection would be missed and a test
        // would see an empty string.
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(SelectCharWireTest, ReservationAndItsCancelGoToTheServer) {
    std::string reserve;
    std::string cancel;
    std::string empty;
    // The ids have four different bytes each, so a wrong byte order or a shortened id shows up in
    // the comparison.
    CHARACTER_INFO reserved = Char(0x0A0B0C0D, 1, "jellop");
    reserved.deleteTime = static_cast<std::int64_t>(std::time(nullptr)) + 600;
    Run({Char(0x01020304, 0, "tove"), reserved}, [&](UINewSelectCharWnd& window) {
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdReserveDelete, 0, 0, 0);
        // The bytes are collected after each command, which keeps the three results apart.
        reserve = Sent();
        selectchartest::Marker(window, 1)->OnLBtnDown(5, 5);
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdCancelReserve, 0, 0, 0);
        cancel = Sent();
        selectchartest::Marker(window, 2)->OnLBtnDown(5, 5);
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdReserveDelete, 0, 0, 0);
        empty = Sent();
    });
    // Packet 0x0827 followed by the id 0x01020304, both with the low byte first. The cancel below
    // is 0x082B with the other character's id in the same form.
    EXPECT_EQ(reserve, std::string("\x27\x08\x04\x03\x02\x01", 6));
    EXPECT_EQ(cancel, std::string("\x2B\x08\x0D\x0C\x0B\x0A", 6));
    EXPECT_EQ(empty, "") << "an empty slot reserves nothing";
}

TEST_F(SelectCharWireTest, TheSlotServicesMenuOffersWhatTheSlotAllows) {
    struct Case {
        const char* what;
        std::vector<BYTE> slotValues;
        int moveFrom; // slot taken for a move first, -1 none
        int column;   // right-clicked column of page 0
        std::vector<int> codes;
    };
    CHARACTER_INFO both = Char(7, 0, "tove");
    both.slotMoveCount = 2;
    both.renameCount = 1;
    CHARACTER_INFO plain = Char(8, 1, "jellop");
    // Code 45 takes a character up for a move, 46 puts it down and 47 renames. The last case has
    // slot values of 0, so slot 2 is on the page but not part of the account's slots, and nothing
    // is offered there.
    const Case cases[] = {
        {"moves and renames left", {3, 0, 0, 3, 3}, -1, 0, {45, 47}},
        {"nothing left", {3, 0, 0, 3, 3}, -1, 1, {}},
        {"an empty slot after a take", {3, 0, 0, 3, 3}, 0, 2, {46}},
        {"the taken slot itself", {3, 0, 0, 3, 3}, 0, 0, {47}},
        {"an empty slot beyond the slot total", {0, 0, 0, 0, 0}, 0, 2, {}},
    };
    for (const Case& c : cases) {
        Run(
            {both, plain},
            [&](UINewSelectCharWnd& window) {
                // A menu left from the case before would make the check for a menu window pass or
                // fail for the wrong reason.
                g_windowMgr.DeleteWindow(WID_MENUWND);
                if (c.moveFrom >= 0) {
                    // The slot is part of the command number itself, counted from kCmdPickFirst.
                    window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdPickFirst + c.moveFrom, 0, 0, 0);
                    EXPECT_EQ(window.GetMoveSource(), c.moveFrom);
                }
                selectchartest::Marker(window, c.column)->OnRBtnDown(5, 5);
                auto* mode = dynamic_cast<CLoginMode*>(g_modeMgr.GetCurMode());
                EXPECT_EQ(mode->GetCharMenuCodes(), c.codes) << c.what;
                // An empty list of codes must open no window at all, not an empty menu.
                EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND) != nullptr, !c.codes.empty()) << c.what;
            },
            c.slotValues);
    }
}

TEST_F(SelectCharWireTest, AMoveIsTakenFromTheMenuAndConfirmedToTheServer) {
    CHARACTER_INFO mover = Char(7, 0, "tove");
    // The upper half is set on purpose: a sender that used the whole value, or the wrong half,
    // would not produce the 3 expected at the end.
    mover.slotMoveCount = 0x10003;
    std::string sent;
    // The single answer is for the question that appears when the character is put down; taking it
    // up asks nothing.
    BodyLoginMode::s_answers = {CMD_YES};
    Run({mover},
        [&](UINewSelectCharWnd& window) {
            auto* mode = dynamic_cast<CLoginMode*>(g_modeMgr.GetCurMode());
            selectchartest::Marker(window, 0)->OnRBtnDown(5, 5);
            ASSERT_EQ(mode->GetCharMenuCodes(), std::vector<int>{45});
            // The 0 is the chosen row of the menu and not a code. The menu holds one entry each
            // time, so row 0 means 45 here and 46 further down.
            mode->SendMsg(LM_CHAR_MENU_CHOSEN, 0, 0, 0, 0);
            EXPECT_EQ(window.GetMoveSource(), 0);
            selectchartest::Marker(window, 2)->OnRBtnDown(5, 5);
            ASSERT_EQ(mode->GetCharMenuCodes(), std::vector<int>{46});
            mode->SendMsg(LM_CHAR_MENU_CHOSEN, 0, 0, 0, 0);
            // Once the move is sent, no slot is held any more, so the next right click starts
            // afresh.
            EXPECT_EQ(window.GetMoveSource(), -1);
            sent = Sent();
        },
        {3, 0, 0, 3, 3});
    EXPECT_EQ(BodyLoginMode::s_boxes, std::vector<std::string>{"move?"});
    // Packet 0x08D4, then from slot 0, to slot 2 and the count 3, two bytes each. The length of 8
    // is given because the text contains zero bytes.
    EXPECT_EQ(sent, std::string("\xD4\x08\x00\x00\x02\x00\x03\x00", 8)) << "the low half of the move count";
}

} // namespace
