/*
 * Shows a list of images one after another on a single quad. Init makes the quad and fills the
 * list; Process then moves the quad with the effect, gives it the current image and counts down to
 * the next one. Render draws what the last Process left, and UpdateEmitters restarts the run
 * without touching the list.
 */
#include "effects/particles/evils_paw_effect.h"

#include <cstdio>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "world/view.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr int kQuadRenderFlags = 5;

} // namespace

CEvilsPawEffect::CEvilsPawEffect() : CEffect(1039) {}

void CEvilsPawEffect::Init() {
    CreateQuad();
    m_flipImages.clear();
    char name[32];
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 10; ++j) {
            // The names run from "effect\1-1.tga" to "effect\2-10.tga", and the order of the list
            // is the order of play.
            std::snprintf(name, sizeof name, "effect\\%d-%d.tga", i, j);
            m_flipImages.emplace_back(name);
        }
    }
}

void CEvilsPawEffect::CreateQuad() {
    CParticle* quad = NewParticle(m_pos, kQuadRenderFlags);
    // Without a particle m_quads stays empty, so the loops in the other methods do nothing.
    if (quad == nullptr) {
        return;
    }
    quad->SetColor(255, 255, 255);
    quad->m_alpha = 255;
    quad->m_size = static_cast<float>(m_quadSize);
    // Ordinary alpha blending.
    quad->m_srcBlend = 5;
    quad->m_destBlend = 6;
    quad->ResetCorners();
    m_quads.push_back(quad);
}

void CEvilsPawEffect::Process() {
    for (CParticle* quad : m_quads) {
        quad->m_pos = m_pos;
        StepQuad(quad);
        ++quad->m_age;
    }
    // With a delay of 5 the countdown goes 4, 3, 2, 1, 0 and reaches -1 on the sixth tick; after
    // index 19 comes 0.
    if (--m_flipCountdown < 0) {
        if (++m_flipIndex >= static_cast<int>(m_flipImages.size())) {
            m_flipIndex = 0;
        }
        m_flipCountdown = m_flipDelay;
    }
}

void CEvilsPawEffect::StepQuad(CParticle* quad) {
    if (quad == nullptr) {
        return;
    }
    if (m_flipIndex >= 0 && m_flipIndex < static_cast<int>(m_flipImages.size())) {
        quad->SetTexture(m_flipImages[m_flipIndex]);
    }
    // Upside down, then tilted towards the camera that looks down at its latitude.
    C3dMatrix turn;
    turn.MakeRotationZ(kPi);
    const CView* camera = GetEffectCamera();
    turn.RotateX(camera != nullptr ? camera->latitude / 180.0f * kPi : 0.0f);
    C3dMatrix transform;
    transform.MakeScale(quad->m_size, quad->m_size, 1.0f);
    quad->m_transform.Multiply(transform, turn);
    quad->m_pos = C3dVector{m_pos.x + m_quadOffset.x, m_pos.y + m_quadOffset.y, m_pos.z + m_quadOffset.z};
}

void CEvilsPawEffect::Render() {
    for (CParticle* quad : m_quads) {
        quad->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CEvilsPawEffect::ReleaseParticles() {
    for (CParticle* quad : m_quads) {
        FreeParticle(quad);
    }
    m_quads.clear();
}

void CEvilsPawEffect::UpdateEmitters() {
    m_flipIndex = 0;
    m_flipCountdown = m_flipDelay;
    for (CParticle* quad : m_quads) {
        quad->SetColor(255, 255, 255);
        quad->m_alpha = 255;
        // The quad keeps its own copy of the size, so a changed m_quadSize shows only after this
        // call.
        quad->m_size = static_cast<float>(m_quadSize);
    }
}
