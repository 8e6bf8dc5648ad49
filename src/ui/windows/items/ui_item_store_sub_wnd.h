// The storage's companion windows: a category sub window (ids 146 to 152) shows the stored
// items of one category, the search window (id 153) those whose composed name holds the
// searched text. Both rebuild, sort and unsort with the storage window and take the same
// drags; the search window deposits only through the amount prompt's storage path.
#pragma once

#include <string>

#include "ui/framework/ui_window_hooks.h"
#include "ui/windows/items/ui_item_base_wnd.h"

class UIResizer;
class UIStaticText;
struct UIWindowRect;

class UIItemStoreSubWnd : public UIItemBaseWnd, public UIWindowHooks {
public:
    static constexpr int kIconLeft = 10;

    UIItemStoreSubWnd();
    ~UIItemStoreSubWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The factory's hooks: the category and the title.
    void SetModeWord(int mode) override { SetCategory(mode); }
    void SetTitleText(const char* text) override { SetTitle(text != nullptr ? text : ""); }
    void SetCategory(int category) { m_category = category; }
    void SetTitle(const std::string& text);

    int GetCategory() const { return m_category; }
    UIStaticText* GetTitle() const { return m_title; }

protected:
    // The search window's differences.
    virtual bool IsFindWindow() const { return false; }
    virtual void OnCommand(std::intptr_t id);
    // The default place of an unusable saved rectangle.
    virtual void ResetRect(UIWindowRect& rect) const;
    void Refresh();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);

    UIResizer* m_subResizer = nullptr;
    UIStaticText* m_title = nullptr;
    // The title the factory gave before the label existed.
    std::string m_titleText;
    UIWindow* m_closeButton = nullptr;
    std::string m_countText;
    std::string m_searchText;
    UIWindowRect* m_rect = nullptr;
    int m_category = 0;
    BYTE m_sorted = 0;
};

class UIItemStoreFindWnd : public UIItemStoreSubWnd {
public:
    UIItemStoreFindWnd();
    ~UIItemStoreFindWnd() override;

    void SetSearchText(const std::string& text) { m_searchText = text; }
    const std::string& GetSearchText() const { return m_searchText; }

protected:
    bool IsFindWindow() const override { return true; }
    void OnCommand(std::intptr_t id) override;
    void ResetRect(UIWindowRect& rect) const override;
};
