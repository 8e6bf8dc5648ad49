// Camera-facing shapes at points of their own: glowing flakes dropping to the ground
// around the primitive and fading there (157), a square or lozenge marker hanging from a
// point above the owner with a pulsing second outline (160), and an orb floating beside
// its owner, a white core in a halo that pulses in and out (171).
#include <algorithm>
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "foundation/trig_tables.h"

namespace {

// Compared with flags[4] in ProcessHangingMarker. A match picks the steeper fade-in of 8 alpha per
// call, which the 60 passed to RaiseTo does not limit.
constexpr int kFastMarker = 31;
constexpr float kHaloScale = 1.1f;

// The cast drops the fraction, so a phase kept as a float moves the sine only in whole degrees:
// 59.9 looks up 59.
float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

C3dVector Scaled(const C3dVector& v, float f) { return C3dVector{v.x * f, v.y * f, v.z * f}; }

void PlaceAround(const C3dVector (&offsets)[4], const C3dVector& at, C3dVector (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
        corners[i] = C3dVector{at.x + offsets[i].x, at.y + offsets[i].y, at.z + offsets[i].z};
    }
}

// The corner steps after the first corner by marker shape.
bool MarkerSteps(int shape, int (&steps)[3]) {
    // All four corners lie at the same distance from the middle, so these steps alone decide the
    // outline. Row 0 gives a square. Row 1 leaves 120 degrees for the closing side (360 - 240) and
    // row 2 leaves 50 (360 - 310), so opposite sides match.
    static constexpr int kSteps[3][3] = {{-90, -90, -90}, {-60, -120, -60}, {-130, -50, -130}};
    // For an unknown shape the steps stay unwritten. The caller then keeps all four angles at
    // e.arc, so the corners coincide and the quad has no area.
    if (shape < 0 || shape > 2) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        steps[i] = kSteps[shape][i];
    }
    return true;
}

// The quads of one marker shape by look; none for a look without that shape.
int MarkerLooks(int look, bool second, KindColor (&colors)[2]) {
    // The return value is the number of entries filled, and the caller must read no further. Look
    // 20 fills two, which are drawn over the same corners. Looks 0, 3 and 20 ignore second, so
    // both outlines get the same colours.
    switch (look) {
    case 0:
    case 3: colors[0] = KindColor{255, 255, 255, PrimBlend::Alpha}; return 1;
    case 19: colors[0] = second ? KindColor{105, 255, 105} : KindColor{205, 255, 205}; return 1;
    case 20:
        colors[0] = KindColor{255, 5, 5};
        colors[1] = KindColor{255, 155, 155};
        return 2;
    case 21:
        if (second) {
            return 0;
        }
        colors[0] = KindColor{225, 255, 225, PrimBlend::Alpha};
        return 1;
    default: return 0;
    }
}

} // namespace

// Each flake fades in, falls until it reaches y = 0, then fades out and has its kind zeroed. The
// result is true even when no flake is left.
bool CEffectPrim::ProcessFallingFlakes() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        // Ticks 1 to 9 add 25 each, so a flake starting at tick 0 and alpha 0 peaks at 225.
        if (++e.tick < 10) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 25);
        }
        if (e.alpha > 254) {
            e.alpha = 255;
        }
        // Negative y is above the ground, and height serves as the fall per call. The last step
        // may overshoot: from -0.5 with height 2 the flake rests at 1.5. From then on it loses 15
        // per call, so 225 reaches 0 after 15 calls and the 16th ends it.
        if (e.points[0].y < 0.0f) {
            e.points[0].y += e.height;
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha - 15);
        }
        // x and z are rebuilt from the arc and the distance in values[0], neither of which moves
        // here, so the flake drops straight down.
        e.points[0].x = CosDeg(e.arc) * e.values[0];
        e.points[0].z = SinDeg(e.arc) * e.values[0];
        if (e.arc > 359) {
            e.arc = static_cast<std::int16_t>(e.arc - 360);
        }
        if (e.alpha < 0) {
            e.alpha = 0;
            e.kind = 0;
        }
    }
    return true;
}

void CEffectPrim::RenderFlakes(const C3dMatrix& view) {
    static constexpr KindColor kFlakes[3] = {{255, 255, 255, PrimBlend::Additive, PrimDepth::Front},
                                             {255, 160, 160, PrimBlend::Additive, PrimDepth::Front},
                                             {255, 90, 90, PrimBlend::Additive, PrimDepth::Front}};
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        // The square is turned about the origin and moved into place afterwards, so the same
        // turned corners can be enlarged for the halo.
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector turned[4];
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
        const int alpha = std::max(static_cast<int>(e.alpha), 0);
        C3dVector corners[4];
        // The flag indexes a table of three colours. A larger value skips the coloured quad, and
        // only the red halo is drawn.
        if (e.flags[0] <= 2) {
            PlaceAround(turned, e.points[0], corners);
            DrawQuad(&count, alpha, corners, view, QuadStyle(kFlakes[e.flags[0]]));
        }
        C3dVector halo[4];
        for (int i = 0; i < 4; ++i) {
            // The scaling has to come before the placing. Scaling placed corners would also push
            // the halo's centre away from the flake.
            halo[i] = Scaled(turned[i], kHaloScale);
        }
        PlaceAround(halo, e.points[0], corners);
        DrawQuad(&count, alpha, corners, view,
                 QuadStyle(PrimBlend::Additive, 255, 1, 1, 0, PrimCoords::Relative, PrimDepth::Front));
    }
}

