// Flat and upright quads of the element family: spinning and wobbling square decals on
// the ground (26, 28, 39, 67; the decal drawer also serves 88 and 161), a flat rectangle
// beside the caster (55), a bar of light sliding along the ground (56), a pentagonal tube
// between two points (66) and blades flying outward (44).
#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kBackwardSpin = 14;

// (cos a, sin a) in the ground plane, scaled.
C3dVector Ground(int angle, float length) { return C3dVector{CosDeg(angle) * length, 0.0f, SinDeg(angle) * length}; }

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

C3dVector AtHeight(C3dVector p, float y) {
    p.y = y;
    return p;
}

// How the decal drawer shows a colour scheme: quads per element, colour, blend, depth.
struct DecalLook {
    int quads;
    KindColor color;
};

DecalLook DecalLookOf(int scheme) {
    switch (scheme) {
    case 101: return {2, {255, 0, 0}};
    case 100: return {2, {255, 255, 255}};
    case 102: return {1, {255, 255, 0}};
    case 111: return {1, {55, 55, 255}};
    case 112: return {1, {105, 225, 105}};
    case 110:
    case 0: return {1, {255, 255, 255, PrimBlend::Alpha}};
    case 113: return {1, {5, 5, 255, PrimBlend::Additive, PrimDepth::Front}};
    case 114: return {1, {155, 5, 5, PrimBlend::Additive, PrimDepth::Front}};
    case 15: return {1, {35, 255, 35}};
    case 17: return {1, {105, 105, 255}};
    case 18: return {1, {35, 35, 255}};
    default: return {1, {255, 255, 255}};
    }
}

// Schemes whose decals turn by the element's own angle; the others stand at 23 k.
bool TurnsByOwnAngle(int scheme, const PrimScratch& element) {
    // Schemes 101 to 109 are left out, since the range starts at 110. Scheme 4 is decided per
    // element: values[4] equal to 4 is the mode that ProcessModeDecal turns by 6 a tick.
    return scheme == 100 || scheme >= 110 || scheme == 10 || scheme == 0 || (scheme == 4 && element.values[4] == 4.0f);
}

// The colour of a ground bar by kind; false for kinds that are not drawn.
bool GroundBarColor(int kind, KindColor* color) {
    static constexpr int kShade[3] = {225, 205, 185};
    static constexpr int kDeepBlue[3] = {105, 65, 25};
    // The tens digit picks the colour family and the ones digit the shade: 12 is family 1, step 2,
    // giving 255, 255, 185. Drawn kinds are 0 to 2, 10 to 12, 20 to 22 and 30 to 32; 13 fails on
    // its step.
    const int family = kind / 10;
    const int step = kind % 10;
    if (kind < 0 || family > 3 || step > 2) {
        return false;
    }
    const int v = kShade[step];
    switch (family) {
    case 0: *color = {v, v, 255, PrimBlend::Alpha}; break;
    case 1: *color = {255, 255, v, PrimBlend::Alpha}; break;
    case 2: *color = {v, 255, v, PrimBlend::Alpha}; break;
    default: *color = {kDeepBlue[step], kDeepBlue[step], 255, PrimBlend::Additive, PrimDepth::Front}; break;
    }
    return true;
}

KindColor BladeColor(int kind) {
    switch (kind) {
    case 0: return {225, 225, 80};
    case 1: return {255, 255, 255};
    case 2: return {55, 55, 255, PrimBlend::Additive, PrimDepth::Front};
    default: return {200, 200, 255, PrimBlend::Alpha};
    }
}

} // namespace

bool CEffectPrim::ProcessSpinDecal() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    TurnBy(e.angle, e.values[4] == static_cast<float>(kBackwardSpin) ? -1 : 1);
    AdvanceTexFrame();
    return true;
}

bool CEffectPrim::ProcessWobbleDecal() {
    FollowMaster();
    // Tilt is not a slant here but the phase of the size pulse in RenderSquareDecal; 3 degrees a
    // tick makes a full pulse in 120 ticks.
    TurnBy(m_scratch[0].tilt, 3);
    TurnBy(m_scratch[1].tilt, 3);
    AdvanceTexFrame();
    return true;
}

