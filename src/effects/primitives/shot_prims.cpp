// Small spinning squares moved over the ground at world positions: straight shots toward
// a target point (119 bright, 126 faint and upright), homing shots that curl onto a
// target actor (122) or dart at it (125), and a straight mover whose drawer launches a
// skill effect at its place instead of drawing (120). Elements 1 to 3 of the shots are
// their trail.
#include <algorithm>
#include <cstdint>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "world/world.h"

namespace {

constexpr int kChase = 0;
constexpr int kFade = 10;
constexpr int kReturn = 20;
constexpr int kAimWindow = 3;
constexpr int kHomerTurn = 5;

// Effects the straight mover's drawer launches, by spawn variant.
constexpr int kTickTrail = 0;
constexpr int kFrameTrail = 1;
constexpr int kTickTrailAlt = 99;
constexpr int kTickTrailEffect = 552;
constexpr int kFrameTrailEffect = 556;
constexpr int kTickTrailAltEffect = 1205;

// Moves the element's world position along its heading by its speed.
void MoveAlong(PrimScratch& e) {
    e.points[0].x += CosDeg(e.angle) * e.values[1];
    e.points[0].z += SinDeg(e.angle) * e.values[1];
}

// The heading from `from` toward `to` on the ground.
std::int16_t HeadingTo(const C3dVector& from, const C3dVector& to) {
    std::int16_t angle = 0;
    AngleFromVectorByTable(to.x - from.x, to.z - from.z, &angle);
    return angle;
}

// Turns toward `to` by the homing step unless the heading is within the aim window;
// true when it already points there.
bool TurnToward(PrimScratch& e, const C3dVector& to) {
    const int b = HeadingTo(e.points[0], to);
    if (e.angle < b - kAimWindow || e.angle > b + kAimWindow) {
        // Always the same way round, so the shot curls in on its mark.
        TurnBy(e.angle, e.flags[2] == 0 ? -kHomerTurn : kHomerTurn);
        return false;
    }
    return true;
}

} // namespace

void CEffectPrim::ShiftShotTrail() {
    for (int j = 3; j >= 1; --j) {
        PrimScratch& to = m_scratch[j];
        const PrimScratch& from = m_scratch[j - 1];
        to.points[0] = from.points[0];
        to.tilt = from.tilt;
        to.alpha = static_cast<std::int16_t>(0.8f * static_cast<float>(from.alpha));
    }
}

bool CEffectPrim::StepStraightShot(bool bright) {
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t <= 0) {
        return true;
    }
    TurnBy(e.tilt, 30);
    if (t == 1) {
        e.angle = HeadingTo(m_pos, m_offset);
    }
    if (t >= 2 && t <= 10) {
        RaiseTo(e.alpha, bright ? 25 : 6, bright ? 250 : 60);
        e.values[1] *= 1.02f;
    } else if (t > 10) {
        e.alpha = static_cast<std::int16_t>(e.alpha - (bright ? 5 : 3));
        e.values[1] *= 1.04f;
        if (e.alpha < 0) {
            e.alpha = 0;
            e.kind = 0; // the trail stays where it is
            return true;
        }
    }
    MoveAlong(e);
    if (t % 3 == 0) {
        ShiftShotTrail();
    }
    return true;
}

bool CEffectPrim::ProcessSpinShotBright() { return StepStraightShot(true); }

bool CEffectPrim::ProcessSpinShotFaint() { return StepStraightShot(false); }

bool CEffectPrim::ProcessStraightMover() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        if (t == 1) {
            e.angle = HeadingTo(m_pos, m_offset);
        }
        MoveAlong(e);
    }
    return true;
}

CGameActor* CEffectPrim::SlotActor(float slot) {
    // The id keeps all its bits in the slot; the world gives the player for the own id.
    const CWorld* world = fx::World();
    return world != nullptr ? world->GetGameActor(ActorIdFromSlot(slot)) : nullptr;
}

