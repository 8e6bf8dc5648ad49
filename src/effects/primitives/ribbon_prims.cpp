// Bands along a circle or an arc around the primitive, drawn segment by segment: a low
// ring band that flashes and vanishes (73), a ring band drawn ten times over from its
// per-point heights (74), a ribbon around a tilted circle, spinning (77) or tumbling and
// growing (91), and a rainbow of seven coloured bands on an ellipse (93).
#include <algorithm>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

// Steps the elements in the Process methods and turns them into bands in the Render ones, which
// walk an arc and join neighbouring points into segments. RenderLowBand and RenderTiltedRibbon
// leave the walk to ArcWalk, while RenderLayeredBand and RenderRainbow loop over the angles
// themselves and so must refuse a step of 0. All but the rainbow feed their points to a
// SegmentStrip, which remembers the previous pair; the rainbow computes both ends of each segment.
constexpr int kLowBandTriangles = 256; // id 73 starts no element past this many triangles
constexpr int kLayers = 10;            // repetitions of id 74's walk

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }
C3dVector Minus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x - b.x, a.y - b.y, a.z - b.z}; }

// An angle in whole degrees brought into 0..359 however far outside it lies.
int Reduce(int angle) { return ((angle % 360) + 360) % 360; }

// The band segments between the previous pair and this one.
struct SegmentStrip {
    CEffectPrim& prim;
    const C3dMatrix& view;
    int* count;
    C3dVector lastA{};
    C3dVector lastB{};
    bool started = false;

    // The first pair is only stored, so n pairs give n - 1 segments and nothing is drawn from the
    // zeroed lastA and lastB. The corners go round the quad: along edge A, across, and back along
    // edge B.
    void Add(int segment, int alpha, const C3dVector& a, const C3dVector& b) {
        if (started) {
            prim.DrawBandSegment(count, segment, alpha, 0, lastA, a, b, lastB, &view, 0);
        }
        lastA = a;
        lastB = b;
        started = true;
    }
};

// The rainbow's bands from the outside in.
constexpr KindColor kRainbow[7] = {{255, 0, 0}, {255, 126, 0},  {255, 255, 0}, {0, 255, 0},
                                   {0, 0, 255}, {115, 50, 200}, {255, 0, 255}};

} // namespace

bool CEffectPrim::ProcessFlashRing() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        e.tilt = std::max<std::int16_t>(e.tilt, 0);
        if (e.angle >= 360) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        if (t <= 8) {
            const bool bright = e.param == 0;
            e.alpha = static_cast<std::int16_t>(std::min(e.alpha + (bright ? 10 : 5), bright ? 80 : 40));
            continue;
        }
        // From 80 the ring shows 50 and 20 and is freed on tick 11; from 40 it shows 10 and is
        // freed on tick 10.
        e.alpha = static_cast<std::int16_t>(e.alpha - 30);
        if (e.alpha < 0) {
            e.alpha = 0;
            e.kind = 0;
        }
    }
    return true;
}

void CEffectPrim::RenderLowBand(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        // Tested between elements, so one that has begun is finished even when it carries the
        // count past the limit.
        if (count >= kLowBandTriangles) {
            break;
        }
        if (!InUse(e) || e.arc < 0) {
            continue;
        }
        // A sweep below 20 gives a step of 0 and no points.
        ArcWalk walk(e.angle, e.arc, e.arc / 20, kBandPoints - 1);
        SegmentStrip strip{*this, view, &count};
        ArcPoint point{};
        while (walk.Next(&point)) {
            C3dVector inner, outer;
            BandPoint(e.radius, point.angle, e.height, e.tilt, -3.0f, &inner, &outer);
            strip.Add(point.index - 1, e.alpha, inner, outer);
        }
    }
}

bool CEffectPrim::ProcessHeightBand() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        if (++e.tick <= 10 && e.alpha < 100) {
            ++e.alpha;
        }
    }
    return true;
}

void CEffectPrim::RenderLayeredBand(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        const int step = e.arc / 10;
        // A sweep below 10 would never leave the walk.
        if (!InUse(e) || step <= 0) {
            continue;
        }
        // One strip and one height index run through all the layers. A sweep of 360 gives steps of
        // 36 and eleven points a layer, so the first layer uses heights 0 to 10, the second goes
        // on from 11, and the index then stays on the last height. The segment linking two layers
        // begins and ends at the same angle there.
        SegmentStrip strip{*this, view, &count};
        int j = 0;
        for (int layer = 0; layer < kLayers; ++layer) {
            for (int sum = 0; sum <= e.arc; sum += step) {
                C3dVector inner, outer;
                BandPoint(e.radius, (e.angle + sum) % 360, e.values[j], e.tilt, 0.0f, &inner, &outer);
                strip.Add(j - 1, e.alpha, inner, outer);
                j = std::min(j + 1, kBandPoints - 1);
            }
        }
    }
}

