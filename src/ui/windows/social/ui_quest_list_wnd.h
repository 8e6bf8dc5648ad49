// One list page of the quest window. Pages 0 and 1 list the player's active and inactive
// quests; pages 2 to 5 show the quest tree of one quest list in three levels. Every row
// is a child of the page, kept in one flat list in display order and laid out 20 pixels
// apart from the first visible row on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIQuestFild;
class UIScrollBar;

class UIQuestListWnd : public UIWindow {
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kQuestLevel = 3;
    static constexpr int kActiveRequest = 0x2B6;

    struct Row {
        UIWindow* window = nullptr;
        int level = 0;
    };

    UIQuestListWnd() = default;

    void OnDraw() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Setup(int w, int h, int pageIndex);
    void Refresh();
    void RebuildRows();
    void AddQuestRow(const std::string& title, int questId);
    void UpdateScrollBar();
    // Lays the rows out from the first visible one (what OnDraw does before drawing).
    void LayoutRows();

    // The title of one of the player's quests: the script's, else the display table's;
    // empty when neither names it.
    static std::string QuestTitle(int questId);
    // Asks the server to switch a quest the player has between active and inactive.
    static void SendActiveToggle(int questId);

    int GetPageIndex() const { return m_pageIndex; }
    int GetFirstRow() const { return m_firstRow; }
    int RowsPerPage() const { return m_h / m_rowHeight; }
    bool IsScrollNeeded() const { return m_scrollNeeded; }
    const std::vector<Row>& GetRows() const { return m_rows; }
    const std::vector<UIQuestFild*>& GetEpisodes() const { return m_episodes; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }

private:
    void RefreshPlayerQuests();
    void RefreshTree();
    void ClearAllRows();
    int Scroll(int first);

    std::vector<UIQuestFild*> m_episodes;
    std::vector<Row> m_rows;
    UIScrollBar* m_scrollBar = nullptr;
    int m_firstRow = 0;
    int m_rowCount = 0;
    bool m_scrollNeeded = false;
    int m_rowHeight = kRowHeight;
    int m_pageIndex = 0;
};
