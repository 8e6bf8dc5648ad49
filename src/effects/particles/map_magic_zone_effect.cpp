/*
 * Keeps a group of flat squares and tilted ring bands around the effect position for as long as
 * the owner lives. Init fills three lists, and Process moves their particles to the current
 * position, ages them and rebuilds their corners. One matrix computed per tick is shared by all of
 * them, so the shapes hold their place while the camera turns. The ring segments also share m_edge
 * and must be stepped in creation order.
 */
#include "effects/particles/map_magic_zone_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

// Work values of a particle.
constexpr int kTilt = 1;
constexpr int kArc = 2;
constexpr int kPhase = 3;
constexpr int kLift = 4;
constexpr int kBandHeight = 5;

// Cancels the turn towards the camera that drawing adds, so the shape stays put in the world.
C3dMatrix WorldFixedTurn() {
    C3dMatrix turn;
    turn.MakeRotationY(DegreesToRadians(-EffectCameraLongitude()));
    return turn;
}

// The pulsing radius of a circle or sparkle quad.
float PulseRadius(const CParticle* p) {
    // The sine term runs from 0 to 2, so the radius stays between 0.8 and 1.0 of the size: 36.8 to
    // 46 for a sparkle. Circles keep phase 0, which gives them a steady 0.9, or 27 for size 30.
    return p->m_size * 0.8f + (SinDeg(WrapDegrees(p->m_work[kPhase].i)) + 1.0f) * p->m_size * 0.1f;
}

// Corners 0, 1, 3 and 2 at the angle and a quarter turn on each, at the lift's height.
void SetSquare(CParticle* p, int angle, float radius) {
    // Corners are stored row by row, so walking around the square visits 3 before 2. Plain order
    // would cross the quad over itself.
    static constexpr int kCornerAt[4] = {0, 1, 3, 2};
    const float lift = p->m_work[kLift].f;
    for (int q = 0; q < 4; ++q) {
        const int a = WrapDegrees(angle + 90 * q);
        CScreenVertex& corner = p->m_corners[kCornerAt[q]];
        corner.x = radius * CosDeg(a);
        corner.y = lift;
        corner.z = radius * SinDeg(a);
    }
}

} // namespace

CMapMagicZoneEffect::CMapMagicZoneEffect() : CEffect(650) {}

CParticle* CMapMagicZoneEffect::NewQuad(const char* texture, int index, float size, int phase, float turn, int alpha,
                                        float lift) {
    CParticle* p = NewParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return nullptr;
    }
    p->SetTexture(texture);
    p->m_data[2] = index;
    p->m_size = size;
    p->m_work[kPhase].i = phase;
    p->m_rotation = turn;
    p->m_alpha = alpha;
    p->m_work[kLift].f = lift;
    p->ResetCorners();
    return p;
}

void CMapMagicZoneEffect::Init() {
    // The two circles get different lifts, -0.5 and -0.4, so they do not lie in one plane.
    if (CParticle* p = NewQuad("effect\\mjin2.tga", 0, 30.0f, 0, 0.0f, 200, -0.5f)) {
        m_circles.push_back(p);
    }
    if (CParticle* p = NewQuad("effect\\mjin.tga", 0, 30.0f, 0, 45.0f, 50, -0.4f)) {
        m_circles.push_back(p);
    }
    for (int j = 0; j < 2; ++j) {
        // The phases 0 and 180 make the two sparkles pulse against each other: one is at its
        // widest when the other is at its narrowest.
        if (CParticle* p = NewQuad("effect\\pikapika2.bmp", j, 46.0f, 180 * j, 0.0f, 25, -1.0f)) {
            m_sparkles.push_back(p);
        }
    }
    for (int j = 0; j < kRings; ++j) {
        for (int i = 0; i < kSegments; ++i) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->SetTexture("effect\\ring_blue.tga");
            p->m_data[2] = i;
            p->m_data[3] = j;
            p->m_alpha = 50;
            p->SetColor(100, 100, 255);
            // From ring to ring the start turn grows by 90 degrees, the tilt falls from 55 to 50
            // to 45, the band height from 15 to 13 to 11, and the radius grows by 0.2.
            p->m_rotation = static_cast<float>(90 * j);
            p->m_work[kArc].i = 315;
            p->m_work[kTilt].i = 55 - 5 * j;
            p->m_work[kBandHeight].f = static_cast<float>(15 - 2 * j);
            p->m_size = 12.9f + 0.2f * static_cast<float>(j);
            p->ResetCorners();
            m_rings.push_back(p);
        }
    }
}

