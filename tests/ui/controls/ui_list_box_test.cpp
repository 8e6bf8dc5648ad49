// The list box: rows, selection, scrolling by wheel, keys and its own bars, drawing with
// colour codes, and saving the rows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "graphics/dc.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using controlstest::ControlsTest;
using testsupport::RecordingParentWindow;

// Drives a list box through messages and mouse calls, then reads back its top row, selection, bar
// state and drawn pixels. Each test hangs its boxes in a recording parent made afresh by the
// fixture; what a box sends upwards is read from that parent, while the box's own bars drive it
// from below. Rows are 16 pixels high, so a box 80 high shows five, and many expected numbers
// follow from that. Colours are compared without their top byte, so only red, green and blue
// count.
DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

class ListBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_parent = new RecordingParentWindow();
        m_parent->Create(300, 300);
        g_windowMgr.AddWindow(m_parent);
    }

    // A box of `rows` rows "row 0" ... at (10, 20), 200 wide.
    UIListBox* MakeBox(int rows, int height, int flag = 0) {
        // The size is set before the rows go in, so the scroll range comes from adding rows to a
        // box of known height. Id 77 is what the box puts first in its commands. Several boxes in
        // one test lie on top of each other, which does no harm because the tests call each box
        // directly.
        auto* box = new UIListBox();
        box->Setup(10, 20, 200, height, flag);
        box->SetId(77);
        m_parent->AddChild(box);
        for (int i = 0; i < rows; ++i) {
            box->AddItem(("row " + std::to_string(i)).c_str());
        }
        return box;
    }

    // Passes a null sender and only the first argument; the result is the box's own answer, such
    // as the number of rows it scrolled.
    static int Send(UIListBox* box, int message, std::intptr_t a = 0) {
        return box->SendMsg(nullptr, message, a, 0, 0, 0);
    }

    RecordingParentWindow* m_parent = nullptr;
};

TEST_F(ListBoxTest, TheWheelScrollsThreeRowsUpToTheLastPage) {
    UIListBox* box = MakeBox(10, 80); // 5 visible rows
    EXPECT_TRUE(box->IsVertBarNeeded());
    // The range is the highest top row, 10 rows - 5 visible = 5, not the number of rows.
    EXPECT_EQ(box->GetVertBar()->GetRange(), 5);
    EXPECT_EQ(box->GetVertBar()->GetPage(), 5);
    EXPECT_EQ(box->GetVertBar()->GetTotal(), 10);
    // A negative delta scrolls down. The top row goes 0, 3, then 5 instead of 6, since the range
    // ends there; one notch back gives 2.
    box->OnWheel(-120);
    EXPECT_EQ(box->GetTopRow(), 3);
    box->OnWheel(-120);
    EXPECT_EQ(box->GetTopRow(), 5) << "clamped";
    EXPECT_EQ(box->GetVertBar()->GetPos(), 5);
    box->OnWheel(120);
    EXPECT_EQ(box->GetTopRow(), 2);
    // The answers are the rows really scrolled.
    EXPECT_EQ(Send(box, UIM_VSCROLL, 3), 3);
    // The scroll before this one went from 2 to 5, the end of the range, so nothing is left to
    // move. From 5 the -40 below is cut to -5.
    EXPECT_EQ(Send(box, UIM_VSCROLL, 3), 0);
    EXPECT_EQ(Send(box, UIM_VSCROLL, -40), -5);
}

TEST_F(ListBoxTest, RowsThatFitNeedNoBarAndIgnoreTheWheel) {
    UIListBox* box = MakeBox(5, 80);
    // Five rows of 16 fill the 80 pixels exactly, and an exact fit counts as fitting.
    EXPECT_FALSE(box->IsVertBarNeeded());
    EXPECT_EQ(box->GetVertBar()->GetRange(), 0);
    box->OnWheel(-120);
    EXPECT_EQ(box->GetTopRow(), 0);
    EXPECT_EQ(Send(box, UIM_VSCROLL, 2), 0);
}

