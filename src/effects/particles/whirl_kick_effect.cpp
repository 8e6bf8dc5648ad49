/*
 * Draws spinning ribbons around the owner, adds a funnel of flat squares for kKickType, and turns
 * the owner itself during the first ticks. The two particle kinds move differently: squares keep
 * the corners made in AddFunnel and turn through their transform, while ribbon quads get new
 * corners on each tick. StepRibbon passes the shared m_edge from quad to quad, so m_ribbons must
 * keep its order of layer, strand and quad. For other types m_funnel stays empty and its loops do
 * nothing.
 */
#include "effects/particles/whirl_kick_effect.h"

#include <algorithm>

#include "actors/game_actor.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

// Work values of a funnel square (index m_data[2], group m_data[3], turn m_rotation).
constexpr int kRadius = 3;     // float
constexpr int kHeightBase = 4; // float
constexpr int kHeightStep = 5; // float
// Work values of a ribbon quad (index m_data[2], strand m_data[3], turn m_rotation,
// radius m_size).
constexpr int kHeight = 3;  // float
// These slots overlap the funnel's without a clash, because a particle is either in m_funnel or in
// m_ribbons and is read with that list's layout.
constexpr int kSpacing = 4; // int
constexpr int kTilt = 5;    // int degrees
constexpr int kWidth = 6;   // float

// "effect\T_회오리차기.wav"
constexpr const char* kKickWave = "effect\\T_\xC8\xB8\xBF\xC0\xB8\xAE\xC2\xF7\xB1\xE2.wav";

// Height and radius of a strand by type and layer.
struct SRibbonShape {
    int heightTop;
    int radiusTop;
    int radiusStep;
};

SRibbonShape ShapeOf(int type, int layer) {
    if (type == CWhirlKickEffect::kKickType) {
        return layer == 0 ? SRibbonShape{48, 14, 2} : SRibbonShape{28, 6, 1};
    }
    return layer == 0 ? SRibbonShape{28, 10, 2} : SRibbonShape{18, 5, 1};
}

void SetCorner(CScreenVertex& corner, float x, float y, float z) {
    corner.x = x;
    corner.y = y;
    corner.z = z;
}

} // namespace

CWhirlKickEffect::CWhirlKickEffect() : CEffect(-1) {}

void CWhirlKickEffect::Init() {
    if (m_type == kKickType) {
        AddFunnel();
    }
    AddRibbonLayer(0);
    AddRibbonLayer(1);
    // Set here and not in the constructor, because the duration depends on m_type, which is still
    // -1 there.
    m_duration = m_type == kKickType ? 100 : 60;
}

void CWhirlKickEffect::AddFunnel() {
    for (int i = 0; i < kSquareCount; ++i) {
        CParticle* square = NewParticle(m_pos, kRenderFlags);
        if (square == nullptr) {
            continue;
        }
        square->m_data[0] = m_type;
        square->m_data[2] = i;
        square->m_data[3] = 0;
        square->m_work[kRadius].f = 40.0f;
        square->m_work[kHeightBase].f = 50.0f;
        square->m_work[kHeightStep].f = 5.0f;
        square->m_rotation = static_cast<float>(fx::Rand() % 360);
        square->SetTexture("effect\\storm2.tga");
        square->m_alpha = 0;
        square->m_size = 2.0f;
        square->SetColor(50, 50, 255);
        square->ResetCorners();
        // Square 0 is the highest and widest; each lower one is narrower.
        const float y = static_cast<float>(5 * i - 51);
        // The steps shrink by 0.2 from 2.0, so squares 0 to 3 have a narrowing of 0, 2.0, 3.8 and
        // 5.4. With a size of 2 that gives radii of 40, 36, 32.4 and 29.2.
        float narrowing = 0.0f;
        for (int k = 1; k <= i; ++k) {
            narrowing += 2.2f - 0.2f * static_cast<float>(k);
        }
        const float r = 40.0f - square->m_size * narrowing;
        square->m_work[kRadius].f = r;
        const int a = static_cast<int>(static_cast<float>(45 * i) + square->m_rotation) % 360;
        // Corners go in pairs, not round the square: 0 and 1 form one side, 2 and 3 the opposite
        // one. Listing the angles in rising order would cross the quad over itself.
        const int angles[4] = {a + 270, a + 180, a, a + 90};
        for (int c = 0; c < 4; ++c) {
            const int at = angles[c] % 360;
            SetCorner(square->m_corners[c], CosDeg(at) * r, y, SinDeg(at) * r);
        }
        m_funnel.push_back(square);
    }
}

void CWhirlKickEffect::AddRibbonLayer(int layer) {
    const SRibbonShape shape = ShapeOf(m_type, layer);
    for (int s = 0; s < kStrandCount; ++s) {
        for (int j = 0; j < kQuadsPerStrand; ++j) {
            CParticle* quad = NewParticle(m_pos, kRenderFlags);
            if (quad == nullptr) {
                continue;
            }
            quad->m_data[0] = m_type;
            quad->m_data[2] = j;
            quad->m_data[3] = s;
            quad->m_rotation = static_cast<float>(90 * s);
            quad->SetTexture("effect\\cloud11.tga");
            quad->m_alpha = 0;
            quad->m_work[kSpacing].i = 30;
            // A separate draw per quad, from 80 to 100 degrees, makes the ribbon's upper edge
            // waver slightly inwards and outwards.
            quad->m_work[kTilt].i = 80 + fx::Rand() % 21;
            quad->m_work[kWidth].f = 1.0f;
            // Later strands sit lower and closer in: strand 1 of the kick's layer 0 has height 43
            // and radius 12, against 48 and 14 for strand 0.
            quad->m_work[kHeight].f = static_cast<float>(shape.heightTop - 5 * s);
            quad->m_size = static_cast<float>(shape.radiusTop - shape.radiusStep * s);
            quad->ResetCorners();
            m_ribbons.push_back(quad);
        }
    }
}

