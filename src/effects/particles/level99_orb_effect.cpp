/*
 * Runs sixteen orbs through a loop of waiting, rising and fading. Each particle's m_data pair
 * picks its own entry in m_offsets, the orb's place relative to the effect, which Respawn fills
 * and StepOrb advances. y decreases upwards, so positive offsets lie below the position, where
 * orbs stay invisible. Process has to call UpdateFacing before the orbs step, because StepOrb
 * reads the shared m_facing.
 */
#include "effects/particles/level99_orb_effect.h"

#include <cstdlib>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ribbon_segment.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr SLevel99OrbLook kOrb1Look{976, 5, "effect\\whitelight.tga", 1.8f, true, false};
constexpr SLevel99OrbLook kOrb2Look{977, 13, "effect\\freezing_circle.bmp", 0.55f, false, true};

// Wander angle and target in the particle's work values.
constexpr int kAngle1 = 1;
constexpr int kAngle2 = 2;
constexpr int kTarget1 = 3;
constexpr int kTarget2 = 4;

// One step of a wander angle towards its target; a target within reach is replaced.
void Wander(UParticleValue& angle, UParticleValue& target) {
    const int a = static_cast<int>(angle.f);
    int t = static_cast<int>(target.f);
    const int d = t - a;
    // Steps are +3 up and -2 down. From 100 with target 102 the angle becomes 103 and the new
    // target falls in 0 to 99; from 100 with target 100 it becomes 98 and the new target falls in
    // 260 to 359.
    angle.f = static_cast<float>(d > 0 ? a + 3 : a - 2);
    if (std::abs(d) < 3) {
        if (d > 0) {
            // The check for 0 avoids a remainder by zero.
            t = a == 0 ? 0 : fx::Rand() % a;
        } else {
            t = a == 0 ? 359 : 359 - fx::Rand() % a;
        }
        target.f = static_cast<float>(t);
    }
}

// The angle steps a little past the table's ends (-2 to 361): read it within 0..359.
float WanderSine(float angle) { return SinDeg(WrapDegrees(static_cast<int>(angle))); }

} // namespace

// m_look is a reference, so the look passed in must outlive the effect; both twins pass constants
// with static lifetime.
CLevel99OrbEffect::CLevel99OrbEffect(const SLevel99OrbLook& look) : CEffect(look.baseType), m_look(look) {}

CLevel99Orb1Effect::CLevel99Orb1Effect() : CLevel99OrbEffect(kOrb1Look) {}

CLevel99Orb2Effect::CLevel99Orb2Effect() : CLevel99OrbEffect(kOrb2Look) {}

void CLevel99OrbEffect::Init() {
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < 4; ++i) {
            CParticle* p = NewParticle(m_pos, m_look.renderFlags);
            if (p == nullptr) {
                continue;
            }
            p->SetTexture(m_look.texture);
            p->m_data[2] = i;
            p->m_data[3] = g;
            p->m_speed = kRiseSpeed;
            p->m_size = m_look.size;
            if (m_look.tinted) {
                p->SetColor(80, 80, 255);
            }
            Respawn(p, m_offsets[i + 4 * g]);
            m_orbs.push_back(p);
        }
    }
}

void CLevel99OrbEffect::Respawn(CParticle* p, C3dVector& offset) {
    p->m_alpha = 0;
    // A random depth of 0 to 99 staggers the orbs: at 0.15 a tick, one starting at 60 needs about
    // 400 ticks to reach 0 and show.
    offset = C3dVector{0.0f, static_cast<float>(fx::Rand() % 100), 0.0f};
    for (const int slot : {kAngle1, kAngle2, kTarget1, kTarget2}) {
        p->m_work[slot].f = static_cast<float>(fx::Rand() % 360);
    }
}

void CLevel99OrbEffect::Process() {
    UpdateFacing();
    for (CParticle* p : m_orbs) {
        p->m_pos = m_pos;
        StepOrb(p);
        ++p->m_age;
    }
}

void CLevel99OrbEffect::StepOrb(CParticle* p) {
    C3dVector& offset = m_offsets[(p->m_data[2] + 4 * p->m_data[3]) % kOrbCount];
    const float rise = p->m_speed;
    if (offset.y < 0.0f) {
        if (offset.y < -30.0f) {
            Respawn(p, offset);
        } else {
            Wander(p->m_work[kAngle1], p->m_work[kTarget1]);
            Wander(p->m_work[kAngle2], p->m_work[kTarget2]);
            offset.x += WanderSine(p->m_work[kAngle1].f) * rise;
            offset.z += WanderSine(p->m_work[kAngle2].f) * rise;
            // The orb is opaque up to -20, then loses 4 alpha a tick. It reaches 0 after 64 ticks,
            // just before the roughly 67 ticks it takes to get to -30, so the respawn shows no
            // jump.
            if (offset.y >= -20.0f) {
                p->m_alpha = 255;
            } else {
                p->m_alpha = p->m_alpha > 4 ? p->m_alpha - 4 : 0;
            }
        }
    }
    offset.y -= rise;
    p->m_transform.MakeScale(p->m_size, p->m_size, 1.0f);
    p->m_transform.Multiply(p->m_transform, m_facing);
    // Translating last keeps the offset neither scaled nor turned by the facing.
    p->m_transform.Translate(offset);
}

void CLevel99OrbEffect::UpdateFacing() {
    const CView* camera = GetEffectCamera();
    // Without a camera the latitude counts as 0.
    const float latitude = DegreesToRadians(camera != nullptr ? camera->latitude : 0.0f);
    if (m_look.upsideDown) {
        m_facing.MakeRotationX(3.141592f);
        m_facing.RotateX(latitude);
    } else {
        m_facing.MakeRotationX(latitude);
    }
}

void CLevel99OrbEffect::Render() {
    // Twice: the second pass doubles the glow under additive blending.
    for (CParticle* p : m_orbs) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CLevel99OrbEffect::ReleaseParticles() {
    for (CParticle* p : m_orbs) {
        FreeParticle(p);
    }
    m_orbs.clear();
}
