// Single quads that flap or fly: a pair of wings beside the player, each a fan of ten
// quads hinged on a chord (76), square tiles that fall tumbling, fade near the ground and
// drop again from a new place up to three times (78), and flat flakes that fly outward,
// speeding up and fading (86 aims them at a target point first, 92 does not).
#include <algorithm>

#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "world/world.h"

namespace {

// Moves and draws free-standing quads with one m_scratch element per wing, tile or flake. The
// process steps change position, angle and opacity, and the render methods build the corners from
// them with table sines. The wings depend on the player's facing and the camera pitch, so these
// are read before their elements are stepped. Falling tiles restart themselves in place, while a
// flake that has faded out gives its element kind 0. A smaller y is higher up, which is why
// falling adds to it.
constexpr int kFlaps = 10;
constexpr int kTileDrops = 3;
constexpr int kNarrowFlakes = 1;

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// An angle in whole degrees brought into 0..359 however far outside it lies.
int Reduce(int angle) { return ((angle % 360) + 360) % 360; }

// The facing of the local player, 0 without one.
float PlayerFacing() {
    const CWorld* world = fx::World();
    return world != nullptr && world->player != nullptr ? world->player->m_angle : 0.0f;
}

// alpha x 0.7, `times` times, truncated after each step.
int Faded(int alpha, int times) {
    for (int i = 0; i < times; ++i) {
        alpha = static_cast<int>(static_cast<float>(alpha) * 0.7f);
    }
    return alpha;
}

} // namespace

bool CEffectPrim::ProcessWings() {
    FollowMaster();
    // The hinge height follows the view pitch, which this step keeps in m_scratch[1].param.
    FaceCameraAngles();
    const float facing = PlayerFacing();
    const float pitch = static_cast<float>(static_cast<std::int16_t>(m_scratch[1].param));
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        ++e.tilt;
        if (e.tilt >= 360) {
            e.tilt = static_cast<std::int16_t>(e.tilt - 360);
        }
        ++e.tick;
        // The hinge sits at -9 for a pitch of 115 and moves 0.17 for each degree away from it; a
        // pitch of 125 gives -10.7.
        e.values[0] = -9.0f - (pitch - 115.0f) * 0.17f;
        // Swings between 0 and 40 degrees, one full beat in 360 ticks, as the tilt grows by one a
        // tick.
        e.arc = static_cast<std::int16_t>(SinDeg(e.tilt) * 20.0f + 20.0f);
        e.angle = static_cast<std::int16_t>(facing + (k % 2 == 0 ? 135.0f : 45.0f));
    }
    return true;
}

void CEffectPrim::RenderWings(const C3dMatrix& view) {
    int count = 0;
    for (int k = 0; k < 2; ++k) {
        const PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const float a = e.radius;
        const int b = Reduce(e.angle);
        const float y0 = e.values[0];
        // The two hinge points lie 65 degrees to either side of the wing's direction on a circle
        // of radius a. The line between them is the edge on which the quads of the fan turn.
        const int left = Reduce(b - 65);
        const int right = Reduce(b + 65);
        const C3dVector hingeA{a * CosDeg(left), y0, a * SinDeg(left)};
        const C3dVector hingeF{a * CosDeg(right), y0, a * SinDeg(right)};
        for (int j = 0; j < kFlaps; ++j) {
            const bool inner = j <= 4;
            // The first five quads flap with arc and have a fixed length. The last five stand
            // still at 45 to 57 degrees and instead grow and shrink by up to one unit with the
            // beat.
            const float m = inner ? e.height : e.height + 0.5f + 0.5f * SinDeg(e.tilt);
            const int phi = inner ? 3 * j + e.arc : 30 + 3 * j;
            const C3dVector s{CosDeg(b) * m * CosDeg(phi), -m * SinDeg(phi), SinDeg(b) * m * CosDeg(phi)};
            // Both orders describe the same quad from opposite hinges, so the two wings are wound
            // in opposite directions.
            const C3dVector flap1[4] = {hingeA, Plus(hingeA, s), Plus(hingeF, s), hingeF};
            const C3dVector flap0[4] = {hingeF, Plus(hingeF, s), Plus(hingeA, s), hingeA};
            const bool edge = j % 5 == 4;
            // The fifth quad of each group is the leading edge at full alpha, and those before it
            // fade like an afterimage. With alpha 255 the first one gets 255, 178, 124, 86 and
            // finally 60.
            const int alpha = edge ? e.alpha : Faded(e.alpha, 4 - j % 5);
            const PrimQuadStyle style =
                edge ? QuadStyle(PrimBlend::Alpha, 205, 205, 255) : QuadStyle(PrimBlend::Additive, 105, 105, 255);
            DrawQuad(&count, alpha, k == 1 ? flap1 : flap0, view, style);
        }
    }
}

