// An electric arc (135): a thin three-sided tube arching from about two radii out back
// toward the owner, jittered anew in every drawn frame and fading toward the owner;
// elements 1 to 3 are further arcs drawn as red ribbons joined to element 0's tube.
#include <algorithm>
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kMaxArcPoints = 20; // the last point index; the shape has 21 points
constexpr int kFirstDrawnSegment = 1;
// Segment 18 joins points 18 and 19.
constexpr int kLastDrawnSegment = 18;
constexpr int kElectricFlicker = 3;

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// Points of the arc: N taken whole and kept within the 21 points of the shape.
int ArcPointCount(const PrimScratch& e) {
    const float n = std::min(e.points[1].y, static_cast<float>(kMaxArcPoints));
    if (n <= 0.0f) {
        return 0;
    }
    // Rounds up: 12.5 gives 13 points and 12.0 gives 12, while 25 was already cut to 20 above.
    const int whole = static_cast<int>(n);
    return static_cast<float>(whole) < n ? whole + 1 : whole; // i runs while i < N
}

// Seven equally likely steps from -0.3 to 0.3.
float Jitter() { return static_cast<float>(fx::Rand() % 7) * 0.1f - 0.3f; }

struct ArcJitter {
    C3dVector at[kMaxArcPoints + 1] = {};
};

// Point j of the arc, jittered, around the element's root.
C3dVector ArcPathPoint(const PrimScratch& e, const ArcJitter& jitter, int j) {
    // values[j] is an angle from 0 to 180 that sets both distance and height. The distance grows
    // evenly, to one radius at 90 and two at 180, while the sine term is 0 at both ends and
    // greatest at 90, which makes the arch. points[1].x scales that height.
    const float h = e.values[j];
    const float d = h > 0.0f ? h / 90.0f * e.radius : 0.0f;
    const C3dVector& jt = jitter.at[j];
    const C3dVector p{jt.x + CosDeg(e.tilt) * d, jt.y - 2.0f - SinDeg(static_cast<int>(h)) * e.radius * e.points[1].x,
                      jt.z + SinDeg(e.tilt) * d};
    return Plus(p, e.points[0]);
}

} // namespace

bool CEffectPrim::ProcessArcTube() {
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // The root is renewed before the tick test, so an arc still waiting at a tick of 0 or
        // below is already in place when it starts.
        e.points[0] = C3dVector{m_pos.x, m_pos.y - 10.0f, m_pos.z};
        if (t <= 0) {
            continue;
        }
        // The arcs start turning 10 ticks apart: element 2 from tick 21, for example. With param 1
        // the angle grows, otherwise it shrinks.
        if (t > 10 * k) {
            e.tilt = static_cast<std::int16_t>(WrapOnce(e.tilt + (e.param == 1 ? 2 : -2)));
        }
        if (t > 60) {
            LowerTo(e.alpha, 6);
        }
        if (t != 1) {
            continue;
        }
        // The shape is built once, at tick 1. Each pass adds 9 degrees at index 0 and pushes the
        // older angles outward. Starting from 0 with n = 20, this leaves 180, 180, 171 and so on
        // down to 9 at index 20, so low indices lie far out and high ones near the root.
        const int n = std::min(static_cast<int>(e.points[1].y), kMaxArcPoints);
        for (int pass = 0; pass < 21; ++pass) {
            e.values[0] += 9.0f;
            if (e.values[0] > 180.0f) {
                e.values[0] = 180.0f;
                continue;
            }
            // Runs downward so that each entry takes its neighbour's old value; upward, the first
            // value would be copied over all of them.
            for (int i = n; i >= 1; --i) {
                e.values[i] = e.values[i - 1];
                e.flags[i] = e.flags[i - 1];
            }
        }
    }
    return true;
}

void CEffectPrim::RenderArcTube(const C3dMatrix& view) {
    int count = 0;
    // Element 0's outer edge per segment; the ribbons of the other arcs end there.
    C3dVector jointA[kMaxArcPoints] = {};
    C3dVector jointB[kMaxArcPoints] = {};
    // Element 0 has to come first, because it fills the joints that the ribbons of elements 1 to 3
    // read.
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        const int n = ArcPointCount(e);
        ArcJitter jitter;
        // A short arc jitters its last point too.
        const int jittered = n > 0 && n < kLastDrawnSegment + 1 ? n + 1 : n;
        for (int i = 0; i < jittered; ++i) {
            jitter.at[i].y = Jitter();
            jitter.at[i].x = Jitter();
            jitter.at[i].z = Jitter();
        }
        if (!InUse(e) || e.alpha <= 0 || e.tick <= 0 || n <= 0) {
            continue;
        }
        // With n = 5 the last segment is 4 and ends at point 5; with n = 20 the limit holds it at
        // 18.
        const int lastSegment = std::min(n - 1, kLastDrawnSegment);
        C3dVector from = ArcPathPoint(e, jitter, 0);
        for (int i = 0; i <= lastSegment; ++i) {
            const C3dVector to = ArcPathPoint(e, jitter, i + 1);
            // Points 0 and 1 both hold 180 degrees after the build, so segment 0 has no length but
            // the jitter. It is left out, yet `from` still moves on.
            if (i >= kFirstDrawnSegment) {
                std::int16_t cross = 0;
                AngleFromVectorByTable(from.x - to.x, from.z - to.z, &cross);
                // A quarter turn from the segment's level heading gives the direction across it,
                // in which the tube's cross-section is spread.
                const int c = WrapOnce(cross + 90);
                C3dVector a[4], b[4];
                for (int m = 0; m < 4; ++m) {
                    // The corners lie at 0, 120, 240 and 360 degrees. The fourth repeats the
                    // first, which closes the three sides.
                    const int theta = 120 * m;
                    const C3dVector o{CosDeg(c) * CosDeg(theta) * e.height, SinDeg(theta) * e.height,
                                      SinDeg(c) * CosDeg(theta) * e.height};
                    a[m] = Plus(from, o);
                    b[m] = Plus(to, o);
                }
                if (k == 0) {
                    for (int m = 1; m <= 3; ++m) {
                        // Each segment nearer the root loses 5 more: an arc at alpha 100 has 10
                        // left at segment 18.
                        const int alpha = e.alpha - 5 * i;
                        if (alpha <= 0) {
                            continue;
                        }
                        int green = static_cast<std::uint8_t>(3 * i);
                        int blue = green;
                        if (e.arc == kElectricFlicker) {
                            // Drawn anew for each side, so neighbouring sides flicker apart: blue
                            // 100 to 125 and green 0 to 50 under full red.
                            blue = 100 + fx::Rand() % 26;
                            green = fx::Rand() % 51;
                        }
                        const C3dVector quad[4] = {a[m], b[m], b[m - 1], a[m - 1]};
                        DrawQuad(&count, alpha, quad, view,
                                 QuadStyle(PrimBlend::Additive, 255, green, blue, 0, PrimCoords::Absolute));
                    }
                    jointA[i] = a[3];
                    jointB[i] = b[3];
                } else {
                    // Ribbons have no fade along their length, but differ as a whole: at alpha 90,
                    // element 1 draws with 30, element 2 with 45 and element 3 with 90.
                    const int alpha = k == 1 ? e.alpha / 3 : (k == 2 ? e.alpha / 2 : e.alpha);
                    const C3dVector quad[4] = {a[3], b[3], jointB[i], jointA[i]};
                    DrawQuad(&count, alpha, quad, view,
                             QuadStyle(PrimBlend::Additive, 255, 0, 0, 0, PrimCoords::Absolute));
                }
            }
            from = to;
        }
    }
}
