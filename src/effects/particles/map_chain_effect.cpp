/*
 * Draws upright rings out of short ribbon segments that share one centre and differ in heading.
 * Init creates the segments ring by ring and arc by arc with n rising, and Process rebuilds their
 * corners in that same order. The order matters because m_edge is handed from one segment to the
 * next. UpdateFacing has to run before the segments are stepped, since they copy its matrix.
 */
#include "effects/particles/map_chain_effect.h"

#include <algorithm>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 5;
// Arcs from this one on blend 5/7 and pulse.
constexpr int kFirstPulsingArc = 6;

} // namespace

CMapChainEffect::CMapChainEffect() : CEffect(1024) {}

void CMapChainEffect::Init() {
    for (const int heading : {25, 50, 95, 120, 165}) {
        InitChainRing(heading);
    }
}

void CMapChainEffect::InitChainRing(int heading) {
    for (int k = 0; k < kArcsPerRing; ++k) {
        // Arcs k and k + 6 start at the same azimuth, so a ring is two layers of six 60 degree
        // arcs, the second laid over the first.
        const float azimuth = static_cast<float>(60 * (k % 6));
        for (int n = 0; n < kSegmentsPerArc; ++n) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->m_data[0] = m_type;
            p->m_data[1] = 1;
            p->m_data[2] = n;
            p->m_data[3] = k;
            // m_speed holds half the ribbon's width here and m_size the ring's radius; the turning
            // speed is work value 4, in degrees per tick.
            p->m_speed = 10.0f;
            p->m_size = 14.0f;
            p->m_rotation = azimuth;
            p->m_work[1].i = heading;
            p->m_alpha = 255;
            p->m_work[2].i = 60;
            p->m_work[3].f = -14.0f;
            p->m_work[4].f = 1.0f;
            if (k >= kFirstPulsingArc) {
                p->m_srcBlend = 5;
                p->m_destBlend = 7;
            } else {
                p->m_destBlend = 6;
            }
            p->ResetCorners();
            p->SetTexture("effect\\hero_005.tga");
            m_particles.push_back(p);
        }
    }
}

void CMapChainEffect::Process() {
    UpdateFacing();
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        StepSegment(p);
        ++p->m_age;
    }
}

void CMapChainEffect::StepSegment(CParticle* p) {
    p->m_rotation += p->m_work[4].f;
    if (p->m_rotation >= 360.0f) {
        p->m_rotation -= 360.0f;
    }
    if (p->m_data[3] >= kFirstPulsingArc) {
        // Alpha starts at 255 and the clamp holds it there up to tick 250 of the cycle. It then
        // loses 3 a tick, reaches 0 after 85 ticks and stays there until the next cycle of 600
        // lifts it again.
        const int c = p->m_age % 600;
        p->m_alpha = std::clamp(p->m_alpha + (c <= 250 ? 3 : -3), 0, 255);
    }
    p->m_transform = m_facing;
    const int n = p->m_data[2];
    const int az = RibbonAzimuth(p->m_work[2].i, 20.0f, n, p->m_rotation);
    const int t = p->m_work[1].i;
    const float w = p->m_size;
    const float half = p->m_speed;
    const float y = w * SinDeg(az) + p->m_work[3].f;
    SRibbonEdge edge;
    // The ring's point lies w * cos(az) along the heading, and the two edges are moved by half to
    // either side at right angles to it. With radius 14 and work value 3 at -14, y runs from -28
    // to 0.
    edge.top =
        C3dVector{w * SinDeg(t) * CosDeg(az) - half * CosDeg(t), y, w * CosDeg(t) * CosDeg(az) + half * SinDeg(t)};
    edge.base =
        C3dVector{w * SinDeg(t) * CosDeg(az) + half * CosDeg(t), y, w * CosDeg(t) * CosDeg(az) - half * SinDeg(t)};
    BuildRibbonSegment(p, n, edge, &m_edge);
}

void CMapChainEffect::UpdateFacing() {
    const CView* camera = GetEffectCamera();
    m_facing.MakeRotationY(-DegreesToRadians(camera != nullptr ? camera->longitude : 0.0f));
}

void CMapChainEffect::Render() {
    for (CParticle* p : m_particles) {
        const int n = p->m_data[2];
        // Segment 0 only supplies the starting edge of its arc and has no quad of its own.
        if (n < 1) {
            continue;
        }
        // UpdateEmitters gives all segments destination blend 7; this puts the steady arcs back to
        // 6 before they are drawn.
        if (p->m_data[3] < kFirstPulsingArc) {
            p->m_destBlend = 6;
        }
        DrawRibbonSegment(p, n, -1, 1);
    }
}

void CMapChainEffect::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}

void CMapChainEffect::UpdateEmitters() {
    for (CParticle* p : m_particles) {
        p->m_renderFlags = kRenderFlags;
        p->m_pos = m_pos;
        p->m_speed = m_info16;
        p->m_size = m_info42;
        p->m_alpha = m_info19;
        p->m_work[3].f = m_info21to41[0];
        p->m_work[4].f = m_info21to41[1];
        p->m_srcBlend = 5;
        p->m_destBlend = 7;
        p->ResetCorners();
        // A zero age restarts the pulse cycle. Headings, arc spans and the current turn are left
        // as they were.
        p->m_age = 0;
    }
}
