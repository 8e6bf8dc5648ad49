// Ring bands: up to four bands standing on rings around the primitive, one per element,
// each a strip of quads between neighbouring points of its arc. Ids 23 to 25 raise, wave
// and pulse them; the drawers walk an arc in 21 points (the common one), in nine open
// steps (the quadrant bands), in ten (RenderRing10) or lifted off the ground (the raised
// ring).
#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr float kOnlyLastElement = 3.0f; // m_curSize of ids 23 and 25 that steps element 3 only
constexpr int kRiseTicks = 90;

// Heights that also lift a band off the ground.
constexpr float kLowLiftHeight = 6.001f;
constexpr float kHighLiftHeight = 24.001f;

// The marker of RenderRing10's offset held against the camera.
constexpr float kCameraHeldMarker = 1234.5f;

// Lean directions of the quadrant bands, mirrored per element.
constexpr int kQuadrantMirror[4] = {450, 270, 90, 630};

// The elements ids 23 and 25 step: element 3 alone when m_curSize is exactly 3.0.
int FirstSteppedElement(const CEffectPrim& prim) { return prim.m_curSize == kOnlyLastElement ? 3 : 0; }

// The band segment between the previous foot/top pair and this one.
struct BandStrip {
    CEffectPrim& prim;
    const C3dMatrix& view;
    int* count;
    C3dVector lastFoot{};
    C3dVector lastTop{};
    bool started = false;

    void Add(int segment, int alpha, const C3dVector& foot, const C3dVector& top) {
        if (started) {
            prim.DrawBandSegment(count, segment, alpha, 0, lastFoot, foot, top, lastTop, &view, 0);
        }
        lastFoot = foot;
        lastTop = top;
        started = true;
    }
};

} // namespace

void CEffectPrim::RiseBand(PrimScratch& element, int tick) {
    const float* s = HalfSineProfile();
    for (int j = 0; j < kBandPoints; ++j) {
        if (element.flags[j] != 0) {
            continue;
        }
        const float full = element.height * s[j];
        if (tick <= kRiseTicks) {
            element.values[j] = full * SinDeg(tick);
        }
        if (element.values[j] > full) {
            element.values[j] = full;
            element.flags[j] = 1;
        }
        if (element.values[j] < 0.0f) {
            element.values[j] = 0.0f;
        }
    }
}

bool CEffectPrim::ProcessRisingRings() {
    FollowMaster();
    for (int k = FirstSteppedElement(*this); k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        const bool last = k == 3;
        if (!last) {
            TurnAngle(e.angle, k + 3);
        }
        if (t >= m_duration - 40) {
            LowerTo(e.alpha, last ? 2 : 5);
        } else if (t < 20 && e.param != 1) {
            RaiseTo(e.alpha, last ? 8 : 10, last ? 60 : 180);
        }
        RiseBand(e, t);
    }
    return true;
}

bool CEffectPrim::ProcessWavingRings() {
    FollowMaster();
    const float* s = HalfSineProfile();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        TurnAngle(e.angle, k % 2 == 0 ? 1 : 2);
        if (t >= m_duration - 20) {
            LowerTo(e.alpha, 5);
        } else if (t < 100) {
            RaiseTo(e.alpha, 1, 80);
        }
        // The last two elements wave twice as fast.
        const int phase = k < 2 ? (t + 90 * k) % 360 : 2 * (t + 45 * k) % 360;
        const float wave = 1.0f + 0.3f * SinDeg(phase);
        for (int j = 0; j < kBandPoints; ++j) {
            e.values[j] = e.height * s[j] * wave;
        }
    }
    return true;
}

bool CEffectPrim::ProcessPulsingRings() {
    FollowMaster();
    const float* s = HalfSineProfile();
    for (int k = FirstSteppedElement(*this); k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        const bool last = k == 3;
        if (!last) {
            TurnAngle(e.angle, k + 3);
        }
        if (t >= m_duration - 40) {
            LowerTo(e.alpha, last ? 3 : 5);
        } else if (t < 20) {
            RaiseTo(e.alpha, last ? 8 : 10, last ? 100 : 180);
        }
        if (!last) {
            RiseBand(e, t);
            continue;
        }
        // The risen band pulses between 10 % and 100 % of its profile.
        for (int j = 0; j < kBandPoints; ++j) {
            const float full = e.height * s[j];
            if (e.flags[j] != 0) {
                e.values[j] = full * (0.55f + 0.45f * SinDeg(t % 360));
                continue;
            }
            if (t > kRiseTicks) {
                e.flags[j] = 1;
                continue;
            }
            e.values[j] = full * SinDeg(t);
            if (e.values[j] > full) {
                e.flags[j] = 1;
            }
            if (e.values[j] < 0.0f) {
                e.values[j] = 0.0f;
            }
        }
    }
    return true;
}

