#include "packets/services/chat_services.h"

#include "ui/windows/hud/navi_route_guide.h"

bool StartRouteGuide(const std::string& mapName, int targetKind, int guideFlags, int guideOption, int x, int y,
                     int targetId) {
    CNaviRouteGuide* guide = GetNaviRouteGuide();
    return guide != nullptr && guide->StartGuide(mapName.c_str(), targetKind, guideFlags, guideOption, x, y, targetId);
}
