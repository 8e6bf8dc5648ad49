// The player's own open shop (window 45 for a vending shop, 176 for a buying store with its
// remaining zell limit): what is still on offer, the sale sound switch, the countdown of a
// shop the server listed, and the close that leaves the sale log in the shop's place.
#pragma once

#include <cstdint>
#include <string>

#include "ui/windows/items/ui_item_base_wnd.h"

class UICheckBox;
class UIStaticText;
struct UIWindowRect;

class UIMerchantItemMyShopWnd : public UIItemBaseWnd {
public:
    static constexpr int CMD_SALE_SOUND = 202;
    static constexpr int CMD_CLOSE_SHOP = 495;

    explicit UIMerchantItemMyShopWnd(int kind);
    ~UIMerchantItemMyShopWnd() override;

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

    // A shop the server listed: a close-shop button instead of the sale sound switch.
    void AddCloseShopButton();
    // The countdown of a shop with a time limit, in milliseconds from now.
    void StartTimer(std::uint32_t duration);

    int GetKind() const { return m_kind; }
    std::int32_t GetDuration() const { return m_duration; }
    bool IsServerListed() const { return m_serverListed; }
    int GetShopId() const { return m_shopId; }
    int GetZellLimit() const { return m_zellLimit; }
    UIStaticText* GetTitleText() const { return m_titleText; }
    UIStaticText* GetZellLimitText() const { return m_zellText; }
    UICheckBox* GetCheckBox() const { return m_checkBox; }

private:
    int OwnId() const;
    void Refresh();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);
    void SetZellLimit(int limit);
    void CloseShop();
    void AskCloseShop();
    void RestoreSnapshot(const BYTE* bytes, std::size_t size);

    int m_zellLimit = 0;
    UIStaticText* m_titleText = nullptr;
    UIWindowRect* m_rect = nullptr;
    UIStaticText* m_zellText = nullptr;
    int m_kind = 0;
    UICheckBox* m_checkBox = nullptr;
    bool m_serverListed = false;
    int m_shopId = 0;
    DWORD m_startTime = 0;
    std::int32_t m_duration = 0;
    int m_bottomMargin = 21;
};
