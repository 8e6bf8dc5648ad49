// The item windows' operations the packet handlers need beyond a window message: the
// refining window's result state and material list, the store set-up and own-store
// windows' steps and the equipment window's swap part, the pet-egg list's chosen egg and
// the item information window's inspected pet. Until those windows take them over, a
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
    // The refining window shows a result: state 2 with sub-state 3 to 6.
    virtual void SetRefiningState(UIWindow& refining, int state, int subState) = 0;

    // One material the refining window offers: the item id, the value shown for it and its price.
    struct SRefineMaterial {
        std::uint32_t itemId = 0;
        std::uint8_t value = 0;
        std::uint32_t price = 0;
    };
    // The item to refine (-1: none) with its materials and the packet's byte value.
    virtual void SetMaterialList(UIWindow& refining, int itemIndex, const std::vector<SRefineMaterial>& materials,
                                 int value) = 0;
};

class CRecordingItemWindowServices : public IItemWindowServices {
public:
    struct SCall {
        UIWindow* window;
        // "refine", "materials", "setup", "salelist", "shopopen",
        // "remote", "mytimer", "shoptimer"
        std::string what;
        std::string text;                    // the pet's name
        int first = 0;                       // refine state, material item index, shop-open flag
        int second = 0;                      // refine sub-state, material value
        std::vector<std::uint32_t> values{}; // material ids and prices, set-up indexes, timer value,
                                             // the pet's level, hunger, intimacy, accessory and flag
    };

    void SetRefiningState(UIWindow& refining, int state, int subState) override;
    void SetMaterialList(UIWindow& refining, int itemIndex, const std::vector<SRefineMaterial>& materials,
                         int value) override;

    const std::vector<SCall>& GetCalls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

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
