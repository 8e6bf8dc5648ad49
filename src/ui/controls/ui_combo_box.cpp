/*
 * Provides drop-down choices in two forms. UIComboBoxDefWnd and UIComboBox_BmpWnd hold their list
 * as a child and open by growing their own height, while UINewComboBoxCtrl keeps the rows itself
 * and fills a pop-up window each time it opens. In both, the button sends UIM_COMMAND, rows travel
 * by UIM_COMBO_ADDROW, and the choice comes back as UIM_COMBO_SELCHANGE, which the control shows
 * and passes to its parent. The lists share one template over three list-box bases; their
 * selection follows the mouse and is reported when the button is released.
 */
#include "ui/controls/ui_combo_box.h"

#include <algorithm>

#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kFontSize = 12;
// The scroll bar stands this far from the right edge and the strip behind it is 3 wider: in a list
// 100 wide the bar is at x 87 and the strip starts at 84.
constexpr int kBarSpan = 13;
constexpr int kBarBackWidth = 16;
constexpr int kRowLeft = 3;
constexpr int kPopupRowHeight = 16;
constexpr int kReplayCommandsColumn = 3;
constexpr char kNoSelect[] = "(NO SELECT)";
constexpr char kNoSelectNew[] = "(No Select)";

std::string BasicInterface(const char* name) { return std::string(kUIFolder) + "basic_interface\\" + name; }

// Commands reach a window unless a replay is played back and the window takes none then.
bool TakesInput(const UIWindow* window) {
    // Outside a replay the window is not looked at, so null is accepted then; during playback a
    // null window takes nothing.
    return !IsReplayPlayingBack() ||
           (window != nullptr && g_windowMgr.GetReplayWindowFlag(kReplayCommandsColumn, window->GetId()) != 0);
}

} // namespace

// ---- the drop-down lists ----

template <class Base> void UIComboList<Base>::Resize(int width, int height) {
    Base::Resize(width, height);
    // A new size starts at the first row again, and the bar is set back with it so that both agree
    // on the position.
    this->m_topRow = 0;
    if (this->m_vertBar != nullptr) {
        this->m_vertBar->SetPos(0);
        this->m_vertBar->Move(width - kBarSpan, 0);
        if (this->m_vertBarNeeded != 0) {
            this->m_vertBar->Invalidate();
        }
    }
}

// Text is black unless a list with colours of its own overrides this, as UIComboBoxEx does.
template <class Base> COLORREF UIComboList<Base>::RowColour(int) const { return 0; }

template <class Base> void UIComboList<Base>::OnDraw() {
    const int w = this->m_w;
    const int h = this->m_h;
    this->ClearDC(SkinChipColor(6, 6));
    this->FillRect(1, 1, w - 2, h - 2, SkinChipColor(2, 2));
    // The order is upper left, lower left, upper right, lower right; the four blocks below rely on
    // these indices.
    const CBitmapRes* corners[] = {
        LoadUIBitmap(BasicInterface("sysboxs_lu.bmp")), LoadUIBitmap(BasicInterface("sysboxs_ld.bmp")),
        LoadUIBitmap(BasicInterface("sysboxs_ru.bmp")), LoadUIBitmap(BasicInterface("sysboxs_rd.bmp"))};
    if (corners[0] != nullptr) {
        this->DrawBitmap(0, 0, corners[0], false);
    }
    if (corners[1] != nullptr) {
        this->DrawBitmap(0, h - corners[1]->GetHeight(), corners[1], false);
    }
    if (corners[2] != nullptr) {
        this->DrawBitmap(w - corners[2]->GetWidth(), 0, corners[2], false);
    }
    if (corners[3] != nullptr) {
        this->DrawBitmap(w - corners[3]->GetWidth(), h - corners[3]->GetHeight(), corners[3], false);
    }
    const int rows = RowCount();
    // Keeps a negative top row from being used as an index into m_rows.
    const int top = std::max(this->m_topRow, 0);
    for (int r = top; r < rows && r < top + this->GetVisibleRows(); ++r) {
        // Rows are placed from the first visible one: with top 2 and a row height of 16, row 4
        // starts at y 32.
        const int y = (r - top) * this->m_rowHeight;
        if (r == this->m_selected) {
            this->FillRect(kRowLeft, y + 1, w - 6, this->m_rowHeight - 2, SkinChipColor(6, 2));
        }
        // Scrolling sideways moves only the text; the highlight bar keeps its place.
        this->TextOut(kRowLeft - this->m_horzOffset, y + 2, this->m_rows[static_cast<std::size_t>(r)].c_str(), 0, 0,
                      kFontSize, RowColour(r));
    }
    // Painted after the rows so that long text does not show behind the scroll bar.
    if (this->m_vertBarNeeded != 0) {
        this->FillRect(w - kBarBackWidth, 0, kBarBackWidth, h, SkinChipColor(2, 2));
    }
    if (this->m_parent != nullptr) {
        this->m_parent->Invalidate();
    }
}

