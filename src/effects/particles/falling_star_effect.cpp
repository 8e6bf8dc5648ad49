/*
 * Plays one animation at a destination while it drifts horizontally toward the position held when
 * Init ran. Init has to precede SetDestination: it stores m_pos as home, and Process takes the
 * drift direction from the difference between the two. Without a particle, Process and Render do
 * nothing and IsAlive answers false.
 */
#include "effects/particles/falling_star_effect.h"

#include <cmath>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "modes/camera_settings.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr float kCreepStep = 0.09f;

} // namespace

CFallingStarEffect::CFallingStarEffect() : CEffect(1140) {}

void CFallingStarEffect::SetDestination(float x, float y, float z) {
    // With g_viewDistance 160 above g_cameraMinDistance, y grows by 160 * 0.0625 + 10 = 20.
    const float lifted = y + (g_viewDistance - g_cameraMinDistance) * 0.0625f + 10.0f;
    m_pos = C3dVector{x, lifted, z};
    if (m_particle != nullptr) {
        m_particle->m_pos = m_pos;
    }
}

void CFallingStarEffect::Init() {
    if (m_particle != nullptr) {
        m_particle->Restart();
    } else {
        m_particle = NewStrParticle(m_pos, kRenderFlags);
        if (m_particle == nullptr) {
            return;
        }
        m_particle->Load("RL_falling_star\\Penne.str");
    }
    m_particle->ResetCorners();
    m_homePos = m_pos;
}

void CFallingStarEffect::Process() {
    if (m_particle == nullptr) {
        return;
    }
    // Measured from the effect's m_pos, which this method leaves alone, so the 0.09 step keeps its
    // direction from tick to tick.
    const float dx = m_homePos.x - m_pos.x;
    const float dz = m_homePos.z - m_pos.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Already home (or no usable length): nothing to creep along this tick.
    if (length > 0.0f && std::isfinite(length)) {
        m_particle->m_pos.x += dx / length * kCreepStep;
        m_particle->m_pos.z += dz / length * kCreepStep;
    }
    m_particle->Advance(0.0f, -80.0f, 0.0f);
    ++m_particle->m_age;
}

void CFallingStarEffect::Render() {
    if (m_particle == nullptr) {
        return;
    }
    const CView* camera = GetEffectCamera();
    m_particle->Render(camera != nullptr ? camera->viewMatrix : g_identityMatrix);
}

void CFallingStarEffect::ReleaseParticles() {
    FreeParticle(m_particle);
    m_particle = nullptr;
}

bool CFallingStarEffect::IsAlive() {
    if (m_particle == nullptr) {
        return false;
    }
    // Life 0 means still playing; after Advance stores -1, the product -60 is below the age and
    // the effect ends.
    return m_particle->m_life == 0.0f || m_particle->m_life * 60.0f > static_cast<float>(m_particle->m_age);
}
