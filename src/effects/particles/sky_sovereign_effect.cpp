/*
 * Scales a sphere and a flat ring from one step number. Init sets m_duration first, because
 * StepOf, AlphaAt and both growth formulas depend on it. The sphere's corners are computed once on
 * a unit sphere and then resized through the transform, whereas the ring's corners are rewritten
 * each tick, since its band keeps a fixed width while the radius changes. Both read the age before
 * Process raises it.
 */
#include "effects/particles/sky_sovereign_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kSphereFlags = 1;
constexpr int kRingFlags = 513;
constexpr int kRingWidth = 36; // degrees per ring segment
constexpr int kWidthWord = 1;  // work value: the segment width (int)
constexpr float kRingBand = 12.0f;
constexpr float kHalfPi = 1.5707964f;

void SetCorner(CScreenVertex& corner, const C3dVector& at) {
    corner.x = at.x;
    corner.y = at.y;
    corner.z = at.z;
}

// The point (0, 0, -1) turned by phi about x and then by -theta about y (degrees).
C3dVector SpherePoint(int phi, int theta) {
    C3dMatrix m;
    m.MakeRotationX(DegreesToRadians(static_cast<float>(phi)));
    m.RotateY(DegreesToRadians(static_cast<float>(-theta)));
    return m.TransformPoint(C3dVector{0.0f, 0.0f, -1.0f});
}

// The triangle number t (t + 1) / 2, as the growth formulas use it.
float Triangle(int t) { return static_cast<float>(t * (t + 1) / 2); }

} // namespace

CSkySovereignEffect::CSkySovereignEffect() : CEffect(-1) {}

void CSkySovereignEffect::Init() {
    m_duration = m_type == 1203 ? 60 : 30;
    for (int a = 0; a < kRows; ++a) {
        for (int b = 0; b < kColumns; ++b) {
            BuildSphereQuad(a, b);
        }
    }
    for (int n = 0; n < kRingSegments; ++n) {
        BuildRingSegment(n);
    }
}

void CSkySovereignEffect::BuildSphereQuad(int a, int b) {
    CParticle* p = NewParticle(m_pos, kSphereFlags);
    if (p == nullptr) {
        return;
    }
    p->SetTexture("effect\\sky_sovereign\\boom.tga");
    // Rows run from -90 to 90 degrees in steps of 30 and columns once round. At either pole the
    // two corners of a row's edge coincide, so the quads of rows 0 and 5 are really triangles.
    const int phi[2] = {30 * a - 90, 30 * (a + 1) - 90};
    const int theta[2] = {30 * b, 30 * (b + 1)};
    for (int k = 0; k < 4; ++k) {
        CScreenVertex& corner = p->m_corners[k];
        // k / 2 picks the row edge and k % 2 the column edge, so corners 0 and 3 are diagonal
        // opposites; Render relies on that for the texture range.
        SetCorner(corner, SpherePoint(phi[k / 2], theta[k % 2]));
        corner.u = std::clamp(static_cast<float>(b + k % 2) / 12.0f, 0.0f, 1.0f);
        corner.v = std::clamp(static_cast<float>(a + k / 2) / 6.0f, 0.0f, 1.0f);
    }
    m_sphereParticles.push_back(p);
}

void CSkySovereignEffect::BuildRingSegment(int n) {
    CParticle* p = NewParticle(m_pos, kRingFlags);
    if (p == nullptr) {
        return;
    }
    p->SetTexture("effect\\sky_sovereign\\ring_white.tga");
    p->m_data[0] = m_type;
    p->m_data[1] = 1;
    p->m_data[2] = n;
    p->m_data[3] = 0;
    p->m_work[kWidthWord].i = kRingWidth;
    m_ringParticles.push_back(p);
}

void CSkySovereignEffect::ScheduleSounds() {
    if (m_type != 1203) {
        return;
    }
    // The cues 1 and 31 are 30 apart, the length of one half; they have to move along with the
    // duration of 60 set in Init.
    AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\wizard_fire_pillar_a.wav", 1, 0.0f);
    AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\wizard_fire_pillar_b.wav", 31, 0.0f);
}

