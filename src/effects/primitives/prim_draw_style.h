// How a primitive's quad is drawn: blend, coordinates, depth, texture slot, colour and
// texture window, as named fields with the common choice as default.
#pragma once

#include <cstdint>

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

// Source and destination factors of a blend mode (1 zero, 2 one, 5 source alpha,
// 6 inverse source alpha).
struct PrimBlendFactors {
    int src;
    int dest;
};
PrimBlendFactors BlendFactorsOf(int blend);

// A component kept inside 0..255 before it is packed.
int ClampColorByte(int value);
// ARGB word of clamped components.
std::uint32_t PackPrimColor(int alpha, int red, int green, int blue);
