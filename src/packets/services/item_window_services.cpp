#include "packets/services/item_window_services.h"

namespace {

// What the running program answers until the windows take the operations over.
class CSilentItemWindowServices : public IItemWindowServices {
public:
    void BeginSetup(UIWindow&, const std::vector<std::uint16_t>&) override {}
    void PrintSaleList(UIWindow&) override {}
    void PrintBuyList(UIWindow&) override {}
    void SetShopOpen(UIWindow&, int) override {}
    bool IsOwnStoreWindow(UIWindow&) override { return true; }
    void SetRemoteView(UIWindow&) override {}
    void StartMyShopTimer(UIWindow&, std::uint32_t) override {}
    void StartShopTimer(UIWindow&, std::uint32_t) override {}
};

CSilentItemWindowServices g_silent;
CRecordingItemWindowServices g_standIn;
IItemWindowServices* g_installed = nullptr;

} // namespace

void CRecordingItemWindowServices::BeginSetup(UIWindow& setup, const std::vector<std::uint16_t>& indexes) {
    SCall call{&setup, "setup", ""};
    call.values.assign(indexes.begin(), indexes.end());
    m_calls.push_back(call);
}

void CRecordingItemWindowServices::PrintSaleList(UIWindow& setup) { m_calls.push_back({&setup, "salelist", ""}); }

void CRecordingItemWindowServices::PrintBuyList(UIWindow& setup) { m_calls.push_back({&setup, "buylist", ""}); }

void CRecordingItemWindowServices::SetShopOpen(UIWindow& setup, int open) {
    m_calls.push_back({&setup, "shopopen", "", open});
}

bool CRecordingItemWindowServices::IsOwnStoreWindow(UIWindow&) { return m_ownStoreWindows; }

void CRecordingItemWindowServices::SetRemoteView(UIWindow& myShop) { m_calls.push_back({&myShop, "remote", ""}); }

void CRecordingItemWindowServices::StartMyShopTimer(UIWindow& myShop, std::uint32_t timeValue) {
    m_calls.push_back({&myShop, "mytimer", "", 0, 0, {timeValue}});
}

void CRecordingItemWindowServices::StartShopTimer(UIWindow& shop, std::uint32_t timeValue) {
    m_calls.push_back({&shop, "shoptimer", "", 0, 0, {timeValue}});
}

IItemWindowServices& GetItemWindowServices() {
    return g_installed != nullptr ? *g_installed : static_cast<IItemWindowServices&>(g_silent);
}

void SetItemWindowServices(IItemWindowServices* services) { g_installed = services; }

CRecordingItemWindowServices& GetItemWindowStandIn() { return g_standIn; }
