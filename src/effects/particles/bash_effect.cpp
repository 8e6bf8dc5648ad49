/*
 * Draws a burst around one screen point, projected once in Init, so later camera movement does not
 * shift it. Init makes the wedges and sparks and stores each one's motion and fade values in its
 * m_work slots. Process advances those values, and Render turns them into four screen vertices per
 * particle and hands them to the renderer. Both particle kinds share the alpha ramp, which
 * rewrites their step slot when the fade begins.
 */
#include "effects/particles/bash_effect.h"

#include "effects/particles/alpha_ramp.h"
#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ribbon_segment.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 1;
constexpr float kLift = 40.0f;
constexpr float kDepth = 0.000001f;
constexpr float kRhw = 0.999999f;
// Wedge work values (floats).
constexpr int kWedgeStep = 3;
constexpr int kWedgeFade = 4;
constexpr int kWedgeMax = 5;
// Spark work values (floats).
constexpr int kAngle = 3;
constexpr int kTurn = 4;
constexpr int kTurnChange = 5;
constexpr int kSpread = 6;
constexpr int kLength = 7;
constexpr int kGrowth = 8;
constexpr int kSparkMax = 9;
constexpr int kSparkStep = 10;
constexpr int kSparkFade = 11;

float Rand(int mod) { return static_cast<float>(fx::Rand() % mod); }

void SetVertex(CScreenVertex& v, float x, float y, DWORD colour, float u, float tv) {
    v.Set(x, y, kDepth, kRhw, colour, 0xFF000000, u, tv);
}

// Angles can leave 0 to 359, as when the last wedge ends at 324 + 36 = 360, so they are wrapped
// before the sine and cosine are read.
float Cos(int degrees) { return CosDeg(WrapDegrees(degrees)); }
float Sin(int degrees) { return SinDeg(WrapDegrees(degrees)); }

} // namespace

CBash::CBash() : CEffect(16) { m_duration = 40; }

void CBash::Init() {
    // Without a camera or renderer this stays zero, and the burst is centred on (0, -40).
    CScreenVertex at{};
    const CView* camera = GetEffectCamera();
    if (camera != nullptr && g_renderer != nullptr) {
        g_renderer->ProjectVertex(m_pos, camera->viewMatrix, &at);
    }
    m_screenX = at.x;
    m_screenY = at.y - kLift;
    InitRing();
    InitSparks();
}

void CBash::InitRing() {
    for (int i = 0; i < 10; ++i) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        // Stops at the first failure; the wedges already made stay in m_ring and are still drawn
        // and freed.
        if (p == nullptr) {
            return;
        }
        p->m_data[0] = m_type;
        p->m_data[1] = 1;
        p->m_data[2] = i;
        p->m_data[3] = 0;
        // Ten wedges of 36 degrees close the full circle.
        p->m_rotation = 36.0f * static_cast<float>(i);
        p->m_size = 100.0f;
        p->m_speed = 28.333334f;
        // The integer alpha loses the fraction on each tick, so it climbs 28, 56, 84, 112, 140,
        // 168 and is capped at 170 on the seventh.
        p->m_work[kWedgeStep].f = 28.333334f;
        // With the duration of 40 the fade starts at frame 30, and the step becomes -(170 / 10) =
        // -17.
        p->m_work[kWedgeFade].f = static_cast<float>(m_duration - 10);
        p->m_work[kWedgeMax].f = 170.0f;
        p->m_alpha = 0;
        p->SetTexture("effect\\alpha_down.tga");
        m_ring.push_back(p);
    }
}

void CBash::InitSparks() {
    const int count = fx::ReducedEffects() != 0 ? 10 : 20;
    const float duration = static_cast<float>(m_duration);
    for (int i = 0; i < count; ++i) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            return;
        }
        p->m_alpha = 0;
        p->SetTexture("EFFECT\\alpha_center.tga");
        p->m_work[kAngle].f = Rand(360);
        // Gives a turn of 1.0 to 6.9 degrees per tick.
        p->m_work[kTurn].f = (Rand(60) + 10.0f) / 10.0f;
        // Takes two thirds off the turn over the whole duration, so the spin slows without
        // reversing. A turn of 6 over 40 ticks changes by -0.1 a tick and ends at 2.
        p->m_work[kTurnChange].f = p->m_work[kTurn].f / duration / -1.5f;
        p->m_work[kSpread].f = (Rand(25) + 5.0f) / 10.0f;
        // Sparks start 20 to 59 pixels long and grow by 2.0 to 4.9 pixels a tick.
        p->m_work[kLength].f = Rand(40) + 20.0f;
        p->m_work[kGrowth].f = (Rand(30) + 20.0f) / 10.0f;
        p->m_work[kSparkMax].f = 200.0f;
        p->m_work[kSparkStep].f = 20.0f;
        // The fade begins at 40 - 13 = frame 27, where a full alpha of 200 gives a step of 200 /
        // 13, cut to -15.
        p->m_work[kSparkFade].f = static_cast<float>(m_duration - m_duration / 3);
        m_sparks.push_back(p);
    }
}

