// Guard, wing, magic-ring and beam routines: single primitives hung on the owner. A
// guard plane turned to its facing, a pair of wings, a magic ring of four quarter bands
// and a beam from the owner to the actor whose id the effect carries. Each follows its
// owner on every call.
#include <cstdint>
#include <cstdlib>

#include "actors/game_actor.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "world/world.h"

namespace {

// ---- Guard planes (primitive 61) ----

struct GuardPlane {
    const char* glow;
    const char* wave;
    float maxHeight;
};

constexpr GuardPlane kAegisGuard = {"effect\\guardK2.tga", "effect\\aegis_guard.wav", 7.8f};
constexpr GuardPlane kMaximizeAura = {"effect\\a01.bmp", "effect\\black_maximize_power_sword_bic.wav", 10.0f};
constexpr float kGuardScale = 11.0f;
constexpr std::uint8_t kTurningPlane = 1;

// The guard's kinds that reach the plane; any other kind leaves it at 0.
bool GuardPassesKind(int kind) { return kind >= 2 && kind <= 5; }

void LaunchGuardPlane(CTesEffect& effect, const char* texture, const GuardPlane& plane, std::uint8_t mode) {
    fx::SoundAtEffect(effect, plane.wave);
    CEffectPrim* prim = fx::LaunchStandard(effect, 61, texture);
    if (prim == nullptr) {
        return;
    }
    fx::FillTextures(*prim, {texture, plane.glow});
    prim->m_curSize = kGuardScale;
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.height = plane.maxHeight;
    layer.alpha = 0;
    layer.radius = 1.0f;
    layer.values[0] = 0.0f;
    layer.flags[0] = mode;
    fx::SwitchOffLayers(*prim, 1);
}

// ---- Wings (primitive 76) ----

constexpr float kWingScale = 4.0f;
constexpr float kWingLength = 10.0f;
constexpr float kWingRadius = 2.0f;
constexpr float kWingHeight = -8.0f;
constexpr std::int16_t kWingAlpha = 200;

// ---- Magic rings (primitive 75) ----

struct MagicRing {
    const char* texture;
    float scale;
    float maxHeight;
    std::uint8_t mode;
};

constexpr MagicRing kGreenRing = {"effect\\magic_green.tga", 9.0f, 2.0f, 0};
constexpr MagicRing kBlueRing = {"effect\\magic_blue.tga", 4.0f, 1.5f, 0};
constexpr MagicRing kBlueRingStart = {"effect\\magic_blue.tga", 4.0f, 0.0f, 1};
constexpr int kGreenRingFrame = 5;
constexpr int kBlueRingCaseFrame = 15;

// Four quarter bands a quarter turn apart, starting at `angle`.
void LaunchMagicRing(CTesEffect& effect, const MagicRing& ring, int angle) {
    CEffectPrim* prim = fx::LaunchStandard(effect, 75, ring.texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = ring.scale;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.tick = 0;
        layer.alpha = 0;
        layer.radius = 2.0f;
        layer.values[0] = 1.0f;
        layer.angle = static_cast<std::int16_t>(angle + 90 * k);
        layer.height = ring.maxHeight;
        layer.flags[0] = ring.mode;
    }
}

// ---- Target beams (primitive 38) ----

struct BeamLook {
    std::int16_t alpha;
    float maxHeight;
    float pulse;
};

constexpr const char* kBeamTexture = "effect\\alpha_center.tga";
constexpr const char* kCloudBeamTexture = "effect\\cloud11.tga";
constexpr BeamLook kNarrowBeam = {0, 0.2f, 2.0f};
constexpr BeamLook kWideBeam = {0, 0.7f, 3.0f};
constexpr BeamLook kCloudBeam = {45, 0.4f, 0.0f};
constexpr BeamLook kSwayingCloudBeam = {45, 0.4f, 4.0f};
constexpr int kSwayingCloudKind = 2;

// The actor an id names: the world's player for the player's own id, else the world's
// actor of that id; null for an id of 0 or less and for an id nobody has.
const CGameActor* BeamTarget(std::int32_t id) {
    const CWorld* world = fx::World();
    if (id <= 0 || world == nullptr) {
        return nullptr;
    }
    return world->GetGameActor(id);
}

void LaunchTargetBeam(CTesEffect& effect, const char* texture, const BeamLook& look) {
    CEffectPrim* prim = fx::LaunchStandard(effect, 38, texture);
    if (prim == nullptr) {
        return;
    }
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = 0.0f;
    layer.alpha = look.alpha;
    layer.height = look.maxHeight;
    layer.values[4] = look.pulse;
    layer.points[1] = effect.m_pos;
    // The target's id keeps all its bits: the slot is copied as it is and read back
    // through the id slot, so ids past what a float counts exactly still match.
    layer.values[0] = effect.m_targetPos.y;
    if (const CGameActor* target = BeamTarget(ActorIdFromSlot(effect.m_targetPos.y))) {
        layer.points[3] = target->m_pos;
    } else {
        layer.kind = 0;
    }
    fx::SwitchOffLayers(*prim, 1);
}

// ---- Arguments of the dispatch's calls ----

int IntArg(const EffectCall& call, std::size_t i) { return std::atoi(fx::TextArg(call, i)); }

bool SlotAegisGuard(CTesEffect& e, const EffectCall& c) {
    e.EffectAegisGuard(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}
bool SlotMaximizeAura(CTesEffect& e, const EffectCall& c) {
    e.EffectMaximizeAura(fx::TextArg(c, 0));
    return true;
}
bool SlotWings(CTesEffect& e, const EffectCall& c) {
    e.EffectWings(fx::TextArg(c, 0));
    return true;
}
// The entries ignore the rings' results.
bool SlotGreenMagicRing(CTesEffect& e, const EffectCall& c) {
    e.EffectGreenMagicRing(IntArg(c, 0));
    return true;
}
// The entry of 590 calls its ring on frame 15 only.
bool SlotBlueMagicRing(CTesEffect& e, const EffectCall& c) {
    if (fx::AtFrame(e, kBlueRingCaseFrame)) {
        e.EffectBlueMagicRing(IntArg(c, 0));
    }
    return true;
}
bool SlotBlueMagicRingStart(CTesEffect& e, const EffectCall& c) {
    e.EffectBlueMagicRingStart(IntArg(c, 0));
    return true;
}
bool SlotTargetBeam(CTesEffect& e, const EffectCall&) {
    e.EffectTargetBeam();
    return true;
}
bool SlotTargetBeamWide(CTesEffect& e, const EffectCall&) {
    e.EffectTargetBeamWide();
    return true;
}
bool SlotTargetCloudBeam(CTesEffect& e, const EffectCall& c) {
    e.EffectTargetCloudBeam(IntArg(c, 0));
    return true;
}

} // namespace

void CTesEffect::EffectAegisGuard(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchGuardPlane(*this, texture, kAegisGuard, static_cast<std::uint8_t>(GuardPassesKind(kind) ? kind : 0));
    }
}

