#include "effects/particles/cherry_blossom_effect.h"

#include <cstdlib>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "effects/particles/ribbon_segment.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr float kHalfTurn = 3.1415925f;

// Sway angles and their targets in the petal's work values (degrees, float).
constexpr int kSwayA = 3;
constexpr int kSwayB = 4;
constexpr int kTargetA = 5;
constexpr int kTargetB = 6;

// One sway step of an angle towards its target; a target within reach is replaced.
void Sway(UParticleValue& current, UParticleValue& target) {
    const int c = static_cast<int>(current.f);
    const int g = static_cast<int>(target.f);
    const int d = g - c;
    current.f = static_cast<float>(d > 0 ? c + 3 : c - 2);
    if (std::abs(d) < 3) {
        // No draw for an angle of 0; a negative remainder counts as 0.
        int r = c != 0 ? fx::Rand() % c : 0;
        r = r < 0 ? 0 : r;
        target.f = static_cast<float>(d > 0 ? r : 359 - r);
    }
}

// A step can leave an angle at -1 or 361 for a tick: the sine is read within 0..359.
float SwaySine(float angle) { return SinDeg(WrapDegrees(static_cast<int>(angle))); }

// A new start: a random distance before the band, new angles, unseen.
void Restart(CParticle* petal, C3dVector& offset) {
    offset = C3dVector{0.0f, static_cast<float>(fx::Rand() % 100), 0.0f};
    for (const int slot : {kSwayA, kSwayB, kTargetA, kTargetB}) {
        petal->m_work[slot].f = static_cast<float>(fx::Rand() % 360);
    }
}

} // namespace

CCherryBlossomEffect::CCherryBlossomEffect() : CEffect(1013) {}

void CCherryBlossomEffect::Init() {
    for (int k = 0; k < 4; ++k) {
        for (int n = 0; n < 4; ++n) {
            CParticle* petal = NewParticle(m_pos, kRenderFlags);
            if (petal == nullptr) {
                continue;
            }
            petal->SetTexture("effect\\cherry_circle.bmp");
            petal->m_data[0] = m_type;
            petal->m_data[1] = 2;
            petal->m_data[2] = n;
            petal->m_data[3] = k;
            petal->m_speed = kDriftSpeed;
            petal->m_size = 0.55f;
            petal->m_alpha = 0;
            Restart(petal, m_petalOffsets[n + 4 * k]);
            m_particles.push_back(petal);
        }
    }
}

void CCherryBlossomEffect::Process() {
    for (CParticle* petal : m_particles) {
        petal->m_pos = m_pos;
        StepPetal(petal);
        ++petal->m_age;
    }
}

void CCherryBlossomEffect::StepPetal(CParticle* petal) {
    C3dVector& offset = m_petalOffsets[(petal->m_data[2] + 4 * petal->m_data[3]) % kPetalCount];
    const float f = petal->m_speed;
    if (offset.y < -30.0f) {
        Restart(petal, offset);
        petal->m_alpha = 0;
    } else if (offset.y < 0.0f) {
        Sway(petal->m_work[kSwayA], petal->m_work[kTargetA]);
        Sway(petal->m_work[kSwayB], petal->m_work[kTargetB]);
        offset.x += SwaySine(petal->m_work[kSwayA].f) * f;
        offset.z += SwaySine(petal->m_work[kSwayB].f) * f;
        if (offset.y < -20.0f) {
            petal->m_alpha = petal->m_alpha > 4 ? petal->m_alpha - 4 : 0;
        } else {
            petal->m_alpha = 255;
        }
    }
    offset.y -= f;
    C3dMatrix facing;
    facing.MakeRotationX(kHalfTurn);
    facing.RotateX(DegreesToRadians(EffectCameraLatitude()));
    petal->m_transform.MakeScale(petal->m_size, petal->m_size, 1.0f);
    petal->m_transform.Multiply(petal->m_transform, facing);
    petal->m_transform.Translate(offset);
}

void CCherryBlossomEffect::Render() {
    // Twice: the second pass doubles the petal under additive blending.
    for (CParticle* petal : m_particles) {
        petal->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        petal->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CCherryBlossomEffect::ReleaseParticles() {
    for (CParticle* petal : m_particles) {
        FreeParticle(petal);
    }
    m_particles.clear();
}
