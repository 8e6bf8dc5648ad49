// Launches the ring-wall, pillar and sparkle routines share: the sized standard launch,
// the ripple rings of primitive 63 and the cloud crown of primitive 62, and values
// drawn from the random source by rows.
#pragma once

#include <cstddef>

class CEffectPrim;
class CTesEffect;

namespace fx {

// The standard launch with the primitive's size (m_curSize). Null when it failed.
CEffectPrim* LaunchSized(CTesEffect& effect, int primId, const char* texture, float size);

// The ripple rings of primitive 63 (the portal swirl): three rings of height 6.001
// from radius 0, every point flag 1, starting `framesApart` ticks after each other at
// 0, 25 and 50 degrees with tilts 2, 3 and 4, all switched by `fadeFrame`; layer 3 is
// out of use but its switch value is the primitive's mode.
CEffectPrim* LaunchRipples(CTesEffect& effect, const char* texture, float size, int framesApart, int fadeFrame,
                           int mode);

// The cloud crown (primitive 62, "effect\cloud11.tga"): four 30-degree arcs a quarter
// turn apart, tilt 90, every point height 1.5, with the (full height, radius) pairs.
struct CrownRow {
    float maxHeight;
    float radius;
};
CEffectPrim* LaunchCloudCrown(CTesEffect& effect, float size, int fadeFrame, const CrownRow (&rows)[4]);

// A value drawn as base + step x (rand() % range); a range of 0 gives the base and
// draws nothing.
struct DrawnValue {
    double base;
    double step;
    int range;
};
float DrawValue(const DrawnValue& value);

// A value picked by kind from (kind, value) rows; `fallback` for any kind not listed.
struct KindValue {
    int kind;
    float value;
};
template <std::size_t N> float ByKind(const KindValue (&rows)[N], int kind, float fallback) {
    for (const KindValue& row : rows) {
        if (row.kind == kind) {
            return row.value;
        }
    }
    return fallback;
}

} // namespace fx
