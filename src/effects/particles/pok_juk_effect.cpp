/*
 * Runs particles that climb unseen from a launch point, then fly off in random directions while
 * they blink and fade, and later start again. Init gives each rocket its random values, a second
 * quad and a slot number; Process steps it by its age; Render draws its two newest trail points.
 * The slot, built from group and index, ties a particle to its phase, blink and trail entries, so
 * those two work values must not change while it lives.
 */
#include "effects/particles/pok_juk_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/extra_quad.h"
#include "effects/particles/heal_effect.h"
#include "effects/particles/ribbon_segment.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
// Work values of a rocket.
constexpr int kIndex = 0;     // int
constexpr int kGroup = 1;     // int
constexpr int kRadius = 2;    // float, the quad's half-diagonal
constexpr int kElevation = 3; // int degrees
constexpr int kDirection = 4; // int degrees

constexpr int kColors[5][3] = {{70, 70, 255}, {255, 70, 70}, {70, 255, 70}, {255, 255, 90}, {255, 70, 255}};
const char* const kBlinkTextures[3] = {"effect\\pok1.tga", "effect\\pok3.tga", "effect\\pok2.tga"};
const C3dVector kLaunchPoint{-15.0f, 0.0f, 0.0f};

// Gives 0.4 to 0.796 in steps of 0.004; StepRocket uses it as the distance flown per tick.
float RandomSize() { return 0.4f + static_cast<float>(fx::Rand() % 100) * 0.004f; }

} // namespace

CPokJukEffect::CPokJukEffect() : CEffect(297) {}

int CPokJukEffect::Slot(const CParticle* p) { return kPerGroup * p->m_work[kGroup].i + p->m_work[kIndex].i; }

void CPokJukEffect::Init() {
    m_trailQuads.assign(kRockets, nullptr);
    for (int g = 0; g < kGroups; ++g) {
        for (int i = 0; i < kPerGroup; ++i) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->m_work[kIndex].i = i;
            p->m_work[kGroup].i = g;
            // StepRocket ignores ages below 1, so a rocket waits 301 to 350 calls and they do not
            // all start at once.
            p->m_age = -300 - fx::Rand() % 50;
            p->m_rotation = static_cast<float>(fx::Rand() % 360);
            // Render skips a zero alpha, which hides the rocket until the burst sets it to 250.
            p->m_alpha = 0;
            p->m_work[kRadius].f = 2.0f;
            p->m_size = RandomSize();
            p->m_work[kElevation].i = fx::Rand() % 360;
            p->m_work[kDirection].i = fx::Rand() % 360;
            p->ResetCorners();
            m_rockets.push_back(p);
            const int* color = kColors[fx::Rand() % 5];
            p->SetColor(color[0], color[1], color[2]);
            const int s = Slot(p);
            m_trailQuads[s] = NewParticle(m_pos, kRenderFlags);
            m_phase[s] = kRising;
            m_blink[s] = 0;
            m_blinkDelay[s] = (fx::Rand() % 4) * 20;
            for (C3dVector& point : m_trail[s]) {
                point = kLaunchPoint;
            }
        }
    }
}

void CPokJukEffect::Process() {
    for (CParticle* p : m_rockets) {
        p->m_pos = m_pos;
        StepRocket(p);
        ++p->m_age;
    }
}

