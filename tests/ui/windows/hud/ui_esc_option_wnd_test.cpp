// The Esc menu and the rebirth window: the menu's mode, height and buttons from the game
// mode's death flag and the revival check, their commands and the requests they send, the
// save-point question answered in a real message box, and Enter on the rebirth window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "gamedata/item_record.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "net/tes_connection.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/child_windows.h"
#include "support/fake_mode.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "support/sdl_events.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_esc_option_wnd.h"
#include "ui/windows/hud/ui_rebirth_wnd.h"
#include "ui/windows/login_side_fixture.h"
#include "world/world.h"

namespace {

using Esc = UIEscOptionWnd;

// SetUp appends the suffixes a, b and c to each of these ten names, so they stand for thirty
// bitmap files.
const char* const kBases[] = {"esc_01", "esc_02", "esc_03", "esc_04", "esc_05",
                              "esc_06", "esc_07", "esc_08", "esc_09", "esc_10"};

// Fixture for both windows. It supplies the bitmaps, message texts and layout script from the test
// itself, so the expected texts are the ones written here.
class EscMenuTest : public windowtest::LoginSideTest {
protected:
    // The base fixture is set up first, before its helpers are used to write files, load messages
    // and set the script.
    void SetUp() override {
        LoginSideTest::SetUp();
        // One flat colour fills all 100 by 20 pixels. The vector has to match the width and height
        // given to WriteBitmap below, here 2000 values.
        const std::vector<DWORD> pixels(100 * 20, 0xFF806040);
        for (const char* base : kBases) {
            for (const char* look : {"a", "b", "c"}) {
                WriteBitmap(std::string(kUIFolder) + base + look + ".bmp", 100, 20, pixels);
            }
        }
        // Text 1548 is the question that the save-point test expects to find, word for word, in
        // the message box.
        LoadMessages({{1483, "Menu"}, {1548, "Restart at the save point?"}});
        // The script gives the same four numbers for every window id. The width of 280 that the
        // first test expects is not one of them, so it does not come straight from here.
        UseScript("function GetWindowInfo(id) return 300, 200, 10, 10 end");
    }
    // The status icons are a global list, so state 580 from one test would otherwise still be
    // there in the next.
    void TearDown() override {
        g_statusIconList.clear();
        LoginSideTest::TearDown();
    }

    // Puts one identified item into the inventory at the fixed index 2. The caller empties the
    // inventory first, so two calls never compete for that index.
    static void Carry(int itemId) {
        SItemRecord item;
        item.index = 2;
        item.SetItemId(itemId);
        item.count = 1;
        item.identified = 1;
        g_gameState.AddInventoryItem(item, false);
    }

    // The commands of the shown buttons, top to bottom, with their y.
    static std::vector<std::pair<int, int>> Shown(Esc& menu) {
        std::vector<std::pair<int, int>> shown;
        const std::vector<UIBitmapButton*> buttons = testsupport::ChildrenOfType<UIBitmapButton>(menu);
        // Every mode is expected to have the full set of button children. A mode hides the ones it
        // doesn't use instead of leaving them out.
        EXPECT_EQ(buttons.size(), static_cast<std::size_t>(Esc::kButtonCount));
        for (UIBitmapButton* button : buttons) {
            // A negative x marks a hidden button, so these are skipped.
            if (button->GetX() >= 0) {
                shown.emplace_back(button->GetY(), button->GetId());
            }
        }
        // Pairs sort by their first member, so y is put first here and the pairs are turned round
        // afterwards. In the alive menu (22, 360) sorts to the front and is returned as (360, 22).
        std::sort(shown.begin(), shown.end());
        std::vector<std::pair<int, int>> byCommand;
        for (const auto& [y, id] : shown) {
            byCommand.emplace_back(id, y);
        }
        return byCommand;
    }

    // Runs the body in a recording game-side mode; `check` sees every request as it comes.
    std::vector<testsupport::FakeMode::Message>
    InFakeGame(const std::function<void()>& body,
               const std::function<void(const testsupport::FakeMode::Message&)>& check = nullptr) {
        std::vector<testsupport::FakeMode::Message> seen;
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode&) { body(); };
        // The check runs while the request is being delivered, before it is recorded, so it can
        // look at the windows as they are at that moment. All the captures are by reference, which
        // holds because Run is over before this function returns.
        script.onMessage = [&](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) {
            if (check) {
                check(m);
            }
            seen.push_back(m);
        };
        // The manager is reset and the fake modes are installed before Run. They are removed again
        // afterwards, so that later tests do not get them.
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_GAME, "plain.rsw");
        testsupport::ClearFakeModes();
        return seen;
    }
};

