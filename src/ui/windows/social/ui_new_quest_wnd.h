// The quest window: a fixed-size frame with seven tabs. Tabs 0 to 5 show a list page on the
// left (the player's active and inactive quests, then four quest trees) and the quest
// information page on the right; tab 6 shows the start page. A check box at the bottom
// switches the on-screen quest display.
#pragma once

#include <cstdint>
#include <string>

#include "ui/windows/items/ui_item_base_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIQuestFildMain;
class UIQuestInfoWnd;
class UIQuestListWnd;
class UIStaticText;
class UITabControl;
struct UIWindowRect;

class UINewQuestWnd : public UIItemBaseWnd {
public:
    static constexpr int kTabCount = 7;
    static constexpr int kListPages = 6;
    static constexpr int kStartTab = 6;
    static constexpr int CMD_MINIMIZE_TOGGLE = 191;
    static constexpr int CMD_QUEST_DISPLAY = 314;
    static constexpr int UIM_REFRESHQUESTPAGE = 136;

    UINewQuestWnd();
    ~UINewQuestWnd() override;

    bool NeedsFrameRefresh() override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnProcess() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void ShowQuestInfo(int questId);
    void RebuildCurrentList();
    // Refills the page of tab 0 (the active quests) and the information page.
    void RefreshPages();

    int GetCurrentTab() const { return m_currentTab; }
    UITabControl* GetTabs() const { return m_tabs; }
    UIQuestListWnd* GetListPage(int tab) const;
    UIQuestInfoWnd* GetInfoPage() const { return m_infoPage; }
    UIQuestFildMain* GetStartPage() const { return m_startPage; }
    UICheckBox* GetDisplayCheck() const { return m_displayCheck; }
    int GetHeightBeforeMinimize() const { return m_restoreHeight; }

private:
    void MakeBottomCloseButton();
    void MakeListPages(int left);
    void MakeDisplayCheck();
    void ToggleMinimize();
    void SwitchQuestDisplay();
    void BindRect(UIWindowRect* rect);
    int ScrollOuter(int first);
    void DrawFrame(int left);
    void ShowCurrentPages();

    UIWindowRect* m_rect = nullptr;
    UITabControl* m_tabs = nullptr;
    UIBitmapButton* m_baseButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_bottomCloseButton = nullptr;
    int m_currentTab = 0;
    int m_restoreHeight = 0;
    int m_pageTop = 20;
    int m_bottomMargin = 32;
    int m_carriedTab = 1;
    UIQuestListWnd* m_listPages[kListPages] = {};
    UIQuestInfoWnd* m_infoPage = nullptr;
    UIQuestFildMain* m_startPage = nullptr;
    UICheckBox* m_displayCheck = nullptr;
    UIStaticText* m_displayLabel = nullptr;
    std::string m_tabTitles[kTabCount];
};
