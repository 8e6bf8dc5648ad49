// Sprites instead of textures: fists that fly from the owner to the target with their
// after-images, festive sprites on the owner, a ring of sprites, a looping space picture
// and ghostly figures whose angles wander.
#include <algorithm>
#include <array>
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

// Launches sprite primitives for skill effects and gives them their sprite file, action, timing
// and flags. Both fist routines share LaunchFist for flight and fading and FinishFist for the
// sprite, and the green one changes colour and alpha in between. The other routines call
// FollowOwner first and then launch only on early frames. Where a sprite's parts are set up,
// InitParts comes last, after the file and any action are chosen. The space picture alone is
// remembered in m_curPrim, because its counter has to be rewound later.
#define FX_MONSTER_FOLDER "\xB8\xF3\xBD\xBA\xC5\xCD\\" // "몬스터\"

constexpr int kSpritePrim = 5;
constexpr int kRingSpritePrim = 167;
constexpr int kGroundSpritePrim = 168;
constexpr int kWanderSpritePrim = 152;
constexpr int kPunchLife = 20;
constexpr int kPunchLastFrame = 6;
constexpr std::uint32_t kEndsAtTarget = 0x100;
constexpr std::uint32_t kActionColours = 0x200;
// Has the same value as kActionColours but belongs to m_renderFlag, while that one belongs to
// m_flags; they can't be exchanged.
constexpr int kSpriteLayerFlag = 0x200;
// The fist's action by the quadrant of the facing rule.
constexpr std::array<int, 4> kPunchQuadrants = {0, 6, 4, 2};
constexpr const char* kPunchSprite = FX_SPRITE_DIR "\xB3\xB2_\xB7\xCE\xC4\xCF\xC6\xAE\xC6\xDD\xC4\xA1"; // "남_로켓트펀치"

constexpr int kDigitalSpaceId = 1240;

// A festive sprite by kind: its file, motion delay and whether the kind is the action.
struct EventSprite {
    int kind;
    const char* sprite;
    int delay;
};
constexpr EventSprite kEventSprites[] = {
    {2, FX_SPRITE_DIR "05heartday", 4},
    {3, FX_SPRITE_DIR "fast", 4},
    {4, FX_SPRITE_DIR "ts2effect", 4},
};
constexpr EventSprite kHeartSprite{-1, FX_SPRITE_DIR "heartday", 2};
constexpr int kAddedRenderKind = 4;

// Kind 9 gives 0, kind 10 gives 1 and the rest give 4, including kind 20, which differs by its
// sprite file.
std::uint8_t RingShape(int kind) { return static_cast<std::uint8_t>(kind == 9 ? 0 : kind == 10 ? 1 : 4); }

// One fist: sent at the target over its life, turned to face it, its action by the view.
CEffectPrim* LaunchFist(CTesEffect& effect) {
    CEffectPrim* p = fx::Launch(effect, kSpritePrim);
    if (p == nullptr) {
        return nullptr;
    }
    // Must be set before m_dist is worked out, which divides by it.
    p->m_duration = kPunchLife;
    p->m_flags |= kEndsAtTarget;
    p->m_posOffset = C3dVector{0.0f, -15.0f, 0.0f};
    p->LookAt(effect.m_targetPos.x, effect.m_targetPos.z);
    // CEffectPrim has an m_angle of its own that hides the one in CRenderObject, so the base field
    // is named in full. The reference writes through to it.
    float& dir = p->CRenderObject::m_angle;
    // Taken before the wrap below, so it negates the raw angle: for -90 the primitive's angle
    // becomes 90 and the base field 270.
    p->m_angle = -dir;
    if (dir < 0.0f) {
        dir += 360.0f;
    }
    // Step per frame that covers the whole distance in one life: 100 units over 20 frames give -5.
    p->m_dist = -(p->DistanceTo(effect.m_targetPos.x, effect.m_targetPos.z) / static_cast<float>(p->m_duration));
    fx::Yaw(*p, p->m_angle);
    p->m_curSize = 1.0f;
    p->m_frameDelay = 1;
    // The first fist gets the action colours, and the later ones are fading after-images: frames
    // 2, 4 and 6 give alpha 60, 40 and 20.
    if (effect.m_stateCnt == 0) {
        p->m_flags |= kActionColours;
    } else {
        p->m_alpha = static_cast<float>((8 - effect.m_stateCnt) * 10);
    }
    return p;
}