TEST_F(ListBoxTest, PagesOverlapByOneRow) {
    UIListBox* box = MakeBox(20, 80);
    // A page is the visible rows less one, 5 - 1 = 4, so the last row of one page is the first of
    // the next. The top row runs 0, 4, 8, 4, 0, and the last page up has nowhere to go.
    EXPECT_EQ(Send(box, UIM_PAGEDOWN), 4);
    EXPECT_EQ(box->GetTopRow(), 4);
    EXPECT_EQ(Send(box, UIM_PAGEDOWN), 4);
    EXPECT_EQ(Send(box, UIM_PAGEUP), -4);
    EXPECT_EQ(Send(box, UIM_PAGEUP), -4);
    EXPECT_EQ(Send(box, UIM_PAGEUP), 0);
}

TEST_F(ListBoxTest, TheSelectionMovesAndTheViewFollowsOneRowAtATime) {
    UIListBox* box = MakeBox(20, 80);
    // Row 0 is selected in a new box without a click; after ClearItems further down the selection
    // is -1 instead.
    EXPECT_EQ(box->GetSelected(), 0);
    Send(box, UIM_SELECTNEXT);
    EXPECT_EQ(box->GetSelected(), 1) << "the first move down selects row 1";
    // Three more steps reach row 4, the last of the visible rows 0 to 4, so the view has no reason
    // to move yet.
    for (int i = 0; i < 3; ++i) {
        Send(box, UIM_SELECTNEXT);
    }
    EXPECT_EQ(box->GetSelected(), 4);
    EXPECT_EQ(box->GetTopRow(), 0);
    Send(box, UIM_SELECTNEXT);
    EXPECT_EQ(box->GetSelected(), 5);
    EXPECT_EQ(box->GetTopRow(), 1) << "below the last visible row: one row down";

    // The view shows rows 1 to 5 and moves to 2 to 6, so the selected row 15 stays out of sight.
    Send(box, UIM_SETSELECTION, 15);
    EXPECT_EQ(box->GetSelected(), 15);
    EXPECT_EQ(box->GetTopRow(), 2) << "one row only, however far";
    Send(box, UIM_SELECTPREV);
    EXPECT_EQ(box->GetTopRow(), 2) << "up never scrolls down";
    Send(box, UIM_SETSELECTION, 0);
    EXPECT_EQ(box->GetTopRow(), 1);
    // Indexes outside the rows are limited to the first and last row, here 0 and 19, rather than
    // refused.
    Send(box, UIM_SETSELECTION, -9);
    EXPECT_EQ(box->GetSelected(), 0);
    Send(box, UIM_SETSELECTION, 99);
    EXPECT_EQ(box->GetSelected(), 19);
    Send(box, UIM_SELECTNEXT);
    EXPECT_EQ(box->GetSelected(), 19);

    box->ClearItems();
    EXPECT_EQ(box->GetSelected(), -1);
    // With no rows there is nothing to limit an index to, so even a request for row 3 must leave
    // -1.
    for (int message : {UIM_SELECTPREV, UIM_SELECTNEXT, UIM_SETSELECTION}) {
        Send(box, message, 3);
        EXPECT_EQ(box->GetSelected(), -1) << message;
    }
}

TEST_F(ListBoxTest, AClickSelectsAndADoubleClickReportsTheRow) {
    UIListBox* box = MakeBox(10, 80);
    Send(box, UIM_VSCROLL, 2);
    box->OnLBtnDown(5, 35); // the third visible row
    // 35 / 16 gives visible row 2, and the two rows scrolled off the top make it row 4.
    EXPECT_EQ(box->GetSelected(), 4);
    box->OnLBtnDblClk(5, 35);
    // One message after a press and a double click: the press alone selects and reports nothing.
    ASSERT_EQ(m_parent->Messages().size(), 1u);
    const auto& m = m_parent->Messages()[0];
    EXPECT_EQ(m.sender, box);
    EXPECT_EQ(m.message, UIM_COMMAND);
    EXPECT_EQ(m.a, 77);
    EXPECT_EQ(m.b, 4);

    // This box has the same parent, so the message count goes on from 1. 60 / 16 is row 3, past
    // its two rows, and the click clears the selection.
    UIListBox* short_ = MakeBox(2, 80);
    short_->OnLBtnDown(5, 60); // below the rows
    EXPECT_EQ(short_->GetSelected(), -1);
    short_->OnLBtnDblClk(5, 60);
    EXPECT_EQ(m_parent->Messages().size(), 1u) << "nothing selected, nothing sent";
    // The box is 200 wide, so the last column that hits a row is 199.
    EXPECT_EQ(box->HitTestRow(200, 5), -1);
    EXPECT_EQ(box->HitTestRow(-1, 5), -1);
}

