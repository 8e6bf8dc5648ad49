// The glow orb (32): a camera-facing diamond with a coloured halo and a bright core that
// circles its owner with a small random jitter, floats at a set height and pulses.
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

// Moves one glow orb per tick and draws it as two to four nested diamonds. The tick leaves the
// orbit position in points[0], the pulse phase in values[8] and the size in radius, and drawing
// only reads them. points[0] is an offset that leaves out m_pos. flags[0] selects colours, layers
// and motion together, while m_subMode changes how kinds 10 to 19 move and blend.
constexpr int kSmallOrbit = 1;

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }
float CosOf(float degrees) { return CosDeg(static_cast<int>(degrees)); }

// The orb's layers: the halo (kinds 20 and 21), the body and the core.
struct OrbLayer {
    float factor;
    bool halfAlpha;
    KindColor color;
};

// Only 10 to 13 follow the sub mode: additive in sub mode 1, opaque in any other. The remaining
// cases leave the blend at KindColor's default.
KindColor BodyColor(int g, int subMode) {
    const PrimBlend solid = subMode == 1 ? PrimBlend::Additive : PrimBlend::Opaque;
    switch (g) {
    case 1: return {68, 42, 30};
    case 10: return {255, 50, 50, solid};
    case 11: return {200, 200, 50, solid};
    case 12: return {50, 50, 255, solid};
    case 13: return {255, 255, 255, solid};
    case 20:
    case 21: return {40, 40, 255};
    default: return {0, 0, 255};
    }
}

KindColor CoreColor(int g) {
    switch (g) {
    case 1: return {255, 255, 255};
    case 10: return {255, 50, 50};
    case 11: return {200, 200, 50};
    case 12: return {50, 50, 255};
    case 13: return {100, 150, 100};
    case 20: return {150, 150, 255};
    case 21: return {250, 250, 255};
    default: return {255, 255, 0};
    }
}

// Fills from the largest layer to the smallest, which is also the drawing order, so the core goes
// on last. Kind 21 uses all four slots, 20 uses three and the others two; one more layer for 21
// would need a larger array.
int OrbLayers(int g, int subMode, OrbLayer (&layers)[4]) {
    int n = 0;
    if (g == 21) {
        layers[n++] = {3.0f, true, {0, 0, 255}};
        layers[n++] = {1.7f, false, {0, 0, 255}};
    } else if (g == 20) {
        layers[n++] = {1.3f, false, {0, 0, 255}};
    }
    layers[n++] = {1.0f, false, BodyColor(g, subMode)};
    layers[n++] = {0.5f, false, CoreColor(g)};
    return n;
}

} // namespace

bool CEffectPrim::ProcessGlowOrb() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (e.kind != 1) {
        return true;
    }
    const int t = ++e.tick;
    // Starting from 0, alpha climbs to 200 and then holds.
    if (t < 201) {
        ++e.alpha;
    }
    WanderAngle(&e.values[0], 1.0f, 1.0f);
    WanderAngle(&e.values[2], 1.0f, 1.0f);
    WanderAngle(&e.values[4], 1.0f, 1.0f);
    const float a = SinOf(e.values[0]);
    const float b = SinOf(e.values[2]);
    const float c = SinOf(e.values[4]);
    const int g = e.flags[0];
    float& orbit = e.values[6];
    if (g >= 10 && g <= 19) {
        // Kind 10 turns on every tick, kind 13 on every fourth.
        const bool onBeat = t % (g - 9) == 0;
        if (m_subMode == 0) {
            if (onBeat) {
                TurnBy(orbit, 1.0f);
            }
            e.radius = 6.0f;
            e.values[7] = -15.0f;
        } else if (m_subMode == 1) {
            if (onBeat) {
                TurnBy(orbit, 15.0f);
            }
            // Y points down, so the orb rises by 0.1 a tick until it stops at -30, while its
            // radius grows by 0.02 up to 10.
            e.values[7] = e.values[7] - 0.1f < -30.0f ? -30.0f : e.values[7] - 0.1f;
            e.radius = e.radius + 0.02f > 10.0f ? 10.0f : e.radius + 0.02f;
        }
    } else if (g >= 1 && g <= 9) {
        if (t % 2 == 0) {
            TurnBy(orbit, 1.0f);
        }
    } else {
        TurnBy(orbit, 1.0f);
    }
    if (e.values[10] == static_cast<float>(kSmallOrbit)) {
        e.points[0] = C3dVector{0.7f * a + 5.5f * SinOf(orbit), 0.7f * c, 0.7f * b + 5.5f * CosOf(orbit)};
    } else {
        const float jitter = g >= 1 && g <= 19 ? 0.5f : 1.0f;
        e.points[0] = C3dVector{jitter * a + 7.0f * SinOf(orbit), jitter * c, jitter * b + 7.0f * CosOf(orbit)};
    }
    e.points[0].y += e.values[7];
    TurnBy(e.values[8], static_cast<float>(5 + fx::Rand() % 5));
    return true;
}

void CEffectPrim::RenderGlowOrb(const C3dMatrix& view) {
    const PrimScratch& e = m_scratch[0];
    if (e.kind != 1 || e.alpha < 1) {
        return;
    }
    OrbLayer layers[4];
    const int n = OrbLayers(e.flags[0], m_subMode, layers);
    // The same pulse is added to each layer unscaled: at radius 6 it swings by 0.3, so the body
    // runs from 5.7 to 6.3 and the core from 2.7 to 3.3.
    const float pulse = SinOf(e.values[8]) * e.radius * 0.05f;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        C3dVector offsets[4];
        DiamondCorners(pulse + layers[i].factor * e.radius, offsets);
        C3dVector corners[4];
        FaceQuad(offsets, e.points[0], corners);
        DrawQuad(&count, layers[i].halfAlpha ? e.alpha / 2 : e.alpha, corners, view, QuadStyle(layers[i].color));
    }
}
