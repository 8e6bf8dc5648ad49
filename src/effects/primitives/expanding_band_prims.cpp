// Band rings stepped per element and drawn by the common ring drawer: expanding waves
// (107), wobbling arches (108), closing rings (113), jittering rings (118) and a rising
// ring that cycles its colour scheme (139); a ring standing at a target point with a
// drawer of its own (121) and a late wall drawn as a red strip and a wider band (137).
#include <algorithm>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kGreyBands = 99;       // param of id 121 that draws grey blended bands
constexpr float kDimFrom = 50.0f;    // m_posOffset.x above which id 121 dims
constexpr int kWallShows = 100;      // id 137's wall rises from this tick
constexpr int kWallStands = 116;     // and stands fully from this one
constexpr int kWallSinks = 124;      // and sinks and fades after this one
constexpr int kSlowRise = 22;        // param of id 139's slower rising variant
constexpr int kWallSegments = 4;

// The colour scheme id 139 switches to at tick t (mod 100), or 0 for none.
int CycledScheme(int t) {
    // Matches exact ticks alone; the 0 for ticks between tells ProcessColorCycleRing to keep the
    // scheme it has. Tick 125 leaves 25 and gives scheme 6, tick 126 gives 0.
    switch (t % 100) {
    case 0: return 4;
    case 25: return 6;
    case 50: return 7;
    case 75: return 8;
    default: return 0;
    }
}

} // namespace

// Height, tilt and point values all follow from the radius, which grows 0.1 a tick up to 13 and
// then restarts at 3. With h = radius - 3 the wave rises until h passes 5 and sinks after that:
// radius 6 gives height 6 and tilt 75, radius 12 gives height 2 and tilt 45.
bool CEffectPrim::ProcessExpandingWave() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        e.radius += 0.1f;
        const int t = ++e.tick;
        // The restart comes before h is worked out, so the new pass begins at height 0 and tilt 90
        // on this same tick. A ring begun at radius 3 gets here near tick 100 and ends after one
        // pass; one begun at 9 wraps near tick 40 and makes another.
        if (e.radius >= 13.0f) {
            e.radius = 3.0f;
            e.alpha = 0;
            if (t > 50) {
                e.kind = 0;
            }
        }
        const float h = e.radius - 3.0f;
        // Alpha gains 2 a tick over the rising half, about 50 ticks, and loses it again over the
        // sinking half, so a pass peaks near 100.
        if (h <= 5.0f) {
            e.height = h;
            e.alpha = static_cast<std::int16_t>(e.alpha + 2);
        } else {
            e.height = 10.0f - h;
            if (e.alpha > 0) {
                e.alpha = static_cast<std::int16_t>(e.alpha - 2);
            }
        }
        e.height *= 2.0f;
        e.tilt = static_cast<std::int16_t>(90.0f - 5.0f * h);
        const float value = std::max(e.height, 0.0f);
        for (int j = 0; j < kBandPoints; ++j) {
            if (e.flags[j] == 0) {
                e.values[j] = value;
            }
        }
    }
    return true;
}

// Scales the half-sine profile by a height that swings 2.5 either side of points[1].y, which must
// be set beforehand. As 4 * 90 is 360, the swing repeats without a jump after 90 ticks: it peaks
// around tick 22 and crosses the rest height at tick 45.
bool CEffectPrim::ProcessArchBand() {
    FollowMaster();
    const float* s = HalfSineProfile();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (e.angle >= 360) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        e.height = 2.5f * SinDeg(4 * (t % 90)) + e.points[1].y;
        e.tilt = static_cast<std::int16_t>(WrapOnce(static_cast<int>(e.tilt)));
        if (t > 110) {
            LowerTo(e.alpha, 1);
        } else if (t < 20) {
            RaiseTo(e.alpha, 5, 180);
        }
        // Unlike the grow-in, the points keep following the wobbling height after tick 90.
        for (int j = 0; j < kBandPoints; ++j) {
            if (e.flags[j] != 0) {
                continue;
            }
            const float full = e.height * s[j];
            float v = full;
            // The sine lifts the points to half height at tick 30 and to full height at tick 90.
            // Without this limit it would pull them down again afterwards.
            if (t <= 90) {
                v *= SinDeg(t);
            }
            if (v > full) {
                v = full;
                e.flags[j] = 1;
            }
            e.values[j] = std::max(v, 0.0f);
        }
    }
    return true;
}

