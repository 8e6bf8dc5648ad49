// The login window driven headless against a recording login mode: the remembered id,
// the field checks, the requests and their order, the button row by service type, and
// that the password never reaches the registry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/ui_login_wnd.h"

namespace {

using windowtest::LoginSideTest;

// WriteSaved and ReadValue both go through this key under HKEY_LOCAL_MACHINE. It has to match the
// key the window uses, or the reads would find nothing.
constexpr char kKey[] = "Software\\Norvale Soft\\Tessaran";

class LoginWndTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        // The tests compare the text of the boxes with these strings, so a box with another
        // message number would fail them.
        LoadMessages({{17, "Quit the game?"}, {18, "Enter at least four characters."}, {314, "Register"}});
    }

    static UILoginWnd* Make() { return dynamic_cast<UILoginWnd*>(g_windowMgr.MakeWindow(WID_LOGINWND)); }

    // Looks at direct children only and returns the first match. Null is a normal answer here: the
    // button row test reads it as "this button was not made".
    static UIWindow* Child(UIWindow* window, int id) {
        for (UIWindow* child : window->GetChildren()) {
            if (child->GetId() == id) {
                return child;
            }
        }
        return nullptr;
    }

    // Puts the registry into the state an earlier run would have left, so it has to be called
    // before Make. The ASSERT inside needs a function that returns void and leaves only this
    // function when it fails.
    static void WriteSaved(DWORD check, const std::string& id) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "CHECKSAVE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&check), sizeof(check));
        std::string value = id;
        // The value always has 51 bytes: a shorter id is padded with zeroes, so "player" becomes 6
        // letters and 45 zeroes, and a longer one is cut.
        value.resize(51, '\0');
        RegSetValueExA(key, "ID", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()), 51);
        RegCloseKey(key);
    }

    static std::string ReadValue(const char* name, DWORD* typeOut = nullptr) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
            return "<no key>";
        }
        BYTE data[128] = {};
        DWORD size = sizeof(data);
        DWORD type = 0;
        const LONG result = RegQueryValueExA(key, name, nullptr, &type, data, &size);
        RegCloseKey(key);
        if (typeOut != nullptr) {
            *typeOut = type;
        }
        // The string is built with its length, so zero bytes are kept. A comparison with a saved
        // id therefore needs the padding to 51 bytes too.
        return result == ERROR_SUCCESS ? std::string(reinterpret_cast<char*>(data), size) : "<none>";
    }
    // The registry file's form of bytes: two hexadecimal digits each, joined by commas.
    static std::string Hex(const std::string& bytes) {
        std::string out;
        char digits[4];
        // The bytes are taken as unsigned, because a negative char would be widened and print as
        // more than two digits. As an example, "hunter22" becomes 68,75,6e,74,65,72,32,32.
        for (unsigned char c : bytes) {
            std::snprintf(digits, sizeof(digits), "%02x", c);
            out += (out.empty() ? "" : ",") + std::string(digits);
        }
        return out;
    }
    static DWORD ReadDword(const char* name) {
        const std::string bytes = ReadValue(name);
        DWORD value = 0xFFFFFFFF;
        // The size check also sorts out the markers, which are 8 and 6 bytes long and so cannot be
        // taken for a DWORD. In those cases the result stays 0xFFFFFFFF, which differs from the 0
        // and 1 the tests expect.
        if (bytes.size() == sizeof(DWORD)) {
            std::memcpy(&value, bytes.data(), sizeof(value));
        }
        return value;
    }
};

TEST_F(LoginWndTest, AFirstStartHasEmptyFieldsAnUntickedBoxAndTheFocusOnTheId) {
    UILoginWnd* login = Make();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->GetWidth(), 280);
    EXPECT_EQ(login->GetHeight(), 120);
    EXPECT_EQ(login->GetIdEdit()->GetText(), "");
    EXPECT_EQ(login->GetPasswordEdit()->GetText(), "");
    EXPECT_EQ(login->GetSaveIdBox()->GetCheck(), 0);
    EXPECT_EQ(g_windowMgr.GetFocus(), login->GetIdEdit());
    EXPECT_EQ(login->GetPasswordEdit()->m_passwordMask, '*');
    EXPECT_EQ(login->GetIdEdit()->m_maxLength, 16);
    EXPECT_EQ(login->GetDefaultCommand(), CMD_CONNECT);
    EXPECT_EQ(login->GetCancelCommand(), WID_NONE) << "Esc does nothing";
    // The marker says that even the key is absent, which is stronger than an empty id.
    EXPECT_EQ(ReadValue("ID"), "<no key>") << "nothing is written at creation";
}

