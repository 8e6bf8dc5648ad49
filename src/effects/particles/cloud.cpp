/*
 * Runs one pooled particle through an endless cycle of fading in, drifting and fading out. Init
 * takes the particle and Respawn draws its texture, phases and offset; after that each Process
 * runs Step, where Fade comes before Wander because Fade may respawn the cloud and Wander then
 * turns the new offset into a position in the same tick. Respawn reads the colour, base and range
 * fields, so they have to be set before Init to count for the first cloud.
 */
#include "effects/particles/cloud.h"

#include <algorithm>
#include <cstdio>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr float kDriftPerTick = 0.05f;

// One phase walks a degree a tick towards its target; at the target it steps down and
// draws a new target between 360 - phase and 359.
void WalkPhase(int& phase, int& target) {
    if (target > phase) {
        ++phase;
        return;
    }
    // Phase 300 at target 300 steps down to 299 and draws a target from 61 to 359. At phase 0 the
    // modulo is skipped, as it would divide by zero.
    phase = std::max(phase - 1, 0);
    if (target >= phase) {
        target = 359 - (phase == 0 ? 0 : fx::Rand() % phase);
    }
}

} // namespace

CCloud::CCloud() : CEffect(-1) {}

void CCloud::Init() {
    m_particle = NewParticle(m_pos, kRenderFlags);
    if (m_particle == nullptr) {
        return;
    }
    m_particle->m_data[0] = m_type;
    m_particle->m_data[2] = 0;
    m_particle->m_data[3] = 0;
    m_particle->m_data[1] = 1;
    m_particle->m_srcBlend = 5;
    m_particle->m_destBlend = 6;
    Respawn();
}

void CCloud::Respawn() {
    m_particle->m_age = 0;
    m_particle->m_alpha = 0;
    m_wanderX = fx::Rand() % 360;
    m_wanderXTarget = fx::Rand() % 360;
    m_wanderZ = fx::Rand() % 360;
    m_fade = 0.0f;
    m_wanderZTarget = fx::Rand() % 360;
    m_pulse = fx::Rand() % 360;
    char texture[32];
    std::snprintf(texture, sizeof texture, "effect\\cloud%d.tga", fx::Rand() % 4 + 1);
    m_particle->SetTexture(texture);
    m_particle->SetColor(m_red, m_green, m_blue);
    // A range of 0 would divide by zero in the modulo, so it means no spread. With base 5 and
    // range 10, x and z land 5 to 14 away on a random side; the height keeps its sign.
    const int zr = m_offsetRange != 0 ? fx::Rand() % m_offsetRange : 0;
    const int yr = m_heightRange != 0 ? fx::Rand() % m_heightRange : 0;
    const int xr = m_offsetRange != 0 ? fx::Rand() % m_offsetRange : 0;
    float x = static_cast<float>(xr) + m_offsetBase;
    const float y = static_cast<float>(yr) + m_heightBase;
    float z = static_cast<float>(zr) + m_offsetBase;
    if (fx::Rand() % 2 == 0) {
        x = -x;
    }
    if (fx::Rand() % 2 == 0) {
        z = -z;
    }
    m_particle->m_offset = C3dVector{x, y, z};
}

void CCloud::Process() {
    if (m_particle == nullptr) {
        return;
    }
    m_particle->m_pos = m_pos;
    Step();
    ++m_particle->m_age;
}

void CCloud::Step() {
    if (m_particle == nullptr) {
        return;
    }
    Fade();
    Wander();
    if (++m_pulse >= 360) {
        m_pulse = 0;
    }
    // Base 10 with swing 0.2 pulses between about 8 and 12, once in 360 ticks.
    m_particle->m_size = m_baseSize + m_baseSize * m_sizeSwing * SinDeg(m_pulse);
    const CView* camera = GetEffectCamera();
    C3dMatrix tilt;
    tilt.MakeRotationX((camera != nullptr ? camera->latitude : 0.0f) / 180.0f * kPi);
    C3dMatrix scale;
    scale.MakeScale(m_particle->m_size, m_particle->m_size, 1.0f);
    m_particle->m_transform.Multiply(scale, tilt);
}

void CCloud::Fade() {
    const int age = m_particle->m_age;
    if (age < m_fadeInEnd) {
        m_fade += m_fadeInStep;
    }
    if (age > m_fadeOutStart) {
        m_fade -= m_fadeOutStep;
    }
    // A fade of exactly 0 does not respawn, so a cloud may start there. Respawn puts the fade back
    // to 0, which keeps the alpha below from going negative.
    if (m_fade < 0.0f) {
        Respawn();
    }
    m_particle->m_alpha = static_cast<int>(m_fade);
}

void CCloud::Wander() {
    WalkPhase(m_wanderX, m_wanderXTarget);
    WalkPhase(m_wanderZ, m_wanderZTarget);
    C3dVector& offset = m_particle->m_offset;
    offset.x += SinDeg(m_wanderX) * kDriftPerTick;
    offset.z += SinDeg(m_wanderZ) * kDriftPerTick;
    // The height is the offset's alone, not added to the effect's.
    m_particle->m_pos = C3dVector{m_pos.x + offset.x, offset.y, m_pos.z + offset.z};
}

void CCloud::Render() {
    if (m_particle != nullptr) {
        m_particle->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CCloud::ReleaseParticles() {
    FreeParticle(m_particle);
    m_particle = nullptr;
}
