/*
 * Keeps a ring of orbs turning around the effect's position. Init makes the quads with common
 * defaults, and StyleOrb then overrides some of them by m_type, so the type must be set before
 * Init runs. Process copies the effect's position into each quad and lets StepOrb advance its
 * angles; the orbit itself lives only in the quad's transform. SetOrbCount frees and rebuilds
 * everything when the count changes.
 */
#include "effects/particles/energy_orb_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kFadeInTicks = 200;

// Work words of a quad.
constexpr int kBobAngle = 1; // int degrees
constexpr int kRadius = 3;   // float
constexpr int kBobStep = 4;  // float degrees per tick
constexpr int kHeight = 5;   // float, -y is up

} // namespace

CEnergyOrbEffect::CEnergyOrbEffect() : CEffect(-1) {}

void CEnergyOrbEffect::SetOrbCount(int count) {
    // Only the upper end is limited: zero or a negative count removes the orbs, as the loop in
    // Init then makes none.
    count = std::min(count, kMaxOrbCount);
    if (count == m_orbCount) {
        return;
    }
    m_orbCount = count;
    ReleaseParticles();
    Init();
}

void CEnergyOrbEffect::Init() {
    for (int orb = 0; orb < m_orbCount; ++orb) {
        // Drawn once per orb and shared by its layers, so the stacked quads bob together. A step
        // of 0 keeps the orb at a constant size and height.
        const int bobAngle = fx::Rand() % 360;
        const int bobStep = fx::Rand() % 3;
        for (int layer = 0; layer < m_orbLayers; ++layer) {
            CParticle* quad = NewParticle(m_pos, kRenderFlags);
            if (quad == nullptr) {
                continue;
            }
            quad->m_data[0] = m_type;
            quad->m_data[1] = 1;
            quad->m_data[2] = layer;
            quad->m_data[3] = orb;
            // Whole-number division: 7 orbs stand 51 degrees apart, from 0 to 306. The loop body
            // runs only for a count of at least 1, so the divisor is not zero.
            quad->m_rotation = static_cast<float>(360 / m_orbCount * orb);
            quad->SetTexture("effect\\thunder_center.bmp");
            quad->m_alpha = 0;
            quad->m_size = 0.8f;
            quad->m_speed = 0.15f;
            quad->m_work[kRadius].f = 8.0f;
            quad->m_work[kBobAngle].i = bobAngle;
            quad->m_work[kBobStep].f = static_cast<float>(bobStep);
            quad->m_work[kHeight].f = -12.0f;
            if (layer == 0) {
                quad->m_destBlend = 6;
            }
            // Has to follow the defaults above, or they would overwrite the style.
            StyleOrb(quad);
            m_particles.push_back(quad);
        }
    }
}

void CEnergyOrbEffect::StyleOrb(CParticle* quad) {
    switch (m_type) {
    case 228:
        if (quad->m_data[2] == 1) {
            quad->SetColor(255, 255, 0);
        } else {
            quad->SetColor(0, 0, 255);
        }
        break;
    case 735:
        quad->SetTexture("effect\\FireOrb.bmp");
        quad->m_size = 2.3f;
        break;
    case 736:
        quad->SetTexture("effect\\LightningOrb.bmp");
        quad->m_size = 2.3f;
        break;
    case 737:
        quad->SetTexture("effect\\WaterOrb.bmp");
        quad->m_size = 1.3f;
        break;
    case 738:
        quad->SetTexture("effect\\StoneOrb.bmp");
        quad->m_size = 2.3f;
        break;
    case 1005:
        quad->SetTexture("effect\\fog1.tga");
        quad->m_size = 6.0f;
        quad->m_speed = 0.05f;
        quad->m_work[kRadius].f = 4.0f;
        quad->m_work[kBobStep].f = 0.0f;
        quad->m_work[kHeight].f = -8.0f;
        quad->m_destBlend = 6;
        break;
    default: break;
    }
}

void CEnergyOrbEffect::Process() {
    for (CParticle* quad : m_particles) {
        quad->m_pos = m_pos;
        StepOrb(quad);
        ++quad->m_age;
    }
}

void CEnergyOrbEffect::StepOrb(CParticle* quad) {
    // The age is raised after the step, so ages 0 to 200 add 201 in all and alpha stays there.
    if (quad->m_age <= kFadeInTicks) {
        ++quad->m_alpha;
    }
    // The default speed of 0.15 gives 0.75 degrees per tick, a full circle in 480 ticks; type 1005
    // takes 1440.
    quad->m_rotation += quad->m_speed * 5.0f;
    if (quad->m_rotation > 360.0f) {
        quad->m_rotation -= 360.0f;
    }
    if (quad->m_alpha < 1) {
        return;
    }
    C3dMatrix turn;
    turn.MakeRotationX(DegreesToRadians(EffectCameraLatitude()));
    turn.RotateX(3.14159f);

    const float bobStep = quad->m_work[kBobStep].f;
    const int bob = static_cast<int>(static_cast<float>(quad->m_work[kBobAngle].i) + bobStep) % 360;
    quad->m_work[kBobAngle].i = bob;
    float swell = quad->m_size * 0.1f * SinDeg(bob);
    // The bottom layer is a further tenth larger, so it shows around the upper one. At size 2.3
    // the upper quad swings between 2.07 and 2.53, the bottom one between 2.3 and 2.76.
    if (m_orbLayers > 1 && quad->m_data[2] == 0) {
        swell += quad->m_size * 0.1f;
    }
    const float scale = quad->m_size + swell;

    const float wobble = 0.6f * SinDeg(bob);
    const int orbit = static_cast<int>(quad->m_rotation);
    const float radius = quad->m_work[kRadius].f + wobble;
    C3dMatrix move;
    // The bob step also scales the vertical swing: step 1 moves the orb 0.6 up and down, step 2
    // moves it 1.2. The radius swings by 0.6 in either case.
    move.MakeTranslation(CosDeg(orbit) * radius, bobStep * wobble + quad->m_work[kHeight].f, SinDeg(orbit) * radius);

    C3dMatrix transform;
    transform.MakeScale(scale, scale, scale);
    // Scale and turn come before the move, so they act about the quad's own centre and leave the
    // orbit radius alone.
    transform.Multiply(transform, turn);
    transform.Multiply(transform, move);
    quad->m_transform = transform;
}

void CEnergyOrbEffect::Render() {
    for (CParticle* quad : m_particles) {
        quad->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CEnergyOrbEffect::ReleaseParticles() {
    for (CParticle* quad : m_particles) {
        FreeParticle(quad);
    }
    m_particles.clear();
}
