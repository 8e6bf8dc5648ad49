// The route guide and the navigation window as the replay events use them. The guide is
// the one route guide manager; the navigation window's search list goes through a receiver; until the window takes it, a stand-in that keeps nothing
// does (tests install the recording one below).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class UIWindow;

// Shows a position on a map as the guide's destination; false when the map is unknown.
bool StartRouteGuideToPosition(const std::string& mapName, int x, int y);
// Hands a search result list to the route guide.
void SetRouteSearchResults(const BYTE* data, std::size_t size);

class INavigationWindowServices {
public:
    virtual ~INavigationWindowServices() = default;
    // The navigation window rebuilds its search result list from the route guide's.
    virtual void RefreshSearchList(UIWindow& navigation) = 0;
};

// Keeps the windows it was asked to refresh.
class CRecordingNavigationWindowServices : public INavigationWindowServices {
public:
    void RefreshSearchList(UIWindow& navigation) override { m_refreshed.push_back(&navigation); }
    const std::vector<UIWindow*>& GetRefreshed() const { return m_refreshed; }
    void Clear() { m_refreshed.clear(); }

private:
    std::vector<UIWindow*> m_refreshed;
};

// The receiver: the one installed, else the stand-in that keeps nothing.
INavigationWindowServices& GetNavigationWindowServices();
// Installs a receiver (null: back to the stand-in). The caller keeps it alive.
void SetNavigationWindowServices(INavigationWindowServices* receiver);
// The one recording instance, for tests to install.
CRecordingNavigationWindowServices& GetNavigationWindowStandIn();
