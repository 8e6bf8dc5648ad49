// Pairs of small glowing flares flying off along wandering headings (155 within 45
// degrees of a base direction, 170 anywhere), and the circling emitter (151): a point
// widening its circle 25 units above the owner that makes a target actor launch a
// skill effect there on every drawn frame while it is fresh.
#include <algorithm>
#include <cstdint>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kEmitterEffect = 850;
constexpr int kEmitterEffectOther = 932;
constexpr int kEmitterUntil = 300;

// The sine table takes whole degrees, so the fraction is cut off: 44.9 counts as 44.
float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }
float CosOf(float degrees) { return CosDeg(static_cast<int>(degrees)); }

// Steers `current` toward `target` by `step` the short way round; true once reached.
bool Steer(float& target, float& current, float step) {
    const float d = current - target;
    // Target at most half a turn behind: step down. The angle is not snapped to the target, so
    // with a step of 2 and a target of 90, 91 becomes 89 and counts as reached.
    if (d >= 0.0f && d < 180.0f) {
        current -= step;
        return current <= target;
    }
    if (d >= -180.0f) {
        current += step;
        return current >= target;
    }
    // Target more than half a turn ahead: going down through 0 is shorter. From 10 to a target of
    // 350 the end is 350 - 360 = -10, the same heading below zero.
    current -= step;
    return current <= target - 360.0f;
}

// The flare rules of ids 155 and 170.
struct FlareRule {
    bool wide; // a new heading anywhere instead of within 45 degrees of the base
    int growUntil;
    int fadeAfter;
};
constexpr FlareRule kNarrow = {false, 10, 20};
constexpr FlareRule kWide = {true, 50, 60};

// Each flare owns five values from `base` on: its base heading, the wanted and the current
// heading, then the wanted and the current climb angle. Reaching a wanted angle draws the next
// one, which is what makes the path wander. Climb angles stay wanted within 175 to 185, so the
// flight is nearly level.
void SteerFlare(PrimScratch& e, int base, const FlareRule& rule) {
    const float b = e.values[base];
    if (Steer(e.values[base + 1], e.values[base + 2], 2.0f)) {
        e.values[base + 1] =
            rule.wide ? static_cast<float>(fx::Rand() % 360) + b : static_cast<float>(fx::Rand() % 91) + b - 45.0f;
    }
    if (Steer(e.values[base + 3], e.values[base + 4], 1.0f)) {
        e.values[base + 3] = static_cast<float>(fx::Rand() % 11 + 175);
    }
}

// Both flares of an element share one tick and one rule. Under kNarrow a brightness starting at 0
// gains 25 on ticks 1 to 9, reaching 225, and then loses 3 a tick from tick 21, which uses it up
// at tick 95.
void StepFlares(PrimScratch (&elements)[4], const FlareRule& rule) {
    for (PrimScratch& e : elements) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        SteerFlare(e, 0, rule);
        SteerFlare(e, 5, rule);
        // Wrapping has to come before the next Steer, which compares the angles as if they lay
        // within one turn. Values 10 and up are no angles and are left out.
        for (int i = 0; i < 10; ++i) {
            e.values[i] = WrapOnce(e.values[i]);
        }
        for (int i : {12, 13}) {
            if (t < rule.growUntil) {
                e.values[i] = std::min(e.values[i] + 25.0f, 255.0f);
            }
            if (t > rule.fadeAfter) {
                e.values[i] -= 3.0f;
                if (e.values[i] < 0.0f) {
                    e.values[i] = 0.0f;
                    // The first flare to fall below zero ends the element for both; the move below
                    // still runs this once.
                    e.kind = 0;
                    break;
                }
            }
        }
        // The height field serves as the speed here: each flare covers m units over the ground per
        // tick whatever its climb angle. The two apply their climb with opposite signs.
        const float m = e.height;
        e.points[2].x += CosOf(e.values[2]) * m;
        e.points[2].z += SinOf(e.values[2]) * m;
        e.points[2].y -= SinOf(e.values[4]) * m;
        e.points[0].x += CosOf(e.values[7]) * m;
        e.points[0].z += SinOf(e.values[7]) * m;
        e.points[0].y += SinOf(e.values[9]) * m;
    }
}

} // namespace

bool CEffectPrim::ProcessFlarePair() {
    // The flares fly off from where the primitive was launched.
    FaceCameraAngles();
    StepFlares(m_scratch, kNarrow);
    return true;
}