bool CEffectPrim::ProcessFallingTiles() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        e.tilt = static_cast<std::int16_t>(e.tilt + 2);
        if (e.tilt >= 360) {
            e.tilt = static_cast<std::int16_t>(e.tilt - 360);
        }
        ++e.tick;
        C3dVector& p = e.points[0];
        p.y += e.radius;
        if (p.y > -10.0f) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 10);
            // An alpha of exactly 0 does not end the fall yet; it has to drop below 0. arc counts
            // the finished falls: at 1 and 2 the tile starts again 110 to 159 units up, at 3 it
            // stays down.
            if (e.alpha < 0) {
                e.alpha = 0;
                ++e.arc;
                if (e.arc < kTileDrops) {
                    p.x = static_cast<float>(fx::Rand() % 101 - 50);
                    p.z = static_cast<float>(fx::Rand() % 101 - 50);
                    // Restarts the 60-tick fade-in below, which already adds its first 5 on this
                    // same tick.
                    e.tick = 0;
                    p.y = static_cast<float>(-110 - fx::Rand() % 50);
                }
            }
        }
        if (e.tick < 60) {
            e.alpha = static_cast<std::int16_t>(std::min(e.alpha + 5, 250));
        }
    }
    return true;
}

void CEffectPrim::RenderTumblingTile(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const float d = e.height;
        const C3dVector& c = e.points[0];
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            const int theta = Reduce(e.angle + 90 * i);
            // The tilt turns the square about the x axis by sharing one of its directions between
            // y and z: at 0 it stands upright, at 90 it lies flat.
            corners[i] = C3dVector{c.x + d * CosDeg(theta), c.y + d * SinDeg(theta) * CosDeg(e.tilt),
                                   c.z + d * SinDeg(theta) * SinDeg(e.tilt)};
        }
        DrawQuad(&count, e.alpha, corners, view,
                 QuadStyle(PrimBlend::Additive, static_cast<int>(e.values[0]), static_cast<int>(e.values[1]),
                           static_cast<int>(e.values[2])));
    }
}

bool CEffectPrim::StepFlakes(bool aimed) {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        // Aiming happens once, before the first move, so the flake holds its heading even if the
        // target point shifts later. Narrow flakes stray up to 5 degrees, the others up to 15.
        if (t == 1) {
            if (aimed) {
                std::int16_t heading = 0;
                AngleFromVectorByTable(m_offset.x - m_pos.x, m_offset.z - m_pos.z, &heading);
                const int turn = e.flags[1] == kNarrowFlakes ? fx::Rand() % 11 - 5 : fx::Rand() % 31 - 15;
                e.angle = static_cast<std::int16_t>(Reduce(heading + turn));
            }
        } else if (t <= 10) {
            // From 0 the alpha reaches 90 on tick 10 and is back at 0 on tick 28. Tick 29 takes it
            // below 0 and ends the flake.
            e.alpha = static_cast<std::int16_t>(e.alpha + 10);
            e.values[1] *= 1.02f;
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha - 5);
            e.values[1] *= 1.04f;
            if (e.alpha < 0) {
                e.alpha = 0;
                e.kind = 0;
            }
        }
        // Still moves on the tick it faded out.
        e.points[0].x += CosDeg(e.angle) * e.values[1];
        e.points[0].z += SinDeg(e.angle) * e.values[1];
    }
    return true;
}

bool CEffectPrim::ProcessAimedFlakes() { return StepFlakes(true); }

bool CEffectPrim::ProcessFlyingFlakes() { return StepFlakes(false); }

void CEffectPrim::RenderFlatFlake(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float s = e.radius;
        const C3dVector& p = e.points[0];
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            // The extra 45 degrees puts a side of the square, not a corner, towards the flight
            // direction. The corners lie s from the centre, so a side is about 1.41 x s long.
            const int theta = Reduce(e.angle + 45 + 90 * i);
            corners[i] = C3dVector{p.x + s * CosDeg(theta), p.y, p.z + s * SinDeg(theta)};
        }
        const bool narrow = e.flags[1] == kNarrowFlakes;
        // Changes the slot every 6 ticks and repeats after 24: tick 13 gives slot 2. The test for
        // tick 1 keeps a delayed flake with a negative tick from getting a negative slot.
        const int slot = narrow && e.tick >= 1 ? (e.tick / 6) % 4 : 0;
        const PrimQuadStyle style = narrow ? QuadStyle(PrimBlend::Alpha, 205, 205, 255, slot, PrimCoords::Absolute)
                                           : QuadStyle(PrimBlend::Alpha, 200, 200, 255, 0, PrimCoords::Absolute);
        DrawQuad(&count, e.alpha, corners, view, style);
    }
}
