/*
 * Grows a flat ring and a sphere of texture patches outward from one point, both slowed by a
 * constant deceleration fixed at creation. Process advances radii, speeds, spin and alpha; Render
 * turns those numbers into corners just before drawing. Both lists take their alpha from
 * m_effectAlpha, which Process steps after its loops, so a particle shows the value reached one
 * tick earlier.
 */
#include "effects/particles/magnum_break.h"

#include <algorithm>

#include "effects/particles/alpha_ramp.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ribbon_segment.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRingFlags = 513;
constexpr int kBurstFlags = 1;
constexpr float kHalfPi = 1.5707963f;
// Ring work values (floats).
constexpr int kRingSlow = 3;
constexpr int kRingMaxWidth = 4;
constexpr int kRingRadius = 5;
// Burst work values (floats).
constexpr int kBurstSlow = 3;
constexpr int kSpinStep = 4;
constexpr int kSpin = 5;

// Latitudes start at -90 and the spin pushes longitudes past 360, so angles are wrapped before the
// table lookup.
float Cos(int degrees) { return CosDeg(WrapDegrees(degrees)); }
float Sin(int degrees) { return SinDeg(WrapDegrees(degrees)); }

void SetCorner(CParticle* p, int k, float x, float y, float z) {
    p->m_corners[k].x = x;
    p->m_corners[k].y = y;
    p->m_corners[k].z = z;
}

// (0, 0, r) turned about X by the latitude, then about Y by the longitude.
void SpherePoint(CParticle* p, int k, float r, int latitude, int longitude) {
    const float flat = r * Cos(latitude);
    SetCorner(p, k, flat * Sin(longitude), -r * Sin(latitude), flat * Cos(longitude));
}

} // namespace

CMagnumBreak::CMagnumBreak() : CEffect(17) { m_duration = 30; }

void CMagnumBreak::Init() {
    // The two calls put two rings of ten segments on the same spot. Render picks the texture
    // quarter by list index, so the second ring starts at index 10, quarter 2, and its pattern
    // sits half a texture away from the first.
    InitRing();
    InitRing();
    InitBursts();
}

void CMagnumBreak::InitRing() {
    for (int i = 0; i < 10; ++i) {
        CParticle* p = NewParticle(m_pos, kRingFlags);
        if (p == nullptr) {
            return;
        }
        p->m_data[0] = m_type;
        p->m_data[1] = 1;
        p->m_data[2] = i;
        p->m_data[3] = 0;
        p->m_rotation = 36.0f * static_cast<float>(i);
        p->m_size = 0.0f;
        p->m_speed = 1.75f;
        // With a duration of 30 this is about -0.029 per tick, so the ring still has half its
        // speed, 0.875, when the time is up. The duration must not be zero here.
        p->m_work[kRingSlow].f = 1.75f / static_cast<float>(m_duration) * -0.5f;
        p->m_work[kRingMaxWidth].f = 12.0f;
        p->m_work[kRingRadius].f = 0.0f;
        p->SetTexture("effect\\ring_yellow.tga");
        m_rings.push_back(p);
    }
}

void CMagnumBreak::InitBursts() {
    // The five latitude bands start at -90, -54, -18, 18 and 54 and span 36 degrees each, so the
    // last one ends at the pole.
    for (int a = -90; a < 90; a += 36) {
        for (int b = 0; b < 360; b += 36) {
            CParticle* p = NewParticle(m_pos, kBurstFlags);
            if (p == nullptr) {
                return;
            }
            p->m_data[0] = m_type;
            p->m_data[1] = 1;
            p->m_data[2] = b;
            p->m_data[3] = a;
            p->m_size = 0.0f;
            p->m_speed = 1.15f;
            p->m_work[kBurstSlow].f = 1.15f / static_cast<float>(m_duration) * -0.5f;
            p->m_work[kSpinStep].f = 3.0f;
            p->m_work[kSpin].f = 0.0f;
            p->SetTexture("effect\\\xB4\xEB\xC6\xF8\xB9\xDF.tga");  // effect\대폭발.tga
            m_bursts.push_back(p);
        }
    }
}

void CMagnumBreak::Process() {
    for (CParticle* p : m_rings) {
        const float v = std::max(p->m_speed + p->m_work[kRingSlow].f, 0.0f);
        // For a ring, m_size is the band's width, which grows with the radius up to 12. Until then
        // the inner radius is 0 and the shape is a full disc; on the eighth tick the radius is
        // about 12.95 and a hole of 0.95 opens.
        p->m_size = std::min(p->m_work[kRingMaxWidth].f, p->m_size + v);
        p->m_speed = v;
        p->m_work[kRingRadius].f += v;
        // Render builds the ring in the XY plane with z at 0; this quarter turn lays it on the
        // floor.
        p->m_transform.MakeRotationX(kHalfPi);
        p->m_alpha = m_effectAlpha;
        ++p->m_age;
    }
    for (CParticle* p : m_bursts) {
        p->m_speed += p->m_work[kBurstSlow].f;
        p->m_size += p->m_speed;
        p->m_work[kSpin].f += p->m_work[kSpinStep].f;
        p->m_alpha = m_effectAlpha;
        ++p->m_age;
    }
    m_effectAlpha = fx::StepAlphaRamp(m_effectAlpha, m_alphaStep, m_frame, m_duration,
                                      static_cast<float>(m_fadeStart), 255.0f);
}

void CMagnumBreak::BuildPatch(CParticle* p) {
    const int a = p->m_data[3];
    const int b = p->m_data[2];
    const int c = static_cast<int>(p->m_work[kSpin].f);
    SpherePoint(p, 0, p->m_size, a, b + c);
    SpherePoint(p, 1, p->m_size, a, b + 36 + c);
    SpherePoint(p, 2, p->m_size, a + 36, b + c);
    SpherePoint(p, 3, p->m_size, a + 36, b + 36 + c);
}

void CMagnumBreak::Render() {
    for (size_t i = 0; i < m_rings.size(); ++i) {
        CParticle* p = m_rings[i];
        const int theta = static_cast<int>(p->m_rotation);
        const float outer = p->m_work[kRingRadius].f;
        const float inner = outer - p->m_size;
        SetCorner(p, 0, inner * Cos(theta), inner * Sin(theta), 0.0f);
        SetCorner(p, 1, inner * Cos(theta + 36), inner * Sin(theta + 36), 0.0f);
        SetCorner(p, 2, outer * Cos(theta), outer * Sin(theta), 0.0f);
        SetCorner(p, 3, outer * Cos(theta + 36), outer * Sin(theta + 36), 0.0f);
        const float t = static_cast<float>(i % 4) * 0.25f;
        p->Draw(SParticleDrawParams{0, 1.0f, 0.0f, t, t + 0.25f, 0, 1});
    }
    for (CParticle* p : m_bursts) {
        BuildPatch(p);
        // Latitude -90 gives 0 and latitude 54 gives 0.8, so five bands and ten columns cover the
        // texture once.
        const float v = static_cast<float>((p->m_data[3] + 90) / 36) * 0.2f;
        const float u = static_cast<float>(p->m_data[2] / 36) * 0.1f;
        p->Draw(SParticleDrawParams{0, v, v + 0.2f, u, u + 0.1f, 0, 1});
    }
}

void CMagnumBreak::ReleaseParticles() {
    for (CParticle* p : m_rings) {
        FreeParticle(p);
    }
    for (CParticle* p : m_bursts) {
        FreeParticle(p);
    }
    m_rings.clear();
    m_bursts.clear();
}
