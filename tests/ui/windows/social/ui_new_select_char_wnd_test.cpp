// The character-selection window inside a running login mode that holds the records: its
// pages and slots, the stored slot, selection by the markers and the arrows, the details
// of the selected character, entering the game, the refusals, and the close button.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "modes/login/login_mode.h"
#include "platform/win32/win_registry.h"
#include "support/temp_dir.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"

namespace {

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
        record.attributes[i] = static_cast<BYTE>(i + 1);
    }
    return record;
}

// The login mode, current in the mode manager, runs the test's body in its first frame and
// notes the messages it is sent; modal boxes are answered OK, their texts noted.
class BodyLoginMode : public CLoginMode {
public:
    static std::function<void(BodyLoginMode&)> s_body;
    static std::vector<std::string> s_boxes;
    static std::vector<std::pair<int, std::intptr_t>> s_messages;

    int Run() override {
        s_body(*this);
        g_modeMgr.Quit();
        return 1;
    }
    void OnUpdate() override {
        if (auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow())) {
            s_boxes.push_back(box->GetShownText());
            box->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        }
    }
    int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override {
        if (message != LM_GET_CHAR_BY_SLOT) {
            s_messages.emplace_back(message, a);
        }
        return CLoginMode::SendMsg(message, a, b, c, d);
    }
};

std::function<void(BodyLoginMode&)> BodyLoginMode::s_body;
std::vector<std::string> BodyLoginMode::s_boxes;
std::vector<std::pair<int, std::intptr_t>> BodyLoginMode::s_messages;

CMode* MakeBodyMode(int type) { return type == MODE_LOGIN ? new BodyLoginMode() : nullptr; }

class SelectCharTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        RegisterSocialWindowClasses();
        m_oldRegistry = platform::GetRegistryFile();
        platform::SetRegistryFile(m_folder.Path() + "/registry.ini");
        g_gameState.m_loginSession = SLoginSession();
        g_gameState.m_loginSession.sessionSex = 1;
        LoadMessages({{823, "blocked: %s"}, {2797, "no character"}});
        BodyLoginMode::s_boxes.clear();
        BodyLoginMode::s_messages.clear();
    }
    void TearDown() override {
        g_modeMgr.Reset();
        BodyLoginMode::s_body = nullptr;
        platform::SetRegistryFile(m_oldRegistry);
        WindowMgrTest::TearDown();
    }

    // The window made as the login mode makes it, with these records and slot values.
    void Run(const std::vector<CHARACTER_INFO>& chars, const std::function<void(UINewSelectCharWnd&)>& body,
             std::vector<BYTE> slotValues = {0, 0, 0, 0, 0}) {
        for (std::size_t i = 0; i < 5; ++i) {
            g_gameState.m_loginSession.slotValues[i] = slotValues[i];
        }
        g_gameState.m_loginSession.charCount = static_cast<int>(chars.size());
        BodyLoginMode::s_body = [&](BodyLoginMode& mode) {
            mode.SetChars(chars);
            auto* window = dynamic_cast<UINewSelectCharWnd*>(g_windowMgr.MakeWindow(WID_NEWSELECTCHARWND));
            ASSERT_NE(window, nullptr) << "the factory makes the window of its class";
            body(*window);
        };
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(&MakeBodyMode);
        g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    }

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
        DWORD value = 0xDEAD;
        DWORD size = sizeof(value);
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            RegQueryValueExA(key, "CURSLOT", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(key);
        }
        return value;
    }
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
    const Case cases[] = {
        {"one character, no slot values", {0, 0, 0, 0, 0}, {Char(7, 0, "tove")}, 1, false, true},
        {"groups of 3, no character", {3, 0, 0, 3, 3}, {}, 1, true, false},
        {"groups of 0, a character in slot 4", {0, 0, 0, 0, 0}, {Char(7, 4, "tove")}, 2, true, false},
        {"groups of 6 and 3", {6, 3, 0, 9, 9}, {Char(7, 0, "tove")}, 3, false, true},
    };
    for (const Case& c : cases) {
        Run(
            c.chars,
            [&](UINewSelectCharWnd& window) {
                EXPECT_EQ(window.GetPageCount(), c.pages) << c.what;
                EXPECT_EQ(window.GetSlotCount(), c.pages * 3) << c.what;
                EXPECT_EQ(window.HasPageArrows(), c.pages >= 2) << c.what;
                for (int page = 0; page < c.pages; ++page) {
                    EXPECT_EQ(window.GetPageBall(page)->IsDisabled(), page == 0) << c.what << " ball " << page;
                }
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
        EXPECT_STREQ(window.GetDetailText(0), "tove");
        UISlotBitmap* third = window.GetMarker(2);
        third->OnLBtnDown(5, 5);
        EXPECT_EQ(window.GetSlotInPage(), 2);
        EXPECT_EQ(window.GetSelectedSlot(), 2);
        EXPECT_EQ(g_gameState.m_loginSession.chosenSlot, 2) << "the login mode sends this slot";
        EXPECT_STREQ(window.GetDetailText(0), "jellop");
        EXPECT_STREQ(window.GetDetailText(2), "12");
        EXPECT_STREQ(window.GetDetailText(3), "3456");
        EXPECT_STREQ(window.GetDetailText(4), "80");
        EXPECT_STREQ(window.GetDetailText(5), "25");
        EXPECT_STREQ(window.GetDetailText(6), "1");
        EXPECT_STREQ(window.GetDetailText(11), "6");
        EXPECT_EQ(third->GetState(), 0) << "the pressed marker shows its mark";
        EXPECT_EQ(window.GetMarker(0)->GetState(), 1) << "the others hide theirs";
        EXPECT_EQ(StoredCurSlot(), 2u);
        // An empty slot: no details, OK disabled.
        window.GetMarker(1)->OnLBtnDown(5, 5);
        EXPECT_STREQ(window.GetDetailText(0), "");
        EXPECT_TRUE(window.GetOkButton()->IsDisabled());
        EXPECT_NE(window.GetOkButton()->GetShow(), 0) << "a disabled OK still shows, in its disabled look";
        window.GetMarker(0)->OnLBtnDown(5, 5);
        EXPECT_FALSE(window.GetOkButton()->IsDisabled());
        EXPECT_NE(window.GetOkButton()->GetShow(), 0);
    });
}

