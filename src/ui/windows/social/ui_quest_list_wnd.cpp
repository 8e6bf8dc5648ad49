/*
 * Fills a quest page with row windows and scrolls them. Refresh rebuilds the content, either one
 * button per matching quest or a tree of episodes, chapters and quest buttons, and both ways end
 * in m_rows, the flat list that layout and scrolling work from. Each change only invalidates the
 * window; the next OnDraw places the rows and brings the scroll bar into line. Setup has to run
 * before Refresh, because the page index it stores decides which kind of content is built.
 */
#include "ui/windows/social/ui_quest_list_wnd.h"

#include <algorithm>

#include "gamedata/item_text_tables.h"
#include "gamedata/quest_mgr.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_quest_item.h"

namespace {

constexpr DWORD kPageColour = 0xEEEEEE;
// Rows moved by one wheel event, whatever the size of its delta.
constexpr int kWheelRows = 3;
constexpr int kEpisodeWidth = 180;

} // namespace

// The list is still empty here, so the closing UpdateScrollBar gives the bar a range of 0 until
// rows exist and the page is drawn.
void UIQuestListWnd::Setup(int w, int h, int pageIndex) {
    Create(w, h);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(w - 12, 0, UIScrollBar::kVertical, h);
    m_scrollBar->SetPos(0);
    AddChild(m_scrollBar);
    m_pageIndex = pageIndex;
    UpdateScrollBar();
}

// The text "Error" serves as the marker for no title: a missing quest manager produces it too, so
// both cases fall through to the display table. A table entry without a title gives an empty
// string, which RefreshPlayerQuests takes as a reason to leave the quest out.
std::string UIQuestListWnd::QuestTitle(int questId) {
    CQuestMgr* quests = CQuestMgr::GetInstance();
    std::string title = quests != nullptr ? quests->GetQuestTitle(questId) : "Error";
    if (title == "Error") {
        const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(questId);
        title = entry.title.has_value() ? *entry.title : std::string();
    }
    return title;
}

// Sends the state the quest should change to, not the one it has: active 1 sends 0, any other
// value sends 1. The local entry is left as it is.
void UIQuestListWnd::SendActiveToggle(int questId) {
    const SQuestHuntEntry* quest = g_gameState.FindQuest(questId);
    if (quest == nullptr) {
        return;
    }
    CByteWriter packet;
    packet.U16(static_cast<std::uint16_t>(kActiveRequest));
    packet.U32(static_cast<std::uint32_t>(questId));
    packet.U8(quest->active != 1 ? 1 : 0);
    std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
    const int length = CConnection::GetPacketSize(kActiveRequest);
    // The fields written take 2 + 4 + 1 = 7 bytes. A larger size from the packet table pads the
    // rest with zeros, and a smaller one never cuts the fields. A negative size is raised to 0
    // first, since the cast would turn it into a huge unsigned number.
    bytes.resize(std::max(bytes.size(), static_cast<std::size_t>(std::max(0, length))));
    GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
}

// Meant for the pages of plain quest buttons, where m_rows names every row window. Tree pages go
// through RefreshTree instead, because collapsed chapters and buttons are not in m_rows.
void UIQuestListWnd::ClearAllRows() {
    for (const Row& row : m_rows) {
        RemoveChild(row.window, true);
    }
    m_rows.clear();
    m_rowCount = 0;
}

void UIQuestListWnd::Refresh() {
    if (m_pageIndex <= 1) {
        RefreshPlayerQuests();
    } else {
        RefreshTree();
    }
}

void UIQuestListWnd::RefreshPlayerQuests() {
    ClearAllRows();
    // Page 0 wants active == 1 and page 1 wants active == 0; an entry with any other value shows
    // on neither page.
    const std::uint8_t wanted = m_pageIndex == 0 ? 1 : 0;
    for (const SQuestHuntEntry& quest : g_gameState.m_questList) {
        if (quest.active != wanted) {
            continue;
        }
        const std::string title = QuestTitle(quest.questId);
        if (!title.empty()) {
            AddQuestRow(title, quest.questId);
        }
    }
    Invalidate();
}

// Windows are removed from the innermost level outwards, since the buttons are reached through
// their chapter and the chapters through their episode. Until RebuildRows runs, m_rows still names
// the removed windows, so it must not be read in between.
void UIQuestListWnd::RefreshTree() {
    // The rows of the old tree go with their windows; the page is built again.
    for (UIQuestFild* episode : m_episodes) {
        for (UIQuestItem* chapter : episode->GetChapters()) {
            for (UITextButton* button : chapter->GetQuestButtons()) {
                RemoveChild(button, true);
            }
            RemoveChild(chapter, true);
        }
        RemoveChild(episode, true);
    }
    m_episodes.clear();
    CQuestMgr* quests = CQuestMgr::GetInstance();
    // Without a quest manager the count is 0 and the page ends up empty.
    const int count = quests != nullptr ? quests->GetEpisodeCount(m_pageIndex) : 0;
    for (int e = 0; e < count; ++e) {
        auto* episode = new UIQuestFild();
        episode->Setup(*this, kEpisodeWidth, m_rowHeight, m_pageIndex, e);
        AddChild(episode);
        m_episodes.push_back(episode);
    }
    RebuildRows();
}

