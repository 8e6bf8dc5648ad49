/*
 * Keeps a single flat quad at the effect's position. Init creates it, Process rebuilds its
 * transform from the current camera heading, and Render draws it with that transform. The
 * transform has to be rebuilt each tick, because a heading left from an earlier tick would make
 * the image turn with the camera.
 */
#include "effects/particles/bind_trap_effect.h"

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kFirstType = 1069;
constexpr int kLastType = 1071;

} // namespace

CBindTrapEffect::CBindTrapEffect() : CEffect(-1) {}

void CBindTrapEffect::Init() {
    // For other types the list stays empty, and the later calls have nothing to do.
    if (m_type < kFirstType || m_type > kLastType) {
        return;
    }
    const int v = m_type - kFirstType;
    CParticle* p = NewParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return;
    }
    p->SetTexture("effect\\hero_011.tga");
    p->m_data[0] = m_type;
    p->m_data[1] = 1;
    p->m_data[2] = 0;
    p->m_data[3] = 0;
    p->m_alpha = 255;
    p->m_rotation = 0.0f;
    // Gives sizes 9, 15 and 21 for types 1069, 1070 and 1071.
    p->m_size = static_cast<float>(9 + 6 * v);
    p->ResetCorners();
    m_decals.push_back(p);
}

void CBindTrapEffect::Process() {
    const CView* camera = GetEffectCamera();
    const float longitude = camera != nullptr ? camera->longitude : 0.0f;
    for (CParticle* p : m_decals) {
        // Copied anew each tick, so the image follows the effect when it moves.
        p->m_pos = m_pos;
        // Laid flat, then turned back by the heading that the billboard drawing adds.
        C3dMatrix turn;
        turn.MakeRotationX(kPi / 2.0f);
        turn.RotateY(-longitude / 180.0f * kPi);
        C3dMatrix scale;
        scale.MakeScale(p->m_size, p->m_size, 1.0f);
        p->m_transform.Multiply(scale, turn);
        ++p->m_age;
    }
}

void CBindTrapEffect::Render() {
    for (CParticle* p : m_decals) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CBindTrapEffect::ReleaseParticles() {
    for (CParticle* p : m_decals) {
        FreeParticle(p);
    }
    m_decals.clear();
}
