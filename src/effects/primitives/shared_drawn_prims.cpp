// Process routines of ids drawn by renderers other families own: drifting motes drawn as
// fountain drops (80), a sprite on an orbit (84) and a rising, fading sprite (85) drawn as
// sprite particles, a falling card (87) and a flying card (97) with three afterimages
// drawn as cards, and a swelling square decal (88).
#include <algorithm>

#include "actors/player.h"
#include "effects/particles/effect_camera.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Steps motes, sprites, cards and decals by writing positions, angles and alpha for the renderers
// to read. State lives in scratch elements, whose tick drives the fades and phase changes; the two
// sprites also mirror their element's point into m_offset and m_pos. The card routines call
// CopyCardsAhead before they move the leading card, so its afterimages lag behind it. Up is
// negative y throughout.
constexpr int kOrbitLateTick = 2600;
constexpr int kFigureEight = 2;
constexpr int kFallUntilLanding = 4;
constexpr int kFastTrail = 1;
constexpr int kTrailEffect = 416;
constexpr float kBrightDecal = 113.0f;

// Mote n (1..4) of an element: its point, its two wander currents and their signs.
struct Mote {
    int point;
    int a, b;
    float signA, signB;
};
// a and b index the angles in values that WanderAngle steps as eight pairs, so every mote has two
// currents of its own. The signs differ from mote to mote, which sends them apart even when their
// angles agree.
constexpr Mote kMotes[4] = {
    {2, 0, 2, 1.0f, 1.0f}, {0, 4, 6, -1.0f, -1.0f}, {3, 8, 10, 1.0f, -1.0f}, {1, 12, 14, -1.0f, 1.0f}};

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

} // namespace

bool CEffectPrim::ProcessDriftingMotes() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            WanderAngle(&e.values[2 * i], 1.0f, 1.0f);
        }
        for (const Mote& mote : kMotes) {
            C3dVector& p = e.points[mote.point];
            // Motes drift once they are above the ground and start again above -8.
            if (p.y < 0.0f) {
                p.x += mote.signA * SinOf(e.values[mote.a]) * 0.01f;
                p.z += mote.signB * SinOf(e.values[mote.b]) * 0.01f;
                if (p.y < -8.0f) {
                    // With non-negative random numbers x falls in -22 to 22, or in -12 to 12 when
                    // flags[12] is set, and z in -5 to 5. The new y of 0 to 29 is below ground, so
                    // motes come up again at different times.
                    p.x = static_cast<float>(e.flags[12] != 0 ? fx::Rand() % 25 - 12 : fx::Rand() % 45 - 22);
                    p.y = static_cast<float>(fx::Rand() % 30);
                    p.z = static_cast<float>(fx::Rand() % 11 - 5);
                    if (e.flags[11] == 1) {
                        // Swapping the two turns the wide side of the column from x to z.
                        std::swap(p.x, p.z);
                    }
                }
            }
            // Also runs on the tick of a restart, so a new mote begins its climb at once.
            p.y -= e.height;
        }
    }
    return true;
}

