// The dispatch entries with code of their own ("entry N"): sounds on chosen ticks,
// owner flags, tints and turns, view shakes and calls of other routines.
#pragma once

#include <vector>

#include "effects/skill/effect_slots.h"

namespace fx {

// One row: the ids (numbers and "a to b" ranges) and the entry's step.
struct OwnCodeRow {
    const char* ids;
    EffectSlotFn fn;
};
const std::vector<OwnCodeRow>& MainOwnCodeRows();
const std::vector<OwnCodeRow>& HighOwnCodeRows();

// Binds every row's "entry N" slots.
void AddOwnCodeSlots(std::vector<EffectSlotBinding>& bindings);

} // namespace fx
