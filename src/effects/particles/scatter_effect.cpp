/*
 * Lets a cloud of sprites sink and fade, each along a fixed random heading. Init draws the random
 * values through SetUpPetal, and StepPetal advances the offset from them each tick without any
 * state shared between petals. Only one launch type is set up.
 */
#include "effects/particles/scatter_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/sprite_particle.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 1;
constexpr int kPetalType = 1002;
constexpr int kLifetime = 300;
constexpr int kDriftWord = 0; // int degrees
constexpr float kDrift = 0.2f;
constexpr float kStartHeight = 40.0f;
constexpr int kFade = 3;

} // namespace

CScatterEffect::CScatterEffect() : CEffect(-1) {}

void CScatterEffect::Init() {
    for (int i = 0; i < kPetalCount; ++i) {
        CSpriteParticle* petal = NewSpriteParticle(m_pos, kRenderFlags);
        if (petal == nullptr) {
            continue;
        }
        petal->m_data[2] = i;
        SetUpPetal(petal);
        m_petals.push_back(petal);
    }
}

void CScatterEffect::SetUpPetal(CSpriteParticle* petal) {
    // Other types keep their petals, but without a sprite, speed or lifetime from here.
    if (m_type != kPetalType) {
        return;
    }
    m_duration = kLifetime;
    petal->SetSprite("\xC0\xCC\xC6\xD1\xC6\xAE\\sakura01.spr"); // "이팩트\sakura01.spr"
    petal->SetAction("\xC0\xCC\xC6\xD1\xC6\xAE\\sakura01.act");
    petal->m_size = static_cast<float>(22 + fx::Rand() % 6) / 70.0f;
    // Gives a sinking speed of 0.3, 0.45 or 0.6 units a tick.
    petal->m_speed = static_cast<float>(2 + fx::Rand() % 3) * 0.15f;
    petal->m_rotation = static_cast<float>(fx::Rand() % 360);
    petal->m_work[kDriftWord].i = fx::Rand() % 360;
    petal->m_offset = C3dVector{0.0f, 0.0f, 0.0f};
    petal->m_alpha = 250;
    petal->m_destBlend = 6;
}

void CScatterEffect::Process() {
    for (CSpriteParticle* petal : m_petals) {
        petal->m_pos = m_pos;
        StepPetal(petal);
        ++petal->m_age;
    }
}

void CScatterEffect::StepPetal(CSpriteParticle* petal) {
    // From 250 the alpha reaches 0 on the 84th step, well before the lifetime of 300 ends.
    petal->m_alpha = std::max(petal->m_alpha - kFade, 0);
    const int drift = petal->m_work[kDriftWord].i;
    petal->m_offset.x += CosDeg(drift) * kDrift;
    petal->m_offset.y += petal->m_speed;
    petal->m_offset.z += SinDeg(drift) * kDrift;
    // The start height goes into the transform alone, so m_offset counts from zero. After 84 steps
    // the slowest petal has sunk about 25 of the 40 units, the fastest about 50.
    petal->m_transform.MakeTranslation(petal->m_offset.x, petal->m_offset.y - kStartHeight, petal->m_offset.z);
}

void CScatterEffect::Render() {
    for (CSpriteParticle* petal : m_petals) {
        petal->Render();
    }
}

void CScatterEffect::ReleaseParticles() {
    for (CSpriteParticle* petal : m_petals) {
        FreeParticle(petal);
    }
    m_petals.clear();
}
