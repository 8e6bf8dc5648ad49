#include "effects/skill/effect_slots.h"

const std::vector<EffectSlotBinding>& EffectSlotBindings() {
    // Filled slots; a slot not listed here does nothing.
    static const std::vector<EffectSlotBinding> bindings = {};
    return bindings;
}
