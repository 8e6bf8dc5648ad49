// The base of every window that shows a list of items as a grid of 32 x 32 icons: the
// list (copies), the one cell numbering that drawing and hit testing share, scrolling by
// rows, the snapped resize rule and the common frame drawing. Subclasses make the grip,
// the scroll bar and their buttons, fill the list and add their own mouse handling.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIResizer;
class UIScrollBar;
class UITextViewer;

class UIItemBaseWnd : public UIFrameWnd {
public:
    // Window messages of the item windows (numbers above 20 are this family's own).
    enum : int {
        UIM_REFRESHITEMS = 23,
        UIM_DROPITEM = 38,
    };
    // The grid: cells of 32 x 32 from window point (40, 17), icons 4 pixels inside.
    static constexpr int kCell = 32;
    static constexpr int kGridLeft = 40;
    static constexpr int kGridTop = 17;
    static constexpr int kTitleHeight = 17;
    // The resize grip's mode.
    static constexpr int kResizeMode = 7;

    UIItemBaseWnd();
    ~UIItemBaseWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The list index (hidden entries counted) of the item in the cell under the point, or
    // -1; a point right of the grid hits the last column.
    int HitTestItem(int x, int y) const;
    // A copy of the entry with list index n; a cleared record out of range.
    SItemRecord GetItemAt(int n) const;
    // A copy of the item in the cell under the point; a cleared record outside the grid.
    SItemRecord GetItemAtPoint(int x, int y) const;
    // Recomputes the scroll range and clamps the first row.
    void UpdateScrollBar();

    // Hidden entries (damaged pet eggs) take no cell.
    static bool IsHiddenItem(const SItemRecord& item);
    const std::vector<SItemRecord>& GetItemList() const { return m_itemList; }
    int GetFirstRow() const { return m_firstRow; }
    int GetRowCount() const { return m_rowCount; }
    int GetColumnCount() const { return m_columnCount; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }
    UIResizer* GetResizer() const { return m_resizer; }

protected:
    // The list index of the visible entry with cell number `cell`, or -1.
    int FindCell(int cell) const;
    // Scrolling by rows (UIM_VSCROLL, UIM_PAGEUP, UIM_PAGEDOWN): the rows moved.
    int ScrollTo(int firstRow);
    // The snapped sizes of the resize rule.
    static int SnapWidth(int requested);
    static int SnapHeight(int requested);
    // Applies a new size: grid, grip and scroll bar follow.
    void ApplyGridSize(int width, int height);
    // The frame pieces: side borders (the left one when asked), the two colour-chip fills
    // and the button bar.
    void DrawGridFrame(bool leftBorder, int buttonBarStyle);
    void DrawEmptyCells();
    // Each visible item at its icon place; with counts or icon only.
    void DrawItems(bool withCount);
    // Calls `draw` (list index, column, row) for every visible cell, in order.
    template <class F> void ForEachCell(F draw) const;

    int m_iconWithCount = 1;
    int m_buttonBarStyle = 0;
    UIResizer* m_resizer = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIBitmapButton* m_extraButton = nullptr;
    UIWindow* m_extraControls[3] = {};
    UITextViewer* m_extraViewer = nullptr;
    int m_firstRow = 0;
    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_scrollNeeded = 0;
    std::vector<SItemRecord> m_itemList;
};

template <class F> void UIItemBaseWnd::ForEachCell(F draw) const {
    if (m_columnCount <= 0) {
        return;
    }
    const int skipped = m_firstRow * m_columnCount;
    const int cells = m_rowCount * m_columnCount;
    int cell = 0;
    for (int i = 0; i < static_cast<int>(m_itemList.size()) && cell < cells; ++i) {
        if (i < skipped || IsHiddenItem(m_itemList[static_cast<std::size_t>(i)])) {
            continue;
        }
        if (!draw(i, cell % m_columnCount, cell / m_columnCount)) {
            return;
        }
        ++cell;
    }
}
