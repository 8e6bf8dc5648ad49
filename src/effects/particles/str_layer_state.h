// The drawn values of one layer of an effect animation (".str") and the two steps every
// player of such an animation shares: moving the texture frame by a delta key, and
// laying the layer's corners out as a screen strip.
#pragma once

#include <cstdint>

struct CEZeffectKey;

// A key without its frame and kind, all as floats.
struct SStrLayerState {
    float x, y; // relative to the 320 x 240 centre of the design screen
    float u, v, uSize, vSize;
    float uv2[4];
    float xOffset[4];
    float yOffset[4];
    float texIndex;
    float animKind;
    float animStep;
    float angle; // 1024 to a full turn
    float color[4];
    float render[3]; // source blend, destination blend, third render value

    void SetFrom(const CEZeffectKey& key);
    // Adds a delta key's position, texture, corner, colour and angle values.
    void AddDelta(const CEZeffectKey& key);
};
static_assert(sizeof(SStrLayerState) == 29 * sizeof(float), "a layer state is 29 floats");

// The whole part of a value read from a file, kept within +-1e9 (NaN gives 0).
int StrWholePart(float value);

// Moves the texture frame by a delta key's frame mode over `textureCount` textures,
// `elapsed` frames after the key's own frame. A layer without textures (or, ping-pong,
// with one) never divides: its frame is left as it is (ping-pong: 0).
void StepStrTextureFrame(float& frame, const CEZeffectKey& key, int textureCount, std::int64_t elapsed);

// The corners and texture coordinates of a layer in strip order bottom-left, top-left,
// bottom-right, top-right; a mirrored quad takes a mirrored texture.
struct SStrQuadLayout {
    float x[4];
    float y[4];
    float u[4];
    float v[4];
};
SStrQuadLayout LayOutStrQuad(const SStrLayerState& state);