void CBash::Process() {
    for (CParticle* p : m_ring) {
        p->m_alpha = fx::StepAlphaRamp(p->m_alpha, p->m_work[kWedgeStep].f, m_frame, m_duration,
                                       p->m_work[kWedgeFade].f, p->m_work[kWedgeMax].f);
        ++p->m_age;
    }
    for (CParticle* p : m_sparks) {
        p->m_work[kTurn].f += p->m_work[kTurnChange].f;
        p->m_work[kAngle].f += p->m_work[kTurn].f;
        p->m_work[kLength].f += p->m_work[kGrowth].f;
        p->m_alpha = fx::StepAlphaRamp(p->m_alpha, p->m_work[kSparkStep].f, m_frame, m_duration,
                                       p->m_work[kSparkFade].f, p->m_work[kSparkMax].f);
        ++p->m_age;
    }
}

void CBash::DrawRingWedge(CParticle* p, int index) {
    // Each wedge shows a quarter of the texture's width, starting over after four: wedge 5 begins
    // at 0.25.
    const float t = static_cast<float>(index % 4) * 0.25f;
    const int theta = static_cast<int>(p->m_rotation);
    const float r = p->m_size;
    const DWORD colour = p->GetPackedColor();
    CScreenVertex* v = p->m_prim.quad;
    // The sine is subtracted because screen y grows downwards. The first two vertices lie on the
    // rim and the last two share the centre, which narrows the quad to a triangle.
    SetVertex(v[0], m_screenX + r * Cos(theta), m_screenY - r * Sin(theta), colour, t, 0.0f);
    SetVertex(v[1], m_screenX + r * Cos(theta + 36), m_screenY - r * Sin(theta + 36), colour, t + 0.25f, 0.0f);
    SetVertex(v[2], m_screenX, m_screenY, colour, t, 1.0f);
    SetVertex(v[3], m_screenX, m_screenY, colour, t, 1.0f);
}

void CBash::DrawSpark(CParticle* p, int /*index*/) {
    const float a = p->m_work[kLength].f;
    const int b = static_cast<int>(p->m_work[kAngle].f);
    // The half-angle is cut to whole degrees, so a spread of 2.9 opens the spark by 2 degrees to
    // each side.
    const int c = static_cast<int>(p->m_work[kSpread].f);
    const DWORD colour = p->GetPackedColor();
    CScreenVertex* v = p->m_prim.quad;
    SetVertex(v[0], m_screenX, m_screenY, colour, 0.5f, 0.0f);
    SetVertex(v[1], m_screenX + a * Cos(b - c), m_screenY - a * Sin(b - c), colour, 1.0f, 1.0f);
    SetVertex(v[2], m_screenX + a * Cos(b + c), m_screenY - a * Sin(b + c), colour, 0.0f, 1.0f);
    SetVertex(v[3], m_screenX, m_screenY, colour, 0.5f, 0.0f);
}

namespace {

void Queue(CParticle* p) {
    // The primitive and its vertices live inside the particle, so the particle must stay allocated
    // for as long as the renderer uses them.
    p->m_prim.vertices = p->m_prim.quad;
    p->m_prim.vertexCount = 4;
    p->m_prim.primitiveType = 5;
    p->m_prim.texture = p->m_texture;
    p->m_prim.srcBlend = p->m_srcBlend;
    p->m_prim.destBlend = p->m_destBlend;
    if (g_renderer != nullptr) {
        g_renderer->AddPrimitive(&p->m_prim, p->m_renderFlags);
    }
}

} // namespace

void CBash::Render() {
    for (size_t i = 0; i < m_ring.size(); ++i) {
        DrawRingWedge(m_ring[i], static_cast<int>(i));
        Queue(m_ring[i]);
    }
    for (size_t i = 0; i < m_sparks.size(); ++i) {
        DrawSpark(m_sparks[i], static_cast<int>(i));
        Queue(m_sparks[i]);
    }
}

void CBash::ReleaseParticles() {
    for (CParticle* p : m_ring) {
        FreeParticle(p);
    }
    for (CParticle* p : m_sparks) {
        FreeParticle(p);
    }
    // The lists are emptied after freeing so that no pointer to a freed particle is left for a
    // later Process or Render.
    m_ring.clear();
    m_sparks.clear();
}
