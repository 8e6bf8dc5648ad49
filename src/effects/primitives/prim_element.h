// Small steps the element primitives repeat on their element fields: angles kept in
// 0..359 by one addition or subtraction, and the style of a quad in one call.
#pragma once

#include <cstdint>

#include "effects/primitives/prim_draw_style.h"

// An angle brought back into 0..359 by one subtraction or addition of 360.
inline int WrapOnce(int angle) {
    if (angle >= 360) {
        return angle - 360;
    }
    return angle < 0 ? angle + 360 : angle;
}
inline float WrapOnce(float angle) {
    if (angle >= 360.0f) {
        return angle - 360.0f;
    }
    return angle < 0.0f ? angle + 360.0f : angle;
}

// Turns an element angle by `by` degrees, wrapped once.
inline void TurnBy(std::int16_t& angle, int by) { angle = static_cast<std::int16_t>(WrapOnce(angle + by)); }
inline void TurnBy(float& angle, float by) { angle = WrapOnce(angle + by); }

// Lowers an alpha by `by`; a result below 1 becomes 0.
inline void FadeToZero(std::int16_t& alpha, int by) {
    const int lowered = alpha - by;
    alpha = static_cast<std::int16_t>(lowered < 1 ? 0 : lowered);
}

inline PrimQuadStyle QuadStyle(PrimBlend blend, int red, int green, int blue, int slot = 0,
                               PrimCoords coords = PrimCoords::Relative, PrimDepth depth = PrimDepth::Normal) {
    PrimQuadStyle style;
    style.blend = blend;
    style.coords = coords;
    style.depth = depth;
    style.slot = slot;
    style.red = red;
    style.green = green;
    style.blue = blue;
    return style;
}

// A colour with its blend and depth, as the per-kind tables give them.
struct KindColor {
    int red, green, blue;
    PrimBlend blend = PrimBlend::Additive;
    PrimDepth depth = PrimDepth::Normal;
};

inline PrimQuadStyle QuadStyle(const KindColor& color, int slot = 0, PrimCoords coords = PrimCoords::Relative) {
    return QuadStyle(color.blend, color.red, color.green, color.blue, slot, coords, color.depth);
}
