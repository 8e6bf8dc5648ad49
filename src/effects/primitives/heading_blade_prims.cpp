// Flat shapes laid out along a heading, one per element: twin wings (154), a needle (162),
// a fan blade (163), chevron trains running in along a straight (164) or bent (165) path,
// and double-ended streaks that whirl near the centre (159). All but the wings lie in a
// plane tipped about the z axis by a pitch and lifted by Y.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "foundation/trig_tables.h"

namespace {

// Advances elements that share one layout: tilt is the heading, angle the pitch, values[0] the
// lift and values[1] mostly the texture frame. The tick methods change alpha, offsets and frames,
// and the drawing methods turn headings and distances into corners through one shared point
// routine, except for the wings, which compute theirs directly. The chevron trains keep only an
// offset per train and derive each chevron's place from it. The streak alone carries a moving
// position and a small state machine, and uses values[1] as its speed instead of a frame.
constexpr float kChevronReach = 100.0f;
// The bends of the curved trains: 5 more degrees at each of these distances.
constexpr float kBends[6] = {20.0f, 33.0f, 46.0f, 59.0f, 71.0f, 84.0f};

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// The point at heading a and distance r of the plane tipped by the pitch and lifted by y.
C3dVector ShapePoint(int a, float r, int pitch, float lift) {
    // Only the heading is wrapped; the pitch is used as given. The tip acts on the x part alone:
    // with pitch 90 and r 10, heading 0 lands at y 10 plus the lift, while heading 90 stays at z
    // 10 whatever the pitch.
    const int h = WrapOnce(a);
    return C3dVector{CosDeg(pitch) * r * CosDeg(h), SinDeg(pitch) * r * CosDeg(h) + lift, r * SinDeg(h)};
}

bool Drawn(const PrimScratch& e) { return InUse(e) && e.alpha > 0; }

// The texture frame steps once a tick; a frame count of 0 counts as 1.
void StepFrame(PrimScratch& e, int frameCount) {
    // With four frames the value runs 0, 1, 2, 3 and then 0 again.
    e.values[1] += 1.0f;
    if (e.values[1] >= static_cast<float>(std::max(frameCount, 1))) {
        e.values[1] = 0.0f;
    }
}

// Back by `by`, with the spacing added once it turns negative.
void CreepIn(float& offset, float by, float spacing) {
    // Chevrons sit at multiples of the spacing plus this offset, so a jump of one spacing moves
    // each into its neighbour's place and the train seems endless. With spacing 10, an offset of
    // 0.5 less 1 becomes 9.5. The spacing must be at least as large as the step, or the offset
    // could stay negative.
    offset -= by;
    if (offset < 0.0f) {
        offset += spacing;
    }
}

// Where the bent path is at distance d, and its heading there.
C3dVector BentPathPoint(int heading, float d, int* headingThere) {
    C3dVector at{0.0f, 0.0f, 0.0f};
    float walked = 0.0f;
    int h = heading;
    // Walks whole pieces up to the last bend reached, turning 5 degrees at each, then adds the
    // rest below. For d = 25 that is 20 along the first heading and 5 along the next. At 100 all
    // six bends are passed and the heading is 30 degrees on. The distances must ascend, since the
    // loop stops at the first one beyond d.
    for (float bend : kBends) {
        if (d < bend) {
            break;
        }
        const float piece = bend - walked;
        at = C3dVector{at.x + piece * CosDeg(h), 0.0f, at.z + piece * SinDeg(h)};
        walked = bend;
        h = WrapOnce(h + 5);
    }
    const float rest = d - walked;
    at = C3dVector{at.x + rest * CosDeg(h), 0.0f, at.z + rest * SinDeg(h)};
    *headingThere = h;
    return at;
}

// One streak is two quads, a narrow core and a wider halo; flags[2] is the index into the table
// below.
struct StreakLook {
    KindColor core;
    KindColor halo;
};
constexpr StreakLook kStreakLooks[4] = {{{0, 250, 250}, {250, 0, 0}},
                                        {{250, 250, 250}, {250, 250, 0}},
                                        {{250, 100, 100}, {255, 166, 210}},
                                        {{200, 200, 255}, {5, 5, 255}}};

} // namespace

bool CEffectPrim::ProcessWingFlash() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // Starting from 0, fifteen steps of 13 reach 195, held through tick 20. Falling by 3 a
        // tick, alpha is 0 on tick 85 and drops below it on tick 86, and only then is the element
        // released.
        if (t < 16) {
            RaiseTo(e.alpha, 13, 255);
        }
        if (t > 20) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 3);
            if (e.alpha < 0) {
                e.alpha = 0;
                e.kind = 0;
            }
        }
    }
    return true;
}

bool CEffectPrim::ProcessNeedleTicks() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (InUse(e)) {
            ++e.tick;
        }
    }
    return true;
}

bool CEffectPrim::ProcessBladeFrames() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        // A negative starting tick acts as a delay: from -5, the frames begin to step on the sixth
        // call. Free elements are not counted, because the first test fails before the increment.
        if (InUse(e) && ++e.tick > 0) {
            StepFrame(e, m_frameCount);
        }
    }
    return true;
}

