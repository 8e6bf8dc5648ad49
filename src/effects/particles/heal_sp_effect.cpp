/*
 * Builds three nested cylinders of ten quads each, then spins and fades them while sprite sparkles
 * climb around them. Init creates the ring particles once; Process adds a sparkle on every even
 * frame, then steps the rings and after them the sparkles; Render recomputes the ring corners from
 * the stored radii and height. The rings must be stepped first, because the sparkles copy
 * m_ringAlpha once the fade starts.
 */
#include "effects/particles/heal_sp_effect.h"

#include "effects/particles/alpha_ramp.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ribbon_segment.h"
#include "effects/particles/sprite_particle.h"
#include "effects/skill/effect_env.h"
#include "foundation/3d_matrix.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 1;
constexpr int kSparkleTicks = 30;
constexpr const char* kSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.spr";
constexpr const char* kAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.act";
// Ring work values (floats).
constexpr int kBottomRadius = 3;
constexpr int kTopRadius = 4;
constexpr int kRingStep = 5;
constexpr int kRingFade = 6;
constexpr int kRingMax = 7;
constexpr int kAngle = 8;
constexpr int kRingAlpha = 9;
// Sparkle work values (floats).
constexpr int kReach = 3;
// Slots 4 to 8 also hold ring values. The overlap works because a particle belongs either to
// m_rings or to m_sparkles, not to both.
constexpr int kHeading = 4;
constexpr int kRise = 5;
constexpr int kRiseSlow = 6;
constexpr int kSparkleFade = 7;
constexpr int kSparkleStep = 8;

C3dVector TurnY(const C3dVector& v, int degrees) {
    C3dMatrix turn;
    turn.MakeRotationY(DegToRad(WrapDegrees(degrees)));
    return turn.TransformPoint(v);
}

void SetCorner(CParticle* p, int k, float x, float y, float z) {
    p->m_corners[k].x = x;
    p->m_corners[k].y = y;
    p->m_corners[k].z = z;
}

} // namespace

// With m_fadeStart at 80, the last 20 of these 100 ticks are left for the fade-out.
CHealSp::CHealSp() : CEffect(14) { m_duration = 100; }

void CHealSp::Init() {
    AddRing(2.5f, 2.5f, 15.0f, 16.0f);
    AddRing(3.5f, 3.5f, 25.0f, 32.0f);
    AddRing(4.5f, 4.5f, 35.0f, 64.0f);
}

// Each segment keeps its index in m_data[2], from which Render derives its 36-degree slice. A
// failed allocation ends the method, and the segments already in m_rings stay and are drawn.
void CHealSp::AddRing(float r1, float r0, float h, float maximum) {
    for (int i = 0; i < 10; ++i) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            return;
        }
        p->m_data[0] = m_type;
        p->m_data[1] = 1;
        p->m_data[2] = i;
        p->m_data[3] = 0;
        p->m_speed = 5.0f;
        p->m_size = h;
        p->m_work[kBottomRadius].f = r1;
        p->m_work[kTopRadius].f = r0;
        // A thirtieth of the maximum per tick is a fraction (about 0.53 for 16), so the running
        // alpha is kept as a float in its own slot and cut to a whole number only for m_alpha.
        p->m_work[kRingStep].f = maximum / 30.0f;
        p->m_work[kRingFade].f = static_cast<float>(m_fadeStart);
        p->m_work[kRingMax].f = maximum;
        p->m_work[kAngle].f = 0.0f;
        p->m_work[kRingAlpha].f = 0.0f;
        p->SetColor(32, 176, 232);
        p->SetTexture("effect\\alpha_down.tga");
        m_rings.push_back(p);
    }
}

void CHealSp::SpawnSparkle() {
    const int heading = fx::Rand() % 360;
    CSpriteParticle* p = NewSpriteParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return;
    }
    // Process counts 60 ticks to one unit of life, so 0.5 gives 30 ticks. That matches
    // kSparkleTicks, and the two have to change together.
    p->m_life = 0.5f;
    p->m_size = 0.55f;
    p->m_work[kReach].f = 3.0f;
    p->m_work[kHeading].f = static_cast<float>(heading);
    p->m_work[kRise].f = -1.2f;
    p->m_work[kRiseSlow].f = 0.02666667f;
    p->m_work[kSparkleFade].f = 20.0f;
    p->m_work[kSparkleStep].f = 0.0f;
    // This start offset already lies 3 units out, and Process adds the reach of 3 in the same
    // direction, so the sparkle climbs at radius 6.
    const C3dVector out = TurnY(C3dVector{0.0f, 0.0f, 3.0f}, heading);
    p->m_spriteVec[0] = out.x;
    p->m_spriteVec[1] = out.y;
    p->m_spriteVec[2] = out.z;
    p->SetSprite(kSprite);
    p->SetAction(kAction);
    p->m_alpha = 254;
    m_sparkles.push_back(p);
}

