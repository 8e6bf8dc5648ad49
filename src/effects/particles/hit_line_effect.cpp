/*
 * Draws bundles of streaks that hop outward from the effect position, where the 20 streaks of a
 * bundle together form one tail. Init gives them the same delay, intensity and heading, so their
 * histories stay identical, and streak k draws only the piece between history entries k + 1 and k.
 * Process moves each history on by one step; Render turns the entries into points and builds a
 * three-sided tube around each piece. The helpers in m_tubeSides are found through the streak's
 * slot number, so both lists must be filled in step.
 */
#include "effects/particles/hit_line_effect.h"

#include <cmath>
#include <cstdint>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/extra_quad.h"
#include "effects/particles/ribbon_segment.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kIntensity = 0; // 16-bit
constexpr int kHeading = 1;   // degrees
constexpr int kStreakSlot = 2; // the streak's place in m_streaks
constexpr float kHopShrink = 0.7f;

// A unit vector across the piece's direction (up for a level piece).
void TubeFrame(const C3dVector& dir, C3dVector* u, C3dVector* v) {
    const C3dVector up{0.0f, 1.0f, 0.0f};
    const C3dVector side{1.0f, 0.0f, 0.0f};
    C3dVector d = dir;
    // A piece has no length while its two history entries are equal, as for streak 0 after each
    // step. A fixed direction stands in then, because a zero vector has none to normalize.
    if (d.Length() <= 0.0f) {
        d = C3dVector{0.0f, 0.0f, 1.0f};
    }
    d.Normalize();
    u->Cross(d, up);
    // The cross product nearly vanishes when the piece runs almost straight up or down, so the x
    // axis serves as the reference there.
    if (u->Length() < 1e-4f) {
        u->Cross(d, side);
    }
    u->Normalize();
    // u and v are perpendicular to the piece and to each other, so DrawStreak can place points on
    // a circle around it with a cosine and a sine.
    v->Cross(d, *u);
    v->Normalize();
}

} // namespace

CHitLineEffect::CHitLineEffect() : CEffect(330) { m_duration = 200; }

int CHitLineEffect::Intensity(const CParticle* p) { return static_cast<std::int16_t>(p->m_work[kIntensity].i); }

void CHitLineEffect::Init() {
    for (int pass = 0; pass < 4; ++pass) {
        for (int b = 0; b < 4; ++b) {
            // The delay of 0 to 25 ticks is stored as a negative age, which staggers the bundles.
            // These three values are drawn outside the inner loop so that the whole bundle shares
            // them.
            const int delay = -(fx::Rand() % 26);
            const int intensity = 125 + fx::Rand() % 51;
            const int heading = fx::Rand() % 360;
            for (int k = 0; k < kStreaksPerBundle; ++k) {
                CParticle* p = NewParticle(m_pos, kRenderFlags);
                if (p == nullptr) {
                    continue;
                }
                p->SetTexture("effect\\white02.bmp");
                p->m_data[0] = m_type;
                p->m_data[1] = 4;
                p->m_data[2] = k;
                p->m_data[3] = b;
                p->m_size = 0.1f;
                p->m_speed = 14.0f;
                p->m_age = delay;
                p->m_work[kIntensity].i = intensity;
                p->m_work[kHeading].i = heading;
                // The angles fill m_work slots 3 to 23 and the turn counts are packed as bytes
                // from slot 24, so a longer history would run into them.
                for (int n = 0; n < kHistory; ++n) {
                    HistoryAngle(p, n) = 0.0f;
                    HistoryTurns(p, n) = 0;
                }
                p->ResetCorners();
                p->m_work[kStreakSlot].i = static_cast<int>(m_streaks.size());
                m_streaks.push_back(p);
                // Two entries are pushed even when an allocation returns null, and a streak that
                // failed pushes none, so slot s keeps helpers 2s and 2s + 1.
                m_tubeSides.push_back(NewParticle(m_pos, kRenderFlags));
                m_tubeSides.push_back(NewParticle(m_pos, kRenderFlags));
            }
        }
    }
}

void CHitLineEffect::Process() {
    for (CParticle* p : m_streaks) {
        p->m_pos = m_pos;
        StepStreak(p);
        ++p->m_age;
    }
}

void CHitLineEffect::StepStreak(CParticle* p) {
    if (p->m_age <= 0) {
        return;
    }
    // The fade starts at age 36 and takes 5 per step: 175 is used up at age 70, the lowest start
    // of 125 at age 60.
    if (p->m_age > 35) {
        const int left = Intensity(p) - 5;
        p->m_work[kIntensity].i = left > 0 ? left : 0;
    }
    float& angle = HistoryAngle(p, 0);
    // A half-turn of 180 degrees is one hop. The 23rd step reaches 184, which is kept as 4 degrees
    // and one more turn, so no motion is lost.
    angle += 8.0f;
    if (angle > 180.0f) {
        angle -= 180.0f;
        ++HistoryTurns(p, 0);
    }
    // The copy runs from the oldest entry down; the other way round, entry 0 would spread over the
    // whole history. Entry 0 keeps its value, so entries 0 and 1 are equal afterwards.
    for (int n = kHistory - 1; n > 0; --n) {
        HistoryAngle(p, n) = HistoryAngle(p, n - 1);
        HistoryTurns(p, n) = HistoryTurns(p, n - 1);
    }
}

