// Band rings that bloom outward and restart (144, 158), rest and restart at their own
// radius (169), spin with a colour overlay (149), drift and pulse flatter each time
// (146) or fade in tiers (147). The 21-point sweeps step by arc / 20; a sweep below 20
// gives a step of 0 and draws nothing.
#include <algorithm>
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

// RenderLiftedRing compares heights with ==, so these odd values work as markers: 6.001f selects a
// lift, 6.0f does not. A height that is scaled or recomputed loses its lift.
constexpr float kLiftLowHeight = 6.001f;
constexpr float kLiftHighHeight = 24.001f;
constexpr int kFollowingTiers = 1;

// Pulse A with its own swell (0.3 or 0.15 of the height).
void Pulse(PrimScratch& e, int k, float swell) {
    const float* s = HalfSineProfile();
    const PulsePhase& phase = kPulseA[k];
    // The wave runs from -1 to 1. With height 20, swell 0.3 and a profile weight of 1, the band
    // height swings between 14 and 26.
    const float wave = SinDeg((e.tick + phase.offset) * phase.factor % 360);
    for (int j = 0; j < kBandPoints; ++j) {
        // Computed afresh from the height each tick, so rounding does not build up and the height
        // itself stays unchanged.
        e.values[j] = e.height + e.height * swell * s[j] * wave;
    }
}

// The bloom of ids 144 and 158: outward and flatter, fading past `fadeRadius`.
struct Bloom {
    float fadeRadius;
    // Lies below fadeRadius, so that a restarted ring can brighten again. From 3.37, steps of 0.07
    // reach 4.0 in about nine ticks, which also bounds the unclamped alpha rise of 10 per tick.
    float restartRadius;
    // When false and the duration is 100, the last restart can happen at tick 69.
    bool restartsAtEnd; // also within the last 30 ticks
    float swell;
};
constexpr Bloom kBloom = {4.0f, 3.37f, false, 0.3f};
constexpr Bloom kLowBloom = {3.5f, 2.87f, true, 0.15f};

// At the tilt floor the ring turns invisible but stays in use. The callers put tilt back to 74
// when they restart it; without that it would be blanked again on each later tick.
void FlattenAndGrow(PrimScratch& e, float by) {
    e.tilt = static_cast<std::int16_t>(e.tilt - 1);
    e.radius += by;
    if (e.tilt < 10) {
        e.tilt = 10;
        e.alpha = 0;
    }
}

// The slot of a tick among the texture frames; a count of 0 counts as 1.
int FrameSlot(int tick, int frameCount) { return tick % std::max(frameCount, 1); }

// Band weights of id 146 from the ends to the middle.
float TaperWeight(int j) {
    // Point 0 weighs 0.4 and point 5 weighs 0.9; points 6 to 14 weigh 1, and the far side mirrors
    // the rise, with 0.9 at point 15 and 0.4 at point 20.
    if (j <= 5) {
        return 0.4f + 0.1f * static_cast<float>(j);
    }
    if (j >= 15) {
        return 0.4f + 0.1f * static_cast<float>(20 - j);
    }
    return 1.0f;
}

// The overlay of id 149 by its variant.
struct SchemeOverlay {
    int scheme;
    // Multiplies the element's alpha for the overlay pass; RenderSchemeRing holds the product at
    // 255.
    int factor;
};
SchemeOverlay OverlayOf(int param) {
    switch (param) {
    case 3: return {18, 3};
    case 4: return {19, 2};
    case 5: return {20, 2};
    // The band scheme table has no row 5, so FindBandScheme answers this number with its white
    // additive row.
    case 6: return {5, 2};
    case 7: return {21, 2};
    case 8: return {22, 2};
    // With reduced effects on, the overlay is no brighter than the base pass.
    case 9: return {30, fx::ReducedEffects() != 0 ? 1 : 2};
    case 10: return {6, 3};
    // Also reached by variants above 10, whose overlay is then not drawn.
    default: return {17, 3};
    }
}

