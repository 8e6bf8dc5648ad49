/*
 * Builds layered primitives by launching one, giving it a size and then filling its scratch layers
 * band by band. The ripple and crown launchers both go through LaunchSized, which rests on the
 * standard launch, and a null from there is handed straight back before any layer is touched.
 * DrawValue stands apart and turns a row of numbers into one random value.
 */
#include "effects/skill/band_layers.h"

#include <cstring>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"

namespace fx {

namespace {

// The fields run arc, full height, spin, start alpha, radius, tilt.
constexpr Band kRippleBands[3] = {
    {360, 6.001f, 0, 0, 0.0f, 2},
    {360, 6.001f, 25, 0, 0.0f, 3},
    {360, 6.001f, 50, 0, 0.0f, 4},
};

constexpr float kCrownPointHeight = 1.5f;

} // namespace

CEffectPrim* LaunchSized(CTesEffect& effect, int primId, const char* texture, float size) {
    CEffectPrim* prim = LaunchStandard(effect, primId, texture);
    if (prim != nullptr) {
        prim->m_curSize = size;
    }
    return prim;
}

CEffectPrim* LaunchRipples(CTesEffect& effect, const char* texture, float size, int framesApart, int fadeFrame,
                           int mode) {
    CEffectPrim* prim = LaunchSized(effect, 63, texture, size);
    if (prim == nullptr) {
        return nullptr;
    }
    for (int k = 0; k < 3; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        SetBand(layer, kRippleBands[k], static_cast<std::int16_t>(fadeFrame));
        // Negative ticks hold the later rings back: with framesApart 10 the three start at 0, -10
        // and -20.
        layer.tick = -framesApart * k;
        std::memset(layer.flags, 1, sizeof(layer.flags));
    }
    SwitchOffLayers(*prim, 3);
    prim->m_scratch[3].tick = 0;
    prim->m_scratch[3].param = static_cast<std::int16_t>(mode);
    return prim;
}

CEffectPrim* LaunchCloudCrown(CTesEffect& effect, float size, int fadeFrame, const CrownRow (&rows)[4]) {
    CEffectPrim* prim = LaunchSized(effect, 62, "effect\\cloud11.tga", size);
    if (prim == nullptr) {
        return nullptr;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        // Spins of 0, 90, 180 and 270 with 30-degree arcs leave gaps of 60 degrees.
        const auto spin = static_cast<std::int16_t>(90 * k);
        SetBand(layer, Band{30, rows[k].maxHeight, spin, 0, rows[k].radius, 90}, static_cast<std::int16_t>(fadeFrame));
        for (float& height : layer.values) {
            height = kCrownPointHeight;
        }
    }
    return prim;
}

// Base 2, step 0.5 and range 4 can give 2, 2.5, 3 or 3.5. A negative range acts like 0.
float DrawValue(const DrawnValue& value) {
    if (value.range <= 0) {
        return static_cast<float>(value.base);
    }
    const int r = Rand(value.range);
    return static_cast<float>(value.base + value.step * r);
}

} // namespace fx