TEST_F(LoginWndTest, ARememberedIdFillsTheIdFieldCutTo50BytesAndTheFocusGoesToThePassword) {
    // Fifty letters and the z fill the 51 bytes completely, so the stored text has no closing zero
    // and its end must come from a length.
    WriteSaved(1, std::string(50, 'a') + "z");
    UILoginWnd* login = Make();
    EXPECT_EQ(login->GetIdEdit()->GetText(), std::string(16, 'a')) << "the field takes 16 bytes of the saved id";
    EXPECT_EQ(login->GetSaveIdBox()->GetCheck(), 1);
    EXPECT_EQ(login->GetPasswordEdit()->GetText(), "");
    EXPECT_EQ(g_windowMgr.GetFocus(), login->GetPasswordEdit());
}

TEST_F(LoginWndTest, AnyCheckValueOtherThanOneLeavesTheIdUnused) {
    // Two is neither off nor on, so it shows that the window compares with 1 and does not just
    // look for a value that is not zero.
    WriteSaved(2, "player");
    UILoginWnd* login = Make();
    EXPECT_EQ(login->GetIdEdit()->GetText(), "");
    EXPECT_EQ(login->GetSaveId(), 0);
}

TEST_F(LoginWndTest, UncheckingTheBoxRewritesTheIdAsZeroesAtOnce) {
    WriteSaved(1, "player");
    UILoginWnd* login = Make();
    // Changing the box is enough to write the registry; no connect or exit follows. The value is
    // overwritten with 51 zeroes and not removed, so no trace of the old id remains in it.
    login->GetSaveIdBox()->SetCheck(0);
    EXPECT_EQ(ReadValue("ID"), std::string(51, '\0'));
    EXPECT_EQ(ReadDword("CHECKSAVE"), 0u);
    EXPECT_EQ(ReadDword("BITWISE"), 1u);
    // Ticking again brings "player" back, so unticking must clear only the saved copy and not the
    // id the window holds.
    login->GetSaveIdBox()->SetCheck(1);
    std::string expected = "player";
    expected.resize(51, '\0');
    EXPECT_EQ(ReadValue("ID"), expected);
    EXPECT_EQ(ReadDword("CHECKSAVE"), 1u);
}

TEST_F(LoginWndTest, ShortFieldsAreRefusedWithMessage18AndNothingGoesToTheMode) {
    struct Case {
        const char* id;
        const char* password;
    };
    // The first case has only the password too short, the second only the id, and the third both.
    // The first id has 16 letters, just what the field takes, so it can be compared whole
    // afterwards.
    for (const Case& c : {Case{"abcdefghijklmnop", "abc"}, Case{"abc", "secret12"}, Case{"", ""}}) {
        UILoginWnd* login = nullptr;
        const auto requests = RunInMode([&] {
            login = Make();
            login->GetIdEdit()->SetText(c.id);
            login->GetPasswordEdit()->SetText(c.password);
            login->SendMsg(nullptr, UIM_COMMAND, CMD_CONNECT, 0, 0, 0);
            EXPECT_TRUE(g_windowMgr.IsWindowOpen(login)) << c.id << "/" << c.password;
            EXPECT_EQ(login->GetIdEdit()->GetText(), c.id) << "the texts stay";
        });
        EXPECT_TRUE(requests.empty()) << c.id << "/" << c.password;
        // Calling back() on an empty list is undefined, so the list is checked with an ASSERT
        // first.
        ASSERT_FALSE(BoxTexts().empty());
        EXPECT_EQ(BoxTexts().back(), "Enter at least four characters.");
        // Closes this round's window, so that the next Make starts without one.
        g_windowMgr.Reset();
    }
}

TEST_F(LoginWndTest, ConnectHandsOverPasswordAndIdThenStartsAndThePasswordIsWipedAndNeverSaved) {
    UILoginWnd* login = nullptr;
    const auto requests = RunInMode([&] {
        login = Make();
        login->GetSaveIdBox()->SetCheck(1);
        login->GetIdEdit()->SetText("player01");
        login->GetPasswordEdit()->SetText("hunter22");
        // Enter in the password field connects.
        login->GetPasswordEdit()->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        // The window is only marked for deletion at this point, so its password field can still be
        // read to see that it was emptied.
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(login));
        EXPECT_EQ(login->GetPasswordEdit()->GetText(), "");
    });
    // The order matters: the password and the account have to be with the mode before the request
    // that starts the login.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].message, LM_SET_PASSWORD);
    EXPECT_EQ(requests[0].text, "hunter22");
    EXPECT_EQ(requests[1].message, LM_SET_ACCOUNT);
    EXPECT_EQ(requests[1].text, "player01");
    EXPECT_EQ(requests[2].message, LM_START_LOGIN);
    std::string id = "player01";
    id.resize(51, '\0');
    EXPECT_EQ(ReadValue("ID"), id) << "the id is remembered";
    // The file is read as it lies on disk, because a query through the registry calls would show
    // only the values asked for by name and not a password written somewhere else.
    std::ifstream file(platform::GetRegistryFile(), std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    // This search has to succeed for the two below to mean anything. An empty or wrong file would
    // hold no password either.
    EXPECT_NE(all.str().find(Hex("player01")), std::string::npos) << "the file is the one written";
    EXPECT_EQ(all.str().find("hunter22"), std::string::npos) << "the password is not";
    EXPECT_EQ(all.str().find(Hex("hunter22")), std::string::npos) << "not even as bytes";
}

