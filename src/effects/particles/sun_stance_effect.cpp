/*
 * Circles three textured orbs around the effect position. Init spaces them a third of a turn apart
 * and picks their textures by effect type; Process then advances each orb's own angle and derives
 * its position from it, so the spacing holds without the orbs knowing of each other.
 */
#include "effects/particles/sun_stance_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "foundation/3d_vector.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kOrbitAngle = 3; // work word: float radians
constexpr float kThirdTurn = 2.0943947f;

const char* const kStanceTextures[] = {
    "effect\\sun_stance\\sun_stance.tga",
    "effect\\sun_stance\\lunar_stance.tga",
    "effect\\sun_stance\\star_stance.tga",
};

} // namespace

CSunStanceEffect::CSunStanceEffect() : CEffect(-1) {}

void CSunStanceEffect::Init() {
    for (int i = 0; i < 3; ++i) {
        CParticle* orb = NewParticle(m_pos, kRenderFlags);
        if (orb == nullptr) {
            continue;
        }
        orb->m_data[0] = m_type;
        orb->m_data[1] = 1;
        orb->m_data[2] = 1;
        orb->m_data[3] = 0;
        // Types 1214 to 1216 show three orbs of one kind, 1217 one of each kind. Another type gets
        // no texture here.
        if (m_type >= 1214 && m_type <= 1216) {
            orb->SetTexture(kStanceTextures[m_type - 1214]);
        } else if (m_type == 1217) {
            orb->SetTexture(kStanceTextures[i]);
        }
        orb->m_alpha = 255;
        orb->m_size = 3.0f;
        // The angle comes from i, so an orb that could not be created leaves a gap and does not
        // shift the others.
        orb->m_work[kOrbitAngle].f = static_cast<float>(i) * kThirdTurn;
        orb->m_work[4].f = 0.0f;
        m_orbs.push_back(orb);
    }
}

void CSunStanceEffect::Process() {
    const float latitude = DegreesToRadians(EffectCameraLatitude());
    for (CParticle* orb : m_orbs) {
        C3dMatrix tilt;
        tilt.MakeRotationX(latitude);
        orb->m_transform.MakeScale(orb->m_size, orb->m_size, 1.0f);
        orb->m_transform.Multiply(orb->m_transform, tilt);
        // The sum is stored and used in the same tick. At 0.02 radians a tick a full circle takes
        // about 314 ticks.
        const float angle = orb->m_work[kOrbitAngle].f += 0.02f;
        // The orbit has radius 8; y grows downwards, so -10 lifts the orbs above the effect
        // position.
        orb->m_pos = C3dVector{m_pos.x + SinF(angle) * 8.0f, m_pos.y - 10.0f, m_pos.z + CosF(angle) * 8.0f};
    }
}

void CSunStanceEffect::Render() {
    for (CParticle* orb : m_orbs) {
        orb->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CSunStanceEffect::ReleaseParticles() {
    for (CParticle* orb : m_orbs) {
        FreeParticle(orb);
    }
    m_orbs.clear();
}
