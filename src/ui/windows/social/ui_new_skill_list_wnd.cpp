/*
 * Drives a skill window with two layouts, a tree of cells and a one-column list, that share one
 * set of buttons and arrows. Messages and mouse events change the tab, the scroll row, the hovered
 * index or the working copy of the skills. UpdateMetrics then derives the page size and clamps the
 * scroll row, and PlaceControls positions the controls from those results, so the two run in that
 * order. Raises stay in the copy and set the pending state until they are applied or reset, while
 * use levels are written straight to the game state.
 */
#include "ui/windows/social/ui_new_skill_list_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/skill_queries.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/screen_scale.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/ui_normal_mb.h"

namespace {

constexpr int kTabOrientation = 0;
constexpr int kTabThickness = 17;
constexpr int kTabMargin = 15;
constexpr int kResizeMode = 3;
constexpr int kGripInset = 15;
constexpr int kRowHeight = 32;
constexpr int kCellWidth = 68;
constexpr int kCellHeight = 56;
// Buttons without a row or cell to serve are parked at this coordinate on both axes instead of
// being hidden.
constexpr int kOffScreen = -200;
constexpr int kDescCheckWidth = 95;
constexpr int kDescCheckHeight = 12;
constexpr int kDescCheckMsg = 1376;
constexpr int kApplyQuestionMsg = 1377;
constexpr int kDragFromSkillList = 8;
// The description window follows the mouse this far to the right.
constexpr int kDescGap = 24;

std::string UIPath(const char* rest) { return UIFile(rest); }

// The cast gives null when the current mode is not a CGameMode, so callers have to test the
// result.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

} // namespace

UINewSkillListWnd::UINewSkillListWnd() = default;

UINewSkillListWnd::~UINewSkillListWnd() = default;

// The layout flag lives in the game state, not in the window, so a newly created window opens in
// the layout last chosen.
bool UINewSkillListWnd::IsSimple() const { return g_gameState.m_isSimpleSkillWnd != 0; }

bool UINewSkillListWnd::IsCompactList() { return IsSimple(); }

void UINewSkillListWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// ---- creation ----

void UINewSkillListWnd::OnCreate(int width, int height) {
    // The positions given here are provisional: PlaceControls moves most of these controls again
    // from m_w and m_h.
    m_tabControl = new UITabControl();
    m_tabControl->Setup(kTabOrientation, kTabThickness, kTabMargin, false, false, false, 0, 0, 0, 0, 0, 0);
    m_tabControl->Move(0, 6);
    AddChild(m_tabControl);
    m_baseButton = AddBaseButton();
    m_minimizeButton = AddMinimizeButton("Ctrl+S", 0);
    m_closeButton = AddCloseButton("Alt+S", 0);
    if (m_baseButton != nullptr) {
        m_baseButton->Move(22, 5);
    }
    if (m_minimizeButton != nullptr) {
        m_minimizeButton->Move(width - 30, 5);
    }
    if (m_closeButton != nullptr) {
        m_closeButton->Move(width - 16, 5);
    }

    m_scrollBar = new UIScrollBar();
    // With the default top of 20 and margin of 32 the bar is height - 52 long, the length
    // ResizeDrag also uses.
    m_scrollBar->Setup(width - kGripInset, m_listTop, UIScrollBar::kVertical, height - m_bottomMargin - m_listTop);
    AddChild(m_scrollBar);

    // The buttons send commands 228 to 237, and OnCommand subtracts CMD_RAISE_FIRST to get the
    // visible row back.
    for (int i = 0; i < kRaiseButtonCount; ++i) {
        m_raiseButtons[i] =
            AddStateButton3(*this, UIPath("basic_interface\\skill_up_a.bmp"), UIPath("basic_interface\\skill_up_b.bmp"),
                            UIPath("basic_interface\\skill_up_c.bmp"), 78, 21 + kRowHeight * i, CMD_RAISE_FIRST + i);
    }
    const std::string left = UIPath("basic_interface\\arw_left.bmp");
    const std::string right = UIPath("basic_interface\\arw_right.bmp");
    // Left arrows send their cell number, 0 to 41, and right arrows send 42 to 83. ChangeUseLevel
    // tells the direction from the half a command falls in.
    for (int i = 0; i < kCellCount; ++i) {
        m_leftArrows[i] = AddStateButton3(*this, left, left, left, 106, 34 + kRowHeight * i, i);
    }
    for (int i = 0; i < kCellCount; ++i) {
        m_rightArrows[i] =
            AddStateButton3(*this, right, right, right, 198, 34 + kRowHeight * i, CMD_RIGHT_ARROW_FIRST + i);
    }

    m_applyButton = AddStateButton(*this, UIPath("btn_apply"), width - 100, height - 27, CMD_APPLY);
    m_resetButton = AddStateButton(*this, UIPath("btn_reset"), width - 50, height - 27, CMD_RESET);
    // There is nothing to apply or reset yet. PlaceControls enables both buttons once m_pending is
    // set.
    m_applyButton->SetEnabled(false);
    m_resetButton->SetEnabled(false);

    m_descCheck =
        AddCheckBox(CMD_CHECKBOX, kDescCheckWidth, kDescCheckHeight, MsgStr(kDescCheckMsg), width - 130, 5,
                    g_gameState.m_bShowSkillDescript != 0, nullptr, UICheckBox::kDefaultLabelSize,
                    UICheckBox::kDefaultLabelColor, UIPath("checkbox_1.bmp").c_str(), UIPath("checkbox_0.bmp").c_str());

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIPath("btn_resize.bmp").c_str());
    m_resizer->SetColors(0xFFFF00FF, 0xFFFF00FF);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);

    m_animStart = timeGetTime();
    RebuildTabs();
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// ---- messages ----

int UINewSkillListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: return OnCommand(static_cast<int>(a));
    case kIgnoredMsg: return 0;
    case UIM_VSCROLL: return ScrollBy(static_cast<int>(a));
    // Paging moves one row less than a page, so one row of the old page stays in view: 5 rows in
    // the six-row tree.
    case UIM_PAGEUP: return ScrollBy(-(m_rowsPerPage - 1));
    case UIM_PAGEDOWN: return ScrollBy(m_rowsPerPage - 1);
    case UIM_RESIZE_DRAG:
        // b and c carry the wanted width and height. ResizeForLayout sends this same message, so a
        // layout change and a drag of the grip pass through the same limits.
        if (a == kResizeMode) {
            ResizeDrag(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_TAB_CHANGED: SelectTabAt(static_cast<int>(a)); return 0;
    case UIM_REFRESHITEMS:
        // The copy is taken again first, because the metrics and the control positions are worked
        // out from the records shown.
        ResetCopy();
        UpdateMetrics();
        PlaceControls();
        Invalidate();
        return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_USE_SKILL: UseSkill(reinterpret_cast<const SSkillRecord*>(a)); return 0;
    case UIM_UPDATE: RebuildTabs(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

int UINewSkillListWnd::OnCommand(int command) {
    switch (command) {
    case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_NEWSKILLLISTWND); return 0;
    case CMD_MINIMIZE:
        // The rectangle is stored before the layout flag flips, because ResizeForLayout reads the
        // position, and for the list the height, back from m_rect.
        StoreInfo();
        m_fullRedraw = true;
        g_gameState.m_isSimpleSkillWnd = IsSimple() ? 0 : 1;
        ResizeForLayout();
        return 0;
    // The hover handler reads this flag on each mouse move, so the description appears or
    // disappears with the next move over the window.
    case CMD_CHECKBOX: g_gameState.m_bShowSkillDescript = g_gameState.m_bShowSkillDescript != 0 ? 0 : 1; return 0;
    case CMD_NEXT_TAB:
        // The count test also keeps the modulo from dividing by zero. From the last of four tabs,
        // (3 + 1) % 4 returns to the first.
        if (m_tabControl != nullptr && m_tabControl->GetTabCount() > 0) {
            m_tabControl->SelectTab((m_tabControl->GetSelected() + 1) % m_tabControl->GetTabCount());
        }
        return 0;
    case CMD_APPLY: AskApply(); return 0;
    case CMD_RESET:
        ResetCopy();
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        return 0;
    default: break;
    }
    // The two ranges are tested after the named commands, so a named command takes precedence over
    // a number inside a range.
    if (command >= CMD_RAISE_FIRST && command < CMD_RAISE_FIRST + kRaiseButtonCount) {
        RaiseRow(command - CMD_RAISE_FIRST);
    } else if (command >= 0 && command < 2 * kCellCount) {
        ChangeUseLevel(command);
    }
    return 0;
}

void UINewSkillListWnd::SelectTabAt(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(m_tabLists.size())) {
        return;
    }
    // Tab positions and list numbers can differ, so the tab index goes through m_tabLists before
    // it is used on a skill list.
    const int list = m_tabLists[static_cast<std::size_t>(tabIndex)];
    // The other tab is accepted even when it has no skills, while a job tab needs at least one
    // record in the game state.
    const bool accepted = list == kOtherTab || !g_gameState.m_skillLists[list].empty();
    if (!accepted) {
        // Back to the current tab, unless that is the one refused (its list emptied).
        const auto current = std::find(m_tabLists.begin(), m_tabLists.end(), m_curTab);
        const int currentIndex = static_cast<int>(current - m_tabLists.begin());
        if (current != m_tabLists.end() && currentIndex != tabIndex) {
            m_tabControl->SelectTab(currentIndex);
        }
        return;
    }
    // A hovered index means nothing on another tab, so it is dropped. The scroll row is kept, and
    // UpdateMetrics clamps it to the new list.
    if (list != m_curTab) {
        m_curTab = list;
        m_hovered = -1;
        m_fullRedraw = true;
    }
    UpdateMetrics();
    PlaceControls();
    Invalidate();
}

// Lets UpdateMetrics clamp the new row and returns the distance really moved. With 10 rows in all,
// 6 per page and first row 3, a request for 5 goes to 8, is clamped to 4 and returns 1.
int UINewSkillListWnd::ScrollBy(int rows) {
    const int before = m_firstRow;
    m_firstRow += rows;
    UpdateMetrics();
    if (m_firstRow == before) {
        return 0;
    }
    PlaceControls();
    Invalidate();
    return m_firstRow - before;
}

// The row counts from the top visible one: in the list with first row 4, button 2 raises record 6.
// The raise changes the working copy, and nothing is sent before Apply.
void UINewSkillListWnd::RaiseRow(int row) {
    if (m_pointsLeft <= 0) {
        return;
    }
    // A row past the list names no record.
    const SSkillRecord* record = RecordAtIndex(m_firstRow * m_columns + row);
    if (record != nullptr && record->valid != 0 && record->upgradable != 0 && RaiseSkill(record->skillId)) {
        AfterRaise();
    }
}

// Common end of a raise from a list button or a tree cell. m_pending must be set before
// PlaceControls, which reads it to enable Apply and Reset and to take away the arrows.
void UINewSkillListWnd::AfterRaise() {
    m_fullRedraw = true;
    m_pending = true;
    PlaceControls();
    Invalidate();
}

void UINewSkillListWnd::ChangeUseLevel(int command) {
    const bool lower = command < kCellCount;
    // In the tree with first row 2, command 45 is the right arrow of visible cell 3, which gives
    // index 3 + 2 * 7 = 17.
    const int index = (lower ? command : command - kCellCount) + m_firstRow * m_columns;
    const SSkillRecord* record = RecordAtIndex(index);
    if (record == nullptr) {
        return;
    }
    const int wanted = g_gameState.GetSkillTableValue(record->skillId) + (lower ? -1 : 1);
    // The use level stays between 1 and the skill's level. The inner max keeps the upper bound
    // from falling below 1 at level 0, where std::clamp would have undefined behavior.
    g_gameState.SetSkillTableValue(record->skillId, std::clamp(wanted, 1, std::max(1, record->level)));
    m_fullRedraw = true;
    Invalidate();
}

// The box has no owner and only the yes command is bound, so answering no just closes it and
// leaves the raises pending.
void UINewSkillListWnd::AskApply() {
    auto* box = new UINormalMB();
    box->Setup(nullptr, MsgStr(kApplyQuestionMsg), UINormalMB::TYPE_YESNO, true, nullptr, 280, 120, nullptr);
    g_windowMgr.AddWindow(box);
    // The window may be gone when the box answers: it is looked up then.
    box->BindCallback(CMD_YES, [] {
        if (auto* skills = dynamic_cast<UINewSkillListWnd*>(g_windowMgr.GetWindow(WID_NEWSKILLLISTWND))) {
            skills->ConfirmApply();
        }
    });
}

// The requests must go out before the refresh, because the refresh takes the copy again and the
// raises held in it would be lost.
void UINewSkillListWnd::ConfirmApply() {
    ApplyPending();
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    g_windowMgr.FocusChatEdit();
}

void UINewSkillListWnd::UseSkill(const SSkillRecord* record) {
    if (record == nullptr || record->level <= 0) {
        return;
    }
    // The request carries the record's address as an integer, so the record must stay in place
    // while the request is handled.
    SendModeRequest(MM_SKILL_PICK, reinterpret_cast<std::intptr_t>(record), ShownUseLevel(*record));
}

// ---- layout ----

void UINewSkillListWnd::BindRect(UIWindowRect* rect) {
    if (rect == nullptr) {
        return;
    }
    // Just the pointer is kept, and StoreInfo passes it on later, so the entry must stay alive as
    // long as this window may store its rectangle.
    m_rect = rect;
    // An entry without a size was never stored.
    const bool valid = rect->w > 0 && rect->h > 0 &&
                       IsWindowRectValid("UINewSkillListWnd", *rect, g_windowMgr.GetUIWidth(),
                                         g_windowMgr.GetUIHeight(), g_windowMgr.GetRectInfo());
    // The fallback is the tree's full size at a scaled default position. ResizeForLayout reads
    // only the position and the height from it, since both layouts start from a fixed width.
    if (!valid) {
        rect->x = ScreenCenterX(50);
        rect->y = ScaleToScreenHeight(50);
        rect->w = kTreeWidth;
        rect->h = kTreeHeight;
    }
    ResizeForLayout();
}

void UINewSkillListWnd::ResizeForLayout() {
    if (IsSimple()) {
        // The list keeps the stored height, or the current one when no rectangle is bound, while
        // the tree returns to its fixed size.
        SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, kSimpleWidth, m_rect != nullptr ? m_rect->h : m_h, 0);
    } else {
        SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, kTreeWidth, kTreeHeight, 0);
    }
    if (m_rect != nullptr) {
        Move(m_rect->x, m_rect->y);
    }
    g_windowMgr.UpdateSnapRect(this);
}