void CHealSp::Process() {
    if (m_frame % 2 == 0) {
        SpawnSparkle();
    }
    for (CParticle* p : m_rings) {
        // The speed is added twice per tick, before and after the turn: from 0 the ring is shown
        // at 5 degrees and 10 is stored, then it is shown at 15.
        const float a = p->m_work[kAngle].f + p->m_speed;
        p->m_transform.MakeRotationY(DegToRad(WrapDegrees(static_cast<int>(a))));
        p->m_work[kRingAlpha].f = fx::StepAlphaRampF(p->m_work[kRingAlpha].f, p->m_work[kRingStep].f, m_frame,
                                                     m_duration, p->m_work[kRingFade].f, p->m_work[kRingMax].f);
        // Each segment overwrites this value, so the sparkles below see the one from the last
        // segment in m_rings.
        m_ringAlpha = static_cast<int>(p->m_work[kRingAlpha].f);
        p->m_alpha = m_ringAlpha;
        p->m_work[kAngle].f = a + p->m_speed;
        ++p->m_age;
    }
    for (auto it = m_sparkles.begin(); it != m_sparkles.end();) {
        CSpriteParticle* p = *it;
        // A life of 0 means no expiry. Otherwise a life of 0.5 ends the sparkle at age 30. It is
        // freed before its node is erased, and erase supplies the next iterator.
        if (p->m_life != 0.0f && !(p->m_life * 60.0f > static_cast<float>(p->m_age))) {
            FreeParticle(p);
            it = m_sparkles.erase(it);
            continue;
        }
        const int heading = static_cast<int>(p->m_work[kHeading].f);
        // Negative y is up. The speed goes from -1.2 to -0.4 over 30 ticks, for a climb of about
        // 23.6 units.
        p->m_work[kRise].f += p->m_work[kRiseSlow].f;
        p->m_spriteVec[1] += p->m_work[kRise].f;
        // From the fade start on, sparkles leave their own ramp and take the ring alpha of this
        // same tick, so both fade out together.
        if (m_frame < m_fadeStart) {
            p->m_alpha = fx::StepAlphaRamp(p->m_alpha, p->m_work[kSparkleStep].f, p->m_age, kSparkleTicks,
                                           p->m_work[kSparkleFade].f, 255.0f);
        } else {
            p->m_alpha = m_ringAlpha;
        }
        const C3dVector out = TurnY(C3dVector{0.0f, 0.0f, p->m_work[kReach].f}, heading);
        p->m_pos = C3dVector{m_pos.x + p->m_spriteVec[0] + out.x, m_pos.y + p->m_spriteVec[1] + out.y,
                             m_pos.z + p->m_spriteVec[2] + out.z};
        ++p->m_age;
        ++it;
    }
}

void CHealSp::Render() {
    for (CParticle* p : m_rings) {
        const int i = p->m_data[2];
        const int a0 = 36 * i;
        const int a1 = 36 * (i + 1);
        const float r1 = p->m_work[kBottomRadius].f;
        const float r0 = p->m_work[kTopRadius].f;
        const float h = p->m_size;
        // Corners 0 and 1 form the r0 edge at y 0, corners 2 and 3 the r1 edge at -h. Segment 9
        // spans 324 to 360 degrees and closes the circle.
        SetCorner(p, 0, r0 * CosDeg(WrapDegrees(a0)), 0.0f, r0 * SinDeg(WrapDegrees(a0)));
        SetCorner(p, 1, r0 * CosDeg(WrapDegrees(a1)), 0.0f, r0 * SinDeg(WrapDegrees(a1)));
        SetCorner(p, 2, r1 * CosDeg(WrapDegrees(a0)), -h, r1 * SinDeg(WrapDegrees(a0)));
        SetCorner(p, 3, r1 * CosDeg(WrapDegrees(a1)), -h, r1 * SinDeg(WrapDegrees(a1)));
        // Four neighbouring segments share one width of the texture: segment 5 takes the part from
        // 0.25 to 0.5.
        const float t = static_cast<float>(i % 4) * 0.25f;
        p->Draw(SParticleDrawParams{0, 1.0f, 0.0f, t, t + 0.25f, 0, 1});
    }
    for (CSpriteParticle* p : m_sparkles) {
        p->Render();
    }
}

void CHealSp::ReleaseParticles() {
    for (CParticle* p : m_rings) {
        FreeParticle(p);
    }
    for (CSpriteParticle* p : m_sparkles) {
        FreeParticle(p);
    }
    m_rings.clear();
    m_sparkles.clear();
}