TEST_F(ListBoxTest, RowsAreDrawnWithTheSelectionAndColourCodesThatCarryOn) {
    UIListBox* box = new UIListBox();
    box->Setup(0, 0, 200, 64, 0);
    m_parent->AddChild(box);
    box->AddItem("plain");
    box->AddItem("starts blue ^0000FF");
    box->AddItem("still blue");
    box->AddItem("^00FF00green");
    box->AddItem("beyond the view");
    Send(box, UIM_SETSELECTION, 0);
    Draw(*box);
    // A row has a colour when one pixel in its 16-pixel band matches exactly.
    auto rowHas = [&](int row, DWORD rgb) {
        for (int y = row * 16; y < row * 16 + 16; ++y) {
            for (int x = 0; x < 186; ++x) {
                if (Rgb(PixelAt(*box, x, y)) == rgb) {
                    return true;
                }
            }
        }
        return false;
    };
    // Column 190 is well past the short text, so only the background of the row is read here.
    EXPECT_EQ(Rgb(PixelAt(*box, 190, 2)), 0xCADFFBu) << "the selection fill";
    EXPECT_EQ(Rgb(PixelAt(*box, 190, 15)), 0xFFFFFFu) << "one row less one pixel";
    EXPECT_EQ(Rgb(PixelAt(*box, 190, 17)), 0xFFFFFFu);
    EXPECT_TRUE(rowHas(0, 0x000000));
    // The colour in force at the end of a row is handed to the next one. Row 3 opens with its own
    // code, so green replaces the blue before its first letter.
    EXPECT_FALSE(rowHas(1, 0x0000FF)) << "the code at the end colours nothing on its row";
    EXPECT_TRUE(rowHas(2, 0x0000FF)) << "the next row is blue";
    EXPECT_TRUE(rowHas(3, 0x00FF00));
    EXPECT_FALSE(rowHas(3, 0x0000FF));

    // A transparent box shows its parent through.
    UIListBox* clear = new UIListBox();
    clear->Setup(0, 0, 100, 32, 1);
    m_parent->AddChild(clear);
    // Cleared just before drawing, so that the flag read afterwards can only come from the draw.
    m_parent->ClearInvalidated();
    Draw(*clear);
    EXPECT_EQ(PixelAt(*clear, 50, 20), kDCColorKey);
    EXPECT_TRUE(m_parent->IsInvalidated());
}

TEST_F(ListBoxTest, HorizontalScrollingStaysWithinTheWidestRow) {
    UIListBox* box = MakeBox(0, 80);
    box->AddItem(std::string(60, 'W').c_str());
    const int extent = box->GetTextExtent();
    // The expected offsets are worked out from the measured extent, and they only make sense when
    // the row is wider than the box.
    ASSERT_GT(extent, 200);
    // One step is 15 pixels and the offset ends at extent - 200. With an extent of 500 the moves
    // would be 15, 285, -15 and -285, which ends at 0 again.
    EXPECT_EQ(Send(box, UIM_SCROLLRIGHT), 15);
    EXPECT_EQ(Send(box, UIM_HSCROLL, 100000), extent - 200 - 15);
    EXPECT_EQ(box->GetHorzOffset(), extent - 200);
    EXPECT_EQ(box->GetHorzBar()->GetPos(), extent - 200);
    EXPECT_EQ(Send(box, UIM_SCROLLLEFT), -15);
    EXPECT_EQ(Send(box, UIM_HSCROLL, -100000), -(extent - 215));
    // With the vertical bar needed there are 16 pixels more.
    for (int i = 0; i < 10; ++i) {
        box->AddItem("x");
    }
    // Eleven rows in a view of five need the vertical bar; an extent of 500 would now allow 516 -
    // 200 = 316.
    Send(box, UIM_HSCROLL, 100000);
    EXPECT_EQ(box->GetHorzOffset(), extent + 16 - 200);
}