bool CEffectPrim::StepHomer(bool darting) {
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t <= 0) {
        return true;
    }
    const CGameActor* target = SlotActor(m_offset.y);
    if (target == nullptr) {
        if (darting) {
            e.flags[1] = kFade;
        } else if (e.flags[1] < kFade) {
            e.flags[1] = kReturn;
        }
        if (t == 1) {
            return true;
        }
    }
    TurnBy(e.tilt, 30);
    if (t == 1) {
        const int off = darting ? 25 + fx::Rand() % 21 : 90;
        e.angle = HeadingTo(m_pos, target->m_pos);
        TurnBy(e.angle, e.flags[2] == 0 ? off : -off);
    } else if (t <= 20) {
        RaiseTo(e.alpha, darting ? 8 : 15, darting ? 120 : 250);
    } else if (darting || t > 140 || (t > 90 && e.flags[4] == 1)) {
        e.flags[1] = kFade;
    }
    if (t > 5) {
        if (e.flags[1] == kChase && target != nullptr) {
            if (TurnToward(e, target->m_pos) && darting) {
                e.flags[1] = kFade;
            }
        } else if (e.flags[1] == kFade) {
            for (PrimScratch& each : m_scratch) {
                each.alpha = static_cast<std::int16_t>(each.alpha - 5);
                if (each.alpha < 0) {
                    each.alpha = 0;
                    each.kind = 0;
                }
            }
            TurnBy(e.angle, e.flags[2] == 0 ? -1 : 1);
        } else if (e.flags[1] == kReturn && !darting) {
            TurnToward(e, m_pos);
            if (t > 50) {
                e.flags[1] = kFade;
            }
        }
    }
    MoveAlong(e);
    if (t % 3 == 0) {
        ShiftShotTrail();
    }
    return true;
}

bool CEffectPrim::ProcessCurvingHomer() { return StepHomer(false); }

bool CEffectPrim::ProcessDartingHomer() { return StepHomer(true); }

void CEffectPrim::DrawSpinSquares(const C3dMatrix& view, bool wheel) {
    static constexpr KindColor kLooks[4] = {
        {80, 80, 255}, {80, 255, 80}, {255, 255, 255, PrimBlend::Alpha}, {70, 70, 70, PrimBlend::Alpha}};
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        KindColor look{80, 255, 80};
        if (!wheel) {
            if (e.flags[3] > 3) {
                continue;
            }
            look = kLooks[e.flags[3]];
        }
        const C3dVector& p = e.points[0];
        const float r = e.radius;
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            const int theta = (e.tilt + 90 * (i + 1)) % 360;
            if (wheel) {
                corners[i] = C3dVector{p.x + r * CosDeg(theta) * CosDeg(e.angle), p.y + r * SinDeg(theta),
                                       p.z + r * CosDeg(theta) * SinDeg(e.angle)};
            } else {
                corners[i] = C3dVector{p.x + r * CosDeg(theta), p.y, p.z + r * SinDeg(theta)};
            }
        }
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(look, 0, PrimCoords::Absolute));
    }
}

void CEffectPrim::RenderFlatSpinSquare(const C3dMatrix& view) { DrawSpinSquares(view, false); }

void CEffectPrim::RenderWheelSquare(const C3dMatrix& view) { DrawSpinSquares(view, true); }

void CEffectPrim::RenderSpawnTrail(const C3dMatrix&) {
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return;
    }
    // Runs in the render pass: one launch per drawn frame, not per logic tick.
    int effectId = 0;
    bool withStep = true;
    switch (e.flags[0]) {
    case kTickTrail: effectId = e.tick % 8 == 0 ? kTickTrailEffect : 0; break;
    case kTickTrailAlt: effectId = e.tick % 8 == 0 ? kTickTrailAltEffect : 0; break;
    case kFrameTrail:
        effectId = kFrameTrailEffect;
        withStep = false;
        break;
    default: break;
    }
    CWorld* world = fx::World();
    if (effectId == 0 || world == nullptr || world->player == nullptr) {
        return;
    }
    CTesEffect* trail = world->player->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
    if (trail == nullptr) {
        return;
    }
    const C3dVector step{static_cast<float>(e.tick), e.tick % 16 == 0 ? 0.0f : 1.0f, 0.0f};
    trail->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&e.points[0]),
                     withStep ? reinterpret_cast<std::intptr_t>(&step) : 0, 0, 0);
}
