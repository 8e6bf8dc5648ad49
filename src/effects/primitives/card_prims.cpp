// Flying cards: up to four camera-facing squares per primitive that spin in their own
// plane, pulse in size and carry a texture slot each. One drawer (also for 87, 97, 116,
// 123 and 127); the process routines spawn, move, trail and fade them: floating (33),
// boomerang (42), scattering (45), hovering with echoes (47), rising (49), thrown (53),
// still (58) and bursting cards (59).
#include <cstdlib>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "world/world.h"

namespace {

constexpr int kCycledTextures = 23; // id 33: the card pages through six texture slots
constexpr int kBoomerangFast = 1;
constexpr int kSwirlScheme = 15;
constexpr int kSpinningHover = 7;

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

// The drawer's look of a colour scheme: false when cards of the scheme are not drawn.
struct CardLook {
    KindColor color;
    bool orderA = false; // R1 R2 R3 R4 (else R2 R1 R4 R3)
    bool halfAlpha = false;
    float lift = 0.0f;
};

// Reached through scheme 9 alone, with sub taken from flags[3] of element 0. An unknown sub
// returns false, which hides the whole primitive and not just one card.
bool SubSchemeLook(int sub, CardLook* look) {
    switch (sub) {
    case 1: look->color = {255, 135, 135, PrimBlend::Alpha}; return true;
    case 2: look->color = {255, 205, 135, PrimBlend::Alpha}; return true;
    case 3: look->color = {255, 255, 135, PrimBlend::Alpha}; return true;
    case 4: look->color = {255, 255, 255, PrimBlend::Alpha}; return true;
    case 5: look->color = {135, 135, 255, PrimBlend::Alpha}; return true;
    case 6: look->color = {255, 255, 255}; return true;
    default: return false;
    }
}

bool CardLookOf(int scheme, int sub, CardLook* look) {
    // Writes the colour and corner order and returns true, so a case can end in one return. Lift
    // and half alpha stay untouched, which is why schemes 18 and 25 can set them before the call.
    const auto set = [&](KindColor color, bool orderA = false) {
        look->color = color;
        look->orderA = orderA;
        return true;
    };
    switch (scheme) {
    case 0: return set({255, 255, 255, PrimBlend::Alpha}, true);
    case 1: return set({150, 150, 250}, true);
    case 2: return set({130, 130, 250});
    case 3: return set({200, 200, 100});
    case 4: return set({255, 255, 255, PrimBlend::Alpha});
    case 7:
    case 23: return set({255, 255, 255});
    case 8: return set({135, 255, 135, PrimBlend::Alpha});
    case 9: return SubSchemeLook(sub, look);
    case 10: return set({250, 250, 150});
    case 11: return set({220, 250, 220});
    case 12: return set({252, 171, 143, PrimBlend::Alpha});
    case 13: return set({250, 100, 100});
    case 14: return set({94, 0, 0, PrimBlend::Alpha});
    case 15: return set({255, 200, 255, PrimBlend::Alpha}, true);
    case 16: return set({0, 0, 0, PrimBlend::Alpha});
    case 17: return set({255, 180, 180, PrimBlend::Alpha});
    case 18: look->halfAlpha = true; return set({255, 255, 255});
    case 25: look->lift = -110.0f; return set({255, 255, 255});
    default: return false;
    }
}

// The first copy of the card trails of ids 42 and 53 fades this much more than the others.
constexpr int kTrailFirstDrop = 150;

// The card of `from` copied into `to` with its alpha lowered (not below 0).
void CopyCard(const PrimScratch& from, PrimScratch& to, int alphaLoss, float radiusGain = 0.0f) {
    // Kind, tick and angle stay the target's own. The scheme flags are not copied either, because
    // the drawer reads them from element 0 for all cards.
    to.arc = from.arc;
    to.radius = from.radius + radiusGain;
    to.values[8] = from.values[8];
    to.points[0] = from.points[0];
    to.flags[0] = from.flags[0];
    const int alpha = from.alpha - alphaLoss;
    to.alpha = static_cast<std::int16_t>(alpha < 0 ? 0 : alpha);
}

// The heading from the card's centre toward a point, in whole degrees.
std::int16_t HeadingTo(const C3dVector& from, const C3dVector& to) {
    std::int16_t angle = 0;
    AngleFromVectorByTable(to.x - from.x, to.z - from.z, &angle);
    return angle;
}

void MoveAlong(C3dVector& p, int heading, float speed) {
    p.x += CosDeg(heading) * speed;
    p.z += SinDeg(heading) * speed;
}

float GroundHeight(float x, float z) {
    const CWorld* world = fx::World();
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : 0.0f;
}

} // namespace