bool CEffectPrim::ProcessFlarePairWide() {
    FaceCameraAngles();
    StepFlares(m_scratch, kWide);
    return true;
}

// The camera-facing corners are worked out once around the origin and then shifted to each flare,
// points[2] with brightness 12 and points[0] with brightness 13. Look 3 draws the first flare
// alone.
void CEffectPrim::RenderFlarePair(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector c[4];
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, c);
        const int look = e.flags[0];
        for (int flare = 0; flare < 2; ++flare) {
            if (look == 3 && flare == 1) {
                continue;
            }
            const C3dVector& at = e.points[flare == 0 ? 2 : 0];
            const int alpha = std::max(static_cast<int>(e.values[flare == 0 ? 12 : 13]), 0);
            const auto place = [&](int i0, int i1, int i2, int i3, C3dVector(&corners)[4]) {
                const int order[4] = {i0, i1, i2, i3};
                for (int i = 0; i < 4; ++i) {
                    const C3dVector& o = c[order[i]];
                    corners[i] = C3dVector{at.x + o.x, at.y + o.y, at.z + o.z};
                }
            };
            C3dVector corners[4];
            if (look == 2 || look == 3) {
                place(1, 0, 3, 2, corners);
                DrawQuad(&count, alpha, corners, view,
                         QuadStyle(PrimBlend::Additive, 255, 255, 255, 0, PrimCoords::Relative, PrimDepth::Front));
                continue;
            }
            place(0, 1, 2, 3, corners);
            // A faint white quad goes under the coloured one, at a third of its alpha: 225 gives
            // 75.
            DrawQuad(&count, alpha / 3, corners, view,
                     QuadStyle(PrimBlend::Alpha, 255, 255, 255, 0, PrimCoords::Relative, PrimDepth::Front));
            const bool blue = look == 1;
            DrawQuad(&count, alpha, corners, view,
                     QuadStyle(PrimBlend::Additive, blue ? 50 : 255, 50, blue ? 255 : 50, 0, PrimCoords::Relative,
                               PrimDepth::Front));
        }
    }
}

// Circles once in 60 ticks, the other way round when flags[0] is 1: tick 15 stands at 90 or at 270
// degrees. The radius grows 0.05 a tick but is cut to whole units, so the circle widens in steps
// about 20 ticks apart.
bool CEffectPrim::ProcessCirclingEmitter() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int old = e.tick;
        const int t = ++e.tick;
        if (t <= 10) {
            // From 0 this reaches 200 after ten ticks. The loss of 5 a tick starts at tick 271, or
            // 91 when flags[0] is set, and takes 40 ticks to use it up. RenderCirclingEmitter
            // stops launching once it is below 1.
            e.values[13] += 20.0f;
        } else if (old > (e.flags[0] == 0 ? 269 : 89)) {
            e.values[13] = std::max(e.values[13] - 5.0f, 0.0f);
        }
        e.points[1].x += 0.05f;
        const auto r = static_cast<float>(static_cast<int>(e.points[1].x));
        const int a = e.flags[0] != 1 ? 6 * (t % 60) : 6 * (60 - t % 60);
        e.points[2] = C3dVector{SinDeg(a) * r, -25.0f, CosDeg(a) * r};
    }
    return true;
}

// Draws nothing itself. Launching happens per drawn frame, not per tick, so the number of effects
// depends on the frame rate.
void CEffectPrim::RenderCirclingEmitter(const C3dMatrix&) {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector corners[4];
        FaceQuad(offsets, e.points[2], corners);
        if (corners[0].y > 0.0f || e.tick >= kEmitterUntil || static_cast<int>(e.values[13]) < 1) {
            continue;
        }
        // The id keeps all its bits in the slot; the player stands for the own id.
        CGameActor* target = SlotActor(e.values[10]);
        if (target == nullptr) {
            continue;
        }
        const int effectId = e.flags[0] != 0 ? kEmitterEffectOther : kEmitterEffect;
        CTesEffect* launched = target->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
        if (launched != nullptr) {
            // The message carries the address of the element's own point, which
            // ProcessCirclingEmitter overwrites on the next tick; a receiver that needs this
            // position later has to copy it.
            launched->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&e.points[2]), 0, 0, 0);
        }
    }
}
