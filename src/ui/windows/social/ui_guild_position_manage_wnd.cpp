/*
 * Shows the guild positions as a scrolling table and lets a guild master edit them in place. The
 * page works on its own copy of the positions, taken from g_guildInfoStore on creation and again
 * on UIM_UPDATE. One set of controls per visible row is moved into place while drawing, so a
 * control stands for a row on screen, not for a position. A change arrives as a command in
 * SendMsg, RowOf finds the sender's row, and Edit changes the copy and records the position in
 * m_pending. OK hands m_pending to the store, sends one request and empties it.
 */
#include "ui/windows/social/ui_guild_position_manage_wnd.h"

#include <cstdlib>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr COLORREF kBlack = 0;
constexpr int kTextSize = 12;
constexpr int kHiddenPos = -200;
constexpr int kFirstRowY = 68;
constexpr int kTaxRangeMsg = 3486;
constexpr std::intptr_t kRedLine = 0xFF;
constexpr int kCellWidths[] = {50, 100, 60, 60, 60, 60};
// Each caption starts 3 pixels inside its cell. Cells begin at x 5 and lie one pixel apart, so the
// second begins at 5 + 50 + 1 = 56 and its caption at 59.
constexpr int kCaptionXs[] = {8, 59, 160, 221, 282, 343};
constexpr int kCaptionMsgs[] = {510, 511, 512, 513, 2499, 514};
constexpr int kRightXs[] = {160, 221, 282};

bool IsMaster() { return g_guildInfoStore.m_isMaster != 0; }

// Returns a reference so that Edit can write the right in place; a column other than 0 or 1 yields
// right3, so callers pass 0 to 2.
int& RightOf(SGuildPositionInfo& position, int column) {
    return column == 0 ? position.right1 : column == 1 ? position.right2 : position.right3;
}

UIEditCtrl* MakeEdit(UIWindow& window, int width, int maxLength, int id) {
    auto* edit = new UIEditCtrlVarId();
    edit->Create(width, 16);
    edit->Move(kHiddenPos, kHiddenPos);
    edit->m_maxLength = maxLength;
    edit->SetBackColor(242, 242, 242);
    edit->SetId(id);
    window.AddChild(edit);
    return edit;
}

// An edit's text is set only when it changes: setting it redraws the page.
void SetEditText(UIEditCtrl* edit, const std::string& text) {
    if (edit->GetText() != text) {
        edit->SetText(text.c_str());
    }
}

UIStaticText* MakeText(UIWindow& window, int width) {
    auto* text = new UIStaticText();
    text->Create(width, 15);
    text->Move(kHiddenPos, kHiddenPos);
    window.AddChild(text);
    return text;
}

} // namespace

// Which controls exist is settled here once: a master gets edits and check boxes, others static
// texts, and the unused arrays stay null, which DrawRow tests later. The positions are copied
// before UpdateScrollBar, since ListCount reads the copy.
void UIGuildPositionManageWnd::OnCreate(int width, int height) {
    CreateTabs();
    CopyPositions();
    RequestPages(GUILD_TAB_POSITIONS, true);
    m_visibleRows = kRows;
    MakeScrollBar(width - 15, 41, height - 70);
    if (IsMaster()) {
        const std::string on = UIFile("checkbox_1.bmp");
        const std::string off = UIFile("checkbox_0.bmp");
        for (auto& column : m_checks) {
            for (UICheckBox*& box : column) {
                box = AddCheckBox(CMD_CHECKBOX, 12, 12, "", kHiddenPos, kHiddenPos, false, nullptr,
                                  UICheckBox::kDefaultLabelSize, 0, on.c_str(), off.c_str());
            }
        }
        for (int i = 0; i < kRows; ++i) {
            m_nameEdits[i] = MakeEdit(*this, 96, kNameBytes, CMD_NAME);
            m_taxEdits[i] = MakeEdit(*this, 26, 2, CMD_TAX);
        }
    } else {
        for (int i = 0; i < kRows; ++i) {
            m_nameTexts[i] = MakeText(*this, 96);
            m_taxTexts[i] = MakeText(*this, 26);
        }
    }
    m_okButton = AddStateButton(*this, UIFile("btn_ok"), kHiddenPos, kHiddenPos, CMD_OK);
    SetDefaultCommand(CMD_OK);
    PlaceOkButton();
    UpdateScrollBar();
}

