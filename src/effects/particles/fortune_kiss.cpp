/*
 * Shows a single textured quad whose height and width swing together. Init picks a random starting
 * lift and phase, and Process advances the phase and rebuilds the transform that Render draws
 * with. The phase belongs to the effect rather than to the particle, so a second quad in m_quads
 * would speed up the swing.
 */
#include "effects/particles/fortune_kiss.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
// Work values of the quad.
constexpr int kTurn = 1;  // int
constexpr int kLift = 3;  // float, the vertical offset
constexpr int kWidth = 4; // float, the added width

} // namespace

CFortuneKiss::CFortuneKiss() : CEffect(293) {}

void CFortuneKiss::Init() {
    CParticle* p = NewParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return;
    }
    p->SetTexture("effect\\kiss.bmp");
    p->m_data[0] = m_type;
    p->m_data[1] = 1;
    p->m_data[2] = 0;
    p->m_data[3] = 0;
    p->m_alpha = 255;
    p->m_size = 1.0f;
    p->m_age = 0;
    p->m_work[kTurn].i = 0;
    p->m_work[kLift].f = static_cast<float>(-5 - fx::Rand() % 5);
    p->m_work[kWidth].f = 0.0f;
    p->ResetCorners();
    m_phase = fx::Rand() % 359;
    m_quads.push_back(p);
}

void CFortuneKiss::Process() {
    for (CParticle* p : m_quads) {
        p->m_pos = m_pos;
        StepKiss(p);
        ++p->m_age;
    }
}

void CFortuneKiss::StepKiss(CParticle* p) {
    // Both 360 and 0 are used, so a full swing takes 361 ticks.
    if (++m_phase > 360) {
        m_phase = 0;
    }
    const double c = CosDeg(m_phase);
    // Summing the cosine yields a sine: lift sways about 0.05 * 57.3 = 2.9 units to either side,
    // width about 1.1.
    p->m_work[kLift].f = static_cast<float>(p->m_work[kLift].f - c * 0.05);
    p->m_work[kWidth].f = static_cast<float>(p->m_work[kWidth].f + c * 0.02);
    C3dMatrix place;
    place.MakeTranslation(0.0f, p->m_work[kLift].f, 0.0f);
    p->m_transform.MakeScale(p->m_work[kWidth].f + 10.0f, 20.0f, 1.0f);
    p->m_transform.RotateX(3.141592f);
    // Multiplied in last so that the lift is not scaled by the quad's size.
    p->m_transform.Multiply(p->m_transform, place);
}

void CFortuneKiss::Render() {
    for (CParticle* p : m_quads) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CFortuneKiss::ReleaseParticles() {
    for (CParticle* p : m_quads) {
        FreeParticle(p);
    }
    m_quads.clear();
}
