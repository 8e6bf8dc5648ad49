// Tab strips, the tab control and the image menu: hit tests, layout, tooltips, drags,
// renames and picks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fixture.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_img_menu.h"
#include "ui/controls/ui_tab.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace {

using buttontest::ButtonFixture;
using testsupport::FakeMode;
using testsupport::RecordingParentWindow;

// A COLORREF holds its bytes as 0x00BBGGRR while the surface pixels read back here are 0x00RRGGBB,
// so each colour needs two constants: red is 0x0000FF when passed to a control and 0x00FF0000 when
// found on the surface.
constexpr COLORREF kRedWord = 0x0000FF;
constexpr DWORD kRedPixel = 0x00FF0000;
constexpr COLORREF kBlueWord = 0xFF0000;
constexpr DWORD kBluePixel = 0x000000FF;
constexpr COLORREF kGreenWord = 0x00FF00;
constexpr DWORD kGreenPixel = 0x0000FF00;

// Measures with the same font size of 12 that the expected extents are built on, so the tests
// state widths relative to the font and do not depend on exact glyph sizes.
int Width(const std::string& text) { return UIWindow::GetTextWidth(text.c_str(), 0, 0, 12); }

// The tabs hang in the fixture's m_parent, which both limits the room for captions and records the
// messages the strip sends.
class TabControlTest : public ButtonFixture {
protected:
    // A control in a parent of the width, set up with the orientation and margin.
    UITabControl* MakeTabs(int parentWidth, int orientation, int margin, bool equal = false, bool rename = false) {
        // The parent's width decides how much room a caption gets, so it is set before any tab is
        // added. A second call in one test resizes the parent of the first strip too.
        m_parent.Resize(parentWidth, 120);
        auto* tabs = AddUnsized<UITabControl>();
        // The 19 is the strip's thickness less one, as the tests find 20. Red fills the selected
        // tab, blue the others, and green draws the lines.
        tabs->Setup(orientation, 19, margin, equal, false, rename, kRedWord, kBlueWord, kGreenWord, 0, 0, 0);
        return tabs;
    }
};

// With empty captions the margin alone makes the extent, so three tabs of 40 are easy to follow.
// Drawn neighbours overlap by one pixel: offsets 0, 39 and 78, total 3 x 40 - 2 = 118.
TEST_F(TabControlTest, NeighbouringTabsShareAPixelAndHitsUseWholeExtents) {
    UITabControl* tabs = MakeTabs(600, UITabControl::kTop, 40);
    EXPECT_EQ(tabs->TabAt(0, 0), -1) << "no tabs";
    for (int i = 0; i < 3; ++i) {
        tabs->AddTab("", "");
    }
    EXPECT_EQ(tabs->GetExtents(), (std::vector<int>{40, 40, 40}));
    EXPECT_EQ(tabs->TabOffset(1), 39);
    EXPECT_EQ(tabs->TabOffset(2), 78);
    EXPECT_EQ(tabs->GetWidth(), 118);
    EXPECT_EQ(tabs->GetHeight(), 20);
    struct Case {
        int x, tab;
    };
    // Hit testing adds up whole extents without the shared pixel, so the borders are at 40, 80 and
    // 120. That is why x 119 still hits tab 2 although the strip is only 118 wide, and why x 39
    // belongs to tab 0 although tab 1 is drawn from there.
    for (const Case& c : {Case{0, 0}, Case{39, 0}, Case{40, 1}, Case{119, 2}, Case{120, -1}}) {
        EXPECT_EQ(tabs->TabAt(c.x, 5), c.tab) << c.x;
    }

    // On a vertical strip the extents run downwards: 30 for the first tab plus 29 for the second,
    // which shares a pixel, while the thickness of 20 becomes the width.
    UITabControl* vertical = MakeTabs(600, UITabControl::kLeft, 30);
    vertical->AddTab("", "");
    vertical->AddTab("", "");
    EXPECT_EQ(vertical->GetWidth(), 20);
    EXPECT_EQ(vertical->GetHeight(), 30 + 29);
    // The x of 500 lies far outside the strip and must not matter; y 30 is the first pixel after
    // the first whole extent.
    EXPECT_EQ(vertical->TabAt(500, 30), 1) << "a vertical strip hits by y";
}