// Each case prepares the death flag, inventory, status icons and map type, then makes the menu and
// compares what it chose. The layout follows from the number of shown buttons: they start at y 22
// and stand 23 apart, and the height is 23 per button plus 24. Six buttons give 162, three give 93
// and two give 70.
TEST_F(EscMenuTest, ModeHeightAndButtonsFollowDeathAndTheRevivalCheck) {
    struct Case {
        const char* what;
        bool dead;
        bool state580;
        int item;
        std::int16_t mapType; // the map-type notice of the map, 0: none
        int mode;
        int height;
        std::vector<std::pair<int, int>> buttons;
    };
    // The cases pair items with map types on purpose. Item 6316 allows revival on a map of type 3,
    // while the items carried on types 5, 8 and 19 do not help there. State 580 does allow it on
    // type 5, where item 7621 is refused.
    const Case cases[] = {
        {"alive",
         false,
         false,
         0,
         0,
         Esc::kAlive,
         162,
         {{360, 22}, {357, 45}, {358, 68}, {359, 91}, {240, 114}, {174, 137}}},
        {"dead without a way to revive", true, false, 0, 0, Esc::kDead, 70, {{361, 22}, {174, 45}}},
        {"dead holding 6316 on a map without restrictions",
         true,
         false,
         6316,
         3,
         Esc::kDeadRevivable,
         93,
         {{342, 22}, {361, 45}, {174, 68}}},
        {"dead holding 7621 on a versus map", true, false, 7621, 5, Esc::kDead, 70, {{361, 22}, {174, 45}}},
        {"dead holding 6833 on a guild-war map", true, false, 6833, 8, Esc::kDead, 70, {{361, 22}, {174, 45}}},
        {"dead holding 6293 on a map of type 19", true, false, 6293, 19, Esc::kDead, 70, {{361, 22}, {174, 45}}},
        {"dead in state 580 on a versus map",
         true,
         true,
         0,
         5,
         Esc::kDeadRevivable,
         93,
         {{342, 22}, {361, 45}, {174, 68}}},
        {"dead holding another item", true, false, 501, 0, Esc::kDead, 70, {{361, 22}, {174, 45}}},
    };
    for (const Case& c : cases) {
        // Both lists are global and outlive a case, so each case starts by emptying them.
        g_statusIconList.clear();
        g_gameState.ClearInventory();
        if (c.state580) {
            g_statusIconList.push_back({580, {}});
        }
        if (c.item != 0) {
            Carry(c.item);
        }
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            // This flag is what the menu takes for death. It is set before the menu is made,
            // because the mode is read right after creation.
            mode.m_inputLocked = c.dead ? 1 : 0;
            ASSERT_NE(mode.GetWorld(), nullptr);
            if (c.mapType != 0) {
                // The map type arrives the way the server would send it: the notice is built as
                // packet 0x1D6 with a 16-bit value, placed in the connection's received data and
                // then dispatched. It has to be handled before the menu is made. With type 0 no
                // notice is sent at all.
                std::vector<BYTE> notice = testsupport::PacketBuilder(0x1D6).I16(c.mapType).Build();
                GetConnection().Unreceive(static_cast<int>(notice.size()), notice.data());
                mode.DispatchPackets();
            }
            auto* menu = dynamic_cast<Esc*>(g_windowMgr.MakeWindow(WID_ESCOPTIONWND));
            ASSERT_NE(menu, nullptr) << c.what;
            EXPECT_EQ(menu->GetMode(), c.mode) << c.what;
            EXPECT_EQ(menu->GetHeight(), c.height) << c.what;
            EXPECT_EQ(menu->GetWidth(), 280) << c.what;
            EXPECT_EQ(Shown(*menu), c.buttons) << c.what;
            // Removes the menu so that the next case makes a new one under its own conditions.
            g_windowMgr.DeleteWindow(WID_ESCOPTIONWND);
        });
    }
}

