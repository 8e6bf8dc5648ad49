#include "effects/skill/effect_slots.h"

#include "effects/skill/effect_routines.h"
#include "effects/skill/own_code_entries.h"
#include "effects/skill/str_effects.h"

const std::vector<EffectSlotBinding>& EffectSlotBindings() {
    // Filled slots; a slot not listed here does nothing.
    static const std::vector<EffectSlotBinding> bindings = [] {
        std::vector<EffectSlotBinding> all;
        fx::AddStrEffectSlots(all);
        fx::AddOwnCodeSlots(all);
        fx::AddRoutineSlots(all);
        fx::AddRingBandSlots(all);
        fx::AddOpenRingSlots(all);
        fx::AddSparkleBurstSlots(all);
        fx::AddPillarSlots(all);
        fx::AddRingWallSlots(all);
        // Panels, orbs, weather and spark sprays.
        fx::AddPanelOrbSlots(all);
        fx::AddWeatherSlots(all);
        fx::AddSparkSpraySlots(all);
        return all;
    }();
    return bindings;
}
