// Vertical strips of bitmap tabs. UITab shows one picture of the whole strip per selected
// tab from a fixed picture set; UIBitmapTab stacks one bitmap pair per tab. Both report
// a new selection to their parent with UIM_TAB_CHANGED.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UITab : public UIWindow {
public:
    UITab() = default;
    ~UITab() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // UIM_DRAG_BEGIN selects tab a without a report; answers 0.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The tab under a y, or -1 when the strip has no tabs or is lower than its tab count.
    int TabAtY(int y) const;
    // The bitmap of the selected tab for the picture set; empty for an unknown set.
    std::string PictureName() const;

    int m_tabCount = 3;
    int m_pictureSet = 0;
};

class UIBitmapTab : public UIWindow {
public:
    struct Tab {
        int height = 0;
        // Takes 'a' for an unselected and 'b' for the selected tab.
        std::string nameFormat;
    };

    UIBitmapTab() = default;
    ~UIBitmapTab() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // 13 selects, 14 fits the size to the tabs, 75 removes all tabs, 78 adds a tab of
    // the name format in a. Answers 0.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The tab whose band holds y, or -1 below all tabs.
    int TabAtY(int y) const;
    const std::vector<Tab>& GetTabs() const { return m_tabs; }

    // The name format with its one "%c" replaced by the letter ("%%" gives "%"); any
    // other conversion is kept as written.
    static std::string FormatTabName(const std::string& format, char letter);

private:
    void AddTab(const char* format);
    void FitToTabs();

    std::vector<Tab> m_tabs;
};
