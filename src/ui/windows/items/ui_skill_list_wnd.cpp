/*
 * Shows the learnable and learned skills of the homunculus or the mercenary, picked by m_mode, in
 * a resizable scrolling list. Refresh copies the usable records from the game state into
 * m_skillList; the selection, the scroll position and the row buttons are all indices into that
 * copy. Buttons, scroll bar, grip and menu report back through SendMsg, which hands each message
 * to a small handler, and the handlers for raising or using a skill pass a request on to the
 * current mode. After the list or the row count changes, UpdateScroll has to run before
 * PlaceRowButtons, because it corrects m_firstRow. Both windows share one record of recent changes
 * in the number of skills, which alters the title bar and restricts raising for a while.
 */
#include "ui/windows/items/ui_skill_list_wnd.h"

#include <algorithm>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "foundation/msg_format.h"
#include "gamedata/skill_queries.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_menu_wnd.h"

namespace {

constexpr int kGripInset = 15;
constexpr int kTitleHeight = 17;
constexpr int kListTop = 17;
constexpr int kIconLeft = 40;
constexpr int kWheelRows = 3;
// Row buttons that do not apply are moved to this x, left of the window, instead of being hidden
// or destroyed.
constexpr int kOutside = -200;
constexpr int kDragFromSkillList = 8;
constexpr int kDescribeMsg = 61;
constexpr int kRenameMsg = 68;
constexpr int kMenuEntryMsg = 322;
constexpr int kPassiveMsg = 286;
constexpr int kPointsMsg = 284;
constexpr int kHomunTitleMsg = 937;
constexpr int kMercTitleMsg = 1262;
constexpr DWORD kServiceTypeNv = 12;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
// COLORREF holds red in its low byte, which makes 0x0000FF red and not blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGrey = 0x787878;
constexpr int kMinWidth = 232;
constexpr int kMaxWidth = 320;
// Widths move away from this one in steps of kRowHeight; see ResizeList.
constexpr int kWidthBase = 280;
// The saved rectangle's defaults and least size.
constexpr int kDefaultX = 360;
constexpr int kDefaultY = 200;
constexpr int kDefaultWidth = 280;
constexpr int kDefaultHeight = 240;
constexpr int kLeastWidth = 280;
constexpr int kLeastHeight = 120;

// Shared by both windows.
struct SharedState {
    // Set by Refresh when the number of skills changes, cleared by ExpireChangedFlag. While set,
    // the title bar uses its second set of pictures and SkillUp accepts one skill only.
    bool changed = false;
    // False until a first count has been taken, so filling the list for the first time does not
    // pass for a change.
    bool timed = false;
    // Count from the latest Refresh of either window, not one count per window.
    int lastCount = 0;
    // timeGetTime value of the last count change, from which kChangedMs is measured.
    DWORD changeTime = 0;
    // Skill of the last raise asked for while changed was false; it stays fixed while changed is
    // true.
    int lastSkillUpId = 0;
};
// Lives outside the window objects, so closing and reopening a window keeps the state until
// ResetSharedState is called.
SharedState g_shared;

std::string UIPath(const std::string& rest) { return std::string(kUIFolder) + rest; }
std::string BasicUI(const char* name) { return UIPath(std::string("basic_interface\\") + name); }

// Takes exactly three picture names, one per button look. The pictures must be set before Create,
// since the size comes from the largest of them, with 1 as the least so that missing pictures do
// not give an empty button.
UIBitmapButton* MakeButton(UIWindow& parent, const std::string (&names)[3], int x, int y, int id) {
    auto* button = new UIBitmapButton();
    for (int look = 0; look < 3; ++look) {
        button->SetBitmapName(names[look].c_str(), look);
    }
    button->Create(std::max(1, button->GetLargestWidth()), std::max(1, button->GetLargestHeight()));
    button->Move(x, y);
    button->SetId(id);
    parent.AddChild(button);
    return button;
}

// Without a current mode the request is dropped silently.
void SendModeRequest(int message, std::intptr_t a, std::intptr_t b) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(message, a, b, 0, 0);
    }
}

