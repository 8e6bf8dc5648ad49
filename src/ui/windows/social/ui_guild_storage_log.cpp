/*
 * Shows the guild storage log from g_guildStorageLog on tabs, one page of entries at a time.
 * Paging rests on two cursors: m_nextEntry, the next entry to show, and m_nextRow, the next free
 * row counted from 1. Paging and tab changes set the cursors and call Refresh, which blanks the
 * labels and asks for a redraw; FillPage then fills the rows during OnDraw and moves both cursors
 * on. A further redraw adds no rows, as the page is full or the list used up by then.
 */
#include "ui/windows/social/ui_guild_storage_log.h"

#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "packets/services/storage_window_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kRed = 0x0000FF;
constexpr int kFirstRowY = 60;
constexpr int kRowHeight = 15;
constexpr int kLabelXs[] = {50, 150, 190, 280};
constexpr int kLabelWidths[] = {100, 20, 80, 130};
constexpr int kHeaderXs[] = {6, 70, 150, 200, 320};
constexpr int kHeaderMsgs[] = {2542, 2538, 2539, 2540, 2541};
constexpr DWORD kCurrentTabColour = 0xC89623;

} // namespace

UIGuild_Storage_Log::~UIGuild_Storage_Log() {
    // The log is global, so closing the window empties it and it must be filled anew for the next
    // one.
    g_guildStorageLog.Clear();
    m_currentPage = 1;
    m_nextEntry = 0;
    m_nextRow = 1;
}

const std::vector<SGuildStorageLogEntry>& UIGuild_Storage_Log::List(int tab) {
    return tab == 1 ? g_guildStorageLog.action1 : tab == 2 ? g_guildStorageLog.others : g_guildStorageLog.all;
}

void UIGuild_Storage_Log::OnCreate(int, int) {
    for (int r = 0; r < kRows; ++r) {
        for (int column = 0; column < kColumns; ++column) {
            auto* label = new UIStaticText();
            label->Create(kLabelWidths[column], kRowHeight);
            label->Move(kLabelXs[column], kFirstRowY + kRowHeight * r);
            AddChild(label);
            m_labels[column][r] = label;
        }
    }
    const std::string parts = std::string(kUIFolder) + "basic_interface\\";
    AddStateButton(*this, parts + "stickon", 160, 229, CMD_PAGE_BACK);
    AddStateButton(*this, parts + "stickoff", 215, 229, CMD_PAGE_NEXT);
    AddStateButton(*this, parts + "btn_close", 350, 225, CMD_OK);
    m_tabControl = new UITabControl();
    m_tabControl->Setup(UITabControl::kTop, 20, 50, true, false, false, 0, 0, 0, 0, 0, 0);
    m_tabControl->Move(0, 17);
    AddChild(m_tabControl);
    for (int msg = 2544; msg <= 2546; ++msg) {
        m_tabControl->AddTab(MsgStr(msg), "");
    }
    // The counts are taken once, so the log has to be filled before the window is created. The
    // division rounds up: kRows + 1 entries make two pages.
    for (int tab = 0; tab < kTabs; ++tab) {
        m_entryCounts[tab] = static_cast<int>(List(tab).size());
        m_pageCounts[tab] = (m_entryCounts[tab] + kRows - 1) / kRows;
    }
}

std::string UIGuild_Storage_Log::PageText() const {
    const int pages = m_pageCounts[m_currentTab];
    // An empty list on the second or third tab reads "01 / 01" rather than "01 / 00".
    if (m_currentTab != 0 && pages == 0) {
        return FormatMsgText("%02d / 01", {m_currentPage});
    }
    return FormatMsgText("%02d / %02d", {m_currentPage, pages});
}

void UIGuild_Storage_Log::Refresh() {
    // FillPage appends one direction per row it fills; without this the old page's icons would
    // stay in front of the new ones.
    m_rowDirections.clear();
    SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
}

