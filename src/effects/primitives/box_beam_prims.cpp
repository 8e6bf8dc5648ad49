// Solid-looking shapes of several quads: boxes of light with four walls (37 with a
// double-sided floor, 64 tinted), a tube-shaped beam from the owner to a target actor
// (38) and upright curtains of light whose height pulses (48).
#include <algorithm>
#include <utility>

#include "actors/game_actor.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "world/world.h"

namespace {

constexpr int kGreyBox = 2;
constexpr int kSwingingBlue = 4;
constexpr float kBeamLift = 8.0f;

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// Takes a copy, so the stored corner is untouched. Up is negative y.
C3dVector Raised(C3dVector p, float by) {
    p.y -= by;
    return p;
}

// The box's base corners P2, P0, P1, P3 at y = -1, stored in points[2], [0], [1], [3].
void BoxBase(PrimScratch& e) {
    // values[0] and values[1] are half extents. At angle 0 with 3 and 2, P2 is (3, 2), P0 (3, -2),
    // P1 (-3, -2) and P3 (-3, 2) in x and z. Wall reads these points, so this must run before it
    // on each draw.
    const float c = CosDeg(e.angle);
    const float s = SinDeg(e.angle);
    const float w = e.values[0];
    const float d = e.values[1];
    e.points[2] = C3dVector{w * c - d * s, -1.0f, w * s + d * c};
    e.points[0] = C3dVector{w * c + d * s, -1.0f, w * s - d * c};
    e.points[1] = C3dVector{-w * c + d * s, -1.0f, -w * s - d * c};
    e.points[3] = C3dVector{-w * c - d * s, -1.0f, -w * s + d * c};
}

// An upright quad from base corner a to base corner b, values[2] high.
void Wall(const PrimScratch& e, int a, int b, C3dVector (&corners)[4]) {
    // The corners run along the base from a to b, then back along the top, giving a closed
    // outline.
    const float top = e.values[2];
    corners[0] = e.points[a];
    corners[1] = e.points[b];
    corners[2] = Raised(e.points[b], top);
    corners[3] = Raised(e.points[a], top);
}

// Base corners around the box: P2, P0, P1, P3.
constexpr int kWalls[4][2] = {{2, 0}, {0, 1}, {1, 3}, {3, 2}};

KindColor TintBoxColor(const PrimScratch& e) {
    switch (static_cast<int>(e.values[3])) {
    case 0: return {255, 255, 255};
    case 1: return {235, 255, 235, PrimBlend::Alpha};
    case kGreyBox: return {80, 80, 80, PrimBlend::Alpha};
    case kSwingingBlue:
        // The blue sum is cut to its low byte. The swing adds 0 to 200, so a base of 55 reaches
        // 255 exactly, while a base of 100 would wrap from 300 to 44.
        return {255, 255, static_cast<int>(static_cast<std::uint8_t>(static_cast<int>(e.values[4] + e.values[5]))),
                PrimBlend::Alpha};
    default: return {255, 255, 255}; // kinds no launcher gives draw white
    }
}

struct BeamPass {
    KindColor color;
    // 1 halves the alpha, 2 keeps it and 4 doubles it, which allows halves without fractions.
    int alphaTimes2; // the pass's alpha in halves of the element's
};

// Entry 0 colours the narrow tube and entry 1 the one twice as wide. Unlisted modes get yellow
// inside blue.
void BeamLook(int mode, BeamPass (&passes)[2]) {
    switch (mode) {
    case 2:
        passes[0] = {{0, 100, 150}, 2};
        passes[1] = {{255, 50, 0}, 4};
        break;
    case 3:
        passes[0] = {{255, 89, 182}, 2};
        passes[1] = {{255, 89, 182}, 4};
        break;
    case 4:
        passes[0] = {{50, 50, 50, PrimBlend::Alpha}, 1};
        passes[1] = {{50, 50, 50, PrimBlend::Alpha}, 1};
        break;
    default:
        passes[0] = {{255, 255, 0}, 2};
        passes[1] = {{0, 0, 255}, 4};
        break;
    }
}

KindColor CurtainColor(int kind) {
    // Kinds 1 and 2 ask for alpha blending; the others leave the blend at the default of
    // KindColor.
    switch (kind) {
    case 1: return {255, 155, 155, PrimBlend::Alpha};
    case 2: return {155, 255, 155, PrimBlend::Alpha};
    case 3: return {255, 255, 100};
    case 4: return {255, 150, 150};
    default: return {255, 255, 255};
    }
}

} // namespace