// The press and the double click are kept from the base list, because the choice is made on
// release in OnLBtnUp.
template <class Base> void UIComboList<Base>::OnLBtnDown(int, int) {}

template <class Base> void UIComboList<Base>::OnLBtnDblClk(int, int) {}

template <class Base> void UIComboList<Base>::OnMouseMove(int x, int y) {
    const int row = this->HitTestRow(x, y);
    // Redraws only when the pointer reaches another row, not on each move within one.
    if (row != this->m_selected) {
        this->m_selected = row;
        this->Invalidate();
    }
}

// The plain choice is the row index with no extra value; UIComboBoxID replaces it with the row's
// id and extra number.
template <class Base> void UIComboList<Base>::ChoiceOf(std::intptr_t& value, std::intptr_t& extra) {
    value = this->m_selected;
    extra = 0;
}

// The window named by m_targetId comes first. The parent is asked only when that window does not
// exist and the caller allows it, so UIM_DEFAULT, which passes false, reports to nobody without a
// target.
template <class Base> void UIComboList<Base>::Report(bool parentToo) {
    std::intptr_t value = 0;
    std::intptr_t extra = 0;
    ChoiceOf(value, extra);
    if (UIWindow* target = g_windowMgr.GetWindow(m_targetId)) {
        target->SendMsg(nullptr, UIM_COMBO_SELCHANGE, value, extra, 0, 0);
    } else if (parentToo && this->m_parent != nullptr) {
        this->m_parent->SendMsg(nullptr, UIM_COMBO_SELCHANGE, value, extra, 0, 0);
    }
}

template <class Base> void UIComboList<Base>::OnLBtnUp(int x, int y) {
    this->m_selected = this->HitTestRow(x, y);
    // Reporting has to come before the pop-up is deleted: when this list belongs to it, the list
    // may go with it, so no member is touched afterwards.
    Report(true);
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
}

// The view keeps the selected row in sight.
template <class Base> void UIComboList<Base>::UpdateScrollBar() {
    Base::UpdateScrollBar();
    if (this->m_vertBarNeeded == 0) {
        return;
    }
    const int visible = this->GetVisibleRows();
    int top = this->m_topRow;
    // Moves the view just far enough. With 5 visible rows and top 2, selecting row 9 gives 9 - 5 +
    // 1 = 5, so row 9 is the last in sight; selecting row 1 gives top 1.
    if (this->m_selected >= 0 && this->m_selected < top) {
        top = this->m_selected;
    } else if (this->m_selected >= top + visible) {
        top = this->m_selected - visible + 1;
    }
    // The inner max matters when the rows do not fill the view: 3 rows with 5 visible would give
    // an upper bound of -2, and std::clamp needs one not below the lower bound.
    this->m_topRow = std::clamp(top, 0, std::max(RowCount() - visible, 0));
    if (this->m_vertBar != nullptr) {
        this->m_vertBar->SetPos(this->m_topRow);
    }
}

// What the three values mean depends on the list: here only a, the text address, is used;
// UIComboBoxEx reads b as the colour, and UIComboBoxID reads b as the id and c as the address of
// an extra number.
template <class Base> void UIComboList<Base>::AddComboRow(std::intptr_t a, std::intptr_t, std::intptr_t) {
    this->UIListBox::AddItem(reinterpret_cast<const char*>(a));
}