// A sweep of 21 points over the element's arc (a full ring closes on its start angle).
ArcWalk SweepOf(const PrimScratch& e) {
    // The division is whole-numbered: an arc of 360 steps by 18, an arc of 90 by 4.
    return ArcWalk(e.angle, e.arc, e.arc / 20, kBandPoints - 1, ArcRule{ArcEnd::Inclusive, ArcClose::FromLastIndex});
}

// Walks the element's sweep and hands each band segment to `draw`, once `place` has moved
// the point's foot and top.
template <typename Place, typename Draw>
void WalkBand(const PrimScratch& e, float radius, float lift, Place place, Draw draw) {
    ArcWalk walk = SweepOf(e);
    ArcPoint point{};
    C3dVector lastFoot, lastTop;
    // The first point only supplies an edge, so 21 points make 20 segments.
    bool started = false;
    while (walk.Next(&point)) {
        C3dVector foot, top;
        // Reads the heights that the process step left in values, one for each point index.
        BandPoint(radius, point.angle, e.values[point.index], e.tilt, lift, &foot, &top);
        // Runs once per point and before the point is remembered, so neighbouring segments share
        // exactly the same moved edge.
        place(foot, top);
        if (started) {
            // The corners go round the quad: old foot, new foot, new top, old top. That makes
            // p0-p1 the foot edge, and the segment takes the number of its earlier point.
            draw(point.index - 1, lastFoot, foot, top, lastTop);
        }
        lastFoot = foot;
        lastTop = top;
        started = true;
    }
}

void KeepPlace(C3dVector&, C3dVector&) {}

void StepBloom(PrimScratch (&elements)[4], int duration, const Bloom& bloom) {
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = elements[k];
        if (!InUse(e)) {
            continue;
        }
        // A negative tick is a start delay: from -20, the element stands still for 20 steps and
        // first moves on the 21st.
        if (++e.tick <= 0) {
            continue;
        }
        FlattenAndGrow(e, 0.07f);
        if (e.radius >= bloom.fadeRadius) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 3);
            if (e.alpha <= 0) {
                e.alpha = 0;
                // Without a restart the radius stays past fadeRadius, so every later tick lands
                // here again and holds alpha at 0.
                if (bloom.restartsAtEnd || e.tick < duration - 30) {
                    e.radius = bloom.restartRadius;
                    e.tilt = 74;
                }
            }
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha + 10);
        }
        // Uses the element's index to pick its pulse phase, so the order of the elements matters.
        Pulse(e, k, bloom.swell);
    }
}

} // namespace

bool CEffectPrim::ProcessBloomRing() {
    FollowMaster();
    StepBloom(m_scratch, m_duration, kBloom);
    return true;
}

bool CEffectPrim::ProcessLowBloomRing() {
    FollowMaster();
    StepBloom(m_scratch, m_duration, kLowBloom);
    return true;
}

bool CEffectPrim::ProcessRestingRing() {
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        // There is no start delay here, unlike in StepBloom: the ring grows whatever its tick is.
        ++e.tick;
        FlattenAndGrow(e, 0.04f);
        // points[1].x holds this ring's own resting radius, not a position.
        const float rest = e.points[1].x;
        if (e.radius < rest + 1.0f) {
            RaiseTo(e.alpha, 10, 200);
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha - 2);
            // Reached by the fade or by the tilt floor. From tilt 74 the floor zeroes alpha on the
            // 65th tick, while a fade from 200 by 2 would need 100 ticks, so the tilt usually
            // closes the cycle.
            if (e.alpha < 1) {
                e.alpha = 0;
                e.radius = rest;
                e.tilt = 74;
            }
        }
        Pulse(e, k, 0.3f);
    }
    return true;
}

