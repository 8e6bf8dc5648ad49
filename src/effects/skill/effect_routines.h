// The dispatch slots of the effect routines that launch primitives, one adder per
// family file.
#pragma once

#include <array>
#include <cstdlib>
#include <vector>

#include "effects/skill/effect_slots.h"

class CEffectPrim;
class CTesEffect;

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
void AddIceWallSlots(std::vector<EffectSlotBinding>& bindings);
void AddBlastSlots(std::vector<EffectSlotBinding>& bindings);
void AddShockRingSlots(std::vector<EffectSlotBinding>& bindings);
void AddLightColumnSlots(std::vector<EffectSlotBinding>& bindings);
void AddSpriteEffectSlots(std::vector<EffectSlotBinding>& bindings);
void AddStoneSpikeSlots(std::vector<EffectSlotBinding>& bindings);
void AddScreenBurstSlots(std::vector<EffectSlotBinding>& bindings);
void AddAimedShotSlots(std::vector<EffectSlotBinding>& bindings);
void AddHalluCopySlots(std::vector<EffectSlotBinding>& bindings);
void AddStatusIconSlots(std::vector<EffectSlotBinding>& bindings);
void AddRingBandSlots(std::vector<EffectSlotBinding>& bindings);
void AddOpenRingSlots(std::vector<EffectSlotBinding>& bindings);

// Every family above.
void AddRoutineSlots(std::vector<EffectSlotBinding>& bindings);

// The flat shock ring (primitive 12) growing to `size`, up to its alpha speed (the
// maximum by 15); a negative `alphaMax` keeps the primitive's. Null when the launch fails.
CEffectPrim* LaunchShockRingA(CTesEffect& effect, int duration, float size, float alphaMax = -1.0f);
// The blast sphere (primitive 14) growing by `speed`, up to its alpha speed (the maximum
// by `divisor`); a negative `alphaMax` keeps the primitive's.
CEffectPrim* LaunchShockRingB(CTesEffect& effect, int duration, float speed, float divisor, float alphaMax = -1.0f);
// The hit ring with its sprays (reduced effects keep only the ring when `reducedStops`);
// a shade of 0 or more gives every spray particle that grey.
void LaunchHitRingSet(CTesEffect& effect, bool reducedStops, int sprayShade);

// The first argument of a call as a number (0 without one).
int CallInt(const EffectCall& call);

} // namespace fx

namespace fx {

// Argument i of a call as text ("" without one) and as a small signed number (0
// without one).
inline const char* TextArg(const EffectCall& call, std::size_t i) {
    return i < call.args.size() ? call.args[i].c_str() : "";
}
inline int CharArg(const EffectCall& call, std::size_t i) {
    return i < call.args.size() ? static_cast<signed char>(std::atoi(call.args[i].c_str())) : 0;
}

// The sparkle bursts, the healing, storm and portal pillars and the ring walls.
void AddSparkleBurstSlots(std::vector<EffectSlotBinding>& bindings);
void AddPillarSlots(std::vector<EffectSlotBinding>& bindings);
void AddRingWallSlots(std::vector<EffectSlotBinding>& bindings);
// The routines that launch no primitive.
void AddQuietRoutineSlots(std::vector<EffectSlotBinding>& bindings);
// The shockwave balls of discs.
void AddShockwaveSlots(std::vector<EffectSlotBinding>& bindings);
// Notes, marks, orbs and shards.
void AddNoteOrbSlots(std::vector<EffectSlotBinding>& bindings);
// The summon circle.
void AddSummonCircleSlots(std::vector<EffectSlotBinding>& bindings);
// Speed lines, beams and scanning beams.
void AddLineBeamSlots(std::vector<EffectSlotBinding>& bindings);
// The facing rule of sprites aimed at the target: the camera's longitude plus the
// direction from the target to the effect, in 0..359, and the action of its quadrant.
int FacingAngle(const CTesEffect& effect);
int FacingAct(const CTesEffect& effect, const std::array<int, 4>& quadrants);
// The glow bursts.
void AddGlowBurstSlots(std::vector<EffectSlotBinding>& bindings);
// The flying sprites and the sprite ring.
void AddFlyingSpriteSlots(std::vector<EffectSlotBinding>& bindings);
// The ground circles and discs, the guards, wings, rings and beams, and the ivy fans.
void AddGroundDiscSlots(std::vector<EffectSlotBinding>& bindings);
void AddGuardBeamSlots(std::vector<EffectSlotBinding>& bindings);
void AddIvyFanSlots(std::vector<EffectSlotBinding>& bindings);
// Angels and leaves, slashes and wind, thrown objects.
void AddAngelLeafSlots(std::vector<EffectSlotBinding>& bindings);
void AddSlashWindSlots(std::vector<EffectSlotBinding>& bindings);
void AddThrownObjectSlots(std::vector<EffectSlotBinding>& bindings);
// The scattered and rising pictures, the element layers and the streaks.
void AddScatterSlots(std::vector<EffectSlotBinding>& bindings);
void AddElementLayerSlots(std::vector<EffectSlotBinding>& bindings);
void AddStreakSlots(std::vector<EffectSlotBinding>& bindings);

// The after-image and sound routines, the bubble columns and curtains, the thrown items.
void AddAfterImageSlots(std::vector<EffectSlotBinding>& bindings);
void AddBubbleColumnSlots(std::vector<EffectSlotBinding>& bindings);
void AddThrownItemSlots(std::vector<EffectSlotBinding>& bindings);
// The sprite routines and the flash and billboard routines.
void AddSpriteRoutineSlots(std::vector<EffectSlotBinding>& bindings);
void AddFlashRoutineSlots(std::vector<EffectSlotBinding>& bindings);
// Panels, orbs and drifting objects; particles, weather and lightning; spark sprays.
void AddPanelOrbSlots(std::vector<EffectSlotBinding>& bindings);
void AddWeatherSlots(std::vector<EffectSlotBinding>& bindings);
void AddSparkSpraySlots(std::vector<EffectSlotBinding>& bindings);

// Floating billboards; water, splashes, sparkles and frame strips.
void AddFloatingBillboardSlots(std::vector<EffectSlotBinding>& bindings);
void AddWaterSplashSlots(std::vector<EffectSlotBinding>& bindings);

} // namespace fx
