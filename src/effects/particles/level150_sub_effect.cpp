/*
 * Sends out four waves of two quads each that grow, fade and start again around the effect
 * position. InitQuads staggers the waves through negative ages, Process holds each quad back until
 * its age is above 0, and StepQuad then runs its loop and rebuilds its transform. The random angle
 * is kept in m_rotation between restarts.
 */
#include "effects/particles/level150_sub_effect.h"

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 13;

struct SWaveColors {
    int type;
    int rgb[4][3];
};

constexpr SWaveColors kWaveColors[] = {
    {979, {{105, 105, 255}, {5, 5, 255}, {55, 55, 255}, {155, 155, 255}}},
    {1023, {{255, 255, 105}, {255, 255, 5}, {255, 255, 55}, {255, 255, 155}}},
    {1227, {{255, 105, 105}, {255, 5, 5}, {255, 55, 55}, {255, 155, 155}}},
};

} // namespace

CLevel150SubEffect::CLevel150SubEffect() : CEffect(-1) {}

void CLevel150SubEffect::Init() { InitQuads(); }

void CLevel150SubEffect::InitQuads() {
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 2; ++i) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->SetTexture("effect\\emp shock.tga");
            // Both quads of a wave share age and size, so this random angle is what sets them
            // apart.
            p->m_rotation = static_cast<float>(fx::Rand() % 360);
            p->m_alpha = 200;
            p->m_work[3].f = 10.0f;
            p->m_work[4].f = 10.0f;
            p->m_data[0] = m_type;
            p->m_data[1] = 1;
            p->m_data[2] = i;
            p->m_data[3] = k;
            // The waves begin 20 ticks apart, the last one at age -60.
            p->m_age = -20 * k;
            m_particles.push_back(p);
            // Wave k takes colour k of its type's row; a type without a row keeps the particle's
            // colour as it was.
            for (const SWaveColors& row : kWaveColors) {
                if (row.type == m_type) {
                    p->SetColor(row.rgb[k][0], row.rgb[k][1], row.rgb[k][2]);
                }
            }
        }
    }
}

void CLevel150SubEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        if (p->m_age > 0) {
            StepQuad(p);
        }
        ++p->m_age;
    }
}

void CLevel150SubEffect::StepQuad(CParticle* p) {
    float x = static_cast<float>(static_cast<double>(p->m_work[3].f) * 1.02);
    // Growing 2 percent per step, a quad passes 20 on step 36 and only then begins to fade, still
    // growing. Alpha 200 lasts 67 fading steps, so the size gets to about 74 before it returns to
    // 10 with a new angle.
    if (x > 20.0f) {
        int alpha = p->m_alpha - 3;
        if (alpha <= 0) {
            x = 10.0f;
            alpha = 200;
            p->m_rotation = static_cast<float>(fx::Rand() % 360);
        }
        p->m_alpha = alpha;
    }
    p->m_work[3].f = x;
    const CView* camera = GetEffectCamera();
    const int longitude = camera != nullptr ? static_cast<int>(camera->longitude) : 0;
    // Taking off the camera longitude on each step keeps the quad's angle fixed relative to the
    // view.
    const int facing = static_cast<int>(p->m_rotation) - longitude;
    // Scaling starts the transform afresh, then come the turn and the shift of 10 units along
    // negative y. The shift goes last so that the growing size does not multiply it.
    p->m_transform.MakeScale(x / 2.0f, x / 2.0f, 1.0f);
    p->m_transform.RotateY(DegreesToRadians(static_cast<float>(facing)));
    p->m_transform.Translate(C3dVector{0.0f, -p->m_work[4].f, 0.0f});
}

void CLevel150SubEffect::Render() {
    for (CParticle* p : m_particles) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CLevel150SubEffect::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}
