#include "ui/windows/hud/navi_route_guide.h"

namespace {

CNaviRouteGuide* g_routeGuide = nullptr;

} // namespace

void SetNaviRouteGuide(CNaviRouteGuide* guide) { g_routeGuide = guide; }

CNaviRouteGuide* GetNaviRouteGuide() { return g_routeGuide; }

bool CNaviRouteGuide::StartGuide(const char*, int, int, int, int, int, int) { return false; }

bool CNaviRouteGuide::SetTargetName(const char*, int, int) { return false; }
