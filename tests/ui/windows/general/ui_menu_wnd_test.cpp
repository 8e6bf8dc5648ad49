// The popup menu: slots of entries and separators, the fit, the choice sent to its owner,
// the flip at the screen edges and its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mouse.h"
#include "graphics/dc_bitmap.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_social_ids.h"
#include "support/fake_mode.h"
#include "support/window_picture.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_menu_wnd.h"

namespace {

using windowtest::WindowMgrTest;

constexpr int kModeType = 1;

// The mouse at a screen point, with a button message, through the manager's input pass.
void MenuMouse(int x, int y, UINT message = 0) {
    g_mouse.SetRawPosition(x, y);
    if (message != 0) {
        g_mouse.OnMessage(nullptr, message, 0, 0);
    }
    g_mouse.Update();
    g_windowMgr.ProcessInput();
}

class MenuWndTest : public WindowMgrTest {
protected:
    void TearDown() override {
        g_mouse.Reset();
        testsupport::ClearFakeModes();
        WindowMgrTest::TearDown();
    }

    // Entries "A", a separator, "B", fitted, the owner given unless it is the default.
    static UIMenuWnd* OpenMenu(int owner = UIMenuWnd::kOwnerMode, int key = 0) {
        auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.MakeWindow(WID_MENUWND));
        if (menu == nullptr) {
            return nullptr;
        }
        menu->SendMsg(nullptr, UIM_ADDITEM, reinterpret_cast<std::intptr_t>("A"), 0, 0, 0);
        menu->SendMsg(nullptr, UIMenuWnd::UIM_MENU_SEPARATOR, 0, 0, 0, 0);
        menu->SendMsg(nullptr, UIM_ADDITEM, reinterpret_cast<std::intptr_t>("B"), 0, 0, 0);
        if (owner != UIMenuWnd::kOwnerMode) {
            menu->SendMsg(nullptr, UIMenuWnd::UIM_MENU_SETOWNER, owner, key, 0, 0);
        }
        menu->SendMsg(nullptr, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
        return menu;
    }
};

TEST_F(MenuWndTest, AnEntryTakesTwoSlotsAndASeparatorOneAndTheFitFollowsThem) {
    UIMenuWnd* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSlots(), (std::vector<std::string>{"A", "A", "-", "B", "B"}));
    EXPECT_EQ(menu->GetHeight(), 35);
    // Short texts: at least 20 + 6 pixels wide.
    EXPECT_EQ(menu->GetWidth(), 26);
    ASSERT_NE(menu->GetSurface(), nullptr);
    EXPECT_EQ(menu->GetSurface()->GetHeight(), 35);

    const std::string wide(30, 'M');
    menu->SendMsg(nullptr, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(wide.c_str()), 0, 0, 0);
    menu->SendMsg(nullptr, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    EXPECT_EQ(menu->GetWidth(), UIWindow::GetTextWidth(wide.c_str(), 0, 0, 12) + 6);
    EXPECT_EQ(menu->GetHeight(), 49);

    // Emptied, the menu hit-tests nothing and keeps a surface with rows.
    menu->SendMsg(nullptr, UIM_CLEARLIST, 0, 0, 0, 0);
    menu->SendMsg(nullptr, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    EXPECT_EQ(menu->GetHeight(), 49);
    EXPECT_EQ(menu->HitTestSlot(5, 5), -1);
    menu->OnLBtnUp(5, 5);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), menu);
}

TEST_F(MenuWndTest, AClickOnAnEntryTellsTheModeItsNumberAndClosesAndOtherClicksLeaveItOpen) {
    const struct {
        int x, y;
        int entry; // -1: nothing chosen
    } cases[] = {
        {5, 30, 1},  // slot 4, the lower half of "B": (4 - 1) / 2
        {5, 22, 1},  // slot 3
        {5, 8, 0},   // slot 1
        {5, 0, 0},   // slot 0
        {5, 15, -1}, // the separator
        {5, 36, -1}, // below the menu
        {-1, 5, -1}, // left of it
        {30, 5, -1}, // right of it
    };
    for (const auto& c : cases) {
        const auto messages = testsupport::RunInFakeMode(kModeType, [&](testsupport::FakeMode&) {
            g_windowMgr.Reset();
            UIMenuWnd* menu = OpenMenu();
            ASSERT_NE(menu, nullptr);
            menu->OnLBtnUp(c.x, c.y);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND) == nullptr, c.entry >= 0) << c.x << "," << c.y;
        });
        int picks = 0;
        for (const auto& m : messages) {
            if (m.message == gamemsg::MM_MENU_PICK) {
                ++picks;
                EXPECT_EQ(m.a, c.entry) << c.x << "," << c.y;
            }
        }
        EXPECT_EQ(picks, c.entry >= 0 ? 1 : 0) << c.x << "," << c.y;
    }
}

