// Band rings stepped per element: rising, spreading, breathing and swelling rings and the
// twisted quadrant bands (30, 31, 34, 36, 50, 57); walls, ripples, opening arcs, shock
// rings and funnels (41, 60, 62, 63, 65, 110). The drawers are the ring-band ones.
#include <algorithm>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "foundation/trig_tables.h"

namespace {

// Every point of the band at one height, none below 0.
void FlatBand(PrimScratch& element, float height) {
    // Negative heights become 0, so the band lies flat instead of turning over.
    const float value = std::max(height, 0.0f);
    std::fill(std::begin(element.values), std::end(element.values), value);
}

constexpr int kSlowSpread = 99;     // m_distSpeed of id 31's slow variant
constexpr int kFacingRipple = 33;   // flags[0] of ids 60 and 110 that keeps the view yaw
constexpr int kShockInward = 3;     // id 63 modes
constexpr int kShockClock = 1401;   // rings restart while the clock is below this
constexpr int kShockShortEnd = 121; // modes 1, 4 and 5 stop restarting from here

} // namespace

// Runs each ring through a cycle of widening and flattening: it brightens up to radius 4, fades
// beyond it, and starts again near its first radius. The ripple over the middle points is laid on
// afterwards.
bool CEffectPrim::ProcessRisingRing() {
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        // A tick of 0 or below delays the ring. It still gets its pulse below, so its band values
        // are ready when it starts.
        if (++e.tick > 0) {
            --e.tilt;
            e.radius += 0.07f;
            // The tilt stops at 10 and the ring is blanked there. Past radius 4 the fade below
            // then counts it as gone and may start it again in the same tick.
            if (e.tilt < 10) {
                e.tilt = 10;
                e.alpha = 0;
            }
            // From a restart at 3.37, about nine steps of 0.07 lead to radius 4, so the
            // brightening is short and the fade at 3 a tick takes most of the cycle.
            if (e.radius < 4.0f) {
                e.alpha = static_cast<std::int16_t>(e.alpha + (e.param == 22 ? 5 : 10));
            } else {
                e.alpha = static_cast<std::int16_t>(e.alpha - 3);
                if (e.alpha <= 0) {
                    e.alpha = 0;
                    // A faded ring starts again while more than 30 ticks are left.
                    if (e.tick < m_duration - 30) {
                        e.radius = 3.37f;
                        e.tilt = e.param == 22 ? 64 : 74;
                    }
                }
            }
        }
        ApplyMiddlePulse(e, k, kPulseA);
    }
    return true;
}

bool CEffectPrim::ProcessSpreadRing() {
    FollowMaster();
    const bool slow = m_distSpeed == static_cast<float>(kSlowSpread);
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // The slow variant turns, widens and flattens less; its tilt may sink to 30 instead of 40.
        TurnAngle(e.angle, slow ? 3 : 5);
        --e.tilt;
        e.radius += slow ? 0.1f : 0.3f;
        e.tilt = std::max<std::int16_t>(e.tilt, slow ? 30 : 40);
        // Ten ticks of brightening add 100 for param 1 and 200 for the others.
        if (t < 11) {
            e.alpha = static_cast<std::int16_t>(e.alpha + (e.param == 1 ? 10 : 20));
        } else {
            // Starting from 200, param 2 is gone after 25 ticks and params 3 and 4 after 40; param
            // 1, starting from 100, takes 50. A faded ring stays at 0, as nothing here starts it
            // again.
            int fade = 2;
            if (e.param == 2) {
                fade = 8;
            } else if (e.param == 3 || e.param == 4) {
                fade = 5;
            }
            e.alpha = static_cast<std::int16_t>(e.alpha - fade);
            if (e.alpha < 1) {
                e.alpha = 0;
            }
        }
        ApplyBreathingPulse(e, k);
    }
    return true;
}

