// Drops: small camera-facing quads at the four points of each element. The fountain (29;
// its drawer also serves 80) moves each drop on its own path: rising bubbles that
// respawn, falling drops, drifting and fading motes. The circling drops (27) keep four
// drops on a circle around the centre.
#include <cmath>
#include <cstdlib>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

// Drops in drawing order: drop n (1..4) lives in points[kDropPoint[n - 1]].
constexpr int kDropPoint[4] = {2, 0, 3, 1};

// Values of flags[0] that have a path of their own; any other, such as 0 or 3, takes the plain
// rising branch.
constexpr int kFalling = 14;
constexpr int kScattered = 16;
constexpr int kMote = 15;
constexpr int kRisingPair = 11;

// Cuts the angle to whole degrees for the table: 12.9 reads the sine of 12.
float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

struct Signs {
    float x, z;
};

// Gives each drop a diagonal for its sideways drift. For kFalling, drops 1 to 3 share one and
// differ by their angles.
Signs FountainSigns(int drop, int kind) {
    switch (drop) {
    case 1: return kind == kFalling ? Signs{1.0f, -1.0f} : Signs{1.0f, 1.0f};
    case 2: return kind == kFalling ? Signs{1.0f, -1.0f} : Signs{-1.0f, -1.0f};
    case 3: return {1.0f, -1.0f};
    default: return {-1.0f, 1.0f};
    }
}

// One tick of fountain drop n at p.
void StepFountainDrop(PrimScratch& e, int n, C3dVector& p) {
    const int kind = e.flags[0];
    // Drop 1 reads slots 0 and 2, drop 4 slots 12 and 14: the even slots that ProcessFountain
    // wanders just before.
    const float a = SinOf(e.values[4 * (n - 1)]);
    const float b = SinOf(e.values[4 * (n - 1) + 2]);
    const Signs sign = FountainSigns(n, kind);
    if (kind == kFalling) {
        if (p.y > -40.0f) {
            p.x += sign.x * a * 0.1f;
            p.z += sign.z * b * 0.1f;
        }
        // Up is negative y. A drop past 0 returns to the centre at -40 and still falls in this
        // tick, so with height 2 it ends at -38.
        if (p.y > 0.0f) {
            p = C3dVector{0.0f, -40.0f, 0.0f};
        }
        p.y += e.height;
    } else if (kind == kScattered) {
        if (p.y > 0.0f) {
            p = C3dVector{static_cast<float>(fx::Rand() % 35 - 17), -40.0f, 0.0f};
        }
        p.y += e.height;
    } else if (kind == kMote) {
        p.x += sign.x * a * 0.1f;
        p.z += sign.z * b * 0.1f;
        const int ax = std::abs(static_cast<int>(p.x));
        const int az = std::abs(static_cast<int>(p.z));
        // The casts cut fractions, so neither axis counts as passed before 11. Outside, the
        // counter gains 5 a tick while the mote drifts on; from 0 it climbs to 115, and the 24th
        // such tick puts the mote back at the centre.
        if (ax > 10 || (ax < 10 && az > 10)) {
            const int counter = e.flags[n] + 5;
            if (counter > 119) {
                e.flags[n] = 0;
                p.x = 0.0f;
                p.z = 0.0f;
            } else {
                e.flags[n] = static_cast<std::uint8_t>(counter);
            }
        }
    } else {
        if (p.y < 0.0f) {
            p.x += sign.x * a * 0.15f;
            p.z += sign.z * b * 0.15f;
        }
        // These limits match the heights where FountainAlpha reaches 0 for kinds 0, 1 and
        // kRisingPair, so a drop jumps about when it has faded out.
        const float limit = kind == kRisingPair && n == 1 ? -50.0f : -30.0f;
        if (p.y < limit) {
            if (kind == kRisingPair) {
                p.x = static_cast<float>(fx::Rand() % 15 - 8);
                p.z = static_cast<float>(fx::Rand() % 15 - 8);
            } else {
                p.x = 0.0f;
                p.z = 0.0f;
            }
            // For non-negative draws the drop restarts 0 to 99 under the origin, hidden by
            // FountainLook while q is above 0. With height 2, a drop put at 50 needs 25 ticks to
            // reach 0, so the drops reappear at different times.
            p.y = static_cast<float>(fx::Rand() % 100);
        }
        p.y -= e.height;
    }
}

// Alpha of a fountain drop whose first corner stands at height q.
int FountainAlpha(const PrimScratch& e, int n, float q) {
    const int kind = e.flags[0];
    float alpha = 0.0f;
    if (kind == 0 || kind == 1 || kind == kRisingPair) {
        const float fadeFrom = kind == kRisingPair && n == 1 ? -40.0f : -20.0f;
        // Kind 0 holds 250 until q passes -20, then loses 25 per unit of rise: 125 at -25, 0 at
        // -30.
        alpha = q < fadeFrom ? 250.0f + 25.0f * (q - fadeFrom) : 250.0f;
    } else if (kind == kFalling || kind == kScattered) {
        // Zero above the start height of -40, 100 from there down to -10, then a ramp from about
        // 150 to the ground: 75 at -5, 0 at 0.
        if (q <= -10.0f) {
            alpha = q < -40.0f ? 0.0f : 100.0f;
        } else {
            alpha = 150.0f - 15.0f * (q + 10.0f);
        }
    } else if (kind == kMote) {
        alpha = 255.0f - 2.0f * static_cast<float>(e.flags[n]);
    } else {
        alpha = 50.0f;
        // Both ramps meet the 50 without a jump: going up it runs out near q = -7.3, and close to
        // the ground it is 0 at 0 and 50 at -0.5.
        if (q < -4.0f) {
            alpha = 50.0f + 15.0f * (q + 4.0f);
        } else if (q > -0.5f) {
            alpha = -100.0f * q;
        }
    }
    return alpha < 0.0f ? 0 : static_cast<int>(alpha);
}

