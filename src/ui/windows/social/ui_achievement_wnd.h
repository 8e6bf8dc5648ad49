// The achievement window (270): a header band with the player's numbers and the list
// filter, the tab column, and either the summary page (main tab 0) or the list of the
// selected tab with the detail view of the selected achievement.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/achievement_mgr.h"
#include "ui/framework/ui_frame_wnd.h"

class UIAchListWnd;
class UIAchTab;
class UIAchViewWnd;
class UICustomGageBar;
class UIRadioBtn;
class UITextButton;

// One main tab of the achievement window: its text and its sub-tabs' texts, by message id.
struct SAchTabText {
    int main;
    int textId;
    std::vector<int> subTextIds; // index = sub-tab
};

// The fixed tabs, in the order the window adds them.
const std::vector<SAchTabText>& AchievementTabs();

// The band across the top: the header gauge and numbers, the filter radios, the title of
// the selected tab with its completed count.
class UIAchUpperWnd : public UIWindow {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void SetTitle(const std::string& text);
    void SetTabCounts(int completed, int total);
    void SetGauge(int value, int maximum);

    const std::string& GetTitle() const { return m_title; }
    int GetFilter() const { return m_filter; }
    int GetCompleted() const { return m_completed; }
    int GetTotal() const { return m_total; }
    UICustomGageBar* GetHeaderGauge() const { return m_headerGauge; }
    UICustomGageBar* GetTabGauge() const { return m_tabGauge; }

private:
    bool OnSummaryPage() const;

    std::string m_title;
    int m_gaugeValue = 0;
    int m_gaugeMaximum = 0;
    int m_completed = 0;
    int m_total = 0;
    UICustomGageBar* m_headerGauge = nullptr;
    UICustomGageBar* m_tabGauge = nullptr;
    UIRadioBtn* m_radios[2] = {};
    int m_filter = 0;
};

// The summary page: one gauge for all achievements and one per main tab, and the two
// latest completions.
class UIAchSummaryWnd : public UIWindow {
public:
    static constexpr int kGaugeCount = 7;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void SetShow(int show) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Refresh();

    const std::vector<std::pair<std::int32_t, SAchieveInfo>>& GetRecent() const { return m_recent; }

private:
    void DrawRecent(int id, const SAchieveInfo& info, int b);

    std::vector<UICustomGageBar*> m_gauges;
    UITextButton* m_buttons[2] = {};
    std::vector<std::pair<std::int32_t, SAchieveInfo>> m_recent;
};

class UIAchievementWnd : public UIFrameWnd {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void SelectTab(int main, int sub);
    void JumpToAchievement(int id);

    int GetSelectedMain() const { return m_main; }
    int GetSelectedSub() const { return m_sub; }
    UIAchUpperWnd* GetUpper() const { return m_upper; }
    UIAchTab* GetTabColumn() const { return m_tab; }
    UIAchListWnd* GetList() const { return m_list; }
    UIAchViewWnd* GetView() const { return m_view; }
    UIAchSummaryWnd* GetSummary() const { return m_summary; }
    const std::map<std::int32_t, SAchieveInfo>& GetTabMap() const { return m_tabMap; }

private:
    void Update();

    UIAchUpperWnd* m_upper = nullptr;
    UIAchTab* m_tab = nullptr;
    UIAchListWnd* m_list = nullptr;
    UIAchViewWnd* m_view = nullptr;
    UIAchSummaryWnd* m_summary = nullptr;
    int m_main = 0;
    int m_sub = -1;
    std::map<std::int32_t, SAchieveInfo> m_tabMap;
};
