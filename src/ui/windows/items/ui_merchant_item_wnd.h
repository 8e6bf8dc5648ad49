// The cart window (window 40): the items in the player's cart with the cart's entry count
// and weight at the bottom. Items come in from the inventory and the storage and leave by
// drags or Alt with the right button; every move is a request the server answers.
#pragma once

#include <string>

#include "ui/windows/items/ui_item_base_wnd.h"

class UIStaticText;
struct UIWindowRect;

class UIMerchantItemWnd : public UIItemBaseWnd {
public:
    // The cart's counts changed.
    static constexpr int UIM_SETCARTCOUNT = 55;

    UIMerchantItemWnd();
    ~UIMerchantItemWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIStaticText* GetCountText() const { return m_countText; }
    // The colours the entry count and the weight are drawn in.
    COLORREF CountColour() const;
    COLORREF WeightColour() const;

private:
    void Refresh();
    void UpdateCountText();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);
    void TakeHeld();
    // A number and "/maximum" after it, font size 11.
    void DrawValue(int x, int y, int value, int maximum, COLORREF colour);

    UIWindowRect* m_rect = nullptr;
    UIWindow* m_closeButton = nullptr;
    UIStaticText* m_countText = nullptr;
};