void CEffectPrim::RenderCard(const C3dMatrix& view) {
    CardLook look;
    if (!CardLookOf(m_scratch[0].flags[2], m_scratch[0].flags[3], &look)) {
        return;
    }
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha < 1) {
            continue;
        }
        // Keeps the phase within one turn before the sine lookup. The reset is written to the
        // element itself, so the pulse carries on from 0 in later ticks.
        if (e.values[8] >= 360.0f || e.values[8] < 0.0f) {
            e.values[8] = 0.0f;
        }
        // The size swings 5 percent either way: radius 20 gives 20 at phase 0, 21 at 90 and 19 at
        // 270. It is measured from centre to corner, so a side is about 1.41 times as long.
        const float s = SinOf(e.values[8]) * e.radius * 0.05f + e.radius;
        C3dVector r[4];
        for (int i = 0; i < 4; ++i) {
            // With arc at most 359 the largest sum is 359 + 270 = 629, which a single turn taken
            // off brings to 269. The process routines therefore have to keep arc within one turn.
            const int theta = WrapOnce(e.arc + 90 * i);
            r[i] = C3dVector{CosDeg(theta) * s, 0.0f, SinDeg(theta) * s};
            if (e.values[9] == 10.0f) {
                r[i].x += 4.0f;
            }
        }
        C3dVector turned[4];
        FaceQuad(r, e.points[0], turned);
        C3dVector corners[4];
        static constexpr int kOrderA[4] = {0, 1, 2, 3};
        static constexpr int kOrderB[4] = {1, 0, 3, 2};
        const int* order = look.orderA ? kOrderA : kOrderB;
        for (int i = 0; i < 4; ++i) {
            corners[i] = turned[order[i]];
            corners[i].y += look.lift;
        }
        const int alpha = look.halfAlpha ? e.alpha / 2 : e.alpha;
        DrawQuad(&count, alpha, corners, view, QuadStyle(look.color, e.flags[0], PrimCoords::Absolute));
    }
}

// values[7] picks the mode, which sets the fade-in rate, the respawn area and the drift. Here
// angle is not a direction but the tick after which the card starts to fade; a card that reaches
// zero is placed anew with its clock restarted.
bool CEffectPrim::ProcessFloatingCards() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int v = static_cast<int>(e.values[7]);
        // From 99 up, a card keeps its place, alpha and texture and just goes on pulsing through
        // the turn at the end of the loop.
        if (e.values[7] < 99.0f) {
            const int t = ++e.tick;
            if (e.flags[2] == kCycledTextures && t % 14 == 0) {
                e.flags[0] = static_cast<std::uint8_t>(e.flags[0] >= 5 ? 0 : e.flags[0] + 1);
            }
            const bool below = m_pos.y < e.values[6];
            // Starting from 0, the fade-in reaches 79 x 2 = 158 in modes 0, 2 and 5, 169 in mode 3
            // and 79 x 3 = 237 in the rest. Mode 0 gains nothing unless m_pos.y is less than
            // values[6].
            if (v == 0) {
                if (t < 80 && below) {
                    e.alpha = static_cast<std::int16_t>(e.alpha + 2);
                }
            } else if (v == 2 || v == 5) {
                if (t < 80) {
                    e.alpha = static_cast<std::int16_t>(e.alpha + 2);
                }
            } else if (v == 3) {
                if (t < 170) {
                    e.alpha = static_cast<std::int16_t>(e.alpha + 1);
                }
            } else if (t < 80) {
                e.alpha = static_cast<std::int16_t>(e.alpha + 3);
            }
            if (t > e.angle) {
                --e.alpha;
                if (e.alpha < 1) {
                    e.alpha = 0;
                    // Tick 300 lies past the fade-in. With an angle under 301, a mode 0 card then
                    // expires again on the next tick and is placed anew unseen, until m_pos.y is
                    // no longer greater than values[6].
                    e.tick = v == 0 && m_pos.y > e.values[6] ? 300 : 0;
                    float x = 0.0f, z = 0.0f;
                    if (v == 0 || v == 2 || v == 3 || v == 5) {
                        x = static_cast<float>(fx::Rand() % 300 - 150);
                        z = static_cast<float>(fx::Rand() % 300 - 150);
                        if (v == 3) {
                            // Needs the new x and z first, since the ground is sampled at that
                            // spot. Smaller y is higher, so the card ends up 20 to 24 units above
                            // the ground; the other modes keep their old y.
                            e.points[0].y =
                                GroundHeight(m_pos.x + x, m_pos.z + z) - 20.0f - static_cast<float>(fx::Rand() % 5);
                        }
                    } else {
                        x = static_cast<float>(25 + fx::Rand() % 200);
                        if (fx::Rand() % 2 == 0) {
                            x = -x;
                        }
                        z = static_cast<float>(25 + fx::Rand() % 200);
                        if (fx::Rand() % 2 == 0) {
                            z = -z;
                        }
                    }
                    e.points[0].x = x + m_pos.x;
                    e.points[0].z = z + m_pos.z;
                }
            }
            WanderAngle(&e.values[0], 1.0f, 1.0f);
            WanderAngle(&e.values[2], 1.0f, 1.0f);
            const float a = SinOf(e.values[0]);
            const float b = SinOf(e.values[2]);
            switch (v) {
            case 3:
                e.points[0].x += a * 0.015f;
                e.points[0].z += b * 0.015f;
                break;
            case 4:
                e.points[0].x += std::abs(a) * 0.2f;
                e.points[0].z += b * 0.05f;
                break;
            case 5:
                e.points[0].x += a * 0.035f;
                e.points[0].z += b * 0.035f;
                break;
            default:
                e.points[0].x += a * 0.05f;
                e.points[0].z += b * 0.05f;
                break;
            }
        }
        TurnBy(e.values[8], 1.0f);
    }
    return true;
}