void MoveIf(UIWindow* window, int x, int y) {
    if (window != nullptr) {
        window->Move(x, y);
    }
}

} // namespace

UISkillListWnd::UISkillListWnd() = default;

UISkillListWnd::~UISkillListWnd() {
    m_menuEntries.clear();
    m_skillList.clear();
}

// After this the next count other than 0 serves as a new starting point and does not raise the
// changed flag.
void UISkillListWnd::ResetSharedState() { g_shared = SharedState{}; }

bool UISkillListWnd::NeedsFrameRefresh() { return true; }

void UISkillListWnd::StoreInfo() {
    // Does nothing until BindRect has supplied a rectangle to write to.
    if (m_rect != nullptr) {
        StoreWindowRect(m_rect, *this);
    }
}

// Mode 0 reads the homunculus table and any other mode the mercenary table.
int UISkillListWnd::GetUseLevel(int skillId) const {
    return m_mode == 0 ? g_gameState.GetHomunSkillUseLevel(skillId) : g_gameState.GetMercSkillUseLevel(skillId);
}

// The tables are picked by the skill's id range (homunculus ids from 8000, mercenary ids
// from 8200); the game state sizes them on the first write.
void UISkillListWnd::SetUseLevel(int skillId, int level) { g_gameState.SetSkillUseLevel(skillId, level); }

int UISkillListWnd::GetSkillPoints() const {
    return m_mode == 0 ? g_gameState.m_homunSkillWndValue : g_gameState.m_mercSkillPoints;
}

// Turns any index, including the -1 of an empty selection, into a record or null, so callers need
// no range check of their own. The pointer leads into m_skillList and is good only until Refresh
// rebuilds it.
const SSkillRecord* UISkillListWnd::EntryAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_skillList.size())) {
        return nullptr;
    }
    return &m_skillList[static_cast<std::size_t>(index)];
}

// ---- creation and layout ----