bool CEffectPrim::ProcessOrbitSprite() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (InUse(e)) {
        const int t = ++e.tick;
        if (t <= 250 && m_alpha < e.values[1]) {
            m_alpha += 1.0f;
        }
        const int kind = e.flags[2];
        if (t >= kOrbitLateTick) {
            if (kind <= 1) {
                // An orbit step of 0 counts as 1 here.
                const int period = 360 / std::max<int>(e.flags[0], 1);
                if (t % period == 0) {
                    ++e.flags[0];
                }
                // Grows slowly: the radius doubles in about 350 ticks.
                e.radius *= 1.002f;
            }
            if (t % 15 == 0) {
                m_alpha = std::max(m_alpha - (kind == kFigureEight ? 5.0f : 1.0f), 0.0f);
            }
        }
        // Three degrees a tick give one bob up and down in 120 ticks, whatever the orbit step is.
        e.tilt = static_cast<std::int16_t>(e.tilt + 3);
        if (e.tilt >= 360) {
            e.tilt = static_cast<std::int16_t>(e.tilt - 360);
        }
        e.angle = static_cast<std::int16_t>(e.angle + e.flags[0]);
        if (e.angle > 359) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        const int orbit = e.angle;
        int across = orbit;
        if (kind == kFigureEight) {
            // Doubles the angle for z alone, so z swings twice while x swings once and the path
            // crosses itself. Taking off 360 keeps the table angle in range: 200 gives 40.
            across = orbit < 180 ? 2 * orbit : 2 * orbit - 360;
        }
        m_offset = C3dVector{e.points[0].x + e.radius * CosDeg(orbit), e.points[0].y + e.height * SinDeg(e.tilt),
                             e.points[0].z + e.radius * SinDeg(across)};
        e.points[2] = m_offset;
        if (kind != 0) {
            // The two rolls are separate and rare, so the sprite stays with one action for a long
            // time before it changes.
            if (fx::Rand() % 999 == 1) {
                m_curAction = 1;
            }
            if (fx::Rand() % 1001 == 0) {
                m_curAction = 0;
            }
        } else {
            const CView* camera = GetEffectCamera();
            // Adds the camera's longitude to the orbit angle, so the action depends on which half
            // of the orbit the sprite is in as seen from the camera. With no camera the longitude
            // counts as 0.
            int h = static_cast<int>(camera != nullptr ? camera->longitude : 0.0f) + orbit;
            h = WrapOnce(h);
            m_curAction = h >= 180 ? 6 : 0;
        }
    }
    m_pos = m_offset;
    UpdateAlpha();
    ShiftTrail();
    // The end of a non-looping action is not used: the sprite renderer skips a frame past it.
    AdvanceSpriteFrame();
    return true;
}

bool CEffectPrim::ProcessRisingSprite() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (InUse(e)) {
        const int k = e.flags[0];
        const int faint = e.flags[1];
        e.points[0].y -= 0.1f;
        const int t = ++e.tick;
        e.points[2] = e.points[0];
        m_offset = e.points[0];
        if (t < 50) {
            if (faint != 0) {
                // A larger faint value means a dimmer sprite: 15 stops the rise at 25.
                if (m_alpha < static_cast<float>(40 - faint)) {
                    m_alpha += 1.0f;
                }
            } else if (k == 1) {
                m_alpha += m_alpha < 200.0f ? 5.0f : 0.0f;
            } else if (k == 10) {
                // The step is cut off at 255, so a start of 248 ends at 255 and not at 258.
                m_alpha = m_alpha < 255.0f ? std::min(m_alpha + 10.0f, 255.0f) : m_alpha;
            } else if (k == 11) {
                m_alpha = 0.0f;
            } else if (k == 0) {
                m_alpha += m_alpha < 245.0f ? 5.0f : 0.0f;
            } else if (t < 30 && m_alpha < 150.0f) {
                m_alpha += 5.0f;
            }
        }
        if (t >= 31) {
            const bool slowFrames = k == 10 || k == 11;
            if (t % (slowFrames ? 4 : 3) == 0) {
                // Frames start to move after tick 30, one every 3 ticks up to 29 or one every 4
                // ticks up to 15, and then the last one stays.
                m_curFrame = std::min(m_curFrame + 1, slowFrames ? 15 : 29);
            }
        }
        // The kind sets when the fade begins and how strong it is; a faint sprite of the default
        // kinds loses 3 and not 6 a tick. From 150 a fade of 3 takes 50 ticks. It is applied after
        // the rise, so in ticks where both run the net change counts.
        float fade = 0.0f;
        switch (k) {
        case 0: fade = t >= 101 ? 4.0f : 0.0f; break;
        case 2: fade = t >= 31 ? 3.0f : 0.0f; break;
        case 3: fade = t >= 61 ? 3.0f : 0.0f; break;
        case 4: fade = t >= 71 ? 3.0f : 0.0f; break;
        case 10: fade = t >= 101 ? 6.0f : 0.0f; break;
        default: fade = t >= 76 ? (faint != 0 ? 3.0f : 6.0f) : 0.0f; break;
        }
        m_alpha = std::max(m_alpha - fade, 0.0f);
    }
    m_pos = m_offset;
    ShiftTrail();
    return true;
}

