/*
 * Lays a list of items out as a scrolling grid and finds the item under a point. ForEachCell hands
 * out the cells from the first visible row on, and both DrawItems and FindCell go through it, so
 * what is drawn and what is hit agree. A resize drag snaps the size, and ApplyGridSize then
 * derives rows and columns from it before UpdateScrollBar works out the range. Scroll messages
 * pass through ScrollTo, which relies on UpdateScrollBar to keep the first row in range.
 */
#include "ui/windows/items/ui_item_base_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kIconInset = 4;
// Room below the grid for the button bar (and above it for the title bar).
constexpr int kFrameRoom = 38;
constexpr int kBorderStep = 8;
constexpr int kFillLeft = 20;
// The grip and the scroll bar sit this far in from the right and bottom edges.
constexpr int kGripInset = 15;
constexpr int kWheelRows = 3;
constexpr int kMinWidth = 232;
constexpr int kMaxWidth = 320;
constexpr int kWidthBase = 280;
constexpr int kMinHeight = 102;
constexpr int kMaxHeight = 240;
constexpr int kButtonBarStyle2 = 2;

std::string UIPath(const char* rest) { return std::string(kUIFolder) + rest; }

} // namespace

UIItemBaseWnd::UIItemBaseWnd() : UIFrameWnd(0) {}

UIItemBaseWnd::~UIItemBaseWnd() { m_itemList.clear(); }

bool UIItemBaseWnd::IsHiddenItem(const SItemRecord& item) {
    return item.damaged != 0 && CGameState::IsPetEggItem(item.GetItemId());
}

// A drop on a window that takes nothing only ends the drag.
void UIItemBaseWnd::OnDrop(int, int, const SDragInfo*) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
    }
}

void UIItemBaseWnd::StoreInfo() {}

void UIItemBaseWnd::OnCreate(int, int) {}

// ---- the cell numbering ----

int UIItemBaseWnd::FindCell(int cell) const {
    int found = -1;
    ForEachCell([&](int index, int column, int row) {
        if (column + row * m_columnCount != cell) {
            return true;
        }
        found = index;
        return false;
    });
    return found;
}

int UIItemBaseWnd::HitTestItem(int x, int y) const {
    // The column count is tested here because the clamp below would otherwise yield column -1.
    if (x < kGridLeft || y <= kGridTop - 1 || y >= kCell * m_rowCount + kGridTop || m_columnCount <= 0) {
        return -1;
    }
    // With 7 columns the point (100, 50) gives column 1 and row 1, so cell 8.
    const int column = std::min((x - kGridLeft) / kCell, m_columnCount - 1);
    return FindCell(column + ((y - kGridTop) / kCell) * m_columnCount);
}

SItemRecord UIItemBaseWnd::GetItemAt(int n) const {
    // Index -1, the "no item" answer of FindCell and HitTestItem, lands here too, so their results
    // can be passed on unchecked.
    if (n < 0 || n >= static_cast<int>(m_itemList.size())) {
        SItemRecord cleared;
        cleared.Clear();
        return cleared;
    }
    return m_itemList[static_cast<std::size_t>(n)];
}

SItemRecord UIItemBaseWnd::GetItemAtPoint(int x, int y) const {
    const bool inside = x >= kGridLeft && x < m_w - 20 && y > kGridTop - 1 && y < kCell * m_rowCount + kGridTop;
    // Stricter than HitTestItem: a point right of the last column yields no item instead of being
    // pulled into that column. With no columns the test refuses every point.
    if (!inside || (x - kGridLeft) / kCell > m_columnCount - 1) {
        return GetItemAt(-1);
    }
    return GetItemAt(FindCell((x - kGridLeft) / kCell + ((y - kGridTop) / kCell) * m_columnCount));
}

// ---- scrolling ----

void UIItemBaseWnd::UpdateScrollBar() {
    if (m_scrollBar == nullptr || m_columnCount <= 0) {
        return;
    }
    const auto count = static_cast<unsigned>(m_itemList.size());
    const auto columns = static_cast<unsigned>(m_columnCount);
    // Rounds up so that a partly filled row counts: 15 items in 7 columns take 3 rows.
    const int total = static_cast<int>((count + columns - 1) / columns);
    int excess = total - m_rowCount;
    m_scrollNeeded = excess > 0 ? 1 : 0;
    if (m_scrollNeeded != 0) {
        m_scrollBar->SetRange(excess, m_rowCount, total);
        // The list may have shrunk or the window grown since the last call, which would leave the
        // first row past the end. The upper bound is above 0 in this branch, as the clamp
        // requires.
        m_firstRow = std::clamp(m_firstRow, 0, total - m_rowCount);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        excess = 0;
        m_firstRow = 0;
        m_scrollBar->SetRange(excess, m_rowCount, total);
    }
    m_scrollBar->Invalidate();
}

int UIItemBaseWnd::ScrollTo(int firstRow) {
    // The requested row may be out of range; UpdateScrollBar clamps it, so the result is the real
    // move. From row 2 with 3 as the last first row, asking for 6 stops at 3 and returns 1.
    const int old = m_firstRow;
    m_firstRow = firstRow;
    if (m_firstRow != old) {
        UpdateScrollBar();
        Invalidate();
    }
    return m_firstRow - old;
}

