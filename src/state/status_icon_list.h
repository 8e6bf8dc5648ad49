// The player's active status icons, one entry per status and no repeats, as the
// status-icon notices leave them; the value reset empties the list.
#pragma once

#include <cstdint>
#include <vector>

struct SStatusIconEntry {
    std::int32_t statusId = 0;
    std::int32_t values[4] = {};
};

extern std::vector<SStatusIconEntry> g_statusIconList;
