/*
 * Keeps a field of stars drifting around the effect position. Init creates them and Respawn gives
 * each its random values; Process then steps every star, and StepStar calls Respawn again once a
 * star has faded out, so particles are reused rather than freed. The per-star state lives in
 * m_work, where each slot must be read as the same kind, int or float, that Respawn wrote.
 */
#include "effects/particles/star_effect.h"

#include <cstdio>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

// 25 + random 0..199 with a random sign (odd: +, even: -).
float SignedSpread() {
    // The magnitude runs from 25 to 224, so on each axis the band between -25 and 25 stays empty
    // when a star is placed.
    const float magnitude = static_cast<float>(25 + fx::Rand() % 200);
    return fx::Rand() % 2 != 0 ? magnitude : -magnitude;
}

} // namespace

CStarEffect::CStarEffect() : CEffect(945) {}

void CStarEffect::Init() {
    for (int group = 0; group < kGroups; ++group) {
        for (int index = 0; index < kPerGroup; ++index) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                // A failed allocation only makes the field thinner; the loop goes on with the next
                // star.
                continue;
            }
            p->m_data[0] = m_type;
            p->m_data[1] = index;
            p->m_data[2] = group;
            Respawn(p);
            m_particles.push_back(p);
        }
    }
}

void CStarEffect::Respawn(CParticle* p) {
    p->m_age = 0;
    p->m_alpha = 0;
    p->m_work[kAngleX].i = fx::Rand() % 360;
    p->m_work[kTargetX].i = fx::Rand() % 360;
    p->m_work[kAngleZ].i = fx::Rand() % 360;
    p->m_work[kTargetZ].i = fx::Rand() % 360;
    p->m_work[kPicture].i = 1;
    p->m_work[kLife].i = 300 + fx::Rand() % 200;
    p->m_work[kBaseSize].f = static_cast<float>(20 + fx::Rand() % 20);
    p->m_work[kPhase].i = fx::Rand() % 360;
    p->SetTexture("effect\\star01.bmp");
    const float x = SignedSpread();
    const float y = static_cast<float>(80 + fx::Rand() % 10);
    const float z = SignedSpread();
    p->m_offset = C3dVector{x, y, z};
}

void StepStarWalk(int& angle, int& target) {
    if (angle < target) {
        if (angle < 359) {
            ++angle;
        }
        if (angle > target) {
            target = fx::Rand() % angle;
        }
        return;
    }
    // An angle that has reached its target also comes here: it takes one step down and so draws a
    // new target below.
    if (angle > 0) {
        --angle;
    }
    if (angle <= target) {
        // Angle 0 is handled apart because a modulo by zero is undefined. At angle 99 the new
        // target lies between 261 and 359, so the walk turns upwards again.
        target = angle == 0 ? 359 : 359 - fx::Rand() % angle;
    }
}

void CStarEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        StepStar(p);
        ++p->m_age;
    }
}

void CStarEffect::StepStar(CParticle* p) {
    if (p->m_age % 14 == 0) {
        // Pictures run from 1 to 6 and wrap. The first step after Init has age 0, so such a star
        // moves from picture 1 to 2 at once.
        p->m_work[kPicture].i = p->m_work[kPicture].i >= 6 ? 1 : p->m_work[kPicture].i + 1;
        char name[32];
        std::snprintf(name, sizeof(name), "effect\\star%02d.bmp", p->m_work[kPicture].i);
        p->SetTexture(name);
    }
    // Ages 0 to 79 add 3 each, which brings a new star to alpha 240.
    if (p->m_age < 80) {
        p->m_alpha += 3;
    }
    if (p->m_age > p->m_work[kLife].i) {
        // The fade takes 1 a tick, so from 240 it needs 239 ticks before the star is placed anew.
        --p->m_alpha;
        if (p->m_alpha <= 1) {
            Respawn(p);
            p->m_alpha = 0;
        }
    }
    StepStarWalk(p->m_work[kAngleX].i, p->m_work[kTargetX].i);
    StepStarWalk(p->m_work[kAngleZ].i, p->m_work[kTargetZ].i);
    // The sine of the walking angle sets the drift, at most 0.05 units a tick; angles above 180
    // move the star the other way.
    p->m_offset.x += SinDeg(p->m_work[kAngleX].i) * 0.05f;
    p->m_offset.z += SinDeg(p->m_work[kAngleZ].i) * 0.05f;
    // The height is the offset's alone; x and z follow the effect.
    p->m_pos = C3dVector{m_pos.x + p->m_offset.x, p->m_offset.y, m_pos.z + p->m_offset.z};
    p->m_work[kPhase].i = (p->m_work[kPhase].i + 1) % 360;
    // The size swings by 5 percent around its base, so 20 moves between 19 and 21 once in 360
    // ticks.
    p->m_size = p->m_work[kBaseSize].f * (1.0f + 0.05f * SinDeg(p->m_work[kPhase].i));
    C3dMatrix turn;
    turn.MakeRotationX(EffectCameraLatitude() / 180.0f * 3.141592f);
    p->m_transform.MakeScale(p->m_size, p->m_size, 1.0f);
    p->m_transform.Multiply(p->m_transform, turn);
}

void CStarEffect::Render() {
    for (CParticle* p : m_particles) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CStarEffect::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}