bool CEffectPrim::ProcessSpinningRing() {
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        if (++e.tick <= 0) {
            continue;
        }
        // The angle also drives the radius wobble in RenderSchemeRing, so changing this rate
        // changes both; at 3 degrees a tick one turn takes 120 ticks.
        TurnAngle(e.angle, 3);
        if (e.tick < 30) {
            RaiseTo(e.alpha, 3, 100);
        }
        // With a duration of 200 the fade-out begins at tick 155.
        if (e.tick > m_duration - 46) {
            LowerTo(e.alpha, 2);
        }
        Pulse(e, k, 0.3f);
    }
    return true;
}

bool CEffectPrim::ProcessTaperedPulseRing() {
    // The ring stays where it was launched.
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        if (++e.tick <= 0) {
            continue;
        }
        const int d = WrapOnce(e.angle - 15);
        // The drift adds up one unit per tick and is kept across pulses, because the restart below
        // leaves points[1] alone. RenderDriftingRing reads element 0's sum only.
        e.points[1].x += CosDeg(d);
        e.points[1].z += SinDeg(d);
        if (e.angle > 359) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        if (e.tick < 10) {
            RaiseTo(e.alpha, 25, 250);
        } else {
            // From 225, the 23rd step of 10 gives -5, which triggers the next pulse.
            e.alpha = static_cast<std::int16_t>(e.alpha - 10);
            if (e.alpha < 0) {
                // The next pulse, flatter and smaller.
                e.tilt = static_cast<std::int16_t>(e.tilt - 20);
                e.alpha = 0;
                e.tick = 0;
                e.radius -= 0.4f;
                // Retires the element once it is too flat: a launch tilt of 80 gives one pulse at
                // 80, one at 60, and ends when the tilt reaches 40.
                if (e.tilt < 41) {
                    e.tilt = 40;
                    e.kind = 0;
                }
            }
        }
        // The band rises along a quarter sine and is full at tick 15. Right after a restart the
        // tick is 0, so all heights collapse to 0 in the same step.
        const float grow = e.tick < 16 ? SinDeg(6 * e.tick) : 1.0f;
        for (int j = 0; j < kBandPoints; ++j) {
            e.values[j] = std::max(grow * e.height * TaperWeight(j), 0.0f);
        }
    }
    return true;
}

bool CEffectPrim::ProcessTieredRing() {
    FaceCameraAngles();
    // Element 0's variant decides for the whole primitive whether it follows its master.
    if (m_scratch[0].flags[4] == kFollowingTiers) {
        FollowMaster();
    }
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        if (t < 20) {
            for (int i = 1; i <= 10; ++i) {
                // The ceilings run from 70 for tier 1 to 250 for tier 10. Only 19 ticks rise, so
                // tiers starting at 0 get to 190 at most and tiers 8 to 10 stop short of their
                // ceilings.
                e.values[i] = std::min(e.values[i] + 10.0f, static_cast<float>(50 + 20 * i));
            }
        } else {
            // Tier 10 is left out: it keeps its value unless the variant is 6 or 7, where it
            // starts to fall after tick 90.
            for (int i = 1; i <= 9; ++i) {
                e.values[i] = std::max(e.values[i] - 4.0f, 0.0f);
            }
            const int sub = e.flags[4];
            if ((sub == 6 || sub == 7) && t > 90) {
                e.values[10] -= 5.0f;
                // The ring widens by 1% a tick only while tier 10 is still falling; from 190 that
                // lasts 37 ticks.
                if (e.values[10] > 0.0f) {
                    e.radius *= 1.01f;
                } else if (e.values[10] < 0.0f) {
                    e.values[10] = 0.0f;
                }
            }
        }
        // Takes 9.8 off the radius in total, over ticks 1 to 49.
        if (t < 50) {
            e.radius -= 0.2f;
        }
    }
    return true;
}

