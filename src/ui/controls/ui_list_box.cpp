/*
 * Keeps rows of text and paints those from m_topRow down that fit the height, shifted left by
 * m_horzOffset. Scrolling runs through SendMsg, which limits the new position, passes it to the
 * bar and answers with the distance really moved. The wheel and selection moves take the same
 * route, so a derived box that overrides SendMsg changes them too. UpdateScrollBar must follow a
 * change in the row count, because OnWheel and ScrollPixels rely on m_vertBarNeeded.
 */
#include "ui/controls/ui_list_box.h"

#include <algorithm>
#include <cstdio>

#include "graphics/dc.h"
#include "platform/win32/path_map.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kBarSpan = 13;
constexpr int kWheelRows = 3;
constexpr int kSideStep = 15;
constexpr int kRowLeft = 3;

} // namespace

UIListBox::UIListBox() = default;

// The scroll bars are children and go with the child list.
UIListBox::~UIListBox() = default;

// Counts whole rows only: a height of 100 with rows of 16 gives 6. A row height of zero or less
// gives 0 instead of a division by zero.
int UIListBox::GetVisibleRows() const { return m_rowHeight > 0 ? m_h / m_rowHeight : 0; }

void UIListBox::Setup(int x, int y, int width, int height, int flag) {
    m_transparent = flag & 0xFF;
    // Names the base Resize outright, so the override that also places the bars is not run here;
    // the virtual OnCreate below makes them, and lets a derived box choose its own kind.
    UIWindow::Resize(width, height);
    UIWindow::Move(x, y);
    OnCreate(width, height);
    OnCreated(width, height);
}

void UIListBox::OnCreate(int width, int height) {
    // A repeated call must not add a second pair of bars to the child list; the vertical bar
    // stands for both.
    if (m_vertBar != nullptr) {
        return;
    }
    m_vertBar = new UIScrollBar();
    m_vertBar->Setup(width - kBarSpan, 0, UIScrollBar::kVertical, height);
    AddChild(m_vertBar);
    m_horzBar = new UIScrollBar();
    m_horzBar->Setup(0, height - kBarSpan, UIScrollBar::kHorizontal, width - kBarSpan);
    AddChild(m_horzBar);
}

void UIListBox::Resize(int width, int height) {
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
    // A taller box has a smaller last top row, so the old one might no longer be valid. Boxes that
    // keep their place put it back after this call.
    m_topRow = 0;
}

void UIListBox::AddItem(const char* text) {
    // Null text still makes an empty row, so row numbers keep in step with the calls.
    m_rows.emplace_back(text != nullptr ? text : "");
    // Holds the widest row in pixels, which limits the horizontal scroll. It only grows here;
    // ClearRows sets it back.
    m_textExtent = std::max(m_textExtent, GetTextWidth(m_rows.back().c_str(), 0, 0, kFontSize));
    UpdateScrollBar();
}

void UIListBox::ClearRows() {
    m_selected = -1;
    m_topRow = 0;
    m_horzOffset = 0;
    m_textExtent = 0;
    m_vertBarNeeded = 0;
    m_rows.clear();
}

void UIListBox::ClearItems() {
    ClearRows();
    UpdateScrollBar();
    Invalidate();
}

// Finds how many rows do not fit: 10 rows with 6 visible give a surplus of 4, which becomes the
// bar's range and equals the last top row ScrollRows allows. When all rows fit, the range is 0 and
// the wheel does nothing.
void UIListBox::UpdateScrollBar() {
    const int visible = GetVisibleRows();
    const int rows = static_cast<int>(m_rows.size());
    int surplus = rows - visible;
    if (surplus < 0) {
        m_vertBarNeeded = 0;
        surplus = 0;
    } else {
        m_vertBarNeeded = rows != visible ? 1 : 0;
    }
    if (m_vertBar != nullptr) {
        m_vertBar->SetRange(m_vertBarNeeded != 0 ? surplus : 0, visible, rows);
        m_vertBar->Invalidate();
    }
}

int UIListBox::HitTestRow(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || m_rowHeight <= 0) {
        return -1;
    }
    // With top row 3 and rows of 16, y = 40 gives 3 + 40 / 16 = row 5. The blank space below the
    // last row gives -1.
    const int row = m_topRow + y / m_rowHeight;
    return row < static_cast<int>(m_rows.size()) ? row : -1;
}

void UIListBox::SetBackColor(int red, int green, int blue) {
    m_backRed = red;
    m_backGreen = green;
    m_backBlue = blue;
    Invalidate();
}

// Clears to the colour key (and has the parent redrawn behind it) or to the back colour.
void UIListBox::ClearBackground() {
    if (m_transparent != 0) {
        ClearDC(kDCColorKey);
        if (m_parent != nullptr) {
            m_parent->Invalidate();
        }
    } else {
        // Red goes in the lowest byte, as a COLORREF has it: 255, 128, 0 becomes 0x0080FF. The
        // masks keep one part from spilling into the next.
        ClearDC(static_cast<DWORD>((m_backRed & 0xFF) | (m_backGreen & 0xFF) << 8 | (m_backBlue & 0xFF) << 16));
    }
}

