/*
 * Draws the frame shared by the guild pages and handles their tab clicks, scrolling and row
 * selection. A click on the strip becomes UIM_GUILD_SWITCHTAB, and SendMsg checks it against the
 * stored rights before it deletes this window and makes the next. Scroll messages go through
 * ScrollTo to UpdateScrollBar, which clamps m_firstRow. A page must set m_visibleRows, and
 * m_perRow if a row holds several entries, before it calls UpdateScrollBar. UIM_BINDRECTINFO
 * supplies the layout record that StoreInfo writes back to.
 */
#include "ui/windows/social/ui_guild_wnd.h"

#include <algorithm>

#include "gamedata/guild_info_store.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr int kFirstTabMsg = 340;
// "Guild", the word the information page labels the guild's name with: every page's title.
constexpr int kGuildWndTitleMsg = 328;
constexpr int kLabelWidth = 62;
constexpr int kLabelHeight = 15;
constexpr int kLabelY = 22;
// The rights bit each tab needs; 0: open to everyone, -1: never switched to.
constexpr int kTabRights[UIGuildWnd::kTabCount] = {0, 0x01, 0x02, 0, 0x10, 0x80, -1};

} // namespace

// x 70 gives 70 / 66 = 1, and x 400 gives 6, a tab without a label.
int UIGuildWnd::TabAt(int x) { return std::min(std::max(x, 0) / kTabWidth, kTabCount - 1); }

bool UIGuildWnd::MayOpenTab(int tab, int rights) {
    if (tab < 0 || tab >= kTabCount || kTabRights[tab] < 0) {
        return false;
    }
    // Rights 0x11 open tabs 0, 1, 3 and 4 but not 2 or 5. A word of -1 has every bit set and
    // passes each mask, while tab 6 has already been refused above.
    return kTabRights[tab] == 0 || (rights & kTabRights[tab]) != 0;
}

void UIGuildWnd::RequestPage(int page) { SendGameModeRequest(MM_REQ_GUILD_INFO, page); }

void UIGuildWnd::RequestPages(int page, bool setFlag) {
    if (g_guildInfoStore.m_masterName.empty()) {
        RequestPage(0);
    }
    if (page < 0) {
        return;
    }
    // The page number indexes m_requested, so numbers from GUILD_TAB_COUNT up are requested
    // without a flag.
    if (setFlag && page < GUILD_TAB_COUNT) {
        g_guildInfoStore.m_requested[page] = 1;
    }
    RequestPage(page);
}

void UIGuildWnd::CreateTabs() {
    // The first label doubles as the mark that the strip exists, so a second call adds nothing.
    if (m_tabLabels[0] != nullptr) {
        return;
    }
    if (g_guildInfoStore.m_tabMask == -1) {
        SendGameModeRequest(gamemsg::MM_GUILD_MENU);
    }
    for (int i = 0; i < kTabLabels; ++i) {
        auto* label = new UIStaticText();
        label->Create(kLabelWidth, kLabelHeight);
        label->Move(3 + kTabWidth * i, kLabelY);
        label->SetText(MsgStr(kFirstTabMsg + i), 0);
        AddChild(label);
        m_tabLabels[i] = label;
    }
    AddCloseButton("Alt+G", 0);
}

void UIGuildWnd::DrawTabs(int current) {
    FillRect(0, kStripTop, m_w, 24, SkinChipColor(10, 2));
    for (int i = 0; i < kTabLabels; ++i) {
        // The fill ends at 17 + 1 + 23 = 41, where the body begins, and the current tab shares the
        // body's colour, so the two join.
        FillRect(1 + kTabWidth * i, kStripTop + 1, 64, 23, i == current ? SkinChipColor(2, 2) : SkinChipColor(14, 6));
    }
}

void UIGuildWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTabs(GetTabIndex());
    DrawTitleBar(false, MsgStr(kGuildWndTitleMsg), 0);
    FillRect(0, kBodyTop, m_w, m_h - kBodyTop, SkinChipColor(14, 6));
    // Drawn over the fill above and one pixel narrower on each side, which leaves that fill
    // showing as a border.
    FillRect(1, kBodyTop, m_w - 2, m_h - kBodyTop, SkinChipColor(2, 2));
    DrawButtonBar(2, 0, 1);
}