void CPokJukEffect::StepRocket(CParticle* p) {
    const int age = p->m_age;
    if (age < 1) {
        return;
    }
    const int s = Slot(p);
    C3dVector* trail = m_trail[s];
    if (age % 3 == 0) {
        // Runs from the old end so that each point is read before it is overwritten; the other
        // direction would spread trail[0] over the whole trail.
        for (int t = kTrail - 1; t > 0; --t) {
            trail[t] = trail[t - 1];
        }
    }
    const int delay = m_blinkDelay[s];
    m_blink[s] = 0;
    // The delay is a multiple of 20, so the window holds one full pattern: a delay of 40 opens it
    // from 200 to 220, with texture 1 at 215 and 219 and texture 2 at 217.
    if (age >= delay + 160 && age <= delay + 180) {
        const int beat = age % 20;
        if (beat == 15 || beat == 19) {
            m_blink[s] = 1;
        } else if (beat == 17) {
            m_blink[s] = 2;
        }
    }
    p->m_rotation = static_cast<float>((static_cast<int>(p->m_rotation) + 5) % 360);
    if (m_phase[s] == kRising) {
        // Ages 1 to 155 raise the point by 155 x 0.25 = 38.75 units; the call at 155 then switches
        // the phase.
        trail[0].y -= 0.25f;
        if (age > 154) {
            m_phase[s] = kBurst;
            p->m_alpha = 250;
        }
    } else {
        const float size = p->m_size;
        const int a = WrapDegrees(p->m_work[kElevation].i);
        const int d = WrapDegrees(p->m_work[kDirection].i);
        // The two angles give a unit direction: elevation 0 and direction 90 move along z alone.
        // The extra 0.02 on y is a steady sink.
        trail[0].x += CosDeg(d) * CosDeg(a) * size;
        trail[0].y += SinDeg(a) * size + 0.02f;
        trail[0].z += SinDeg(d) * CosDeg(a) * size;
        p->m_size = size * 0.98f;
        const int fade = (fx::Rand() % 2 != 0) ? 1 : 2;
        // Stops at 0, because a negative alpha would wrap to a nearly opaque one when packed.
        p->m_alpha = p->m_alpha - fade > 0 ? p->m_alpha - fade : 0;
    }
    if (age > 2000) {
        // Process raises this to 1 at once, so later rounds have no waiting time. The fade has
        // long reached 0, which keeps the new climb hidden too.
        p->m_age = 0;
        p->m_work[kDirection].i = fx::Rand() % 360;
        p->m_size = RandomSize();
        trail[0] = kLaunchPoint;
        m_phase[s] = kRising;
    }
}

void CPokJukEffect::Render() {
    for (CParticle* p : m_rockets) {
        if (p->m_alpha > 0) {
            DrawRocket(p);
        }
    }
}

void CPokJukEffect::DrawRocket(CParticle* p) {
    const int s = Slot(p);
    const int alpha = p->m_alpha;
    const int spin = WrapDegrees(static_cast<int>(p->m_rotation));
    p->SetTexture(kBlinkTextures[m_blink[s]]);
    p->m_srcBlend = 5;
    p->m_destBlend = 2;
    for (int t = 0; t < 2; ++t) {
        const float r = p->m_work[kRadius].f - (t == 0 ? 0.0f : 0.5f);
        C3dVector points[4];
        for (int k = 0; k < 4; ++k) {
            const int deg = WrapDegrees(spin + 90 * k);
            points[k] = C3dVector{CosDeg(deg) * r, 0.0f, SinDeg(deg) * r};
        }
        CHealEffect::FaceCamera(points);
        // The points run round the quad but the corners go row by row; taking them in plain order
        // would cross the quad over itself.
        static constexpr int kCornerPoint[4] = {3, 0, 2, 1};
        const C3dVector& at = m_trail[s][t];
        for (int c = 0; c < 4; ++c) {
            const C3dVector& v = points[kCornerPoint[c]];
            p->m_corners[c].x = at.x + v.x;
            p->m_corners[c].y = at.y + v.y;
            p->m_corners[c].z = at.z + v.z;
        }
        // An alpha of 250 draws the two points at 250 and 125, or at 125 and 62 during a blink.
        int drawn = alpha / (t + 1);
        if (m_blink[s] != 0) {
            drawn /= 2;
        }
        p->m_alpha = drawn;
        if (t == 0) {
            p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        } else {
            RenderQuadVia(m_trailQuads[s], *p, 0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        }
    }
    // The draws read m_alpha, so it was lowered for them; without this the fade would continue
    // from the reduced value.
    p->m_alpha = alpha;
}

void CPokJukEffect::ReleaseParticles() {
    for (CParticle* p : m_rockets) {
        FreeParticle(p);
    }
    m_rockets.clear();
    for (CParticle* p : m_trailQuads) {
        if (p != nullptr) {
            FreeParticle(p);
        }
    }
    m_trailQuads.clear();
}
