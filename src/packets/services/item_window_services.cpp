/*
 * Holds the single point through which packet handlers reach the refining window's operations.
 * Calls go to the installed object, or to g_silent, which ignores them. The recorder keeps calls
 * in order, but receives them only after it has been passed to SetItemWindowServices.
 */
#include "packets/services/item_window_services.h"

namespace {

// What the running program answers until the windows take the operations over.
class CSilentItemWindowServices : public IItemWindowServices {
public:
    void SetRefiningState(UIWindow&, int, int) override {}
    void SetMaterialList(UIWindow&, int, const std::vector<SRefineMaterial>&, int) override {}
};

CSilentItemWindowServices g_silent;
CRecordingItemWindowServices g_standIn;
IItemWindowServices* g_installed = nullptr;

} // namespace

void CRecordingItemWindowServices::SetRefiningState(UIWindow& refining, int state, int subState) {
    // Stores the window's address without owning it; it may outlive the window.
    m_calls.push_back({&refining, "refine", "", state, subState});
}

void CRecordingItemWindowServices::SetMaterialList(UIWindow& refining, int itemIndex,
                                                   const std::vector<SRefineMaterial>& materials, int value) {
    // The materials are flattened to three numbers each, in the order id, value, price, so two
    // materials give six values and the second id is at index 3.
    SCall call{&refining, "materials", "", itemIndex, value};
    for (const SRefineMaterial& material : materials) {
        call.values.push_back(material.itemId);
        call.values.push_back(material.value);
        call.values.push_back(material.price);
    }
    m_calls.push_back(call);
}

IItemWindowServices& GetItemWindowServices() {
    return g_installed != nullptr ? *g_installed : static_cast<IItemWindowServices&>(g_silent);
}

void SetItemWindowServices(IItemWindowServices* services) { g_installed = services; }

CRecordingItemWindowServices& GetItemWindowStandIn() { return g_standIn; }
