/*
 * Forwards route guide requests straight to g_naviMgr, while search list refreshes go through a
 * replaceable receiver held in one global pointer. SetRouteSearchResults does not call that
 * receiver itself.
 */
#include "packets/services/navigation_services.h"

#include "ui/windows/hud/navi_mgr.h"

namespace {

class CSilentNavigationWindowServices : public INavigationWindowServices {
public:
    void RefreshSearchList(UIWindow&) override {}
};

CSilentNavigationWindowServices g_silent;
CRecordingNavigationWindowServices g_standIn;
INavigationWindowServices* g_installed = nullptr;

} // namespace

bool StartRouteGuideToPosition(const std::string& mapName, int x, int y) {
    return g_naviMgr.StartGuideToPosition(mapName, x, y);
}

void SetRouteSearchResults(const BYTE* data, std::size_t size) {
    g_naviMgr.SetSearchResults(data, size);
}

INavigationWindowServices& GetNavigationWindowServices() {
    // Chosen anew on each call, so a reference kept from before an install still names the old
    // receiver.
    return g_installed != nullptr ? *g_installed : static_cast<INavigationWindowServices&>(g_silent);
}

void SetNavigationWindowServices(INavigationWindowServices* receiver) { g_installed = receiver; }

CRecordingNavigationWindowServices& GetNavigationWindowStandIn() { return g_standIn; }