// Only element 0 is advanced, while RenderHangingMarker walks all the elements and takes the pulse
// from element 0.
bool CEffectPrim::ProcessHangingMarker() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    // The test uses the count from before the increment, so a marker starting at tick 0 brightens
    // for 29 calls. The fast one gains 29 * 8 = 232.
    const int old = e.tick++;
    if (old < 29) {
        if (e.flags[4] == kFastMarker) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 8);
        } else {
            RaiseTo(e.alpha, 3, 60);
        }
    }
    e.alpha = static_cast<std::int16_t>(std::clamp(static_cast<int>(e.alpha), 0, 255));
    e.values[8] += 1.0f;
    if (e.values[8] >= 360.0f) {
        e.values[8] = 0.0f;
    }
    // The marker keeps the height stored in points[2] and takes only x and z from m_pos, which is
    // why this comes after FollowMaster.
    e.points[0] = C3dVector{m_pos.x, e.points[2].y, m_pos.z};
    return true;
}

void CEffectPrim::RenderHangingMarker(const C3dMatrix& view) {
    int count = 0;
    // Element 0 carries the pulse.
    const float pulse = SinOf(m_scratch[0].values[8]);
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        int angles[4] = {e.arc, e.arc, e.arc, e.arc};
        int steps[3];
        if (MarkerSteps(static_cast<int>(e.values[10]), steps)) {
            for (int i = 1; i < 4; ++i) {
                // Each angle builds on the previous one. An arc of 45 with the square's steps
                // gives 45, -45, -135 and -225 before wrapping.
                angles[i] = WrapOnce(angles[i - 1] + steps[i - 1]);
            }
        }
        const auto shape = [&](float s, C3dVector(&corners)[4]) {
            // The extreme corner of the shape lies on the hanging point.
            float top = SinDeg(angles[0]) * s;
            for (int a : angles) {
                top = std::max(top, SinDeg(a) * s);
            }
            C3dVector offsets[4];
            for (int i = 0; i < 4; ++i) {
                offsets[i] = C3dVector{CosDeg(angles[i]) * s, 0.0f, SinDeg(angles[i]) * s - top};
            }
            FaceQuad(offsets, e.points[0], corners);
        };
        const int slot = e.flags[0];
        for (bool second : {false, true}) {
            KindColor colors[2];
            const int n = MarkerLooks(e.flags[2], second, colors);
            if (n == 0) {
                continue;
            }
            C3dVector corners[4];
            // The second outline swings 5 percent either side of the radius: a radius of 20 gives
            // 19 to 21.
            shape(second ? pulse * e.radius * 0.05f + e.radius : e.radius, corners);
            for (int i = 0; i < n; ++i) {
                DrawQuad(&count, e.alpha, corners, view, QuadStyle(colors[i], slot, PrimCoords::Absolute));
            }
        }
    }
}

bool CEffectPrim::ProcessFloatingOrb() {
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    FaceCameraAngles();
    FollowMaster();
    ++e.tick;
    // A slow ping-pong: 64 ticks up, 128 down.
    if (e.values[9] == 0.0f) {
        e.alpha = static_cast<std::int16_t>(e.alpha + 4);
        // The direction in values[9] flips only once the limit is passed. From 0, the 64th step
        // reaches 256 and is cut to 255; going down, the 128th step reaches -1 and is cut to 0.
        if (e.alpha > 255) {
            e.alpha = 255;
            e.values[9] = 1.0f;
        }
    } else {
        e.alpha = static_cast<std::int16_t>(e.alpha - 2);
        if (e.alpha < 0) {
            e.alpha = 0;
            e.values[9] = 0.0f;
        }
    }
    // values[6] is the angle on a circle of radius 15 and values[7] the base height. The other
    // three sines add a wobble of at most one unit per axis. m_pos is not added, unlike in the
    // hanging marker.
    e.points[0] = C3dVector{SinOf(e.values[0]) + 15.0f * SinOf(e.values[6]), SinOf(e.values[4]) + e.values[7],
                            SinOf(e.values[2]) + 15.0f * CosDeg(static_cast<int>(e.values[6]))};
    return true;
}

void CEffectPrim::RenderFloatingOrb(const C3dMatrix& view) {
    const PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return;
    }
    int count = 0;
    const float pulse = SinOf(e.values[8]) * e.radius * 0.05f;
    const auto quad = [&](float s, C3dVector(&corners)[4]) {
        C3dVector offsets[4];
        SquareCorners(s, offsets);
        FaceQuad(offsets, e.points[0], corners);
    };
    C3dVector corners[4];
    // The halo grows by a fifth at full alpha, a little behind the core.
    quad((static_cast<float>(e.alpha) / 255.0f * 0.2f + 1.0f) * e.radius + pulse, corners);
    m_renderFlag = 5;
    // The shift goes into a copy of the matrix, so the core below is still drawn with the caller's
    // view.
    C3dMatrix behind = view;
    behind.Translate(C3dVector{0.0f, 0.0f, 0.01f});
    DrawQuad(&count, e.alpha, corners, behind, QuadStyle(PrimBlend::Additive, 180, 180, 180));
    quad(pulse + e.radius, corners);
    m_renderFlag = 257;
    // The core is drawn at a fixed alpha of 255. Only the halo follows the ping-pong.
    DrawQuad(&count, 255, corners, view, QuadStyle(PrimBlend::Additive, 255, 255, 255));
}