void UISkillListWnd::OnCreate(int width, int height) {
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIPath("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical, height - 38);
    AddChild(m_scrollBar);
    const std::string use[3] = {UIPath("btn_use.bmp"), UIPath("btn_use_a.bmp"), UIPath("btn_use_b.bmp")};
    m_useButton = MakeButton(*this, use, width - 107, height - 24, CMD_OK);
    const std::string close[3] = {UIPath("btn_close.bmp"), UIPath("btn_close_a.bmp"), UIPath("btn_close_b.bmp")};
    m_closeButton2 = MakeButton(*this, close, width - 61, height - 24, CMD_CLOSE);
    m_columnCount = 1;
    // 38 is the height taken by the title and the bottom bar; integer division drops a partly
    // visible row. ResizeList and OnDraw use the same 38 and must change with it.
    m_rowCount = (height - 38) / kRowHeight;
    AddBaseButton();
    AddCloseButton("Alt+S", 0);
    const std::string up[3] = {BasicUI("skill_up_a.bmp"), BasicUI("skill_up_b.bmp"), BasicUI("skill_up_c.bmp")};
    // The arrows have a single picture, repeated for all three looks.
    const std::string left[3] = {BasicUI("arw_left.bmp"), BasicUI("arw_left.bmp"), BasicUI("arw_left.bmp")};
    const std::string right[3] = {BasicUI("arw_right.bmp"), BasicUI("arw_right.bmp"), BasicUI("arw_right.bmp")};
    // Buttons are made once for the largest number of rows and belong to screen rows, not to
    // skills. The id is a base plus the row, which SendMsg subtracts again: CMD_LEVEL_UP + 2 is
    // the right arrow of the third visible row.
    for (int k = 0; k < kRows; ++k) {
        m_skillUpButtons[k] = MakeButton(*this, up, 78, 21 + kRowHeight * k, CMD_SKILL_UP + k);
        m_levelDownButtons[k] = MakeButton(*this, left, 112, 34 + kRowHeight * k, CMD_LEVEL_DOWN + k);
        m_levelUpButtons[k] = MakeButton(*this, right, 192, 34 + kRowHeight * k, CMD_LEVEL_UP + k);
    }
    // Comes last because the refresh sets up the scroll bar and places the row buttons created
    // above.
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

void UISkillListWnd::Refresh() {
    // Records are copied anew each time, so pointers from EntryAt must not be kept across this
    // call.
    m_skillList.clear();
    const int n = static_cast<int>(m_mode == 0 ? g_gameState.m_homunSkills.size() : g_gameState.m_mercSkills.size());
    for (int i = 0; i < n; ++i) {
        const SSkillRecord record = m_mode == 0 ? g_gameState.GetHomunSkillAt(i) : g_gameState.GetMercSkillAt(i);
        // Drops empty records and skills that are neither learned nor open to raising. A skill of
        // level 0 that can be raised stays in the list and is drawn grey.
        if (record.valid == 0 || (record.upgradable == 0 && record.level <= 0)) {
            continue;
        }
        m_skillList.push_back(record);
        if (record.level > 0 && QueryIsLevelUseSkill(record.skillId)) {
            const int useLevel = GetUseLevel(record.skillId);
            // Repairs a use level that was never set or no longer fits. At skill level 5, a stored
            // 0 or 7 becomes 5 while 3 is kept.
            if (useLevel < 1 || useLevel > record.level) {
                SetUseLevel(record.skillId, record.level);
            }
        }
    }
    const int count = static_cast<int>(m_skillList.size());
    // Compares the number of entries, not their content: raising a skill already in the list does
    // not count as a change. The first differing count merely starts the timing; later ones set
    // the flag.
    if (count != g_shared.lastCount) {
        if (g_shared.timed) {
            g_shared.changed = true;
        }
        g_shared.lastCount = count;
        g_shared.changeTime = timeGetTime();
        g_shared.timed = true;
    }
    Invalidate();
    // The scroll update may move m_firstRow, which the button placement then reads, so the two
    // calls cannot be swapped.
    UpdateScroll();
    PlaceRowButtons();
}

void UISkillListWnd::UpdateScroll() {
    if (m_scrollBar == nullptr) {
        return;
    }
    const int total = static_cast<int>(m_skillList.size());
    // Rows that do not fit, and also the largest first row. With 10 skills and 6 rows the excess
    // is 4 and m_firstRow is held to 0 to 4.
    int excess = total - m_rowCount;
    m_scrollNeeded = excess > 0 ? 1 : 0;
    if (m_scrollNeeded != 0) {
        m_scrollBar->SetRange(excess, m_rowCount, total);
        m_firstRow = std::clamp(m_firstRow, 0, total - m_rowCount);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        excess = 0;
        // When everything fits the list returns to its top; otherwise a shrunken list could leave
        // the view scrolled past its end.
        m_firstRow = 0;
        m_scrollBar->SetRange(excess, m_rowCount, total);
    }
    m_scrollBar->Invalidate();
}

void UISkillListWnd::PlaceRowButtons() {
    const int points = GetSkillPoints();
    for (int i = 0; i < kRows; ++i) {
        const int y = 34 + kRowHeight * i;
        // Screen rows below the visible part get no record, which sends their buttons outside
        // along with those of empty rows.
        const SSkillRecord* record = i < m_rowCount ? EntryAt(m_firstRow + i) : nullptr;
        const bool canRaise = record != nullptr && points != 0 && record->valid != 0 && record->upgradable != 0;
        // The y base is that of the arrows, 34; subtracting 13 gives the 21 at which OnCreate put
        // the raise button.
        MoveIf(m_skillUpButtons[i], canRaise ? 78 : kOutside, canRaise ? y - 13 : y - 17);
        // The arrows are for learned skills whose level can be chosen when used; other skills have
        // nothing to step.
        const bool levels =
            record != nullptr && record->valid != 0 && record->level > 0 && QueryIsLevelUseSkill(record->skillId);
        MoveIf(m_levelDownButtons[i], levels ? 112 : kOutside, y);
        MoveIf(m_levelUpButtons[i], levels ? 192 : kOutside, y);
    }
}

void UISkillListWnd::ResizeList(int requestedWidth, int requestedHeight) {
    // The request is clamped to 232 to 320 first, then its distance from 280 is cut to whole steps
    // of kRowHeight. The division rounds toward zero, so sizes on either side are pulled toward
    // 280, and 280 itself stays.
    const int width =
        kWidthBase + kRowHeight * ((std::clamp(requestedWidth, kMinWidth, kMaxWidth) - kWidthBase) / kRowHeight);
    // Height grows from 120 in whole rows and stops at 288: a request of 100 gives 120, and one of
    // 400 is treated as 288, which is 168 to divide into rows.
    const int grown = requestedHeight < 120 ? 0 : std::min(requestedHeight, 288) - 120;
    const int height = 120 + kRowHeight * (grown / kRowHeight);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        // The row count must be renewed before UpdateScroll and PlaceRowButtons, as both depend on
        // it.
        m_rowCount = (height - 38) / kRowHeight;
        m_columnCount = 1;
        // These offsets repeat those of OnCreate, so the controls keep their distance from the
        // right and bottom edges.
        MoveIf(m_resizer, width - kGripInset, height - kGripInset);
        MoveIf(m_useButton, width - 107, height - 24);
        MoveIf(m_closeButton2, width - 61, height - 24);
        if (m_scrollBar != nullptr) {
            m_scrollBar->Move(width - kGripInset, 14);
            m_scrollBar->Resize(m_scrollBar->GetWidth(), height - 38);
        }
        UpdateScroll();
        PlaceRowButtons();
    }
    g_windowMgr.UpdateSnapRect(this);
}

void UISkillListWnd::BindRect(UIWindowRect* rect) {
    // Keeps the caller's pointer for StoreInfo, so the rectangle has to outlive its use here. Null
    // unbinds it and leaves the window where it is.
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    // A saved rectangle is accepted only if it is large enough and lies wholly on the present
    // screen. At a screen width of 800 and a width of 280, x may be 0 to 520.
    const bool valid = rect->w >= kLeastWidth && rect->h >= kLeastHeight && rect->x >= 0 &&
                       rect->x <= ModeScreenWidth() - rect->w && rect->y >= 0 &&
                       rect->y <= ModeScreenHeight() - rect->h;
    if (!valid) {
        // One bad value replaces all four, and the defaults are written into the bound rectangle
        // itself.
        rect->x = kDefaultX;
        rect->y = kDefaultY;
        rect->w = kDefaultWidth;
        rect->h = kDefaultHeight;
    }
    Move(rect->x, rect->y);
    // Uses the same path as dragging the grip, so a restored size is cut to whole steps too.
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->h, 0);
}

