/*
 * Holds the arithmetic for playing one layer of an effect animation. SetFrom loads a full key and
 * AddDelta adds a delta key to it, while StepStrTextureFrame moves the texture frame separately by
 * the key's mode. LayOutStrQuad then turns the resulting corners into a strip. The functions keep
 * no state of their own, so the caller holds the layer state between them.
 */
#include "effects/particles/str_layer_state.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "graphics/formats/ezeffect_res.h"

void SStrLayerState::SetFrom(const CEZeffectKey& key) {
    x = key.x;
    y = key.y;
    u = key.u;
    v = key.v;
    uSize = key.uSize;
    vSize = key.vSize;
    std::copy(std::begin(key.uv2), std::end(key.uv2), uv2);
    std::copy(std::begin(key.xOffset), std::end(key.xOffset), xOffset);
    std::copy(std::begin(key.yOffset), std::end(key.yOffset), yOffset);
    texIndex = key.texIndex;
    animKind = static_cast<float>(key.animKind);
    animStep = key.animStep;
    angle = key.angle;
    std::copy(std::begin(key.color), std::end(key.color), color);
    for (int i = 0; i < 3; ++i) {
        render[i] = static_cast<float>(key.render[i]);
    }
}

// Texture index, animation kind and step, and the render values are left alone here; the texture
// frame is moved by StepStrTextureFrame.
void SStrLayerState::AddDelta(const CEZeffectKey& key) {
    x += key.x;
    y += key.y;
    u += key.u;
    v += key.v;
    uSize += key.uSize;
    vSize += key.vSize;
    for (int i = 0; i < 4; ++i) {
        uv2[i] += key.uv2[i];
        xOffset[i] += key.xOffset[i];
        yOffset[i] += key.yOffset[i];
        color[i] += key.color[i];
    }
    angle += key.angle;
}

int StrWholePart(float value) {
    // NaN is the one value that differs from itself. It has to be caught before the cast below, as
    // does a value too large for an int, because converting either is undefined.
    if (!(value == value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -1e9f, 1e9f));
}

void StepStrTextureFrame(float& t, const CEZeffectKey& key, int textureCount, std::int64_t elapsed) {
    const float n = static_cast<float>(textureCount);
    switch (key.animKind) {
    case 1: t += key.texIndex; break;
    case 2:
        t += key.animStep;
        // Stops on the last texture: with 4 textures a frame of 4.2 becomes 3.
        if (t >= n) {
            t = n - 1.0f;
        }
        break;
    case 3:
        // A layer without textures has nothing to wrap around.
        if (textureCount <= 0) {
            break;
        }
        t += key.animStep;
        if (t >= n) {
            // Takes off whole rounds and keeps the fraction: with 4 textures 9.5 becomes 1.5.
            t -= n * std::trunc(t / n);
        }
        break;
    case 4:
        if (textureCount <= 0) {
            break;
        }
        t -= key.animStep;
        if (t < 0.0f) {
            // Truncation goes towards zero, so the rest can still be negative and needs one more
            // round: with 4 textures -9.5 becomes -1.5 and then 2.5.
            t -= n * std::trunc(t / n);
            if (t < 0.0f) {
                t += n;
            }
        }
        break;
    case 5: {
        // Ping-pong over the textures; with one texture (or none) it stays on the first.
        const int p = textureCount - 1;
        if (p <= 0) {
            t = 0.0f;
            break;
        }
        // The frame is computed from t as the start value and the whole elapsed time, not from the
        // previous step.
        const int m = StrWholePart(static_cast<float>(elapsed) * key.animStep + t);
        const int q = m / p;
        // Odd rounds run backwards. With 4 textures p is 3: m = 4 gives 2 and m = 7 gives 1, so
        // the order is 0, 1, 2, 3, 2, 1, 0.
        t = static_cast<float>(q % 2 != 0 ? (q + 1) * p - m : m - q * p);
        break;
    }
    default: break;
    }
}

SStrQuadLayout LayOutStrQuad(const SStrLayerState& s) {
    SStrQuadLayout out{};
    const float u0 = s.u;
    const float u1 = s.u + s.uSize;
    const float v0 = s.v;
    const float v1 = s.v + s.vSize;
    // Corner 1 right of corner 0 is the normal case. Otherwise the corners swap sides and take
    // their u along: x offsets 10, -10, -10, 10 give -10, -10, 10, 10 with u1 on the left.
    if (s.xOffset[1] > s.xOffset[0]) {
        const float order[4] = {s.xOffset[3], s.xOffset[0], s.xOffset[2], s.xOffset[1]};
        const float us[4] = {u0, u0, u1, u1};
        std::copy(order, order + 4, out.x);
        std::copy(us, us + 4, out.u);
    } else {
        const float order[4] = {s.xOffset[2], s.xOffset[1], s.xOffset[3], s.xOffset[0]};
        const float us[4] = {u1, u1, u0, u0};
        std::copy(order, order + 4, out.x);
        std::copy(us, us + 4, out.u);
    }
    // Top and bottom are decided apart from left and right, so a layer can be flipped on either
    // axis or on both.
    if (s.yOffset[2] > s.yOffset[1]) {
        const float order[4] = {s.yOffset[3], s.yOffset[0], s.yOffset[2], s.yOffset[1]};
        const float vs[4] = {v1, v0, v1, v0};
        std::copy(order, order + 4, out.y);
        std::copy(vs, vs + 4, out.v);
    } else {
        const float order[4] = {s.yOffset[0], s.yOffset[3], s.yOffset[1], s.yOffset[2]};
        const float vs[4] = {v0, v1, v0, v1};
        std::copy(order, order + 4, out.y);
        std::copy(vs, vs + 4, out.v);
    }
    return out;
}
