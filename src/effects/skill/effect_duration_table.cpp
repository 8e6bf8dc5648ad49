// The duration table of the effects, filled once from the duration runs of the effect
// tables.
#include "effects/skill/effect_duration_table.h"

#include <vector>

#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_dispatch_data.h"

namespace {

constexpr int kTableSize = 2345;
constexpr int kLastLaunchableId = 60000;

struct DurationTable {
    int frames[kTableSize];

    DurationTable() {
        // Ids no run names last as many frames as their id.
        for (int id = 0; id < kTableSize; ++id) {
            frames[id] = id;
        }
        for (int i = 0; i < fxdata::kDurationRunCount; ++i) {
            std::vector<int> ids;
            fx::ParseIdList(fxdata::kDurationRuns[i].ids, ids);
            for (int id : ids) {
                if (id >= 0 && id < kTableSize) {
                    frames[id] = fxdata::kDurationRuns[i].frames;
                }
            }
        }
    }
};

} // namespace

int GetEffectDuration(int effectId) {
    static const DurationTable table;
    if (effectId < 0 || effectId > kLastLaunchableId) {
        return 0;
    }
    return effectId < kTableSize ? table.frames[effectId] : effectId;
}