// Each command is sent to a newly made menu. The test then checks whether the menu stayed, which
// window was toggled and exactly which requests reached the mode.
TEST_F(EscMenuTest, CommandsSendTheirRequestsAndCloseOrToggle) {
    struct Case {
        int command;
        int request; // 0: none
        std::intptr_t argument;
        bool menuStays;
        int toggled; // -1: none
    };
    const Case cases[] = {
        {Esc::kClose, 0, 0, false, -1},
        {Esc::kRevive, gamemsg::MM_REQ_292, 0, false, -1},
        {Esc::kCharSelect, MM_RESTART, 1, false, -1},
        {Esc::kDetailLevel, 0, 0, true, WID_DETAILLEVELWND},
        {Esc::kSoundOption, 0, 0, true, WID_OPTIONWND},
        {Esc::kHotKeys, 0, 0, true, WID_HOTKEYWND},
        {Esc::kUnmadeWindow, 0, 0, true, -1},
    };
    for (const Case& c : cases) {
        const auto seen = InFakeGame([&] {
            // Opened beforehand so that the character-selection case can show that this window is
            // closed as well.
            g_windowMgr.MakeWindow(WID_SEEKPARTYWND);
            UIWindow* menu = g_windowMgr.MakeWindow(WID_ESCOPTIONWND);
            ASSERT_NE(menu, nullptr);
            menu->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ESCOPTIONWND) != nullptr, c.menuStays) << c.command;
            if (c.toggled != -1) {
                EXPECT_NE(g_windowMgr.GetWindow(c.toggled), nullptr) << c.command;
                // The menu pointer is still good for a second press, because every case with a
                // toggled window also keeps the menu open.
                menu->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
                EXPECT_EQ(g_windowMgr.GetWindow(c.toggled), nullptr) << "the second press closes " << c.command;
            }
            if (c.command == Esc::kCharSelect) {
                EXPECT_EQ(g_windowMgr.GetWindow(WID_SEEKPARTYWND), nullptr);
            }
            g_windowMgr.DeleteWindow(WID_ESCOPTIONWND);
            g_windowMgr.DeleteWindow(WID_SEEKPARTYWND);
        });
        // Just the message and its first argument are compared. Since the whole list must match,
        // making and deleting the windows may not send requests either.
        std::vector<std::pair<int, std::intptr_t>> requests;
        for (const auto& m : seen) {
            requests.emplace_back(m.message, m.a);
        }
        const std::vector<std::pair<int, std::intptr_t>> expected =
            c.request == 0 ? std::vector<std::pair<int, std::intptr_t>>{}
                           : std::vector<std::pair<int, std::intptr_t>>{{c.request, c.argument}};
        EXPECT_EQ(requests, expected) << c.command;
    }
}

TEST_F(EscMenuTest, QuitClosesTheMenuBeforeTheQuitRequest) {
    // Stays false if the quit request never comes, so a missing request also fails the test.
    bool closedFirst = false;
    const auto seen = InFakeGame(
        [&] { g_windowMgr.MakeWindow(WID_ESCOPTIONWND)->SendMsg(nullptr, UIM_COMMAND, Esc::kQuit, 0, 0, 0); },
        [&](const testsupport::FakeMode::Message& m) {
            // The order can be seen only from inside the request: once the mode has ended, a menu
            // closed too late would look the same.
            if (m.message == MM_REQ_QUIT) {
                closedFirst = g_windowMgr.GetWindow(WID_ESCOPTIONWND) == nullptr;
            }
        });
    // A fatal check, because the next line reads the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, MM_REQ_QUIT);
    EXPECT_TRUE(closedFirst);
}

TEST_F(EscMenuTest, TheSavePointButtonRestartsOnlyOnYes) {
    // Both answers run through the same steps. No must leave the menu open and send nothing, while
    // yes closes it and sends the restart request with argument 0. Character selection sends the
    // same request with argument 1.
    for (const int answer : {CMD_NO, CMD_YES}) {
        PlanAnswers({answer});
        // Drops the question recorded in the previous round, so that exactly one text is expected
        // each time.
        ClearBoxTexts();
        bool stays = false;
        const auto requests = RunInMode(
            [&] {
                UIWindow* menu = g_windowMgr.MakeWindow(WID_ESCOPTIONWND);
                menu->SendMsg(nullptr, UIM_COMMAND, Esc::kSavePoint, 0, 0, 0);
                // Read before the clean-up below, which would remove the menu in either case.
                // After yes the menu pointer must not be used any more.
                stays = g_windowMgr.GetWindow(WID_ESCOPTIONWND) != nullptr;
                g_windowMgr.DeleteWindow(WID_ESCOPTIONWND);
            },
            MODE_GAME);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Restart at the save point?"});
        if (answer == CMD_YES) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].message, MM_RESTART);
            EXPECT_EQ(requests[0].a, 0);
            EXPECT_FALSE(stays);
        } else {
            EXPECT_TRUE(requests.empty());
            EXPECT_TRUE(stays);
        }
    }
}

