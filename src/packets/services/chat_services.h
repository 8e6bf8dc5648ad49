// The route guide's services as the packet handlers use them.
#pragma once

#include <string>

// Starts route guidance to a target on a map through the installed route guide (which
// opens the navigation window); false when no guide is installed or it did not start.
bool StartRouteGuide(const std::string& mapName, int targetKind, int guideFlags, int guideOption, int x, int y,
                     int targetId);
