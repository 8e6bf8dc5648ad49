// Thin light shapes radiating from the primitive: vertical blades running outward along
// the ground (75), rays from the centre to a pulsing sphere (81), a ray fan with a wider
// halo (89) and upright diamonds turned to a heading (98).
#include <algorithm>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "foundation/trig_tables.h"

namespace {

// Animates and draws four light effects as pairs of methods that meet in m_scratch: a Process
// method advances the tick, size and alpha of the elements, and its Render method reads them
// without changing them and hands quads to DrawQuad. A field's meaning is agreed within its pair,
// so radius is a blade's length in one and the reach of a diamond's corners in another. Alpha 0
// hides an element from its drawer; the ground blades alone also clear kind. Upward is negative y.
constexpr int kSlowBlades = 1;

// The ray fan's kind: a whole float 2 to 6, or -1 for any other.
int FanKind(float value) {
    // Converting back and comparing rejects fractions: 4.5 truncates to 4, which no longer equals
    // it, and gives -1.
    const int k = static_cast<int>(value);
    return static_cast<float>(k) == value && k >= 2 && k <= 6 ? k : -1;
}

KindColor FanCore(int k) {
    switch (k) {
    case 2:
    case 4: return {0, 0, 250};
    case 3: return {250, 250, 250};
    case 5: return {50, 50, 50};
    case 6: return {0, 0, 255, PrimBlend::Additive, PrimDepth::Front};
    default: return {0, 250, 250};
    }
}

KindColor FanHalo(int k) {
    switch (k) {
    case 2: return {250, 250, 0};
    case 3:
    case 5: return {250, 250, 250, PrimBlend::Alpha};
    case 4: return {250, 250, 0, PrimBlend::Alpha};
    case 6: return {50, 50, 255, PrimBlend::Additive, PrimDepth::Front};
    default: return {250, 0, 0};
    }
}

} // namespace

bool CEffectPrim::ProcessGroundBlades() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        e.values[0] += 1.0f;
        // A blade that starts with values[0] at 0 first fades on its eleventh tick. From alpha 35
        // the steps run 33, 31 and so on down to 1, and the eighteenth goes below zero, which
        // frees the element.
        if (e.values[0] > 10.0f) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 2);
            if (e.alpha < 0) {
                e.alpha = 0;
                e.kind = 0;
            }
        }
        const bool slow = e.flags[0] == kSlowBlades;
        e.radius += slow ? 1.0f : 2.0f;
        if (e.height < (slow ? 2.0f : 4.0f)) {
            e.height += slow ? 0.2f : 0.4f;
        }
        if (t <= (slow ? 5 : 7)) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 5);
        }
    }
    return true;
}

void CEffectPrim::RenderGroundBlades(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float a = e.values[0];
        const float d = a + e.radius;
        const float h = e.height;
        for (int side = -1; side <= 1; ++side) {
            const int j = WrapOnce(e.angle + side);
            const bool middle = side == 0;
            // The blade is a wedge, taller at the outer end: with h at 4 the middle one rises from
            // 0.8 to 4, its neighbours one degree away from 0.4 to 1.6.
            const float f = middle ? h : 0.4f * h;
            const float g = middle ? 0.2f * h : 0.1f * h;
            const float c = CosDeg(j);
            const float s = SinDeg(j);
            const C3dVector corners[4] = {
                {a * c, 0.0f, a * s}, {d * c, 0.0f, d * s}, {d * c, -f, d * s}, {a * c, -g, a * s}};
            DrawQuad(&count, middle ? e.alpha : e.alpha / 3, corners, view,
                     QuadStyle(PrimBlend::Additive, 255, 255, 255));
        }
    }
}

bool CEffectPrim::ProcessSphereRays() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (e.kind == 0) {
            continue;
        }
        const int t = ++e.tick;
        if (e.radius < 10.0f) {
            e.radius *= 1.02f;
        }
        if (t > 500 && e.alpha > 0) {
            --e.alpha;
        }
        // The cast drops the fraction each tick, so a height of 1.5 turns the phase by 1 degree.
        e.arc = static_cast<std::int16_t>(static_cast<float>(e.arc) + e.height);
        if (e.arc >= 360) {
            e.arc = static_cast<std::int16_t>(e.arc - 360);
        }
    }
    return true;
}

