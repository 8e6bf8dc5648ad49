// The limited-stock shop's offer list (window 254) and purchase list (window 255): the NPC
// shop pair in zell, where every move shifts stock between an offer and the purchase list,
// the weight of the list counts against the carried limit, and Buy sends the whole list.
#pragma once

#include "ui/windows/items/ui_item_purchase_wnd.h"
#include "ui/windows/items/ui_item_shop_wnd.h"

class UIParaItemShopWnd : public UIItemShopWnd {
public:
    UIParaItemShopWnd();
    ~UIParaItemShopWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

private:
    // The offers still in stock (an offer whose stock all went into the list stays hidden).
    void RefreshOffers();
    void SetMode(std::intptr_t a);
    // Pieces handed back from the purchase list restock their offer.
    void TakeBack();
};

class UIParaItemPurchaseWnd : public UIItemPurchaseWnd {
public:
    UIParaItemPurchaseWnd();
    ~UIParaItemPurchaseWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

protected:
    void OnCommand(std::intptr_t id) override;
    int OfferWindow() const override;

private:
    void Resize3(int requestedWidth, int requestedHeight);
    // The held offer joins the list with its held count (the amount asked for), bounded by
    // the cap, the stock, the zell and the weight.
    void TakeOffer(std::intptr_t asked);
};
