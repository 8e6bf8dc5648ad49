// The log of the trades with the player's own shop (window 257 for vending sales, 258 for
// buying-store purchases): one row per trade with the other party, the item and the time.
// It is made hidden at the first trade and shown where the shop stood when the shop closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/windows/items/ui_item_base_wnd.h"

class UIMerchantItemLogWnd : public UIItemBaseWnd {
public:
    class lcData {
    public:
        virtual ~lcData() = default;
        std::string name;
        std::string itemName;
        std::int32_t time = 0;
    };

    explicit UIMerchantItemLogWnd(int kind);
    ~UIMerchantItemLogWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetKind() const { return m_kind; }
    const std::vector<lcData>& GetRows() const { return m_rows; }
    // The other party's name as a row shows it: at most 25 bytes, cut on a whole character.
    static std::string ShownName(const std::string& name);

private:
    void AddRow(const SItemRecord& item, std::uint32_t otherId, std::int32_t time);
    void ApplyResize(int requestedHeight);

    std::vector<lcData> m_rows;
    int m_kind = 0;
    UIWindow* m_closeButton = nullptr;
};