int CSkySovereignEffect::StepOf(int age) const {
    if (m_type == 1203) {
        const int half = m_duration / 2;
        return age < half ? half - age : age - half;
    }
    return age + 1;
}

// Rises to 255 and falls back to 0. For type 1203 the quarter is 15 and the step 17, so t = 15
// gives 255 while t = 0 and t = 30 give 0. Other types peak at age 14, where t is 15, and end at
// age 29 with t = 30. The whole-number divisions need a duration of at least 4 for type 1203 and 2
// for the rest.
int CSkySovereignEffect::AlphaAt(int age, int t) const {
    if (m_type == 1203) {
        const int quarter = m_duration / 4;
        const int step = 255 / quarter;
        return t < quarter ? step * t : step * (m_duration / 2 - t);
    }
    const int half = m_duration / 2;
    const int step = 255 / half;
    return age < half ? step * t : step * (m_duration - t);
}

void CSkySovereignEffect::Process() {
    for (CParticle* p : m_sphereParticles) {
        StepSphereQuad(p);
        ++p->m_age;
    }
    for (CParticle* p : m_ringParticles) {
        StepRingSegment(p);
        ++p->m_age;
    }
}

void CSkySovereignEffect::StepSphereQuad(CParticle* p) {
    const int t = StepOf(p->m_age);
    const float d = static_cast<float>(m_duration);
    // Growth slows with t: with d = 30 the first step adds about 1.13 and the thirtieth 0.575,
    // giving a radius near 25.6. With d = 60 the slowdown is half as strong and step 30 reaches
    // about 30.
    const float s = Triangle(t) * (1.15f / d * -0.5f) + 1.15f * static_cast<float>(t);
    C3dMatrix spin;
    spin.MakeRotationY(DegreesToRadians(static_cast<float>(3 * t)));
    p->m_transform.MakeScale(s, s, s);
    p->m_transform.Multiply(p->m_transform, spin);
    p->m_alpha = AlphaAt(p->m_age, t);
    p->m_pos = m_pos;
}

void CSkySovereignEffect::StepRingSegment(CParticle* p) {
    const int t = StepOf(p->m_age);
    const float d = static_cast<float>(m_duration);
    const float outer = Triangle(t) * (1.75f / d * -0.5f) + 1.75f * static_cast<float>(t);
    // While the outer radius is 12 or less the ring is a filled disc, which lasts up to t = 7;
    // from t = 8 a hole opens and the band stays 12 wide.
    const float inner = outer > kRingBand ? outer - kRingBand : 0.0f;
    const int n = p->m_data[2];
    const int w = p->m_work[kWidthWord].i;
    const int a0 = n * w;
    const int a1 = (n + 1) * w;
    SetCorner(p->m_corners[0], C3dVector{CosDeg(a0) * outer, SinDeg(a0) * outer, 0.0f});
    SetCorner(p->m_corners[1], C3dVector{CosDeg(a1) * outer, SinDeg(a1) * outer, 0.0f});
    SetCorner(p->m_corners[2], C3dVector{CosDeg(a0) * inner, SinDeg(a0) * inner, 0.0f});
    SetCorner(p->m_corners[3], C3dVector{CosDeg(a1) * inner, SinDeg(a1) * inner, 0.0f});
    // The corners are laid out in the xy plane, and a quarter turn about x makes the ring
    // horizontal.
    p->m_transform.MakeRotationX(kHalfPi);
    p->m_alpha = AlphaAt(p->m_age, t);
    p->m_pos = m_pos;
}

void CSkySovereignEffect::Render() {
    for (CParticle* p : m_sphereParticles) {
        const CScreenVertex& first = p->m_corners[0];
        const CScreenVertex& last = p->m_corners[3];
        p->RenderQuad(0, first.v, last.v, first.u, last.u, 0, 1);
    }
    for (CParticle* p : m_ringParticles) {
        // Ring segments share the same quarter of the texture's width, so the picture repeats
        // round the ring.
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 0.25f, 0, 1);
    }
}

void CSkySovereignEffect::ReleaseParticles() {
    for (auto* list : {&m_sphereParticles, &m_ringParticles}) {
        for (CParticle* p : *list) {
            FreeParticle(p);
        }
        list->clear();
    }
}
