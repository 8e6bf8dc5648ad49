// Flat and boxy shapes not turned to the camera: a turning magic circle painted on the
// ground cell by cell (112), a breathing box of six quads turning about the vertical
// (114), a flat halo ring between two circles (129) and a turning square plate that
// cycles texture frames (143). Ids 112, 129 and 143 stay where the launcher put them.
#include <algorithm>
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "graphics/screen_vertex.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/3d_ground15.h"

namespace {

// Runs four unrelated shapes that share the element array, each with a method that advances it per
// tick and one that draws it. The ticks change only angles, phases, alpha, height and frame
// numbers; world or local corners are worked out while drawing. The circle is the exception in its
// output: it goes through the ground's decal drawer, cell by cell, while the others send quads to
// DrawQuad. The box and the plate share one corner routine, which also writes the corners back
// into the element, so their drawing methods need it writable.
constexpr const char* kMagicCircleTexture = "effect\\magic_target.tga";
constexpr int kCircleCells = 7;
constexpr float kCircleHalf = 3.5f;
constexpr DWORD kCircleColor = 0xAA9999FF;
constexpr DWORD kFaintCircleColor = 0x559999FF;
constexpr int kFadingHalo = 11;
constexpr int kHaloSegments = 10;

// Texture coordinates of the block corner (x, y), turned by a about the block's centre
// and zoomed by m.
CTexCoord CircleCoord(int x, int y, int a, float m) {
    // Turning happens about the block's centre, so the coordinates are centred first and shifted
    // back after. With no turn and a zoom of 1, corner 0 maps to 0 and corner 7 to 1. A zoom of 2
    // maps them to -0.5 and 1.5, so a larger zoom makes the picture smaller on the ground.
    const float bx = static_cast<float>(x) - kCircleHalf;
    const float by = static_cast<float>(y) - kCircleHalf;
    const float cells = static_cast<float>(kCircleCells);
    return CTexCoord{(m * (by * SinDeg(a) + bx * CosDeg(a)) + kCircleHalf) / cells,
                     (m * (by * CosDeg(a) - bx * SinDeg(a)) + kCircleHalf) / cells};
}

// Four corners at a, a + 90, a + 180 and a + 270 on a circle of radius r at height y,
// stored in points[2], [0], [1] and [3] as the box and the plate keep them.
void TurnedSquare(PrimScratch& e, float r, float y, C3dVector (&corners)[4]) {
    static constexpr int kStored[4] = {2, 0, 1, 3};
    for (int i = 0; i < 4; ++i) {
        // The angle must not be negative, because % keeps the sign.
        const int theta = (e.angle + 90 * i) % 360;
        corners[i] = C3dVector{r * CosDeg(theta), y, r * SinDeg(theta)};
        e.points[kStored[i]] = corners[i];
    }
}

// The size of the breathing box and plate: from 0.8 S to S with the wobble phase.
float Breathing(float size, int phase) { return 0.8f * size + (SinDeg(phase) + 1.0f) * size * 0.1f; }

} // namespace

bool CEffectPrim::ProcessMagicCircle() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        TurnAngle(e.angle, 1);
        // For this shape height is the texture zoom, not a height: it swings between 1 and 2 once
        // per turn of the circle.
        e.height = 1.5f + 0.5f * SinDeg(e.angle);
    }
    return true;
}

void CEffectPrim::RenderMagicCircleDecal(const C3dMatrix& view) {
    CGameMode* mode = fx::GameMode();
    C3dGround15* ground = mode != nullptr ? mode->GetGround() : nullptr;
    if (ground == nullptr) {
        return;
    }
    // The texture is fetched at the first drawing that has a ground and kept in the member for
    // later ones.
    if (m_circleTexture == nullptr) {
        m_circleTexture = g_TexMgr.GetTexture(kMagicCircleTexture, 0);
    }
    CTexture* texture = m_circleTexture;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        int cx = 0, cy = 0;
        mode->WorldToCell(m_pos.x, m_pos.z, &cx, &cy);
        // Three cells back puts the owner's cell in the middle of the seven. The block moves in
        // whole cells, so the picture jumps by a cell when the owner crosses a border.
        cx -= 3;
        cy -= 3;
        const int a = e.angle;
        for (int i = 0; i < kCircleCells; ++i) {
            for (int c = 0; c < kCircleCells; ++c) {
                // Cells off the ground are refused by the ground's decal drawer.
                const CTexCoord full[4] = {CircleCoord(c, i, a, e.height), CircleCoord(c + 1, i, a, e.height),
                                           CircleCoord(c, i + 1, a, e.height),
                                           CircleCoord(c + 1, i + 1, a, e.height)};
                ground->DrawCellDecal(view, cx + c, cy + i, kCircleColor, texture, full);
                // The second pass uses a zoom 0.1 larger and half the alpha, 0x55 against 0xAA,
                // which lays a slightly smaller, fainter copy over the first.
                const float m = e.height + 0.1f;
                const CTexCoord faint[4] = {CircleCoord(c, i, a, m), CircleCoord(c + 1, i, a, m),
                                            CircleCoord(c, i + 1, a, m), CircleCoord(c + 1, i + 1, a, m)};
                ground->DrawCellDecal(view, cx + c, cy + i, kFaintCircleColor, texture, faint);
            }
        }
    }
}

