// Camera-facing squares: a square or oblong whose colours, blend and glow come from a kind
// number (82 with its opacity schedules, 95 fading; the drawer also serves 128 and 140), a
// square lobbed on a half-sine arc (94), squares rising out of the ground and swaying (96)
// and four twinkling sparkles per element in three glow sizes (99's drawer).
#include <algorithm>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// The quads of one colour kind: up to two colours, then the quads of another kind.
struct SquareLook {
    int kind;
    int colors;
    KindColor color[2];
    int then;        // -1: nothing more
    bool plainOrder; // corners A, B, C, D instead of B, A, D, C
};

constexpr KindColor kWhiteAlpha{255, 255, 255, PrimBlend::Alpha};

// Lookup is by kind, not by position. Kind 2 chains through 4, 5, 10, 12 and 15, six quads on the
// same corners; starting at 10 draws the last three. A chain has to end in -1, or the render loop
// would not finish.
constexpr SquareLook kSquareLooks[] = {
    {0, 1, {kWhiteAlpha, {}}, -1, true},
    {3, 1, {kWhiteAlpha, {}}, -1, true},
    {16, 1, {kWhiteAlpha, {}}, -1, false},
    {17, 1, {{255, 255, 255}, {}}, -1, false},
    {18, 2, {{5, 5, 255}, {155, 155, 255}}, -1, false},
    {19, 2, {{5, 255, 5}, {155, 255, 155}}, -1, false},
    {20, 2, {{255, 5, 5}, {255, 155, 155}}, -1, false},
    {32, 1, {{255, 5, 5}, {}}, -1, false},
    {2, 1, {{130, 130, 250}, {}}, 4, false},
    {4, 1, {{255, 255, 255}, {}}, 5, false},
    {5, 1, {{125, 255, 125}, {}}, 10, false},
    {10, 1, {{150, 150, 150}, {}}, 12, false},
    {12, 1, {{50, 50, 50}, {}}, 15, false},
    {15, 1, {{51, 153, 153}, {}}, -1, false},
};

const SquareLook* FindSquareLook(int kind) {
    for (const SquareLook& look : kSquareLooks) {
        if (look.kind == kind) {
            return &look;
        }
    }
    return nullptr;
}

// Angles of the four corners after the first, by shape (others put every corner on the first).
int CornerAngle(int shape, int a, int corner) {
    // Corners 0 and 2, like 1 and 3, lie 180 degrees apart in each row, so the shapes are
    // rectangles: a square, then sides of about 1 to 1.7 and 1 to 2.1.
    static constexpr int kShapes[3][4] = {{0, 90, 180, 270}, {0, 60, 180, 240}, {0, 130, 180, 310}};
    if (shape < 0 || shape > 2) {
        return a < 0 ? a + 360 : a;
    }
    // One added turn is enough while a is 0 to 359, since the largest step is 310. With a = 30,
    // shape 1 and corner 2 this gives -150, then 210.
    const int angle = a - kShapes[shape][corner];
    return angle < 0 ? angle + 360 : angle;
}

// The opacity step of id 82's schedule k while its tick is below 300.
void ScheduleAlpha(PrimScratch& e, int k) {
    int alpha = e.alpha;
    switch (k) {
    case 0: alpha += 1; break;
    // Starting from 0 this reaches 220 at tick 22, holds, begins to fall at tick 200 and is back
    // at 0 at tick 243.
    case 1:
    case 3:
        if (e.tick < 200) {
            alpha = std::min(alpha + 10, 220);
        } else {
            alpha = std::max(alpha - 5, 0);
        }
        break;
    case 22: alpha = std::min(alpha + 10, 220); break;
    case 20: alpha = std::min(alpha + 5, 200); break;
    case 10:
    case 11:
    case 12: alpha = 150; break;
    case 16:
    case 17:
    case 18: alpha = 100; break;
    case 14: alpha = 50; break;
    case 13:
    case 15:
    case 19:
    case 21: alpha = 250; break;
    default:
        if (k >= 23) {
            alpha = 250;
        }
        break;
    }
    e.alpha = static_cast<std::int16_t>(alpha);
}

// The rotation of id 82 on an even tick.
void TurnSquare(PrimScratch& e, int k) {
    // Called on even ticks, so a full turn takes 720 ticks. Schedule 18 neither turns nor fades.
    // Schedules up to 9 do not turn; they lose one opacity step per call after tick 300, when
    // ScheduleAlpha no longer runs.
    if (k == 10 || k == 13 || k == 14 || k == 15 || k == 19) {
        e.arc = static_cast<std::int16_t>(e.arc + 1);
    } else if (k == 11 || k == 12 || k == 16 || k == 17) {
        e.arc = static_cast<std::int16_t>(e.arc - 1);
    } else if (k != 18) {
        if (k <= 9 && e.tick > 300 && e.alpha > 0) {
            --e.alpha;
        }
        return;
    }
    // Keeps arc within 0 to 359, which the single wrap in CornerAngle relies on.
    if (e.arc >= 360) {
        e.arc = static_cast<std::int16_t>(e.arc - 360);
    } else if (e.arc < 0) {
        e.arc = static_cast<std::int16_t>(e.arc + 360);
    }
}

