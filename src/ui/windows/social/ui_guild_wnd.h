// The guild window: one frame of fixed size that shows one page (tab) at a time. Each
// page is a window class of its own derived from UIGuildWnd; switching pages deletes the
// shown one and makes the other at the same place. The base draws the tab strip and the
// body, gates the switch by the guild rights word, keeps the guild layout record, and
// holds the row scrolling the list pages share.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIScrollBar;
class UIStaticText;
struct UIWindowRect;

class UIGuildWnd : public UIFrameWnd {
public:
    static constexpr int UIM_GUILD_SWITCHTAB = 69;
    static constexpr int kTabCount = 7;
    static constexpr int kTabLabels = 6;
    static constexpr int kTabWidth = 66;
    static constexpr int kStripTop = 17;
    static constexpr int kBodyTop = 41;

    UIGuildWnd() = default;

    virtual int GetTabIndex() const = 0;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The tab under x on the strip: 0-5, and 6 right of the last label.
    static int TabAt(int x);
    // Whether the rights word lets the player open the tab (every tab while it is -1).
    static bool MayOpenTab(int tab, int rights);

    int GetFirstRow() const { return m_firstRow; }
    int GetSelected() const { return m_selected; }
    int GetVisibleRows() const { return m_visibleRows; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }

protected:
    void CreateTabs();
    void DrawTabs(int current);
    // The page requests every tab makes when it opens: page 0 first while no guild
    // information has arrived, then its own page with its requested flag.
    static void RequestPages(int page, bool setFlag);
    static void RequestPage(int page);

    // List pages: the rows they hold and the row under a point (-1 none).
    virtual int ListCount() const { return 0; }
    virtual int HitTestRow(int, int) const { return -1; }
    void MakeScrollBar(int x, int y, int length);
    void UpdateScrollBar();
    // Moves the first visible row; the change made.
    int ScrollRows(int delta);
    int ScrollTo(int first);
    void SelectAt(int x, int y);

    UIWindowRect* m_rect = nullptr;
    UIStaticText* m_tabLabels[kTabLabels] = {};
    int m_firstRow = 0;
    int m_selected = -1;
    int m_perRow = 1;
    int m_visibleRows = 0;
    bool m_scrolling = false;
    UIScrollBar* m_scrollBar = nullptr;
};