// ---- requests ----

void UISkillListWnd::UseSelected() {
    const SSkillRecord* record = EntryAt(m_selected);
    // An unlearned skill or one with a cost of 0 cannot be used from here. The request goes
    // through SendMsg, where UIM_USE_RECORD adds the use level.
    if (record != nullptr && record->valid != 0 && record->level > 0 && record->cost != 0) {
        SendMsg(this, UIM_USE_RECORD, reinterpret_cast<std::intptr_t>(record), 0, 0, 0);
    }
}

void UISkillListWnd::SkillUp(int row) {
    if (GetSkillPoints() == 0) {
        return;
    }
    // The row is counted from the top of the visible part, so the scroll position has to be added.
    const SSkillRecord* record = EntryAt(m_firstRow + row);
    if (record == nullptr) {
        return;
    }
    if (g_shared.changed) {
        // While a new skill is shown only the skill raised last may be raised again.
        if (record->skillId == g_shared.lastSkillUpId && record->valid != 0) {
            SendModeRequest(MM_SKILL_UP, record->skillId, 0);
        }
        return;
    }
    // Recorded only outside the changed period. If skill A was raised last and the list then
    // grows, A can be raised again at once, while a click on B is ignored until the flag expires.
    g_shared.lastSkillUpId = record->skillId;
    if (record->valid != 0) {
        SendModeRequest(MM_SKILL_UP, record->skillId, 0);
    }
}

