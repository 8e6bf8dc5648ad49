/*
 * Shows one tab's achievements as a scrolling list with one pin button per visible row. SetList
 * builds m_shownIds, the display order, and the rest works with positions in it: row r on screen
 * is entry m_firstVisible + r. Scrolling by wheel, page or bar ends in UpdateScroll, which clamps
 * the position and brings the bar and the pins into line. Selections go to the parent as
 * UIM_SELCHANGED. Setup must run before SetList, because UpdateScroll uses the scroll bar without
 * a null check.
 */
#include "ui/windows/social/ui_ach_list_wnd.h"

#include <algorithm>

#include "foundation/msg_format.h"
#include "state/game_state.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"

namespace {

// COLORREF words hold blue, green, red from high to low byte, so this one is red 0x39, green 0x52,
// blue 0xA5.
constexpr COLORREF kTextColor = 0xA55239;
constexpr COLORREF kDateColor = 0x635AA5;
constexpr COLORREF kDateOutline = 0xFFFFFF;
constexpr int kPinSize = 30;

bool IsCompleted(std::int32_t id) { return g_gameState.GetIdRecord(id).completed == 1; }

} // namespace

void UIAchListWnd::Setup(int width, int height, int rows) {
    // At least one row, so the division below cannot be by zero.
    m_rows = rows > 0 ? rows : 1;
    m_rowHeight = height / m_rows;
    // The children are made on the first call only; a later call moves the bar but leaves the
    // number and places of the pins as they were.
    if (m_scrollBar == nullptr) {
        m_scrollBar = new UIAchScrollBar();
        AddChild(m_scrollBar);
        for (int i = 0; i < m_rows; ++i) {
            auto* pin = new UIButton();
            pin->Create(kPinSize, kPinSize);
            pin->Move(5, i * m_rowHeight + 5);
            // The id is the row on screen, not the achievement; SendMsg adds the scroll position
            // to it.
            pin->SetId(i);
            AddChild(pin);
            m_pins.push_back(pin);
        }
    }
    m_scrollBar->Setup(width - m_scrollWidth, 0, UIScrollBar::kVertical, height);
    OnCreate(width, height);
    Resize(width, height);
}

// Completed entries come first, the oldest completion on top, then the uncompleted ones in id
// order. Filter 1 narrows just the completed part, to those with a reward not yet taken; the
// uncompleted ones are appended under either filter. The map is kept by pointer and read again
// when drawing, so it must outlive its use here.
void UIAchListWnd::SetList(const TabMap* tabMap, int filter) {
    m_shownIds.clear();
    if (tabMap != nullptr) {
        CAchievementMgr* achievements = CAchievementMgr::GetInstance();
        for (const auto& [id, info] : *tabMap) {
            const SAchievementState state = g_gameState.GetIdRecord(id);
            if (state.completed != 1) {
                continue;
            }
            if (filter == 1 && (achievements == nullptr || !achievements->HasReward(id) || state.rewardTaken == 1)) {
                continue;
            }
            m_shownIds.push_back(id);
        }
        // The ids were gathered in ascending order and the sort is stable, so equal completion
        // times stay in id order.
        std::stable_sort(m_shownIds.begin(), m_shownIds.end(), [](std::int32_t a, std::int32_t b) {
            return g_gameState.GetIdRecord(a).completionTime < g_gameState.GetIdRecord(b).completionTime;
        });
        for (const auto& entry : *tabMap) {
            if (!IsCompleted(entry.first)) {
                m_shownIds.push_back(entry.first);
            }
        }
    }
    m_tabMap = tabMap;
    m_firstVisible = 0;
    m_selected = 0;
    UpdateScroll();
    NotifySelection(0);
    Invalidate();
}

void UIAchListWnd::NotifySelection(int index) {
    // An index outside the list is reported as -1, which is also what an empty list sends after
    // SetList.
    const bool exists = index >= 0 && index < static_cast<int>(m_shownIds.size());
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_SELCHANGED, exists ? m_shownIds[static_cast<std::size_t>(index)] : -1, 0, 0, 0);
    }
}

void UIAchListWnd::SelectAchievement(int id) {
    const auto found = std::find(m_shownIds.begin(), m_shownIds.end(), id);
    const int count = static_cast<int>(m_shownIds.size());
    m_selected = static_cast<int>(found - m_shownIds.begin());
    // An entry on the first page leaves the list at the top; a later one becomes the top row as
    // far as the end allows. With 20 entries and 5 rows, entry 3 gives 0, entry 9 gives 9 and
    // entry 18 gives 15.
    m_firstVisible = m_selected < m_rows ? 0 : std::min(m_selected, count - m_rows);
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetPos(m_firstVisible);
    }
    NotifySelection(m_selected);
    Invalidate();
}

void UIAchListWnd::UpdateScroll() {
    const int count = static_cast<int>(m_shownIds.size());
    // The highest first row: 12 entries in 5 rows give 7. At 0 or less everything fits and
    // scrolling is off.
    const int range = count - m_rows;
    if (range > 0) {
        m_scrollEnabled = true;
        m_scrollBar->SetRange(range, m_rows, count);
        m_firstVisible = std::clamp(m_firstVisible, 0, range);
        m_scrollBar->SetPos(m_firstVisible);
    } else {
        m_scrollEnabled = false;
        m_firstVisible = 0;
        m_scrollBar->SetRange(0, m_rows, count);
    }
    m_scrollBar->Invalidate();
    for (int i = 0; i < static_cast<int>(m_pins.size()); ++i) {
        // Rows past the end lose their pin: with 3 entries and 5 rows, pins 3 and 4 are disabled.
        m_pins[static_cast<std::size_t>(i)]->SetEnabled(m_firstVisible + i < count);
    }
}

