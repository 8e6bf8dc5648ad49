/*
 * Builds seven concentric arcs, each a chain of quads that share edges. Init creates the segments
 * band by band, and Process recomputes their corners in that same order, because each segment
 * joins the points the one before it left in m_prevInner and m_prevOuter. The whole shape also
 * turns by one degree a tick about the effect position while its alpha climbs and falls. Render
 * draws the stored corners and skips segment 0, which only opens a chain.
 */
#include "effects/particles/rainbow_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "effects/particles/ribbon_segment.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

// Work values of a segment.
constexpr int kArc = 2;
constexpr int kFacing = 3;

constexpr int kBandColors[CRainbowEffect::kBands][3] = {
    {255, 0, 0}, {255, 126, 0}, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}, {115, 50, 200}, {255, 0, 255},
};

void SetCorner(CScreenVertex& corner, const C3dVector& at) {
    corner.x = at.x;
    corner.y = at.y;
    corner.z = at.z;
}

// Cancels the turn towards the camera that drawing adds, so the shape stays put in the world.
C3dMatrix WorldFixedTurn() {
    C3dMatrix turn;
    turn.MakeRotationY(DegreesToRadians(-EffectCameraLongitude()));
    return turn;
}

} // namespace

CRainbowEffect::CRainbowEffect() : CEffect(410) {}

void CRainbowEffect::Init() {
    // Fixed at launch as the arc's compass direction: a camera longitude of 30 gives 330.
    const int facing = WrapDegrees(360 - static_cast<int>(EffectCameraLongitude()));
    for (int b = 0; b < kBands; ++b) {
        for (int i = 0; i < kSegments; ++i) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->SetTexture("effect\\alpha_center.tga");
            p->m_data[2] = i;
            p->m_data[3] = b;
            p->m_alpha = 0;
            p->m_size = 50.0f;
            p->m_work[kArc].i = 180;
            p->m_rotation = 0.0f;
            p->m_work[kFacing].i = facing;
            p->ResetCorners();
            m_bands.push_back(p);
        }
    }
    m_duration = kLifetime;
}

void CRainbowEffect::Process() {
    // The same for all segments, so it is built once per tick. It must be rebuilt each tick
    // because the camera can turn.
    const C3dMatrix worldTurn = WorldFixedTurn();
    for (CParticle* p : m_bands) {
        p->m_pos = m_pos;
        StepSegment(p, worldTurn);
        ++p->m_age;
    }
}

void CRainbowEffect::StepSegment(CParticle* p, const C3dMatrix& worldTurn) {
    // Ages 0 to 180 add 181 steps, so alpha peaks at 181 and then falls by one a tick.
    if (p->m_age <= 180) {
        p->m_alpha += 1;
    } else if (p->m_age <= 360) {
        p->m_alpha -= 1;
    }
    p->m_alpha = std::clamp(p->m_alpha, 0, 250);
    p->m_rotation += 1.0f;
    p->m_transform = worldTurn;
    BuildSegment(p);
    const int* color = kBandColors[p->m_data[3] % kBands];
    p->SetColor(color[0], color[1], color[2]);
}

// Finds the segment's two points on an upright ellipse. Segments lie 9 degrees apart, so 0 to 20
// span 180 degrees. As -y is up, the arc starts below the effect position and stands fully above
// it when m_rotation reaches 180, close to the alpha peak.
void CRainbowEffect::BuildSegment(CParticle* p) {
    const int i = p->m_data[2];
    const int b = p->m_data[3];
    const int k = WrapDegrees(p->m_work[kFacing].i);
    const int a = WrapDegrees(9 * i + static_cast<int>(p->m_rotation));
    const float g = CosDeg(a) * p->m_size;
    const float l = SinDeg(a) * p->m_size;
    // Inner and outer scale of the band. Band 0 runs from 0.95 to 1.00 and band 1 from 0.90 to
    // 0.95, so neighbouring bands touch without a gap.
    const float m = 1.0f - static_cast<float>(b + 1) * 0.05f;
    const float t = 1.0f - static_cast<float>(b) * 0.05f;
    // The doubled y makes the arc twice as tall as its horizontal radius: 100 against 50 at the
    // outer rim.
    const C3dVector inner{CosDeg(k) * m * g, 2.0f * m * l, SinDeg(k) * m * g};
    const C3dVector outer{CosDeg(k) * t * g, 2.0f * t * l, SinDeg(k) * t * g};
    if (i > 0) {
        SetCorner(p->m_corners[0], inner);
        SetCorner(p->m_corners[1], outer);
        SetCorner(p->m_corners[2], m_prevInner);
        SetCorner(p->m_corners[3], m_prevOuter);
    }
    // Stored after the corners are set, and for segment 0 too, since segment 1 starts from it.
    m_prevInner = inner;
    m_prevOuter = outer;
}

void CRainbowEffect::Render() {
    for (CParticle* p : m_bands) {
        const int i = p->m_data[2];
        if (i < 1) {
            continue;
        }
        // Each quad takes the next 1/21 of the texture along the arc, so the picture runs on
        // across the joints.
        const float vTop = static_cast<float>(i - 1) / 21.0f;
        const float vBottom = static_cast<float>(i) / 21.0f;
        p->RenderQuad(0, vTop, vBottom, 0.0f, 1.0f, 0, 1);
    }
}

void CRainbowEffect::ReleaseParticles() {
    for (CParticle* p : m_bands) {
        FreeParticle(p);
    }
    m_bands.clear();
}