void CMapMagicZoneEffect::Process() {
    const C3dMatrix worldTurn = WorldFixedTurn();
    for (CParticle* p : m_circles) {
        p->m_pos = m_pos;
        ++p->m_age;
        StepCircle(p, worldTurn);
    }
    for (CParticle* p : m_sparkles) {
        p->m_pos = m_pos;
        ++p->m_age;
        StepSparkle(p, worldTurn);
    }
    for (CParticle* p : m_rings) {
        p->m_pos = m_pos;
        ++p->m_age;
        StepRing(p, worldTurn);
    }
}

void CMapMagicZoneEffect::StepCircle(CParticle* p, const C3dMatrix& worldTurn) {
    // The turn is one degree per tick, kept as a whole number in 0..359, so 359 is followed by 0.
    p->m_rotation = static_cast<float>(WrapDegrees(static_cast<int>(p->m_rotation + 1.0f)));
    SetSquare(p, static_cast<int>(p->m_rotation), PulseRadius(p));
    p->m_transform = worldTurn;
}

void CMapMagicZoneEffect::StepSparkle(CParticle* p, const C3dMatrix& worldTurn) {
    // Three degrees per tick make one pulse last 120 ticks. The square itself does not turn; the
    // second sparkle is just set 23 degrees off the first.
    p->m_work[kPhase].i = WrapDegrees(p->m_work[kPhase].i + 3);
    SetSquare(p, 23 * p->m_data[2], PulseRadius(p));
    p->m_transform = worldTurn;
}

void CMapMagicZoneEffect::StepRing(CParticle* p, const C3dMatrix& worldTurn) {
    // The ring index is added to the step, so rings 0, 1 and 2 turn 3, 4 and 5 degrees per tick
    // and drift apart.
    p->m_rotation = static_cast<float>(static_cast<int>(static_cast<float>(p->m_data[3]) + p->m_rotation + 3.0f));
    p->m_transform = worldTurn;
    BuildSegment(p);
}

void CMapMagicZoneEffect::BuildSegment(CParticle* p) {
    const int i = p->m_data[2];
    // The turn only grows; the azimuth is brought into 0..359 before the tables are read.
    const int a = RibbonAzimuth(p->m_work[kArc].i, 20.0f, i, p->m_rotation);
    // The band's height follows a half sine along the arc: 0 at segment 0, about 10.6 at segment 5
    // of ring 0, the full 15 at segment 10 and 0 again at segment 20. This tapers the ribbon
    // towards its ends.
    const float h = SinDeg(9 * i) * p->m_work[kBandHeight].f;
    const int k = WrapDegrees(p->m_work[kTilt].i);
    const float r = p->m_size;
    const SRibbonEdge edge = TiltedBandEdge(r, h, a, k);
    BuildRibbonSegment(p, i, edge, &m_edge);
}

void CMapMagicZoneEffect::Render() {
    for (CParticle* p : m_circles) {
        p->m_destBlend = 6;
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    for (CParticle* p : m_sparkles) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    for (CParticle* p : m_rings) {
        // Segment 0 has no earlier edge to join, so it is stepped for its edge but not drawn.
        if (p->m_data[2] < 1) {
            continue;
        }
        p->m_destBlend = 6;
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
}

void CMapMagicZoneEffect::ReleaseParticles() {
    for (std::vector<CParticle*>* list : {&m_circles, &m_sparkles, &m_rings}) {
        for (CParticle* p : *list) {
            FreeParticle(p);
        }
        list->clear();
    }
}
