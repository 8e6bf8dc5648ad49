// The player's active status icons, one entry per status and no repeats, as the
// status-icon notices leave them; the value reset empties the list.
#pragma once

#include <cstdint>
#include <vector>

// values[0] is the end time in timeGetTime milliseconds (999999 or 0: no end).
struct SStatusIconEntry {
    std::int32_t statusId = 0;
    std::int32_t values[4] = {};
};

extern std::vector<SStatusIconEntry> g_statusIconList;

// The status id drawn at each icon position, -1 where no describable status is shown;
// the icon drawing fills it.
extern std::vector<std::int32_t> g_shownStatusIds;
