// The rename dialog: the name checks as a table of names and the boxes they raise, the
// display-width test in code page 949 without touching the process's code page, the
// confirmation answered yes (the request on the wire and the pending change) and no.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/forbidden_word_filter.h"
#include "locale/client_info.h"
#include "modes/login/login_records.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "platform/win32/code_page.h"
#include "state/game_state.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_change_name_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

// "가" in code page 949.
const std::string kHangul = "\xB0\xA1";

// Builds names of a set byte length: 12 copies of the two-byte kHangul make 24 bytes. A count of
// zero or less gives an empty string.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

class ChangeNameTest : public windowtest::LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadMessages({{20, "forbidden"},
                      {21, "too short"},
                      {199, "blank at an end"},
                      {531, "too long"},
                      {1213, "Rename to %s?"},
                      {2018, "letters only"},
                      {2812, "tagged"}});
        m_env.WriteData("manner.txt", "villain\r\n");
        // The filter is a process-wide object. It is loaded here with the single word villain and
        // reset in TearDown, so later tests do not inherit it.
        ASSERT_TRUE(g_forbiddenWordFilter.Load("manner.txt"));
        // The cases change the service type, so the value found here is kept for TearDown to
        // restore.
        m_oldService = g_clientInfo.ServiceType;
        g_gameState.m_loginSession.renameCharId = 0; // earlier tests may have asked a rename
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    void TearDown() override {
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        g_clientInfo.ServiceType = m_oldService;
        g_forbiddenWordFilter.Reset();
        LoginSideTest::TearDown();
    }
    std::string Sent() {
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }

    UIChangeNameWnd* Open() {
        auto* window = dynamic_cast<UIChangeNameWnd*>(g_windowMgr.MakeWindow(WID_CHANGENAMEWND));
        if (window != nullptr) {
            CHARACTER_INFO record;
            record.charId = 0x01020304;
            record.name = "Oldname";
            // The record's address travels as an integer in the message. The record is a local
            // variable, so the window has to copy it during the call; the tests read GetRecord
            // after this function has returned.
            window->SendMsg(nullptr, UIChangeNameWnd::kSetRecordMsg, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        }
        return window;
    }

    // Types the name and presses OK in the login mode; the boxes shown come back.
    std::vector<std::string> Submit(UIChangeNameWnd& window, const std::string& name) {
        window.GetNameEdit()->SetText(name.c_str());
        ClearBoxTexts();
        // The command runs inside a mode because the name checks raise message boxes. Answers to a
        // confirmation have to be planned with PlanAnswers before this is called.
        RunInMode([&] { window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0); });
        return BoxTexts();
    }

    DWORD m_oldService = 0;
    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(ChangeNameTest, TheRecordIsCopiedAndItsNameShown) {
    UIChangeNameWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetRecord().charId, 0x01020304);
    EXPECT_EQ(window->GetNameEdit()->GetText(), "Oldname");
    // The edit takes 24 bytes, one more than a valid name may have, so the check on OK is what
    // refuses a name of full length.
    EXPECT_EQ(window->GetNameEdit()->m_maxLength, 24);
    EXPECT_EQ(g_windowMgr.GetFocus(), window->GetNameEdit());
}

TEST_F(ChangeNameTest, OpeningForACharacterReplacesAnOpenWindow) {
    CHARACTER_INFO first;
    first.charId = 11;
    first.name = "Firstone";
    UIChangeNameWnd* window = UIChangeNameWnd::OpenFor(first);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CHANGENAMEWND), window);
    EXPECT_EQ(window->GetNameEdit()->GetText(), "Firstone");
    CHARACTER_INFO second;
    second.charId = 22;
    second.name = "Secondone";
    UIChangeNameWnd* again = UIChangeNameWnd::OpenFor(second);
    ASSERT_NE(again, nullptr);
    // The second call does not fill the open window again: it makes another one, and the manager
    // then knows the new one under the same id.
    EXPECT_NE(again, window) << "the open window gives way to a new one";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CHANGENAMEWND), again);
    EXPECT_EQ(again->GetRecord().charId, 22);
    EXPECT_EQ(again->GetNameEdit()->GetText(), "Secondone");
}