void UIGuildWnd::OnLBtnDown(int x, int y) {
    if (y < kStripTop) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (y > kBodyTop) {
        return;
    }
    const int tab = TabAt(x);
    if (tab != GetTabIndex()) {
        SendMsg(this, UIM_GUILD_SWITCHTAB, tab, 0, 0, 0);
    }
}

void UIGuildWnd::StoreInfo() {
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
    m_rect->w = m_w;
    m_rect->h = m_h;
    m_rect->curTab = GetTabIndex();
}

// ---- list pages ----

void UIGuildWnd::MakeScrollBar(int x, int y, int length) {
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(x, y, UIScrollBar::kVertical, length);
    AddChild(m_scrollBar);
}

void UIGuildWnd::UpdateScrollBar() {
    // Rounds up so that a part-filled last row counts: 25 entries at 2 a row give 26 / 2 = 13
    // rows, and with 12 visible the range is 1. m_perRow must not be 0.
    const int rows = (ListCount() + m_perRow - 1) / m_perRow;
    const int range = rows - m_visibleRows;
    if (range > 0) {
        m_scrolling = true;
        m_firstRow = std::clamp(m_firstRow, 0, range);
        if (m_scrollBar != nullptr) {
            m_scrollBar->SetRange(range, m_visibleRows, rows);
            m_scrollBar->SetPos(m_firstRow);
        }
    } else {
        m_scrolling = false;
        m_firstRow = 0;
        if (m_scrollBar != nullptr) {
            m_scrollBar->SetRange(0, m_visibleRows, rows);
        }
    }
    if (m_scrollBar != nullptr) {
        m_scrollBar->Invalidate();
    }
}

int UIGuildWnd::ScrollTo(int first) {
    const int before = m_firstRow;
    m_firstRow = first;
    UpdateScrollBar();
    if (m_firstRow != before) {
        Invalidate();
    }
    // The change after clamping: from row 15 with a range of 18, ScrollTo(20) stops at 18 and
    // returns 3.
    return m_firstRow - before;
}

int UIGuildWnd::ScrollRows(int delta) { return ScrollTo(m_firstRow + delta); }

void UIGuildWnd::OnWheel(int delta) {
    if (!m_scrolling || m_scrollBar == nullptr) {
        return;
    }
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, UIM_VSCROLL, delta < 0 ? step : -step, 0, 0, 0);
}

void UIGuildWnd::SelectAt(int x, int y) {
    const int hit = HitTestRow(x, y);
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
}

int UIGuildWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    switch (message) {
    case UIM_BINDRECTINFO: {
        // The pointer is kept and StoreInfo writes through it, so the record must stay alive while
        // it is bound.
        m_rect = reinterpret_cast<UIWindowRect*>(a);
        if (m_rect == nullptr) {
            return 0;
        }
        UIRectInfo& info = g_windowMgr.GetRectInfo();
        if (!IsGuildWndRectValid(*m_rect, info, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight())) {
            ResetGuildWndRect(*m_rect, info);
        }
        Move(m_rect->x, m_rect->y);
        return 0;
    }
    case UIM_UPDATE: InvalidateAll(); return 0;
    case UIM_VSCROLL: return ScrollRows(static_cast<int>(a));
    // Pages by one row less than is visible, so one row stays in view: with 12 visible, page down
    // from 0 goes to 11.
    case UIM_PAGEUP: return ScrollTo(m_firstRow - m_visibleRows + 1);
    case UIM_PAGEDOWN: return ScrollTo(m_firstRow + m_visibleRows - 1);
    case UIM_GUILD_SWITCHTAB: {
        const int tab = static_cast<int>(a);
        if (!MayOpenTab(tab, g_guildInfoStore.m_tabMask)) {
            return 0;
        }
        // This window goes with the others: nothing of it is touched after the switch.
        g_windowMgr.DeleteWindow(WID_GUILDWND);
        // The page windows' ids must follow each other in tab order for this sum to hold.
        g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND + tab);
        return 0;
    }
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
