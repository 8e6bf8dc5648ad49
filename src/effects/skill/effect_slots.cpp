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
        fx::AddQuietRoutineSlots(all);
        fx::AddShockwaveSlots(all);
        fx::AddNoteOrbSlots(all);
        fx::AddSummonCircleSlots(all);
        fx::AddLineBeamSlots(all);
        fx::AddGlowBurstSlots(all);
        fx::AddFlyingSpriteSlots(all);
        // Ground discs, guards and beams, ivy fans.
        fx::AddGroundDiscSlots(all);
        fx::AddGuardBeamSlots(all);
        fx::AddIvyFanSlots(all);
        // Angels and leaves, slashes and wind, thrown objects.
        fx::AddAngelLeafSlots(all);
        fx::AddSlashWindSlots(all);
        fx::AddThrownObjectSlots(all);
        // Scattered pictures, element layers and streaks.
        fx::AddScatterSlots(all);
        fx::AddElementLayerSlots(all);
        fx::AddStreakSlots(all);
        // After-images, bubble columns and curtains, thrown items.
        fx::AddAfterImageSlots(all);
        fx::AddBubbleColumnSlots(all);
        fx::AddThrownItemSlots(all);
        // Sprite, flash and billboard routines.
        fx::AddSpriteRoutineSlots(all);
        fx::AddFlashRoutineSlots(all);
        // Panels, orbs, weather and spark sprays.
        fx::AddPanelOrbSlots(all);
        fx::AddWeatherSlots(all);
        fx::AddSparkSpraySlots(all);
        // Floating billboards, water and frame strips.
        fx::AddFloatingBillboardSlots(all);
        fx::AddWaterSplashSlots(all);
        return all;
    }();
    return bindings;
}