void UINewSkillListWnd::ResizeDrag(int width, int height) {
    if (IsSimple()) {
        // The list may not become shorter than the tab strip plus 12 pixels. The cap at the full
        // height is applied last and wins if the two conflict.
        const int least = (m_tabControl != nullptr ? m_tabControl->GetHeight() : 0) + 12;
        height = std::min(std::max(height, least), kTreeHeight);
        // Whole 32-pixel rows below the full height.
        height = kTreeHeight - kRowHeight * ((kTreeHeight - height) / kRowHeight);
    }
    if (width == m_w && height == m_h) {
        return;
    }
    // Resize comes before UpdateMetrics, which works out the rows per page from the window's new
    // height.
    Resize(width, height);
    if (m_scrollBar != nullptr) {
        m_scrollBar->Setup(width - kGripInset, m_listTop, UIScrollBar::kVertical, height - 52);
    }
    m_fullRedraw = true;
    UpdateMetrics();
    PlaceControls();
}

void UINewSkillListWnd::UpdateMetrics() {
    const bool simple = IsSimple();
    m_columns = simple ? 1 : kTreeColumns;
    // At the full list height this is (400 - 32 - 30) / 32 = 10 rows, one for each raise button.
    // At a height of 304 it is 7.
    m_rowsPerPage = simple ? (m_h - m_bottomMargin - 30) / kRowHeight : kTreeRows;
    const std::vector<const SSkillRecord*> records = ShownRecords();
    int total = 0;
    if (simple) {
        total = (static_cast<int>(records.size()) + m_columns - 1) / m_columns;
    } else {
        // Tree cells can have gaps, so the row count follows from the highest occupied cell and
        // not from the number of records. Highest cell 45 gives (45 + 7) / 7 = 7 rows, and an
        // empty tab gives 6 / 7 = 0.
        int highest = -1;
        for (std::size_t i = 0; i < records.size(); ++i) {
            highest = std::max(highest, TreeCellOf(*records[i], static_cast<int>(i)));
        }
        total = (highest + 1 + kTreeColumns - 1) / kTreeColumns;
    }
    const int surplus = total - m_rowsPerPage;
    // A list that fits on the page always starts at row 0. Otherwise the first row stops where the
    // last page is full: 7 rows with 6 per page allow first row 0 or 1.
    if (surplus <= 0) {
        m_scrolling = false;
        m_firstRow = 0;
    } else {
        m_scrolling = true;
        m_firstRow = std::clamp(m_firstRow, 0, total - m_rowsPerPage);
    }
    if (m_scrollBar != nullptr) {
        m_scrollBar->Move(m_w - kGripInset, m_listTop);
        m_scrollBar->SetRange(std::max(surplus, 0), m_rowsPerPage, total);
        m_scrollBar->SetPos(m_firstRow);
    }
    m_fullRedraw = true;
}

