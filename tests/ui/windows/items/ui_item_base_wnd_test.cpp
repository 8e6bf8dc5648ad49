// The item-grid base: one cell numbering in which hidden pet eggs take no cell, hit tests
// at the grid's edges, scrolling by rows with the wheel and by pages, the snapped resize
// rule, and a drop on a window that keeps the base's drop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "item_windows_fixture.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/items/ui_item_base_wnd.h"

namespace {

using itemtest::Carried;
using testsupport::FakeMode;

// The smallest item-grid window: a scroll bar and the grid of its created size.
class GridWnd : public UIItemBaseWnd {
public:
    void OnCreate(int width, int height) override {
        m_scrollBar = new UIScrollBar();
        m_scrollBar->Setup(width - 15, 17, UIScrollBar::kVertical, height - 38);
        AddChild(m_scrollBar);
        m_columnCount = (width - 40) / 32;
        m_rowCount = (height - 38) / 32;
    }
    void SetItems(const std::vector<SItemRecord>& items) {
        m_itemList = items;
        UpdateScrollBar();
    }
};

SItemRecord Plain(int index) { return Carried(index, 501, 0, 1); }
// A pet egg; damaged it is hidden.
SItemRecord Egg(int index, bool damaged) {
    SItemRecord egg = Carried(index, 9001, 7, 1);
    egg.damaged = damaged ? 1 : 0;
    return egg;
}

class ItemBaseWndTest : public itemtest::ItemWindowTest {
protected:
    // A window of w x h (7 columns and 3 rows at 280 x 134).
    GridWnd* Make(int width, int height) {
        m_windows.push_back(std::make_unique<GridWnd>());
        m_windows.back()->Create(width, height);
        return m_windows.back().get();
    }
    static std::vector<SItemRecord> PlainItems(int count) {
        std::vector<SItemRecord> items;
        for (int i = 1; i <= count; ++i) {
            items.push_back(Plain(i));
        }
        return items;
    }
    // The list index under the centre of cell (column, row).
    static int At(const GridWnd& window, int column, int row) {
        return window.HitTestItem(40 + 32 * column + 16, 17 + 32 * row + 16);
    }

    std::vector<std::unique_ptr<GridWnd>> m_windows;
};

TEST_F(ItemBaseWndTest, HiddenEggsTakeNoCellButKeepTheirListIndexAtAnyFirstRow) {
    // 7 columns, 2 rows: the cells are walked from the first row's first list index.
    struct Case {
        std::vector<SItemRecord> items;
        int firstRow;
        std::vector<int> cells; // list index per cell, in cell order; -1 for an empty cell
    };
    std::vector<SItemRecord> eggInMiddle = PlainItems(20);
    eggInMiddle[2] = Egg(3, true);
    std::vector<SItemRecord> wholeEgg = PlainItems(20);
    wholeEgg[2] = Egg(3, false);
    std::vector<SItemRecord> eggsOnRowStart = PlainItems(20);
    eggsOnRowStart[7] = Egg(8, true);
    eggsOnRowStart[8] = Egg(9, true);
    const std::vector<Case> cases = {
        {eggInMiddle, 0, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {wholeEgg, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {eggInMiddle, 1, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, -1}},
        {eggsOnRowStart, 1, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, -1, -1, -1}},
        {eggsOnRowStart, 0, {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15}},
    };
    GridWnd* window = Make(280, 102);
    ASSERT_EQ(window->GetColumnCount(), 7);
    ASSERT_EQ(window->GetRowCount(), 2);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        window->SetItems(cases[n].items);
        window->SendMsg(nullptr, UIM_VSCROLL, cases[n].firstRow - window->GetFirstRow(), 0, 0, 0);
        ASSERT_EQ(window->GetFirstRow(), cases[n].firstRow) << "case " << n;
        for (int cell = 0; cell < 14; ++cell) {
            const int index = At(*window, cell % 7, cell / 7);
            EXPECT_EQ(index, cases[n].cells[static_cast<std::size_t>(cell)]) << "case " << n << " cell " << cell;
            const SItemRecord item = window->GetItemAtPoint(40 + 32 * (cell % 7) + 16, 17 + 32 * (cell / 7) + 16);
            EXPECT_EQ(item.index, index < 0 ? 0 : cases[n].items[static_cast<std::size_t>(index)].index)
                << "case " << n << " cell " << cell;
        }
    }
}

