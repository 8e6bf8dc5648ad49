// The NPC shop item list (window 22): the shop's offers in buy and cash-shop mode or the
// player's sellable items in sell mode, the source of drags into the purchase and sell
// lists and the target of drags back. The item exchange's list (window 160) is the same
// window fixed in sell mode without prices.
#pragma once

#include "ui/windows/items/ui_item_base_wnd.h"

class UICheckBox;
class UIStaticText;
struct UIWindowRect;

class UIItemShopWnd : public UIItemBaseWnd {
public:
    UIItemShopWnd();
    ~UIItemShopWnd() override;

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

    int GetSellMode() const { return m_sellMode; }
    int IsCashShop() const { return m_cashShop; }
    int GetSelected() const { return m_selected; }
    int GetBalanceHeight() const { return m_balanceHeight; }
    UICheckBox* GetWholeStackBox() const { return m_wholeStackBox; }
    UIStaticText* GetTitle() const { return m_title; }

protected:
    // The window's own differences from the NPC shop.
    virtual bool IsExchangeList() const { return false; }
    // The sell list this window trades with.
    int PartnerSellWindow() const;
    void Refresh();
    void SetShopMode(std::intptr_t sell, std::intptr_t cashShop);
    void ApplyResize(int requestedWidth, int requestedHeight);
    void LayoutGrid(int width, int height);
    void BindRect(UIWindowRect* rect);
    void OnCommand(std::intptr_t id, std::intptr_t value);
    void DropItem(std::intptr_t from);
    void ShowItemInfo(const SItemRecord& item, int flag);
    void DrawRows();
    void DrawBalanceLines();

    UIStaticText* m_title = nullptr;
    UICheckBox* m_wholeStackBox = nullptr;
    int m_sellMode = 0;
    UIWindowRect* m_rect = nullptr;
    int m_selected = -1;
    int m_footerHeight = 29;
    int m_balanceHeight = 0;
    int m_cashShop = 0;
};

// The item exchange's list (window 160).
class UIItemShopWnd2 : public UIItemShopWnd {
public:
    UIItemShopWnd2();
    ~UIItemShopWnd2() override;

protected:
    bool IsExchangeList() const override { return true; }
};