void CWhirlKickEffect::ScheduleSounds() {
    if (m_type == kKickType) {
        AddScheduledEvent(EFFECT_EVENT_WAVE, kKickWave, 5, 0.0f);
    }
}

void CWhirlKickEffect::Process() {
    for (CParticle* square : m_funnel) {
        square->m_pos = m_pos;
        StepSquare(square);
        ++square->m_age;
    }
    for (CParticle* quad : m_ribbons) {
        quad->m_pos = m_pos;
        StepRibbon(quad);
        ++quad->m_age;
    }
    SpinOwner();
}

void CWhirlKickEffect::StepSquare(CParticle* square) {
    // Alpha reaches 41 at age 40, holds until 60, then loses one a tick and is down to 2 at age
    // 99.
    if (square->m_age > 60) {
        square->m_alpha = std::max(0, square->m_alpha - 1);
    }
    if (square->m_age <= 40) {
        ++square->m_alpha;
    }
    // The remainder keeps the sign: the turn runs below 0 down to -359.
    const float turn = square->m_rotation - static_cast<float>(3 + fx::Rand() % 3);
    // Each square draws its own step of 3 to 5 degrees, so the squares drift against one another.
    square->m_rotation = static_cast<float>(static_cast<int>(turn) % 360);
    square->m_transform.MakeRotationY(DegreesToRadians(square->m_rotation));
}

void CWhirlKickEffect::StepRibbon(CParticle* quad) {
    quad->m_rotation = static_cast<float>(static_cast<int>(quad->m_rotation + 5.0f) % 360);
    // The strand unrolls: its arc starts at 30 degrees, gains 3 a tick and stops at 180 on the
    // fiftieth.
    quad->m_work[kSpacing].i = std::min(180, quad->m_work[kSpacing].i + 3);
    if (m_type == kKickType) {
        // The kick's ribbons stay faint: alpha reaches 12 at age 11, holds to age 50 and is gone
        // at 62.
        if (quad->m_age > 50) {
            quad->m_alpha = std::max(0, quad->m_alpha - 1);
        }
        if (quad->m_age < 12) {
            ++quad->m_alpha;
        }
    } else if (quad->m_age <= 30) {
        // Ages 0 to 30 bring alpha to 93; the fall then leaves 6 at age 59, the last of the 60
        // ticks.
        quad->m_alpha += 3;
    } else {
        quad->m_alpha = std::max(0, quad->m_alpha - 3);
    }
    if (quad->m_age > 12) {
        quad->m_size += 0.1f;
    }
    const int j = quad->m_data[2];
    const int b = RibbonAzimuth(quad->m_work[kSpacing].i, 20.0f, j, quad->m_rotation);
    const float r = quad->m_size;
    const float height = quad->m_work[kHeight].f;
    const int tilt = quad->m_work[kTilt].i;
    const float width = quad->m_work[kWidth].f;
    // The upper edge is offset by the width along the tilt. At 80 degrees and width 1 it lies
    // about 0.17 further out and 0.98 higher, up being negative y.
    const float reach = r + CosDeg(tilt) * width;
    SRibbonEdge edge;
    edge.base = C3dVector{CosDeg(b) * r, -height, SinDeg(b) * r};
    edge.top = C3dVector{CosDeg(b) * reach, -height - SinDeg(tilt) * width, SinDeg(b) * reach};
    BuildRibbonSegment(quad, j, edge, &m_edge);
}

void CWhirlKickEffect::SpinOwner() {
    if (m_frame >= kSpinTicks) {
        return;
    }
    // Looked up each tick: an owner that is gone is left alone.
    if (CGameActor* owner = FindActorById(m_ownerId)) {
        // Twelve ticks make a full turn. An angle of 350 goes to 380 and wraps to 20, while
        // exactly 360 is left as it is. The owner's angle is changed directly and is not put back
        // when the effect ends.
        owner->m_angle += 30.0f;
        if (owner->m_angle > 360.0f) {
            owner->m_angle -= 360.0f;
        }
    }
}

void CWhirlKickEffect::Render() {
    for (CParticle* square : m_funnel) {
        square->m_destBlend = 2;
        square->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    // Quad 0 of a strand only opens it and is never drawn.
    for (CParticle* quad : m_ribbons) {
        DrawRibbonSegment(quad, quad->m_data[2], -1, 0);
    }
}

void CWhirlKickEffect::ReleaseParticles() {
    for (CParticle* square : m_funnel) {
        FreeParticle(square);
    }
    for (CParticle* quad : m_ribbons) {
        FreeParticle(quad);
    }
    // The pointers are dead after FreeParticle, so both lists are emptied; a second call then
    // frees nothing twice.
    m_funnel.clear();
    m_ribbons.clear();
}
