/*
 * Adds two funnels of flat, spinning swirl quads to the bands of CRotateLineEffect. Each override
 * handles the swirls first and then calls the base method, so the bands keep running. Within a
 * funnel, swirl 0 sets the offset, scale and angle that swirls 1 to 9 build on, so m_swirls must
 * be stepped in creation order.
 */
#include "effects/particles/rotate_bg_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

} // namespace

CRotateBgEffect::CRotateBgEffect() = default;

void CRotateBgEffect::Init() {
    InitSwirls();
    InitBands(true);
}

void CRotateBgEffect::InitSwirls() {
    for (int g = 0; g < 2; ++g) {
        // One starting angle per funnel, so the two do not coincide.
        const int spin = fx::Rand() % 360;
        for (int i = 0; i < 10; ++i) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->SetTexture("effect\\storm2.tga");
            p->m_data[2] = i;
            p->m_data[3] = g;
            p->SetColor(50, 50, 255);
            p->m_alpha = 0;
            p->m_size = 2.0f;
            p->m_work[1].f = 40.0f;
            p->m_work[2].f = 30.0f;
            p->m_work[3].f = 5.0f;
            p->m_rotation = static_cast<float>(spin);
            m_swirls.push_back(p);
        }
    }
}

void CRotateBgEffect::Process() {
    for (CParticle* p : m_swirls) {
        p->m_pos = m_pos;
        StepSwirl(p);
        ++p->m_age;
    }
    CRotateLineEffect::Process();
}

void CRotateBgEffect::StepSwirl(CParticle* p) {
    // Fades in up to frame 40, holds to frame 60, then fades out by one a tick. All swirls change
    // alike, so they go still together.
    if (m_frame <= 40) {
        ++p->m_alpha;
    } else if (m_frame > 60 && p->m_alpha > 0) {
        --p->m_alpha;
    }
    if (p->m_alpha == 0) {
        return;
    }
    const int i = p->m_data[2];
    if (i == 0) {
        m_swirlOffset = -30.0f;
        m_swirlScale = 40.0f;
        p->m_rotation = static_cast<float>((static_cast<int>(p->m_rotation) + 3 + fx::Rand() % 3) % 360);
        m_swirlAngle = static_cast<int>(p->m_rotation);
    } else {
        m_swirlOffset += 5.0f;
        // Each swirl sits 5 units lower and is narrower than the last, by 4.0 at swirl 1 down to
        // 0.8 at swirl 9. The scale runs from 40 to 18.4 and the offset from -30 to 15.
        m_swirlScale -= (2.2f - 0.2f * static_cast<float>(i)) * p->m_size;
    }
    const float s = m_swirlScale * 0.5f;
    p->m_transform.MakeScale(s, s, 1.0f);
    // Each swirl is turned 45 degrees further than the one above; only swirl 0 advances the angle,
    // by 3 to 5 degrees a tick.
    p->m_transform.RotateZ(DegreesToRadians(static_cast<float>((m_swirlAngle + 45 * i) % 360)));
    // A quarter turn lays the quad flat, after it has been spun in its own plane.
    p->m_transform.RotateX(1.570796f);
    p->m_transform.Translate(C3dVector{0.0f, m_swirlOffset, 0.0f});
}

void CRotateBgEffect::Render() {
    for (CParticle* p : m_swirls) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    CRotateLineEffect::Render();
}

void CRotateBgEffect::ReleaseParticles() {
    for (CParticle* p : m_swirls) {
        FreeParticle(p);
    }
    m_swirls.clear();
    // The bands belong to the base class, which has to release them itself.
    CRotateLineEffect::ReleaseParticles();
}