// Twinkle colours per pass by flags[4].
KindColor TwinkleColor(int kind, int pass) {
    static constexpr KindColor kBlue[3] = {{100, 100, 255}, {0, 0, 120}, {0, 0, 120}};
    static constexpr KindColor kGrey[3] = {{90, 90, 80}, {60, 60, 50}, {30, 30, 20}};
    static constexpr KindColor kRed[3] = {{255, 100, 100}, {120, 0, 0}, {120, 0, 0}};
    return kind == 0 ? kBlue[pass] : (kind == 1 ? kGrey[pass] : kRed[pass]);
}

// Whether sparkle j's corners are drawn mirrored (B, A, D, C).
bool TwinkleMirrored(int slot, int d) {
    // d is the sparkle's orbit angle minus the yaw. Slots 0 and 2 mirror for d from 70 to 270 and
    // from -270 to -80; the other slots mirror on exactly the remaining values, so at the same d
    // the two groups are opposite.
    if (slot == 0 || slot == 2) {
        return (d > 69 || d < -79) && d >= -270 && d <= 270;
    }
    return (d >= -79 && d < 70) || d > 270 || d < -270;
}

// Sparkle j of an orbit element stands at points[kSparklePoint[j]].
constexpr int kSparklePoint[4] = {2, 0, 3, 1};

} // namespace

bool CEffectPrim::ProcessKindSquare() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    const int k = e.flags[4];
    if (t < 300) {
        ScheduleAlpha(e, k);
    }
    // Opacity climbs by 8 from tick 41 to 61 and falls by 8 from tick 62: starting at 0 it peaks
    // at 168 and is 0 again at tick 82. The square grows on the 41 ticks between, by 28.7 in all.
    if (k == 2 && t > 40) {
        e.alpha = static_cast<std::int16_t>(e.alpha + (t < 62 ? 8 : -8));
        if (e.alpha > 0) {
            e.radius += 0.7f;
        }
    }
    if (t % 2 == 0 && k < 20) {
        TurnSquare(e, k);
    }
    // Has to follow the steps above: schedule 0 has no cap of its own, and schedule 2 keeps
    // subtracting below 0.
    e.alpha = static_cast<std::int16_t>(std::clamp<int>(e.alpha, 0, 255));
    // This is the phase, in degrees, of the size pulse in RenderKindSquare. Two per tick makes a
    // cycle of 180 ticks; from schedule 30 on it stands still.
    if (k < 30) {
        e.values[8] += 2.0f;
    }
    if (e.values[8] >= 360.0f) {
        e.values[8] -= 360.0f;
    }
    e.points[0] = C3dVector{m_pos.x, e.points[2].y, m_pos.z};
    return true;
}

bool CEffectPrim::ProcessFadingSquare() {
    FaceCameraAngles();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (e.values[8] >= 360.0f) {
        e.values[8] -= 360.0f;
    }
    // Starting from 0, opacity is full at tick 26; after tick 30 it takes 85 ticks to fade out.
    if (t > 30) {
        e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 3, 0));
    } else {
        e.alpha = static_cast<std::int16_t>(std::min(e.alpha + 10, 255));
    }
    e.points[0].y = e.points[2].y;
    return true;
}

void CEffectPrim::RenderKindSquare(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha < 1) {
            continue;
        }
        // The size swings by 5 percent either way, so a radius of 10 runs between 9.5 and 10.5.
        const float s = e.radius * (1.0f + 0.05f * SinDeg(static_cast<int>(e.values[8])));
        const int shape = static_cast<int>(e.values[10]);
        const int c = e.flags[2];
        C3dVector offsets[4];
        for (int i = 0; i < 4; ++i) {
            const int theta = CornerAngle(shape, e.arc, i);
            offsets[i] = C3dVector{s * CosDeg(theta), 0.0f, s * SinDeg(theta)};
            // The shift is made in the flat square before FaceQuad turns it, so it moves with the
            // facing instead of along a world axis.
            if (c == 3) {
                offsets[i].x += 3.1f;
                offsets[i].z += 6.0f;
            } else if (c > 16 && c < 32) {
                offsets[i].z += 6.0f;
            }
        }
        C3dVector abcd[4];
        FaceQuad(offsets, e.points[0], abcd);
        for (const SquareLook* look = FindSquareLook(c); look != nullptr;
             look = look->then >= 0 ? FindSquareLook(look->then) : nullptr) {
            const C3dVector plain[4] = {abcd[0], abcd[1], abcd[2], abcd[3]};
            const C3dVector mirrored[4] = {abcd[1], abcd[0], abcd[3], abcd[2]};
            for (int q = 0; q < look->colors; ++q) {
                DrawQuad(&count, e.alpha, look->plainOrder ? plain : mirrored, view,
                         QuadStyle(look->color[q], e.flags[0], PrimCoords::Absolute));
            }
        }
    }
}