void UISkillListWnd::StepUseLevel(int row, int step) {
    const SSkillRecord* record = EntryAt(m_firstRow + row);
    if (record == nullptr || record->valid == 0) {
        return;
    }
    const int current = GetUseLevel(record->skillId);
    int level = 1;
    if (step < 0) {
        level = current < 2 ? 1 : current - 1;
    } else {
        level = current < 0 ? 1 : current + 1;
    }
    // The step may overshoot and is cut back here: at level 5, going up from 5 gives 6 and then 5
    // again. Going down stops at 1.
    SetUseLevel(record->skillId, std::min(level, record->level));
    Invalidate();
}

void UISkillListWnd::OpenMenu() {
    m_menuEntries.clear();
    // Closes a menu still open from an earlier click before building a new one.
    g_windowMgr.DeleteWindow(WID_MENUWND);
    const SSkillRecord* record = EntryAt(m_selected);
    if (record != nullptr && record->valid != 0) {
        m_menuEntries.emplace_back(MsgStr(kMenuEntryMsg), kMenuDescribe);
    }
    if (m_menuEntries.empty()) {
        return;
    }
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    if (menu == nullptr) {
        return;
    }
    for (const auto& entry : m_menuEntries) {
        menu->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(entry.first.c_str()), 0, 0, 0);
    }
    // The owner is named by window id, and the two kinds of list have different ids, so the choice
    // has to be addressed by mode.
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_SETOWNER, m_mode == 0 ? WID_SKILLLISTWND : WID_SKILLLISTWND2, 0, 0, 0);
    // Has to follow the entries and precede the placing, which needs the final width and height.
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    // Opens one pixel right of and below the pointer, pulled back to stay on screen but never
    // below 1. With a UI width of 800, a menu of 100 and the pointer at 780, x is min(700, 781) =
    // 700.
    const int x = std::max(1, std::min(g_windowMgr.GetUIWidth() - menu->GetWidth(), g_mouse.GetXPos() + 1));
    const int y = std::max(1, std::min(g_windowMgr.GetUIHeight() - menu->GetHeight(), g_mouse.GetYPos() + 1));
    menu->Move(x, y);
}

void UISkillListWnd::OnMenuChosen(int entry) {
    const SSkillRecord* record = EntryAt(m_selected);
    // Checks the selection again, since it or the list may have changed while the menu was open.
    // The entry is a position in m_menuEntries, whose second value names the action.
    if (record == nullptr || record->valid == 0 || entry < 0 || entry >= static_cast<int>(m_menuEntries.size())) {
        return;
    }
    const int skillId = record->skillId;
    switch (m_menuEntries[static_cast<std::size_t>(entry)].second) {
    case kMenuDescribe:
        if (UIWindow* window = g_windowMgr.MakeWindow(WID_SKILLDESCRIBEWND)) {
            window->SendMsg(this, kDescribeMsg, skillId, 0, 0, 0);
        }
        break;
    case kMenuRename:
        if (UIWindow* window = g_windowMgr.MakeWindow(WID_SKILLNAMECHANGEWND)) {
            window->SendMsg(this, kRenameMsg, skillId, 0, 0, 0);
        }
        break;
    default: break;
    }
}

// ---- messages ----

