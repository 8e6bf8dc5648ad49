// The two ring launchers the cast circles and other routines share: the open ring
// bands with their column (primitive 23, or 25 for the '!' style) and the cylinder of
// four rising rings (primitive 30).
#include <cstring>

#include "actors/able_to_make_effect.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

constexpr int kRingMinDuration = 70;
constexpr int kCylinderMinDuration = 56;
constexpr int kStaggerDuration = 60;
constexpr int kWaveringStyle = '!';

// One band of the ring launcher: alpha, arc, full height, start angle, tilt, radius.
struct RingBand {
    std::int16_t alpha;
    std::int16_t arc;
    float height;
    std::int16_t angle;
    std::int16_t tilt;
    float radius;
};

constexpr RingBand kRingBands[4] = {
    {180, 315, 25.0f, 0, 70, 4.5f},
    {180, 315, 22.0f, 90, 57, 5.0f},
    {180, 315, 19.0f, 180, 45, 5.5f},
    {70, 360, 250.0f, 0, 89, 4.0f},
};

// The cylinder's size by style; any other style is 5.
struct CylinderSize {
    int style;
    float size;
};

constexpr CylinderSize kCylinderSizes[] = {
    {1, 8.0f},   {2, 5.0f},   {3, 10.0f},  {4, 11.0f},  {5, 4.0f},   {6, 12.0f},  {15, 7.0f},
    {20, 24.0f}, {21, 25.0f}, {22, 26.0f}, {23, 27.0f}, {31, 31.0f}, {42, 42.0f}, {43, 43.0f},
};

float CylinderSizeOf(int style) {
    for (const CylinderSize& entry : kCylinderSizes) {
        if (entry.style == style) {
            return entry.size;
        }
    }
    return 5.0f;
}

// The top height of the cylinder's first ring by style; each next ring is one lower.
float CylinderTopHeight(int style) {
    if (style == 2) {
        return 25.0f;
    }
    return style == 22 ? 15.0f : 20.0f;
}

void ClearBand(PrimScratch& element) {
    std::memset(element.values, 0, sizeof(element.values));
    std::memset(element.flags, 0, sizeof(element.flags));
}

} // namespace

void CTesEffect::LaunchRingPrim(const char* texture, int style) {
    if (m_duration < kRingMinDuration) {
        m_duration = kRingMinDuration;
    }
    if (m_owner != nullptr) {
        m_pos = m_owner->m_pos;
    }
    auto variant = static_cast<signed char>(style);
    const int primId = variant == kWaveringStyle ? 25 : 23;
    if (variant == kWaveringStyle) {
        variant = 0;
    }
    CEffectPrim* prim = fx::Launch(*this, primId);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    fx::SetTexture(*prim, texture);
    prim->m_curSize = static_cast<float>(variant);
    for (int k = 0; k < 4; ++k) {
        const RingBand& band = kRingBands[k];
        PrimScratch& element = prim->m_scratch[k];
        element.kind = 1;
        element.tick = 0;
        element.points[0].y = 0.0f;
        ClearBand(element);
        // No fade-in skip: the bands fade in from their alphas.
        element.param = 0;
        element.alpha = band.alpha;
        element.arc = band.arc;
        element.height = band.height;
        element.angle = band.angle;
        element.tilt = band.tilt;
        element.radius = band.radius;
    }
}

void CTesEffect::LaunchCylinderPrim(int alphaBase, const char* texture, int style) {
    if (m_stateCnt != 0) {
        return;
    }
    if (m_duration < kCylinderMinDuration) {
        m_duration = kCylinderMinDuration;
    }
    CEffectPrim* prim = fx::Launch(*this, 30);
    if (prim == nullptr) {
        return;
    }
    const auto variant = static_cast<signed char>(style);
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    fx::SetTexture(*prim, texture);
    prim->m_curSize = CylinderSizeOf(variant);
    const bool staggered = m_duration <= kStaggerDuration;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& element = prim->m_scratch[k];
        element.kind = 1;
        element.tick = 0;
        element.arc = 360;
        element.radius = 4.1f;
        element.tilt = 80;
        element.points[0].y = 0.0f;
        element.param = variant;
        ClearBand(element);
        element.angle = static_cast<std::int16_t>((180 + 90 * k) % 360);
        element.alpha = static_cast<std::int16_t>(alphaBase + 45 * (3 - k));
        element.height = CylinderTopHeight(variant) - static_cast<float>(k);
        if (staggered) {
            element.alpha = 0;
            element.tick = -5 * k;
        }
    }
}