template <class Base>
int UIComboList<Base>::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    const int rows = RowCount();
    switch (message) {
    case UIM_DEFAULT:
        Report(false);
        if (g_windowMgr.GetWindow(WID_COMBOBOXWND) != nullptr) {
            g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
        }
        return 0;
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
        if (rows == 0) {
            return 0;
        }
        // Stops at both ends instead of wrapping. With nothing selected (-1) either direction
        // lands on row 0, since -2 is clamped to 0 and -1 + 1 is 0.
        this->m_selected = std::clamp(this->m_selected + (message == UIM_SELECTPREV ? -1 : 1), 0, rows - 1);
        UpdateScrollBar();
        this->Invalidate();
        return 0;
    case UIM_COMBO_ADDROW:
        if (a != 0) {
            AddComboRow(a, b, c);
        }
        this->Invalidate();
        return 0;
    case UIM_SETSELECTION:
        // An index out of range goes to the nearest row, so 9 in a list of 4 selects row 3. The
        // empty list is handled apart because rows - 1 would be an upper bound of -1.
        this->m_selected = rows == 0 ? -1 : std::clamp(static_cast<int>(a), 0, rows - 1);
        UpdateScrollBar();
        this->Invalidate();
        return 0;
    case UIM_COMBO_SETTARGET: m_targetId = static_cast<int>(a); return 0;
    default: return Base::SendMsg(sender, message, a, b, c, d);
    }
}

// The member bodies are defined here, so other translation units can link only against the bases
// instantiated on these lines. A new base needs its own line.
template class UIComboList<UIListBox>;
template class UIComboList<UIListBoxEx>;
template class UIComboList<UIListBoxID>;

COLORREF UIComboBoxEx::RowColour(int row) const { return GetRow(row).colour; }

void UIComboBoxEx::AddComboRow(std::intptr_t a, std::intptr_t b, std::intptr_t) {
    UIListBoxEx::AddItem(reinterpret_cast<const char*>(a), static_cast<COLORREF>(b));
}

void UIComboBoxID::AddComboRow(std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    // Taken before the row is added, when the count equals the index the new row will get; this
    // relies on AddItem appending at the end.
    const int row = GetRowCount();
    UIListBoxID::AddItem(reinterpret_cast<const char*>(a), static_cast<std::int32_t>(b));
    // The number behind c is copied. A row added without one gets no entry, so GetExtra returns
    // null for it.
    if (c != 0) {
        m_extras[row] = *reinterpret_cast<const std::int32_t*>(c);
    }
}

void UIComboBoxID::ClearItems() {
    UIListBoxID::ClearItems();
    // The extras are keyed by row index and have to go with the rows, or new rows would take over
    // the numbers of old ones.
    m_extras.clear();
}

// The pointer leads into m_extras, so it must not be used after ClearItems.
const std::int32_t* UIComboBoxID::GetExtra(int row) const {
    const auto found = m_extras.find(row);
    return found != m_extras.end() ? &found->second : nullptr;
}

void UIComboBoxID::ChoiceOf(std::intptr_t& value, std::intptr_t& extra) {
    value = GetRowId(m_selected);
    // The address of the stored number travels as an integer, 0 when there is none. The receiver
    // has to read it during the message, because OnLBtnUp deletes the pop-up right afterwards.
    extra = reinterpret_cast<std::intptr_t>(GetExtra(m_selected));
}

// ---- the combo control ----

COLORREF UIComboBoxDefWnd::Interior() const { return RgbColorWord(m_interiorRed, m_interiorGreen, m_interiorBlue); }

// Builds the button first because its size places the rest: in a control 120 wide with a button 16
// by 20, the button sits at x 104, the text is 104 wide and the list starts at y 20. The bitmap
// names have to be set before the button is measured.
void UIComboBoxDefWnd::MakeParts(int width, const std::string& out, const std::string& over, const std::string& press) {
    m_button = new UIBitmapButton();
    m_button->SetBitmapName(out.c_str(), 0);
    m_button->SetBitmapName(over.c_str(), 1);
    m_button->SetBitmapName(press.c_str(), 2);
    const int buttonWidth = m_button->GetLargestWidth();
    const int buttonHeight = m_button->GetLargestHeight();
    m_button->Create(buttonWidth, buttonHeight);
    m_button->Move(width - buttonWidth, 0);
    m_button->SetId(kButtonId);
    AddChild(m_button);
    m_list = new UIComboBoxEx();
    m_list->Create(width, m_listHeight);
    m_list->Move(0, buttonHeight);
    AddChild(m_list);
    m_text = new UIStaticText();
    m_text->m_shadow = 1;
    // Keeps the text at least 1 high when the button reports no height.
    m_text->Create(width - buttonWidth, std::max(buttonHeight, 1));
    m_text->SetText(kNoSelect, 0);
    m_text->Move(2, 3);
    AddChild(m_text);
}

