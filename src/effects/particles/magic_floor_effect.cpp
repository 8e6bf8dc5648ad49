/*
 * Shows six flat spinning quads with two sets of four cloud arcs circling above them. Process
 * steps the two lists by different means: floor quads get a new matrix, while cloud segments get
 * new corners from an edge computed each tick. m_edge is handed from one segment to the next, and
 * the order in m_clouds keeps an arc's segments together. UpdateEmitters overwrites the floor
 * quads' look from the m_info values and leaves the clouds alone.
 */
#include "effects/particles/magic_floor_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

constexpr const char* kFloorTextures[] = {"effect\\hero_011.tga", "effect\\hero_001.tga", "effect\\hero_021.tga",
                                          "effect\\hero_002.tga", "effect\\hero_031.tga", "effect\\hero_003.tga"};

// Degrees a floor quad turns per tick, by quad index.
constexpr int kSpin[] = {1, 1, 2, 2, -1, -1};

void SetData(CParticle* p, int type, int n, int k) {
    p->m_data[0] = type;
    p->m_data[1] = 1;
    p->m_data[2] = n;
    p->m_data[3] = k;
}

} // namespace

CMagicFloorEffect::CMagicFloorEffect() : CEffect(1025) {}

void CMagicFloorEffect::Init() {
    InitFloorQuads();
    InitCloudArcs(0);
    InitCloudArcs(1);
}

void CMagicFloorEffect::InitFloorQuads() {
    for (int n = 0; n < 6; ++n) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            continue;
        }
        p->SetTexture(kFloorTextures[n]);
        SetData(p, m_type, n, 0);
        p->m_alpha = 255;
        p->m_rotation = 0.0f;
        p->m_work[1].i = 0;
        p->m_size = 30.0f;
        p->ResetCorners();
        m_floorQuads.push_back(p);
    }
}

void CMagicFloorEffect::InitCloudArcs(int set) {
    for (int k = 0; k < 4; ++k) {
        // One random start turn for the whole arc; drawn per segment, it would tear the arc apart.
        const int azimuth = fx::Rand() % 360;
        for (int n = 0; n < kSegmentsPerArc; ++n) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->SetTexture("effect\\cloud11.tga");
            SetData(p, m_type, n, k);
            p->m_alpha = 200;
            p->m_work[2].i = 30;
            p->m_rotation = static_cast<float>(azimuth);
            // Drawn per segment, 80 to 100 degrees, so the ribbon's upper edge leans unevenly in
            // and out.
            p->m_work[1].i = 80 + fx::Rand() % 21;
            p->m_work[3].f = 1.0f;
            p->SetColor(255, 100, 100);
            // m_speed holds the arc's height: 48, 43, 38, 33 in set 0 at radius 11, and 28, 23,
            // 18, 13 in set 1 at radius 22.
            p->m_speed = static_cast<float>((set == 0 ? 48 : 28) - 5 * k);
            p->m_size = set == 0 ? 11.0f : 22.0f;
            p->ResetCorners();
            m_clouds.push_back(p);
        }
    }
}

void CMagicFloorEffect::Process() {
    for (CParticle* p : m_floorQuads) {
        p->m_pos = m_pos;
        StepFloorQuad(p);
        ++p->m_age;
    }
    for (CParticle* p : m_clouds) {
        p->m_pos = m_pos;
        StepCloud(p);
        ++p->m_age;
    }
}

void CMagicFloorEffect::StepFloorQuad(CParticle* p) {
    const int n = p->m_data[2];
    // The range check keeps a stray index out of kSpin; such a quad stands still.
    const int spin = n >= 0 && n < 6 ? kSpin[n] : 0;
    const int angle = WrapDegrees(static_cast<int>(p->m_rotation + static_cast<float>(spin)));
    p->m_rotation = static_cast<float>(angle);
    p->m_transform.MakeScale(p->m_size, p->m_size, 1.0f);
    p->m_transform.RotateZ(DegreesToRadians(static_cast<float>(angle)));
    p->m_transform.RotateX(1.5707963f);
}

void CMagicFloorEffect::StepCloud(CParticle* p) {
    p->m_rotation = static_cast<float>(static_cast<int>(p->m_rotation + 5.0f) % 360);
    // Grows from 30 to 180 in 50 ticks and then stays.
    p->m_work[2].i = std::min(p->m_work[2].i + 3, 180);
    // The fade repeats every 300 ticks: 51 at c = 0, up to 62 at c = 11, held to c = 100, then
    // down to 0 at c = 162 and invisible until the next cycle.
    const int c = p->m_age % 300;
    if (c == 0) {
        p->m_alpha = 51;
    } else if (c <= 11) {
        ++p->m_alpha;
    } else if (c > 100) {
        p->m_alpha = std::max(p->m_alpha - 1, 0);
    }
    const int n = p->m_data[2];
    const int az = RibbonAzimuth(p->m_work[2].i, 20.0f, n, p->m_rotation);
    const int tilt = p->m_work[1].i;
    const float r = p->m_work[3].f;
    const float w = p->m_size;
    const float height = p->m_speed;
    SRibbonEdge edge;
    // The top sits r along the tilt from the base. With r = 1 and tilt 80 it is about 0.98 higher
    // and 0.17 further out; at tilt 100 it leans in by as much.
    edge.top = C3dVector{w * CosDeg(az) + r * CosDeg(tilt) * CosDeg(az), -height - r * SinDeg(tilt),
                         w * SinDeg(az) + r * CosDeg(tilt) * SinDeg(az)};
    edge.base = C3dVector{w * CosDeg(az), -height, w * SinDeg(az)};
    BuildRibbonSegment(p, n, edge, &m_edge);
}

void CMagicFloorEffect::Render() {
    for (CParticle* p : m_floorQuads) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    for (CParticle* p : m_clouds) {
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
}

void CMagicFloorEffect::ReleaseParticles() {
    for (CParticle* p : m_floorQuads) {
        FreeParticle(p);
    }
    for (CParticle* p : m_clouds) {
        FreeParticle(p);
    }
    m_floorQuads.clear();
    m_clouds.clear();
}

void CMagicFloorEffect::UpdateEmitters() {
    for (CParticle* p : m_floorQuads) {
        p->m_renderFlags = kRenderFlags;
        p->m_pos = m_pos;
        p->m_size = m_info42;
        // The quads all take the same turn here and spin apart again in later ticks.
        p->m_rotation = static_cast<float>(m_info17);
        // Floor quads are made with m_data[3] = 0, so the product is 0 for any finite m_info18.
        p->m_work[1].i = static_cast<int>(static_cast<float>(p->m_data[3]) * m_info18);
        p->m_alpha = m_info19;
        p->m_srcBlend = 5;
        p->m_destBlend = 7;
        p->ResetCorners();
        p->m_age = 0;
    }
}
