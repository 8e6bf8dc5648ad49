// What the navigation links of the controls ask of the route guide. The navigation
// manager implements it and installs itself; with none installed a link does nothing.
#pragma once

#include <cstddef>

#include "platform/win32/win_types.h"

class CNaviRouteGuide {
public:
    // The x that stands for a whole map instead of a place on it.
    static constexpr int kWholeMap = 1000;

    virtual ~CNaviRouteGuide() = default;
    // Starts the guide to (x, y) on the map, or to the map as a whole when x is
    // kWholeMap; false when the navigation data has no such map.
    virtual bool StartGuideToPosition(const char* mapName, int x, int y) = 0;
    // Starts the guide to a target of a kind (0 to 4) with route flags (bits 0 to 2); with
    // `quiet` the navigation window stays closed. False when it did not start.
    virtual bool StartGuide(const char* target, int kind, int flags, int quiet, int x, int y, int extra);
    // Sets the target by name ("$$DB " names are database targets) and routes to it.
    virtual bool SetTargetName(const char* name, int kind, int flag);
    // Tells the user why a guide could not start (code -100: a place that can't be read).
    virtual void ReportError(int code, int kind);
    // Resets the guide's state; with `clearRoutes` set its route list empties too.
    virtual void Reset(int clearRoutes);
    // Clears the guide flag and the path search state.
    virtual void StopGuide();
    // Takes a search result list: the count, then the entries, as the navigation windows
    // save it.
    virtual void SetSearchResults(const BYTE* data, std::size_t size);
};

void SetNaviRouteGuide(CNaviRouteGuide* guide);
// The installed route guide, or null.
CNaviRouteGuide* GetNaviRouteGuide();

// The guide flags of a link's route code: a hundreds digit 1, a tens digit 2, a units digit 4.
int RouteCodeFlags(int code);
