// The translucent text menu: an empty menu, entries too long, disabled entries and the
// rows under the mouse.
#include <gtest/gtest.h>

#include <string>

#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/social/ui_trans_menu_wnd.h"

namespace {

// Builds menus entry by entry and checks the size they take, the row found under the mouse, the
// value a click chooses and the pixels drawn. Each test opens its own menu. A result of -1 stands
// both for no hovered row and for no chosen value. The menu reports its backdrop as a rectangle
// and a colour for the manager to fill, so its own surface holds just the entries and the hover
// box.
class TransMenuWndTest : public windowtest::WindowMgrTest {
protected:
    static UITransMenuWnd* Open() { return dynamic_cast<UITransMenuWnd*>(g_windowMgr.MakeWindow(WID_TRANSMENUWND)); }
};

TEST_F(TransMenuWndTest, AnEmptyMenuIsOnlyItsBackdropWithNoRowsToHover) {
    UITransMenuWnd* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetWidth(), 30);
    EXPECT_EQ(menu->GetHeight(), 40);
    RECT backdrop{};
    DWORD colour = 0;
    ASSERT_TRUE(menu->GetBackdropRect(&backdrop, &colour));
    EXPECT_EQ(colour, 0x66000000u);
    EXPECT_EQ(backdrop.right - backdrop.left, 30);
    EXPECT_EQ(backdrop.bottom - backdrop.top, 40);
    // The backdrop uses the coordinates of the window's position, so it has to follow a move;
    // before this its size alone was compared.
    menu->Move(50, 60);
    menu->GetBackdropRect(&backdrop, &colour);
    EXPECT_EQ(backdrop.left, menu->GetX());
    EXPECT_EQ(backdrop.top, menu->GetY());
    for (int y : {0, 5, 10, 39}) {
        menu->OnMouseMove(10, y);
        EXPECT_EQ(menu->GetHovered(), -1) << y;
        menu->OnLBtnDown(10, y);
    }
    EXPECT_EQ(menu->GetChosenValue(), -1);
    // Asks for a redraw, so that the count of 0 comes from a draw that ran.
    menu->InvalidateAll();
    menu->UpdateSurface(1);
    EXPECT_EQ(CountDrawn(*menu), 0) << "nothing but the backdrop the manager fills";
}

TEST_F(TransMenuWndTest, TextsPast23CharactersAreRefusedAndTheMenuFitsItsEntries) {
    UITransMenuWnd* menu = Open();
    EXPECT_FALSE(menu->AddItem(std::string(24, 'w'), 1, true));
    EXPECT_TRUE(menu->GetEntries().empty());
    EXPECT_EQ(menu->GetHeight(), 40) << "a refused entry leaves the size";
    EXPECT_TRUE(menu->AddItem(std::string(23, 'w'), 2, true));
    EXPECT_TRUE(menu->AddItem("Sit", 3, false));
    ASSERT_EQ(menu->GetEntries().size(), 2u);
    EXPECT_EQ(menu->GetWidth(), UIWindow::GetTextWidth(std::string(23, 'w').c_str(), 0, 0, 12) + 5);
    // A row is 14 pixels high and the menu adds 10 in all, which gives 38 for two entries.
    EXPECT_EQ(menu->GetHeight(), (2 + 12) * 2 + 10);
    menu->Clear();
    EXPECT_TRUE(menu->GetEntries().empty());
}

TEST_F(TransMenuWndTest, RowsUnderTheMouseAndClicksOnEnabledEntriesOnly) {
    UITransMenuWnd* menu = Open();
    menu->AddItem("Walk", 10, true);
    menu->AddItem("Sit", 20, false);
    menu->AddItem("Wave", 30, true);
    // Rows of 14 pixels from y = 5.
    const struct {
        int y;
        int hovered;
    } rows[] = {{4, -1}, {5, 0}, {18, 0}, {19, 1}, {33, 2}, {46, 2}, {47, -1}, {60, -1}};
    for (const auto& r : rows) {
        // The row is (y - 5) / 14: 18 gives 0, 19 gives 1, 46 gives 2, and 47 gives 3, past the
        // last entry. y = 4 needs its own test, as -1 / 14 truncates to 0.
        menu->OnMouseMove(3, r.y);
        EXPECT_EQ(menu->GetHovered(), r.hovered) << r.y;
    }
    // y = 20 falls in row 1, the disabled "Sit"; y = 35 below falls in row 2, whose value is 30.
    menu->OnLBtnDown(3, 20);
    EXPECT_EQ(menu->GetChosenValue(), -1) << "a disabled entry chooses nothing";
    menu->OnLBtnDown(3, 35);
    EXPECT_EQ(menu->GetChosenValue(), 30);
    // The hovered row is boxed in grey, the disabled text is grey.
    menu->OnMouseMove(3, 5);
    menu->InvalidateAll();
    menu->UpdateSurface(1);
    // y = 8 lies in the hovered row 0 and y = 25 in row 1, which has no box and keeps the
    // background there. The mask drops the top byte of the pixel.
    EXPECT_EQ(PixelAt(*menu, menu->GetWidth() - 1, 8) & 0xFFFFFF, 0xC8C8C8u);
    EXPECT_EQ(PixelAt(*menu, menu->GetWidth() - 1, 25) & 0xFFFFFF, 0xFF00FFu);
}

} // namespace