void UIGuild_Storage_Log::FillPage() {
    TextOut(175, 228, PageText().c_str(), 0, 0, 12, kBlack);
    const std::vector<SGuildStorageLogEntry>& list = List(m_currentTab);
    const auto count = static_cast<std::uint32_t>(m_entryCounts[m_currentTab]);
    // The list's present size is tested beside the stored count, so a list that has become shorter
    // is not read past its end.
    while (m_nextRow < kRows + 1 && m_nextEntry < count && m_nextEntry < list.size()) {
        const SGuildStorageLogEntry& entry = list[m_nextEntry];
        m_rowDirections.push_back(entry.action);
        const int row = static_cast<int>(m_nextRow) - 1;
        const std::string texts[kColumns] = {entry.itemName, std::to_string(entry.amount), entry.name, entry.timeText};
        for (int column = 0; column < kColumns; ++column) {
            UIStaticText* label = m_labels[column][row];
            // The colour is set in both cases because the labels are reused from page to page and
            // would otherwise stay red.
            if (entry.last == 1) {
                label->SetTextColor(255, 0, 0);
            } else {
                label->SetTextColor(0, 0, 0);
            }
            label->SetTextShortened(texts[column].c_str());
        }
        ++m_nextRow;
        ++m_nextEntry;
    }
}

void UIGuild_Storage_Log::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(2547), 0);
    DrawBackground(17, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    // Every tab gets -1 first, so the tab chosen before loses its colour.
    m_tabControl->m_tabColors.assign(kTabs, -1);
    m_tabControl->m_tabColors[static_cast<std::size_t>(m_currentTab)] = static_cast<int>(kCurrentTabColour);
    TextOut(234, 23, MsgStr(2548), 0, 0, 11, kRed);
    for (int i = 0; i < 5; ++i) {
        TextOut(kHeaderXs[i], 47, MsgStr(kHeaderMsgs[i]), 0, 0, 12, kBlack);
    }
    // Runs before the icon loop, which draws one icon for each direction collected here.
    FillPage();
    const std::string parts = std::string(kUIFolder) + "basic_interface\\";
    int y = kFirstRowY;
    for (int direction : m_rowDirections) {
        if (const CBitmapRes* icon = LoadUIBitmap(parts + (direction == 1 ? "in.bmp" : "out.bmp"))) {
            DrawBitmap(6, y, icon, true);
        }
        y += kRowHeight;
    }
}

int UIGuild_Storage_Log::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_OK) {
            g_windowMgr.DeleteWindow(WID_GUILDSTORAGELOG);
        } else if (a == CMD_PAGE_NEXT) {
            // m_nextEntry needs no change: FillPage left it on the first entry of the next page.
            if (m_currentPage < m_pageCounts[m_currentTab]) {
                ++m_currentPage;
                m_nextRow = 1;
                Refresh();
            }
        } else if (a == CMD_PAGE_BACK) {
            // On a third page with 2 rows filled, m_nextEntry is 2 * kRows + 2; taking off 2 +
            // kRows leaves kRows, the first entry of page 2. Page 1 is kept out, as the
            // subtraction would go below 0.
            if (m_currentPage > 1) {
                // Back to the first entry of the page before: two pages back from the end
                // of a full page, else the rows of this page and one page more.
                m_nextEntry -= m_nextRow == kRows + 1 ? 2 * kRows : m_nextEntry % kRows + kRows;
                // Reset only now, because the step above reads m_nextRow to tell a full page.
                m_nextRow = 1;
                --m_currentPage;
                Refresh();
            }
        }
        return 0;
    case UIM_TAB_CHANGED:
        // A tab number out of range falls back to tab 0, the full list.
        m_currentTab = static_cast<int>(a) >= 0 && a < kTabs ? static_cast<int>(a) : 0;
        m_currentPage = 1;
        m_nextRow = 1;
        m_nextEntry = 0;
        Refresh();
        return 0;
    case UIM_UPDATE:
        for (auto& column : m_labels) {
            for (UIStaticText* label : column) {
                label->SetText("", 0);
            }
        }
        Invalidate();
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
