// The storage window (window 33): the stored items of one category tab in a column, sorted
// by name on request, the stored count against the capacity, deposits from the inventory
// and the cart, the seven category sub windows and the search window it keeps in step.
// The same window serves the extended storage with its own title and deposit rules.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_window_hooks.h"
#include "ui/windows/items/ui_item_base_wnd.h"

class UICheckBox;
class UIEditCtrl;
class UIStaticText;
class UITab;
struct UIWindowRect;

class UIItemStoreWnd : public UIItemBaseWnd, public UIWindowHooks {
public:
    enum : int {
        UIM_SETSTORECOUNT = 55,
        CMD_STORE_BACK = 235,
        CMD_STORE_SORT = 353,
        CMD_STORE_FIND = 354,
        CMD_FIRST_CATEGORY = 146,
    };
    static constexpr int kCategories = 7;
    static constexpr int kGripMode = 3;
    static constexpr WORD kSnapshotBegin = 20900;

    UIItemStoreWnd();
    ~UIItemStoreWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    // The manager tells the window that sub window `index` closed: it is forgotten and its
    // box unchecked.
    void OnStoreSubWndClosed(int index) override;
    // Checks or unchecks a category's box; the box reports the change as its command.
    void SetCategoryCheck(int index, bool checked);
    // The title label shows the text, cut with "..." when wider.
    void SetTitle(const std::string& text);
    // The search window closed itself.
    void ForgetFindWindow() { m_findWindow = nullptr; }
    // The whole storage list has arrived: the notice gives way to the list.
    void SetContentsReady() {
        m_contentsReady = 1;
        Invalidate();
    }

    // Whether an item type belongs to a category tab (sub-filters as bound).
    static bool IsInCategory(int category, int type);
    // The composed full name of every entry as its second text; false for an empty list.
    static bool ComposeNames(std::vector<SItemRecord>& list);
    // Stable ascending sort by the composed names, compared as unsigned bytes.
    static void SortByName(std::vector<SItemRecord>& list);
    // Keeps the entries whose composed name holds the text; false for an empty list.
    static bool FilterByText(std::vector<SItemRecord>& list, const std::string& text);
    // The storage item under a point of a one-column list whose icons start at `left`.
    static SItemRecord ItemInColumn(const UIItemBaseWnd& window, int left, int x, int y);
    // The balloon of a stored item.
    static std::string BalloonText(const SItemRecord& item);
    // Item information without Alt; with Alt the whole stack to the inventory or the cart.
    static void RightClickItem(UIWindow* sender, const SItemRecord& item);
    // Deposits the held item into the storage (drag kinds 1 and 9) and ends the drag.
    static void DepositHeld();

    int GetTab() const { return m_tab; }
    int GetStoredCount() const { return m_storedCount; }
    int GetCapacity() const { return m_capacity; }
    const std::string& GetCountText() const { return m_countText; }
    UIStaticText* GetTitle() const { return m_title; }
    UIEditCtrl* GetSearchField() const { return m_searchField; }
    // The colour the stored count is drawn in.
    COLORREF CountColour() const;

private:
    void Refresh();
    void BindRect(UIWindowRect* rect);
    void ApplyResize(int requestedWidth, int requestedHeight);
    void PlaceSortAndBack();
    void OnCommand(std::intptr_t id);
    void ToggleCategory(int index);
    void CloseStorage();
    void Sort();
    void Back();
    void Find();
    void SendToSubWindows(int message, bool withFind);
    void DrawWaitingNotice(int columns, int rows);
    void DrawFooter();

    UIEditCtrl* m_searchField = nullptr;
    UICheckBox* m_categoryBoxes[kCategories] = {};
    UIWindow* m_subWindows[kCategories] = {};
    UIWindow* m_findWindow = nullptr;
    std::string m_countText;
    UIStaticText* m_title = nullptr;
    UIWindowRect* m_rect = nullptr;
    UITab* m_tabs = nullptr;
    UIWindow* m_closeButton = nullptr;
    int m_tab = 0;
    BYTE m_sorted = 0;
    int m_storedCount = 0;
    int m_capacity = 0;
    BYTE m_contentsReady = 0;
};
