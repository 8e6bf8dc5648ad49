// The dispatch slots of the animation effects: the routines that step the effect's
// animation, with start sounds, view shakes and repeat rules per effect id.
#pragma once

#include <vector>

#include "effects/skill/effect_slots.h"

namespace fx {

void AddStrEffectSlots(std::vector<EffectSlotBinding>& bindings);

} // namespace fx