bool CEffectPrim::ProcessChevronTrain() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (InUse(e) && ++e.tick > 0) {
            StepFrame(e, m_frameCount);
            CreepIn(e.radius, 1.0f, e.height);
        }
    }
    return true;
}

bool CEffectPrim::ProcessCurvedChevrons() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (InUse(e) && ++e.tick > 0) {
            RaiseTo(e.alpha, 2, 255);
            StepFrame(e, m_frameCount);
            // The two trains share one spacing but creep at different speeds, so they slide
            // through each other.
            CreepIn(e.radius, 0.66f, e.height);
            CreepIn(e.values[10], 1.0f, e.height);
        }
    }
    return true;
}

bool CEffectPrim::ProcessHomingStreak() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || ++e.tick <= 0) {
            continue;
        }
        if (e.tick < 20) {
            RaiseTo(e.alpha, 5, 255);
        }
        const C3dVector& p = e.points[0];
        const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // The distance is taken from the local origin before this tick's move. Entering the whirl
        // here also runs its first tick below, as the state is tested again afterwards.
        if (e.flags[0] == 0 && d < 12.0f) {
            e.flags[0] = 1;
            e.flags[1] = 0;
        }
        if (e.flags[0] == 1) {
            // A whirl of ten ticks while it dims and shrinks.
            TurnBy(e.tilt, 9);
            e.angle = static_cast<std::int16_t>(WrapOnce(static_cast<int>(e.angle)));
            // Ten ticks of 9 degrees turn the heading by 90 in all, cost up to 20 alpha and leave
            // about 90 percent of the radius. The next state starts on the following tick.
            if (++e.flags[1] == 10) {
                e.flags[0] = 2;
            }
            LowerTo(e.alpha, 2);
            e.radius *= 0.99f;
        } else if (e.flags[0] == 2) {
            TurnBy(e.tilt, -3);
            TurnBy(e.angle, 1);
            // The streak curves away at full strength until tick 300 and fades only after that. No
            // step here returns it to state 0 or releases it.
            if (e.tick > 300) {
                LowerTo(e.alpha, 1);
                e.radius *= 0.99f;
            }
        }
        const float s = e.values[1];
        const int pitch = e.angle;
        const int h = e.tilt;
        // The direction has length 1, so values[1] is the distance covered per tick in every
        // state. It matches the heading and pitch used for drawing, and the minus sign moves the
        // streak against that heading. The new point is complete before it replaces the old one
        // that p refers to.
        e.points[0] =
            C3dVector{p.x - CosDeg(pitch) * CosDeg(h) * s, p.y - SinDeg(pitch) * CosDeg(h) * s, p.z - SinDeg(h) * s};
    }
    return true;
}

void CEffectPrim::RenderTwinWings(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!Drawn(e)) {
            continue;
        }
        KindColor pale{255, 255, 255, PrimBlend::Alpha, PrimDepth::Front};
        KindColor main{25, 25, 255, PrimBlend::Additive, PrimDepth::Front};
        // Look 1 replaces both colours, while look 2 replaces only the main one and keeps the
        // white underlay.
        if (e.flags[0] == 1) {
            pale = KindColor{255, 89, 182, PrimBlend::Alpha, PrimDepth::Front};
            main = KindColor{255, 25, 25, PrimBlend::Additive, PrimDepth::Front};
        } else if (e.flags[0] == 2) {
            main = KindColor{255, 255, 255, PrimBlend::Additive, PrimDepth::Front};
        }
        const float length = e.values[0];
        const float width = e.height;
        for (int side : {-25, 25}) {
            const int a = WrapOnce(e.tilt + side);
            // Both wings widen towards the same turning direction, 90 degrees back from their own
            // heading, so they are not mirror images.
            const int across = WrapOnce(a - 90);
            const C3dVector tip{length * CosDeg(a), -6.0f, length * SinDeg(a)};
            const C3dVector q{tip.x + width * CosDeg(across), tip.y, tip.z + width * SinDeg(across)};
            const C3dVector root{0.0f, -6.0f, 0.0f};
            // The root is given twice, which folds the quad into a triangle with its right angle
            // at the tip.
            const C3dVector corners[4] = {root, q, tip, root};
            DrawQuad(&count, e.alpha / 4, corners, view, QuadStyle(pale));
            DrawQuad(&count, e.alpha, corners, view, QuadStyle(main));
        }
    }
}

void CEffectPrim::RenderNeedle(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!Drawn(e)) {
            continue;
        }
        const float y = e.values[0];
        // Two corners meet at the centre, so this too is a triangle: a wedge of 10 degrees that is
        // about 17 wide at radius 100.
        const C3dVector corners[4] = {ShapePoint(e.tilt - 5, e.radius, e.angle, y),
                                      ShapePoint(e.tilt + 5, e.radius, e.angle, y), C3dVector{0.0f, y, 0.0f},
                                      C3dVector{0.0f, y, 0.0f}};
        DrawQuad(&count, e.alpha, corners, view,
                 QuadStyle(PrimBlend::Additive, 0, 0, 255, 0, PrimCoords::Relative, PrimDepth::Front));
    }
}