TEST_F(ItemBaseWndTest, HitTestsStopAtTheGridEdgesAndTheRightStripHitsTheLastColumn) {
    GridWnd* window = Make(280, 102);
    window->SetItems(PlainItems(14));
    struct Case {
        int x, y;
        int hit;     // HitTestItem
        int atPoint; // the index of GetItemAtPoint's record, 0 for a cleared one
    };
    for (const Case& c : {Case{39, 20, -1, 0}, Case{40, 17, 0, 1}, Case{40, 16, -1, 0}, Case{71, 48, 0, 1},
                          Case{72, 48, 1, 2}, Case{40, 49, 7, 8}, Case{40, 80, 7, 8}, Case{40, 81, -1, 0},
                          Case{263, 20, 6, 0}, Case{259, 20, 6, 7}, Case{260, 20, 6, 0}, Case{279, 60, 13, 0}}) {
        EXPECT_EQ(window->HitTestItem(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(window->GetItemAtPoint(c.x, c.y).index, c.atPoint) << c.x << "," << c.y;
    }
    EXPECT_EQ(window->GetItemAt(14).index, 0) << "past the list: a cleared record";
    EXPECT_EQ(window->GetItemAt(-1).index, 0);
    EXPECT_EQ(window->GetItemAt(13).index, 14);
}

TEST_F(ItemBaseWndTest, AnEmptyListHitsNothingAndScrollsNothing) {
    GridWnd* window = Make(280, 134);
    window->SetItems({});
    EXPECT_EQ(At(*window, 0, 0), -1);
    EXPECT_EQ(window->GetItemAtPoint(50, 20).index, 0);
    EXPECT_EQ(window->GetScrollBar()->GetRange(), 0);
    EXPECT_EQ(window->GetScrollBar()->GetRange(), 0);
    EXPECT_EQ(window->GetFirstRow(), 0);
}

TEST_F(ItemBaseWndTest, TheWheelMovesAtMostThreeRowsAndOnlyWhenTheListOverflows) {
    struct Case {
        int height; // rows = (height - 38) / 32
        int items;
        int delta;
        int firstRow;
    };
    // 7 columns: a full grid needs no scrolling; one more item gives one row to scroll.
    for (const Case& c : {Case{134, 21, -120, 0}, Case{134, 22, -120, 1}, Case{230, 200, -120, 3},
                          Case{230, 200, 120, 0}, Case{166, 200, -120, 3}, Case{198, 36, -120, 1}}) {
        GridWnd* window = Make(280, c.height);
        window->SetItems(PlainItems(c.items));
        window->OnWheel(c.delta);
        EXPECT_EQ(window->GetFirstRow(), c.firstRow) << c.height << " " << c.items << " " << c.delta;
    }
    // A window made with one visible row: the wheel moves nothing although the list overflows.
    GridWnd* thin = Make(280, 70);
    thin->SetItems(PlainItems(40));
    ASSERT_EQ(thin->GetRowCount(), 1);
    EXPECT_GT(thin->GetScrollBar()->GetRange(), 0);
    thin->OnWheel(-120);
    EXPECT_EQ(thin->GetFirstRow(), 0);
}

TEST_F(ItemBaseWndTest, PageDownMovesAPageLessOneRowAndTheClampHoldsItAtTheEnd) {
    GridWnd* window = Make(280, 166); // 4 rows of 7
    window->SetItems(PlainItems(7 * 9));
    EXPECT_EQ(window->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 3);
    EXPECT_EQ(window->GetFirstRow(), 3);
    EXPECT_EQ(window->GetScrollBar()->GetPos(), 3);
    EXPECT_EQ(window->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 2) << "9 rows, 4 visible: row 5 at most";
    EXPECT_EQ(window->GetFirstRow(), 5);
    EXPECT_EQ(window->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 0);
    EXPECT_EQ(window->SendMsg(nullptr, UIM_PAGEUP, 0, 0, 0, 0), -3);
    EXPECT_EQ(window->SendMsg(nullptr, UIM_VSCROLL, -10, 0, 0, 0), -2);
    EXPECT_EQ(window->GetFirstRow(), 0);
    // A shorter list clamps the first row on the next refresh.
    window->SendMsg(nullptr, UIM_VSCROLL, 5, 0, 0, 0);
    window->SetItems(PlainItems(7 * 6));
    EXPECT_EQ(window->GetFirstRow(), 2);
}

TEST_F(ItemBaseWndTest, AResizeDragSnapsToWholeColumnsAndRows) {
    struct Case {
        int requestedW, requestedH;
        int w, h, columns, rows;
    };
    for (const Case& c : {Case{400, 50, 312, 102, 8, 2}, Case{250, 500, 280, 230, 7, 6}, Case{248, 133, 248, 102, 6, 2},
                          Case{249, 134, 280, 134, 7, 3}, Case{311, 197, 280, 166, 7, 4},
                          Case{312, 198, 312, 198, 8, 5}, Case{0, 0, 248, 102, 6, 2}}) {
        GridWnd* window = Make(280, 134);
        window->SetItems(PlainItems(30));
        EXPECT_EQ(window->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, c.requestedW, c.requestedH, 0), 0);
        EXPECT_EQ(window->GetWidth(), c.w) << c.requestedW << "x" << c.requestedH;
        EXPECT_EQ(window->GetHeight(), c.h) << c.requestedW << "x" << c.requestedH;
        EXPECT_EQ(window->GetColumnCount(), c.columns);
        EXPECT_EQ(window->GetRowCount(), c.rows);
        EXPECT_EQ(window->GetScrollBar()->GetX(), c.w - 15);
        EXPECT_EQ(window->GetScrollBar()->GetHeight(), c.h - 38);
    }
    GridWnd* other = Make(280, 134);
    other->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 400, 400, 0);
    EXPECT_EQ(other->GetWidth(), 280) << "another grip mode changes nothing";
    EXPECT_EQ(other->GetHeight(), 134);
}

TEST_F(ItemBaseWndTest, ADropOnTheBaseOnlyEndsTheDrag) {
    GridWnd* window = Make(280, 134);
    window->SetItems(PlainItems(3));
    const auto sent = testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) { window->OnDrop(50, 20, nullptr); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CANCEL_DRAG);
    EXPECT_EQ(window->GetItemList().size(), 3u);
}

} // namespace
