// The trade window: the own offer on the left, the partner's on the right, each with its
// items and zell. Inventory items dropped on it are offered; OK locks the own offer,
// Trade concludes once both sides have locked, Cancel ends the trade. The trade itself
// runs through game-mode requests and the trade packets, which fill the game state's
// trade slots and tell the window what happened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;

class UIExchangeWnd : public UIFrameWnd {
public:
    // Window messages of the trade.
    enum : int {
        UIM_DROPITEM = 38,
        UIM_SETPARTNER = 50, // a: name text, b: character id, c: level
        UIM_OWNLOCKED = 51,
        UIM_PARTNERLOCKED = 52,
    };
    // Commands of its controls.
    enum : int {
        CMD_TRADE = 219,
        CMD_ZELL = 215,
    };
    // Window-state chunk tags.
    enum : std::uint16_t {
        kChunkBegin = 20600,
        kChunkEnd = 20601,
        kChunkPartnerName = 20602,
        kChunkPartnerId = 20603,
        kChunkPartnerLevel = 20604,
        kChunkOwnLocked = 20605,
        kChunkPartnerLocked = 20606,
        kChunkOkPressed = 20607,
        kChunkTradePressed = 20608,
        kChunkCancelPressed = 20609,
    };
    static constexpr int kRowHeight = 30;
    static constexpr int kRowsPerSide = 10;
    static constexpr int kButtonDrop = 120;
    static constexpr int kPartnerNameLimit = 259;

    UIExchangeWnd();
    ~UIExchangeWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    // The item under a point: an empty record outside the lists or past their entries.
    SItemRecord HitTestItem(int x, int y) const;
    // The caption after the title: the partner's name, level and id as the service shows them.
    std::string PartnerCaption() const;
    void LayoutButtons();
    void OnOwnOfferLocked();

    UIBitmapButton* GetOkButton() const { return m_okButton; }
    UIBitmapButton* GetTradeButton() const { return m_tradeButton; }
    UIBitmapButton* GetCancelButton() const { return m_cancelButton; }
    UIEditCtrl* GetZellEdit() const { return m_zellEdit; }
    UICheckBox* GetScreenshotCheck() const { return m_screenshotCheck; }
    const std::vector<SItemRecord>& GetOwnItems() const { return m_ownItems; }
    const std::vector<SItemRecord>& GetPartnerItems() const { return m_partnerItems; }
    const std::string& GetPartnerName() const { return m_partnerName; }
    int GetPartnerId() const { return m_partnerId; }
    int GetPartnerLevel() const { return m_partnerLevel; }
    int GetLastHoverX() const { return m_lastHoverX; }

private:
    void OnCommand(int command);
    void OfferZell();
    void DropItem();
    void RefreshItems();
    void SetPartner(const char* name, int id, int level);
    void Restore(const BYTE* bytes, std::size_t size);
    void DrawSide(const std::vector<SItemRecord>& items, int slotX);
    void DrawZell(std::int32_t amount, int rightX);

    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_tradeButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIEditCtrl* m_zellEdit = nullptr;
    UICheckBox* m_screenshotCheck = nullptr;
    int m_ownLocked = 0;
    int m_partnerLocked = 0;
    int m_okPressed = 0;
    int m_tradePressed = 0;
    int m_cancelPressed = 0;
    std::vector<SItemRecord> m_ownItems;
    std::vector<SItemRecord> m_partnerItems;
    std::string m_partnerName;
    int m_partnerId = 0;
    std::int16_t m_partnerLevel = 0;
    int m_lastHoverX = 0;
    int m_screenshotOption = 0;
};
