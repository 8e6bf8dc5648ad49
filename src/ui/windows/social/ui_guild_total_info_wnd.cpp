/*
 * Builds and draws a guild page whose rows come straight from the name list in g_guildInfoStore.
 * OnCreate makes the name labels once and asks for the data; OnDraw then places the labels over
 * the entries in view, starting at m_firstRow, and parks the rest outside the window. Clicks go
 * through HitTestRow to the base's SelectAt, and the base works out the scrolling from ListCount
 * and m_visibleRows.
 */
#include "ui/windows/social/ui_guild_total_info_wnd.h"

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
constexpr int kHiddenPos = -200;
constexpr int kFirstRowY = 68;
constexpr int kTotalPage = 5;
constexpr int kCellWidths[] = {151, 82, 70, 70};
constexpr int kCaptionXs[] = {8, 160, 243, 314};
constexpr int kCaptionMsgs[] = {517, 518, 519, 520};

} // namespace

int UIGuildTotalInfoWnd::ListCount() const { return static_cast<int>(g_guildInfoStore.m_totalInfo.size()); }

void UIGuildTotalInfoWnd::OnCreate(int width, int height) {
    CreateTabs();
    RequestPages(kTotalPage, false);
    // UpdateScrollBar works out its range from this, so it must be set before the call at the end.
    m_visibleRows = kRows;
    MakeScrollBar(width - 15, 63, height - 87);
    for (UIStaticText*& name : m_names) {
        name = new UIStaticText();
        name->Create(78, 15);
        name->Move(kHiddenPos, kHiddenPos);
        AddChild(name);
    }
    UpdateScrollBar();
}

int UIGuildTotalInfoWnd::HitTestRow(int x, int y) const {
    if (x < 4 || x > m_w - 14 || y < 65 || y >= 65 + kRowHeight * kRows) {
        return -1;
    }
    // With m_firstRow 4, a click at y 103 gives 4 + (103 - 65) / 19 = 6; a row past the last entry
    // counts as a miss.
    const int index = m_firstRow + (y - 65) / kRowHeight;
    return index < ListCount() ? index : -1;
}

void UIGuildTotalInfoWnd::OnLBtnDown(int x, int y) {
    UIGuildWnd::OnLBtnDown(x, y);
    SelectAt(x, y);
}

void UIGuildTotalInfoWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    for (UIStaticText* name : m_names) {
        name->Move(kHiddenPos, kHiddenPos);
    }
    FillRect(4, 45, m_w - 22, m_h - 69, SkinChipColor(14, 6));
    for (int k = 0; k < kRows; ++k) {
        int x = 5;
        for (int width : kCellWidths) {
            FillRect(x, 46 + kRowHeight * k, width, 18, SkinChipColor(2, 2));
            x += width + 1;
        }
    }
    for (int i = 0; i < 4; ++i) {
        TextOut(kCaptionXs[i], 49, MsgStr(kCaptionMsgs[i]), 0, 0, kTextSize, kBlack);
    }
    // The store keeps only the entries' names.
    auto entry = g_guildInfoStore.m_totalInfo.begin();
    // Capping the step at the list's length keeps the iterator from passing the end if the list
    // has shrunk since the last scroll update.
    std::advance(entry, std::min(m_firstRow, ListCount()));
    for (int row = 0; row < kRows && entry != g_guildInfoStore.m_totalInfo.end(); ++row, ++entry) {
        const int y = kRowHeight * row + kFirstRowY;
        if (m_firstRow + row == m_selected) {
            FillRect(5, y - 3, m_w - 24, 18, SkinChipColor(6, 2));
        }
        m_names[row]->SetText(entry->c_str(), 0);
        m_names[row]->Move(8, y);
    }
}

int UIGuildTotalInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        g_windowMgr.DeleteWindow(WID_GUILDWND);
        return 0;
    }
    return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
}