// Element 0 is the card itself and flags[1] its state: 0 flies out, 1 circles until it points at
// m_pos, 2 flies straight on while fading. The fast scheme skips state 1.
bool CEffectPrim::ProcessBoomerangCard() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t <= 0) {
        return true;
    }
    const bool fast = e.flags[2] == kBoomerangFast;
    if (fast && t < 11) {
        RaiseTo(e.alpha, 25, 255);
    }
    if (fast || t % 3 == 0) {
        // Copied before this tick's turn and move, so the trail shows where the card was, not
        // where it is about to be.
        CopyCardsAhead(kTrailFirstDrop, 1);
    }
    TurnBy(e.arc, -15);
    if (t == 1) {
        e.angle = HeadingTo(e.points[0], m_offset);
    }
    const int state = e.flags[1];
    if (state == 0) {
        // Tick times speed is the distance flown, and height holds the range. Speed 2 and range 50
        // change the state at tick 26, when 52 passes 50.
        if (static_cast<float>(t) * e.values[1] > e.height) {
            if (fast) {
                e.flags[1] = 2;
                e.values[1] *= 3.0f;
                const int turn = fx::Rand() % 45;
                TurnBy(e.angle, fx::Rand() % 2 == 0 ? turn : -turn);
            } else {
                e.flags[1] = 1;
            }
        }
        e.points[0].y += e.values[2];
    } else if (state == 1) {
        const int home = HeadingTo(e.points[0], m_pos);
        int apart = std::abs(e.angle - home);
        if (apart > 180) {
            apart = 360 - apart;
        }
        // The turn goes one way in steps of 5. The accepted range of -4 to 4 spans nine whole
        // degrees, wider than a step, so a steady target is not jumped over.
        if (apart > 4) {
            TurnBy(e.angle, 5);
        } else {
            e.flags[1] = 2;
        }
    } else {
        LowerTo(e.alpha, 12);
        e.points[0].y -= e.values[2];
    }
    MoveAlong(e.points[0], e.angle, e.values[1]);
    return true;
}

bool CEffectPrim::ProcessScatterCards() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        TurnBy(e.arc, -5);
        if (t == 1) {
            const int spread = fx::Rand() % 60 - 30;
            // The cards fan out from -30 to 29 degrees around the line from m_pos to m_offset. The
            // sum can fall outside 0 to 359, hence the wrap.
            e.angle = static_cast<std::int16_t>(WrapOnce(HeadingTo(m_pos, m_offset) + spread));
        }
        // Ten steps of 15 from 0 give 150, then 3 a tick is lost: alpha is 0 at tick 60, and -3 at
        // tick 61 retires the element.
        if (t < 11) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 15);
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha - 3);
            if (e.alpha < 0) {
                e.kind = 0;
            }
        }
        e.points[0].y += e.values[2];
        MoveAlong(e.points[0], e.angle, e.values[1]);
    }
    return true;
}