void CEffectPrim::RenderFanBlade(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!Drawn(e)) {
            continue;
        }
        const float y = e.values[0];
        const int h = e.tilt;
        // The near edge passes through the centre and is 14 wide at any radius. The far edge spans
        // 14 degrees, about 12 wide at radius 50, so the blade tapers or flares with its length.
        const C3dVector corners[4] = {ShapePoint(h - 90, 7.0f, e.angle, y), ShapePoint(h - 7, e.radius, e.angle, y),
                                      ShapePoint(h + 7, e.radius, e.angle, y), ShapePoint(h + 90, 7.0f, e.angle, y)};
        DrawQuad(&count, e.alpha, corners, view,
                 QuadStyle(PrimBlend::Additive, 105, 105, 255, static_cast<int>(e.values[1])));
    }
}

void CEffectPrim::RenderChevronTrain(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!Drawn(e)) {
            continue;
        }
        const float spacing = e.height;
        const float y = e.values[0];
        const int h = e.tilt;
        for (int i = 0; i < 6; ++i) {
            const float d = static_cast<float>(i) * spacing + e.radius;
            // Distances grow with i, so the first one out of reach ends the loop, while one not
            // yet past the centre only skips itself. With spacing 25 and offset 5, chevrons appear
            // at 5, 30, 55 and 80, and 105 stops the loop.
            if (d > kChevronReach) {
                break;
            }
            if (d <= 0.0f) {
                continue;
            }
            const C3dVector c{d * CosDeg(h), 0.0f, d * SinDeg(h)};
            // Headings 20 and 160 to either side give a rectangle around c, about 1.9 spacings
            // long and 0.7 wide, so neighbours overlap. The centre itself stays level; pitch and
            // lift apply to the rectangle around it.
            const C3dVector corners[4] = {
                Plus(c, ShapePoint(h - 160, spacing, e.angle, y)), Plus(c, ShapePoint(h - 20, spacing, e.angle, y)),
                Plus(c, ShapePoint(h + 20, spacing, e.angle, y)), Plus(c, ShapePoint(h + 160, spacing, e.angle, y))};
            DrawQuad(&count, e.alpha, corners, view,
                     QuadStyle(PrimBlend::Additive, 105, 105, 255, static_cast<int>(e.values[1])));
        }
    }
}

void CEffectPrim::RenderCurvedChevrons(const C3dMatrix& view) {
    struct Train {
        int small, big;
        int red;
    };
    // Each pair of angles adds up to 180, which keeps the shape rectangular. The second train is
    // wider and shorter than the first, and its lower red, also used for green, makes it a deeper
    // blue.
    static constexpr Train kTrains[2] = {{15, 165, 65}, {25, 155, 35}};
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!Drawn(e)) {
            continue;
        }
        const float spacing = e.height;
        const float y = e.values[0];
        for (int n = 0; n < 2; ++n) {
            const Train& train = kTrains[n];
            const float offset = n == 0 ? e.radius : e.values[10];
            for (int i = 0; i < 7; ++i) {
                const float d = static_cast<float>(i) * spacing + offset;
                if (d > kChevronReach) {
                    break;
                }
                if (d <= 0.0f) {
                    continue;
                }
                int h = 0;
                // The heading returned for this point turns the rectangle along the bend; using
                // the element's tilt would leave them all parallel.
                const C3dVector c = BentPathPoint(e.tilt, d, &h);
                const C3dVector corners[4] = {Plus(c, ShapePoint(h - train.big, spacing, e.angle, y)),
                                              Plus(c, ShapePoint(h - train.small, spacing, e.angle, y)),
                                              Plus(c, ShapePoint(h + train.small, spacing, e.angle, y)),
                                              Plus(c, ShapePoint(h + train.big, spacing, e.angle, y))};
                DrawQuad(&count, e.alpha, corners, view,
                         QuadStyle(PrimBlend::Additive, train.red, train.red, 255, static_cast<int>(e.values[1])));
            }
        }
    }
}

void CEffectPrim::RenderStreak(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!Drawn(e) || e.flags[2] > 3) {
            continue;
        }
        const StreakLook& look = kStreakLooks[e.flags[2]];
        const int h = e.tilt;
        const float y = e.values[0];
        // Two corners lie ahead and two behind at the same radius, so the quad reaches equally far
        // both ways from points[0]. At radius 50 the core, with spread 2, is about 3.5 wide and
        // the halo, with spread 8, about 14.
        const auto streak = [&](int spread, C3dVector(&corners)[4]) {
            const int headings[4] = {h - spread, h + spread, h - 180 - spread, h + 180 + spread};
            for (int i = 0; i < 4; ++i) {
                corners[i] = Plus(e.points[0], ShapePoint(headings[i], e.radius, e.angle, y));
            }
        };
        C3dVector core[4], halo[4];
        streak(2, core);
        streak(8, halo);
        DrawQuad(&count, e.alpha, core, view, QuadStyle(look.core));
        DrawQuad(&count, e.alpha, halo, view, QuadStyle(look.halo));
    }
}
