// The achievement window's five-row list of the selected tab: completed achievements first
// (by completion time), then the others; each row's icon is a pin toggling the tracing.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "gamedata/achievement_mgr.h"
#include "ui/framework/ui_window.h"

class UIAchScrollBar;
class UIButton;

class UIAchListWnd : public UIWindow {
public:
    using TabMap = std::map<std::int32_t, SAchieveInfo>;

    UIAchListWnd() = default;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Setup(int width, int height, int rows);
    // Lists the tab's achievements under the filter (0 all, 1 rewards waiting).
    void SetList(const TabMap* tabMap, int filter);
    void SelectAchievement(int id);
    void UpdateScroll();

    const std::vector<std::int32_t>& GetShownIds() const { return m_shownIds; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetSelected() const { return m_selected; }
    bool IsScrollEnabled() const { return m_scrollEnabled; }
    UIAchScrollBar* GetScrollBar() const { return m_scrollBar; }
    int GetRowHeight() const { return m_rowHeight; }

private:
    int ScrollTo(int first);
    void NotifySelection(int index);
    void DrawRow(int row, std::int32_t id, const SAchieveInfo& info);

    UIAchScrollBar* m_scrollBar = nullptr;
    std::vector<UIButton*> m_pins;
    int m_rowHeight = 0;
    int m_rows = 5;
    int m_firstVisible = 0;
    int m_selected = 0;
    int m_scrollWidth = 11;
    bool m_scrollEnabled = false;
    std::vector<std::int32_t> m_shownIds;
    const TabMap* m_tabMap = nullptr;
};