TEST_F(LoginWndTest, ThePasswordFieldGivesTheReplayRecorderNothing) {
    UILoginWnd* login = Make();
    // The field does hold the text; only the two accessors checked below answer as if it were
    // empty.
    login->GetPasswordEdit()->SetText("hunter22");
    EXPECT_EQ(login->GetPasswordEdit()->GetEditTextLength(), 0);
    EXPECT_STREQ(login->GetPasswordEdit()->GetEditText(), "");
}

TEST_F(LoginWndTest, ExitAsksAndQuitsOnlyOnYes) {
    for (int answer : {CMD_NO, CMD_YES}) {
        // The answer is planned before the exit command is sent, because the box asks and gets its
        // answer while that command runs.
        PlanAnswers({answer});
        UILoginWnd* login = nullptr;
        const auto requests = RunInMode([&] {
            login = Make();
            login->SendMsg(nullptr, UIM_COMMAND, CMD_EXIT, 0, 0, 0);
            EXPECT_EQ(g_windowMgr.IsPendingDelete(login), answer == CMD_YES);
        });
        EXPECT_EQ(BoxTexts().back(), "Quit the game?");
        EXPECT_EQ(MessagesOf(requests), answer == CMD_YES ? std::vector<int>{LM_QUIT} : std::vector<int>{});
        // Both answers leave a 0 in the registry. Had nothing been written, ReadDword would give
        // 0xFFFFFFFF.
        EXPECT_EQ(ReadDword("CHECKSAVE"), 0u) << "exit saves the account first";
        g_windowMgr.Reset();
    }
}

TEST_F(LoginWndTest, BackReturnsToTheAccountServersAndReplayPreparesTheFileList) {
    g_gameState.m_accountId = 2000123;
    const auto requests = RunInMode([&] {
        UILoginWnd* login = Make();
        // The window stays open after this command, so the same window can take the replay command
        // next.
        login->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        EXPECT_TRUE(g_windowMgr.IsWindowOpen(login)) << "back leaves the closing to the mode";
        login->SendMsg(nullptr, UIM_COMMAND, CMD_REPLAY, 0, 0, 0);
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(login));
    });
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].message, LM_CANCEL_LOGIN);
    EXPECT_EQ(requests[0].a, 0);
    EXPECT_EQ(requests[0].b, 0);
    EXPECT_EQ(requests[1].message, LM_REPLAY);
    // The file list is made ready for the account that was in the game state when the command
    // came.
    EXPECT_EQ(GetReplayFileList()->m_accountId, 2000123);
    // The file list and the replay manager are shared objects that outlast the window, so they are
    // removed here and the next test starts without them.
    DestroyReplayFileList();
    DestroyReplayMgr();
}

TEST_F(LoginWndTest, TheButtonRowFollowsTheServiceTypeAndTheIntroMovie) {
    // The movie is looked for one folder above the current one.
    const std::string game = m_folder.Path() + "/game";
    std::filesystem::create_directories(game);
    testsupport::ScopedCurrentDir inGame(game);
    struct Case {
        DWORD serviceType;
        bool movie;
        bool register_;
        bool intro;
    };
    // Types 1 and 12 get neither button even with the movie there, while 0 and 14 get the register
    // button. The intro button needs both the right type and the movie, as the two cases of type 0
    // show.
    for (const Case& c : {Case{1, true, false, false}, Case{0, false, true, false}, Case{0, true, true, true},
                          Case{14, true, true, true}, Case{12, true, false, false}}) {
        g_clientInfo.ServiceType = c.serviceType;
        // The movie has to be in place or gone before Make, since the row of buttons is checked
        // right after the window is made. Removing a file that is not there is no error.
        if (c.movie) {
            m_folder.Write("intro.bik", "movie");
        } else {
            std::filesystem::remove(m_folder.File("intro.bik"));
        }
        UILoginWnd* login = Make();
        EXPECT_EQ(Child(login, CMD_REGISTER) != nullptr, c.register_) << c.serviceType << " " << c.movie;
        EXPECT_EQ(Child(login, CMD_INTRO) != nullptr, c.intro) << c.serviceType << " " << c.movie;
        UIWindow* back = Child(login, CMD_CANCEL);
        ASSERT_NE(back, nullptr);
        // The window is 280 wide, so x = 434 lies beyond its right edge. The message moves the
        // button 200 to the left, to 234.
        EXPECT_EQ(back->GetX(), 434) << "outside the window until asked";
        login->SendMsg(nullptr, UIM_SHOWCANCEL, 0, 0, 0, 0);
        EXPECT_EQ(back->GetX(), 234);
        EXPECT_EQ(back->GetY(), 96);
        EXPECT_EQ(login->GetExitButton()->GetShow(), 0) << "the back button takes the exit button's place";
        g_windowMgr.Reset();
    }
}

} // namespace
