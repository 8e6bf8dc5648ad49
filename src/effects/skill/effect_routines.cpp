/*
 * Gathers the slot bindings of the routine families into the caller's list, each adder receiving
 * the same vector in turn, and reads a call's leading number for them.
 */
#include "effects/skill/effect_routines.h"

#include <cstdlib>

namespace fx {

void AddRoutineSlots(std::vector<EffectSlotBinding>& bindings) {
    AddCastCircleSlots(bindings);
    AddImpactRingSlots(bindings);
    AddScreenFlashSlots(bindings);
    AddShockBurstSlots(bindings);
    AddStatBannerSlots(bindings);
    AddHealingSlots(bindings);
    AddGroundRingSlots(bindings);
    AddParticleStreamSlots(bindings);
    AddAttachedSpriteSlots(bindings);
    AddOrbitLightSlots(bindings);
    AddBoltSlots(bindings);
    AddIceWallSlots(bindings);
    AddBlastSlots(bindings);
    AddShockRingSlots(bindings);
    AddLightColumnSlots(bindings);
    AddSpriteEffectSlots(bindings);
    AddStoneSpikeSlots(bindings);
    AddScreenBurstSlots(bindings);
    AddAimedShotSlots(bindings);
    AddHalluCopySlots(bindings);
    AddStatusIconSlots(bindings);
}

// The text goes through atoi, so an argument that doesn't start with a number also gives 0, and
// anything after the digits is ignored.
int CallInt(const EffectCall& call) { return call.args.empty() ? 0 : std::atoi(call.args[0].c_str()); }

} // namespace fx