void UIListBox::OnDraw() {
    ClearBackground();
    // Declared outside the loop so that a colour code in one row carries on into the rows after
    // it.
    COLORREF colour = m_textColor;
    const int rows = static_cast<int>(m_rows.size());
    const int visible = GetVisibleRows();
    for (int r = std::max(m_topRow, 0); r < rows && r < m_topRow + visible; ++r) {
        const int y = (r - m_topRow) * m_rowHeight;
        if (r == m_selected) {
            FillRect(0, y, m_w, m_rowHeight - 1, m_selectionColor);
        }
        ColorTextOut(kRowLeft - m_horzOffset, y, m_rows[static_cast<std::size_t>(r)].c_str(), 0, colour, 0, kFontSize,
                     false);
    }
}

void UIListBox::OnLBtnDown(int x, int y) {
    // A click on blank space yields -1 and so clears the selection.
    m_selected = HitTestRow(x, y);
    Invalidate();
}

void UIListBox::OnLBtnDblClk(int, int) {
    if (m_selected >= 0 && m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_COMMAND, m_id, m_selected, 0, 0);
    }
}

void UIListBox::OnWheel(int delta) {
    if (m_vertBarNeeded != 0 && delta != 0) {
        // Only the sign of delta counts: negative moves three rows down, positive three rows up.
        SendMsg(m_vertBar, UIM_VSCROLL, delta < 0 ? kWheelRows : -kWheelRows, 0, 0, 0);
    }
}

void UIListBox::InvalidateView() {
    Invalidate();
    if (m_transparent != 0 && m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

// Returns the rows really moved, not those asked for. With 10 rows, 6 visible and top row 3, a
// newTop of 6 is held to 4 and the answer is 1.
int UIListBox::ScrollRows(int newTop) {
    const int oldTop = m_topRow;
    const int lastTop = static_cast<int>(m_rows.size()) - GetVisibleRows();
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

int UIListBox::ScrollPixels(int delta) {
    const int oldOffset = m_horzOffset;
    // The 16 pixels make up for the strip the vertical bar covers: an extent of 300 in a width of
    // 200 can scroll 116 with the bar, 100 without. The floor of 0 also keeps the bounds of
    // std::clamp in order.
    const int largest = std::max(m_textExtent + 16 * (m_vertBarNeeded != 0 ? 1 : 0) - m_w, 0);
    m_horzOffset = std::clamp(m_horzOffset + delta, 0, largest);
    if (m_horzBar != nullptr) {
        m_horzBar->SetPos(m_horzOffset);
        m_horzBar->Invalidate();
    }
    InvalidateView();
    return m_horzOffset - oldOffset;
}

// Up, down or to a row; the view follows by one row at most.
void UIListBox::MoveSelection(int message, int row) {
    const int rows = static_cast<int>(m_rows.size());
    const int wanted = message == UIM_SELECTPREV ? m_selected - 1 : message == UIM_SELECTNEXT ? m_selected + 1 : row;
    // An empty list is handled apart because std::clamp needs its lower bound not to exceed the
    // upper. With nothing selected, both -1 + 1 and -1 - 1 end on row 0.
    m_selected = rows == 0 ? -1 : std::clamp(wanted, 0, rows - 1);
    // A move down skips this check and a move up skips the next one; setting a row directly goes
    // through both.
    if (message != UIM_SELECTNEXT && m_selected >= 0 && m_selected < m_topRow) {
        SendMsg(this, UIM_VSCROLL, -1, 0, 0, 0);
    }
    if (message != UIM_SELECTPREV && m_selected >= 0 && m_selected > m_topRow + GetVisibleRows() - 1) {
        SendMsg(this, UIM_VSCROLL, 1, 0, 0, 0);
    }
    Invalidate();
    UpdateScrollBar();
}

int UIListBox::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    const int visible = GetVisibleRows();
    switch (message) {
    case UIM_VSCROLL: return ScrollRows(m_topRow + static_cast<int>(a));
    // A page moves one row less than is visible, so one row stays in view as an overlap: with 6
    // visible, top row 10 goes to 5 or to 15.
    case UIM_PAGEUP: return ScrollRows(m_topRow - visible + 1);
    case UIM_PAGEDOWN: return ScrollRows(m_topRow + visible - 1);
    case UIM_HSCROLL: return ScrollPixels(static_cast<int>(a));
    case UIM_SCROLLLEFT: return ScrollPixels(-kSideStep);
    case UIM_SCROLLRIGHT: return ScrollPixels(kSideStep);
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
    case UIM_SETSELECTION: MoveSelection(message, static_cast<int>(a)); return 0;
    case UIM_LINKCLICK:
        if (c != 0) {
            if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
                info->SendMsg(nullptr, UIM_SHOWITEMINFO, c, 0, 0, 0);
            }
        }
        return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

int UIListBox::SaveToFile(const char* path) const {
    if (path == nullptr) {
        return 0;
    }
    // Binary mode, so that the line end written below goes out unchanged; text mode on Windows
    // would add another carriage return.
    std::FILE* file = std::fopen(platform::MapPath(path).c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    // Rows end as a text file of the system ends its lines.
    for (const std::string& row : m_rows) {
        std::fwrite(row.data(), 1, row.size(), file);
        std::fwrite("\r\n", 1, 2, file);
    }
    std::fclose(file);
    return 1;
}

void UIListBox::SetBarPos(int position) {
    if (m_vertBarNeeded != 0 && m_vertBar != nullptr) {
        m_vertBar->SetPos(position);
    }
    UpdateScrollBar();
}
