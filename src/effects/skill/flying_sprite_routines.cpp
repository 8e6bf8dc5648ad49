// Flying sprites and sprite rings: animated sprites instead of textures. Fists and
// fireballs fly from the effect to its target and end there, a ring of sprites stands
// around the owner, a looping picture stays while the owner does, and ghostly or festive
// figures play their actions at the owner.
#include <cstdint>
#include <cstdlib>

#include "effects/particles/effect_camera.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

// "몬스터\", the folder of the monster sprites (code page 949).
#define FX_MONSTER_DIR "\xB8\xF3\xBD\xBA\xC5\xCD\\"

namespace {

constexpr int kFlyingSpritePrim = 5;
constexpr int kGhostPrim = 152;
constexpr int kSpriteRingPrim = 167;
constexpr int kLoopingSpritePrim = 168;

constexpr std::uint32_t kEndAtTarget = 0x100;
constexpr std::uint32_t kActionColours = 0x200;
constexpr std::uint32_t kFaceCamera = 0x20;
constexpr int kActRange = 16;
constexpr int kFlightFrames = 20;
constexpr float kFlightLift = -15.0f;

// ---- Flight ----

// The facing after a turn, kept in 0..360.
float Turned(float facing, int turn) {
    facing += static_cast<float>(turn);
    if (facing < 0.0f) {
        return facing + 360.0f;
    }
    return facing >= 360.0f ? facing - 360.0f : facing;
}

// A flying sprite of 20 frames sent from the effect to its target: facing the target
// (turned by `turn`), heading along minus the facing, covering the distance in its life.
// `mirrored` makes the facing 180 minus itself, as the fireballs draw.
CEffectPrim* LaunchFlight(CTesEffect& effect, int turn, bool mirrored) {
    CEffectPrim* prim = fx::Launch(effect, kFlyingSpritePrim);
    if (prim == nullptr) {
        return nullptr;
    }
    prim->m_duration = kFlightFrames;
    prim->m_flags |= kEndAtTarget;
    prim->m_posOffset = C3dVector{0.0f, kFlightLift, 0.0f};
    prim->LookAt(effect.m_targetPos.x, effect.m_targetPos.z);
    float& facing = prim->CRenderObject::m_angle;
    if (turn != 0) {
        facing = Turned(facing, turn);
    }
    prim->m_angle = -facing;
    if (mirrored) {
        facing = 180.0f - facing;
    }
    if (facing < 0.0f) {
        facing += 360.0f;
    }
    prim->m_dist = -(prim->DistanceTo(effect.m_targetPos.x, effect.m_targetPos.z) / static_cast<float>(prim->m_duration));
    fx::Yaw(*prim, prim->m_angle);
    prim->m_curSize = 1.0f;
    prim->m_frameDelay = 1;
    return prim;
}

// The fist's action by the angle from the target to the effect as the camera sees it.
int FistAction(const CTesEffect& effect) {
    std::int16_t angle = 0;
    AngleFromVectorByTable(effect.m_pos.x - effect.m_targetPos.x, effect.m_pos.z - effect.m_targetPos.z, &angle);
    const CView* camera = GetEffectCamera();
    const float longitude = camera != nullptr ? camera->longitude : 0.0f;
    int a = fx::ToInt(static_cast<float>(angle) + longitude) % 360;
    if (a < 0) {
        a += 360;
    }
    if (a >= 180 && a < 270) {
        return 4;
    }
    if (a >= 90 && a < 180) {
        return 6;
    }
    return a < 90 ? 0 : 2;
}

// "이팩트\남_로켓트펀치"
constexpr const char* kFist = FX_SPRITE_DIR "\xB3\xB2_\xB7\xCE\xC4\xCF\xC6\xAE\xC6\xDD\xC4\xA1";
constexpr int kFistFrames[] = {0, 2, 4, 6};

struct Colour {
    int red, green, blue;
};
constexpr Colour kGreenFist{105, 255, 105};

bool FistFrame(const CTesEffect& effect) {
    for (int frame : kFistFrames) {
        if (effect.m_stateCnt == frame) {
            return true;
        }
    }
    return false;
}

// The fists: the first draws in the action file's colours, the later ones fainter, or
// all in `green` with the alphas 200, 120, 40 and -40 (the last draws invisible).
void LaunchFist(CTesEffect& effect, const Colour* green) {
    const int frame = effect.m_stateCnt;
    CEffectPrim* prim = LaunchFlight(effect, 0, false);
    if (prim == nullptr) {
        return;
    }
    if (frame == 0) {
        prim->m_flags |= kActionColours;
    } else {
        prim->m_alpha = static_cast<float>((8 - frame) * 10);
    }
    if (green != nullptr) {
        prim->m_red = green->red;
        prim->m_green = green->green;
        prim->m_blue = green->blue;
        prim->m_alpha = static_cast<float>((5 - frame) * 40);
    }
    fx::SetSprite(*prim, kFist);
    prim->SetActIndex(FistAction(effect), kActRange, 1);
    prim->InitParts();
}

// ---- Fireball volley ----

struct Burst {
    int first;
    int last;
    int turn;
    int alphaBase; // alpha = (alphaBase - frame) x 40
};
constexpr Burst kBursts[3] = {{0, 3, 0, 5}, {6, 9, -5, 11}, {12, 15, 5, 17}};
constexpr Colour kVolleyColours[3] = {{55, 55, 255}, {30, 30, 255}, {5, 5, 255}};
constexpr Colour kPaleVolleyColours[3] = {{155, 155, 255}, {130, 130, 255}, {105, 105, 255}};
constexpr int kVolleySoundFrame = 5;
constexpr const char* kFireball = FX_SPRITE_DIR "fireball";

void FireballVolley(CTesEffect& effect, const Colour (&colours)[3]) {
    const int f = effect.m_stateCnt;
    if (f == kVolleySoundFrame) {
        fx::PlayWaveAtListener("effect\\EF_FireBall.wav");
    }
    for (int b = 0; b < 3; ++b) {
        const Burst& burst = kBursts[b];
        if (f < burst.first || f > burst.last) {
            continue;
        }
        CEffectPrim* prim = LaunchFlight(effect, burst.turn, true);
        if (prim == nullptr) {
            return;
        }
        prim->m_renderFlag = 5;
        prim->m_flags |= kFaceCamera;
        prim->m_red = colours[b].red;
        prim->m_green = colours[b].green;
        prim->m_blue = colours[b].blue;
        prim->m_alpha = static_cast<float>((burst.alphaBase - f) * 40);
        fx::SetSprite(*prim, kFireball);
        prim->InitParts();
    }
}

// ---- Event sprites ----

struct EventKind {
    int kind;
    const char* sprite;
    int delay;
    bool ownColoursDrawn; // render flag 0x200 added
};
constexpr EventKind kEventKinds[] = {
    {2, FX_SPRITE_DIR "05heartday", 4, false},
    {3, FX_SPRITE_DIR "fast", 4, false},
    {4, FX_SPRITE_DIR "ts2effect", 4, true},
};
// Other kinds: the heart sprite with the kind as action.
constexpr EventKind kHeartKind{-1, FX_SPRITE_DIR "heartday", 2, false};

const EventKind* EventKindRow(int kind) {
    for (const EventKind& row : kEventKinds) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// ---- Sprite ring ----

struct RingKind {
    int kind;
    const char* sprite;
    std::uint8_t look;
};
constexpr RingKind kRingKinds[] = {
    {9, FX_SPRITE_DIR "m_ef03", 0},
    {10, FX_SPRITE_DIR "m_ef03", 1},
    {20, FX_SPRITE_DIR "m_ef05", 4},
};
constexpr RingKind kRingOther{-1, FX_SPRITE_DIR "m_ef03", 0};
constexpr int kRingLastFrame = 1;
constexpr float kRingRadius = 5.0f;

const RingKind& RingKindOf(int kind) {
    for (const RingKind& row : kRingKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kRingOther;
}

// ---- Looping picture and ghosts ----

constexpr int kDigitalSpaceId = 1240;
constexpr const char* kDigitalSpace = FX_SPRITE_DIR "digital_space\\digital_space";
constexpr int kGhostLastFrame = 9;

// ---- Slots ----

bool SlotRocketPunch(CTesEffect& e, const EffectCall&) {
    e.EffectRocketPunch();
    return true;
}
bool SlotRocketPunchGreen(CTesEffect& e, const EffectCall&) {
    e.EffectRocketPunchGreen();
    return true;
}
bool SlotFireballVolley(CTesEffect& e, const EffectCall&) {
    e.EffectFireballVolley();
    return true;
}
bool SlotFireballVolleyPale(CTesEffect& e, const EffectCall&) {
    e.EffectFireballVolleyPale();
    return true;
}
bool SlotEventSprite(CTesEffect& e, const EffectCall& c) {
    e.EffectEventSprite(static_cast<char>(fx::CharArg(c, 0)));
    return true;
}
bool SlotSpriteRing(CTesEffect& e, const EffectCall& c) {
    e.EffectSpriteRing(static_cast<char>(fx::CharArg(c, 0)));
    return true;
}
bool SlotDigitalSpace(CTesEffect& e, const EffectCall& c) {
    e.EffectDigitalSpace(fx::CallInt(c));
    return true;
}
bool SlotForestmaidSprites(CTesEffect& e, const EffectCall& c) {
    e.EffectForestmaidSprites(static_cast<char>(fx::CharArg(c, 0)));
    return true;
}

} // namespace

void CTesEffect::EffectRocketPunch() {
    if (FistFrame(*this)) {
        LaunchFist(*this, nullptr);
    }
}

void CTesEffect::EffectRocketPunchGreen() {
    if (FistFrame(*this)) {
        LaunchFist(*this, &kGreenFist);
    }
}

void CTesEffect::EffectFireballVolley() { FireballVolley(*this, kVolleyColours); }

void CTesEffect::EffectFireballVolleyPale() { FireballVolley(*this, kPaleVolleyColours); }

void CTesEffect::EffectEventSprite(char kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, "effect\\heartday.wav");
    CEffectPrim* prim = fx::Launch(*this, kFlyingSpritePrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_flags |= kActionColours;
    prim->m_duration = m_duration;
    prim->m_posOffset.y = 0.0f;
    prim->m_frameDelay = 2;
    prim->m_isLoop = 0;
    const EventKind* row = EventKindRow(kind);
    const EventKind& look = row != nullptr ? *row : kHeartKind;
    if (look.ownColoursDrawn) {
        prim->m_renderFlag |= 0x200;
    }
    fx::SetSprite(*prim, look.sprite);
    prim->m_frameDelay = look.delay;
    prim->SetActIndex(row != nullptr ? 0 : kind, kActRange, 1);
    prim->InitParts();
}

void CTesEffect::EffectSpriteRing(char kind) {
    fx::FollowOwner(*this);
    if (m_stateCnt < 0 || m_stateCnt > kRingLastFrame) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, kSpriteRingPrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_duration = m_duration;
    prim->m_posOffset.y = 0.0f;
    prim->m_renderFlag = 5;
    prim->m_flags |= kActionColours;
    prim->m_frameDelay = 4;
    prim->m_isLoop = 0;
    const RingKind& ring = RingKindOf(kind);
    fx::SetSprite(*prim, ring.sprite);
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        const int spin = (m_stateCnt * 4 + k) * 45;
        layer.angle = static_cast<std::int16_t>(spin);
        layer.values[0] = 0.3f;
        layer.points[0] = C3dVector{CosDeg(spin) * kRingRadius, -5.0f, SinDeg(spin) * kRingRadius};
        layer.flags[0] = ring.look;
    }
    prim->InitParts();
}

void CTesEffect::EffectDigitalSpace(int id) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        if (CEffectPrim* prim = fx::Launch(*this, kLoopingSpritePrim)) {
            prim->m_duration = m_duration;
            if (id == kDigitalSpaceId) {
                fx::SetSprite(*prim, kDigitalSpace);
                prim->m_curAction = 0;
                prim->m_isLoop = 1;
                prim->m_frameDelay = 8;
                prim->m_renderFlag = 0x209;
                prim->m_flags |= kActionColours;
            }
        }
    }
    // One frame before the end effect and picture start again, until the owner goes.
    if (m_stateCnt == m_duration - 1) {
        m_stateCnt = 0;
        if (m_curPrim != nullptr) {
            m_curPrim->m_stateCnt = 0;
        }
    }
}

