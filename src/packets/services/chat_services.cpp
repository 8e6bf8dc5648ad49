/*
 * Passes a route request on to g_naviMgr and returns its answer; a nonzero guideOption becomes
 * true.
 */
#include "packets/services/chat_services.h"

#include "ui/windows/hud/navi_mgr.h"

bool StartRouteGuide(const std::string& mapName, int targetKind, int guideFlags, int guideOption, int x, int y,
                     int targetId) {
    return g_naviMgr.StartGuide(mapName, targetKind, guideFlags, guideOption != 0, x, y, targetId);
}
