/*
 * Draws nine square walls as chains of upright edges. Init creates five edges per grid point,
 * Process gives each edge its height, alpha and colour, and Render turns those into corners,
 * joining each edge to the one before it through m_prevTop and m_prevBottom. The list must
 * therefore stay in creation order, with edge 0 opening each wall. Texture and tint go through
 * virtual methods, so a derived class can change the look and keep the motion.
 */
#include "effects/particles/rect_up_effect.h"

#include <algorithm>
#include <cstdint>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kGrid[] = {-5, 0, 5};
// Work values of an edge.
constexpr int kBlueBase = 0;    // int
constexpr int kColorPhase = 1;  // int, degrees
constexpr int kHeightPhase = 2; // int, degrees
constexpr int kHeight = 3;      // float, the current panel height

// Ticks the walls take to grow out of the ground.
constexpr int kRiseTicks = 90;

// Steps a phase by one degree and wraps it, so 359 is followed by 0.
int NextPhase(int phase) { return phase + 1 >= 360 ? 0 : phase + 1; }

void SetCorner(CScreenVertex& corner, const C3dVector& at) {
    corner.x = at.x;
    corner.y = at.y;
    corner.z = at.z;
}

} // namespace

CRectUpEffect::CRectUpEffect() : CEffect(1088) {}

void CRectUpEffect::Init() {
    m_fadeStartAge = 1880;
    for (const int z : kGrid) {
        for (const int x : kGrid) {
            for (int k = 0; k < kEdgesPerWall; ++k) {
                CParticle* p = NewParticle(m_pos, kRenderFlags);
                if (p == nullptr) {
                    continue;
                }
                p->m_offset = C3dVector{static_cast<float>(x), 0.0f, static_cast<float>(z)};
                p->m_data[0] = m_type;
                p->m_data[1] = 1;
                p->m_data[2] = k;
                p->m_data[3] = 0;
                // Each edge gets its own phase, so the corners of a wall breathe separately and
                // the panel tops slope between them.
                p->m_work[kHeightPhase].i = fx::Rand() % 360;
                // Gives 45, 135, 225, 315 and 405 degrees. The last wraps to 45 in Render, which
                // closes the square.
                p->m_rotation = static_cast<float>(45 + 90 * k);
                p->m_work[kHeight].f = 0.0f;
                p->m_speed = 16.0f;
                p->m_alpha = 120;
                // Distance from the wall's centre to a corner. A side is 3.5 x 1.414, about 4.95,
                // so walls 5 units apart almost touch.
                p->m_size = 3.5f;
                p->m_work[kBlueBase].i = fx::Rand() % 50 + 100;
                p->m_work[kColorPhase].i = 0;
                ApplyPanelTexture(p);
                p->ResetCorners();
                m_particles.push_back(p);
            }
        }
    }
}

void CRectUpEffect::ScheduleSounds() { AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\EF_FireWall.wav", 0, 0.0f); }

void CRectUpEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = C3dVector{m_pos.x + p->m_offset.x, m_pos.y + p->m_offset.y, m_pos.z + p->m_offset.z};
        StepEdge(p);
        ++p->m_age;
    }
}

void CRectUpEffect::StepEdge(CParticle* p) {
    p->m_work[kHeightPhase].i = NextPhase(p->m_work[kHeightPhase].i);
    // From alpha 120 in steps of 2, the fade takes 60 ticks.
    if (p->m_age > m_fadeStartAge) {
        p->m_alpha = std::max(p->m_alpha - 2, 0);
    }
    const float base = p->m_speed;
    // Swings around 65% of the base by 35% of it: for 16 that is 10.4 plus or minus 5.6, so 4.8 to
    // 16.
    float height = base * SinDeg(p->m_work[kHeightPhase].i) * 0.35f + base * 0.65f;
    // The age serves as an angle in degrees: at age 30 the height is halved, and near 90 the
    // factor reaches 1, so the growth ends without a jump.
    if (p->m_age < kRiseTicks) {
        height *= SinDeg(p->m_age);
    }
    p->m_work[kHeight].f = height;
    UpdatePanelColor(p);
    // Turns the wall back by the camera's longitude so that it keeps its direction in the world
    // when the view turns.
    p->m_transform = g_identityMatrix;
    p->m_transform.RotateY(-DegreesToRadians(EffectCameraLongitude()));
}

void CRectUpEffect::UpdatePanelColor(CParticle* p) {
    if (p == nullptr) {
        return;
    }
    const int phase = NextPhase(p->m_work[kColorPhase].i);
    p->m_work[kColorPhase].i = phase;
    // The base is 100 to 149 and the swing 100 either way, so blue stays within about 0 to 249.
    // The phase starts at 0 for each edge, so all panels pulse together.
    const int blue = static_cast<int>(SinDeg(phase) * 100.0f + static_cast<float>(p->m_work[kBlueBase].i));
    p->SetColor(255, 255, static_cast<std::int16_t>(blue));
}

void CRectUpEffect::ApplyPanelTexture(CParticle* p) {
    if (p != nullptr) {
        p->SetTexture("effect\\ring_yellow.tga");
    }
}

void CRectUpEffect::Render() {
    for (CParticle* p : m_particles) {
        if (p == nullptr) {
            continue;
        }
        const int a = static_cast<int>(p->m_rotation) % 360;
        const float c = CosDeg(a) * p->m_size;
        const float s = SinDeg(a) * p->m_size;
        const float h = p->m_work[kHeight].f;
        const C3dVector top{c, -h, s};
        const C3dVector bottom{c, 0.0f, s};
        SetCorner(p->m_corners[1], top);
        SetCorner(p->m_corners[3], bottom);
        // Edge 0 has nothing to join. Without this test it would be tied to the last edge of the
        // wall before it.
        const bool joins = p->m_data[2] != 0;
        if (joins) {
            SetCorner(p->m_corners[0], m_prevTop);
            SetCorner(p->m_corners[2], m_prevBottom);
        }
        // Overwritten only after the old edge has been copied into corners 0 and 2.
        m_prevBottom = bottom;
        m_prevTop = top;
        if (joins) {
            p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        }
    }
}

void CRectUpEffect::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}