bool CEffectPrim::ProcessLobbedSquare() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // A starting tick below 0 acts as a delay before the element moves.
        if (t <= 0) {
            continue;
        }
        if (t <= 90) {
            C3dVector& p = e.points[2];
            // e.height sets both the ground speed and the arc. With 0.5 the square travels 45
            // units in 90 ticks and peaks 25 above points[0].y at tick 45. At tick 90 the sine's
            // angle is 180, so it ends level with that height. y grows downward, hence the minus.
            p.x += CosDeg(e.tilt) * e.height;
            p.z += SinDeg(e.tilt) * e.height;
            p.y = e.points[0].y - SinDeg(2 * t) * e.height * 50.0f;
        }
        // Starting from 0, opacity reaches 50 at tick 25, holds until tick 70 and is gone at tick
        // 120.
        if (t <= 25) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 2);
        } else if (t > 70) {
            e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 1, 0));
        }
    }
    return true;
}

void CEffectPrim::RenderLobbedSquare(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector corners[4];
        FaceQuad(offsets, e.points[2], corners);
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(PrimBlend::Alpha, 255, 255, 255));
    }
}

bool CEffectPrim::ProcessRisingSquares() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        // Starting from 0, opacity reaches 145 at tick 29, then fades to 0 by tick 102.
        if (t < 30) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 5);
        } else {
            e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 2, 0));
        }
        WanderAngle(&e.values[0], 2.0f, 3.0f);
        WanderAngle(&e.values[2], 2.0f, 3.0f);
        C3dVector& p = e.points[2];
        // Only a square above the ground sways.
        if (p.y < 0.0f) {
            p.x += SinDeg(static_cast<int>(e.values[0])) * 0.03f;
            p.z += SinDeg(static_cast<int>(e.values[2])) * 0.03f;
        }
        // Subtracting lifts the square, as y grows downward. The sway test above uses the height
        // from before this lift.
        p.y -= e.height;
    }
    return true;
}

void CEffectPrim::RenderRisingSquares(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector turned[4];
        // Turned about the origin first, so that a corner's height can be added to the centre's
        // and tested before the real corners are built. The first corner decides for the whole
        // square.
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
        if (turned[0].y + e.points[2].y > 0.0f) {
            continue; // still below the ground
        }
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = Plus(turned[i], e.points[2]);
        }
        KindColor color{255, 255, 255};
        if (e.flags[0] == 2) {
            color = {105, 105, 225};
        } else if (e.flags[0] == 3) {
            color = {55, 55, 55};
        }
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(color));
    }
}

void CEffectPrim::RenderTwinkles(const C3dMatrix& view) {
    static constexpr float kPassSize[3] = {1.0f, 1.2f, 2.0f};
    const int yaw = m_scratch[0].param;
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        for (int pass = 0; pass < 3; ++pass) {
            for (int j = 0; j < 4; ++j) {
                const int orbit = static_cast<int>(e.values[4 * j + 3]);
                // The places are written back into the element and must be set before the draw
                // loop below, which reads the same points. The three passes compute the same
                // places.
                C3dVector& p = e.points[kSparklePoint[j]];
                p.x = 4.0f * CosDeg(orbit);
                p.z = 4.0f * SinDeg(orbit);
            }
            C3dVector offsets[4];
            // The passes redraw the sparkles around the same centres at growing size: a radius of
            // 2 gives 2, 2.4 and 4.
            SquareCorners(e.radius * kPassSize[pass], offsets);
            C3dVector turned[4];
            FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
            PrimQuadStyle style = QuadStyle(TwinkleColor(e.flags[4], pass));
            for (int j = 0; j < 4; ++j) {
                // A sparkle owns four values in a row; those read here are its opacity cap at 1,
                // its texture slot at 2 and its orbit angle at 3.
                const float* sparkle = &e.values[4 * j];
                const int slot = static_cast<int>(sparkle[2]);
                const int d = static_cast<int>(sparkle[3]) - yaw;
                static constexpr int kPlain[4] = {0, 1, 2, 3};
                static constexpr int kMirrored[4] = {1, 0, 3, 2};
                const int* order = TwinkleMirrored(slot, d) ? kMirrored : kPlain;
                const C3dVector& centre = e.points[kSparklePoint[j]];
                C3dVector corners[4];
                for (int c = 0; c < 4; ++c) {
                    corners[c] = Plus(centre, turned[order[c]]);
                }
                style.slot = slot;
                // Opacity rises by one per tick up to the sparkle's cap, so a cap of 120 is
                // reached at tick 120.
                DrawQuad(&count, std::min(e.tick, static_cast<int>(sparkle[1])), corners, view, style);
            }
        }
    }
}