TEST_F(SelectCharTest, PreviousAndNextWrapAroundThePages) {
    Run({Char(7, 4, "tove")}, [&](UINewSelectCharWnd& window) {
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgPrevSlot, 0, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 5) << "before slot 0 of page 0 comes the last slot of the last page";
        EXPECT_EQ(window.GetPage(), 1);
        EXPECT_TRUE(window.GetPageBall(1)->IsDisabled());
        EXPECT_FALSE(window.GetPageBall(0)->IsDisabled());
        EXPECT_NE(window.GetPageBall(1)->GetShow(), 0) << "the current page's ball shows filled";
        EXPECT_NE(window.GetPageBall(0)->GetShow(), 0);
        window.SendMsg(nullptr, UINewSelectCharWnd::kMsgNextSlot, 0, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 0) << "after the last slot comes slot 0 of page 0";
        window.SendMsg(nullptr, UIM_COMMAND, UINewSelectCharWnd::kCmdNextPage, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedSlot(), 1) << "the right arrow steps one slot";
        EXPECT_EQ(StoredCurSlot(), 1u);
    });
}

TEST_F(SelectCharTest, OkEntersTheGameWithTheSelectedCharacter) {
    Run({Char(7, 0, "tove"), Char(8, 1, "jellop")}, [&](UINewSelectCharWnd& window) {
        window.GetMarker(1)->OnLBtnDown(5, 5);
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_TRUE(window.IsBusy());
    });
    EXPECT_EQ(Requests(), std::vector<int>{LMREQ_CHAR_CHOSEN});
    EXPECT_EQ(g_gameState.m_loginSession.chosenSlot, 1);
    EXPECT_EQ(g_gameState.GetSex(), 1);
    EXPECT_TRUE(BodyLoginMode::s_boxes.empty());
}

TEST_F(SelectCharTest, OkRefusesReservedAndBlockedCharactersAndTheCloseButtonDisconnects) {
    CHARACTER_INFO reserved = Char(7, 0, "tove");
    reserved.deleteTime = static_cast<std::int64_t>(std::time(nullptr)) + 3600;
    Run({reserved}, [&](UINewSelectCharWnd& window) {
        EXPECT_EQ(window.GetView(0).action, UINewSelectCharWnd::kDeletedAction);
        EXPECT_NE(window.GetDeleteButton()->GetShow(), 0) << "a reserved character shows delete";
        EXPECT_TRUE(window.GetDeleteButton()->IsDisabled()) << "until the time has passed";
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_FALSE(window.IsBusy());
    });
    EXPECT_TRUE(Requests().empty()) << "a character reserved for deletion does not enter";

    g_gameState.m_loginSession.blockedChars = {SBlockedChar{7, "under review"}};
    Run({Char(7, 0, "tove")}, [&](UINewSelectCharWnd& window) {
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_FALSE(window.IsBusy());
    });
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(BodyLoginMode::s_boxes, std::vector<std::string>{"blocked: under review"});

    BodyLoginMode::s_messages.clear();
    Run({Char(7, 0, "tove")},
        [&](UINewSelectCharWnd& window) { window.SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0); });
    ASSERT_FALSE(BodyLoginMode::s_messages.empty());
    EXPECT_EQ(BodyLoginMode::s_messages.front().first, LM_DISCONNECT);
}

} // namespace