// Nothing in this method stops the radius at zero: 50 ticks take 10 units off it, so start radius
// and lifetime have to be chosen together.
bool CEffectPrim::ProcessClosingRing() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        TurnAngle(e.angle, 4);
        const int t = ++e.tick;
        if (t < 31) {
            RaiseTo(e.alpha, 8, 160);
        }
        e.radius -= 0.2f;
        RiseBand(e, t);
    }
    return true;
}

// The height compounds: over 90 ticks a factor of 1.005 makes it about 1.57 times as large, and
// the last element's 1.025 about 9.2 times. The points take height times profile times the sine of
// the tick, so both growths add to them.
bool CEffectPrim::ProcessJitterRing() {
    FollowMaster();
    const float* s = HalfSineProfile();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        const bool last = k == 3;
        TurnAngle(e.angle, last ? 2 + fx::Rand() % 2 : 4 + fx::Rand() % 3);
        if (t >= 40) {
            LowerTo(e.alpha, 15);
        } else if (t < 20) {
            RaiseTo(e.alpha, 5, 80);
        }
        e.height *= last ? 1.025f : 1.005f;
        if (t > 90) {
            continue; // the points keep their tick-90 values
        }
        for (int j = 0; j < kBandPoints; ++j) {
            const float full = e.height * s[j];
            float v = full * SinDeg(t);
            if (v > full) {
                v = full;
                e.flags[j] = 1;
            }
            e.values[j] = std::max(v, 0.0f);
        }
    }
    return true;
}

// The ring does not follow the master; RenderTargetRing places it at m_offset. The fade over the
// last 40 ticks wins over the raise: with a duration of 60 the raise ends after tick 19 instead of
// 39.
bool CEffectPrim::ProcessTargetRing() {
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        TurnAngle(e.angle, 3 + k);
        const int t = ++e.tick;
        if (t < m_duration - 40) {
            if (t < 40) {
                RaiseTo(e.alpha, 5, 180);
            }
        } else {
            LowerTo(e.alpha, 5);
        }
        // The launcher's distance in m_posOffset.x dims the ring beyond 50.
        if (m_posOffset.x > kDimFrom) {
            // The cap falls by 5 per unit of distance: 150 at 60, 0 at 90 and beyond. It is
            // applied after the raise so that it has the last word. From tick 40 the raise no
            // longer runs, so it cannot brighten a dimmed ring when the distance shrinks.
            const int cap = static_cast<int>(200.0f - 5.0f * (m_posOffset.x - kDimFrom));
            if (e.alpha > cap) {
                e.alpha = static_cast<std::int16_t>(std::max(cap, 0));
            }
        }
        RiseBand(e, t);
    }
    return true;
}

// The elements turn from their first tick but have no height before tick 100. Then the sine takes
// over: tick 105 gives 30 degrees and half the height, tick 115 gives 90 degrees, so the change to
// the plain height at 116 makes no jump.
bool CEffectPrim::ProcessLateWall() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        TurnAngle(e.angle, 1);
        if (t > kWallSinks) {
            LowerTo(e.alpha, 15);
            // Lowering the height itself makes the loss add up over the ticks: a height of 40 is
            // gone after eight of them, at tick 132.
            e.height = std::max(e.height - 5.0f, 0.0f);
        }
        float v = e.height;
        if (t < kWallShows) {
            v = 0.0f;
        } else if (t < kWallStands) {
            v = e.height * SinDeg(6 * (t - kWallShows));
        }
        std::fill(std::begin(e.values), std::end(e.values), std::max(v, 0.0f));
    }
    return true;
}

// A negative start tick delays an element: one begun at -10 first moves on its eleventh call. A
// restarted pass goes from radius 3.37 to 4 in about nine ticks while alpha climbs, then loses 3
// alpha a tick until it restarts.
bool CEffectPrim::ProcessColorCycleRing() {
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (const int scheme = CycledScheme(t); scheme != 0) {
            // m_curSize carries the scheme number as a float and belongs to the whole primitive,
            // so elements with different ticks switch it for one another. This stands before the
            // wait below, so an element at tick 0 already sets scheme 4.
            m_curSize = static_cast<float>(scheme);
        }
        if (t <= 0) {
            continue;
        }
        --e.tilt;
        e.radius += 0.07f;
        if (e.tilt < 10) {
            e.tilt = 10;
            e.alpha = 0;
        }
        const bool slow = e.param == kSlowRise;
        if (e.radius >= 4.0f) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 3);
            if (e.alpha <= 0) {
                e.alpha = 0;
                // In the last 30 ticks a faded ring stays at alpha 0 instead of restarting. A
                // restart puts the radius back below 4, which is what lets alpha climb again from
                // the next tick.
                if (t < m_duration - 30) {
                    e.radius = 3.37f;
                    e.tilt = static_cast<std::int16_t>(slow ? 64 : 74);
                }
            }
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha + (slow ? 5 : 10));
        }
        ApplyMiddlePulse(e, k, kPulseA);
    }
    return true;
}

