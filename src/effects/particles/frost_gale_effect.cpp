/*
 * Throws out two ice quads that travel for three ticks and then hang in place. Init gives them a
 * random offset, size and direction, Process moves the offset and rebuilds the transform, and
 * Render draws the result. With reduced effects Init creates nothing, and the other methods simply
 * run over an empty list.
 */
#include "effects/particles/frost_gale_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 1;

} // namespace

CFrostGaleEffect::CFrostGaleEffect() : CEffect(89) {}

void CFrostGaleEffect::Init() {
    if (fx::ReducedEffects() != 0) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            continue;
        }
        p->m_data[0] = m_type;
        p->m_data[1] = i;
        p->m_data[2] = 0;
        p->m_data[3] = 1;
        SetUpShard(p);
        m_particles.push_back(p);
    }
}

// The shard's direction lives in m_matrix2.
void CFrostGaleEffect::SetUpShard(CParticle* p) {
    p->SetTexture("effect\\ice.tga");
    p->m_alpha = 250;
    const int bearing = fx::Rand() % 360;
    const float distance = static_cast<float>(3 + fx::Rand() % 25);
    // The bearing places the shard 3 to 27 units away horizontally, at a fixed y of 20.
    p->m_offset = C3dVector{SinDeg(bearing) * distance, 20.0f, -CosDeg(bearing) * distance};
    p->m_speed = 1.5f;
    p->m_size = static_cast<float>(400 + fx::Rand() % 100) / 100.0f;
    // 1.745329 radians is 100 degrees, which turns the z axis mostly onto y; the random turn about
    // y then picks the side it leans to.
    p->m_matrix2.MakeRotationX(1.7453290f);
    p->m_matrix2.RotateY(static_cast<float>(fx::Rand() % 360) / 180.0f * 3.141592f);
}

void CFrostGaleEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        StepShard(p);
        ++p->m_age;
    }
}

void CFrostGaleEffect::StepShard(CParticle* p) {
    // Ages 0, 1 and 2 move at 1.5, so a shard covers 4.5 units before it stops.
    if (p->m_age == 3) {
        p->m_speed = 0.0f;
    }
    const C3dMatrix& d = p->m_matrix2;
    // Row 2 of the rotation is its turned z axis, used as the flight direction.
    p->m_offset.x += p->m_speed * d.m[2][0] + d.m[3][0];
    p->m_offset.y += p->m_speed * d.m[2][1] + d.m[3][1];
    p->m_offset.z += p->m_speed * d.m[2][2] + d.m[3][2];
    C3dMatrix place;
    place.MakeTranslation(p->m_offset.x, p->m_offset.y, p->m_offset.z);
    p->m_transform.MakeScale(p->m_size, p->m_size, 1.0f);
    p->m_transform.Multiply(p->m_transform, place);
    p->m_alpha = std::clamp(p->m_alpha, 0, 254);
}

void CFrostGaleEffect::Render() {
    for (CParticle* p : m_particles) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CFrostGaleEffect::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}
