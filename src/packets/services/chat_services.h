// The route guide's services as the packet handlers use them.
#pragma once

#include <string>

// Starts route guidance to a target on a map (the guide opens the navigation window unless
// the option asks it not to); false when it did not start.
bool StartRouteGuide(const std::string& mapName, int targetKind, int guideFlags, int guideOption, int x, int y,
                     int targetId);