C3dVector CHitLineEffect::HistoryPoint(CParticle* p, int n) {
    const float scale = p->m_speed;
    const int turns = HistoryTurns(p, n);
    const int angle = WrapDegrees(static_cast<int>(HistoryAngle(p, n)));
    // Completed hops, then the share of the current one.
    float reach = 0.0f;
    // With the scale of 14 the first hop covers 28 units and the next 19.6, so the total stays
    // below 28 / 0.3, about 93.
    float hop = 2.0f * scale;
    for (int t = 0; t < turns; ++t) {
        reach += hop;
        hop *= kHopShrink;
    }
    // The share runs from 0 at 0 degrees to the full hop at 180, so a new hop starts where the
    // last one ended.
    reach += hop * (1.0f - CosDeg(angle)) * 0.5f;
    // Negative y is up: the first hop peaks at -21, the second at -14.7.
    const float lift = -1.5f * scale * SinDeg(angle) * std::pow(kHopShrink, static_cast<float>(turns));
    const int heading = WrapDegrees(p->m_work[kHeading].i);
    return C3dVector{CosDeg(heading) * reach, lift, SinDeg(heading) * reach};
}

void CHitLineEffect::Render() {
    for (CParticle* p : m_streaks) {
        if (Intensity(p) >= 1 && p->m_age >= 1) {
            DrawStreak(p);
        }
    }
}

void CHitLineEffect::DrawStreak(CParticle* p) {
    const int k = p->m_data[2];
    // Older pieces are fainter and vanish first: at intensity 60, streak 12 and those after it are
    // skipped.
    const int alpha = Intensity(p) - 5 * k;
    if (alpha <= 0) {
        return;
    }
    // The piece of streak k runs from history entry k + 1 (older) to entry k.
    const C3dVector from = HistoryPoint(p, k + 1);
    const C3dVector to = HistoryPoint(p, k);
    C3dVector dir{to.x - from.x, to.y - from.y, to.z - from.z};
    C3dVector u;
    C3dVector v;
    TubeFrame(dir, &u, &v);
    const int savedAlpha = p->m_alpha;
    p->m_alpha = alpha;
    p->SetColor(255, 200, 7 * k + 10);
    const float r = p->m_size;
    auto offset = [&](int deg) {
        const float c = CosDeg(deg) * r;
        const float s = SinDeg(deg) * r;
        return C3dVector{u.x * c + v.x * s, u.y * c + v.y * s, u.z * c + v.z * s};
    };
    // m_lastCorners carries the edge that two neighbouring sides share. It starts at 0 degrees,
    // and the loop moves it to 120, 240 and back to 0, which closes the tube.
    C3dVector first = offset(0);
    m_lastCorners[0] = from.x + first.x;
    m_lastCorners[1] = from.y + first.y;
    m_lastCorners[2] = from.z + first.z;
    m_lastCorners[3] = to.x + first.x;
    m_lastCorners[4] = to.y + first.y;
    m_lastCorners[5] = to.z + first.z;
    for (int side = 1; side <= 3; ++side) {
        const C3dVector next = offset((side * 120) % 360);
        CScreenVertex* c = p->m_corners;
        c[0].x = m_lastCorners[0];
        c[0].y = m_lastCorners[1];
        c[0].z = m_lastCorners[2];
        c[1].x = m_lastCorners[3];
        c[1].y = m_lastCorners[4];
        c[1].z = m_lastCorners[5];
        m_lastCorners[0] = from.x + next.x;
        m_lastCorners[1] = from.y + next.y;
        m_lastCorners[2] = from.z + next.z;
        m_lastCorners[3] = to.x + next.x;
        m_lastCorners[4] = to.y + next.y;
        m_lastCorners[5] = to.z + next.z;
        c[2].x = m_lastCorners[0];
        c[2].y = m_lastCorners[1];
        c[2].z = m_lastCorners[2];
        c[3].x = m_lastCorners[3];
        c[3].y = m_lastCorners[4];
        c[3].z = m_lastCorners[5];
        if (side == 1) {
            p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        } else {
            // Side 2 uses helper 2 * slot and side 3 the one after it; slot 5 takes entries 10 and
            // 11.
            RenderQuadVia(m_tubeSides[2 * p->m_work[kStreakSlot].i + side - 2], *p, 0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        }
    }
    p->m_alpha = savedAlpha;
}

void CHitLineEffect::ReleaseParticles() {
    for (CParticle* p : m_streaks) {
        FreeParticle(p);
    }
    m_streaks.clear();
    for (CParticle* p : m_tubeSides) {
        if (p != nullptr) {
            FreeParticle(p);
        }
    }
    m_tubeSides.clear();
}
