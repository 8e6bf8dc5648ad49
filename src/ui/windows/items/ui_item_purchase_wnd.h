// The NPC shop purchase list (window 23): the items dragged in from the shop item list,
// the running total and Buy and Cancel. In cash-shop mode it holds one kind of item, a
// point field, and asks before it sends the purchase.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/items/ui_item_base_wnd.h"

class UIEditCtrl;
class UIStaticText;
struct UIWindowRect;

class UIItemPurchaseWnd : public UIItemBaseWnd {
public:
    static constexpr int kGripMode = 3;
    static constexpr int CMD_ENTER = 260;
    static constexpr WORD kSnapshotBegin = 20700;

    UIItemPurchaseWnd();
    ~UIItemPurchaseWnd() override;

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

    int IsCashShop() const { return m_cashShop; }
    UIStaticText* GetTotalLabel() const { return m_totalLabel; }
    UIEditCtrl* GetPointField() const { return m_pointField; }
    // The list's total: count x adjusted price, in 64 bits.
    std::int64_t GetListTotal() const;

protected:
    virtual void Refresh();
    void SetShopMode(std::intptr_t cashShop);
    void ApplyResize(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);
    virtual void OnCommand(std::intptr_t id);
    void BuyFromCashShop();
    // The point field's number, at least 0 and at most the point balance.
    std::int64_t ClampedPoints() const;
    void SetPointText(const std::string& text);
    virtual void DropItem();
    virtual void RestoreSnapshot(const BYTE* bytes, std::size_t size);
    void CloseShop(int shopWindow, int listWindow);
    // The offer window a restored list opens with itself.
    virtual int OfferWindow() const;

    UIStaticText* m_totalLabel = nullptr;
    UIWindowRect* m_rect = nullptr;
    int m_selected = -1;
    int m_cashShop = 0;
    UIEditCtrl* m_pointField = nullptr;
};