void UISkillListWnd::ExpireChangedFlag() {
    if (!g_shared.changed) {
        return;
    }
    const DWORD now = timeGetTime();
    // The unsigned difference gives the age of the change. The second test also ends the period
    // when timeGetTime has wrapped around to a smaller value.
    if (now - g_shared.changeTime > kChangedMs || now < g_shared.changeTime) {
        g_shared.changed = false;
        Invalidate();
    }
}

int UISkillListWnd::ScrollTo(int firstRow) {
    const int old = m_firstRow;
    m_firstRow = firstRow;
    // UpdateScroll corrects the requested row, so the return value is the distance really moved.
    // With 10 skills, 6 rows and first row 3, asking for 6 ends at 4 and returns 1.
    UpdateScroll();
    if (m_firstRow != old) {
        // The buttons stay on their screen rows but now stand for other skills, so which of them
        // show must be worked out again.
        PlaceRowButtons();
        Invalidate();
    }
    return m_firstRow - old;
}

int UISkillListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    // Done before any message is handled, so that SkillUp does not act on a changed flag whose
    // time is over.
    ExpireChangedFlag();
    switch (message) {
    case UIM_COMMAND: {
        const int command = static_cast<int>(a);
        if (command == CMD_OK) {
            UseSelected();
        } else if (command == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(m_mode == 0 ? WID_SKILLLISTWND : WID_SKILLLISTWND2);
        } else if (command >= CMD_SKILL_UP && command < CMD_SKILL_UP + kRows) {
            SkillUp(command - CMD_SKILL_UP);
        } else if (command >= CMD_LEVEL_DOWN && command < CMD_LEVEL_DOWN + kRows) {
            StepUseLevel(command - CMD_LEVEL_DOWN, -1);
        } else if (command >= CMD_LEVEL_UP && command < CMD_LEVEL_UP + kRows) {
            StepUseLevel(command - CMD_LEVEL_UP, 1);
        }
        return 0;
    }
    case UIM_VSCROLL: return ScrollTo(m_firstRow + static_cast<int>(a));
    // A page is one row less than the visible number, which keeps one row in sight: 6 rows move by
    // 5.
    case UIM_PAGEUP: return ScrollTo(m_firstRow - m_rowCount + 1);
    case UIM_PAGEDOWN: return ScrollTo(m_firstRow + m_rowCount - 1);
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ResizeList(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_MENU_CHOSEN: OnMenuChosen(static_cast<int>(a)); return 0;
    case UIM_OPEN_MENU: OpenMenu(); return 0;
    case UIM_USE_RECORD: {
        // The pointer usually leads into m_skillList and is passed on unchanged as the first value
        // of the request, with the current use level as the second.
        const auto* record = reinterpret_cast<const SSkillRecord*>(a);
        if (record != nullptr && record->level != 0) {
            SendModeRequest(MM_SKILL_PICK, a, GetUseLevel(record->skillId));
        }
        return 0;
    }
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- mouse ----

int UISkillListWnd::HitTestRow(int x, int y) const {
    // Nothing left of the icons counts as a row, but there is no limit on the right. The rows
    // start at y 17, just below the title.
    if (x < kIconLeft || y <= 16 || y >= kRowHeight * m_rowCount + kListTop) {
        return -1;
    }
    const int index = m_firstRow + (y - kListTop) / kRowHeight;
    // A point over an empty row gives -1, so clicking there clears the selection.
    return EntryAt(index) != nullptr ? index : -1;
}

void UISkillListWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int row = HitTestRow(x, y);
    if (row != m_selected) {
        m_selected = row;
        Invalidate();
    }
    const SSkillRecord* record = EntryAt(row);
    // Selecting works across the row, but a drag starts only on the icon, x 40 to 71. Unlearned
    // skills and those of kind 0, which DrawRow labels as passive, cannot be dragged.
    if (record == nullptr || x > 71 || record->valid == 0 || record->level <= 0 || record->kind == 0) {
        return;
    }
    if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode())) {
        mode->BeginSkillDrag(kDragFromSkillList, record->skillId, record->GetIdName().c_str(),
                             g_gameState.GetSkillUseLevel(record->skillId), -1);
    }
}