bool CEffectPrim::ProcessFallingAfterimage() {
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
    // Passes on the first four flags. flags[4] stays with the leading card, because it holds the
    // phase of the fall.
    CopyCardsAhead(100, 4);
    if (t <= 10) {
        e.alpha = static_cast<std::int16_t>(e.alpha + 20);
    }
    const auto place = [&] {
        e.points[0] = C3dVector{m_pos.x + e.points[1].x, m_pos.y + e.points[1].y, m_pos.z + e.points[1].z};
    };
    if (e.flags[4] == kFallUntilLanding) {
        SpinCardBack(e);
        e.points[1].y += e.values[1];
        place();
        // Landing needs both the height and a spin between 250 and 280 degrees, so the card keeps
        // falling until it also lies at the right angle. Steps of 15 degrees cannot jump over this
        // window, so it is met on every turn.
        if (e.points[1].y >= -60.0f && e.arc >= 250 && e.arc <= 280) {
            // Leaves this branch for good: from the next tick the timed part below runs, which
            // fades the card once tick 32 is past.
            e.flags[4] = 0;
            fx::QuakeView(0);
        }
        return true;
    }
    const int k = e.flags[4];
    if (t <= 32) {
        // Kind 0 falls through tick 32, the others stop after tick 24. Until tick 32 the card is
        // still placed relative to m_pos, so it follows the owner even when it has stopped
        // falling.
        if (k == 0 || t <= 24) {
            SpinCardBack(e);
            e.points[1].y += e.values[1];
        }
        place();
        return true;
    }
    if (t == 33 && k == 0) {
        fx::QuakeView(0);
    }
    // Five a tick: from 200 the card is gone after 40 ticks.
    e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 5, 0));
    return true;
}

bool CEffectPrim::ProcessFlyingAfterimage() {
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
    const bool fast = e.flags[2] == kFastTrail;
    // Only the fast kind fades in here, by 25 a tick for ten ticks, which adds 250 when it starts
    // from 0.
    if (fast && t <= 10) {
        e.alpha = static_cast<std::int16_t>(std::min(e.alpha + 25, 255));
    }
    // The fast kind copies on each tick and the other on every third, so the spacing of the
    // afterimages is one or three steps of the card.
    if (t % (fast ? 1 : 3) == 0) {
        CopyCardsAhead(150, 4);
    }
    SpinCardBack(e);
    if (t == 1) {
        // The heading is taken once, before the first move, from the card towards m_offset. Later
        // changes to m_offset do not steer it.
        AngleFromVectorByTable(m_offset.x - e.points[0].x, m_offset.z - e.points[0].z, &e.angle);
    }
    e.points[0].x += CosDeg(e.angle) * e.values[1];
    e.points[0].z += SinDeg(e.angle) * e.values[1];
    if (t % 4 == 0) {
        // Every fourth tick an effect is launched through the player and handed the card's current
        // point by address. With no world or no player the card flies on without it.
        CWorld* world = fx::World();
        CTesEffect* trail = world != nullptr && world->player != nullptr
                                ? world->player->LaunchEffect(kTrailEffect, 0.0f, 0.0f, 0.0f, 0.0f)
                                : nullptr;
        if (trail != nullptr) {
            trail->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&e.points[0]), 0, 0, 0);
        }
    }
    return true;
}

bool CEffectPrim::ProcessSwellingDecal() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (e.kind == 0) {
            continue;
        }
        const int t = ++e.tick;
        // A start tick below zero holds an element back, so several decals can swell one after
        // another.
        if (t <= 0) {
            continue;
        }
        if (t <= 10) {
            // m_curSize serves as a selector here and must equal the constant exactly. Ten ticks
            // add 60 in that case and 20 otherwise.
            e.alpha = static_cast<std::int16_t>(e.alpha + (m_curSize == kBrightDecal ? 6 : 2));
        }
        // Seven percent a tick doubles the size in a little over ten ticks, and this goes on while
        // the decal fades.
        e.radius *= 1.07f;
        if (t >= 11) {
            // The fade is the same for both kinds, so a decal that reached 60 lasts 60 more ticks
            // and one that reached 20 lasts 20.
            e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 1, 0));
        }
    }
    return true;
}
