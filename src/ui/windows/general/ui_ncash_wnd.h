// The cash shop: the offer in nine tabs of pages of eight, a cart of up to eight entries
// filled by dragging, the purchase sent in one packet, a name search into the last tab and
// the last tab remembered in the registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/windows/items/ui_item_base_wnd.h"

class UIBitmapButton;
class UIEditCtrl2;
class UIStaticText;
struct UIWindowRect;

class UInCashWnd : public UIItemBaseWnd {
public:
    static constexpr int kTabs = 9;
    static constexpr int kPerPage = 8;
    static constexpr int kCartLimit = 8;
    static constexpr int kCmdBuy = 213;
    static constexpr int kCmdPrevPage = 305;
    static constexpr int kCmdNextPage = 306;
    static constexpr int kCmdFind = 354;
    static constexpr int kCmdClearCart = 375;
    static constexpr int kCmdFirstPage = 376;
    static constexpr int kCmdLastPage = 377;
    static constexpr int kCmdFirstTab = 378;
    static constexpr int kMsgScroll = 7;
    static constexpr int kMsgOpen = 120;
    static constexpr int kMsgTabChanged = 121;
    static constexpr int kMsgSetPoints = 122;
    static constexpr int kDragFromCart = 4;
    static constexpr int kDragFromPage = 6;

    bool NeedsFrameRefresh() override;
    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The item under the point (page or cart) and the hit slot; false when nothing is hit.
    bool HitTestItem(int x, int y, SItemRecord& item);

    int GetTab() const { return m_tab; }
    int GetPage() const { return m_page; }
    int GetPages() const { return m_pages; }
    int GetCartTop() const { return m_cartTop; }
    int GetHitSlot() const { return m_hitSlot; }
    std::int64_t GetTotal() const { return m_total; }
    int GetCashPoints() const { return m_cashPoints; }
    const std::vector<SItemRecord>& GetCart() const { return m_cart; }
    UIEditCtrl2* GetSearchEdit() const { return m_searchEdit; }

    static std::int64_t ReadStoredTab();

private:
    void AddButtons();
    void Bind(UIWindowRect* rect);
    void SelectTab(int tab);
    void RebuildPage();
    void RebuildCart();
    void SetCartTop(int top);
    void DropItem();
    void DropFromCart(const SItemRecord& item);
    void DropFromPage(SItemRecord item);
    void Buy();
    void Search();
    void ClearCart();
    void Close();
    void DrawItems();
    void DrawEntry(int x, int y, const SItemRecord& item, int nameCentre);

    UIEditCtrl2* m_searchEdit = nullptr;
    UIStaticText* m_searchLabel = nullptr;
    std::vector<SItemRecord> m_cart;
    UIWindowRect* m_rect = nullptr;
    UIBitmapButton* m_buttons[17] = {};
    int m_cartTop = 0;
    int m_hitSlot = 0;
    int m_pages = 1;
    int m_page = 1;
    int m_tab = 0;
    int m_cashPoints = 0;
    std::int64_t m_total = 0;
    std::uint16_t m_pickedTab = 0;
    int m_rowHeight = 106;
    int m_gridTop = 56;
    int m_tabTop = 32;
};