TEST_F(TabControlTest, EqualExtentsFollowTheLongestCaption) {
    UITabControl* tabs = MakeTabs(600, UITabControl::kTop, 6, true);
    tabs->AddTab("a", "");
    tabs->AddTab("a much longer caption", "");
    // The margin of 6 is added once to the longest caption. Adding the second, longer tab also has
    // to widen the first one, so both extents are compared.
    const int longest = Width("a much longer caption") + 6;
    EXPECT_EQ(tabs->GetExtents(), (std::vector<int>{longest, longest}));
}

// The room for a caption is the parent's width divided by the number of tabs, less the margin: 300
// / 2 - 10 = 140 with two tabs and 300 / 3 - 10 = 90 with three. Adding a tab can therefore
// shorten captions that fitted before.
TEST_F(TabControlTest, CaptionsTooWideForTheirShareAreShortenedAndEarlierOnesKeepThemAsTooltips) {
    const std::string wide = "WWWWWWWWWWWWWWWW";
    // The caption must be wider than 90 or the third tab would shorten nothing. It must also fit
    // into 140, which the check after the second tab relies on.
    ASSERT_GT(Width(wide), 90);
    UITabControl* tabs = MakeTabs(300, UITabControl::kTop, 10);
    tabs->AddTab(wide.c_str(), "");
    tabs->AddTab("b", "");
    EXPECT_EQ(tabs->GetCaptions()[0], wide) << "room 140 still holds it";
    tabs->AddTab(wide.c_str(), "");
    // When an existing caption is shortened its full text moves into the empty tooltip, so the
    // user can still read it.
    EXPECT_EQ(tabs->GetTooltips()[0], wide);
    EXPECT_LE(Width(tabs->GetCaptions()[0]), 90);
    EXPECT_EQ(tabs->GetCaptions()[0].substr(tabs->GetCaptions()[0].size() - 3), "...");
    EXPECT_EQ(tabs->GetTooltips()[2], "") << "the new tab gets no tooltip of its own";
    EXPECT_LE(Width(tabs->GetCaptions()[2]), 90);
    // The extent comes from the full caption, so a new tab is wider than its shortened text needs.
    // Code that lays out by extents must not assume that they match the captions shown.
    EXPECT_EQ(tabs->GetExtents()[2], Width(wide) + 10) << "measured before shortening";

    tabs->AddTab("c", "given");
    EXPECT_EQ(tabs->GetTooltips()[3], "given");
    // Tooltips are stored by index beside the captions, so removing tab 0 must move them down as
    // well: the text given to tab 3 is then found at index 2.
    tabs->RemoveTab(0);
    ASSERT_EQ(tabs->GetTooltips().size(), 3u);
    EXPECT_EQ(tabs->GetTooltips()[0], "") << "tab b's";
    EXPECT_EQ(tabs->GetTooltips()[2], "given");
    // An index past the end is ignored, and the three remaining tabs stay.
    tabs->RemoveTab(7);
    EXPECT_EQ(tabs->GetTabCount(), 3);
    // Clearing must empty the tooltips along with the captions. A leftover entry would make the
    // list longer than one after the next tab is added.
    tabs->ClearTabs();
    tabs->AddTab("d", "");
    EXPECT_EQ(tabs->GetTooltips(), (std::vector<std::string>{""}));
}