bool CEffectPrim::ProcessSpinRibbon() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        ++e.tick;
        // The sum is cut to whole degrees, so a speed of 2.5 takes 10 to 12, and the fraction is
        // not carried over.
        e.angle = static_cast<std::int16_t>(static_cast<float>(e.angle) + e.values[1]);
        if (e.angle >= 360) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
    }
    return true;
}

bool CEffectPrim::ProcessTumbleRibbon() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        // From 0, alpha climbs to 50 by tick 25, holds to tick 70 and is back at 0 on tick 95,
        // while the 1 % growth compounds to about 2.6 times the first radius.
        if (t <= 25) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 2);
        } else if (t > 70) {
            e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 2, 0));
        }
        e.radius *= 1.01f;
        ++e.tilt;
        if (fx::Rand() % 2 != 1) {
            ++e.tilt;
        }
        if (e.tilt >= 360) {
            e.tilt = static_cast<std::int16_t>(e.tilt - 360);
        }
        e.angle = static_cast<std::int16_t>(static_cast<float>(e.angle) + e.values[1]);
        if (e.angle >= 360) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
    }
    return true;
}

void CEffectPrim::RenderTiltedRibbon(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.arc < 0) {
            continue;
        }
        const float ct = CosDeg(e.tilt);
        const float st = SinDeg(e.tilt);
        // The normal of the circle's plane, perpendicular to both (ct, st, 0) and the z axis, so
        // the ribbon stands across the plane like a hoop, twice height wide. It is the same at
        // each point of the arc.
        const C3dVector across{-st * e.height, ct * e.height, 0.0f};
        // A sweep below 20 gives a step of 0 and no points.
        ArcWalk walk(e.angle, e.arc, e.arc / 20, kBandPoints - 1);
        SegmentStrip strip{*this, view, &count};
        ArcPoint point{};
        while (walk.Next(&point)) {
            const float r = e.radius;
            const C3dVector c{r * CosDeg(point.angle) * ct, r * CosDeg(point.angle) * st + e.values[0],
                              r * SinDeg(point.angle)};
            strip.Add(point.index - 1, e.alpha, Plus(c, across), Minus(c, across));
        }
    }
}

bool CEffectPrim::ProcessRainbow() {
    for (PrimScratch& e : m_scratch) {
        if (e.kind == 0) {
            continue;
        }
        const int t = ++e.tick;
        // Alpha goes from 0 to 180 and back in 360 ticks while the angle makes one full turn;
        // after that both stand still. The angle is left unwrapped here, and RenderRainbow reduces
        // it.
        if (t <= 180) {
            ++e.alpha;
            ++e.angle;
        } else if (t <= 360) {
            --e.alpha;
            ++e.angle;
        }
        e.alpha = static_cast<std::int16_t>(std::clamp<int>(e.alpha, 0, 250));
        if (e.tilt >= 360) {
            e.tilt = static_cast<std::int16_t>(e.tilt - 360);
        }
    }
    return true;
}

void CEffectPrim::RenderRainbow(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        const int s = e.arc / 20;
        // A sweep below 20 would never leave the walk.
        if (!InUse(e) || e.alpha <= 0 || e.arc < 0 || s <= 0) {
            continue;
        }
        const float h = e.radius;
        const float ct = CosDeg(e.tilt);
        const float st = SinDeg(e.tilt);
        // The factor 2 makes the ellipse twice as tall as wide; tilt turns it about the vertical
        // axis.
        const auto point = [&](int theta, float k) {
            return C3dVector{h * k * CosDeg(theta) * ct, 2.0f * h * k * SinDeg(theta), h * k * CosDeg(theta) * st};
        };
        for (int b = 0; b < 7; ++b) {
            // Band b reaches from o in to n, and n is the next band's o, so no gap opens: band 0
            // covers 1.0 to 0.95 of the size, band 6 covers 0.70 to 0.65.
            const float o = 1.0f - 0.05f * static_cast<float>(b);
            const float n = 1.0f - 0.05f * static_cast<float>(b + 1);
            int segment = 0;
            // The end is included, so the band runs one step past the sweep: 180 gives steps of 9
            // and 21 segments, the last from 180 to 189.
            for (int d = 0; d <= e.arc; d += s) {
                // Every angle is reduced, so a start past 360 stays on the ellipse.
                const int theta1 = Reduce(e.angle + d);
                const int theta2 = Reduce(theta1 + s);
                const KindColor& c = kRainbow[b];
                DrawBandSegmentColored(&count, segment, e.alpha, point(theta2, o), point(theta2, n), point(theta1, n),
                                       point(theta1, o), &view, 0, c.red, c.green, c.blue);
                segment = std::min(segment + 1, kBandPoints - 1);
            }
        }
    }
}
