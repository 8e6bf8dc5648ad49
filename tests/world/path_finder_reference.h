// The path search written plainly, as a check on the client's: a std::map of nodes, the
// standard heap operations on the open list, and a scan from the front to find a node
// whose cost drops.
#pragma once

#include <vector>

#include "world/path_info.h"

class C3dAttr;

namespace worldtest {

struct ReferenceResult {
    bool found = false;
    std::vector<CPathCell> cells;
    float startX = 0.0f;
    float startY = 0.0f;
    int nodeCount = 0;
};

ReferenceResult ReferenceFindPath(const C3dAttr& attr, bool gridPool, DWORD startTime, int startX, int startY, int subX,
                                  int subY, int goalX, int goalY, int msPerCell);

} // namespace worldtest
