/*
 * Animates a ball of light from two particle lists: glows placed by their matrix and tilted to the
 * camera's latitude, and rays whose corners are rewritten each tick. Init looks up the colours by
 * m_type, so the type must be set first. Each particle's m_age times its fade, and IsAlive watches
 * the alpha values. The rays are gone after their step at age 540, and the glows finish last, at
 * age 554.
 */
#include "effects/particles/light_sphere_effect.h"

#include <iterator>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;

// Work values of a glow and a ray (the index is m_data[2], the group m_data[3]).
constexpr int kLift = 0;      // float
constexpr int kPulse = 1;     // glow: float, whole degrees
constexpr int kElevation = 1; // ray: int degrees
constexpr int kAzimuth = 2;   // ray: float, whole degrees
constexpr int kSwell = 3;     // ray: int degrees
constexpr int kPlane = 4;     // ray: float, 0 or 1

// The last row serves every other type.
constexpr SLightSphereColors kColors[] = {
    {1197, true, {255, 124, 128}, {255, 74, 78}, {255, 124, 128}},
    {1198, true, {255, 255, 55}, {255, 255, 55}, {255, 255, 155}},
    {1199, true, {59, 204, 255}, {109, 154, 255}, {59, 204, 255}},
    {-1, false, {255, 255, 255}, {55, 55, 255}, {105, 105, 255}},
};

void SetCorner(CScreenVertex& corner, float x, float y, float z) {
    corner.x = x;
    corner.y = y;
    corner.z = z;
}

} // namespace

CLightSphereEffect::CLightSphereEffect() : CEffect(-1) {}

const SLightSphereColors& CLightSphereEffect::ColorsOf(int type) {
    for (const SLightSphereColors& row : kColors) {
        if (row.type == type) {
            return row;
        }
    }
    // The last row is reached by falling through the loop. The returned reference points into a
    // constant table, so it stays valid.
    return kColors[std::size(kColors) - 1];
}

void CLightSphereEffect::Init() {
    const SLightSphereColors& colors = ColorsOf(m_type);
    for (int i = 0; i < kGlowCount; ++i) {
        CParticle* glow = NewParticle(m_pos, kRenderFlags);
        if (glow == nullptr) {
            continue;
        }
        glow->SetTexture("effect\\thunder_center.bmp");
        glow->m_data[2] = i;
        glow->m_data[3] = 0;
        glow->m_size = 3.5f;
        // Starting at 1 and not 0 makes the glow count as alive before its first step.
        glow->m_alpha = 1;
        // Negative y is up. A glow stores the lift as -10, while a ray stores +10 and StepRay
        // subtracts it, so both share one centre.
        glow->m_work[kLift].f = -10.0f;
        glow->m_work[kPulse].f = 0.0f;
        if (colors.tintCentre) {
            glow->SetColor(colors.centre[0], colors.centre[1], colors.centre[2]);
        }
        glow->ResetCorners();
        m_centres.push_back(glow);
    }
    AddRays(0.0f, colors);
    AddRays(1.0f, colors);
}

void CLightSphereEffect::AddRays(float plane, const SLightSphereColors& colors) {
    for (int g = 0; g < kRayGroups; ++g) {
        for (int i = 0; i < kRaysPerGroup; ++i) {
            CParticle* ray = NewParticle(m_pos, kRenderFlags);
            if (ray == nullptr) {
                continue;
            }
            ray->SetTexture("effect\\white02.bmp");
            ray->m_data[2] = i;
            ray->m_data[3] = g;
            ray->m_alpha = 40;
            ray->m_size = 1.0f;
            ray->m_work[kElevation].i = fx::Rand() % 360;
            ray->m_work[kAzimuth].f = static_cast<float>(fx::Rand() % 360);
            ray->m_work[kSwell].i = fx::Rand() % 360;
            ray->m_work[kLift].f = 10.0f;
            ray->m_work[kPlane].f = plane;
            // A random draw per ray mixes the type's two ray colours.
            const int* rgb = fx::Rand() % 2 != 0 ? colors.rayOdd : colors.rayEven;
            ray->SetColor(rgb[0], rgb[1], rgb[2]);
            ray->ResetCorners();
            m_rays.push_back(ray);
        }
    }
}