TEST_F(EscMenuTest, TheEscKeyOpensTheMenuInTheGameMode) {
    g_gameState.m_charId = 4321;
    // The key events are addressed to the main window, so it has to exist before the game mode
    // runs.
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
    gamemodetest::RunInGameMode([&](CGameMode&) {
        for (const bool down : {true, false}) {
            testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, down);
            MSG msg;
            // The queue is emptied after each event, so the press is fully handled before the
            // release is pushed.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&msg);
            }
        }
        auto* menu = dynamic_cast<Esc*>(g_windowMgr.GetWindow(WID_ESCOPTIONWND));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetMode(), Esc::kAlive);
        menu->Invalidate();
        menu->UpdateSurface(0);
        EXPECT_GT(CountDrawn(*menu), 0);
    });
    // A fatal check inside the lambda leaves just the lambda, so the main window is still
    // destroyed here.
    DestroyMainWindow();
}

// The rebirth window closes on each of its five commands, unlike the Esc menu, and sends at most
// one request. Save point and character selection share one request and differ in its argument, 0
// or 1.
TEST_F(EscMenuTest, RebirthCommandsAndEnter) {
    struct Case {
        int command;
        int request;
        std::intptr_t argument;
    };
    const Case cases[] = {
        {UIRebirthWnd::kRevive, gamemsg::MM_REQ_292, 0},
        {UIRebirthWnd::kSavePoint, MM_RESTART, 0},
        {UIRebirthWnd::kCharSelect, MM_RESTART, 1},
        {UIRebirthWnd::kQuit, MM_REQ_QUIT, 0},
        {UIRebirthWnd::kClose, 0, 0},
    };
    for (const Case& c : cases) {
        const auto seen = InFakeGame([&] {
            auto* rebirth = dynamic_cast<UIRebirthWnd*>(g_windowMgr.MakeWindow(WID_REBIRTHWND));
            ASSERT_NE(rebirth, nullptr);
            EXPECT_EQ(rebirth->GetChildren().size(), 5u);
            rebirth->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_REBIRTHWND), nullptr) << c.command;
        });
        if (c.request == 0) {
            EXPECT_TRUE(seen.empty()) << c.command;
        } else {
            ASSERT_EQ(seen.size(), 1u) << c.command;
            EXPECT_EQ(seen[0].message, c.request) << c.command;
            EXPECT_EQ(seen[0].a, c.argument) << c.command;
        }
    }
    // UIM_DEFAULT stands for Enter here. It must give the same request as the character-selection
    // button.
    const auto seen = InFakeGame([&] {
        UIWindow* rebirth = g_windowMgr.MakeWindow(WID_REBIRTHWND);
        rebirth->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, MM_RESTART);
    EXPECT_EQ(seen[0].a, 1) << "Enter is character selection";
}

TEST_F(EscMenuTest, TheAliveMenuMatchesItsPicture) {
    g_gameState.m_charId = 4321;
    // The title bar pieces are not among the fixture's bitmaps, so this test writes its own, 12 by
    // 17 pixels each in one colour.
    for (const char* piece : {"titlebar_left", "titlebar_mid", "titlebar_right"}) {
        WriteBitmap(std::string(kUIFolder) + "basic_interface\\" + piece + ".bmp", 12, 17,
                    std::vector<DWORD>(12 * 17, 0xFFB0C4DE));
    }
    auto* menu = dynamic_cast<Esc*>(g_windowMgr.MakeWindow(WID_ESCOPTIONWND));
    ASSERT_NE(menu, nullptr);
    // The menu is marked for redrawing and drawn before its picture is taken, as the comparison
    // reads what is on its surface. No game mode is started here, and the menu is compared with
    // the alive picture.
    menu->InvalidateAll();
    menu->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*menu),
                                           TESSARAN_FIXTURE_DIR "/ui/esc_option_alive.png", {3, 40, false}));
}

} // namespace