// Returns the distance really moved after clamping. At position 6 of at most 7, a step of 3
// returns 1.
int UIAchListWnd::ScrollTo(int first) {
    const int before = m_firstVisible;
    m_firstVisible = first;
    UpdateScroll();
    const int change = m_firstVisible - before;
    if (change != 0) {
        Invalidate();
    }
    return change;
}

int UIAchListWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    switch (message) {
    case UIM_COMMAND: {
        // The pin's row becomes a list position: pin 2 with the list scrolled to 4 toggles entry
        // 6.
        const int index = m_firstVisible + static_cast<int>(a);
        if (a >= 0 && index < static_cast<int>(m_shownIds.size())) {
            // A refused fourth pin has told the player in the chat; the list only redraws.
            g_gameState.ToggleTrackedAchievement(m_shownIds[static_cast<std::size_t>(index)]);
            if (UIWindow* tracing = g_windowMgr.MakeWindow(WID_ACHTRACINGWND)) {
                tracing->Invalidate();
            }
        }
        Invalidate();
        return 0;
    }
    case UIM_VSCROLL: return ScrollTo(m_firstVisible + static_cast<int>(a));
    // A page is one row less than the view, so one row stays visible as a reference.
    case UIM_PAGEUP: return ScrollTo(m_firstVisible - (m_rows - 1));
    case UIM_PAGEDOWN: return ScrollTo(m_firstVisible + (m_rows - 1));
    default: Invalidate(); return 0;
    }
}

void UIAchListWnd::OnLBtnDown(int x, int y) {
    if (x < 0 || x > m_w - m_scrollWidth || y < 0 || m_rowHeight <= 0 || m_tabMap == nullptr) {
        return;
    }
    const int row = y / m_rowHeight;
    if (row >= static_cast<int>(m_tabMap->size())) {
        return;
    }
    m_selected = m_firstVisible + row;
    NotifySelection(m_selected);
    Invalidate();
    // Capturing the mouse brings the release to this list even if the pointer has left it;
    // OnLBtnUp gives the capture back.
    g_windowMgr.SetCapture(this);
}

void UIAchListWnd::OnLBtnUp(int, int) { g_windowMgr.ReleaseCapture(); }

void UIAchListWnd::OnWheel(int delta) {
    if (m_scrollEnabled) {
        // A negative delta moves three rows down the list.
        SendMsg(this, UIM_VSCROLL, delta < 0 ? 3 : -3, 0, 0, 0);
    }
}

void UIAchListWnd::DrawRow(int row, std::int32_t id, const SAchieveInfo& info) {
    const int y = row * m_rowHeight;
    const SAchievementState state = g_gameState.GetIdRecord(id);
    const bool completed = state.completed == 1;
    const bool selected = m_firstVisible + row == m_selected;
    const char* background = selected ? (completed ? "list_complete_press.bmp" : "list_press.bmp")
                                      : (completed ? "list_complete_out.bmp" : "list_out.bmp");
    DrawBitmap(0, y, AchBitmap(background), false);
    DrawBitmap(8, y + 3, AchBitmap("icon_" + info.iconName + ".bmp"), true);
    if (g_gameState.IsTrackedAchievement(id)) {
        DrawBitmap(8, y + 3, AchBitmap("list_pin.bmp"), true);
    }
    TextOut(53, y + 14, info.name.c_str(), 0, 0, 12, kTextColor);
    TextOutCentered(258, y + 14, FormatMsgText("%3d", {info.score}).c_str(), 40, 0, 12, kTextColor);
    TextOut(10, y + 54, info.summary.c_str(), 0, 0, 12, kTextColor);
    if (completed) {
        DrawBitmap(250, y + 5, AchBitmap("badge_complete.bmp"), false);
    }
    // The reward box disappears once the reward is taken; until then its picture tells whether the
    // achievement is completed.
    if (info.reward.HasAny() && state.rewardTaken != 1) {
        DrawBitmap(263, y + 49, AchBitmap(completed ? "list_rewardbox_not_receive.bmp" : "list_rewardbox_default.bmp"),
                   false);
    }
    if (completed) {
        const std::string date = FormatMsgText("%4d.%2d.%2d", {state.year, state.month, state.day});
        const int width = GetTextWidth(date.c_str(), 0, 0, 10);
        // Centres the date on x 276: a text 50 pixels wide starts at 251.
        TextOutOutline(276 - width / 2, y + 55, date.c_str(), 0, kDateColor, kDateOutline, 0, 10);
    }
}

void UIAchListWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawBitmap(0, 0, AchBitmap("bg_list.bmp"), false);
    if (m_tabMap == nullptr) {
        return;
    }
    for (int row = 0; row < m_rows; ++row) {
        const int index = m_firstVisible + row;
        if (index >= static_cast<int>(m_shownIds.size())) {
            break;
        }
        const std::int32_t id = m_shownIds[static_cast<std::size_t>(index)];
        const auto entry = m_tabMap->find(id);
        if (entry != m_tabMap->end()) {
            DrawRow(row, id, entry->second);
        }
    }
}