bool CEffectPrim::ProcessLightBox() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // From 0, nine ticks raise alpha to 81, and the loss of 1 per tick brings it back to 0 at
        // tick 90.
        if (t < 10) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 9);
        } else {
            --e.alpha;
            if (e.alpha < 1) {
                e.alpha = 0;
                // An element that goes dark by tick 30 stays in use; after that, running out of
                // alpha retires it.
                if (t > 30) {
                    e.kind = 0;
                }
            }
        }
        e.values[0] += 0.005f;
        e.values[1] += 0.005f;
        // Rises along a quarter sine, full at tick 90, which is also where a fade that began at 0
        // ends.
        e.values[2] = SinDeg(t) * e.height;
    }
    return true;
}

void CEffectPrim::RenderLightBox(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        BoxBase(e);
        const PrimQuadStyle walls = QuadStyle(PrimBlend::Alpha, 255, 255, 255);
        for (const auto& wall : kWalls) {
            C3dVector corners[4];
            Wall(e, wall[0], wall[1], corners);
            DrawQuad(&count, e.alpha, corners, view, walls);
        }
        const PrimQuadStyle floor = QuadStyle(PrimBlend::Additive, 255, 255, 255);
        // The two lists name the same corners in opposite order, so the floor has one face towards
        // each side. Each gets half the walls' alpha.
        const C3dVector up[4] = {e.points[2], e.points[0], e.points[1], e.points[3]};
        const C3dVector down[4] = {e.points[3], e.points[1], e.points[0], e.points[2]};
        DrawQuad(&count, e.alpha / 2, up, view, floor);
        DrawQuad(&count, e.alpha / 2, down, view, floor);
    }
}

bool CEffectPrim::ProcessTintBox() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // Elements with a tick at or below 0 are still waiting for their start.
        if (t <= 0) {
            continue;
        }
        TurnBy(e.arc, 1);
        // param is the tick after which the box begins to fade.
        if (t > e.param) {
            LowerTo(e.alpha, 2);
        }
        // Swings between 30% and 100% of the height, as 0.65 plus or minus 0.35.
        e.values[2] = e.height * 0.65f + SinDeg(e.arc) * e.height * 0.35f;
        // Grows the box in from the ground. The sine is 1 at 90 degrees, so ending the ramp there
        // causes no jump.
        if (t < 90) {
            e.values[2] *= SinDeg(t);
        }
        if (static_cast<int>(e.values[3]) == kSwingingBlue) {
            // values[6] is the direction, 0 for up and 1 for down, and values[5] the swing between
            // 0 and 200. Only exact 0 and 1 are stored by these branches, so comparing floats with
            // == works.
            if (e.values[6] == 0.0f) {
                e.values[5] += 1.0f;
                if (e.values[5] > 200.0f) {
                    e.values[5] = 200.0f;
                    e.values[6] = 1.0f;
                }
            } else if (e.values[6] == 1.0f) {
                e.values[5] -= 1.0f;
                if (e.values[5] < 0.0f) {
                    e.values[5] = 0.0f;
                    e.values[6] = 0.0f;
                }
            }
        }
    }
    return true;
}

void CEffectPrim::RenderTintBox(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        BoxBase(e);
        const PrimQuadStyle style = QuadStyle(TintBoxColor(e));
        for (const auto& wall : kWalls) {
            C3dVector corners[4];
            Wall(e, wall[0], wall[1], corners);
            DrawQuad(&count, e.alpha, corners, view, style);
        }
        if (static_cast<int>(e.values[3]) == kGreyBox) {
            // Twice the alpha, at most 255 (the packer keeps only its low byte).
            for (const auto& plane : {std::pair{2, 1}, std::pair{0, 3}}) {
                C3dVector corners[4];
                // The pairs join opposite corners, so two upright planes cross inside the grey box
                // and make it look filled.
                Wall(e, plane.first, plane.second, corners);
                DrawQuad(&count, std::min(2 * e.alpha, 255), corners, view, style);
            }
        }
    }
}