void UISkillListWnd::OnLBtnDblClk(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // Relies on the first press of the double click having set m_selected; on an empty row that is
    // -1 and nothing happens.
    UseSelected();
}

// Lets the changed title bar go back to normal while the pointer is over the window, even if no
// message arrives.
void UISkillListWnd::OnMouseHover(int, int) { ExpireChangedFlag(); }

void UISkillListWnd::OnRBtnDown(int x, int y) {
    const int row = HitTestRow(x, y);
    // The press selects and the release opens the menu, so the menu concerns the row under the
    // press even if the pointer moved in between.
    if (row != m_selected) {
        m_selected = row;
        Invalidate();
    }
}

void UISkillListWnd::OnRBtnUp(int, int) { SendMsg(this, UIM_OPEN_MENU, 0, 0, 0, 0); }

void UISkillListWnd::OnWheel(int delta) {
    if (m_scrollNeeded == 0) {
        return;
    }
    // Moves three rows at most, and fewer in a small window so that a row stays in sight: with 3
    // visible rows the step is 2. A negative delta scrolls down.
    const int step = std::min(m_rowCount - 1, kWheelRows);
    SendMsg(this, UIM_VSCROLL, delta < 0 ? step : -step, 0, 0, 0);
}

// ---- drawing ----

void UISkillListWnd::OnDraw() {
    const char* suffix = g_shared.changed ? "2.bmp" : ".bmp";
    const CBitmapRes* left = LoadUIBitmap(BasicUI((std::string("titlebar_left") + suffix).c_str()));
    const CBitmapRes* right = LoadUIBitmap(BasicUI((std::string("titlebar_right") + suffix).c_str()));
    const CBitmapRes* mid = LoadUIBitmap(BasicUI((std::string("titlebar_mid") + suffix).c_str()));
    DrawBitmap(0, 0, left, false);
    if (right != nullptr) {
        DrawBitmap(m_w - right->GetWidth(), 0, right, false);
    }
    // Rounds up so that the middle pictures leave no gap: at width 280 there are 256 pixels to
    // fill, which takes 22 tiles of 12.
    for (int i = 0; i < (m_w - 24 + 11) / 12; ++i) {
        DrawBitmap(12 + 12 * i, 0, mid, false);
    }
    // At title height there is no body to draw.
    if (m_h == kTitleHeight) {
        return;
    }
    const CBitmapRes* leftBorder = LoadUIBitmap(BasicUI("itemwin_left.bmp"));
    const CBitmapRes* rightBorder = LoadUIBitmap(BasicUI("itemwin_right.bmp"));
    const int body = m_h - 38;
    // Rounds up in the same way with tiles of 8: a body of 202 pixels takes 26. The bottom bar is
    // drawn later, over the excess.
    for (int i = 0; i < (body + 7) / 8; ++i) {
        DrawBitmap(0, kListTop + 8 * i, leftBorder, false);
        if (rightBorder != nullptr) {
            DrawBitmap(m_w - rightBorder->GetWidth(), kListTop + 8 * i, rightBorder, false);
        }
    }
    const DWORD chip = SkinChipColor(2, 2);
    // These two fills cover what whole cells leave over, a strip at the left and one below the
    // last full row.
    FillRect(20, kListTop, (m_w - 60) % kRowHeight, body, chip);
    FillRect(20, kListTop + kRowHeight * (body / kRowHeight), m_w - 24, body % kRowHeight, chip);
    DrawButtonBar(2, 0, 1);
    for (int r = 0; r < m_rowCount; ++r) {
        DrawItemSlotBg(kIconLeft, kListTop + kRowHeight * r);
    }
    // Drawn after the slot backgrounds, clearing the space to the right of the icons for the
    // texts.
    FillRect(72, kListTop, kRowHeight * ((m_w - 40) / kRowHeight) - kRowHeight, kRowHeight * (body / kRowHeight), chip);
    const std::string caption = FormatMsgText(MsgStr(m_mode == 0 ? kHomunTitleMsg : kMercTitleMsg), {});
    // The white copy lies one pixel right and down and must be drawn first, so that the black text
    // stays on top of it as a light edge.
    TextOut(17, 4, caption.c_str(), 0, 0, 12, kWhite);
    TextOut(16, 3, caption.c_str(), 0, 0, 12, kBlack);
    const std::string points = FormatMsgText(MsgStr(kPointsMsg), {GetSkillPoints()});
    TextOut(16, m_h - 20, points.c_str(), 0, 0, 12, kBlack);
    for (int r = 0; r < m_rowCount; ++r) {
        const SSkillRecord* record = EntryAt(m_firstRow + r);
        if (record == nullptr) {
            // The list has no gaps, so the first missing record means that all later rows are
            // empty too.
            break;
        }
        DrawRow(*record, m_firstRow + r, kListTop + kRowHeight * r);
    }
}

