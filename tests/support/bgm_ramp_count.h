// The music-volume ramp threads started and not yet ended, from the ramps' own thread list
// (read on the main thread, the only one that touches the list).
#pragma once

#include <algorithm>

#include "app/bgm_ramp.h"

namespace testsupport {

inline int RunningBgmRampCount() {
    return static_cast<int>(std::count_if(g_bgmRamps.list.begin(), g_bgmRamps.list.end(),
                                          [](const auto& ramp) { return !ramp->done.load(); }));
}

} // namespace testsupport
