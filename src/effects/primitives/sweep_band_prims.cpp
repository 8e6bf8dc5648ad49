// Two flat, horizontal primitives: a wide band beside a heading line, straight and then
// bent away twice by 20 degrees, whose texture slides across it (166), and a square that
// cross-fades endlessly between two textures (148).
#include <algorithm>
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "foundation/trig_tables.h"

namespace {

constexpr float kBandWidth = 24.0f;
// The two edges of a bent piece differ in length, so its outer end lies at a slant to its inner
// one.
constexpr float kBendNear = 32.0f;
constexpr float kBendFar = 40.0f;

// A point (x, z) of the band's plane.
struct Flat {
    float x, z;
};
Flat operator+(Flat a, Flat b) { return Flat{a.x + b.x, a.z + b.z}; }
Flat operator*(float f, Flat a) { return Flat{f * a.x, f * a.z}; }
Flat Direction(int degrees) { return Flat{CosDeg(degrees), SinDeg(degrees)}; }

} // namespace

bool CEffectPrim::ProcessSweepScroll() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        // An element whose tick is still 0 or less counts up but does not animate yet.
        if (!InUse(e) || ++e.tick <= 0) {
            continue;
        }
        e.values[1] += 1.0f;
        // At least one frame is assumed, so with m_frameCount at 0 the index falls back to 0 on
        // each tick.
        if (e.values[1] >= static_cast<float>(std::max(m_frameCount, 1))) {
            e.values[1] = 0.0f;
        }
        // One subtraction is enough as long as the step in values[2] stays below 1.
        // RenderSweepBand needs the result between 0 and 1 to split the band.
        e.values[9] += e.values[2];
        if (e.values[9] >= 1.0f) {
            e.values[9] -= 1.0f;
        }
    }
    return true;
}

bool CEffectPrim::ProcessCrossfadeSquare() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (InUse(e)) {
            ++e.tick;
        }
    }
    return true;
}

void CEffectPrim::RenderSweepBand(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float y = e.values[0];
        const float sigma = e.values[9];
        const int v = e.values[3] == 1.0f ? 30 : 155;
        PrimQuadStyle style = QuadStyle(PrimBlend::Additive, v, v, 255, static_cast<int>(e.values[1]));
        const auto quad = [&](Flat p0, Flat p1, Flat p2, Flat p3, float uLeft, float uRight) {
            const C3dVector corners[4] = {{p0.x, y, p0.z}, {p1.x, y, p1.z}, {p2.x, y, p2.z}, {p3.x, y, p3.z}};
            style.vBottom = 0.0f;
            style.vTop = 1.0f;
            style.uLeft = uLeft;
            style.uRight = uRight;
            DrawQuad(&count, e.alpha, corners, view, style);
        };
        const Flat along = Direction(e.tilt);
        // The heading turned by 90 degrees; the band is laid out on this side of the line alone.
        const Flat side{-along.z, along.x};
        const Flat head = e.radius * along;
        const Flat tail = -e.radius * along;
        // The texture runs across the band and slides by sigma.
        const float w = kBandWidth * (1.0f - sigma);
        // Instead of letting u run past 1, the band is cut where the texture wraps. With sigma
        // 0.25 the first 18 units show u from 0.25 to 1 and the last 6 show 0 to 0.25.
        quad(head, head + w * side, tail + w * side, tail, sigma, 1.0f);
        quad(head + w * side, head + kBandWidth * side, tail + kBandWidth * side, tail + w * side, 0.0f, sigma);
        Flat near = head + kBandWidth * side;
        Flat far = tail + kBandWidth * side;
        // The straight part extends sideways at tilt + 90, so the two bent pieces run at tilt + 70
        // and tilt + 50.
        int bend = WrapOnce(e.tilt + 70);
        for (int piece = 0; piece < 2; ++piece) {
            const Flat f = Direction(bend);
            // Both edges are cut at the same fraction of their own length, which keeps the
            // texture's seam matched across the piece: with sigma 0.25, at 24 of 32 and 30 of 40.
            const Flat nearSplit = near + (kBendNear * (1.0f - sigma)) * f;
            const Flat farSplit = far + (kBendFar * (1.0f - sigma)) * f;
            const Flat nearEnd = near + kBendNear * f;
            const Flat farEnd = far + kBendFar * f;
            quad(near, nearSplit, farSplit, far, sigma, 1.0f);
            quad(nearSplit, nearEnd, farEnd, farSplit, 0.0f, sigma);
            // The next piece starts on this one's end edge, so no gap opens at the bend.
            near = nearEnd;
            far = farEnd;
            bend = WrapOnce(bend - 20);
        }
    }
}

void CEffectPrim::RenderCrossfadeSquare(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const float s = e.radius * 0.8f + (SinDeg(e.tilt) + 1.0f) * e.radius * 0.1f;
        const float y = e.values[0];
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            const int theta = WrapOnce(e.angle + 90 * i);
            corners[i] = C3dVector{CosDeg(theta) * s, y, SinDeg(theta) * s};
            e.points[i] = corners[i];
        }
        // Up over 128 ticks and down over the next 128.
        const int t = e.tick % 256;
        // u climbs by 2 to 254 at t = 127, is 255 at 128 and comes down to 1 at 255, so there is
        // no jump at the turn or at the restart.
        int u = 2 * t;
        if (u > 255) {
            u = 511 - u;
        }
        u = static_cast<std::int16_t>(u);
        // The two opacities add up to 255, so slot 1 goes out exactly as slot 0 comes in.
        DrawQuad(&count, u, corners, view, QuadStyle(PrimBlend::Alpha, 255, 255, 255, 0));
        DrawQuad(&count, 255 - u, corners, view, QuadStyle(PrimBlend::Alpha, 255, 255, 255, 1));
    }
}
