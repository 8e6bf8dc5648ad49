// The dispatch slots of the effect routines that launch primitives, one adder per
// family file.
#pragma once

#include <vector>

#include "effects/skill/effect_slots.h"

namespace fx {

void AddCastCircleSlots(std::vector<EffectSlotBinding>& bindings);
void AddImpactRingSlots(std::vector<EffectSlotBinding>& bindings);
void AddScreenFlashSlots(std::vector<EffectSlotBinding>& bindings);
void AddShockBurstSlots(std::vector<EffectSlotBinding>& bindings);
void AddStatBannerSlots(std::vector<EffectSlotBinding>& bindings);
void AddHealingSlots(std::vector<EffectSlotBinding>& bindings);
void AddGroundRingSlots(std::vector<EffectSlotBinding>& bindings);
void AddParticleStreamSlots(std::vector<EffectSlotBinding>& bindings);
void AddAttachedSpriteSlots(std::vector<EffectSlotBinding>& bindings);
void AddOrbitLightSlots(std::vector<EffectSlotBinding>& bindings);
void AddBoltSlots(std::vector<EffectSlotBinding>& bindings);
void AddTexturedMarkerSlots(std::vector<EffectSlotBinding>& bindings);

// Every family above.
void AddRoutineSlots(std::vector<EffectSlotBinding>& bindings);

// The first argument of a call as a number (0 without one).
int CallInt(const EffectCall& call);

} // namespace fx
