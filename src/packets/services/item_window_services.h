// The item windows' operations the packet handlers need beyond a window message: the storage
// window's title and list-complete mark, the refining window's result state and the market
// result window's rows. Until those windows take them over, a recording stand-in keeps
// what it was asked.
#pragma once

#include <string>
#include <vector>

#include "gamedata/item_record.h"

class UIWindow;

class IItemWindowServices {
public:
    virtual ~IItemWindowServices() = default;
    // The storage window's title label shows the text, cut with "..." when wider.
    virtual void SetStorageTitle(UIWindow& storage, const std::string& title) = 0;
    // The storage list the server sent is whole.
    virtual void MarkStorageListComplete(UIWindow& storage) = 0;
    // The refining window shows a result: state 2 with sub-state 3 to 6.
    virtual void SetRefiningState(UIWindow& refining, int state, int subState) = 0;
    // One bought item in the market result window.
    virtual void AddMarketResultItem(UIWindow& result, const ShopOfferEntry& item, int amount) = 0;
};

class CRecordingItemWindowServices : public IItemWindowServices {
public:
    struct SCall {
        UIWindow* window;
        std::string what; // "title", "complete", "refine", "market"
        std::string text; // the title, or the item id text of a market row
        int first = 0;    // refine state, market amount
        int second = 0;   // refine sub-state
    };

    void SetStorageTitle(UIWindow& storage, const std::string& title) override;
    void MarkStorageListComplete(UIWindow& storage) override;
    void SetRefiningState(UIWindow& refining, int state, int subState) override;
    void AddMarketResultItem(UIWindow& result, const ShopOfferEntry& item, int amount) override;

    const std::vector<SCall>& GetCalls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    std::vector<SCall> m_calls;
};

// The installed services, else the recording stand-in.
IItemWindowServices& GetItemWindowServices();
// Installs services (null: back to the stand-in). The caller keeps them alive.
void SetItemWindowServices(IItemWindowServices* services);
CRecordingItemWindowServices& GetItemWindowStandIn();