// How many copies of a fountain drop are drawn (0: none) and in which colour.
int FountainLook(const PrimScratch& e, int n, float q, KindColor* color) {
    const int kind = e.flags[0];
    // Motes are settled before the height test, so they show on both sides of y 0.
    if (kind == kMote) {
        switch (e.flags[5]) {
        case 7: *color = {250, 70, 100}; break;
        case 8: *color = {250, 250, 10}; break;
        default: *color = {70, 120, 100}; break;
        }
        return 1;
    }
    if (q > 0.0f) {
        return 0;
    }
    switch (kind) {
    case 0: *color = {255, 255, 255}; return 2;
    case 1: *color = {80, 80, 255}; return 2;
    case 3: *color = {255, 255, 55}; return 1;
    case 10:
    case kFalling: *color = {255, 255, 255}; return 1;
    case kRisingPair: *color = {155, 155, 155}; return n == 1 ? 1 : 0;
    default: *color = {70, 120, 100}; return 1;
    }
}

} // namespace

bool CEffectPrim::ProcessFountain() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            WanderAngle(&e.values[2 * i], 2.0f, 3.0f);
        }
        for (int n = 1; n <= 4; ++n) {
            StepFountainDrop(e, n, e.points[kDropPoint[n - 1]]);
        }
    }
    return true;
}

// Turns one square per element around the origin, then shifts it to the four drops. The count runs
// on over the elements so that each quad gets fresh records; at most 4 x 4 x 2 quads, or 64
// triangles, stay well under kTriangleLimit.
void CEffectPrim::RenderFountain(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        const C3dVector origin{0.0f, 0.0f, 0.0f};
        C3dVector turned[4];
        FaceQuad(offsets, origin, turned);
        for (int n = 1; n <= 4; ++n) {
            const C3dVector& c = e.points[kDropPoint[n - 1]];
            // Hiding and fading both go by the height of the first turned corner, not by the
            // drop's centre.
            const float q = c.y + turned[0].y;
            KindColor color{255, 255, 255};
            const int copies = FountainLook(e, n, q, &color);
            const int alpha = FountainAlpha(e, n, q);
            C3dVector corners[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = C3dVector{c.x + turned[i].x, c.y + turned[i].y, c.z + turned[i].z};
            }
            for (int copy = 0; copy < copies; ++copy) {
                DrawQuad(&count, alpha, corners, view, QuadStyle(color));
            }
        }
    }
}

// Works out x and z anew from the orbit angle each tick, so the wobble of up to 2.5 per axis does
// not add up; y is left as it was.
bool CEffectPrim::ProcessCircleDrops() {
    FaceCameraAngles();
    FollowMaster();
    static constexpr Signs kWobble[4] = {{1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}};
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        WanderAngle(&e.values[0], 1.0f, 1.0f);
        WanderAngle(&e.values[2], 1.0f, 1.0f);
        const float a = SinOf(e.values[0]);
        const float b = SinOf(e.values[2]);
        // Slots 4 to 7 hold the orbit angles of drops 1 to 4. Each goes back one degree a tick,
        // from 0 to 359, so a round takes 360 ticks.
        for (int i = 4; i < 8; ++i) {
            e.values[i] -= 1.0f;
            if (e.values[i] < 0.0f) {
                e.values[i] += 360.0f;
            }
        }
        for (int n = 1; n <= 4; ++n) {
            C3dVector& p = e.points[kDropPoint[n - 1]];
            const float orbit = e.values[3 + n];
            p.x = SinOf(orbit) * 20.0f;
            p.z = CosDeg(static_cast<int>(orbit)) * 20.0f;
            if (p.y < 0.0f) {
                p.x += kWobble[n - 1].x * a * 2.5f;
                p.z += kWobble[n - 1].z * b * 2.5f;
            }
        }
    }
    return true;
}

void CEffectPrim::RenderCircleDrops(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const bool green = e.flags[1] == 2;
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector turned[4];
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
        const PrimQuadStyle style =
            green ? QuadStyle(PrimBlend::Additive, 155, 255, 155) : QuadStyle(PrimBlend::Additive, 255, 255, 255);
        for (int n = 1; n <= 4; ++n) {
            const C3dVector& c = e.points[kDropPoint[n - 1]];
            const float q = c.y + turned[0].y;
            if (q > 0.0f) {
                continue;
            }
            // Higher than -1 both colours share one ramp of 4 per unit: 90 at q = -11, 0 at -33.5.
            // The 150 of green holds from -1 to 0.
            float alpha = green ? 150.0f : 130.0f;
            if (q < -1.0f) {
                alpha = 130.0f + 4.0f * (q + 1.0f);
            }
            C3dVector corners[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = C3dVector{c.x + turned[i].x, c.y + turned[i].y, c.z + turned[i].z};
            }
            DrawQuad(&count, alpha < 0.0f ? 0 : static_cast<int>(alpha), corners, view, style);
        }
    }
}
