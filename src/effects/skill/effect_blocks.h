// The small steps the effect routines are built from: sounds at the effect or at the
// listener, the owner's render flags, tints and turns, view shakes, the animation step,
// and calls of other routines through their dispatch slots.
#pragma once

#include <initializer_list>
#include <string>

class CRenderObject;
class CTesEffect;

namespace fx {

// The owner as a render object, or null.
CRenderObject* OwnerObject(const CTesEffect& effect);

// The owner's place copied into the effect's, then the wave at the effect (height h).
void Sound(CTesEffect& effect, const char* wave, float height = 0.0f);
// The wave at the effect's place as it is.
void SoundWithoutCopy(const CTesEffect& effect, const char* wave, float height = 0.0f);
// The wave at the listener.
void SoundAtListener(const char* wave, float height = 0.0f);
// The owner's place copied into the effect's.
void FollowOwner(CTesEffect& effect);

// Sets the bit in the owner's render flags; true when it was clear (and is set now).
bool Flag(CTesEffect& effect, unsigned bit);
// The owner's colour with its alpha kept.
void Tint(CTesEffect& effect, int red, int green, int blue);
// Three draws of the random source by 255.
void RandomTint(CTesEffect& effect);
// Even f: flag 0x1 and the colour; odd f: white.
void Flash(CTesEffect& effect, int red, int green, int blue);
// The owner's facing grows by d, wrapped above 360.
void Turn(CTesEffect& effect, int degrees);
// The view shakes (k = 0 long, 1 short).
void Quake(int k = 0);
// The animation step with the screen offset (0, -80, 0).
bool Str(CTesEffect& effect);

// The owner's render parameters by their numbers (0, 1, 2, 6, 7) and the tick one.
void SetRenderParam(CTesEffect& effect, int which, int value);
void SetRenderParamTick(CTesEffect& effect, int value);

// Runs the slot of that name with the arguments `times` times (nothing when it is
// empty); returns the last result, true when nothing ran.
bool CallSlot(CTesEffect& effect, const char* slot, std::initializer_list<std::string> args = {}, int times = 1);
// The routine of another Part by its number ("routine 366").
bool Routine(CTesEffect& effect, const char* number, std::initializer_list<std::string> args = {}, int times = 1);

// The energy blast: its wave on tick 20, the owner flagged and tinted for ticks 0 to 10,
// then routine 361 with the variant.
bool EnergyBlast(CTesEffect& effect, int red, int green, int blue, const char* variant);

} // namespace fx