bool CEffectPrim::ProcessHoverCard() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t % 6 == 0) {
        // The oldest echo is filled first. The other way round, card 0 would spread through the
        // whole chain in one pass. A card at alpha 200 leaves echoes of 150, 100 and 50, each 0.5
        // larger than the one before.
        if (m_scratch[3].kind > 0) {
            CopyCard(m_scratch[2], m_scratch[3], 50, 0.5f);
        }
        CopyCard(m_scratch[1], m_scratch[2], 50, 0.5f);
        CopyCard(m_scratch[0], m_scratch[1], 50, 0.5f);
    }
    TurnBy(e.values[8], 5.0f);
    TurnBy(e.angle, 1);
    e.points[0].x = m_pos.x;
    e.points[0].z = m_pos.z;
    e.points[2].y = m_pos.y - 6.0f;
    // The bob is worked out from the fresh base in points[2] and not added up, so it cannot drift:
    // y stays between m_pos.y - 9 and m_pos.y - 3, one swing taking 360 ticks.
    e.points[0].y = e.points[2].y + 3.0f * SinDeg(e.angle);
    if (e.flags[2] == kSpinningHover) {
        TurnBy(e.arc, 10);
    }
    return true;
}

bool CEffectPrim::ProcessRisingCards() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // From 0, alpha climbs to 250 in ten ticks, then loses 5 a tick and reaches 0 at tick 60.
        // The card goes back to its start height and begins again, so the element stays in use.
        if (t < 11) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 25);
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha - 5);
            if (e.alpha < 1) {
                e.alpha = 0;
                e.tick = 0;
                e.points[0].y = e.flags[1] != 0 ? m_pos.y - 5.0f : m_pos.y;
            }
            e.points[0].y -= 0.2f;
        }
        TurnBy(e.values[8], 5.0f);
        if (e.flags[1] == 1) {
            TurnBy(e.arc, 5);
        }
    }
    return true;
}

bool CEffectPrim::ProcessThrownCard() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t % 2 != 0) {
        CopyCardsAhead(kTrailFirstDrop, 1);
    }
    TurnBy(e.arc, e.flags[2] == kSwirlScheme ? 45 : 10);
    if (t == 1) {
        e.angle = HeadingTo(e.points[0], m_offset);
    }
    const int flight = static_cast<std::int8_t>(e.flags[1]);
    // A card without a flight time has landed already.
    float f = flight > 0 ? static_cast<float>(t) / static_cast<float>(flight) : 2.0f;
    if (f > 1.05f) {
        LowerTo(e.alpha, 20);
        return true;
    }
    // With a flight time of 50, ticks 51 and 52 are held at 1.0 so the arc stays at its end; tick
    // 53 gives 1.06 and takes the fading branch above.
    if (f > 1.0f) {
        f = 1.0f;
    }
    const int b = static_cast<int>(180.0f * f);
    // points[2].y follows the straight path, and the arc is subtracted from it afresh each tick.
    // Half way, b is 90 and the card is the full arcHeight above that path.
    e.points[2].y += e.values[2];
    const float arcHeight = e.flags[2] == 0 ? 10.0f : (e.flags[2] == kSwirlScheme ? 1.0f : 30.0f);
    e.points[0].y = e.points[2].y - arcHeight * SinDeg(b);
    MoveAlong(e.points[0], e.angle, e.values[1]);
    return true;
}

bool CEffectPrim::ProcessStillCard() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    TurnBy(e.values[8], 3.0f);
    // Twenty steps of 4 add 80, which holds through tick 100; losing 1 a tick then takes 80 more
    // ticks.
    if (t < 21) {
        e.alpha = static_cast<std::int16_t>(e.alpha + 4);
    } else if (t > 100) {
        LowerTo(e.alpha, 1);
    }
    return true;
}

bool CEffectPrim::ProcessBurstCards() {
    FaceCameraAngles();
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        TurnBy(e.arc, -5);
        if (t == 1) {
            e.angle = static_cast<std::int16_t>(fx::Rand() % 360);
        }
        if (t < 11) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 15);
        } else {
            if (e.flags[1] == 1) {
                // Each card shows slot 1 for two ticks, the last card first: k = 3 at ticks 14 and
                // 15, k = 0 at 35 and 36.
                e.flags[0] = static_cast<std::uint8_t>(t == 35 - 7 * k || t == 36 - 7 * k ? 1 : 0);
            }
            e.alpha = static_cast<std::int16_t>(e.alpha - 3);
            if (e.alpha < 0) {
                e.kind = 0;
            }
        }
        e.points[0].y -= e.values[2];
        MoveAlong(e.points[0], e.angle, e.values[1]);
    }
    return true;
}