void UIGuildPositionManageWnd::CopyPositions() {
    m_positions.assign(g_guildInfoStore.m_positions.begin(), g_guildInfoStore.m_positions.end());
}

// The button shows only to a master with unsent changes, so it is placed again after m_pending is
// filled or emptied.
void UIGuildPositionManageWnd::PlaceOkButton() {
    if (m_okButton == nullptr) {
        return;
    }
    if (IsMaster() && !m_pending.empty()) {
        m_okButton->Move(m_w - 61, m_h - 23);
    } else {
        m_okButton->Move(kHiddenPos, kHiddenPos);
    }
}

// The bounds cover eleven rows of 19 pixels: 65 + 11 * 19 = 274, the first y below them. With
// m_firstRow at 5, y = 103 gives 5 + 38 / 19 = 7. A hit on an empty row returns -1.
int UIGuildPositionManageWnd::HitTestRow(int x, int y) const {
    if (x < 4 || x > m_w - 14 || y < 65 || y >= 274) {
        return -1;
    }
    const int index = m_firstRow + (y - 65) / kRowHeight;
    return index < ListCount() ? index : -1;
}

void UIGuildPositionManageWnd::OnLBtnDown(int x, int y) {
    UIGuildWnd::OnLBtnDown(x, y);
    SelectAt(x, y);
}

void UIGuildPositionManageWnd::OnRBtnDown(int x, int y) { SelectAt(x, y); }

// Every redraw of this page takes the keyboard focus from its edits, so an edit's text
// is reported (on leaving) before the page shows the list again.
void UIGuildPositionManageWnd::Invalidate() {
    UIGuildWnd::Invalidate();
    // An edit losing the focus reports its text, which invalidates again.
    if (!m_droppingFocus) {
        // The flag keeps the nested call from dropping the focus again, which ends the recursion.
        m_droppingFocus = true;
        g_windowMgr.SetFocus(nullptr);
        m_droppingFocus = false;
    }
}

template <class T> int UIGuildPositionManageWnd::RowOf(T* const (&controls)[kRows], const UIWindow* sender) {
    for (int i = 0; i < kRows; ++i) {
        // Unused slots are null, so without the null test a null sender would match one of them.
        if (sender != nullptr && controls[i] == sender) {
            return i;
        }
    }
    return -1;
}

// Columns 0 to 2 are the rights and take value; 3 is the name and 4 the tax, both read from the
// sender, which must then be an edit. A row of -1 from RowOf, or one past the end of the list,
// changes nothing.
void UIGuildPositionManageWnd::Edit(int row, int column, std::intptr_t value, UIWindow* sender) {
    const int index = m_firstRow + row;
    if (row < 0 || index >= ListCount()) {
        return;
    }
    SGuildPositionInfo& position = m_positions[static_cast<std::size_t>(index)];
    if (column < 3) {
        RightOf(position, column) = static_cast<int>(value);
    } else if (column == 3) {
        position.positionName = static_cast<UIEditCtrl*>(sender)->GetText().substr(0, kNameBytes);
    } else {
        // atoi yields 0 for an empty or non-numeric text, so clearing the field means a tax of 0.
        // An entry of 75 adds a chat line and is kept as 50.
        int tax = std::atoi(static_cast<UIEditCtrl*>(sender)->GetText().c_str());
        if (tax < 0 || tax > kMaxTax) {
            const std::string line = FormatMsgText(MsgStr(kTaxRangeMsg), {kMaxTax});
            g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kRedLine, 0, 0);
            tax = tax < 0 ? 0 : kMaxTax;
            // The edit shows the kept tax at once: its report on losing the focus, which
            // this redraw causes, then adds no second line.
            SetEditText(static_cast<UIEditCtrl*>(sender), FormatMsgText("%d", {tax}));
        }
        position.numberB = tax;
    }
    // The key is positionId and the value the full record, so changing the name and then the tax
    // of one position leaves a single entry with both changes.
    m_pending[position.positionId] = position;
}

