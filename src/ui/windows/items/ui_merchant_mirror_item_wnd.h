// The stock source beside a shop list (window 42 for the vending set-up, 175 for the
// buying-store set-up, 179 for the sell list to another player's buying store): the items
// that may still go into the list, taken back out of it by drops.
#pragma once

#include "ui/windows/items/ui_item_base_wnd.h"

struct UIWindowRect;

class UIMerchantMirrorItemWnd : public UIItemBaseWnd {
public:
    explicit UIMerchantMirrorItemWnd(int kind);
    ~UIMerchantMirrorItemWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    int GetKind() const { return m_kind; }
    // The drag kind of items taken out of this window.
    int DragKind() const;

private:
    void Refresh();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);
    void TakeBack();
    void RestoreSnapshot(const BYTE* bytes, std::size_t size);

    UIWindowRect* m_rect = nullptr;
    int m_kind = 0;
};