// Must follow UpdateMetrics whenever the size, tab or scroll row has changed, because m_firstRow
// and m_rowsPerPage decide which records get controls.
void UINewSkillListWnd::PlaceControls() {
    const bool simple = IsSimple();
    int inset = 0;
    if (simple) {
        m_hovered = -1;
        if (m_resizer != nullptr) {
            m_resizer->SetShow(1);
            m_resizer->Move(m_w - kGripInset, m_h - kGripInset);
        }
        // Apply and Reset move left by this much in the list layout, leaving the corner to the
        // resize grip.
        inset = kGripInset;
    } else if (m_resizer != nullptr) {
        m_resizer->SetShow(0);
    }
    if (m_minimizeButton != nullptr) {
        m_minimizeButton->Move(m_w - 30, 5);
    }
    if (m_closeButton != nullptr) {
        m_closeButton->Move(m_w - 16, 5);
    }
    for (UIBitmapButton* button : {m_applyButton, m_resetButton}) {
        if (button == nullptr) {
            continue;
        }
        button->SetEnabled(m_pending);
        // A button that is disabled while pressed or under the mouse goes back to its normal look.
        if (!m_pending) {
            button->SetState(UIButton::STATE_NORMAL);
        }
    }
    if (m_applyButton != nullptr) {
        m_applyButton->Move(m_w - inset - 100, m_h - 27);
    }
    if (m_resetButton != nullptr) {
        m_resetButton->Move(m_w - inset - 50, m_h - 27);
    }
    if (m_descCheck != nullptr) {
        m_descCheck->Move(m_w - 130, 5);
    }
    // Each raise button and arrow is parked first, and the code below brings back those whose
    // record qualifies. A control left over from another tab or scroll row thus cannot stay on
    // screen.
    for (UIBitmapButton* button : m_raiseButtons) {
        if (button != nullptr) {
            button->Move(kOffScreen, kOffScreen);
        }
    }
    for (int i = 0; i < kCellCount; ++i) {
        if (m_leftArrows[i] != nullptr) {
            m_leftArrows[i]->Move(kOffScreen, kOffScreen);
        }
        if (m_rightArrows[i] != nullptr) {
            m_rightArrows[i]->Move(kOffScreen, kOffScreen);
        }
    }
    const std::vector<const SSkillRecord*> records = ShownRecords();
    if (simple) {
        for (int r = 0; r < kRaiseButtonCount; ++r) {
            const int y = 48 + kRowHeight * r;
            const std::size_t row = static_cast<std::size_t>(m_firstRow + r);
            if (row >= records.size()) {
                continue;
            }
            const SSkillRecord& record = *records[row];
            // A raise button needs a row on the page, a free point and a skill below its maximum
            // that is marked valid and upgradable.
            if (r < m_rowsPerPage && record.level < record.maxLevel && m_pointsLeft > 0 && record.valid != 0 &&
                record.upgradable != 0) {
                m_raiseButtons[r]->Move(78, y - 14);
            }
            // Use-level arrows are left out while raises are pending. They return once the raises
            // are applied or reset.
            if (!m_pending && record.valid != 0 && record.level > 0 && QueryIsLevelUseSkill(record.skillId)) {
                m_leftArrows[r]->Move(112, y);
                m_rightArrows[r]->Move(192, y);
            }
        }
        return;
    }
    // The tree follows the same rule: no use-level arrows while raises are pending.
    if (m_pending) {
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SSkillRecord& record = *records[i];
        if (record.valid == 0 || record.level <= 0 || record.treeValue == 0 || !QueryIsLevelUseSkill(record.skillId)) {
            continue;
        }
        // Turns the cell into one relative to the visible page. Cell 17 with first row 1 becomes
        // 10, which is row 1, column 3, and puts its arrows at x 260 and 315, y 126.
        const int c = TreeCellOf(record, static_cast<int>(i)) - m_firstRow * kTreeColumns;
        // Cells scrolled out above or below are skipped. The test also keeps c inside the arrow
        // arrays, which have 42 entries.
        if (c < 0 || c >= kCellCount) {
            continue;
        }
        const int y = kCellHeight * (c / kTreeColumns) + 70;
        m_leftArrows[c]->Move(kCellWidth * (c % kTreeColumns) + 56, y);
        m_rightArrows[c]->Move(kCellWidth * (c % kTreeColumns) + 111, y);
    }
}

