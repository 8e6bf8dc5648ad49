// The chat-command list: the on/off commands the interface scripts registered, two to a
// row with a lamp for their state; a click runs the command as if it were typed, and
// resting the mouse on one shows its help text from the scripts.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIScrollBar;
class UITab;

class UICommandListWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 200;
    static constexpr int kColumns = 2;
    static constexpr int kRowHeight = 20;
    static constexpr int kTop = 17;

    UICommandListWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    virtual void UpdateScrollBar();

    // The entry under a point of the window, -1 for none.
    int HitTestEntry(int x, int y) const;
    // The entries of the shown tab.
    int GetEntryCount() const;
    // The text of an entry as it is shown, and as it is run.
    std::string GetEntryText(int index) const;
    // The entry's option value (0 for entries without one).
    static int ReadOptionValue(int index);

    int GetShownTab() const;
    int GetHotEntry() const { return m_hotEntry; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetScrollable() const { return m_scrollable; }
    int GetTopRow() const { return m_topRow; }
    UITab* GetTab() const { return m_tab; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }

private:
    void RunEntry(int index);

    UITab* m_tab = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    int m_hotEntry = -1;
    int m_columns = kColumns;
    int m_visibleRows = 0;
    int m_scrollable = 0;
    int m_topRow = 0;
};
