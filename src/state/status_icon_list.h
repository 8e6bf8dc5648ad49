// The player's active statuses, as the status notices leave them: one entry per status,
// except that status 895 keeps one entry per sub-kind and the oldest status-icon notice
// lets statuses 40 and 42 pile up. The value reset and a map-server change empty it.
#pragma once

#include <cstdint>
#include <vector>

// values: the end time in client milliseconds (999999 or 0: no end), the sub-kind, the
// total duration and the time that remained when the entry was made.
struct SStatusIconEntry {
    std::int32_t statusId = 0;
    std::int32_t values[4] = {};
};

extern std::vector<SStatusIconEntry> g_statusIconList;

// The status id drawn at each icon position, -1 where no describable status is shown;
// the icon drawing fills it.
extern std::vector<std::int32_t> g_shownStatusIds;
