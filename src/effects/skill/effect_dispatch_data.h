// The effect-id tables as data: duration runs, the no-tick and pass-on id lists, the ids
// whose entries carry code of their own, and one routing row per effect id. Id lists
// are text: numbers and "a to b" ranges separated by commas.
#pragma once

namespace fxdata {

struct DurationRun {
    int frames;
    const char* ids;
};

// One routing row: the routine slots the entry calls (joined by " + ") and the argument
// text of its calls (calls separated by "; ", "N times: " repeats one call).
struct RouteRow {
    int effectId;
    const char* slots;
    const char* args;
};

extern const DurationRun kDurationRuns[];
extern const int kDurationRunCount;
extern const char* const kNoTickIds;
extern const char* const kPassOnIds;
extern const char* const kOwnCodeIds;
extern const RouteRow kRoutes[];
extern const int kRouteCount;

} // namespace fxdata