void CEffectPrim::RenderRingBands(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.arc < 0) {
            continue;
        }
        float lift = 0.0f;
        if (e.height == kLowLiftHeight) {
            lift = -2.0f;
        } else if (e.height == kHighLiftHeight) {
            lift = -1.0f;
        }
        // An arc below 20 gives a step of 0 and no points.
        ArcWalk walk(e.angle, e.arc, e.arc / 20, kBandPoints - 1);
        BandStrip strip{*this, view, &count};
        ArcPoint point{};
        while (walk.Next(&point)) {
            C3dVector foot, top;
            BandPoint(e.radius, point.angle, e.values[point.index], e.tilt, lift, &foot, &top);
            strip.Add(point.index - 1, e.alpha, foot, top);
        }
    }
}

void CEffectPrim::RenderQuadrantBand(const C3dMatrix& view) {
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e) || e.arc <= 0) {
            continue;
        }
        const C3dVector shift{static_cast<float>(static_cast<std::int8_t>(e.flags[0])), 0.0f,
                              static_cast<float>(static_cast<std::int8_t>(e.flags[1]))};
        // The last step of the sweep is not drawn; a sweep below 9 gives a step of 0.
        ArcWalk walk(e.angle, e.arc, e.arc / 9, kBandPoints - 1, ArcRule{ArcEnd::Exclusive, ArcClose::Never});
        ArcPoint point{};
        bool started = false;
        while (walk.Next(&point)) {
            int lean = kQuadrantMirror[k] - point.angle;
            if (lean > 359) {
                lean -= 360;
            }
            C3dVector foot, top;
            BandPointLeaning(e.radius, point.angle, e.values[point.index], e.tilt, lean, 0.0f, &foot, &top);
            e.points[0] = C3dVector{foot.x + shift.x, foot.y, foot.z + shift.z};
            e.points[1] = C3dVector{top.x + shift.x, top.y, top.z + shift.z};
            if (started) {
                DrawBandSegment(&count, point.index - 1, e.alpha, 0, e.points[2], e.points[0], e.points[1], e.points[3],
                                &view, 0);
            }
            e.points[2] = e.points[0];
            e.points[3] = e.points[1];
            started = true;
        }
    }
}

void CEffectPrim::RenderRing10(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.arc < 0) {
            continue;
        }
        C3dVector held{0.0f, 0.0f, 0.0f};
        if (e.points[0].y == kCameraHeldMarker) {
            const int yaw = m_scratch[2].param;
            const float x = e.points[0].x;
            const float z = e.points[0].z;
            held = C3dVector{CosDeg(yaw) * x - SinDeg(yaw) * z, 0.0f, SinDeg(yaw) * x + CosDeg(yaw) * z};
        }
        // An arc below 10 gives a step of 0 and no points.
        ArcWalk walk(e.angle, e.arc, e.arc / 10, 10);
        BandStrip strip{*this, view, &count};
        ArcPoint point{};
        while (walk.Next(&point)) {
            C3dVector foot, top;
            BandPoint(e.radius, point.angle, e.values[point.index], e.tilt, 0.0f, &foot, &top);
            foot = C3dVector{foot.x + held.x, foot.y, foot.z + held.z};
            top = C3dVector{top.x + held.x, top.y, top.z + held.z};
            strip.Add(point.index - 1, e.alpha, foot, top);
        }
    }
}

void CEffectPrim::RenderRaisedRing(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.arc <= 0) {
            continue;
        }
        // A sweep below 21 gives a step of 0 and no points. A full turn closes at its
        // twentieth point and repeats it once more (a segment of no width).
        ArcWalk walk(e.angle, e.arc, e.arc / 21, kBandPoints - 1, ArcRule{ArcEnd::Exclusive, ArcClose::FromLastIndex});
        ArcPoint point{};
        bool started = false;
        while (walk.Next(&point)) {
            // The ring itself floats `height` above the ground.
            BandPoint(e.radius, point.angle, e.values[point.index], e.tilt, -e.height, &e.points[0], &e.points[1]);
            if (started) {
                DrawBandSegment(&count, point.index - 1, e.alpha, 0, e.points[2], e.points[0], e.points[1], e.points[3],
                                &view, 0);
            }
            e.points[2] = e.points[0];
            e.points[3] = e.points[1];
            started = true;
        }
    }
}