void FinishFist(CTesEffect& effect, CEffectPrim& p) {
    fx::SetSprite(p, kPunchSprite);
    p.SetActIndex(fx::FacingAct(effect, kPunchQuadrants), 16, 1);
    p.InitParts();
}

// Lets a fist start on frames 0, 2, 4 and 6.
bool FistFrame(const CTesEffect& effect) {
    return effect.m_stateCnt <= kPunchLastFrame && effect.m_stateCnt % 2 == 0;
}

// Compares addresses only and never reads the primitive, so it can be asked about a pointer whose
// primitive has already left the list.
bool HoldsPrim(const CTesEffect& effect, const CEffectPrim* prim) {
    return prim != nullptr && std::find(effect.m_primList.begin(), effect.m_primList.end(), prim) !=
                                  effect.m_primList.end();
}

// Turns a member function into a plain function of the slot type at compile time. The call's
// arguments are ignored here; KindSlot passes argument 0 on as the kind.
template <void (CTesEffect::*Routine)()> bool PlainSlot(CTesEffect& e, const EffectCall&) {
    (e.*Routine)();
    return true;
}
template <void (CTesEffect::*Routine)(char)> bool KindSlot(CTesEffect& e, const EffectCall& c) {
    (e.*Routine)(static_cast<char>(fx::CharArg(c, 0)));
    return true;
}
bool SlotDigitalSpace(CTesEffect& e, const EffectCall& c) {
    e.EffectDigitalSpace(fx::CallInt(c));
    return true;
}

} // namespace

void CTesEffect::EffectRocketPunch() {
    if (!FistFrame(*this)) {
        return;
    }
    if (CEffectPrim* p = LaunchFist(*this)) {
        FinishFist(*this, *p);
    }
}

void CTesEffect::EffectRocketPunchGreen() {
    if (!FistFrame(*this)) {
        return;
    }
    CEffectPrim* p = LaunchFist(*this);
    if (p == nullptr) {
        return;
    }
    p->m_red = 105;
    p->m_green = 255;
    p->m_blue = 105;
    // Replaces the alpha from LaunchFist, so it has to follow that call: frame 2 gives 120 here
    // instead of 60.
    p->m_alpha = static_cast<float>((5 - m_stateCnt) * 40);
    FinishFist(*this, *p);
}

void CTesEffect::EffectEventSprite(char kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, "effect\\heartday.wav");
    CEffectPrim* p = fx::Launch(*this, kSpritePrim);
    if (p == nullptr) {
        return;
    }
    p->m_flags |= kActionColours;
    p->m_duration = m_duration;
    p->m_posOffset.y = 0.0f;
    p->m_isLoop = 0;
    // Starts from the heart row, which stays chosen when no kind matches. The kinds in the table
    // differ, so at most one row replaces it.
    const EventSprite* row = &kHeartSprite;
    for (const EventSprite& each : kEventSprites) {
        row = each.kind == kind ? &each : row;
    }
    if (kind == kAddedRenderKind) {
        p->m_renderFlag |= kSpriteLayerFlag;
    }
    p->m_frameDelay = row->delay;
    fx::SetSprite(*p, row->sprite);
    // Only the heart sprite uses the kind as its action: kind 1 plays action 1 of heartday, while
    // kind 3 plays action 0 of its own file.
    p->SetActIndex(row == &kHeartSprite ? kind : 0, 16, 1);
    p->InitParts();
}

