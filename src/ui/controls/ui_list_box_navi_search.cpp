/*
 * Extends the list box with a kind per row, kept in m_kinds beside the base's m_rows under the
 * same index. Rows must therefore be added and cleared through this class, which changes both
 * tables. It also has its own scroll limit: m_extraRows lets the view run past the last row, and
 * UpdateScrollBar, ScrollTo and OnDraw must all count it alike.
 */
#include "ui/controls/ui_list_box_navi_search.h"

#include <algorithm>
#include <string>

#include "graphics/dc.h"
#include "ui/controls/ui_bitmaps.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kBarSpan = 13;
constexpr int kNaviBarWidth = 7;
constexpr int kRowLeft = 3;
constexpr DWORD kEdgeColor = 0xEBDEDE;
const std::string kNaviFolder = "navigation_interface3\\";

} // namespace

const char* UIListBox_NaviSearch::IconOf(int kind) {
    switch (kind) {
    case 1: return "icon_list_map.bmp";
    case 2: return "icon_list_npc.bmp";
    case 3: return "icon_list_mob.bmp";
    case 100: return "icon_list_Start.bmp";
    case 200: return "icon_list_Riute.bmp";
    case 300: return "icon_list_Target.bmp";
    default: return nullptr;
    }
}

void UIListBox_NaviSearch::OnCreate(int width, int height) {
    if (m_vertBar != nullptr) {
        return;
    }
    m_vertBar = new UIScrollBar_Navi();
    m_vertBar->Setup(width - kNaviBarWidth, 0, UIScrollBar::kVertical, height);
    AddChild(m_vertBar);
    m_horzBar = new UIScrollBar();
    m_horzBar->Setup(0, height - kBarSpan, UIScrollBar::kHorizontal, width - kBarSpan);
    AddChild(m_horzBar);
}

void UIListBox_NaviSearch::Resize(int width, int height) {
    // Skips the list box's own Resize, which would set the top row to 0; the scroll position is
    // kept here.
    UIWindow::Resize(width, height);
    if (m_vertBar != nullptr) {
        m_vertBar->Resize(12, height);
        m_vertBar->Move(width - kBarSpan, 0);
    }
    if (m_horzBar != nullptr) {
        m_horzBar->Resize(width - kBarSpan, 12);
        m_horzBar->Move(0, height - kBarSpan);
    }
    UpdateScrollBar();
}

void UIListBox_NaviSearch::AddItem(const char* text, int kind) {
    // The kind goes in first so that both tables match in length when the base call reaches the
    // virtual UpdateScrollBar.
    m_kinds.push_back(kind);
    // The class name is needed: the one-argument AddItem of this class calls back into this method
    // and would never end.
    UIListBox::AddItem(text);
    Invalidate();
}

int UIListBox_NaviSearch::GetRowKind(int row) const {
    // A row outside the table counts as kind 0, which draws neither icon nor indent.
    return row >= 0 && row < static_cast<int>(m_kinds.size()) ? m_kinds[static_cast<std::size_t>(row)] : 0;
}

void UIListBox_NaviSearch::ClearItems() {
    UIListBox::ClearItems();
    m_kinds.clear();
}

void UIListBox_NaviSearch::UpdateScrollBar() {
    const int visible = GetVisibleRows();
    const int rows = static_cast<int>(m_rows.size());
    m_vertBarNeeded = rows > visible ? 1 : 0;
    // With 20 rows, 8 visible and 2 extra the range is 14, the same last top row ScrollTo works
    // out. The extra rows do not make the bar needed by themselves.
    const int range = m_vertBarNeeded != 0 ? rows - visible + m_extraRows : 0;
    if (m_vertBar != nullptr) {
        m_vertBar->SetRange(range, visible, rows);
        m_vertBar->Invalidate();
    }
}

void UIListBox_NaviSearch::OnDraw() {
    ClearBackground();
    FillRect(m_w - 1, 0, 1, m_h, kEdgeColor);
    const int rows = static_cast<int>(m_rows.size());
    // Leaves the last m_extraRows places of the box blank. With 8 visible and 2 extra, 6 rows are
    // drawn, and top row 14 of 20 shows rows 14 to 19, so the end of the list can still be
    // reached.
    const int shown = GetVisibleRows() - m_extraRows;
    for (int r = std::max(m_topRow, 0); r < rows && r - m_topRow < shown; ++r) {
        const int y = (r - m_topRow) * m_rowHeight;
        if (r == m_selected) {
            FillRect(0, y, m_w, m_rowHeight - 1, m_selectionColor);
        }
        int x = kRowLeft - m_horzOffset;
        const int kind = GetRowKind(r);
        if (kind > 0) {
            if (const char* icon = IconOf(kind)) {
                DrawBitmap(x, y, GetUIBitmap(kNaviFolder + icon), true);
            }
            // The indent applies to a positive kind even without a picture, so its text starts at
            // 3 + 11 = 14 like that of its neighbours.
            x += kIconWidth;
        }
        ColorTextOut(x, y, m_rows[static_cast<std::size_t>(r)].c_str(), 0, m_textColor, 0, kFontSize, false);
    }
}

void UIListBox_NaviSearch::OnLBtnDown(int x, int y) {
    m_selected = HitTestRow(x, y);
    if (m_selected != -1 && m_parent != nullptr) {
        // The box is still used after this call, so the parent must not delete it while handling
        // the command.
        m_parent->SendMsg(this, UIM_COMMAND, m_id, m_selected, 0, 0);
    }
    Invalidate();
}

void UIListBox_NaviSearch::OnWheel(int delta) {
    if (m_vertBarNeeded != 0) {
        SendMsg(m_vertBar, UIM_VSCROLL, delta < 0 ? kWheelRows : -kWheelRows, 0, 0, 0);
    }
}

// ScrollRows is not virtual and knows nothing of the extra rows, so this stands in for it. It
// returns the rows really moved.
int UIListBox_NaviSearch::ScrollTo(int newTop) {
    const int oldTop = m_topRow;
    const int lastTop = static_cast<int>(m_rows.size()) + m_extraRows - GetVisibleRows();
    newTop = std::max(newTop, 0);
    if (lastTop >= 0 && newTop > lastTop) {
        newTop = lastTop;
    }
    m_topRow = newTop;
    if (m_vertBar != nullptr) {
        m_vertBar->SetPos(m_topRow);
        m_vertBar->Invalidate();
    }
    InvalidateView();
    return m_topRow - oldTop;
}

int UIListBox_NaviSearch::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    const int visible = GetVisibleRows();
    switch (message) {
    // These three messages must be caught here, or the base would apply its own limit. Wheel and
    // selection moves arrive here as well, since they are sent as UIM_VSCROLL.
    case UIM_VSCROLL: return ScrollTo(m_topRow + static_cast<int>(a));
    case UIM_PAGEUP: return ScrollTo(m_topRow - visible + 1);
    case UIM_PAGEDOWN: return ScrollTo(m_topRow + visible - 1);
    default: return UIListBox::SendMsg(sender, message, a, b, c, d);
    }
}
