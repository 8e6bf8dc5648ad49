/*
 * Draws the expelled members as a scrolling two-column table inside the guild window. The entries
 * stay in g_guildInfoStore; the page owns only a fixed set of text controls, which OnDraw fills
 * again from the first visible row on. HitTestRow and OnDraw must use the same row geometry, or
 * clicks would pick a different entry from the one drawn under the mouse.
 */
#include "ui/windows/social/ui_guild_banished_member_wnd.h"

#include <iterator>

#include "gamedata/guild_info_store.h"
#include "locale/msg_str.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr COLORREF kBlack = 0;
constexpr int kTextSize = 12;
// Far enough outside the window to hide a text control that has no entry to show.
constexpr int kHiddenPos = -200;
constexpr int kFirstRowY = 68;

UIStaticText* MakeText(UIWindow& window, int width) {
    auto* text = new UIStaticText();
    text->Create(width, 15);
    text->Move(kHiddenPos, kHiddenPos);
    window.AddChild(text);
    return text;
}

} // namespace

int UIGuildBanishedMemberWnd::ListCount() const { return static_cast<int>(g_guildInfoStore.m_banished.size()); }

void UIGuildBanishedMemberWnd::OnCreate(int width, int height) {
    CreateTabs();
    RequestPages(GUILD_TAB_BANISHED, true);
    m_visibleRows = kRows;
    MakeScrollBar(width - 15, 63, height - 87);
    for (int i = 0; i < kRows; ++i) {
        m_names[i] = MakeText(*this, 78);
        m_reasons[i] = MakeText(*this, 288);
    }
    UpdateScrollBar();
}

int UIGuildBanishedMemberWnd::HitTestRow(int x, int y) const {
    // The hit area is exactly eleven rows of 19 pixels, from y 65 to 273. With m_firstRow 4, a
    // click at y 103 gives 4 + 38 / 19 = 6.
    if (x < 4 || x > m_w - 14 || y < 65 || y >= 274) {
        return -1;
    }
    const int index = m_firstRow + (y - 65) / kRowHeight;
    return index < ListCount() ? index : -1;
}

void UIGuildBanishedMemberWnd::OnLBtnDown(int x, int y) {
    UIGuildWnd::OnLBtnDown(x, y);
    SelectAt(x, y);
}

void UIGuildBanishedMemberWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    // All texts are parked first, so rows beyond the end of the list do not keep showing old
    // entries.
    for (int i = 0; i < kRows; ++i) {
        m_names[i]->Move(kHiddenPos, kHiddenPos);
        m_reasons[i]->Move(kHiddenPos, kHiddenPos);
    }
    FillRect(4, 45, m_w - 22, m_h - 88, SkinChipColor(14, 6));
    // One band more than kRows, because the first one, at y 46, holds the column titles; the
    // entries start with the second, at y 65.
    for (int k = 0; k <= kRows; ++k) {
        FillRect(5, 46 + kRowHeight * k, 82, 18, SkinChipColor(2, 2));
        FillRect(88, 46 + kRowHeight * k, 292, 18, SkinChipColor(2, 2));
    }
    TextOut(8, 49, MsgStr(407), 0, 0, kTextSize, kBlack);
    TextOut(91, 49, MsgStr(462), 0, 0, kTextSize, kBlack);
    auto entry = g_guildInfoStore.m_banished.begin();
    // The start is capped at the list size, as the list may have shrunk since the last scroll and
    // advancing past its end is undefined.
    std::advance(entry, std::min(m_firstRow, ListCount()));
    for (int row = 0; row < kRows && entry != g_guildInfoStore.m_banished.end(); ++row, ++entry) {
        const int y = kRowHeight * row + kFirstRowY;
        if (m_firstRow + row == m_selected) {
            // Text sits 3 pixels below the top of its band, so y - 3 lays the highlight exactly
            // over it.
            FillRect(5, y - 3, m_w - 24, 18, SkinChipColor(6, 2));
        }
        m_names[row]->SetText(entry->characterName.c_str(), 0);
        m_names[row]->Move(8, y);
        m_reasons[row]->SetText(entry->reason.c_str(), 0);
        m_reasons[row]->Move(91, y);
    }
}

int UIGuildBanishedMemberWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                      std::intptr_t d) {
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        g_windowMgr.DeleteWindow(WID_GUILDWND);
        return 0;
    }
    if (message == UIM_UPDATE) {
        InvalidateAll();
        UpdateScrollBar();
        return 0;
    }
    return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
}
