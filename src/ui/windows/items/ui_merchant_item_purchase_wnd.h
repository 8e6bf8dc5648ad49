// The selection from another player's shop: the items the player buys from a vending shop
// (window 44) or sells to a buying store (window 178), with its total and the request on OK.
#pragma once

#include <cstdint>

#include "ui/windows/items/ui_item_base_wnd.h"

class UIStaticText;
struct UIWindowRect;

class UIMerchantItemPurchaseWnd : public UIItemBaseWnd {
public:
    explicit UIMerchantItemPurchaseWnd(int kind);
    ~UIMerchantItemPurchaseWnd() override;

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

    int GetKind() const { return m_kind; }
    int GetOwner() const { return m_owner; }
    int GetShopId() const { return m_shopId; }
    UIStaticText* GetTotalText() const { return m_totalText; }
    // Effective price times count over the list, in 64 bits.
    std::int64_t GetListTotal() const;

private:
    void Refresh();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);
    void TakeHeld();
    void OnOk();
    void Close();
    void RestoreSnapshot(const BYTE* bytes, std::size_t size);
    SItemRecord SelectionRecord(const SItemRecord& item) const;

    int m_frameHeight = 0;
    UIStaticText* m_totalText = nullptr;
    int m_owner = 0;
    UIWindowRect* m_rect = nullptr;
    int m_selected = -1;
    int m_shopId = 0;
    int m_kind = 0;
};
