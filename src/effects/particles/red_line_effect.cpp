/*
 * Draws eight small rings of light with the shared ribbon helpers. InitCircle gives each ring its
 * own place, radius and starting age, and all its segments share them, so a ring moves as one
 * while the rings rise at different times. Process ages each segment and rebuilds its quad from
 * the edge the previous one left in m_edge, which requires the list to stay in creation order.
 * Render then tints and blends by pass.
 */
#include "effects/particles/red_line_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

// Work values of a segment.
constexpr int kTilt = 1;
constexpr int kArc = 2;
constexpr int kBandHeight = 3;
constexpr int kPass = 4;

} // namespace

CRedLineEffect::CRedLineEffect() : CEffect(800) {}

void CRedLineEffect::Init() {
    for (int pass = 0; pass < 2; ++pass) {
        for (int circle = 0; circle < 4; ++circle) {
            InitCircle(pass, circle);
        }
    }
    m_duration = kLifetime;
}

void CRedLineEffect::InitCircle(int pass, int circle) {
    // Starting between 60 and 99 delays the rise, which begins at age 100, by 1 to 40 ticks.
    const int startAge = 60 + fx::Rand() % 40;
    // Between 0.15 and 0.30 units; the centre lies 5 units from the effect position in a random
    // direction.
    const float radius = 0.15f + static_cast<float>(fx::Rand() % 11) * 0.015f;
    const int d = fx::Rand() % 360;
    const C3dVector centre{5.0f * CosDeg(d), 0.0f, 5.0f * SinDeg(d)};
    for (int i = 0; i < kSegments; ++i) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            continue;
        }
        p->SetTexture("effect\\ring_red.tga");
        p->m_data[2] = i;
        p->m_data[3] = circle;
        p->m_work[kArc].i = 360;
        p->m_rotation = static_cast<float>(90 * circle);
        p->m_alpha = 150;
        p->m_work[kBandHeight].f = 120.0f;
        p->m_work[kTilt].i = 90;
        p->m_size = radius;
        p->m_age = startAge;
        p->m_work[kPass].i = pass;
        p->m_offset = centre;
        p->ResetCorners();
        m_lines.push_back(p);
    }
}

void CRedLineEffect::Process() {
    for (CParticle* p : m_lines) {
        p->m_pos = m_pos;
        StepSegment(p);
        ++p->m_age;
    }
}

void CRedLineEffect::StepSegment(CParticle* p) {
    p->m_rotation += 1.0f;
    if (p->m_rotation >= 360.0f) {
        p->m_rotation -= 360.0f;
    }
    // Alpha falls from 150 to 0 in 10 ticks while the height needs 24, so the band is fully faded
    // with 70 of its 120 units still standing.
    if (p->m_age > 124) {
        p->m_alpha = std::max(0, p->m_alpha - 15);
        p->m_work[kBandHeight].f = std::max(0.0f, p->m_work[kBandHeight].f - 5.0f);
    }
    BuildSegment(p);
}

// Zero before age 100, then a quarter sine wave: age 105 gives 30 degrees and half the height, age
// 115 gives 90 degrees and all of it. After that it follows the stored height, which StepSegment
// lowers.
float CRedLineEffect::Rise(const CParticle* p) {
    const float height = p->m_work[kBandHeight].f;
    float rise = 0.0f;
    if (p->m_age > 115) {
        rise = height;
    } else if (p->m_age >= 100) {
        rise = height * SinDeg(WrapDegrees(6 * (p->m_age - 100)));
    }
    return std::max(0.0f, rise);
}

void CRedLineEffect::BuildSegment(CParticle* p) {
    const int i = p->m_data[2];
    // 360 / 20 is 18 degrees per segment, so segment 20 closes the ring and segment 21 lies over
    // segment 1.
    const int a = RibbonAzimuth(p->m_work[kArc].i, 20.0f, i, p->m_rotation);
    const int k = WrapDegrees(p->m_work[kTilt].i);
    // The second pass draws its rings half as wide again.
    const float r = p->m_work[kPass].i == 1 ? p->m_size * 1.5f : p->m_size;
    const float rise = Rise(p);
    SRibbonEdge edge;
    edge.base = C3dVector{p->m_offset.x + r * CosDeg(a), p->m_offset.y, p->m_offset.z + r * SinDeg(a)};
    edge.top = edge.base;
    // At a tilt of 90 the cosine is about 0 and the band goes straight up (-y); a smaller tilt
    // would lean it outward.
    edge.top.Add(C3dVector{CosDeg(a) * CosDeg(k) * rise, -SinDeg(k) * rise, SinDeg(a) * CosDeg(k) * rise});
    BuildRibbonSegment(p, i, edge, &m_edge);
}

void CRedLineEffect::Render() {
    for (CParticle* p : m_lines) {
        if (p->m_data[2] < 1) {
            continue;
        }
        const bool secondPass = p->m_work[kPass].i == 1;
        const int c = secondPass ? 100 : 10;
        p->SetColor(255, c, c);
        p->m_destBlend = secondPass ? 2 : 6;
        // The shift of -1 makes segments 1 to 21 cover the texture exactly from 0 to 1.
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
}

void CRedLineEffect::ReleaseParticles() {
    for (CParticle* p : m_lines) {
        FreeParticle(p);
    }
    m_lines.clear();
}
