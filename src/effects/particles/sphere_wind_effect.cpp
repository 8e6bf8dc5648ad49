/*
 * Makes the strands of a ribbon ball in Init, moves them on each tick in Process and draws them in
 * Render. The quads of a strand carry the same random values and differ in their index j, which
 * gives each its place along the circle. Process must visit them in the order Init stored them,
 * because m_prevEdge passes from one quad to the next. Derived classes supply texture and colour
 * through Dress, called for each new particle, and may add a last step in AfterInit.
 */
#include "effects/particles/sphere_wind_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

constexpr SSphereWindStyle kWindStyle{false, 4, 14.0f, 100, -14.0f, true};
constexpr SSphereWindStyle kWind2Style{true, 2, 5.0f, 0, -10.0f, false};

} // namespace

CSphereWindBody::CSphereWindBody(int type, const SSphereWindStyle& style) : CEffect(type), m_style(style) {}

void CSphereWindBody::Init() {
    // b runs 0, 9, 18, 27, 36 and k adds 45 degrees a step, so the twenty tilts lie 9 degrees
    // apart from 0 to 171. Half a turn is enough, since a circle tilted by 180 degrees is the same
    // circle.
    for (int b = 0; b < kBases * 9; b += 9) {
        for (int k = 0; k < kStrandsPerBase; ++k) {
            // The random values are drawn once per strand, outside the quad loop; drawn per quad,
            // neighbouring edges would no longer line up.
            const float width = static_cast<float>(m_style.baseWidth) + 0.2f * static_cast<float>(fx::Rand() % 11);
            const float rotation = static_cast<float>(fx::Rand() % 360);
            const int spacing = 180 + fx::Rand() % 91;
            const int turn = 3 + fx::Rand() % 4;
            // A growing strand starts at an age from 0 down to -19 and stays still and undrawn
            // until its age passes 0, which staggers the strands.
            const int startAge = m_style.grows ? -(fx::Rand() % 20) : 0;
            for (int j = 0; j < kQuadsPerStrand; ++j) {
                CParticle* p = NewParticle(m_pos, kRenderFlags);
                if (p == nullptr) {
                    continue;
                }
                p->m_work[kQuad].i = j;
                p->m_work[kStrand].i = k;
                p->m_work[kWidth].f = width;
                p->m_work[kTilt].i = b + 45 * k;
                p->m_rotation = rotation;
                p->m_work[kSpacing].i = spacing;
                p->m_work[kLift].f = m_style.heightOffset;
                p->m_work[kTurn].i = turn;
                p->m_size = m_style.radius;
                p->m_alpha = m_style.startAlpha;
                p->m_age = startAge;
                p->ResetCorners();
                Dress(p);
                m_particles.push_back(p);
            }
        }
    }
    AfterInit();
}

void CSphereWindBody::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        if (!m_style.grows || p->m_age > 0) {
            StepQuad(p);
        }
        ++p->m_age;
    }
}

void CSphereWindBody::StepQuad(CParticle* p) {
    if (m_style.grows) {
        // From alpha 0, ages 1 to 25 add up to 50. That holds until age 70, then falls by 2 a tick
        // and reaches 0 at age 95.
        if (p->m_age <= 25) {
            p->m_alpha += 2;
        } else if (p->m_age > 70) {
            p->m_alpha = p->m_alpha > 2 ? p->m_alpha - 2 : 0;
        }
        // One percent a tick compounds: a radius of 5 is about 10 after 70 ticks.
        p->m_size *= 1.01f;
        p->m_work[kTilt].i = WrapDegrees(p->m_work[kTilt].i + 1);
    }
    p->m_rotation += static_cast<float>(p->m_work[kTurn].i);
    // The rotation starts below 360 and grows by 3 to 6 a tick, so one subtraction brings it back
    // into range.
    if (p->m_rotation >= 360.0f) {
        p->m_rotation -= 360.0f;
    }
    if (m_style.facesWorld) {
        p->m_transform.MakeRotationY(DegreesToRadians(-EffectCameraLongitude()));
    }

    const int j = p->m_work[kQuad].i;
    const float radius = p->m_size;
    const float width = p->m_work[kWidth].f;
    const int tilt = WrapDegrees(p->m_work[kTilt].i);
    const int along = RibbonAzimuth(p->m_work[kSpacing].i, 20.0f, j, p->m_rotation);
    const float sinTilt = SinDeg(tilt);
    const float cosTilt = CosDeg(tilt);
    // A circle around the z axis direction and a line tilted in the xy plane. At tilt 0 it lies
    // level; at 90 it stands upright in the yz plane. The lift is added to y alone, after the
    // tilt.
    const C3dVector at{radius * CosDeg(along) * cosTilt, radius * CosDeg(along) * sinTilt + p->m_work[kLift].f,
                       radius * SinDeg(along)};
    // Perpendicular to the circle's plane, so the band stands like the wall of a drum. The width
    // goes to both sides, which makes the band twice that wide.
    const C3dVector across{width * sinTilt, -width * cosTilt, 0.0f};
    SRibbonEdge edge;
    edge.top = C3dVector{at.x + across.x, at.y + across.y, at.z + across.z};
    edge.base = C3dVector{at.x - across.x, at.y - across.y, at.z - across.z};
    BuildRibbonSegment(p, j, edge, &m_prevEdge);
}

void CSphereWindBody::Render() {
    for (CParticle* p : m_particles) {
        if (m_style.grows && p->m_age <= 0) {
            continue;
        }
        DrawRibbonSegment(p, p->m_work[kQuad].i, -1, 0);
    }
}

void CSphereWindBody::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}

CSphereWindEffect::CSphereWindEffect() : CSphereWindBody(-1, kWindStyle) {}

// The constructor passes -1 as type, so m_type must hold 346 or 394 before Init runs; another
// number leaves the strands undressed.
void CSphereWindEffect::Dress(CParticle* p) const {
    if (m_type == 346) {
        p->SetTexture("effect\\blue_ivy.bmp");
        p->SetColor(100, 100, 255);
    } else if (m_type == 394) {
        p->SetTexture("effect\\fire_ivy.bmp");
        p->SetColor(255, 100, 100);
    }
}

CSphereWind2Effect::CSphereWind2Effect() : CSphereWindBody(408, kWind2Style) {}

void CSphereWind2Effect::Dress(CParticle* p) const {
    p->SetTexture("effect\\fire_ivy.bmp");
    p->SetColor(255, 89, 182);
}

void CSphereWind2Effect::AfterInit() {
    fx::PlayWaveAt("effect\\EF_Blessing.wav", m_pos.x, m_pos.z, 0.0f);
    // IsAlive for this class rests on IsTimeUp, so the duration is set here as part of Init.
    m_duration = kLifetime;
}
