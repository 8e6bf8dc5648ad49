// The dispatch slots of the animation effects: the routines that step the effect's
// animation, with start sounds, view shakes and repeat rules per effect id.
#pragma once

#include <vector>

#include "effects/skill/effect_slots.h"

namespace fx {

// The start sounds of the animation effects: on `tick` the wave sounds at the height.
struct StrSound {
    int effectId;
    int tick;
    const char* wave;
    float height;
};
// The sounds of an id, in the order they play.
std::vector<StrSound> StrSoundsOf(int effectId);
// Ticks on which an id shakes the view, and with which k.
struct StrQuake {
    int effectId;
    int tick;
    int k;
};
std::vector<StrQuake> StrQuakesOf(int effectId);

void AddStrEffectSlots(std::vector<EffectSlotBinding>& bindings);

} // namespace fx