void UIItemBaseWnd::OnWheel(int delta) {
    if (m_scrollNeeded == 0) {
        return;
    }
    // One row less than a page at most, so a row seen before stays in view: 2 visible rows move by
    // 1, 4 or more by 3. A negative delta scrolls down.
    const int step = std::min(m_rowCount - 1, kWheelRows);
    SendMsg(m_scrollBar, UIM_VSCROLL, delta < 0 ? step : -step, 0, 0, 0);
}

// ---- resizing ----

int UIItemBaseWnd::SnapWidth(int requested) {
    // Yields 248, 280 or 312, which ApplyGridSize turns into 6, 7 or 8 columns.
    return kWidthBase + kCell * ((std::clamp(requested, kMinWidth, kMaxWidth) - kWidthBase) / kCell);
}

int UIItemBaseWnd::SnapHeight(int requested) {
    // Yields 102 to 230 in steps of 32, so 2 to 6 whole rows: 240 gives 38 + 32 * 6 = 230.
    return kFrameRoom + kCell * ((std::clamp(requested, kMinHeight, kMaxHeight) - kFrameRoom) / kCell);
}

void UIItemBaseWnd::ApplyGridSize(int width, int height) {
    Resize(width, height);
    // Both counts must be set before UpdateScrollBar runs at the end, since it derives the range
    // from them.
    m_columnCount = (width - kGridLeft) / kCell;
    m_rowCount = (height - kFrameRoom) / kCell;
    if (m_resizer != nullptr) {
        m_resizer->Move(width - kGripInset, height - kGripInset);
    }
    if (m_scrollBar != nullptr) {
        m_scrollBar->Move(width - kGripInset, kGridTop);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kFrameRoom);
    }
    UpdateScrollBar();
}

int UIItemBaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_VSCROLL: return ScrollTo(m_firstRow + static_cast<int>(a));
    // Paging moves one row less than the window shows, so one row carries over between pages.
    case UIM_PAGEUP: return ScrollTo(m_firstRow - m_rowCount + 1);
    case UIM_PAGEDOWN: return ScrollTo(m_firstRow + m_rowCount - 1);
    case UIM_RESIZE_DRAG: {
        if (a != kResizeMode) {
            return 0;
        }
        const int width = SnapWidth(static_cast<int>(b));
        const int height = SnapHeight(static_cast<int>(c));
        // The grid is laid out again only when the drag reaches another snapped size; the snap
        // rectangle is updated either way.
        if (width != m_w || height != m_h) {
            ApplyGridSize(width, height);
        }
        g_windowMgr.UpdateSnapRect(this);
        return 0;
    }
    // Both end here with 0 and do not reach UIFrameWnd; a subclass that wants them handles them
    // before calling this method.
    case UIM_COMMAND:
    case UIM_REFRESHITEMS: return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- drawing ----

void UIItemBaseWnd::DrawGridFrame(bool leftBorder, int buttonBarStyle) {
    const CBitmapRes* left = LoadUIBitmap(UIPath("basic_interface\\itemwin_left.bmp"));
    const CBitmapRes* right = LoadUIBitmap(UIPath("basic_interface\\itemwin_right.bmp"));
    const int body = m_h - kFrameRoom;
    // Rounds up, so the 8-pixel border steps cover the body to its end.
    const int pieces = (body + kBorderStep - 1) / kBorderStep;
    for (int i = 0; i < pieces; ++i) {
        if (leftBorder) {
            DrawBitmap(0, kGridTop + kBorderStep * i, left, false);
        }
        if (right != nullptr) {
            DrawBitmap(m_w - right->GetWidth(), kGridTop + kBorderStep * i, right, false);
        }
    }
    const DWORD chip = SkinChipColor(2, 2);
    // At the snapped widths this strip is 28 wide, for example 220 % 32 at 280, and runs from 20
    // to 48. It reaches 8 pixels under the first column, so the cells must be drawn after the
    // frame.
    FillRect(kFillLeft, kGridTop, (m_w - 60) % kCell, body, chip);
    // Covers what is left below the last whole row; at the snapped heights the remainder is 0.
    FillRect(kFillLeft, kGridTop + kCell * (body / kCell), m_w - 24, body % kCell, chip);
    DrawButtonBar(buttonBarStyle, 0, 1);
}

void UIItemBaseWnd::DrawEmptyCells() {
    const int rows = (m_h - kFrameRoom) / kCell;
    const int columns = (m_w - kGridLeft) / kCell;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            DrawItemSlotBg(kGridLeft + kCell * c, kGridTop + kCell * r);
        }
    }
}

void UIItemBaseWnd::DrawItems(bool withCount) {
    ForEachCell([&](int index, int column, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int x = kGridLeft + kIconInset + kCell * column;
        const int y = kGridTop + kIconInset + kCell * row;
        if (withCount) {
            DrawItemIconWithCount(x, y, item, false, false);
        } else {
            DrawItemIcon(x, y, item, false);
        }
        // Returning true keeps the walk going through the remaining visible items.
        return true;
    });
}

void UIItemBaseWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    // At the height of the title bar alone there is no body to draw. Otherwise the order matters:
    // the cells cover part of the frame's fill and the icons lie on the cells.
    if (m_h == kTitleHeight) {
        return;
    }
    DrawGridFrame(true, m_buttonBarStyle != 0 ? kButtonBarStyle2 : 0);
    DrawEmptyCells();
    DrawItems(m_iconWithCount != 0);
}
