// The signs over a player who holds a chat room or a shop: a framed label with a picture.
// A double click (or, with the shop-click option, one press) asks the game mode to join
// the room or visit the shop.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_window.h"

class UIStaticText;

// A chat room as the room-entry packets describe it.
struct SChatRoomRecord {
    enum { kPrivate = 0, kNoMemberCount = 3 };

    std::string title;
    std::string secondText;
    int type = 0;
    int memberCount = 0;
    int memberLimit = 0;
    int roomId = 0;
};

// Game-mode requests of the signs.
enum {
    MM_JOIN_CHAT_ROOM = 45,
    MM_VISIT_VENDING_SHOP = 84,
    MM_CLOSE_SHOP_WINDOWS = 246,
    MM_VISIT_BUYING_STORE = 273,
};

// What both signs share: the label made in OnCreate and the pointing cursor over them.
class UITitleSign : public UIWindow {
public:
    ~UITitleSign() override;

    void OnCreate(int width, int height) override;
    void OnSetCursor(int x, int y) override;

    UIStaticText* GetLabel() const { return m_label; }

protected:
    // Resets the label's font and shows the text cut to the label's width.
    void SetLabelText(const std::string& text);

    UIStaticText* m_label = nullptr;
};

class UIChatRoomTitle : public UITitleSign {
public:
    UIChatRoomTitle() = default;
    ~UIChatRoomTitle() override;

    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    // UIM_BINDRECTINFO with a = an SChatRoomRecord copies the room.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const SChatRoomRecord& GetRoom() const { return m_room; }

private:
    SChatRoomRecord m_room;
};

class UIMerchantShopTitle : public UITitleSign {
public:
    static constexpr int kWindowId = 189;

    // `buying` 0: a vending shop; 1: a buying store.
    explicit UIMerchantShopTitle(int buying);
    ~UIMerchantShopTitle() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // UIM_BINDRECTINFO with a = the title text; UIM_SETSHOPOWNER with a = the owner id.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    std::uint32_t GetOwnerId() const { return m_ownerId; }

private:
    void VisitShop();

    std::uint32_t m_ownerId = 0;
    int m_buying = 0;
};