void UIComboBoxDefWnd::OnCreate(int width, int) {
    // The parts are made once; a further OnCreate leaves them as they are.
    if (m_button == nullptr) {
        MakeParts(width, BasicInterface("txtbox_btn_a.bmp"), BasicInterface("txtbox_btn_b.bmp"),
                  BasicInterface("txtbox_btn_c.bmp"));
    }
}

void UIComboBoxDefWnd::OnDraw() {
    if (m_plain != 0) {
        ClearDC(Interior());
        return;
    }
    // Paints everything in the border colour, then all but a rim of 1 pixel in the interior
    // colour. The RECT holds edges, not sizes, hence m_w - 1 and m_h - 1.
    ClearDC(RgbColorWord(m_borderRed, m_borderGreen, m_borderBlue));
    ClearRect(Interior(), RECT{1, 1, m_w - 1, m_h - 1});
}

// A click on the control itself counts as a press of its button.
void UIComboBoxDefWnd::OnLBtnUp(int, int) { SendMsg(this, UIM_COMMAND, kButtonId, 0, 0, 0); }

void UIComboBoxDefWnd::AddText(const std::string& text, COLORREF colour) {
    if (m_list != nullptr) {
        m_list->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(text.c_str()), colour, 0, 0);
    }
}

void UIComboBoxDefWnd::ShowRow(int row) {
    // An index outside the rows leaves the old text. Only the text of the closed control changes
    // here, not the selection in the list.
    if (m_list != nullptr && m_text != nullptr && row >= 0 && row < m_list->GetRowCount()) {
        m_text->SetText(m_list->GetRow(row).text.c_str(), 0);
    }
}

void UIComboBoxDefWnd::Select(int row) {
    if (m_list != nullptr) {
        m_list->SendMsg(this, UIM_SETSELECTION, row, 0, 0, 0);
    }
    ShowRow(row);
}

void UIComboBoxDefWnd::ClearItems() {
    if (m_list != nullptr) {
        // Empties the list only; the text shown in the control stays until the next ShowRow.
        m_list->UIListBoxEx::ClearItems();
    }
}

// The list exists all the time below the button, and opening only makes room for it: a control 20
// high with a list of 100 goes to 120 and back to 20. The step is taken from the current height,
// so m_listHeight must not change while the list is open.
void UIComboBoxDefWnd::Toggle() {
    m_open = m_open != 0 ? 0 : 1;
    UIWindow::Resize(m_w, m_h + (m_open != 0 ? m_listHeight : -m_listHeight));
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
    Invalidate();
    if (m_list != nullptr) {
        m_list->Invalidate();
    }
    GetRootWindow()->Invalidate();
    // Sent last, when the new size is in place, so the parent can lay out its items around it.
    if (m_parent != nullptr) {
        m_parent->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}

int UIComboBoxDefWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == kButtonId) {
            Toggle();
        }
        return 0;
    case UIM_COMBO_SELCHANGE:
        // A negative index means no choice, and the list stays as it is.
        if (TakesInput(m_parent) && a >= 0) {
            ShowRow(static_cast<int>(a));
            // Toggle flips the flag, so closing here counts on the list being open. The parent is
            // told only after the text and size are up to date.
            Toggle();
            if (m_parent != nullptr) {
                m_parent->SendMsg(this, UIM_COMBO_SELCHANGE, a, 0, 0, 0);
            }
        }
        return 0;
    // Changes the shown text without telling the parent and without opening or closing the list.
    case UIM_COMBO_SHOWROW:
        if (a >= 0) {
            ShowRow(static_cast<int>(a));
            Invalidate();
        }
        return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

// Nothing can be made yet, because the names of the button bitmaps arrive only with Setup, which
// builds the parts.
void UIComboBox_BmpWnd::OnCreate(int, int) {}

void UIComboBox_BmpWnd::Setup(int width, int height, const std::string& buttonBase, const std::string& background) {
    UIWindow::Resize(width, height);
    m_backgroundName = background;
    // A later Setup changes the size and the background but keeps the first button.
    if (m_button == nullptr) {
        MakeParts(width, buttonBase + "_out.bmp", buttonBase + "_over.bmp", buttonBase + "_press.bmp");
    }
}

void UIComboBox_BmpWnd::OnDraw() {
    ClearDC(Interior());
    DrawBitmap(0, 0, LoadUIBitmap(m_backgroundName), false);
}

// ---- the control over the pop-up choice window ----