void CLightSphereEffect::Process() {
    for (CParticle* glow : m_centres) {
        glow->m_pos = m_pos;
        StepGlow(glow);
        ++glow->m_age;
    }
    for (CParticle* ray : m_rays) {
        ray->m_pos = m_pos;
        StepRay(ray);
        ++ray->m_age;
    }
}

void CLightSphereEffect::StepGlow(CParticle* glow) {
    // Alpha climbs from 1 to 255 in 254 steps, holds until age 300, then drops by 1 a tick to
    // reach 0 at age 554.
    if (glow->m_age < 300) {
        glow->m_alpha = glow->m_alpha < 255 ? glow->m_alpha + 1 : 255;
    } else {
        glow->m_alpha = glow->m_alpha > 0 ? glow->m_alpha - 1 : 0;
    }
    const int pulse = (static_cast<int>(glow->m_work[kPulse].f) + 2) % 360;
    glow->m_work[kPulse].f = static_cast<float>(pulse);
    // The pulse is 5 percent either way, 3.325 to 3.675 for size 3.5, and repeats every 180 ticks.
    const float s = glow->m_size + SinDeg(pulse) * glow->m_size * 0.05f;
    C3dMatrix turn;
    turn.MakeRotationX(DegreesToRadians(EffectCameraLatitude()));
    glow->m_transform.MakeScale(s, s, 1.0f);
    glow->m_transform.Multiply(glow->m_transform, turn);
    glow->m_transform.Translate(C3dVector{0.0f, glow->m_work[kLift].f, 0.0f});
}

void CLightSphereEffect::StepRay(CParticle* ray) {
    // Growth of 2 percent a tick from size 1 takes 117 ticks and stops near 10.14, the first value
    // not below 10.
    if (ray->m_size < 10.0f) {
        ray->m_size *= 1.02f;
    }
    if (ray->m_age > 500 && ray->m_alpha > 0) {
        --ray->m_alpha;
    }
    // The random step of 1 or 2 degrees keeps the rays from pulsing in a fixed pattern.
    const int swell = (ray->m_work[kSwell].i + 1 + (fx::Rand() & 1)) % 360;
    ray->m_work[kSwell].i = swell;
    const int a = ray->m_work[kElevation].i;
    const int c = static_cast<int>(ray->m_work[kAzimuth].f);
    const float h = ray->m_work[kLift].f;
    // The factor runs from 0 to 2, so a full-grown ray swings between nothing and about 20 units.
    const float reach = ray->m_size * (1.0f + SinDeg(swell));
    // Elevation and azimuth give a point on a sphere around (0, -h, 0): with both at 0 the tip is
    // (reach, -h, 0).
    const float tipX = CosDeg(c) * CosDeg(a) * reach;
    const float tipY = SinDeg(a) * reach - h;
    const float tipZ = SinDeg(c) * CosDeg(a) * reach;
    // Both tip corners coincide, so the quad becomes a triangle narrowing from a base 1 unit wide
    // at the centre.
    SetCorner(ray->m_corners[0], tipX, tipY, tipZ);
    SetCorner(ray->m_corners[1], tipX, tipY, tipZ);
    // The two halves of the rays have their bases crossed at right angles.
    if (ray->m_work[kPlane].f == 0.0f) {
        SetCorner(ray->m_corners[2], -0.5f, -h, 0.0f);
        SetCorner(ray->m_corners[3], 0.5f, -h, 0.0f);
    } else {
        SetCorner(ray->m_corners[2], 0.0f, -h, -0.5f);
        SetCorner(ray->m_corners[3], 0.0f, -h, 0.5f);
    }
}

void CLightSphereEffect::Render() {
    for (CParticle* glow : m_centres) {
        glow->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    for (CParticle* ray : m_rays) {
        ray->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

bool CLightSphereEffect::IsAlive() {
    // The list holds pointers so that the vectors are not copied. Empty lists yield false, so the
    // effect counts as ended before Init and after ReleaseParticles.
    for (const auto* list : {&m_centres, &m_rays}) {
        for (const CParticle* p : *list) {
            if (p->m_alpha > 0) {
                return true;
            }
        }
    }
    return false;
}

void CLightSphereEffect::ReleaseParticles() {
    for (CParticle* glow : m_centres) {
        FreeParticle(glow);
    }
    for (CParticle* ray : m_rays) {
        FreeParticle(ray);
    }
    m_centres.clear();
    m_rays.clear();
}
