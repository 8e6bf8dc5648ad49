// The limited-stock shop's result list (window 256): what a purchase brought, with the
// total in zell and OK, centred on the screen and sized to the number of rows.
#pragma once

#include "ui/windows/items/ui_item_base_wnd.h"

class UIStaticText;
struct ShopOfferEntry;

class UIParaResultWnd : public UIItemBaseWnd {
public:
    // The mode message carries the window's height.
    static constexpr int UIM_SETSHOPMODE = 36;

    UIParaResultWnd();
    ~UIParaResultWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // One bought item with its count.
    virtual void AddResultItem(const ShopOfferEntry& entry, int count);

    int GetSelected() const { return m_selected; }
    UIStaticText* GetTotalLabel() const { return m_totalLabel; }

private:
    int ListHeight() const { return m_h - m_balanceHeight - m_footerHeight - kTitleHeight; }
    void Refresh();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void ShowItemInfo(const SItemRecord& item, int flag);
    void DrawRows();

    UIStaticText* m_title = nullptr;
    UIStaticText* m_totalLabel = nullptr;
    int m_selected = -1;
    int m_footerHeight = 29;
    int m_balanceHeight = 0;
    UIWindow* m_okButton = nullptr;
};