void UINewComboBoxCtrl::OnCreate(int width, int) {
    // Makes only the button and the text, once; the list lives in the pop-up window, so there is
    // no list child to place.
    if (m_button != nullptr) {
        return;
    }
    m_button = new UIBitmapButton();
    m_button->SetBitmapName(BasicInterface("txtbox_btn_a.bmp").c_str(), 0);
    m_button->SetBitmapName(BasicInterface("txtbox_btn_b.bmp").c_str(), 1);
    m_button->SetBitmapName(BasicInterface("txtbox_btn_c.bmp").c_str(), 2);
    const int buttonWidth = m_button->GetLargestWidth();
    const int buttonHeight = m_button->GetLargestHeight();
    m_button->Create(buttonWidth, buttonHeight);
    m_button->Move(width - buttonWidth, 0);
    m_button->SetId(UIComboBoxDefWnd::kButtonId);
    AddChild(m_button);
    m_text = new UIStaticText();
    m_text->m_shadow = 1;
    m_text->Create(width - buttonWidth, std::max(buttonHeight, 1));
    m_text->SetText(kNoSelectNew, 0);
    m_text->Move(2, 3);
    AddChild(m_text);
}

void UINewComboBoxCtrl::OnDraw() {
    ClearDC(RgbColorWord(m_fillRed, m_fillGreen, m_fillBlue));
    if (m_noBorder == 0) {
        DrawBox(0, 0, m_w, m_h, RgbColorWord(m_borderRed, m_borderGreen, m_borderBlue));
    }
}

void UINewComboBoxCtrl::OnLBtnDblClk(int, int) {
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_COMBO_DBLCLK, m_selected, 0, 0, 0);
    }
}

std::string UINewComboBoxCtrl::GetText() const { return m_text != nullptr ? m_text->GetText() : std::string(); }

void UINewComboBoxCtrl::SetRowText(int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return;
    }
    m_rows[static_cast<std::size_t>(row)] = text;
    if (m_text != nullptr) {
        m_text->SetText(text.c_str(), 0);
    }
    Invalidate();
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
    GetRootWindow()->Invalidate();
}

void UINewComboBoxCtrl::ClearItems() {
    // The text on show is left alone; only the rows and the selection are reset.
    m_rows.clear();
    m_selected = 0;
}

int UINewComboBoxCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: {
        if (a != UIComboBoxDefWnd::kButtonId) {
            return 0;
        }
        // The flag is flipped before the pop-up is dealt with. An existing pop-up is removed in
        // both directions, so an opening control starts with a new one and not with rows left from
        // before.
        m_open = m_open != 0 ? 0 : 1;
        if (g_windowMgr.GetWindow(WID_COMBOBOXWND) != nullptr) {
            g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
        }
        if (m_open == 0) {
            return 0;
        }
        // The pop-up window takes the rows and passes them to its list.
        UIWindow* popup = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
        if (popup == nullptr) {
            return 0;
        }
        for (const std::string& row : m_rows) {
            popup->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(row.c_str()), 0, 0, 0);
        }
        // The rows have to be in the list first, since a selection sent to an empty list becomes
        // -1.
        popup->SendMsg(this, UIM_SETSELECTION, m_selected, 0, 0, 0);
        // The pop-up takes the control's width and 16 pixels for each row, so 5 rows make it 80
        // high.
        popup->Resize(m_w, static_cast<int>(m_rows.size()) * kPopupRowHeight);
        if (UIWindowHooks* hooks = HooksOf(popup)) {
            hooks->SetChoiceTarget(this);
        }
        // Starts from the control's own lower left corner, which GetGlobalCoor converts in place,
        // so the pop-up opens directly below.
        int x = 0;
        int y = m_h;
        GetGlobalCoor(x, y);
        popup->Move(x, y);
        return 0;
    }
    case UIM_COMBO_SELCHANGE:
        // Cleared even when nothing was chosen, so that the next press of the button opens the
        // list again.
        m_open = 0;
        if (a >= 0) {
            if (a < static_cast<std::intptr_t>(m_rows.size()) && m_text != nullptr) {
                m_text->SetText(m_rows[static_cast<std::size_t>(a)].c_str(), 0);
            }
            m_selected = static_cast<int>(a);
            // The new selection is stored by now, so the parent already finds the control up to
            // date.
            if (m_parent != nullptr) {
                m_parent->SendMsg(this, UIM_COMBO_SELCHANGE, a, 0, 0, 0);
            }
            Invalidate();
            if (m_parent != nullptr) {
                m_parent->Invalidate();
            }
            GetRootWindow()->Invalidate();
        }
        return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
