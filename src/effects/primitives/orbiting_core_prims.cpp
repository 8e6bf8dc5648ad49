// A glowing core circling its owner at a radius of 7 while it wobbles (145), two
// camera-facing quads, with four vertical planes through it that flash up at random
// headings, grow and fade.
#include <algorithm>
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr float kOrbitRadius = 7.0f;
// Each value serves as both red and green under a blue of 255, so plane 3 with 5 is almost pure
// blue and plane 0 with 105 is the palest.
constexpr int kPlaneGreens[4] = {105, 35, 75, 5};

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }
float CosOf(float degrees) { return CosDeg(static_cast<int>(degrees)); }

// Element 0 is both the core and a plane, so the plane's opacity lives in tilt, leaving alpha to
// the core. From height 3, growth of 2% a step passes 6 on step 36; tilt then loses 3 a step from
// 200 and falls below 0 on the 67th loss, which restarts the plane at a new heading.
void StepPlane(PrimScratch& e) {
    if (e.tick <= 0) {
        return;
    }
    e.arc = static_cast<std::int16_t>(e.arc + 1 >= 360 ? 0 : e.arc + 1);
    e.height *= 1.02f;
    if (e.height > 6.0f) {
        e.tilt = static_cast<std::int16_t>(e.tilt - 3);
        if (e.tilt <= 0) {
            e.height = 3.0f;
            e.angle = static_cast<std::int16_t>(fx::Rand() % 360);
            e.tilt = 200;
        }
    }
    // The side breathes between 0.8 and 1.0 of the height as arc turns; a result of 0 makes the
    // renderer skip the plane.
    e.values[12] = std::max(e.height * 0.9f + SinDeg(e.arc) * e.height * 0.1f, 0.0f);
}

} // namespace

bool CEffectPrim::ProcessOrbitingCore() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& core = m_scratch[0];
    if (!InUse(core)) {
        return true;
    }
    if (++core.tick <= 200) {
        core.alpha = static_cast<std::int16_t>(core.alpha + 1);
    }
    // Values 0 to 5 hold three (current, target) pairs; the currents at 0, 2 and 4 drive the
    // wobble below.
    for (int pair = 0; pair < 3; ++pair) {
        WanderAngle(&core.values[2 * pair], 1.0f, 1.0f);
    }
    // The orbit gains one degree on even ticks, so a full circle takes 720 steps.
    if (core.tick % 2 == 0) {
        core.values[6] += 1.0f;
        if (core.values[6] >= 360.0f) {
            core.values[6] = 0.0f;
        }
    }
    const float half = core.flags[0] != 0 ? 0.5f : 1.0f;
    const C3dVector w{SinOf(core.values[0]) * half, SinOf(core.values[4]) * half, SinOf(core.values[2]) * half};
    core.points[0] = C3dVector{w.x + kOrbitRadius * SinOf(core.values[6]), w.y + core.values[7],
                               w.z + kOrbitRadius * CosOf(core.values[6])};
    core.values[8] += static_cast<float>(5 + fx::Rand() % 5);
    if (core.values[8] >= 360.0f) {
        core.values[8] -= 360.0f;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        // Element 0 already advanced its tick above as the core; counting it here too would run it
        // at double speed.
        if (k > 0) {
            ++e.tick;
        }
        StepPlane(e);
    }
    return true;
}

void CEffectPrim::RenderOrbitingCore(const C3dMatrix& view) {
    const PrimScratch& core = m_scratch[0];
    if (!InUse(core) || core.alpha < 1) {
        return;
    }
    int count = 0;
    // The pulse is at most 5% of the radius, and the half-sized inner quad gets the same absolute
    // amount.
    const float pulse = SinOf(core.values[8]) * core.radius * 0.05f;
    const auto drawCore = [&](float size, int red, int green) {
        C3dVector offsets[4];
        DiamondCorners(size, offsets);
        C3dVector corners[4];
        FaceQuad(offsets, core.points[0], corners);
        DrawQuad(&count, core.alpha, corners, view, QuadStyle(PrimBlend::Additive, red, green, 255));
    };
    drawCore(pulse + core.radius, 68, 42);
    drawCore(pulse + core.radius * 0.5f, 155, 155);
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        const float side = e.values[12];
        if (side <= 0.0f) {
            continue;
        }
        const float h = side / 2.0f;
        const int a = e.angle;
        const int back = WrapOnce(a + 180);
        const C3dVector& c = core.points[0];
        const C3dVector p1{c.x + h * CosDeg(a), c.y + h, c.z + h * SinDeg(a)};
        const C3dVector p2{c.x + h * CosDeg(back), c.y + h, c.z + h * SinDeg(back)};
        // Points 1 and 3 are free to overwrite, but point 0 of element 0 is the centre that every
        // plane reads.
        e.points[3] = p1;
        e.points[1] = p2;
        // The plane is a square centred on the core: a side of 4 gives h = 2, so it reaches 2 to
        // either side and from c.y - 2 to c.y + 2.
        const C3dVector corners[4] = {{p1.x, p1.y - side, p1.z}, {p2.x, p2.y - side, p2.z}, p2, p1};
        const int g = kPlaneGreens[k];
        DrawQuad(&count, e.tilt, corners, view, QuadStyle(PrimBlend::Additive, g, g, 255, 1));
    }
}
