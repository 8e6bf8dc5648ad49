/*
 * Shows a single textured quad lying flat at the effect position. Init creates and colours it,
 * Process moves it along with the effect and rebuilds its matrix each tick, and the effect ends
 * when m_duration is up.
 */
#include "effects/particles/square_range_effect.h"

#include "effects/particles/effect_memory_mgr.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr float kQuarterTurn = 1.5707963f;

} // namespace

CSquareRangeEffect::CSquareRangeEffect() : CEffect(-1) {}

void CSquareRangeEffect::Init() {
    m_scale = 7.0f;
    CParticle* quad = NewParticle(m_pos, kRenderFlags);
    if (quad == nullptr) {
        return;
    }
    quad->m_alpha = 255;
    quad->SetTexture("effect\\SquareRange.tga");
    // With m_scale 7 the size is 17.5.
    quad->m_size = m_scale * 2.5f;
    m_duration = kShownTicks;
    quad->SetColor(92, 92, 92);
    quad->m_destBlend = 6;
    m_particles.push_back(quad);
}

void CSquareRangeEffect::Process() {
    for (CParticle* quad : m_particles) {
        quad->m_pos = m_pos;
        C3dMatrix flat;
        flat.MakeRotationX(kQuarterTurn);
        C3dMatrix scale;
        scale.MakeScale(quad->m_size, quad->m_size, 1.0f);
        // The scale has to act before the quarter turn, while the quad still lies in its own x-y
        // plane.
        quad->m_transform.Multiply(scale, flat);
        ++quad->m_age;
    }
}

void CSquareRangeEffect::Render() {
    for (CParticle* quad : m_particles) {
        quad->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CSquareRangeEffect::ReleaseParticles() {
    for (CParticle* quad : m_particles) {
        FreeParticle(quad);
    }
    m_particles.clear();
}