TEST_F(ListBoxTest, AResizePutsTheViewAtTheTop) {
    UIListBox* box = MakeBox(20, 80);
    Send(box, UIM_VSCROLL, 12);
    ASSERT_EQ(box->GetVertBar()->GetPos(), 12);
    box->Resize(150, 160); // 10 visible rows
    EXPECT_EQ(box->GetTopRow(), 0);
    // 160 / 16 is ten visible rows, so the range is 20 - 10 = 10.
    EXPECT_EQ(box->GetVertBar()->GetRange(), 10);
    EXPECT_EQ(box->GetVertBar()->GetPos(), 10) << "the old position limited to the new range";
    // Both bars are 13 pixels thick. The vertical one takes the full height at the right edge, and
    // the horizontal one is 13 shorter than the box to leave it the corner.
    EXPECT_EQ(box->GetVertBar()->GetX(), 150 - 13);
    EXPECT_EQ(box->GetVertBar()->GetWidth(), 13);
    EXPECT_EQ(box->GetVertBar()->GetHeight(), 160);
    EXPECT_EQ(box->GetHorzBar()->GetY(), 160 - 13);
    EXPECT_EQ(box->GetHorzBar()->GetWidth(), 150 - 13);
}

// The box's own bar drives it: clicks below the thumb page down, a drag scrolls.
TEST_F(ListBoxTest, ItsScrollBarScrollsIt) {
    UIListBox* box = MakeBox(10, 80);
    UIScrollBar* bar = box->GetVertBar();
    ASSERT_EQ(bar->GetParent(), box);
    bar->OnLBtnDown(5, 50); // the track below the thumb (13 .. 39)
    EXPECT_EQ(box->GetTopRow(), 4);
    // Within the first 13 pixels, above the track, a click moves one row, not a page.
    bar->OnLBtnDown(5, 5);
    EXPECT_EQ(box->GetTopRow(), 3);
    // Bar and box both go back to the start, so the drag below covers the whole free track.
    bar->SetPos(0);
    Send(box, UIM_VSCROLL, -10);
    const int thumbTop = 13 + bar->GetThumbPos();
    bar->OnLBtnDown(5, thumbTop + 1);
    // The extra pixel is in both the press and the move, so the thumb travels exactly its free
    // space, from position 0 to the end of the range, 5.
    bar->OnMouseMove(5, thumbTop + 1 + bar->GetTrackSpace());
    EXPECT_EQ(box->GetTopRow(), 5);
    bar->OnLBtnUp(5, 0);
    // With everything visible the bar is inactive and clicks on it select in the box.
    UIListBox* small = MakeBox(3, 80);
    // 20 / 16 is row 1. Row 0 is selected beforehand, so the change shows that the click came
    // through the bar to the box.
    small->GetVertBar()->OnLBtnDown(2, 20);
    EXPECT_EQ(small->GetSelected(), 1);
}

TEST_F(ListBoxTest, RowsAreSavedOnePerLine) {
    UIListBox* box = MakeBox(3, 80);
    EXPECT_EQ(box->SaveToFile("chat.txt"), 1);
    // Opened as binary so that the line ends are compared byte for byte, without translation.
    std::ifstream in("chat.txt", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "row 0\r\nrow 1\r\nrow 2\r\n");
    // A folder that does not exist is not created; the save answers 0.
    EXPECT_EQ(box->SaveToFile("missing\\folder\\chat.txt"), 0);
}

TEST_F(ListBoxTest, AnItemLinkOpensTheItemInformation) {
    UIListBox* box = MakeBox(3, 80);
    int record = 0;
    EXPECT_EQ(box->SendMsg(nullptr, UIM_LINKCLICK, 453, 0, reinterpret_cast<std::intptr_t>(&record), 0), 0);
    auto* info = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    // The test never opens this window itself, so finding it shows that the link message did. The
    // cast gives null for a missing window, hence the stop before it is used.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->CountMessages(UIM_SHOWITEMINFO), 1);
    // Only the address is compared: the record has to reach the window as the very pointer that
    // was sent.
    EXPECT_EQ(info->Messages().back().a, reinterpret_cast<std::intptr_t>(&record));
}

} // namespace
