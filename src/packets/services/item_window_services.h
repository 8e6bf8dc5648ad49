// The item windows' operations the packet handlers need beyond a window message: the
// store set-up and own-store windows' steps and the equipment window's swap part, the
// pet-egg list's chosen egg and the item information window's inspected pet. Until those windows take them over, a
// stand-in that keeps nothing answers them; tests install the recording one below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"

class UIWindow;

class IItemWindowServices {
public:
    virtual ~IItemWindowServices() = default;
    // A store set-up window (41 or 174) starts its set-up; the vending one with the
    // inventory indexes it may offer.
    virtual void BeginSetup(UIWindow& setup, const std::vector<std::uint16_t>& indexes) = 0;
    // The vending set-up window prints its sale list into the chat window.
    virtual void PrintSaleList(UIWindow& setup) = 0;
    // The buying-store set-up window prints its buying list into the chat window.
    virtual void PrintBuyList(UIWindow& setup) = 0;
    // A set-up window may be used again (0) or not.
    virtual void SetShopOpen(UIWindow& setup, int open) = 0;
    // Whether a window made as 45 or 176 is an own-store window.
    virtual bool IsOwnStoreWindow(UIWindow& window) = 0;
    // The own-store window switches to showing the store only.
    virtual void SetRemoteView(UIWindow& myShop) = 0;
    // The own-store and browsed-store windows start their timers with the store's time value.
    virtual void StartMyShopTimer(UIWindow& myShop, std::uint32_t timeValue) = 0;
    virtual void StartShopTimer(UIWindow& shop, std::uint32_t timeValue) = 0;
};

class CRecordingItemWindowServices : public IItemWindowServices {
public:
    struct SCall {
        UIWindow* window;
        // "setup", "salelist", "shopopen",
        // "remote", "mytimer", "shoptimer"
        std::string what;
        std::string text; // the pet's name
        int first = 0;    // shop-open flag
        int second = 0;
        std::vector<std::uint32_t> values{}; // set-up indexes, timer value,
                                             // the pet's level, hunger, intimacy, accessory and flag
    };

    void BeginSetup(UIWindow& setup, const std::vector<std::uint16_t>& indexes) override;
    void PrintSaleList(UIWindow& setup) override;
    void PrintBuyList(UIWindow& setup) override;
    void SetShopOpen(UIWindow& setup, int open) override;
    // Every window is taken for an own-store window unless set otherwise.
    bool IsOwnStoreWindow(UIWindow& window) override;
    void SetRemoteView(UIWindow& myShop) override;
    void StartMyShopTimer(UIWindow& myShop, std::uint32_t timeValue) override;
    void StartShopTimer(UIWindow& shop, std::uint32_t timeValue) override;

    bool m_ownStoreWindows = true;

    const std::vector<SCall>& GetCalls() const { return m_calls; }
    void Clear() {
        m_calls.clear();
        m_ownStoreWindows = true;
    }

private:
    std::vector<SCall> m_calls;
};

// The installed services, else the stand-in that keeps nothing (every window counts as an
// own-store window).
IItemWindowServices& GetItemWindowServices();
// Installs services (null: back to the stand-in). The caller keeps them alive.
void SetItemWindowServices(IItemWindowServices* services);
// The one recording instance, for tests to install.
CRecordingItemWindowServices& GetItemWindowStandIn();
