// The NPC shop sell list (window 24): the items the player sells, with prices, the total,
// Sell and Cancel. The item exchange's hand-in list (window 161) is the same list without
// prices, named by the deal kind that every request of the deal carries back.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/items/ui_item_base_wnd.h"

class UIStaticText;
struct UIWindowRect;

class UIItemSellWnd : public UIItemBaseWnd {
public:
    static constexpr int kGripMode = 3;
    static constexpr WORD kSnapshotBegin = 20750;

    UIItemSellWnd();
    ~UIItemSellWnd() override;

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
    std::vector<BYTE> MakeSnapshot() override;

    UIStaticText* GetTotalLabel() const { return m_totalLabel; }
    int GetSelected() const { return m_selected; }

protected:
    virtual bool IsExchangeList() const { return false; }
    // The shop item list this window trades with.
    int PartnerShopWindow() const;
    void Refresh();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);
    virtual void OnCommand(std::intptr_t id);
    void DropItem();
    virtual void RestoreSnapshot(const BYTE* bytes, std::size_t size);

    UIStaticText* m_totalLabel = nullptr;
    UIWindowRect* m_rect = nullptr;
    int m_selected = -1;
};

// The item exchange's hand-in list (window 161).
class UIItemSellWnd2 : public UIItemSellWnd {
public:
    static constexpr WORD kSnapshotBegin2 = 20800;
    static constexpr WORD kDealKindTag = 20802;

    UIItemSellWnd2();
    ~UIItemSellWnd2() override;

    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    int GetDealKind() const { return m_dealKind; }

protected:
    bool IsExchangeList() const override { return true; }
    void OnCommand(std::intptr_t id) override;
    void RestoreSnapshot(const BYTE* bytes, std::size_t size) override;

    int m_dealKind = 0;
};