bool CEffectPrim::ProcessRisingRingSlow() {
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        ++e.tick;
        --e.tilt;
        e.radius += 0.04f;
        // This limit ends the cycle before the fade can: from a restart at tilt 74, the 65th step
        // goes below 10. Alpha is cut to 0, and the branch below restarts the ring in the same
        // tick.
        if (e.tilt < 10) {
            e.tilt = 10;
            e.alpha = 0;
        }
        // About nine steps from 2.14 lead to radius 2.5, each adding 20 to alpha.
        if (e.radius < 2.5f) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 20);
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha - 2);
            // Starts again every time it has faded, whatever the tick.
            if (e.alpha <= 0) {
                e.alpha = 0;
                e.radius = 2.14f;
                e.tilt = 74;
            }
        }
        ApplyMiddlePulse(e, k, kPulseA);
    }
    return true;
}

bool CEffectPrim::ProcessBreathingRing() {
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        ++e.tick;
        // param serves as the phase of the breath here, in degrees: one full breath takes 360
        // ticks, while the ring itself turns once in 120.
        TurnAngle(e.param, 1);
        TurnAngle(e.angle, 3);
        // Breathes between radius 2 and 4.
        e.radius = 3.0f + SinDeg(e.param);
        ApplyMiddlePulse(e, k, kPulseA);
    }
    return true;
}

bool CEffectPrim::ProcessSwellRing() {
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        // Elements 0 to 3 turn by 5, 4, 3 and 2 degrees a tick, also while they still wait for
        // their start.
        TurnAngle(e.angle, 5 - k);
        const int t = ++e.tick;
        if (t > 0) {
            if (e.flags[0] == 0) {
                // Swells to its full height at tick 45 and falls back to 0 at tick 90.
                if (2 * t < 180) {
                    // True from tick 68, so alpha has lost up to 22 by tick 89.
                    if (2 * t > 134) {
                        LowerTo(e.alpha, 1);
                    }
                } else {
                    // From the next tick on only the quick fade runs. The height set below at tick
                    // 90 is practically 0 and is not changed again.
                    e.flags[0] = 1;
                }
                // flags[1] holds the full height and is read as a signed byte, so 200 counts as
                // -56. The sine of twice the tick gives one rise and fall.
                e.height = static_cast<float>(static_cast<std::int8_t>(e.flags[1])) * SinDeg(2 * t);
            } else {
                LowerTo(e.alpha, 10);
            }
        }
        ApplyMiddlePulse(e, k, kPulseB);
    }
    return true;
}

// Raises and lowers the whole band along a sine of the tick while it slowly narrows. Brightening
// takes nine ticks at 10 each, then alpha falls by 1 a tick.
bool CEffectPrim::ProcessQuadrantBand() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        e.radius -= 0.01f;
        if (t < 10) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 10);
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha - 1);
            if (e.alpha < 1) {
                e.alpha = 0;
                // Radius and tilt are reset each time alpha runs out, but the element is retired
                // only after tick 30; before that it stays in use.
                e.radius = 20.0f;
                e.tilt = 90;
                if (t > 30) {
                    e.kind = 0;
                }
            }
        }
        // All points get the same height, full at tick 90 and half at tick 30.
        std::fill(std::begin(e.values), std::end(e.values), SinDeg(t) * e.height);
    }
    return true;
}

bool CEffectPrim::ProcessWallRing() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        TurnAngle(e.angle, 1);
        const int t = ++e.tick;
        // Only rings with param 1 fade; the others stay visible and go by sinking from tick 800.
        if (e.param == 1 && t > 250) {
            LowerTo(e.alpha, 1);
        }
        if (t > 799) {
            // Lowers the stored height itself, so the loss adds up by 1 a tick until the wall is
            // flat.
            e.height = std::max(e.height - 1.0f, 0.0f);
        }
        // Rises over 90 ticks from tick 200.
        float value = e.height;
        // Nothing shows before tick 200; half the height is reached at tick 230 and all of it at
        // 290.
        if (t < 200) {
            value = 0.0f;
        } else if (t < 291) {
            value = SinDeg(t - 200) * e.height;
        }
        FlatBand(e, value);
    }
    return true;
}