bool CEffectPrim::ProcessSpinBox() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    // From 0 the box needs 70 ticks to reach 140. Only the first element is advanced, though the
    // drawing loop visits them all.
    if (e.alpha < 140) {
        e.alpha = static_cast<std::int16_t>(e.alpha + 2);
    }
    TurnAngle(e.tilt, 1);
    TurnAngle(e.angle, 1);
    return true;
}

void CEffectPrim::RenderSpinBox(const C3dMatrix& view) {
    struct Face {
        int corner[4];
        bool raised[4];
        int blue;
    };
    // Each face names four of the square's corners and tells which are lifted to the top. A side
    // such as 0, 1, 1, 0 runs along the bottom edge and back along the top one, keeping the
    // corners in order around the quad. The differing blues make the faces distinguishable.
    static constexpr Face kFaces[6] = {
        {{0, 1, 2, 3}, {false, false, false, false}, 250}, {{0, 1, 1, 0}, {false, false, true, true}, 220},
        {{1, 2, 2, 1}, {false, false, true, true}, 190},   {{2, 3, 3, 2}, {false, false, true, true}, 130},
        {{3, 0, 0, 3}, {false, false, true, true}, 160},   {{0, 1, 2, 3}, {true, true, true, true}, 250}};
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue; // drawn even at alpha 0
        }
        const float size = e.radius;
        C3dVector c[4];
        // At size 10 the corner radius breathes between 8 and 10, while the whole box bobs by 2
        // about values[0].
        TurnedSquare(e, Breathing(size, e.tilt), e.values[0] + 2.0f * SinDeg(e.angle), c);
        const int f = e.flags[0];
        for (const Face& face : kFaces) {
            C3dVector corners[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = c[face.corner[i]];
                if (face.raised[i]) {
                    // Y points down, so subtracting lifts the corner. The full size is used here,
                    // which keeps the height constant while the base breathes.
                    corners[i].y -= size;
                }
            }
            DrawQuad(&count, e.alpha, corners, view, QuadStyle(PrimBlend::Additive, f, f, face.blue));
        }
    }
}

bool CEffectPrim::ProcessHaloRing() {
    for (PrimScratch& e : m_scratch) {
        if (e.kind == 0) {
            continue;
        }
        const int t = ++e.tick;
        if (e.angle > 359) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        if (e.flags[0] == kFadingHalo) {
            // Starting from alpha 0, the ring gains 40 in the first 40 ticks, holds until tick 140
            // and is back at 0 on tick 180. The element stays in use after that, and drawing skips
            // it because of its alpha.
            if (t < 41) {
                ++e.alpha;
            }
            if (t > 140) {
                --e.alpha;
            }
            if (e.alpha < 1) {
                e.alpha = 0;
            }
        }
        // Height holds the inner circle's radius; the outer one is four times as large, so this
        // 0.1 swing becomes 0.4 there.
        e.height = e.values[0] + 0.1f * SinDeg(t % 360);
    }
    return true;
}

void CEffectPrim::RenderHaloRing(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float s = e.height;
        const C3dVector& outer = e.points[1];
        const C3dVector& inner = e.points[3];
        C3dVector lastOut{}, lastIn{};
        // Eleven points give ten quads, as the first point only sets the starting edge. The last
        // point lies at 360 plus the angle and wraps back onto the first, which closes the ring.
        for (int i = 0; i <= kHaloSegments; ++i) {
            int a = 36 * i + e.angle;
            if (a > 359) {
                a -= 360;
            }
            const C3dVector o{outer.x + 4.0f * s * CosDeg(a), outer.y, outer.z + 4.0f * s * SinDeg(a)};
            const C3dVector in{inner.x + s * CosDeg(a), inner.y, inner.z + s * SinDeg(a)};
            if (i > 0) {
                const C3dVector corners[4] = {lastOut, o, in, lastIn};
                DrawQuad(&count, e.alpha, corners, view,
                         QuadStyle(PrimBlend::Additive, 230, 255, 230, 0, PrimCoords::Absolute));
            }
            lastOut = o;
            lastIn = in;
        }
    }
}

bool CEffectPrim::ProcessSpinPlate() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // At 0 the plate turns fully in 60 ticks and breathes once in 120. Any other value holds
        // it still, but the frames below keep running.
        if (e.values[2] == 0.0f) {
            TurnAngle(e.angle, 6);
            TurnAngle(e.tilt, 3);
        }
        // Each frame lasts four ticks, so eight frames repeat after 32.
        if (t % 4 == 0) {
            e.values[1] += 1.0f;
            if (e.values[1] >= static_cast<float>(m_frameCount)) {
                e.values[1] -= static_cast<float>(m_frameCount);
            }
        }
    }
    return true;
}

void CEffectPrim::RenderSpinPlate(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector corners[4];
        TurnedSquare(e, Breathing(e.radius, e.tilt), e.values[0], corners);
        // Only a value of exactly 1 selects alpha blending, so a turning plate is always additive.
        const PrimBlend blend = e.values[2] == 1.0f ? PrimBlend::Alpha : PrimBlend::Additive;
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(blend, 255, 255, 255, static_cast<int>(e.values[1])));
    }
}
