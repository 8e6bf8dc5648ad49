// The routine slots that are filled: each family of effect routines adds its own rows.
#pragma once

#include <vector>

#include "effects/skill/effect_dispatch.h"

struct EffectSlotBinding {
    const char* name; // as the entries name it: "ProcessHitRing", "routine 348a", "entry 204"
    EffectSlotFn fn;  // null: the slot is only named (code calls it; another file fills it)
};

const std::vector<EffectSlotBinding>& EffectSlotBindings();
