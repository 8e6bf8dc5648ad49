// Every row of the game mode's routing table, found by looking up each packet id in turn.
#pragma once

#include <vector>

#include "packets/dispatch/game_packet_routes.h"

namespace testsupport {

// The routed rows, in id order.
inline std::vector<const SGameRoute*> AllGameRoutes() {
    std::vector<const SGameRoute*> rows;
    for (unsigned id = 0; id <= 0xFFFF; ++id) {
        if (const SGameRoute* route = FindGameRoute(static_cast<WORD>(id))) {
            rows.push_back(route);
        }
    }
    return rows;
}

} // namespace testsupport