bool CEffectPrim::ProcessModeDecal() {
    FollowMaster();
    for (int k = 0; k < 2; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        // Two separate chains follow: the first turns the square, the second changes its size.
        // Mode 4 does both, while 11 and 12 just turn. Mode 10 uses the angle it has just advanced
        // as a clock, shrinking up to 180 degrees and growing past it.
        const int v = static_cast<int>(e.values[4]);
        if (v == 4) {
            TurnBy(e.angle, 6);
        } else if (v == 10 || v == 11 || v == 12) {
            TurnBy(e.angle, 3);
        }
        if (v == 2) {
            TurnBy(e.tilt, 1);
        } else if (v == 10) {
            e.radius += e.angle < 181 ? -0.3f : 0.3f;
        } else if (v != 11 && v != 12) {
            TurnBy(e.tilt, 3);
        }
    }
    return true;
}

bool CEffectPrim::ProcessFadingDecal() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    const int t = ++e.tick;
    // Odd ticks alone count, so alpha 100 lasts about 200 ticks. A tick set below zero holds off
    // the fade.
    if (t > 0 && t % 2 == 1) {
        LowerTo(e.alpha, 1);
    }
    return true;
}

bool CEffectPrim::ProcessFlatRect() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t < 21) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 4);
        }
        if (t > 50) {
            LowerTo(e.alpha, 2);
        }
    }
    return true;
}

bool CEffectPrim::ProcessGroundBar() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // Kinds from 10 up get more opaque and last longer: from 0, alpha peaks at 200 and is gone
        // at tick 120, against a peak of 120 and tick 50 for the lower kinds. They also gain speed
        // as they slide.
        const bool bright = e.flags[0] >= 10;
        if (t < 11) {
            e.alpha = static_cast<std::int16_t>(e.alpha + (bright ? 20 : 12));
        }
        if (bright) {
            e.values[3] += 0.05f;
        }
        e.values[1] += e.values[3];
        // Subtracting 200 instead of setting 0 keeps the remainder, so 200.5 becomes 0.5 and the
        // pace holds across the jump. One subtraction is enough while the speed stays below 200.
        if (e.values[1] >= 200.0f) {
            e.values[1] -= 200.0f;
        }
        if (t > 20) {
            LowerTo(e.alpha, bright ? 2 : 4);
        }
    }
    return true;
}

bool CEffectPrim::ProcessPentaTube() {
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (e.kind == 0) {
            continue;
        }
        const int t = ++e.tick;
        if (e.angle > 359) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        const int kind = e.flags[0];
        // From 0, kinds above 10 gain 1 a tick up to 40. Except for 13 they lose it again from
        // tick 141 and reach 0 at tick 180. Kinds of 10 or less keep the alpha they were given.
        if (kind == 13 || kind > 10) {
            if (t < 41) {
                ++e.alpha;
            }
            if (kind != 13 && t > 140) {
                --e.alpha;
            }
            if (e.alpha < 1) {
                e.alpha = 0;
            }
        }
        if (k % 2 == 1) {
            // The drawer uses height as the ring's radius, so elements 1 and 3 swell and shrink by
            // 0.5 around values[0]. Half a degree a tick makes one swing last 720 ticks.
            e.height = e.values[0] + 0.5f * SinDeg((t % 720) / 2);
        }
    }
    return true;
}

bool CEffectPrim::ProcessBlade() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int old = e.tick;
        const int t = ++e.tick;
        if (t > 0) {
            e.radius += e.values[0];
        }
        // Ten steps of 15 fall on ticks 11 to 20, and other ticks take 5 away. A blade starting at
        // 0 peaks at 150 and is gone at tick 50, having moved outward since tick 1.
        if (old >= 10 && old <= 19) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 15);
        } else {
            FadeToZero(e.alpha, 5);
        }
    }
    return true;
}

void CEffectPrim::RenderSquareDecal(const C3dMatrix& view) {
    const int scheme = static_cast<int>(m_curSize);
    const DecalLook look = DecalLookOf(scheme);
    const PrimQuadStyle style = QuadStyle(look.color);
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        // The fixed angles are 0, 23, 46 and 69 degrees, so squares lying on one another do not
        // line up.
        const int a = TurnsByOwnAngle(scheme, e) ? e.angle : 23 * k;
        // The size runs from 0.8 to 1.0 of the radius: radius 10 gives 8 at tilt 270, 9 at 0 and
        // 10 at 90.
        const float s = e.radius * 0.8f + (SinDeg(e.tilt) + 1.0f) * e.radius * 0.1f;
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            const int theta = (a + 90 * i) % 360;
            corners[i] = C3dVector{CosDeg(theta) * s, e.values[0], SinDeg(theta) * s};
        }
        e.points[2] = corners[0];
        e.points[0] = corners[1];
        e.points[1] = corners[2];
        e.points[3] = corners[3];
        for (int q = 0; q < look.quads; ++q) {
            DrawQuad(&count, e.alpha, corners, view, style);
        }
    }
}