bool CEffectPrim::ProcessRippleRing() {
    int yaw = 0;
    // The yaw is put into element 2's param for the whole primitive. If ViewYaw fails, the value
    // from before stays.
    if (m_scratch[0].flags[0] == kFacingRipple && ViewYaw(&yaw)) {
        m_scratch[2].param = static_cast<std::int16_t>(yaw);
    }
    FollowMaster();
    // Degrees the wave moves along the band each tick, by element, so the layers slide over one
    // another.
    constexpr int kWaveSpeed[4] = {4, 3, 2, 2};
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // flags[0] does double duty: it picks the turning speed here and the shape of point 0 in
        // the loop below.
        const int spin = e.flags[0];
        if (spin == 1) {
            TurnAngle(e.angle, k + 8);
        } else if (spin == 2) {
            // Gives 4, 5, 4 and 5 degrees for elements 0 to 3.
            TurnAngle(e.angle, k < 2 ? k + 4 : k + 2);
        } else if (spin == 3) {
            TurnAngle(e.angle, k + 6);
        }
        // param is the tick at which fading begins; a negative one means the ring does not fade
        // here. The brightening is limited to the first 15 ticks, which add 75 at 5 a tick, 45 at
        // 3 or 30 at 2.
        if (e.param < 0 || t < e.param) {
            if (t <= 15) {
                RaiseTo(e.alpha, spin == 2 ? 3 : (spin == 3 ? 2 : 5), 180);
            }
        } else {
            LowerTo(e.alpha, 2);
        }
        const float h = e.height;
        for (int j = 0; j < kBandPoints; ++j) {
            // The shape is chosen per point, so one band can mix waves, level parts and spikes. A
            // flag without a branch leaves the point's value as it was.
            const int g = e.flags[j];
            if (g == 0 || g == kFacingRipple) {
                // A wave travelling along the band.
                const float wave = h * 0.25f * SinDeg((34 * j + t * kWaveSpeed[k]) % 360) + h * 0.75f;
                // The wave swings between half the height and the full height. Neighbouring points
                // are 34 degrees apart, so the 21 points span nearly two waves. During the first
                // 90 ticks a sine scales it up from the ground.
                e.values[j] = std::max(t <= 90 ? SinDeg(t) * wave : wave, 0.0f);
            } else if (g == 1 || g == 3) {
                e.values[j] = t <= 90 ? SinDeg(t) * h : h;
            } else if (g == 2) {
                // A spike: up and down once within 45 ticks.
                e.values[j] = t <= 45 ? SinDeg(4 * t) * h : 0.0f;
            }
        }
    }
    return true;
}

// Opens an arc by 3 degrees a tick while it turns by 5. param chooses how far it opens and when it
// widens and fades.
bool CEffectPrim::ProcessOpeningArc() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        TurnAngle(e.angle, 5);
        const int p = e.param;
        // From 0, the arc is open at 120 degrees after 40 ticks, or at 180 after 60 for param 2.
        RaiseTo(e.arc, 3, p == 2 ? 180 : 120);
        if (p == 1 && t > 20) {
            LowerTo(e.alpha, 2);
            e.radius += 0.1f;
        }
        if (p == 2) {
            if (t > 50) {
                LowerTo(e.alpha, 1);
            }
            if (t > 12) {
                e.radius += 0.1f;
            }
        }
        // The late fade comes on top of the earlier ones; param 3 is left out and keeps its alpha.
        if (t > 1400 && p != 3) {
            LowerTo(e.alpha, 3);
        }
        // Eleven ticks of brightening: 110 in all at 10 a tick, but 11 for param 2.
        if (t < 12) {
            if (p == 2) {
                e.alpha = static_cast<std::int16_t>(e.alpha + 1);
            } else {
                RaiseTo(e.alpha, 10, 250);
            }
        }
    }
    return true;
}

