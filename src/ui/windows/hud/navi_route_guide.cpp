/*
 * Holds the one installed guide as a plain pointer, without owning it, and gives the optional
 * guide calls defaults that do nothing or return false.
 */
#include "ui/windows/hud/navi_route_guide.h"

namespace {

CNaviRouteGuide* g_routeGuide = nullptr;

} // namespace

void SetNaviRouteGuide(CNaviRouteGuide* guide) { g_routeGuide = guide; }

CNaviRouteGuide* GetNaviRouteGuide() { return g_routeGuide; }

bool CNaviRouteGuide::StartGuide(const char*, int, int, int, int, int, int) { return false; }

bool CNaviRouteGuide::SetTargetName(const char*, int, int) { return false; }

void CNaviRouteGuide::ReportError(int, int) {}

void CNaviRouteGuide::Reset(int) {}

void CNaviRouteGuide::StopGuide() {}

void CNaviRouteGuide::SetSearchResults(const BYTE*, std::size_t) {}

// Digits are taken from the top down: 101 sets 1, leaves 1, then sets 4, giving 5.
int RouteCodeFlags(int code) {
    int flags = 0;
    if (code >= 100) {
        flags |= 1;
        code -= 100;
    }
    if (code >= 10) {
        flags |= 2;
        code -= 10;
    }
    if (code > 0) {
        flags |= 4;
    }
    return flags;
}