void CEffectPrim::RenderFlatRect(const C3dMatrix& view) {
    const PrimQuadStyle style = QuadStyle(PrimBlend::Alpha, 255, 255, 255);
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const int a = e.tilt;
        // values[0] is the sideways distance of the centre, height the half width and radius the
        // half length. Tilt 90 with 20, 5 and 10 gives a rectangle from 15 to 25 in x and from -10
        // to 10 in z.
        const C3dVector c = Ground(a - 90, e.values[0]);
        const C3dVector far = Plus(c, Ground(a - 90, e.height));
        const C3dVector near = Plus(c, Ground(a + 90, e.height));
        const C3dVector ahead = Ground(a, e.radius);
        const C3dVector behind = Ground(a - 180, e.radius);
        const C3dVector corners[4] = {Plus(near, ahead), Plus(near, behind), Plus(far, behind), Plus(far, ahead)};
        DrawQuad(&count, e.alpha, corners, view, style);
    }
}

void CEffectPrim::RenderGroundBar(const C3dMatrix& view) {
    constexpr float kBarHeight = -6.0f;
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        KindColor color;
        if (!InUse(e) || e.alpha <= 0 || !GroundBarColor(e.flags[0], &color)) {
            continue;
        }
        const int a = e.tilt;
        const C3dVector c = Ground(a - 90, e.values[0]);
        const C3dVector far = Plus(c, Ground(a - 90, e.height));
        const C3dVector near = Plus(c, Ground(a + 90, e.height));
        // radius moves the start of the track back, so at 100 the tail runs from -100 to just
        // under 100. With values[1] at 150 and values[2] at 30, the bar covers 50 to 80.
        const float p1 = e.values[1] - e.radius;
        const float p2 = e.values[1] + e.values[2] - e.radius;
        const C3dVector corners[4] = {
            AtHeight(Plus(near, Ground(a, p2)), kBarHeight), AtHeight(Plus(near, Ground(a, p1)), kBarHeight),
            AtHeight(Plus(far, Ground(a, p1)), kBarHeight), AtHeight(Plus(far, Ground(a, p2)), kBarHeight)};
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(color));
    }
}

void CEffectPrim::RenderPentaTube(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const PrimQuadStyle style = e.flags[0] == 13
                                        ? QuadStyle(PrimBlend::Additive, 80, 80, 255, 0, PrimCoords::Absolute)
                                        : QuadStyle(PrimBlend::Additive, 230, 255, 230, 0, PrimCoords::Absolute);
        C3dVector lastB{}, lastD{};
        // Six passes make five sides: the first just stores a pair of corners, and the last comes
        // back to the starting angle to close the ring. ProcessPentaTube brings angle back under
        // 360, so 360 + angle needs a single wrap.
        for (int i = 0; i <= 5; ++i) {
            const C3dVector ring = Ground(WrapOnce(72 * i + e.angle), e.height);
            const C3dVector b = Plus(e.points[1], ring);
            const C3dVector d = Plus(e.points[3], ring);
            if (i > 0) {
                const C3dVector corners[4] = {lastB, b, d, lastD};
                DrawQuad(&count, e.alpha, corners, view, style);
            }
            lastB = b;
            lastD = d;
        }
    }
}

void CEffectPrim::RenderBlade(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float w = e.height;
        const float r = e.radius;
        const float k = static_cast<float>(static_cast<std::int8_t>(e.flags[1]));
        const float ca = CosDeg(e.arc), sa = SinDeg(e.arc);
        const float cb = CosDeg(e.tilt), sb = SinDeg(e.tilt);
        // Laid out flat first, centred r from the origin: r 20, w 2 and k 3 span 14 to 26 along
        // the blade and -2 to 2 across. A negative k swaps the two ends.
        const float plane[4][2] = {{r + k * w, -w}, {r + k * w, w}, {r - k * w, w}, {r - k * w, -w}};
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            // Arc turns the blade within an upright plane, where u is the horizontal distance and
            // v the height. Tilt then swings that plane around the vertical axis.
            const float u = plane[i][0] * ca - plane[i][1] * sa;
            const float v = plane[i][1] * ca + plane[i][0] * sa;
            corners[i] = C3dVector{u * cb, v, u * sb};
        }
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(BladeColor(e.flags[0])));
    }
}
