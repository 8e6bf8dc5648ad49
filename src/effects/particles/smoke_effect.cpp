/*
 * Runs a looping group of sprites whose age drives the whole cycle. StepPuff either restarts a
 * puff through RespawnPuff or moves, spins and fades it. The random heading and speed chosen at a
 * restart stay in the particle, in m_matrix2 and m_frameDelay, until the next one. The number of
 * puffs shown is shared by the group, and Render compares it with each puff's index.
 */
#include "effects/particles/smoke_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/sprite_particle.h"
#include "effects/skill/effect_env.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr int kPuffRenderFlags = 1;
// The puff's sprite and action: "이팩트\굴뚝연기" (code page 949).
constexpr const char* kPuffSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\\xB1\xBC\xB6\xD2\xBF\xAC\xB1\xE2.spr";
constexpr const char* kPuffAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\\xB1\xBC\xB6\xD2\xBF\xAC\xB1\xE2.act";

float Radians(int degrees) { return static_cast<float>(degrees) / 180.0f * kPi; }

} // namespace

CSmokeEffect::CSmokeEffect() : CEffect(44) {}

void CSmokeEffect::Init() {
    for (int i = 0; i < kPuffCount; ++i) {
        CSpriteParticle* puff = NewSpriteParticle(m_pos, kPuffRenderFlags);
        if (puff == nullptr) {
            continue;
        }
        puff->m_data[0] = m_type;
        puff->m_data[1] = i; // the puff's index, against the visible count
        puff->m_data[2] = 0;
        puff->m_data[3] = 1;
        m_puffs.push_back(puff);
    }
}

void CSmokeEffect::Process() {
    for (CSpriteParticle* puff : m_puffs) {
        puff->m_pos = m_pos;
        StepPuff(puff);
        ++puff->m_age;
    }
}

void CSmokeEffect::Render() {
    for (CSpriteParticle* puff : m_puffs) {
        // Puffs above the count are hidden but still stepped, which keeps them in phase with the
        // rest.
        if (puff->m_data[1] < m_visibleCount) {
            puff->Render();
        }
    }
}

void CSmokeEffect::ReleaseParticles() {
    for (CSpriteParticle* puff : m_puffs) {
        FreeParticle(puff);
    }
    m_puffs.clear();
}

void CSmokeEffect::RespawnPuff(CSpriteParticle* puff) {
    puff->SetSprite(kPuffSprite);
    puff->SetAction(kPuffAction);
    puff->m_size = 1.5f;
    puff->m_spinStep = 0.75f;
    // Process adds 1 right after this, so the next step sees age 1 and a cycle lasts 50 ticks.
    puff->m_age = 0;
    // The speed doubles as the frame delay: below 1, a motion step on every draw.
    puff->m_frameDelay = static_cast<float>(3 + fx::Rand() % 3) / 10.0f;
    puff->m_offset = C3dVector{0.0f, 0.0f, 0.0f};
    puff->m_renderFlags = kPuffRenderFlags;
    puff->m_alpha = 255;
    C3dMatrix direction;
    // Tips the z axis by 75 to 104 degrees, which is within 15 degrees of vertical; the turn about
    // y then picks the side it leans to.
    direction.MakeRotationX(Radians(75 + fx::Rand() % 30));
    direction.RotateY(Radians(fx::Rand() % 360));
    puff->m_matrix2 = direction;
    // Drawn again by each puff that restarts, so when several do so in one tick the last draw
    // counts.
    m_visibleCount = static_cast<int>(RandomFloatStep(1.0f, static_cast<float>(m_puffs.size())));
}

void CSmokeEffect::StepPuff(CSpriteParticle* puff) {
    if (puff->m_age >= kRespawnAge) {
        RespawnPuff(puff);
    } else {
        // Along the direction's third row (its translation row is zero).
        const C3dMatrix& direction = puff->m_matrix2;
        const float speed = puff->m_frameDelay;
        puff->m_offset.x += speed * direction.m[2][0] + direction.m[3][0];
        puff->m_offset.y += speed * direction.m[2][1] + direction.m[3][1];
        puff->m_offset.z += speed * direction.m[2][2] + direction.m[3][2];
        puff->m_rotation += puff->m_spinStep;
        // Ages 35 to 49 take off 15 * 15 = 225, so a puff still has alpha 30 when it starts again.
        if (puff->m_age > 34) {
            puff->m_alpha = std::max(0, puff->m_alpha - 15);
        }
    }
    // Relative to the effect, 9 units up (y grows downwards).
    puff->m_transform.MakeTranslation(puff->m_offset.x, puff->m_offset.y - 9.0f, puff->m_offset.z);
}