// The limit is a width below 24: 11 double-byte characters and a letter come to 23 and pass, 12
// come to 24 and fail. Too long, tagged and non-ASCII names also empty the edit, while the other
// refusals leave the text to be corrected.
TEST_F(ChangeNameTest, NamesAreCheckedInOrder) {
    struct Case {
        const char* what;
        std::string name;
        DWORD service;
        // The boxes are compared in order. A name can raise two, as a forbidden word with a
        // leading blank does, and the town and [GM names are refused with no box at all.
        std::vector<std::string> boxes; // the confirmation is answered no
        bool editEmptied;
    };
    const Case cases[] = {
        {"23 single bytes", std::string(23, 'a'), 0, {"Rename to " + std::string(23, 'a') + "?"}, false},
        {"24 single bytes", std::string(24, 'a'), 0, {"too long"}, true},
        {"12 double-byte characters", Repeat(kHangul, 12), 0, {"too long"}, true},
        {"11 double-byte characters and a letter",
         Repeat(kHangul, 11) + "a",
         0,
         {"Rename to " + Repeat(kHangul, 11) + "a?"},
         false},
        {"a tag", "<ITEM>Red", 0, {"tagged"}, true},
        {"non-ASCII on service type 1", Repeat(kHangul, 3), 1, {"letters only"}, true},
        {"three bytes", "abc", 0, {"too short"}, false},
        {"a forbidden word", "xVillainx", 0, {"forbidden"}, false},
        {"a forbidden word and a blank", " villain", 0, {"forbidden", "blank at an end"}, false},
        {"a blank at the start", " Abcd", 0, {"blank at an end"}, false},
        {"a blank at the end", "Abcd ", 0, {"blank at an end"}, false},
        {"the town name", "Norvale", 0, {}, false},
        {"the town name lower-cased", "xnorvalex", 0, {}, false},
        {"x[GM", "x[GM", 0, {}, false},
        {"[GMx", "[GMx", 0, {}, false},
        {"xyz[gm passes", "xyz[gm", 0, {"Rename to xyz[gm?"}, false},
    };
    UIChangeNameWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Clears out what the connection sent earlier, so the empty result after the loop speaks for
    // these cases alone.
    Sent();
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        // Answering no keeps the dialog open, which lets one window run through the whole table.
        PlanAnswers({CMD_NO});
        EXPECT_EQ(Submit(*window, c.name), c.boxes) << c.what;
        EXPECT_EQ(window->GetNameEdit()->GetText().empty(), c.editEmptied) << c.what;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHANGENAMEWND), window) << c.what;
    }
    EXPECT_EQ(Sent(), "") << "nothing is sent without a yes";
    EXPECT_EQ(g_gameState.m_loginSession.renameCharId, 0);
}

TEST_F(ChangeNameTest, YesSendsTheRequestAndKeepsThePendingChange) {
    UIChangeNameWnd* window = Open();
    ASSERT_NE(window, nullptr);
    Sent();
    PlanAnswers({CMD_YES});
    EXPECT_EQ(Submit(*window, "Newname"), std::vector<std::string>{"Rename to Newname?"});
    // The id bytes FC 08 are followed by the character id 0x01020304, low byte first, so it reads
    // 04 03 02 01. The length is given explicitly, as these are raw bytes and not text.
    std::string expected("\xFC\x08\x04\x03\x02\x01", 6);
    // The name field is 24 bytes: 7 letters and 17 zeros, which makes the packet 30 bytes in all.
    expected += "Newname" + std::string(24 - 7, '\0');
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(g_gameState.m_loginSession.renameCharId, 0x01020304);
    // The id and the new name are kept in the login session, so that the change can be completed
    // after the dialog is gone.
    EXPECT_EQ(g_gameState.m_loginSession.renameName, "Newname");
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CHANGENAMEWND), nullptr) << "the dialog goes";
}

TEST_F(ChangeNameTest, TheWidthTestLeavesTheProcessCodePageAlone) {
    // The process is put on another code page than 949, so a width test that switched it and did
    // not switch back would show up in GetACP below.
    platform::SetServiceCodePage(1252);
    const struct {
        std::string name;
        bool below;
    } cases[] = {{"abc", true},
                 {Repeat(kHangul, 12), false},
                 {Repeat(kHangul, 11) + "a", true},
                 {std::string(23, 'z'), true},
                 {std::string(24, 'z'), false}};
    for (const auto& c : cases) {
        // The comparison is strict: a width of 23 is below 24, and a width of 24 is not.
        EXPECT_EQ(UIChangeNameWnd::IsNameLengthBelow(c.name.c_str(), 24), c.below) << c.name;
    }
    EXPECT_EQ(GetACP(), 1252u);
    // Sets code page 949 again, so that the 1252 chosen above does not carry over into later
    // tests.
    platform::SetServiceCodePage(949);
}

} // namespace
