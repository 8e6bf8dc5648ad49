// The store search: an item name, optionally a card and a price range, searched in the
// players' vending or buying stores. The results (the game state's, filled by the search
// packets) show ten to a page; a double click on a shop title opens that shop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIEditCtrl;
class UIRadioBtn;
class UITextButton;

class UISerachStoreInfoWnd : public UIFrameWnd {
public:
    enum Command { kExactName = 202, kRadio = 204, kFind = 354, kPrevPage = 305, kNextPage = 306 };
    static constexpr int kRowsPerPage = 10;
    static constexpr int kListTop = 100;
    static constexpr int kMaxIds = 20;
    static constexpr std::size_t kMaxRequest = 2048;
    static constexpr std::uint16_t kSearchPacket = 0x835;
    static constexpr std::uint16_t kNextPacket = 0x838;
    static constexpr std::uint16_t kClosePacket = 0x83B;
    static constexpr std::uint16_t kOpenShopPacket = 0x83C;

    UISerachStoreInfoWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The item of the result row under a window point; null when none. Sets the hovered row.
    const SItemRecord* GetItemAt(int x, int y);
    // A price text's number: empty is 0; false for a text "%d" does not print back, and for
    // a number beyond the 32-bit range.
    static bool ParsePrice(const std::string& text, std::int32_t& price);
    // "1,234,567 Z".
    static std::string PriceText(std::uint32_t price);

    int GetPage() const { return m_page; }
    int GetHoveredRow() const { return m_hoveredRow; }
    int GetStoreType() const { return m_selectedRadio; }
    bool IsBusy() const { return m_busy; }
    bool IsPending() const { return m_pending; }
    const std::string& GetStatusText() const { return m_statusText; }
    UIEditCtrl* GetItemEdit() const { return m_itemEdit; }
    UIEditCtrl* GetCardEdit() const { return m_cardEdit; }
    UIEditCtrl* GetLowPriceEdit() const { return m_lowEdit; }
    UIEditCtrl* GetHighPriceEdit() const { return m_highEdit; }
    UITextButton* GetPrevButton() const { return m_prev; }
    UITextButton* GetNextButton() const { return m_next; }

private:
    void Search();
    // Ends a search that could not go out.
    void Fail(int statusMsg);
    void OnAnswer(std::intptr_t flag, std::intptr_t code);
    void OnCommand(UIWindow* sender, int command, std::intptr_t b);
    void TurnPage(bool next);
    void Close();
    void OpenShop(std::size_t index);
    void SetStatus(int msgId);
    // The picked shop and the minimap mark of the found one go.
    static void ClearSearchIds();
    static void ClearShopMark();
    std::size_t FirstIndexOfPage() const { return static_cast<std::size_t>(m_page - 1) * kRowsPerPage; }
    void DrawFrame();
    void DrawResults();

    UIRadioBtn* m_radios[2] = {};
    UIEditCtrl* m_cardEdit = nullptr;
    UIEditCtrl* m_itemEdit = nullptr;
    UIEditCtrl* m_lowEdit = nullptr;
    UIEditCtrl* m_highEdit = nullptr;
    UIBitmapButton* m_find = nullptr;
    UITextButton* m_prev = nullptr;
    UITextButton* m_next = nullptr;
    int m_page = 1;
    int m_hoveredRow = -1;
    int m_selectedRadio = 0;
    int m_rowHeight = 25;
    bool m_busy = false;
    bool m_exactName = false;
    bool m_pending = false;
    std::string m_statusText;
};
