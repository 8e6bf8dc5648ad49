// The older quest list (window 134): the player's quests in 40-pixel rows on three tabs
// (active, inactive, all). A click selects a quest, a double click or the view button
// opens its detail window, a right click switches it between active and inactive on the
// server, and a check box shows or hides the on-screen quest display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/windows/items/ui_item_base_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIStaticText;
class UITab;
struct SQuestHuntEntry;
struct UIWindowRect;

class UIQuestWnd : public UIItemBaseWnd {
public:
    enum : int { CMD_QUEST_DISPLAY = 314 };
    static constexpr int kRowHeight = 40;
    static constexpr int kFirstRowY = 20;
    // The toggle packet: quest id and the state asked for.
    static constexpr int kTogglePacket = 0x2B6;

    UIQuestWnd();
    ~UIQuestWnd() override;

    bool NeedsFrameRefresh() override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDestroy() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Active means a flag of 1; every other flag counts as inactive.
    static bool IsActiveQuest(const SQuestHuntEntry& quest);
    // The quests a tab lists, in the game state's order.
    static std::vector<const SQuestHuntEntry*> TabQuests(int tab);
    // A row's text: the display table's name, or the id and flag of a quest it lacks.
    static std::string GetRowText(const SQuestHuntEntry& quest);
    // The quest of the row under the point (scrolled rows counted), or null.
    const SQuestHuntEntry* PickQuest(int y) const;

    int GetTab() const { return m_tab; }
    int GetSelectedQuest() const { return m_selectedQuest; }
    UICheckBox* GetQuestDisplayCheck() const { return m_questDisplayCheck; }

private:
    void UpdateQuestScroll();
    int ScrollRows(int firstRow);
    void ResizeList(int requestedWidth, int requestedHeight);
    void ToggleMinimize();
    void BindRect(UIWindowRect* rect);
    void OpenDetail();
    void SwitchQuestDisplay();
    void DrawQuestRows();

    UIWindowRect* m_rect = nullptr;
    UITab* m_tabs = nullptr;
    UIBitmapButton* m_baseButton = nullptr;
    UIBitmapButton* m_minimizeButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_viewButton = nullptr;
    UIBitmapButton* m_closeButton2 = nullptr;
    UICheckBox* m_questDisplayCheck = nullptr;
    UIStaticText* m_questDisplayLabel = nullptr;
    int m_tab = 0;
    int m_restoreHeight = 0;
    int m_selectedQuest = 0;
};