void CEffectPrim::RenderSphereRays(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        // The phase swings the length between 0 and twice the radius: a radius of 10 reaches 20 at
        // arc 90 and 0 at 270.
        const float r = e.radius * (1.0f + SinDeg(e.arc));
        const float y0 = -e.values[3];
        const C3dVector tip{CosDeg(e.angle) * CosDeg(e.tilt) * r, SinDeg(e.tilt) * r - e.values[3],
                            SinDeg(e.angle) * CosDeg(e.tilt) * r};
        const PrimQuadStyle style = QuadStyle(PrimBlend::Additive, static_cast<int>(e.values[0]),
                                              static_cast<int>(e.values[1]), static_cast<int>(e.values[2]));
        // Repeating the tip folds each quad into a triangle. Two with bases at right angles keep
        // the ray from vanishing when one is seen edge-on.
        const C3dVector across[4] = {{0.5f, y0, 0.0f}, tip, tip, {-0.5f, y0, 0.0f}};
        const C3dVector along[4] = {{0.0f, y0, 0.5f}, tip, tip, {0.0f, y0, -0.5f}};
        DrawQuad(&count, e.alpha, across, view, style);
        DrawQuad(&count, e.alpha, along, view, style);
    }
}

bool CEffectPrim::ProcessRayFan() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        const int k = FanKind(e.values[4]);
        const bool slowFade = k == 2 || k == 6 || k == 3;
        if (t <= 10) {
            // Ten rising ticks add 60 for kind 3, 100 for 2 and 6, and 200 for the rest. The peak
            // holds through tick 11, or 12 for the rest, before the fade; 200 at 15 a tick is gone
            // after 14 steps.
            e.alpha = static_cast<std::int16_t>(e.alpha + (k == 3 ? 6 : (slowFade ? 10 : 20)));
        } else if (slowFade && t >= 12) {
            e.alpha = static_cast<std::int16_t>(e.alpha - (k == 3 ? 1 : 3));
        } else if (!slowFade && t >= 13) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 15);
        }
        if (slowFade) {
            e.radius += 3.0f;
        } else {
            e.radius *= 1.15f;
        }
        e.alpha = std::max<std::int16_t>(e.alpha, 0);
    }
    return true;
}

void CEffectPrim::RenderRayFan(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const int k = FanKind(e.values[4]);
        const float u = e.radius;
        const float ce = CosDeg(e.angle);
        const float se = SinDeg(e.angle);
        const C3dVector apex{0.0f, e.values[0], 0.0f};
        // The ray lies in a plane that contains the z axis and is tipped about it by angle; tilt
        // picks the direction within that plane.
        const auto fan = [&](int alpha) {
            const int a = WrapOnce(alpha);
            return C3dVector{ce * CosDeg(a) * u, se * CosDeg(a) * u + e.values[0], SinDeg(a) * u};
        };
        const int w = k == 2 ? 1 : 2;
        const int v = k == 2 ? 2 : 5;
        const C3dVector core[4] = {fan(e.tilt - w), fan(e.tilt + w), apex, apex};
        const C3dVector halo[4] = {fan(e.tilt - v), fan(e.tilt + v), apex, apex};
        DrawQuad(&count, e.alpha, core, view, QuadStyle(FanCore(k)));
        DrawQuad(&count, e.alpha, halo, view, QuadStyle(FanHalo(k)));
    }
}

// Steps element 0 alone and makes no FollowMaster call; the drawer takes the centre from points[0]
// in absolute coordinates.
bool CEffectPrim::ProcessStandingDiamond() {
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t < 50) {
        e.radius += 0.1f;
    }
    if (t <= 5) {
        e.alpha = static_cast<std::int16_t>(e.alpha + 50);
    } else {
        // Five steps of 50 bring alpha from 0 to 250; falling by 3, it reaches 0 after 84 more
        // ticks.
        e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 3, 0));
    }
    return true;
}

void CEffectPrim::RenderStandingDiamond(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float r = e.radius;
        const C3dVector& c = e.points[0];
        const auto corner = [&](int theta) {
            const float across = CosDeg(theta) * r;
            return C3dVector{c.x + CosDeg(e.tilt) * across, c.y + SinDeg(theta) * r, c.z + SinDeg(e.tilt) * across};
        };
        // The corners go round the outline, lowest, side, highest, side, since positive y points
        // down; swapping two neighbours would make the quad cross itself.
        const C3dVector corners[4] = {corner(90), corner(180), corner(270), corner(0)};
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(PrimBlend::Additive, 60, 60, 255, 0, PrimCoords::Absolute));
    }
}
