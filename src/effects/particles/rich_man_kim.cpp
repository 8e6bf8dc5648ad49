/*
 * Animates a single textured quad by adding a small cosine step to its height and width each tick.
 * The steps accumulate, so the visible motion is a smooth sine swing. If Init gets no particle the
 * list stays empty and the other methods do nothing.
 */
#include "effects/particles/rich_man_kim.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
// Work values of the pocket.
constexpr int kTurn = 1;    // int
constexpr int kLift = 3;    // float, the vertical offset
constexpr int kStretch = 4; // float, the added width

} // namespace

CRichManKim::CRichManKim() : CEffect(279) {}

void CRichManKim::Init() {
    CParticle* p = NewParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return;
    }
    p->SetTexture("effect\\pocket.bmp");
    p->m_data[0] = m_type;
    p->m_data[1] = 1;
    p->m_data[2] = 0;
    p->m_data[3] = 0;
    p->m_alpha = 200;
    p->m_rotation = 0.0f;
    p->m_work[kTurn].i = 0;
    p->m_size = 1.0f;
    p->m_work[kStretch].f = 0.0f;
    // Starts 5 to 9 units above the effect position, since up is negative.
    p->m_work[kLift].f = static_cast<float>(-(fx::Rand() % 5) - 5);
    p->SetColor(200, 200, 200);
    p->ResetCorners();
    m_swingIndex = fx::Rand() % 359;
    m_particles.push_back(p);
}

void CRichManKim::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        StepPocket(p);
        ++p->m_age;
    }
}

void CRichManKim::StepPocket(CParticle* p) {
    // The index belongs to the effect, not the particle, so it advances once per particle stepped.
    // With one pocket that is one degree a tick.
    if (++m_swingIndex > 360) {
        m_swingIndex = 0;
    }
    const double c = CosDeg(m_swingIndex);
    // Summed over a half turn, the steps move the pocket about 9 units and change its width by
    // about 0.34. The signs are opposite, so it widens while it rises.
    p->m_work[kLift].f = static_cast<float>(p->m_work[kLift].f - c * 0.08);
    p->m_work[kStretch].f = static_cast<float>(p->m_work[kStretch].f + c * 0.003);
    C3dMatrix place;
    place.MakeTranslation(0.0f, p->m_work[kLift].f, 0.0f);
    p->m_transform.MakeScale(p->m_work[kStretch].f + 2.0f, 5.0f, 1.0f);
    // Half a turn about the x axis flips the quad top to bottom; the lift is multiplied in
    // afterwards.
    p->m_transform.RotateX(3.1415925f);
    p->m_transform.Multiply(p->m_transform, place);
}

void CRichManKim::Render() {
    for (CParticle* p : m_particles) {
        if (p != nullptr) {
            p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        }
    }
}

void CRichManKim::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}