void UISkillListWnd::DrawRow(const SSkillRecord& record, int index, int y) {
    if (index == m_selected) {
        // The highlight colour tells unlearned skills from those with a cost of 0 and from the
        // rest; level 0 is tested first and wins if both apply.
        const DWORD chip = record.level == 0  ? SkinChipColor(10, 2)
                           : record.cost == 0 ? SkinChipColor(14, 2)
                                              : SkinChipColor(6, 2);
        FillRect(104, y + 2, 164, 28, chip);
    }
    DrawBitmap(44, y + 4, LoadUIBitmap(CGameState::FormatItemBmpPath(record.name)), true);
    const bool nv = g_clientInfo.ServiceType == kServiceTypeNv;
    if (record.level > 0) {
        const bool levelUse = QueryIsLevelUseSkill(record.skillId);
        // Limits the number for display without changing the stored one. The clamp needs a level
        // of at least 1, which the enclosing test ensures.
        const int useLevel = std::clamp(GetUseLevel(record.skillId), 1, record.level);
        if (levelUse) {
            TextOut(124, y + 17, nv ? "Nv :" : "Lv :", 0, 0, 12, kBlack);
            const std::string use = FormatMsgText("%2d", {useLevel});
            // Red marks a use level below the learned one, for example 3 of 5.
            TextOut(149, y + 17, use.c_str(), 0, 0, 12, useLevel == record.level ? kBlack : kRed);
            const std::string level = FormatMsgText("/ %2d", {record.level});
            TextOut(168, y + 17, level.c_str(), 0, 0, 12, kBlack);
        } else {
            const std::string level = FormatMsgText(nv ? "Nv : %d" : "Lv : %d", {record.level});
            TextOut(113, y + 17, level.c_str(), 0, 0, 12, kBlack);
        }
        std::string sp;
        if (record.kind != 0) {
            // Starts from the record's own cost and replaces it with the cost at the chosen level
            // if there is one. An amount of 0, or a stored use level above the learned level,
            // keeps the record's cost.
            int cost = record.cost;
            if (levelUse) {
                const int atUse = record.QueryLevelUseSpAmount(useLevel);
                if (atUse != 0 && GetUseLevel(record.skillId) <= record.level) {
                    cost = atUse;
                }
            }
            sp = FormatMsgText("Sp : %d", {cost});
        } else {
            sp = MsgStr(kPassiveMsg);
        }
        TextOut(212, y + 17, sp.c_str(), 0, 0, 12, kBlack);
    }
    TextOut(112, y + 5, record.GetName().c_str(), 0, 0, 12, record.level == 0 ? kGrey : kBlack);
}
