// How a primitive's quad is drawn: blend, coordinates, depth, texture slot, colour and
// texture window, as named fields with the common choice as default.
#pragma once

#include <cstdint>

#include "foundation/3d_vector.h"

enum class PrimBlend : int {
    Additive = 0, // source alpha onto one
    Alpha = 1,    // source alpha onto inverse source alpha
    Opaque = 10,  // one onto zero
    Straight = 99 // source alpha onto inverse source alpha (the launchers' own code)
};

enum class PrimCoords : bool {
    Relative = false, // the primitive's m_pos is added to every corner
    Absolute = true   // corners are world points
};

enum class PrimDepth : int {
    Normal = 0, // as projected
    Front = 1,  // in front of the world
    Nudged = 2  // just in front of what the quad overlaps
};

struct PrimQuadStyle {
    PrimBlend blend = PrimBlend::Additive;
    PrimCoords coords = PrimCoords::Relative;
    PrimDepth depth = PrimDepth::Normal;
    int slot = 0;
    int red = 255, green = 255, blue = 255;
    float vBottom = 0.0f, vTop = 1.0f, uLeft = 0.0f, uRight = 1.0f;
};

// A corner of a screen-space triangle: pixels, texture coordinates and its colour.
struct PrimScreenPoint {
    float x, y;
    float u, v;
    std::uint32_t color;
};

// A corner of a world triangle: the world point and its texture coordinates.
struct PrimWorldPoint {
    C3dVector point;
    float u, v;
};
struct PrimWorldTri {
    PrimWorldPoint corners[3];
};

// Source and destination factors of a blend mode (1 zero, 2 one, 5 source alpha,
// 6 inverse source alpha).
struct PrimBlendFactors {
    int src;
    int dest;
};
PrimBlendFactors BlendFactorsOf(int blend);

// The low 8 bits of a component: values past 0..255 wrap, as stored effect data expects.
std::uint32_t LowColorByte(int value);
// ARGB word of the components' low bytes.
std::uint32_t PackPrimColor(int alpha, int red, int green, int blue);
