// Another player's shop: what a vending shop offers (window 43) or what a buying store
// wants (window 177, with its zell limit), with the owner's name and a countdown for a
// shop with a time limit.
#pragma once

#include <cstdint>

#include "ui/windows/items/ui_item_base_wnd.h"

class UIStaticText;
struct UIWindowRect;

class UIMerchantItemShopWnd : public UIItemBaseWnd {
public:
    explicit UIMerchantItemShopWnd(int kind);
    ~UIMerchantItemShopWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    // The countdown of a shop with a time limit, in milliseconds from now.
    void StartTimer(std::uint32_t duration);

    int GetKind() const { return m_kind; }
    std::int32_t GetDuration() const { return m_duration; }
    int GetOwner() const { return m_owner; }
    int GetZellLimit() const { return m_zellLimit; }
    int GetSelected() const { return m_selected; }
    UIStaticText* GetZellLimitText() const { return m_zellText; }
    // The title as drawn: the label, and " - " and the owner's name once it is known.
    std::string TitleText() const;

private:
    void Refresh();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);
    void TakeBack();
    void RestoreSnapshot(const BYTE* bytes, std::size_t size);
    void DrawRows();

    int m_frameHeight = 0;
    UIWindowRect* m_rect = nullptr;
    int m_selected = -1;
    int m_owner = 0;
    UIStaticText* m_zellText = nullptr;
    int m_zellLimit = 0;
    int m_kind = 0;
    DWORD m_startTime = 0;
    std::int32_t m_duration = 0;
    int m_bottomMargin = 21;
};
