/*
 * Animates bands of ribbon segments through state passed along the list. The first segment of a
 * band loads its own values into the m_run fields; those after it add to them and store the
 * result, so a band forms a staggered sweep instead of moving as one piece. This works only while
 * m_bands keeps the order in which InitBands filled it. ShapeSegment then turns the values into an
 * edge, sharing m_edge between calls.
 */
#include "effects/particles/rotate_line_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

// Work values of a band segment.
constexpr int kArc = 2;
constexpr int kTilt = 1;
constexpr int kLift = 3;
constexpr int kWidth = 4;

} // namespace

CRotateLineEffect::CRotateLineEffect() : CEffect(-1) {}

void CRotateLineEffect::Init() { InitBands(false); }

void CRotateLineEffect::InitBands(bool plain) {
    for (int j = 0; j < kBands; ++j) {
        // Drawn once per band so that its segments share one lean, from 80 to 100 degrees.
        const int tilt = 80 + fx::Rand() % 21;
        for (int i = 0; i < kSegmentsPerBand; ++i) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->m_data[2] = i;
            p->m_data[3] = j;
            p->SetTexture("effect\\cloud11.tga");
            p->m_work[kArc].i = 30;
            p->m_rotation = static_cast<float>(90 * j);
            p->m_alpha = plain ? 0 : 50;
            p->m_work[kTilt].i = tilt;
            p->m_size = static_cast<float>(7 - j);
            p->m_work[kLift].f = static_cast<float>(28 - 5 * j);
            p->m_work[kWidth].f = plain ? 0.0f : 3.0f;
            if (!plain && m_type == 986) {
                p->SetColor(50, 50, 50);
                p->m_destBlend = 6;
            } else if (!plain && m_type == 1000) {
                p->SetColor(100, 100, 255);
                p->m_size += 3.0f;
            }
            m_bands.push_back(p);
        }
    }
}

void CRotateLineEffect::Process() {
    for (CParticle* p : m_bands) {
        p->m_pos = m_pos;
        StepSegment(p);
        ++p->m_age;
    }
}

void CRotateLineEffect::StepSegment(CParticle* p) {
    if (p->m_data[2] == 0) {
        m_runAngle = static_cast<int>(p->m_rotation);
        m_runArc = p->m_work[kArc].i;
        m_runAlpha = p->m_alpha;
        m_runRadius = p->m_size;
        m_started = true;
    }
    // Segments met before the first one of index 0 have no running state to take over.
    if (!m_started) {
        return;
    }
    // Added per segment, not per tick: segment 20 ends up 100 degrees ahead of segment 0, while
    // segment 0 itself gains 5 a tick.
    m_runAngle += 5;
    p->m_rotation = static_cast<float>(m_runAngle % 360);
    // On the first tick the arc goes from 30 to 33 for segment 0 and reaches 93 at segment 20.
    m_runArc = std::min(m_runArc + 3, 180);
    p->m_work[kArc].i = m_runArc;
    // Ages 0 to 12 brighten and later ages widen; from 13 to 50 the alpha is left as it is, then
    // it falls.
    if (p->m_age <= 12) {
        ++m_runAlpha;
        p->m_alpha = m_runAlpha;
    } else {
        m_runRadius += 0.1f;
        p->m_size = m_runRadius;
        if (p->m_age > 50) {
            m_runAlpha = std::max(m_runAlpha - 1, 0);
            p->m_alpha = m_runAlpha;
        }
    }
    ShapeSegment(p);
}

void CRotateLineEffect::ShapeSegment(CParticle* p) {
    const int i = p->m_data[2];
    const int d = RibbonAzimuth(p->m_work[kArc].i, 21.0f, i, p->m_rotation);
    const float r = p->m_size;
    const float lift = p->m_work[kLift].f;
    const int tilt = p->m_work[kTilt].i;
    SRibbonEdge edge;
    edge.base = C3dVector{r * CosDeg(d), -lift, r * SinDeg(d)};
    // With lift 28, width 3 and tilt 90 the base lies at y -28 and the top at 3 - 1 - 28 = -26.
    edge.top = C3dVector{CosDeg(d) * (r + CosDeg(tilt)), p->m_work[kWidth].f - SinDeg(tilt) - lift,
                         SinDeg(d) * (r + CosDeg(tilt))};
    BuildRibbonSegment(p, i, edge, &m_edge);
}

void CRotateLineEffect::Render() {
    for (CParticle* p : m_bands) {
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
}

void CRotateLineEffect::ReleaseParticles() {
    for (CParticle* p : m_bands) {
        FreeParticle(p);
    }
    m_bands.clear();
}