// Runs up to three rings that shrink inward or spread outward, fade past radius 7 and start over
// until the shared clock passes its limit, after which a ring that has faded is retired.
bool CEffectPrim::ProcessShockRing() {
    FollowMaster();
    PrimScratch& clock = m_scratch[3];
    // Element 3 is the clock and the mode, never a ring.
    for (int k = 0; k < 3; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        ++e.tick;
        // Ring 0 drives the clock, once a tick and before any ring reads it. The clock stops when
        // ring 0 retires, but by then it has passed the limit, so rings 1 and 2 still retire at
        // the end of their fade.
        if (k == 0) {
            ++clock.tick;
        }
        if (e.tick <= 0) {
            continue;
        }
        const int mode = clock.param;
        const int clockTicks = clock.tick;
        if (mode == kShockInward) {
            // From radius 14 the ring takes 28 ticks to reach 7 and begins to fade on the next
            // one.
            e.radius -= 0.25f;
            if (e.radius < 7.0f) {
                e.radius = std::max(e.radius, 0.0f);
                e.alpha = static_cast<std::int16_t>(e.alpha - 7);
                // The test is below 0, so a ring that lands exactly on 0 restarts or retires one
                // tick later.
                if (e.alpha < 0) {
                    e.alpha = 0;
                    if (clockTicks < kShockClock) {
                        // Setting the tick to 0 also restarts the brightening and the growth of
                        // the band below, in this same pass: alpha becomes 12 while the band is
                        // still flat.
                        e.tick = 0;
                        e.radius = 14.0f;
                    } else {
                        e.kind = 0;
                    }
                }
            }
        } else {
            e.radius += 0.5f;
            if (e.radius > 7.0f) {
                // Outward rings differ in how fast they vanish once past radius 7: 5 a tick in
                // mode 4, 8 in mode 5 and 15 in the others.
                e.alpha = static_cast<std::int16_t>(e.alpha - (mode == 4 ? 5 : (mode == 5 ? 8 : 15)));
                if (e.alpha < 0) {
                    e.alpha = 0;
                    const bool shortLived = mode == 1 || mode == 4 || mode == 5;
                    // Modes 1, 4 and 5 retire at their first full fade from clock 121 on; the
                    // other outward modes go on restarting until 1401.
                    if ((shortLived && clockTicks >= kShockShortEnd) || clockTicks >= kShockClock) {
                        e.kind = 0;
                    } else {
                        e.tick = 0;
                        e.radius = 0.0f;
                    }
                }
            }
        }
        if (mode == kShockInward) {
            // Brightening is twice as long for inward rings, at half the step, because they stay
            // visible on a longer way.
            if (e.tick < 20) {
                RaiseTo(e.alpha, 12, 240);
            }
        } else if (e.tick < 10) {
            if (mode == 4) {
                RaiseTo(e.alpha, 4, 40);
            } else if (mode == 5) {
                RaiseTo(e.alpha, 24, 120);
            } else {
                RaiseTo(e.alpha, 24, 240);
            }
        }
        // The band grows over ten ticks.
        FlatBand(e, e.tick < 11 ? SinDeg(9 * e.tick) * e.height : e.height);
    }
    return true;
}

bool CEffectPrim::ProcessFunnelRing() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        ++e.tick;
        // A ring shrinks from 10 to 0 in about 200 ticks and then starts outside again, unseen at
        // first because its alpha is cleared.
        e.radius -= 0.05f;
        if (e.radius <= 0.0f) {
            e.radius = 10.0f;
            e.alpha = 0;
        }
        // Height follows the radius, so a ring grows lower as it draws in.
        e.height = e.radius;
        // Flat at radius 10, upright at 0.
        e.tilt = static_cast<std::int16_t>(90.0f - 9.0f * e.radius);
        // Alpha gains 1 a tick up to 70. In the closing phase it loses 3 a tick, so even 70 is
        // gone after 24 of the last 40 ticks.
        if (e.tick < m_duration - 40) {
            if (e.alpha < 70) {
                e.alpha = static_cast<std::int16_t>(e.alpha + 1);
            }
        } else {
            LowerTo(e.alpha, 3);
        }
        for (int j = 0; j < kBandPoints; ++j) {
            // Points with a flag other than 0 keep the value they were given before, so parts of
            // the band can stay out of the funnel's motion.
            if (e.flags[j] == 0) {
                e.values[j] = std::max(e.height, 0.0f);
            }
        }
    }
    return true;
}