// A press on "A" held while the pointer slides to "B": the menu stays where it is, the
// hover bar follows, and the release chooses "B".
TEST_F(MenuWndTest, APressSlidToAnotherEntryChoosesItAndLeavesTheMenuInPlace) {
    const auto messages = testsupport::RunInFakeMode(kModeType, [&](testsupport::FakeMode&) {
        g_mouse.Reset();
        UIMenuWnd* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        menu->Move(100, 100);
        MenuMouse(105, 102);
        MenuMouse(105, 102, WM_LBUTTONDOWN);
        EXPECT_EQ(menu->GetHoverSlot(), 0);
        MenuMouse(105, 130);
        EXPECT_EQ(menu->GetX(), 100) << "the pointer does not drag the menu";
        EXPECT_EQ(menu->GetY(), 100);
        EXPECT_EQ(menu->GetHoverSlot(), 4) << "the hover bar follows the held pointer";
        MenuMouse(105, 130, WM_LBUTTONUP);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr) << "a choice closes it";
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    });
    std::vector<int> picks;
    for (const auto& m : messages) {
        if (m.message == gamemsg::MM_MENU_PICK) {
            picks.push_back(static_cast<int>(m.a));
        }
    }
    EXPECT_EQ(picks, std::vector<int>{1}) << "entry B";
}

TEST_F(MenuWndTest, TheChoiceGoesToTheOwnerWindowAndAGoneOwnerOnlyClosesTheMenu) {
    // A placeholder window records what it is sent.
    RegisterWindowClass("UIChooseWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIChooseWnd", 0); });
    UIWindow* owner = g_windowMgr.MakeWindow(WID_CHOOSEWND);
    ASSERT_NE(Placeholder(owner), nullptr);
    const auto messages = testsupport::RunInFakeMode(kModeType, [&](testsupport::FakeMode&) {
        OpenMenu(WID_CHOOSEWND)->OnLBtnUp(5, 30);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
        g_windowMgr.ProcessInput();
        // The owner has gone: the choice reaches nobody, the menu still closes.
        g_windowMgr.DeleteWindow(WID_CHOOSEWND);
        g_windowMgr.ProcessInput();
        OpenMenu(WID_CHOOSEWND)->OnLBtnUp(5, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
        g_windowMgr.ProcessInput();
        // A mini party owner that cannot be found by its slot: the same.
        OpenMenu(UIMenuWnd::kOwnerScriptWindow, 7)->OnLBtnUp(5, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
    });
    ASSERT_EQ(Placeholder(WID_CHOOSEWND), nullptr);
    for (const auto& m : messages) {
        EXPECT_NE(m.message, gamemsg::MM_MENU_PICK) << "the mode is not the owner";
    }
}

TEST_F(MenuWndTest, TheOwnerWindowGetsTheEntryNumber) {
    // A placeholder window records what it is sent.
    RegisterWindowClass("UIChooseWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIChooseWnd", 0); });
    UIWindow* owner = g_windowMgr.MakeWindow(WID_CHOOSEWND);
    ASSERT_NE(Placeholder(owner), nullptr);
    OpenMenu(WID_CHOOSEWND)->OnLBtnUp(5, 30);
    ASSERT_EQ(Placeholder(owner)->CountMessages(UIMenuWnd::UIM_MENU_CHOICE), 1);
    for (const auto& m : Placeholder(owner)->Messages()) {
        if (m.message == UIMenuWnd::UIM_MENU_CHOICE) {
            EXPECT_EQ(m.a, 1);
        }
    }
}

TEST_F(MenuWndTest, NearTheRightOrBottomEdgeTheMenuOpensToTheLeftOrAbove) {
    const struct {
        int x, y, expectX, expectY;
    } cases[] = {
        {100, 100, 100, 100},           {614, 445, 614, 445}, // just fits: 640 - 26, 480 - 35
        {615, 100, 615 - 28, 100},                            // one pixel too far right
        {100, 446, 100, 446 - 37},                            // one pixel too low
        {639, 479, 639 - 28, 479 - 37},                       // the corner
    };
    for (const auto& c : cases) {
        g_windowMgr.Reset();
        SetScreen(640, 480);
        UIMenuWnd* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        menu->Move(c.x, c.y);
        EXPECT_EQ(menu->GetX(), c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(menu->GetY(), c.expectY) << c.x << "," << c.y;
    }
}

TEST_F(MenuWndTest, TheHoverFollowsTheMouseAndTheMenuWithASeparatorDrawsAsItsPicture) {
    // Skin chips of their own: border, background, separator line and hover bar.
    std::vector<DWORD> chips(32 * 8, 0xFF808080);
    chips[6 * 32 + 6] = 0xFF303030;
    chips[2 * 32 + 2] = 0xFFF0F0E0;
    chips[6 * 32 + 14] = 0xFF2040C0;
    chips[2 * 32 + 6] = 0xFFFFE070;
    m_env.WriteData(std::string("texture\\") + kUIFolder + "colorchip.bmp", WriteBmp24(32, 8, chips));
    UIMenuWnd* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const std::string longer = "Trade";
    menu->SendMsg(nullptr, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(longer.c_str()), 0, 0, 0);
    menu->SendMsg(nullptr, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    menu->OnMouseMove(5, 30);
    EXPECT_EQ(menu->GetHoverSlot(), 4);
    menu->OnMouseMove(5, 200);
    EXPECT_EQ(menu->GetHoverSlot(), -1);
    menu->OnMouseHover(5, 44);
    EXPECT_EQ(menu->GetHoverSlot(), 6);
    menu->InvalidateAll();
    menu->UpdateSurface(1);
    const testsupport::Picture picture = testsupport::WindowPicture(*menu);
    ASSERT_FALSE(picture.pixels.empty());
    EXPECT_TRUE(testsupport::MatchesGolden(picture, TESSARAN_FIXTURE_DIR "/ui/popup_menu_separator.png",
                                           {.tolerance = 8, .maxMismatches = 4}));
}

} // namespace