void CTesEffect::EffectSpriteRing(char kind) {
    fx::FollowOwner(*this);
    // Launches on frames 0 and 1, because each primitive carries only half of the ring.
    if (m_stateCnt > 1) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, kRingSpritePrim);
    if (p == nullptr) {
        return;
    }
    p->m_duration = m_duration;
    p->m_posOffset.y = 0.0f;
    p->m_renderFlag = 5;
    p->m_flags |= kActionColours;
    p->m_frameDelay = 4;
    p->m_isLoop = 0;
    fx::SetSprite(*p, kind == 20 ? FX_SPRITE_DIR "m_ef05" : FX_SPRITE_DIR "m_ef03");
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        layer.kind = 1;
        // Frame 0 gives 0, 45, 90 and 135 degrees, frame 1 gives 180 to 315, which closes a ring
        // of eight. The offset below reads this angle, so it must be set first.
        layer.angle = static_cast<std::int16_t>((m_stateCnt * 4 + k) * 45);
        layer.values[0] = 0.3f;
        layer.points[0] = C3dVector{CosDeg(layer.angle) * 5.0f, -5.0f, SinDeg(layer.angle) * 5.0f};
        layer.flags[0] = RingShape(kind);
    }
    p->InitParts();
}

void CTesEffect::EffectDigitalSpace(int id) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        CEffectPrim* p = fx::Launch(*this, kGroundSpritePrim);
        // Stored even when the launch failed; HoldsPrim turns a null away later.
        m_curPrim = p;
        if (p != nullptr) {
            p->m_duration = m_duration;
            if (id == kDigitalSpaceId) {
                fx::SetSprite(*p, FX_SPRITE_DIR "digital_space\\digital_space");
                p->m_curAction = 0;
                p->m_isLoop = 1;
                p->m_frameDelay = 8;
                // Assigned, not added, so it replaces the earlier flags; the value already
                // contains the kSpriteLayerFlag bit.
                p->m_renderFlag = 0x209;
                p->m_flags |= kActionColours;
            }
        }
    }
    // One frame before the end both start over, so the picture runs while the owner stays.
    if (m_stateCnt == m_duration - 1) {
        m_stateCnt = 0;
        if (HoldsPrim(*this, m_curPrim)) {
            m_curPrim->m_stateCnt = 0;
        }
    }
}

void CTesEffect::EffectForestmaidSprites(char kind) {
    fx::FollowOwner(*this);
    // Frames 0 to 9 each launch one more primitive, so the figures build up over ten frames.
    if (m_stateCnt > 9) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, kWanderSpritePrim);
    if (p == nullptr) {
        return;
    }
    p->m_duration = m_duration;
    for (PrimScratch& layer : p->m_scratch) {
        layer.tick = 0;
        layer.kind = 1;
        layer.points[0].x = layer.points[0].y = 0.0f;
        layer.points[2].x = layer.points[2].y = 0.0f;
        layer.points[3].x = layer.points[3].y = 0.0f;
        layer.angle = 0;
        layer.tilt = 0;
        layer.radius = 2.0f;
        // Twelve random start angles per layer, so the figures don't wander in step.
        for (int i = 0; i < 12; ++i) {
            layer.values[i] = static_cast<float>(fx::Rand() % 360);
        }
        layer.flags[0] = static_cast<std::uint8_t>(kind);
    }
    p->m_curSize = 0.3f;
    p->m_alpha = 0.0f;
    fx::SetSprite(*p, FX_MONSTER_FOLDER "forestmaid");
    p->m_frameDelay = 8;
    p->m_renderFlag |= kSpriteLayerFlag;
    p->SetActIndex(0, 16, 1);
    p->InitParts();
}

namespace fx {

// Appends one binding per routine. Routines with neither argument nor kind go through PlainSlot,
// those with a kind through KindSlot, and the space picture has its own slot because it takes an
// int.
void AddFlyingSpriteSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 806", PlainSlot<&CTesEffect::EffectRocketPunch>});
    bindings.push_back({"routine 935", PlainSlot<&CTesEffect::EffectRocketPunchGreen>});
    bindings.push_back({"routine 363", KindSlot<&CTesEffect::EffectEventSprite>});
    bindings.push_back({"routine 901", KindSlot<&CTesEffect::EffectSpriteRing>});
    bindings.push_back({"routine 1240", SlotDigitalSpace});
    bindings.push_back({"routine 851", KindSlot<&CTesEffect::EffectForestmaidSprites>});
}

} // namespace fx
