// The on-screen quest tracker: a transparent window that lists the first five active
// quests with their summary and hunting progress. A right click on a quest's title line
// opens a menu: show the quest in the quest window, or switch it inactive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

struct SQuestHuntEntry;

class UIQuestDisplay : public UIWindow {
public:
    static constexpr int UIM_MENU_CHOSEN = 48;
    static constexpr int UIM_OPEN_MENU = 49;
    static constexpr int kDeactivate = 48;
    static constexpr int kOpenInfo = 49;
    static constexpr int kMaxQuests = 5;
    static constexpr std::size_t kSummaryBytes = 30;

    struct MenuEntry {
        std::string text;
        int kind = 0;
    };

    UIQuestDisplay() = default;

    bool IsMouseTransparent() override;
    void StoreInfo() override;
    void OnDraw() override;
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The height of a quest's rows: by its objective count, a count above 3 counting as 0.
    static int RowHeight(const SQuestHuntEntry& quest);
    // The objectives drawn: none for a count above 3, matching the row height.
    static int ObjectiveCount(const SQuestHuntEntry& quest);
    static std::string TitleText(const SQuestHuntEntry& quest);
    // The summary with its tags processed, cut to 30 bytes on a whole character with "...".
    static std::string SummaryText(int questId);
    static std::string ObjectiveText(const SQuestHuntEntry& quest, int k);
    static std::string CutSummary(const std::string& text);
    // Switches the tracker on (made) or off (deleted) from a quest window. The saved layout
    // value follows the option first: binding a new tracker copies that value back into the
    // option, so a stale one would turn the tracker off again as it is made.
    static void SetShown(int shown);

    int GetSelected() const { return m_selected; }
    const std::vector<MenuEntry>& GetMenuEntries() const { return m_menu; }

private:
    void OpenMenu();
    void ChooseEntry(int index);
    const SQuestHuntEntry* SelectedQuest() const;

    int m_selected = -1;
    std::vector<MenuEntry> m_menu;
    int* m_record = nullptr;
};