void CTesEffect::EffectMaximizeAura(const char* texture) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchGuardPlane(*this, texture, kMaximizeAura, kTurningPlane);
    }
}

void CTesEffect::EffectWings(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 76, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = kWingScale;
    for (int k = 0; k < 2; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.tick = 0;
        layer.height = kWingLength;
        layer.radius = kWingRadius;
        layer.values[0] = kWingHeight;
        layer.angle = 0;
        layer.arc = 0;
        layer.alpha = kWingAlpha;
        layer.tilt = 0;
    }
    fx::SwitchOffLayers(*prim, 2);
}

bool CTesEffect::EffectGreenMagicRing(int angle) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, kGreenRingFrame)) {
        LaunchMagicRing(*this, kGreenRing, angle);
    }
    // The call with angle 0 advances the animation once per step.
    return angle == 0 ? ProcessStrAnim(0.0f, -80.0f, 0.0f) : true;
}

bool CTesEffect::EffectBlueMagicRing(int angle) {
    fx::FollowOwner(*this);
    LaunchMagicRing(*this, kBlueRing, angle);
    return true;
}

bool CTesEffect::EffectBlueMagicRingStart(int angle) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchMagicRing(*this, kBlueRingStart, angle);
    }
    return true;
}

void CTesEffect::EffectTargetBeam() {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchTargetBeam(*this, kBeamTexture, kNarrowBeam);
    }
}

void CTesEffect::EffectTargetBeamWide() {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchTargetBeam(*this, kBeamTexture, kWideBeam);
    }
}

void CTesEffect::EffectTargetCloudBeam(int kind) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchTargetBeam(*this, kCloudBeamTexture, kind == kSwayingCloudKind ? kSwayingCloudBeam : kCloudBeam);
    }
}

namespace fx {

void AddGuardBeamSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 336", SlotAegisGuard});
    bindings.push_back({"routine 496", SlotMaximizeAura});
    bindings.push_back({"routine 345", SlotWings});
    bindings.push_back({"routine 337", SlotGreenMagicRing});
    bindings.push_back({"routine 590", SlotBlueMagicRing});
    bindings.push_back({"routine 444", SlotBlueMagicRingStart});
    bindings.push_back({"routine 384", SlotTargetBeam});
    bindings.push_back({"routine 395", SlotTargetBeamWide});
    bindings.push_back({"routine 232", SlotTargetCloudBeam});
}

} // namespace fx