// ---- the mouse ----

bool UINewSkillListWnd::IsInSkillArea(int x, int y) const {
    // In the tree the area runs from x 76 to 504 and ends before y 6 * 56 + 44 = 380. In the list
    // it starts at x 40 and has no right limit, so the whole row takes clicks.
    const bool simple = IsSimple();
    const int x0 = simple ? 40 : 76;
    const int rowHeight = simple ? kRowHeight : kCellHeight;
    const int base = simple ? 30 : 40;
    return y >= m_listTop && y < m_rowsPerPage * rowHeight + base + 4 && x >= x0 && (simple || x <= 504);
}

int UINewSkillListWnd::CellAt(int x, int y) const {
    if (!IsInSkillArea(x, y)) {
        return -1;
    }
    if (IsSimple()) {
        // Integer division truncates toward zero, so points between the list top at 20 and y 33
        // also count as the first row. The result is not checked against the list's length, and
        // callers rely on RecordAtIndex giving null past the end.
        return (m_firstRow + (y - 34) / kRowHeight) * m_columns;
    }
    const int c = (x - 76) / kCellWidth;
    const int r = (y - 44) / kCellHeight;
    // A tree cell answers only near its upper left corner, and the rest is a gap. At x 250 the
    // column is 2 and its limit is 236, so the result is -1.
    if (x > kCellWidth * c + 100 || y > kCellHeight * r + 58) {
        return -1;
    }
    return c + (r + m_firstRow) * kTreeColumns;
}

