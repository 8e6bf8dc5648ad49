/*
 * Creates the bands as rows of segments and reshapes them on each tick from the kLooks row of the
 * launch type. Process first lets StepSegment change radius, tilt, turn and alpha, then
 * BuildSegment computes the segment's new edge from those values. The single m_edge is passed
 * along from segment to segment, so m_particles has to stay in the order Init filled it: band by
 * band, segments rising from 0. Alpha also decides the lifetime, since the effect ends when no
 * particle has any left.
 */
#include "effects/particles/volcano_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

// Rows are positional, in the field order of SVolcanoLook. Init and Process both go through
// FindLook, so a new row is enough to give another type its rings.
constexpr SVolcanoLook kLooks[] = {
    {223, "effect\\ring_white.tga", 15.0f, 70, 40, 0.3f, 5.0f, 20, 8, false},
    {225, "effect\\ring_red.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 2, false},
    {236, "effect\\ring_blue.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 2, false},
    {237, "effect\\magic_green.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 2, false},
    {238, "effect\\ring_white.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 2, false},
    {261, "effect\\ring_yellow.tga", 25.0f, 80, 30, 0.1f, 3.0f, 20, 2, false},
    {263, "effect\\ring_yellow.tga", 25.0f, 80, 40, 0.3f, 5.0f, 10, 2, false},
    {773, "effect\\ring_purple.tga", 25.0f, 80, 40, 0.3f, 5.0f, 10, 2, false},
    {886, "effect\\ring_blue.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 5, true},
    {934, "effect\\ring_white.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 5, false},
    {936, "effect\\ring_red.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 5, false},
    {937, "effect\\ring_yellow.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 5, false},
    {938, "effect\\ring_brown.tga", 25.0f, 80, 40, 0.3f, 5.0f, 20, 5, false},
};

// Work values of a segment.
constexpr int kTilt = 1;
constexpr int kArc = 2;

} // namespace

// No row has type -1, so m_type must be set before Init runs or no particles are made.
CVolcanoEffect::CVolcanoEffect() : CEffect(-1) {}

const SVolcanoLook* CVolcanoEffect::FindLook(int type) {
    for (const SVolcanoLook& look : kLooks) {
        if (look.type == type) {
            return &look;
        }
    }
    return nullptr;
}

void CVolcanoEffect::Init() {
    const SVolcanoLook* look = FindLook(m_type);
    if (look == nullptr) {
        return;
    }
    for (int k = 0; k < kBands; ++k) {
        for (int j = 0; j < kSegments; ++j) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->m_data[0] = m_type;
            p->m_data[1] = 1;
            p->m_data[2] = j;
            p->m_data[3] = k;
            // Starting at 1 rather than 0 matters: IsAlive wants an alpha of at least 1, so at 0
            // the effect would count as over before its first tick.
            p->m_alpha = 1;
            p->m_rotation = static_cast<float>(90 * k);
            p->m_work[kArc].i = 360;
            p->m_speed = look->bandHeight;
            p->m_work[kTilt].i = look->startTilt;
            // The bands start nested, with radii 1 to 4, and grow at the same rate, so they stay
            // one unit apart.
            p->m_size = static_cast<float>(k + 1);
            p->m_offset.y = 0.0f;
            if (look->blue) {
                p->SetColor(0, 0, 255);
            }
            p->SetTexture(look->texture);
            p->ResetCorners();
            m_particles.push_back(p);
        }
    }
}

void CVolcanoEffect::Process() {
    const SVolcanoLook* look = FindLook(m_type);
    if (look == nullptr) {
        return;
    }
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        StepSegment(p, *look);
        BuildSegment(p);
        ++p->m_age;
    }
}

void CVolcanoEffect::StepSegment(CParticle* p, const SVolcanoLook& look) {
    p->m_size += look.growth;
    int& tilt = p->m_work[kTilt].i;
    // One degree a tick until the floor: from 80 to 40 takes 40 ticks.
    tilt = tilt > look.lowestTilt ? tilt - 1 : look.lowestTilt;
    p->m_rotation = static_cast<float>(static_cast<int>(p->m_rotation + look.turnStep));
    // Ages 0 to 10 make eleven rising steps, so a rise of 20 takes alpha from 1 to 221. A fall of
    // 2 then needs 111 ticks to reach 0, a fall of 8 only 28.
    if (p->m_age <= kRiseAges) {
        p->m_alpha = std::min(p->m_alpha + look.alphaRise, 255);
    } else {
        p->m_alpha = std::max(0, p->m_alpha - look.alphaFall);
    }
}

void CVolcanoEffect::BuildSegment(CParticle* p) {
    const int j = p->m_data[2];
    // The turn only grows; the azimuth is brought into 0..359 before the tables are read.
    const int a = RibbonAzimuth(p->m_work[kArc].i, 20.0f, j, p->m_rotation);
    const int tilt = WrapDegrees(p->m_work[kTilt].i);
    const float r = p->m_size;
    // The band is 0 high at segment 0, full at 10 and dips just below at 21.
    const float h = SinDeg(9 * j) * p->m_speed;
    // For a band height of 25, segment 5 gets sin 45, about 17.7, and segment 10 the full 25.
    const SRibbonEdge edge = TiltedBandEdge(r, h, a, tilt);
    BuildRibbonSegment(p, j, edge, &m_edge);
}

void CVolcanoEffect::Render() {
    for (CParticle* p : m_particles) {
        if (p->m_data[2] < 1) {
            continue;
        }
        p->m_destBlend = 6;
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
}

void CVolcanoEffect::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}

bool CVolcanoEffect::IsAlive() {
    // An empty list gives false, so a type without a look ends at once.
    return std::any_of(m_particles.begin(), m_particles.end(), [](const CParticle* p) { return p->m_alpha >= 1; });
}