// A tooltip that only repeats the caption adds nothing, so it is held back. The first tab has
// equal texts and the second has different ones.
TEST_F(TabControlTest, HoverShowsATooltipOnlyWhenItDiffersFromTheCaption) {
    UITabControl* tabs = MakeTabs(600, UITabControl::kTop, 20);
    tabs->Move(10, 10);
    tabs->AddTab("one", "one");
    tabs->AddTab("two", "second tab");
    const auto messages = InMode([&](FakeMode& mode) {
        // The silent tab is tried first, because a balloon left by the other hover would spoil the
        // check that none is shown.
        tabs->OnMouseHover(2, 5);
        EXPECT_FALSE(BalloonOf(mode).shown);
        tabs->OnMouseHover(tabs->TabOffset(1) + 2, 5);
        const auto balloon = BalloonOf(mode);
        EXPECT_EQ(balloon.text, "second tab");
        // The balloon lines up with the start of the tab and not with the pointer, which is 2
        // pixels further in. The 10 comes from the Move above, and the balloon sits 20 above the
        // strip's top.
        EXPECT_EQ(balloon.x, 100 + 10 + tabs->TabOffset(1));
        EXPECT_EQ(balloon.y, 50 + 10 - 20);
    });
    (void)messages;
}

// Checks the two reports a strip sends by itself: a changed tab on each select, and a drag while
// the mouse is captured.
TEST_F(TabControlTest, SelectingReportsEvenAnUnchangedTabAndDragsReportLeftAndUpMoves) {
    UITabControl* tabs = MakeTabs(600, UITabControl::kTop, 40);
    tabs->AddTab("a", "");
    tabs->AddTab("b", "");
    // Drops whatever was recorded while the tabs were added, so the count below covers just the
    // two selects.
    m_parent.ClearMessages();
    tabs->SelectTab(0);
    // Tab 9 does not exist, yet a report still goes out, and it carries tab 0.
    tabs->SelectTab(9);
    ASSERT_EQ(MessagesOf(UIM_TAB_CHANGED).size(), 2u);
    EXPECT_EQ(MessagesOf(UIM_TAB_CHANGED)[1].a, 0);

    tabs->OnMouseMove(100, 5);
    EXPECT_TRUE(MessagesOf(UIM_TAB_DRAG).empty()) << "no drag without the capture";
    // The x of 50 lies in the second extent, 40 to 79, so the press selects tab 1 and takes the
    // capture that later moves depend on.
    tabs->OnLBtnDown(50, 5);
    EXPECT_EQ(tabs->GetSelected(), 1);
    EXPECT_EQ(g_windowMgr.GetCapture(), tabs);
    struct Step {
        int x, y;
        std::size_t reports;
    };
    // The counts are running totals. The first move after the press reports, even to the right.
    // After that a report needs more than 5 pixels left or up from the last reported point: from
    // 60, x 55 is too near and 54 is enough; from (54, 5), x 50 is too near and y -1 is 6 up.
    // Moving right and down to (70, 9) adds nothing.
    for (const Step& s :
         {Step{60, 5, 1}, Step{70, 9, 1}, Step{55, 5, 1}, Step{54, 5, 2}, Step{50, 5, 2}, Step{50, -1, 3}}) {
        tabs->OnMouseMove(s.x, s.y);
        EXPECT_EQ(MessagesOf(UIM_TAB_DRAG).size(), s.reports) << s.x << "," << s.y;
    }
    EXPECT_EQ(MessagesOf(UIM_TAB_DRAG).back().a, 1);
    // The release happens outside the strip, which it still receives thanks to the capture, and it
    // must give the capture back.
    tabs->OnLBtnUp(49, -1);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

// One edit serves the whole strip. It is laid over the tab to rename, 2 pixels in from each end,
// and parked at x -100 when idle.
TEST_F(TabControlTest, ADoubleClickRenamesTheSelectedTabInPlace) {
    UITabControl* tabs = MakeTabs(600, UITabControl::kTop, 10, false, true);
    tabs->AddTab("first", "");
    tabs->AddTab("second", "");
    tabs->SelectTab(1);
    tabs->OnLBtnDblClk(60, 5);
    UIEditCtrl2* edit = tabs->GetRenameEdit();
    EXPECT_EQ(edit->GetX(), tabs->TabOffset(1) + 2);
    EXPECT_EQ(edit->GetWidth(), tabs->GetExtents()[1] - 4);
    EXPECT_EQ(g_windowMgr.GetFocus(), edit);
    EXPECT_EQ(edit->GetText(), "second");

    edit->SetText("");
    // This is the message the edit sends on Enter. The strip decides by the edit's place and text
    // whether to rename, wait or pass it on.
    tabs->SendMsg(edit, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(edit->GetX(), tabs->TabOffset(1) + 2) << "an empty name keeps the edit open";
    edit->SetText("renamed");
    m_parent.ClearMessages();
    tabs->SendMsg(edit, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(tabs->GetCaptions()[1], "renamed");
    // Closing moves the edit out of sight and empties it instead of deleting it, so the pointer
    // from GetRenameEdit stays good for the next rename.
    EXPECT_EQ(edit->GetX(), -100);
    EXPECT_EQ(edit->GetText(), "");
    const auto redrawn = MessagesOf(UIM_REDRAWN);
    ASSERT_FALSE(redrawn.empty());
    EXPECT_EQ(redrawn.back().b, 1);

    m_parent.ClearMessages();
    // The same Enter as before, but with the edit parked there is no rename to finish, so the
    // strip passes the message to its parent.
    tabs->SendMsg(edit, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(MessagesOf(UIM_DEFAULT).size(), 1u) << "a parked edit's Enter goes to the parent";
}

// Unlike an empty name, which leaves the edit open, a name that is too wide ends the rename: the
// caption stays, a message box opens and the edit is parked.
TEST_F(TabControlTest, ANameTooWideForTheParentShowsAMessageAndKeepsTheCaption) {
    UITabControl* tabs = MakeTabs(200, UITabControl::kTop, 10, false, true);
    tabs->AddTab("a", "");
    tabs->AddTab("b", "");
    tabs->OnLBtnDblClk(5, 5);
    tabs->GetRenameEdit()->SetText("a rather long new name");
    tabs->SendMsg(tabs->GetRenameEdit(), UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(tabs->GetCaptions()[0], "a");
    EXPECT_NE(g_windowMgr.GetLastMessageBox(), nullptr);
    EXPECT_EQ(tabs->GetRenameEdit()->GetX(), -100);

    UITabControl* vertical = MakeTabs(600, UITabControl::kLeft, 10, false, true);
    vertical->AddTab("v", "");
    vertical->OnLBtnDblClk(5, 5);
    // The edit starts out parked at -100, so an unchanged place shows that the double click opened
    // nothing even though renaming was switched on.
    EXPECT_EQ(vertical->GetRenameEdit()->GetX(), -100) << "vertical strips are not renamed";
}

// Tab 0 is selected from the start and covers x 0 to 39; tab 1 follows from 39. With a thickness
// of 20, row 19 is the bottom line and row 0 the top border.
TEST_F(TabControlTest, TheSelectedTabIsFilledInItsColourAndUnselectedOnesAreLineSeparated) {
    UITabControl* tabs = MakeTabs(600, UITabControl::kTop, 40);
    tabs->AddTab("", "");
    tabs->AddTab("", "");
    Redraw(*tabs);
    EXPECT_EQ(PixelAt(*tabs, 20, 10), kRedPixel) << "selected fill";
    EXPECT_EQ(PixelAt(*tabs, 60, 10), kBluePixel) << "unselected fill";
    EXPECT_EQ(PixelAt(*tabs, 60, 19), kGreenPixel) << "the line under an unselected tab";
    EXPECT_EQ(PixelAt(*tabs, 20, 0), kGreenPixel) << "the selected border";
    // The entry is written straight into the field, so the strip has to be redrawn before the
    // pixel can change. A colour set here wins over the common unselected fill.
    tabs->m_tabColors[1] = static_cast<int>(kRedWord);
    Redraw(*tabs);
    EXPECT_EQ(PixelAt(*tabs, 60, 10), kRedPixel) << "a tab's own colour";
}

// Covers two strips: UITab cuts one picture into equal bands, while UIBitmapTab stacks one picture
// per tab, each with its own height.
class TabStripTest : public ButtonFixture {};

TEST_F(TabStripTest, APictureTabSelectsByEqualBandsAndShowsTheSetsPicture) {
    auto* tab = AddControl<UITab>(0, 0, 30, 209);
    // Seven tabs in 209 pixels give bands of just under 30, so y 60 and y 70 both fall into tab 2,
    // and the second click reports nothing.
    tab->m_tabCount = 7;
    WriteUIBitmap("basic_interface\\tab_itm_03.bmp", 30, 209, 0x00FF0000);
    tab->OnLBtnDown(5, 60);
    EXPECT_EQ(tab->GetState(), 2);
    ASSERT_EQ(MessagesOf(UIM_TAB_CHANGED).size(), 1u);
    EXPECT_EQ(MessagesOf(UIM_TAB_CHANGED)[0].a, 2);
    tab->OnLBtnDown(5, 70);
    EXPECT_EQ(MessagesOf(UIM_TAB_CHANGED).size(), 1u) << "the same tab again";
    tab->OnLBtnDown(5, 5000);
    EXPECT_EQ(tab->GetState(), 6) << "kept to the last tab";
    // Selecting by message changes the state silently, so the total stays at 2: the first click
    // and the one clamped to tab 6. It also brings back tab 2, whose picture was written above.
    tab->SendMsg(nullptr, UIM_DRAG_BEGIN, 2, 0, 0, 0);
    EXPECT_EQ(tab->GetState(), 2);
    EXPECT_EQ(MessagesOf(UIM_TAB_CHANGED).size(), 2u) << "selecting by message reports nothing";
    Redraw(*tab);
    EXPECT_EQ(PixelAt(*tab, 10, 100) & 0xFFFFFF, kRedPixel);
    tab->m_pictureSet = 9;
    EXPECT_EQ(tab->PictureName(), "");
}

// With no tabs there is nothing to divide by, and with 7 tabs in 5 pixels a band is 5 / 7 = 0
// high, which would be the next divisor. Both must end in -1 and leave the selection alone.
TEST_F(TabStripTest, APictureTabWithoutBandsIgnoresClicks) {
    for (int count : {0, 7}) {
        auto* tab = AddControl<UITab>(0, 0, 30, 5);
        tab->m_tabCount = count;
        tab->OnLBtnDown(1, 3);
        EXPECT_EQ(tab->GetState(), 0) << count;
        EXPECT_EQ(tab->TabAtY(3), -1) << count;
    }
}

// The %c in a name is filled with 'a' for a normal tab and 'b' for the selected one. The second
// tab has just its 'a' picture and is still added, while a name without any picture is skipped.
TEST_F(TabStripTest, ABitmapTabAddsOnlyTabsWhosePictureExistsAndFitsToThem) {
    WriteUIBitmap("tabs\\one_a.bmp", 40, 20, 0x00FF0000);
    WriteUIBitmap("tabs\\one_b.bmp", 40, 20, 0x0000FF00);
    WriteUIBitmap("tabs\\two_a.bmp", 44, 30, 0x000000FF);
    auto* strip = AddControl<UIBitmapTab>(0, 0, 1, 1);
    const std::string one = UIName("tabs\\one_%c.bmp");
    const std::string two = UIName("tabs\\two_%c.bmp");
    const std::string missing = UIName("tabs\\gone_%c.bmp");
    for (const std::string* format : {&one, &missing, &two}) {
        // Message 78 adds a tab. It passes a bare pointer, so the strings are kept in named
        // variables that outlive the call.
        strip->SendMsg(nullptr, 78, reinterpret_cast<std::intptr_t>(format->c_str()), 0, 0, 0);
    }
    ASSERT_EQ(strip->GetTabs().size(), 2u);
    // Fitting takes the widest picture and the sum of the heights: the larger of 40 and 44 is 44,
    // and 20 + 30 = 50.
    strip->SendMsg(nullptr, UIM_RESIZE_DRAG, 0, 0, 0, 0);
    EXPECT_EQ(strip->GetWidth(), 44);
    EXPECT_EQ(strip->GetHeight(), 50);
    Redraw(*strip);
    EXPECT_EQ(PixelAt(*strip, 5, 5) & 0xFFFFFF, 0x0000FF00u) << "the selected tab's 'b' picture";
    EXPECT_EQ(PixelAt(*strip, 5, 25) & 0xFFFFFF, 0x000000FFu);

    EXPECT_EQ(strip->TabAtY(19), 0);
    EXPECT_EQ(strip->TabAtY(20), 1);
    EXPECT_EQ(strip->TabAtY(50), -1);
    strip->OnLBtnDown(0, 30);
    ASSERT_EQ(MessagesOf(UIM_TAB_CHANGED).size(), 1u);
    EXPECT_EQ(MessagesOf(UIM_TAB_CHANGED)[0].a, 1);
    // A click below the last tab changes nothing here, whereas UITab clamps it to its last band.
    strip->OnLBtnDown(0, 60);
    EXPECT_EQ(strip->GetState(), 1);
    strip->SendMsg(nullptr, 75, 0, 0, 0, 0);
    EXPECT_TRUE(strip->GetTabs().empty());
}

// Names are filled in by hand and not by printf, which would read arguments nobody passed for %s
// or a second %c. The first %c takes the letter, %% before it becomes %, and other conversions or
// a lone % are copied.
TEST(BitmapTabNameTest, OnlyOneLetterConversionIsFilledIn) {
    struct Case {
        const char* format;
        const char* name;
    };
    for (const Case& c : {Case{"tab_%c.bmp", "tab_b.bmp"}, Case{"%c_%c", "b_%c"}, Case{"100%%_%c", "100%_b"},
                          Case{"%s%n%c", "%s%nb"}, Case{"plain", "plain"}, Case{"end%", "end%"}}) {
        EXPECT_EQ(UIBitmapTab::FormatTabName(c.format, 'b'), c.name) << c.format;
    }
}

class ImgMenuTest : public ButtonFixture {};

// The 100 given to Create is the inner length, and the frame makes it 103. Four items get 25
// pixels each and x / 25 picks one, with the edges at 0 and 100 left out: 25 gives item 1 and 99
// gives item 3.
TEST_F(ImgMenuTest, ItemsAreEqualShareOfTheInnerArea) {
    auto* menu = AddUnsized<UIImgMenu>();
    menu->Create(100, 20, true, 4, "menu");
    EXPECT_EQ(menu->GetWidth(), 103);
    struct Case {
        int x, item;
    };
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{25, 1}, Case{99, 3}, Case{100, -1}}) {
        EXPECT_EQ(menu->ItemAt(c.x, 10), c.item) << c.x;
    }
    EXPECT_EQ(menu->ItemAt(50, 0), -1);

    auto* vertical = AddUnsized<UIImgMenu>();
    vertical->Create(20, 60, false, 3, "menu");
    EXPECT_EQ(vertical->ItemAt(10, 41), 2);

    auto* empty = AddUnsized<UIImgMenu>();
    empty->Create(20, 60, false, 0, "menu");
    EXPECT_EQ(empty->ItemAt(10, 10), -1) << "no items: nothing to divide by";
    auto* narrow = AddUnsized<UIImgMenu>();
    // Two pixels for four items give 2 / 4 = 0 pixels each, so the lookup must stop before it
    // divides by that.
    narrow->Create(2, 20, true, 4, "menu");
    EXPECT_EQ(narrow->ItemAt(1, 10), -1) << "items narrower than a pixel";
}

// Item numbers differ by direction: messages to the menu count from 1, while the pick it sends
// counts from 0.
TEST_F(ImgMenuTest, APickGoesToTheTargetWithAZeroBasedIndexUnlessTheItemIsDisabled) {
    // Any window id does as the target: window 12 records what reaches it.
    RegisterWindowClass("UIItemCollectionWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIItemCollectionWnd", 0); });
    UIWindow* target = g_windowMgr.MakeWindow(12);
    auto* placeholder = dynamic_cast<UIRecordingPlaceholderWnd*>(target);
    ASSERT_NE(placeholder, nullptr);
    auto* menu = AddUnsized<UIImgMenu>();
    // Builds the menu by message: horizontal, with four items. Resized to 103 it again has 25
    // pixels an item, so x 30 is the second item and x 80 the fourth.
    menu->SendMsg(nullptr, UIM_BINDRECTINFO, 1, 4, reinterpret_cast<std::intptr_t>("menu"), 0);
    menu->Resize(103, 23);
    menu->SendMsg(nullptr, 83, 12, 0, 0, 0);
    // This value comes back untouched as b of the pick, next to the item's index in a.
    menu->SendMsg(nullptr, 102, 640, 0, 0, 0);
    menu->SendMsg(nullptr, 106, 2, 1, 0, 0);
    menu->OnLBtnUp(30, 10);
    EXPECT_EQ(placeholder->CountMessages(UIM_IMGMENU_PICK), 0) << "item 2 (1-based) is disabled";
    menu->OnLBtnUp(80, 10);
    ASSERT_EQ(placeholder->CountMessages(UIM_IMGMENU_PICK), 1);
    for (const auto& m : placeholder->Messages()) {
        // The window may record other messages as well, so only the pick is examined. It carries
        // no sender.
        if (m.message == UIM_IMGMENU_PICK) {
            EXPECT_EQ(m.sender, nullptr);
            EXPECT_EQ(m.a, 3);
            EXPECT_EQ(m.b, 640);
        }
    }
}

TEST_F(ImgMenuTest, TheHoveredItemIsDrawnOverTheBackground) {
    WriteUIBitmap("menu.bmp", 100, 20, 0x00FF0000);
    WriteUIBitmap("menu_1.bmp", 25, 20, 0x0000FF00);
    auto* menu = AddUnsized<UIImgMenu>();
    // Create gets the bare name, from which the menu forms the file names written above. The hover
    // picture is 25 wide, the share of one item.
    menu->Create(100, 20, true, 4, UIName("menu").c_str());
    menu->OnMouseMove(30, 10);
    EXPECT_EQ(menu->GetHoverItem(), 1);
    Redraw(*menu);
    EXPECT_EQ(PixelAt(*menu, 26, 10) & 0xFFFFFF, 0x0000FF00u);
    EXPECT_EQ(PixelAt(*menu, 10, 10) & 0xFFFFFF, kRedPixel);
    EXPECT_EQ(PixelAt(*menu, 102, 22) & 0xFFFFFF, 0x00ACA899u) << "the frame colour";
    // Message 105 counts from 1, so 2 means the hovered item with index 1. The shift uncovers the
    // background at x 26, and the picture shows again at 26 + 3 = 29.
    menu->SendMsg(nullptr, 105, 2, 1, 0, 0);
    Redraw(*menu);
    EXPECT_EQ(PixelAt(*menu, 26, 10) & 0xFFFFFF, kRedPixel) << "an indented item moves 3 pixels right";
    EXPECT_EQ(PixelAt(*menu, 29, 10) & 0xFFFFFF, 0x0000FF00u);
}

} // namespace