void UINewSkillListWnd::OnMouseHover(int x, int y) {
    UIFrameWnd::OnMouseHover(x, y);
    const bool simple = IsSimple();
    const int x0 = simple ? 40 : 76;
    const int xMax = simple ? 96 : 504;
    const int rowHeight = simple ? kRowHeight : kCellHeight;
    const int base = simple ? 30 : 40;
    // In the list this is narrower than IsInSkillArea: hovering counts up to x 96, although clicks
    // are taken along the whole row.
    const bool inside = y >= m_listTop && y < m_rowsPerPage * rowHeight + base + 4 && x >= x0 && x <= xMax;
    // With descriptions switched off the hovered index is still tracked below. Outside the area
    // the method returns and leaves the last index as it was.
    if (!inside || g_gameState.m_bShowSkillDescript == 0) {
        HideDescription();
        if (!inside) {
            return;
        }
    }
    const int index = CellAt(x, y);
    if (index != m_hovered) {
        m_hovered = index;
        // While pinned, the prerequisites stay as they are and m_pinnedIndex follows the mouse. A
        // right click on the hovered cell then matches it in OnRBtnUp and ends the pin.
        if (m_pinned) {
            m_pinnedIndex = index;
        } else {
            BuildPrerequisites();
        }
        m_fullRedraw = true;
        Invalidate();
    }
    if (g_gameState.m_bShowSkillDescript == 0) {
        return;
    }
    const SSkillRecord* record = HoveredRecord();
    if (record == nullptr) {
        HideDescription();
        return;
    }
    // The mouse position is relative to this window, so its global origin is added before the
    // description is placed on the screen.
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    ShowDescription(record, gx + x, gy + y);
}

void UINewSkillListWnd::ShowDescription(const SSkillRecord* record, int mouseX, int mouseY) {
    UIWindow* desc = g_windowMgr.MakeWindow(WID_SKILLDESCRIBEWND);
    if (desc == nullptr) {
        return;
    }
    desc->SendMsg(this, UIM_SHOWSKILLINFO, record->skillId, record->upgradable, record->level, 1);
    const int screenWidth = g_windowMgr.GetUIWidth();
    const int screenHeight = g_windowMgr.GetUIHeight();
    int x = mouseX + kDescGap;
    // If the window would cross the right edge it flips to the other side of the mouse with the
    // same gap. With the mouse at 900, a width of 200 and a screen of 1024, x goes from 924 to
    // 676, and the right edge lies at 876.
    if (x + desc->GetWidth() > screenWidth) {
        x = x - desc->GetWidth() - 2 * kDescGap;
    }
    int y = mouseY;
    // Near the bottom the window is raised by its own height, so it ends at the mouse. The max
    // below keeps its top on the screen when it is taller than the space above.
    if (y + desc->GetHeight() > screenHeight) {
        y -= desc->GetHeight();
    }
    desc->Move(x, std::max(y, 0));
    desc->SetShow(1);
}