void CEffectPrim::RenderLiftedRing(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        float lift = 0.0f;
        if (e.height == kLiftLowHeight) {
            lift = 2.0f;
        } else if (e.height == kLiftHighHeight) {
            lift = 1.0f;
        }
        const int slot = FrameSlot(e.tick, m_frameCount);
        // The lift is passed negated, opposite in sign to the offset in RenderSunkenRing.
        WalkBand(e, e.radius, -lift, KeepPlace,
                 [&](int segment, C3dVector p0, C3dVector p1, C3dVector p2, C3dVector p3) {
                     DrawBandSegment(&count, segment, e.alpha, 0, p0, p1, p2, p3, &view, slot);
                 });
    }
}

void CEffectPrim::RenderSunkenRing(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.tick <= 0) {
            continue;
        }
        const int slot = FrameSlot(e.tick, m_frameCount);
        WalkBand(e, e.radius, 5.0f, KeepPlace,
                 [&](int segment, C3dVector p0, C3dVector p1, C3dVector p2, C3dVector p3) {
                     DrawBandSegment(&count, segment, e.alpha, 0, p0, p1, p2, p3, &view, slot);
                 });
    }
}

void CEffectPrim::RenderDriftingRing(const C3dMatrix& view) {
    int count = 0;
    // Element 0's drift carries every ring: the top the whole way, the foot three quarters.
    const float cx = m_scratch[0].points[1].x;
    const float cz = m_scratch[0].points[1].z;
    // Once element 0 is out of use its drift no longer changes, and the remaining rings stay at
    // that displacement.
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.tick <= 0) {
            continue;
        }
        const int slot = FrameSlot(e.tick, m_frameCount);
        const auto drift = [&](C3dVector& foot, C3dVector& top) {
            // The drift is subtracted, so the ring moves against the direction added up in
            // ProcessTaperedPulseRing. With cx at 8 the top shifts by 8 and the foot by 6, which
            // makes the band lean further as it travels.
            foot = C3dVector{foot.x - 0.75f * cx, foot.y, foot.z - 0.75f * cz};
            top = C3dVector{top.x - cx, top.y, top.z - cz};
        };
        WalkBand(e, e.radius, 0.0f, drift, [&](int segment, C3dVector p0, C3dVector p1, C3dVector p2, C3dVector p3) {
            m_curSize = e.points[3].x;
            DrawBandSegment(&count, segment, e.alpha, 0, p0, p1, p2, p3, &view, slot);
        });
    }
}

void CEffectPrim::RenderSchemeRing(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int param = e.param;
        // Variant 10 draws the overlay alone, variants above 10 the base alone, and the others
        // both.
        const bool basePass = param != 10;
        // Variants above 10 have no overlay.
        const bool overlayPass = param <= 10;
        const SchemeOverlay overlay = OverlayOf(param);
        // An alpha of 100 with factor 3 would be 300 and is held at 255.
        const int boosted = std::min(e.alpha * overlay.factor, 255);
        const int baseSlot = FrameSlot(e.tick, m_frameCount);
        // Variant 10 shows each texture frame for three ticks.
        const int overlaySlot = param == 10 ? FrameSlot(e.tick / 3, m_frameCount) : baseSlot;
        // The ring's radius wobbles by 1 as its start angle spins.
        const float r = e.radius + SinDeg(e.angle);
        WalkBand(e, r, 0.0f, KeepPlace, [&](int segment, C3dVector p0, C3dVector p1, C3dVector p2, C3dVector p3) {
            if (basePass) {
                // Must be reset for each segment, because the overlay pass of the previous one
                // left its scheme number in this member.
                m_curSize = 0.0f;
                DrawBandSegment(&count, segment, e.alpha, 0, p0, p1, p2, p3, &view, baseSlot);
            }
            if (overlayPass) {
                m_curSize = static_cast<float>(overlay.scheme);
                DrawBandSegment(&count, segment, boosted, 0, p0, p1, p2, p3, &view, overlaySlot);
            }
        });
    }
}