void UIQuestListWnd::AddQuestRow(const std::string& title, int questId) {
    UITextButton* button = MakeQuestRowButton(title, questId);
    button->SetEnabled(true);
    button->m_userValue = 1;
    AddChild(button);
    // Level 3 puts the button 30 pixels in, the same indent as a quest button in the tree.
    m_rows.push_back(Row{button, kQuestLevel});
    ++m_rowCount;
}

// Walks the tree depth first and lists only what expanded parents reveal. Two episodes, the first
// expanded with three collapsed chapters, give 1 + 3 + 1 = 5 rows. No window is created or removed
// here, so it can run after any expand or collapse.
void UIQuestListWnd::RebuildRows() {
    m_rows.clear();
    m_rowCount = 0;
    for (UIQuestFild* episode : m_episodes) {
        m_rows.push_back(Row{episode, 0});
        if (!episode->IsExpanded()) {
            continue;
        }
        for (UIQuestItem* chapter : episode->GetChapters()) {
            m_rows.push_back(Row{chapter, 1});
            if (!chapter->IsExpanded()) {
                continue;
            }
            for (UITextButton* button : chapter->GetQuestButtons()) {
                m_rows.push_back(Row{button, kQuestLevel});
            }
        }
    }
    m_rowCount = static_cast<int>(m_rows.size());
    Invalidate();
}

void UIQuestListWnd::UpdateScrollBar() {
    const int perPage = RowsPerPage();
    const int rows = static_cast<int>(m_rows.size());
    m_scrollNeeded = rows > perPage;
    if (m_scrollBar != nullptr) {
        // The range is the highest first row: with 25 rows and 20 to a page it is 5, and with 20
        // rows or fewer it is 0.
        m_scrollBar->SetRange(m_scrollNeeded ? rows - perPage : 0, perPage, rows);
        m_scrollBar->Invalidate();
    }
}

void UIQuestListWnd::LayoutRows() {
    const int rows = static_cast<int>(m_rows.size());
    m_firstRow = std::clamp(m_firstRow, 0, rows);
    if (m_firstRow < rows) {
        for (const Row& row : m_rows) {
            row.window->SetShow(0);
        }
        int y = 0;
        // With m_firstRow at 2, row 2 lands at y 0 and row 3 at y 20. Rows before the first stay
        // hidden by the loop above.
        for (int i = m_firstRow; i < rows; ++i) {
            const Row& row = m_rows[static_cast<std::size_t>(i)];
            row.window->Move(row.level * 10, y);
            row.window->SetShow(1);
            y += m_rowHeight;
        }
    }
    UpdateScrollBar();
}

void UIQuestListWnd::OnDraw() {
    ClearDC(kPageColour);
    LayoutRows();
}

// Returns how far the list really moved, which can be less than asked. With 25 rows, 20 to a page
// and the first row at 4, a request for 7 stops at 5 and returns 1.
int UIQuestListWnd::Scroll(int first) {
    const int before = m_firstRow;
    const int rows = static_cast<int>(m_rows.size());
    m_firstRow = std::clamp(first, 0, std::max(0, rows - RowsPerPage()));
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetPos(m_firstRow);
        m_scrollBar->Invalidate();
    }
    Invalidate();
    return m_firstRow - before;
}

void UIQuestListWnd::OnWheel(int delta) {
    if (!m_scrollNeeded) {
        return;
    }
    SendMsg(this, UIM_VSCROLL, delta < 0 ? kWheelRows : -kWheelRows, 0, 0, 0);
}

int UIQuestListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    switch (message) {
    case UIM_VSCROLL: return Scroll(m_firstRow + static_cast<int>(a));
    // A page step is one row short of a full page, so one row stays in view as a point of
    // reference.
    case UIM_PAGEUP: return Scroll(m_firstRow - (RowsPerPage() - 1));
    case UIM_PAGEDOWN: return Scroll(m_firstRow + (RowsPerPage() - 1));
    case UIM_SELECTPREV:
        if (m_scrollNeeded) {
            SendMsg(this, UIM_VSCROLL, -1, 0, 0, 0);
        }
        return 0;
    case UIM_SELECTNEXT:
        if (m_scrollNeeded) {
            SendMsg(this, UIM_VSCROLL, 1, 0, 0, 0);
        }
        return 0;
    case UIM_LINKCLICK:
        if (b == 1) {
            // The cast gives null both when the quest window is not open and when it is of another
            // type.
            if (auto* window = dynamic_cast<UINewQuestWnd*>(g_windowMgr.GetWindow(WID_NEWQUESTWND))) {
                window->ShowQuestInfo(static_cast<int>(a));
            }
            Invalidate();
        }
        return 0;
    case UIM_TEXTBUTTON_RCLICK:
        if (PlayerHasQuest(static_cast<int>(a))) {
            SendActiveToggle(static_cast<int>(a));
        }
        return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