void UINewSkillListWnd::HideDescription() {
    // Looks the window up with GetWindow, not MakeWindow, because there is nothing to hide if none
    // exists.
    UIWindow* desc = g_windowMgr.GetWindow(WID_SKILLDESCRIBEWND);
    if (desc != nullptr && desc->GetShow() != 0) {
        desc->SetShow(0);
    }
}

void UINewSkillListWnd::OnLBtnDown(int x, int y) {
    // Presses above the list belong to the frame, and OnLBtnUp passes on releases there in the
    // same way.
    if (y < m_listTop) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int index = CellAt(x, y);
    // The index is refreshed from the press itself, because the hover handler ignores list points
    // right of x 96 and may have left an older index.
    if (index != m_hovered) {
        m_hovered = index;
        Invalidate();
    }
    // No drag starts while raises are pending, since the copy then holds levels that have not been
    // applied, nor during replay playback.
    if (!IsInSkillArea(x, y) || m_pending || m_hovered == -1 || IsReplayPlayingBack()) {
        return;
    }
    const SSkillRecord* record = HoveredRecord();
    CGameMode* mode = RunningGameMode();
    if (record != nullptr && mode != nullptr && record->valid != 0 && record->level > 0 && record->kind != 0) {
        mode->BeginSkillDrag(kDragFromSkillList, record->skillId, record->name.c_str(), ShownUseLevel(*record), -1);
    }
}

void UINewSkillListWnd::OnLBtnDblClk(int x, int y) {
    (void)x;
    (void)y;
    // The click position is not used: the skill is the one m_hovered names, as set by the last
    // hover or press.
    const SSkillRecord* record = HoveredRecord();
    if (record != nullptr && record->valid != 0 && record->level > 0) {
        SendMsg(this, UIM_USE_SKILL, reinterpret_cast<std::intptr_t>(record), 0, 0, 0);
    }
}

void UINewSkillListWnd::OnLBtnUp(int x, int y) {
    // A release that ends a window drag also stores the rectangle, so the new position is kept for
    // the next layout change.
    if (y < m_listTop || UIFrameWnd::IsDragging()) {
        UIFrameWnd::OnLBtnUp(x, y);
        StoreInfo();
        return;
    }
    // In the tree a release on a cell raises its skill. The list has its raise buttons for that
    // and ignores the release.
    if (IsSimple() || !IsInSkillArea(x, y)) {
        return;
    }
    const SSkillRecord* record = HoveredRecord();
    if (record != nullptr && record->valid != 0 && record->treeValue >= 1 && RaiseSkill(record->skillId)) {
        AfterRaise();
    }
}

void UINewSkillListWnd::OnRBtnUp(int x, int y) {
    const int index = CellAt(x, y);
    // A right click beside the cells ends the pin, empties the prerequisites and sets each tab
    // color back to -1.
    if (index == -1) {
        m_pinned = false;
        m_prerequisites.clear();
        if (m_tabControl != nullptr) {
            std::fill(m_tabControl->m_tabColors.begin(), m_tabControl->m_tabColors.end(), -1);
            m_tabControl->Invalidate();
        }
    } else if (index == m_pinnedIndex) {
        m_pinned = !m_pinned;
    } else {
        // Another cell takes over the pin. m_hovered is set before BuildPrerequisites, which takes
        // no argument and depends on the window's state.
        m_pinnedIndex = index;
        m_pinned = true;
        m_hovered = index;
        BuildPrerequisites();
    }
    m_fullRedraw = true;
    Invalidate();
}

void UINewSkillListWnd::OnWheel(int delta) {
    if (!m_scrolling) {
        return;
    }
    // The wheel moves 3 rows, or one less than a page when the page is short: a list showing 3
    // rows moves by 2.
    const int step = std::min(m_rowsPerPage - 1, 3);
    SendMsg(m_scrollBar, UIM_VSCROLL, delta >= 0 ? -step : step, 0, 0, 0);
}