void CTesEffect::EffectForestmaidSprites(char kind) {
    fx::FollowOwner(*this);
    if (m_stateCnt < 0 || m_stateCnt > kGhostLastFrame) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, kGhostPrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_duration = m_duration;
    for (PrimScratch& ghost : prim->m_scratch) {
        ghost.tick = 0;
        ghost.kind = 1;
        ghost.points[0].x = 0.0f;
        ghost.points[0].y = 0.0f;
        ghost.points[2].x = 0.0f;
        ghost.points[2].y = 0.0f;
        ghost.points[3].x = 0.0f;
        ghost.points[3].y = 0.0f;
        ghost.angle = 0;
        ghost.tilt = 0;
        ghost.radius = 2.0f;
        for (int i = 0; i < 12; ++i) {
            ghost.values[i] = static_cast<float>(fx::Rand() % 360);
        }
        ghost.flags[0] = static_cast<std::uint8_t>(kind);
    }
    prim->m_curSize = 0.3f;
    prim->m_alpha = 0.0f;
    fx::SetSprite(*prim, FX_MONSTER_DIR "forestmaid");
    prim->m_frameDelay = 8;
    prim->m_renderFlag |= 0x200;
    prim->SetActIndex(0, kActRange, 1);
    prim->InitParts();
}

namespace fx {

void AddFlyingSpriteSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 806", SlotRocketPunch});
    bindings.push_back({"routine 935", SlotRocketPunchGreen});
    bindings.push_back({"routine 891", SlotFireballVolley});
    bindings.push_back({"routine 913", SlotFireballVolleyPale});
    bindings.push_back({"routine 363", SlotEventSprite});
    bindings.push_back({"routine 901", SlotSpriteRing});
    bindings.push_back({"routine 1240", SlotDigitalSpace});
    bindings.push_back({"routine 851", SlotForestmaidSprites});
}

} // namespace fx