// index is the place in the list, row the place on screen; the text of row 2 is drawn at y = 19 *
// 2 + 68 = 106.
void UIGuildPositionManageWnd::DrawRow(const SGuildPositionInfo& position, int index, int row) {
    const int y = kRowHeight * row + kFirstRowY;
    if (index == m_selected) {
        FillRect(5, y - 3, m_w - 24, 18, SkinChipColor(6, 2));
    }
    TextOut(8, y, FormatMsgText("%d", {position.numberA}).c_str(), 0, 0, kTextSize, kBlack);
    if (m_nameEdits[row] != nullptr) {
        SetEditText(m_nameEdits[row], position.positionName);
        m_nameEdits[row]->Move(59, y - 2);
    } else if (m_nameTexts[row] != nullptr) {
        m_nameTexts[row]->SetText(position.positionName.c_str(), 0);
        m_nameTexts[row]->Move(59, y - 2);
    }
    const int rights[] = {position.right1, position.right2, position.right3};
    for (int column = 0; column < 3; ++column) {
        if (UICheckBox* box = m_checks[column][row]) {
            box->SetCheckQuiet(rights[column] != 0 ? 1 : 0);
            box->Move(kRightXs[column], y);
        } else {
            const std::string name = FormatMsgText("%scheckbox_%d.bmp", {kUIFolder, rights[column] != 0 ? 1 : 0});
            if (const CBitmapRes* image = LoadUIBitmap(name)) {
                DrawBitmap(kRightXs[column], y, image, true);
            }
        }
    }
    if (m_taxEdits[row] != nullptr) {
        SetEditText(m_taxEdits[row], FormatMsgText("%d", {position.numberB}));
        m_taxEdits[row]->Move(343, y - 2);
        TextOut(373, y, "%", 0, 0, kTextSize, kBlack);
    } else if (m_taxTexts[row] != nullptr) {
        // The percent sign goes in as an argument, so the format string needs no literal one.
        m_taxTexts[row]->SetText(FormatMsgText("%d %s", {position.numberB, "%"}).c_str(), 0);
        m_taxTexts[row]->Move(343, y - 2);
    }
}

void UIGuildPositionManageWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    // All row controls are moved away first and DrawRow brings back those it needs; otherwise the
    // controls of rows that became empty would stay visible.
    for (int i = 0; i < kRows; ++i) {
        UIWindow* controls[] = {m_checks[0][i], m_checks[1][i], m_checks[2][i], m_nameEdits[i],
                                m_taxEdits[i],  m_nameTexts[i], m_taxTexts[i]};
        for (UIWindow* control : controls) {
            if (control != nullptr) {
                control->Move(kHiddenPos, kHiddenPos);
            }
        }
    }
    FillRect(4, 45, m_w - 22, m_h - 88, SkinChipColor(14, 6));
    // Runs one line past kRows because k = 0 is the caption line at y 46; the first position's
    // cells start at 65, where HitTestRow begins too.
    for (int k = 0; k <= kRows; ++k) {
        int x = 5;
        for (int width : kCellWidths) {
            FillRect(x, 46 + kRowHeight * k, width, 18, SkinChipColor(2, 2));
            x += width + 1;
        }
    }
    for (int i = 0; i < 6; ++i) {
        TextOut(kCaptionXs[i], 49, MsgStr(kCaptionMsgs[i]), 0, 0, kTextSize, kBlack);
    }
    for (int row = 0; row < kRows && m_firstRow + row < ListCount(); ++row) {
        DrawRow(m_positions[static_cast<std::size_t>(m_firstRow + row)], m_firstRow + row, row);
    }
}

int UIGuildPositionManageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                      std::intptr_t d) {
    if (message == UIM_UPDATE) {
        CopyPositions();
        InvalidateAll();
        PlaceOkButton();
        UpdateScrollBar();
        return 0;
    }
    if (message != UIM_COMMAND) {
        return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    case CMD_OK:
        if (!m_pending.empty()) {
            // The request is sent without the changes as arguments, so they go into the store
            // first, and m_pending is cleared only after that copy.
            g_guildInfoStore.m_pendingPositions = m_pending;
            SendGameModeRequest(gamemsg::MM_GUILD_POSITION_INFO);
            m_pending.clear();
            PlaceOkButton();
            InvalidateAll();
        }
        return 0;
    case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_GUILDWND); return 0;
    case CMD_CHECKBOX:
        // The sender sits in one column at most, so RowOf gives -1 for the others. b is stored as
        // the new value of the right.
        for (int column = 0; column < 3; ++column) {
            const int row = RowOf(m_checks[column], sender);
            if (row >= 0) {
                Edit(row, column, b, sender);
            }
        }
        break;
    case CMD_NAME: Edit(RowOf(m_nameEdits, sender), 3, 0, sender); break;
    case CMD_TAX: Edit(RowOf(m_taxEdits, sender), 4, 0, sender); break;
    default: return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
    }
    PlaceOkButton();
    Invalidate();
    return 0;
}
