// The sparkle burst: one primitive (59, or its variants 45 and 52) whose four layers
// are four sparks, each starting near a centre point, flying off, rising and fading.
#pragma once

#include <cstdint>

#include "effects/skill/band_layers.h"
#include "foundation/3d_vector.h"

class CEffectPrim;
class CTesEffect;

namespace fx {

// How each spark of a burst starts. The draws of one spark come in this order: start
// tick, size, x, z, sideways step, rise per tick.
struct SparkleBurst {
    int primId;
    const char* textures[2]; // the second may be null: one texture
    int firstTick;           // plus rand() % tickRange when tickRange > 0
    int tickRange;
    DrawnValue size;
    int spread; // x and z: centre + rand() % spread - spread / 2 (0: the centre itself)
    float lift; // y: centre + lift
    DrawnValue sideways;
    DrawnValue rise;
    std::uint8_t flash; // 1: the spark flashes the second texture
    std::uint8_t mode;  // drawing mode of the primitive
    int sparks = 4;     // layers in use; the rest are switched off
};

// The standard launch of the burst's primitive (size 0, at the effect's place), then its
// sparks around `centre`. Null, with nothing drawn, when the launch fails.
CEffectPrim* LaunchSparkleBurst(CTesEffect& effect, const SparkleBurst& burst, const C3dVector& centre);

} // namespace fx
