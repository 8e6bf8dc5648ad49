/*
 * Shapes columns of ribbon once at creation and then animates them through their matrices alone.
 * Init builds the corners at full height; StepSegment derives a height factor from the particle's
 * age, scales y by it and turns the column. The build must go through the segments in rising n,
 * because m_prevBase and m_prevTop carry the edge from one call to the next.
 */
#include "effects/particles/mappillar_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ribbon_segment.h"
#include "foundation/3d_matrix.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kLastSegment = 21;
constexpr int kStopAge = 1000;
// Segment work values.
constexpr int kTilt = 1;      // int, degrees
constexpr int kArc = 2;       // int, degrees
constexpr int kHeightNow = 3; // float, the height factor

} // namespace

CMappillarEffect::CMappillarEffect() : CEffect(247) {}

void CMappillarEffect::Init() {
    for (int k = 0; k < kColumns; ++k) {
        for (int n = 0; n < kSegments; ++n) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                return;
            }
            p->SetTexture("effect\\ring_blue.tga");
            p->m_data[0] = m_type;
            p->m_data[1] = 1;
            p->m_data[2] = n;
            p->m_data[3] = k;
            p->m_alpha = 70;
            p->SetColor(100, 100, 255);
            p->m_work[kArc].i = 360;
            p->m_rotation = 90.0f * static_cast<float>(k);
            p->m_speed = 120.0f;
            p->m_work[kTilt].i = 89;
            p->m_size = 11.0f + 0.5f * static_cast<float>(k);
            // The head start of 30 ticks per column staggers the rise: column 0 waits 200 ticks
            // and column 3 only 110.
            p->m_age = 30 * k;
            BuildPillarSegment(p, n);
            m_particles.push_back(p);
        }
    }
}

void CMappillarEffect::BuildPillarSegment(CParticle* p, int n) {
    // Segment 20 takes the starting azimuth itself, so the last edge of the full circle meets the
    // first one exactly.
    const int az = n == 20 ? WrapDegrees(static_cast<int>(p->m_rotation))
                           : RibbonAzimuth(p->m_work[kArc].i, 20.0f, n, p->m_rotation);
    const float w = p->m_size;
    const float h = p->m_speed;
    const int tilt = WrapDegrees(p->m_work[kTilt].i);
    const float c = CosDeg(az);
    const float s = SinDeg(az);
    const float reach = h * CosDeg(tilt);
    SRibbonEdge edge;
    edge.top = C3dVector{w * c + reach * c, -h * SinDeg(tilt), w * s + reach * s};
    edge.base = C3dVector{w * c, 0.0f, w * s};
    // Segment 0 has no previous edge, so it only stores its own for segment 1.
    if (n >= 1 && n <= 20) {
        SRibbonEdge chain{m_prevBase, m_prevTop};
        BuildRibbonSegment(p, n, edge, &chain);
    }
    m_prevBase = edge.base;
    m_prevTop = edge.top;
}

void CMappillarEffect::StepSegment(CParticle* p) {
    const int age = p->m_age;
    // The height of 120 loses 1 per tick from age 800 and is down to 0 after 120 ticks.
    if (age >= 800) {
        p->m_speed = std::max(p->m_speed - 1.0f, 0.0f);
    }
    float g = 0.0f;
    if (age > 290) {
        g = p->m_speed;
    } else if (age >= 200) {
        // A quarter sine raises the column over ages 200 to 290: 0 at 200, about 85 at 245 and the
        // full 120 at 290, where the branch above takes over without a jump.
        g = SinDeg(age - 200) * p->m_speed;
    }
    g = std::max(g, 0.0f);
    p->m_work[kHeightNow].f = g;
    C3dMatrix scale;
    // At full height the factor is 120 / 100 * 1.1 = 1.32, applied to corners already built 120
    // high.
    scale.MakeScale(1.0f, g / 100.0f * 1.1f, 1.0f);
    p->m_transform.MakeRotationY(DegToRad(WrapDegrees(static_cast<int>(p->m_rotation - static_cast<float>(age)))));
    // The turn is about y and the scale along y, so the order of the two does not change the
    // result.
    p->m_transform.Multiply(p->m_transform, scale);
}

void CMappillarEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        const bool stopped = p->m_data[2] == kLastSegment && p->m_data[3] == kColumns - 1 && p->m_age >= kStopAge;
        if (!stopped) {
            StepSegment(p);
        }
        ++p->m_age;
    }
}

void CMappillarEffect::Render() {
    for (CParticle* p : m_particles) {
        const float n = static_cast<float>(p->m_data[2]);
        // Segment n shows slice n of 21 across the texture; segment 1 covers 0 to 1/21.
        p->RenderQuad(0, 0.0f, 1.0f, (n - 1.0f) / 21.0f, n / 21.0f, 0, 1);
    }
}

void CMappillarEffect::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}