bool CEffectPrim::ProcessTargetBeam() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    const int t = ++e.tick;
    // Taken after FollowMaster, so the beam starts from the owner's position of this tick, raised
    // by 8.
    e.points[1] = C3dVector{m_pos.x, m_pos.y - kBeamLift, m_pos.z};
    const int mode = static_cast<int>(e.values[4]);
    if (mode == 2) {
        if (t < 20) {
            // Adds 114 over ticks 1 to 19; alpha then holds until the fade from tick 41.
            e.alpha = static_cast<std::int16_t>(e.alpha + 6);
        }
        if (t >= 41) {
            LowerTo(e.alpha, 3);
        }
    } else if (mode == 3) {
        if (t < 81) {
            ++e.alpha;
        }
        // The height is the tube's radius. The sine's sum over 360 ticks cancels out, so it swells
        // and shrinks back.
        e.height += SinDeg(t % 360) * 0.005f;
    } else {
        // Flickers without drifting: five ticks add 2 and five take 2 away, so starting from tick
        // 1 alpha moves between 8 above and 2 below its launch value.
        e.alpha = static_cast<std::int16_t>(e.alpha + (t % 10 < 5 ? 2 : -2));
    }
    // The id keeps all its bits in the slot; the world gives the player for the own id.
    const std::int32_t targetId = ActorIdFromSlot(e.values[0]);
    const CWorld* world = fx::World();
    // An id of 0 or below is not looked up, and neither is any id while there is no world.
    const CGameActor* target = targetId > 0 && world != nullptr ? world->GetGameActor(targetId) : nullptr;
    if (target == nullptr) {
        e.alpha = 0;
        // Ends the beam for good, since no later tick sets the kind again even if the actor comes
        // back.
        e.kind = 0;
        return true;
    }
    // Refreshed each tick, so the beam follows a moving target.
    e.points[3] = C3dVector{target->m_pos.x, target->m_pos.y - kBeamLift, target->m_pos.z};
    return true;
}

void CEffectPrim::RenderTargetBeam(const C3dMatrix& view) {
    const PrimScratch& e = m_scratch[0];
    if (!InUse(e) || e.alpha <= 0) {
        return;
    }
    const C3dVector& start = e.points[1];
    const C3dVector& target = e.points[3];
    std::int16_t toward = 0;
    AngleFromVectorByTable(start.x - target.x, start.z - target.z, &toward);
    // A quarter turn from the beam's horizontal direction gives the sideways axis on which the
    // tube's cross-section is built.
    const int h = WrapOnce(toward + 90);
    C3dVector end = target;
    // Shoots the beam out along a quarter sine: at tick 5 it covers half the way, from tick 15 all
    // of it.
    if (e.tick < 15) {
        const float reach = SinDeg(6 * e.tick);
        end = Plus(start,
                   C3dVector{(target.x - start.x) * reach, (target.y - start.y) * reach, (target.z - start.z) * reach});
    }
    BeamPass passes[2];
    BeamLook(static_cast<int>(e.values[4]), passes);
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass is twice as wide as the first and surrounds it.
        const float rho = e.height * static_cast<float>(pass + 1);
        // A doubled alpha is held at 255 rather than wrapping to its low byte.
        const int alpha = std::min(e.alpha * passes[pass].alphaTimes2 / 2, 255);
        const PrimQuadStyle style = QuadStyle(passes[pass].color, 0, PrimCoords::Absolute);
        C3dVector lastS{}, lastE{};
        // Eleven points 36 degrees apart make ten sides; the last point falls on 360 and closes
        // the tube, while the first only sets the starting edge.
        for (int k = 0; k <= 10; ++k) {
            const int theta = 36 * k;
            const float across = CosDeg(theta) * rho;
            // The circle spans the sideways axis and the vertical. Both ends use the same offset,
            // so the sides run parallel to the beam.
            const C3dVector o{across * CosDeg(h), SinDeg(theta) * rho, across * SinDeg(h)};
            const C3dVector s = Plus(start, o);
            const C3dVector f = Plus(end, o);
            if (k > 0) {
                const C3dVector corners[4] = {lastS, s, f, lastE};
                DrawQuad(&count, alpha, corners, view, style);
            }
            lastS = s;
            lastE = f;
        }
    }
}

bool CEffectPrim::ProcessCurtain() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        ++e.tick;
        // Kind 1 pulses at twice the rate: a full cycle takes 90 ticks instead of 180.
        TurnBy(e.arc, e.values[0] == 1.0f ? 4 : 2);
        // Replaces the height each tick with a value from 10 to 30, so a height set at launch does
        // not last.
        e.height = 20.0f + 10.0f * SinDeg(e.arc);
    }
    return true;
}

void CEffectPrim::RenderCurtain(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const C3dVector& a = e.points[0];
        const C3dVector& b = e.points[2];
        // Only x and z of the two end points count: the foot is put at y = 0 and the top at minus
        // the height.
        const C3dVector corners[4] = {C3dVector{a.x, 0.0f, a.z}, C3dVector{b.x, 0.0f, b.z},
                                      C3dVector{b.x, -e.height, b.z}, C3dVector{a.x, -e.height, a.z}};
        // values[0] picks the colour here and the pulse rate in ProcessCurtain.
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(CurtainColor(static_cast<int>(e.values[0]))));
    }
}