// Keeps the previous point's foot and top so that two neighbouring points make one quad; the first
// point merely supplies an edge. The point values must have been stepped by ProcessTargetRing
// before this draws them.
void CEffectPrim::RenderTargetRing(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.arc < 0) {
            continue;
        }
        const bool grey = e.param == kGreyBands;
        const int blend = static_cast<int>(grey ? PrimBlend::Straight : PrimBlend::Additive);
        const int red = grey ? 70 : 90;
        const int blue = grey ? 70 : 255;
        // An arc below 20 gives a step of 0 and no points.
        ArcWalk walk(e.angle, e.arc, e.arc / 20, kBandPoints - 1, ArcRule{ArcEnd::Inclusive, ArcClose::FromLastIndex});
        ArcPoint point{};
        C3dVector lastFoot{}, lastTop{};
        bool started = false;
        while (walk.Next(&point)) {
            C3dVector foot, top;
            BandPoint(e.radius, point.angle, e.values[point.index], e.tilt, 0.0f, &foot, &top);
            foot = C3dVector{foot.x + m_offset.x, foot.y + m_offset.y, foot.z + m_offset.z};
            top = C3dVector{top.x + m_offset.x, top.y + m_offset.y, top.z + m_offset.z};
            if (started) {
                const float j = static_cast<float>(point.index);
                DrawBillboard(&count, e.alpha, lastFoot, foot, top, lastTop, &view, blend, 0, true, red, red, blue,
                              0.0f, 1.0f, (j - 1.0f) / 21.0f, j / 21.0f, 0);
            }
            lastFoot = foot;
            lastTop = top;
            started = true;
        }
    }
}

void CEffectPrim::RenderDoubleBand(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.arc < 0) {
            continue;
        }
        const C3dVector c{e.points[0].x + e.points[3].x, e.points[0].y + e.points[3].y,
                          e.points[0].z + e.points[3].z};
        const auto around = [&](const C3dVector& p) { return C3dVector{p.x + c.x, p.y + c.y, p.z + c.z}; };
        const ArcRule rule{ArcEnd::Inclusive, ArcClose::FromLastIndex};
        // The red strip.
        ArcWalk strip(e.angle, e.arc, e.arc / kWallSegments, kWallSegments, rule);
        ArcPoint point{};
        C3dVector lastFoot{}, lastTop{};
        bool started = false;
        while (strip.Next(&point)) {
            C3dVector foot, top;
            BandPoint(e.radius, point.angle, e.values[point.index], e.tilt, 0.0f, &foot, &top);
            foot = around(foot);
            top = around(top);
            if (started) {
                // The strip gets a fifth of the element's alpha, in whole numbers: 100 becomes 20,
                // and anything below 5 becomes 0.
                DrawBillboard(&count, e.alpha / 5, lastFoot, foot, lastTop, top, &view,
                              static_cast<int>(PrimBlend::Alpha), 0, false, 255, 10, 10, 0.0f, 1.0f, 0.0f, 1.0f, 0);
            }
            lastFoot = foot;
            lastTop = top;
            started = true;
        }
        // The wider band, a quarter segment turned.
        ArcWalk band(e.angle, e.arc, e.arc / kWallSegments, kWallSegments, rule);
        started = false;
        while (band.Next(&point)) {
            const bool closes = e.arc == 360 && point.index == kWallSegments;
            const int a = closes ? point.angle : (point.angle + 45) % 360;
            C3dVector foot, top;
            // The band reuses the strip's point values at one and a half times the radius, so both
            // rise and sink together.
            BandPoint(1.5f * e.radius, a, e.values[point.index], e.tilt, 0.0f, &foot, &top);
            foot = around(foot);
            top = around(top);
            if (started) {
                DrawBandSegment(&count, point.index - 1, e.alpha, 0, lastFoot, foot, top, lastTop, &view, 0);
            }
            lastFoot = foot;
            lastTop = top;
            started = true;
        }
    }
}
