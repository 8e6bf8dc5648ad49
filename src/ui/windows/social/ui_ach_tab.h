// The achievement window's two-level tab column: main tabs, of which the selected one
// unfolds up to three of its sub-tabs with a small scroll bar when it has more.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "ui/framework/ui_window.h"

class UIAchScrollBar;

class UIAchTab : public UIWindow {
public:
    UIAchTab() = default;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Colours of 0 take their defaults.
    void Setup(int width, int tabHeight, int subTabHeight, int flag, DWORD selectedMainColor, DWORD mainColor,
               DWORD selectedSubColor, DWORD subColor);
    void SetTabText(const std::string& text, int main, int sub);
    void SetSelection(int main, int sub);
    std::string GetTitle(int main, int sub) const;
    int GetSubTabCount(int main) const;
    // Whether the column holds the main tab (sub -1) or the sub-tab.
    bool HasTab(int main, int sub) const;
    // The (main, sub) under a point; false when none. A point below the last main tab
    // answers a main index past the tabs.
    bool HitTestTab(int x, int y, int& main, int& sub) const;
    void Relayout();
    void UpdateSubScroll();

    int GetSelectedMain() const { return m_selMain; }
    int GetSelectedSub() const { return m_selSub; }
    int GetFirstVisibleSub() const { return m_firstSub; }
    bool IsSubScrollEnabled() const { return m_scrollEnabled; }
    UIAchScrollBar* GetScrollBar() const { return m_scrollBar; }
    // The top of main tab m as drawn now.
    int MainTabY(int main) const;

private:
    struct Tab {
        std::string text;
        std::map<int, std::string> subs;
    };

    int VisibleSubs() const;
    int Scroll(int delta);
    void DrawMainTab(int main, const Tab& tab);

    int m_selMain = 0;
    int m_selSub = -1;
    int m_hoverMain = 0;
    int m_hoverSub = 0;
    int m_width = 0;
    int m_tabHeight = 0;
    int m_subHeight = 0;
    int m_fontSize = 12;
    DWORD m_colors[4] = {};
    std::uint8_t m_flag = 0;
    std::map<int, Tab> m_tabs;
    UIAchScrollBar* m_scrollBar = nullptr;
    int m_firstSub = 0;
    int m_visibleSubs = 3;
    int m_scrollX = 13;
    bool m_scrollEnabled = false;
};
