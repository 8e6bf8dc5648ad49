#include "packets/services/item_window_services.h"

namespace {

CRecordingItemWindowServices g_standIn;
IItemWindowServices* g_installed = nullptr;

} // namespace

void CRecordingItemWindowServices::SetStorageTitle(UIWindow& storage, const std::string& title) {
    m_calls.push_back({&storage, "title", title});
}

void CRecordingItemWindowServices::MarkStorageListComplete(UIWindow& storage) {
    m_calls.push_back({&storage, "complete", ""});
}

void CRecordingItemWindowServices::SetRefiningState(UIWindow& refining, int state, int subState) {
    m_calls.push_back({&refining, "refine", "", state, subState});
}

void CRecordingItemWindowServices::AddMarketResultItem(UIWindow& result, const ShopOfferEntry& item, int amount) {
    m_calls.push_back({&result, "market", item.itemIdText, amount});
}

IItemWindowServices& GetItemWindowServices() { return g_installed != nullptr ? *g_installed : g_standIn; }

void SetItemWindowServices(IItemWindowServices* services) { g_installed = services; }

CRecordingItemWindowServices& GetItemWindowStandIn() { return g_standIn; }
