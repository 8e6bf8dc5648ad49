/*
 * Gives list rows a second value held in a table beside m_rows: a colour, an id or a description
 * under the same row index. The colour and id boxes fill both tables in AddItem and empty both in
 * ClearItems, and their drawing and lookups depend on equal lengths. The title box adds marking to
 * the id box. The server box leaves its descriptions to the owner and shows them in a balloon that
 * belongs to the window manager.
 */
#include "ui/controls/ui_list_box_variants.h"

#include <algorithm>

#include "app/mouse.h"
#include "graphics/dc.h"
#include "state/game_state.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kRowLeft = 3;
constexpr int kBalloonX = 80;
constexpr int kBalloonY = -6;
constexpr int kBalloonWidth = 50;

} // namespace

// ---- shared steps of the row-table boxes ----

void UIListBoxEx::Resize(int width, int height) {
    const int top = m_topRow;
    UIListBox::Resize(width, height);
    // The base call has just set the top row to 0; the saved one goes back so that resizing does
    // not scroll the list.
    m_topRow = top;
}

void UIListBoxEx::AddItem(const char* text, COLORREF colour) {
    // Pushed before the base adds the text, so the tables are level again once the row is in. The
    // default colour of the one-argument form is 0.
    m_colours.push_back(colour);
    UIListBox::AddItem(text);
}

void UIListBoxEx::ClearItems() {
    // Unlike the base ClearItems, this neither redraws nor gives the bar a new range; the next
    // AddItem or Resize updates the bar.
    ClearRows();
    m_colours.clear();
}

UIListBoxEx::Row UIListBoxEx::GetRow(int row) const {
    // A row out of range gives an empty text and colour 0 instead of reading past the tables.
    if (row < 0 || row >= GetRowCount()) {
        return Row{};
    }
    return Row{m_rows[static_cast<std::size_t>(row)], m_colours[static_cast<std::size_t>(row)]};
}

// Each row starts again in its own colour.
void UIListBoxEx::OnDraw() {
    ClearBackground();
    const int rows = GetRowCount();
    for (int r = std::max(m_topRow, 0); r < rows && r < m_topRow + GetVisibleRows(); ++r) {
        const int y = (r - m_topRow) * m_rowHeight;
        if (r == m_selected) {
            FillRect(0, y, m_w, m_rowHeight - 1, m_selectionColor);
        }
        COLORREF colour = m_colours[static_cast<std::size_t>(r)];
        ColorTextOut(kRowLeft - m_horzOffset, y, m_rows[static_cast<std::size_t>(r)].c_str(), 0, colour, 0, kFontSize,
                     false);
    }
}

int UIListBoxEx::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    // Goes straight to UIWindow, past the list box's own handling, so a link here does not open
    // the item window.
    if (message == UIM_LINKCLICK) {
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    const int answer = UIListBox::SendMsg(sender, message, a, b, c, d);
    if (message == UIM_VSCROLL) {
        // Runs after the base has moved the rows, so the redraw of the whole window tree shows the
        // new position.
        GetRootWindow()->Invalidate();
    }
    return answer;
}

void UIListBoxID::Resize(int width, int height) {
    const int top = m_topRow;
    UIListBox::Resize(width, height);
    m_topRow = top;
}

void UIListBoxID::AddItem(const char* text, std::int32_t id) {
    m_ids.push_back(id);
    UIListBox::AddItem(text);
}

void UIListBoxID::ClearItems() {
    ClearRows();
    m_ids.clear();
}

std::int32_t UIListBoxID::GetRowId(int row) const {
    // The 0 for a row out of range cannot be told from a row whose id is 0, such as one added
    // without an id.
    return row >= 0 && row < GetRowCount() ? m_ids[static_cast<std::size_t>(row)] : 0;
}

void UIListBoxID::OnLBtnDblClk(int, int) {
    // The upper check matters on a list that was never filled: m_selected starts at 0, and 0 < 0
    // fails, so nothing is sent. The parent receives the row's id where the plain list box sends
    // the row index.
    if (m_selected >= 0 && m_selected < GetRowCount() && m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_COMMAND, m_id, GetRowId(m_selected), 0, 0);
    }
}

int UIListBoxID::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    if (message == UIM_LINKCLICK) {
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    const int answer = UIListBox::SendMsg(sender, message, a, b, c, d);
    if (message == UIM_VSCROLL) {
        GetRootWindow()->Invalidate();
    }
    return answer;
}

// The rows start in black and colour codes carry on, as in the list box; newly gained
// titles stand on their own background.
void UIListBoxTitle::OnDraw() {
    ClearBackground();
    const std::vector<std::int32_t>& gained = g_gameState.m_newTitles;
    COLORREF colour = 0;
    const int rows = GetRowCount();
    for (int r = std::max(m_topRow, 0); r < rows && r < m_topRow + GetVisibleRows(); ++r) {
        const int y = (r - m_topRow) * m_rowHeight;
        if (r == m_selected) {
            // Selection wins over the mark: a newly gained title that is selected shows only the
            // selection colour.
            FillRect(0, y, m_w, m_rowHeight - 1, m_selectionColor);
        } else if (std::find(gained.begin(), gained.end(), GetRowId(r)) != gained.end()) {
            FillRect(0, y, m_w, m_rowHeight - 1, m_markedColour);
        }
        ColorTextOut(kRowLeft - m_horzOffset, y, m_rows[static_cast<std::size_t>(r)].c_str(), 0, colour, 0, kFontSize,
                     false);
    }
}

// ---- the server list ----

// The balloon is a window of the manager: it is handed back only while it is still listed.
UIServerListBox::~UIServerListBox() {
    if (m_balloon != nullptr && g_windowMgr.IsWindowOpen(m_balloon)) {
        g_windowMgr.DestroyWindowLater(m_balloon);
    }
    m_balloon = nullptr;
}

void UIServerListBox::RemoveBalloon() {
    if (m_balloon != nullptr) {
        g_windowMgr.DestroyWindowLater(m_balloon);
        m_balloon = nullptr;
    }
}

void UIServerListBox::OnMouseHover(int x, int y) {
    if (m_descriptions.empty()) {
        return;
    }
    const int row = HitTestRow(x, y);
    // The old balloon goes before the new row is checked, so hovering over blank space or a row
    // without a description also takes it away.
    RemoveBalloon();
    // The owner may supply fewer descriptions than there are rows, hence the check against this
    // table's own size.
    if (row < 0 || row >= static_cast<int>(m_descriptions.size()) ||
        m_descriptions[static_cast<std::size_t>(row)].empty()) {
        return;
    }
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    auto* balloon = new UIColorTransBalloonText();
    balloon->Create(8, 8);
    // The horizontal place follows the box and the vertical one the mouse: a box at screen x 200
    // with the mouse at y 300 puts the balloon at 280, 294.
    balloon->Move(screenX + kBalloonX, g_mouse.GetYPos() + kBalloonY);
    g_windowMgr.AddWindow(balloon);
    balloon->SetText(m_descriptions[static_cast<std::size_t>(row)].c_str(), kBalloonWidth);
    m_balloon = balloon;
}
