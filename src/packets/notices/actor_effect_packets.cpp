// Effects on one actor: an effect by id (with the smoke emitter of 1021), a kind effect, an
// effect with a value, the entry effect flags, the spheres around an actor, the count
// effects, and the hit and spell points the player regains.
#include <cstdint>
#include <limits>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/particles/effect.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "packets/notices/effect_notice_packets.h"
#include "packets/services/actor_effects.h"
#include "packets/services/effect_notice_services.h"
#include "packets/social/party_list_ops.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// Turns effect packets into effects on a single actor and adds recovered hit or spell points to
// the player's totals. Each handler first resolves the actor from the id in the packet and does
// nothing to an actor it cannot find; the small tables then translate a kind, a display job or a
// reduced-effect map into an effect id. The two sphere handlers share SphereEffect but differ on
// repeats: the older one leaves a running sphere alone, the newer one removes and relaunches it.
// Both stop early while m_isEffectOn is 0.
constexpr int kSmokeEffect = 1021;
constexpr int kHomunculusMarkerEffect = 568;
constexpr int kOrbParticle = 1135;
constexpr int kDefaultSphere = 228;
constexpr std::int64_t kNumberKind = 114;
constexpr int kHpParam = 5;
constexpr int kSpParam = 7;

// The packet id is unsigned, so it is converted to the signed form in which the account id is
// compared.
bool IsOwnId(std::uint32_t id) { return static_cast<std::int32_t>(id) == g_gameState.m_accountId; }

bool IsHidden(const CGameActor& actor) {
    return CGameState::OptionBit1(actor.m_effectState) || CGameState::OptionBit2(actor.m_effectState);
}

// The player's own id is answered from world->player without a search by id; other ids go through
// FindActor. Null when there is no world.
CGameActor* PlayerOrListed(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    return IsOwnId(id) ? world->player : world->FindActor(static_cast<int>(id));
}

CGameActor* GameActor(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->GetGameActor(static_cast<int>(id)) : nullptr;
}

// The effect of a reduced-effects map in place of the usual one.
int ReducedEffect(int effectId) {
    switch (effectId) {
    case 90: return 1162;
    case 92: return 1163;
    case 95: return 1161;
    default: return effectId;
    }
}

int KindEffect(std::uint32_t kind) {
    constexpr int kEffects[] = {371, 158, 155, 154, -1, 305, 306, 338, 337, 582};
    // The kind is unsigned, so one upper check covers every bad value. Kind 2 gives 155; kind 4
    // and kinds from 10 on give -1, which the caller takes as no effect.
    return kind < std::size(kEffects) ? kEffects[kind] : -1;
}

// The sphere effect of a display job; `newer` for 0x1D0 (jobs 4215 and 4229 then use the
// particle effect 1135).
int SphereEffect(int job, bool newer) {
    switch (job) {
    case 4038: return 504;
    case 24:
    case 4228: return 629;
    case 4215:
    // Only the newer packet reaches the particle form, so with `newer` false the result is always
    // an effect that RemoveActorEffect and HasEffect can handle by id.
    case 4229: return newer ? kOrbParticle : 629;
    default: return kDefaultSphere;
    }
}

// The count travels in the x part of the effect's target vector; y and z stay 0.
void PointAtCount(CTesEffect* effect, int count) {
    PointEffectAt(effect, C3dVector{static_cast<float>(count), 0.0f, 0.0f});
}

// The orb particle is stopped through its owner's id, while the other spheres are taken off the
// actor itself, so the removal has to follow the way the sphere was launched.
void RemoveSphere(CGameActor& actor, int sphere) {
    if (sphere == kOrbParticle) {
        StopOwnedParticleEffect(actor.m_id, kOrbParticle);
    } else {
        RemoveActorEffect(actor, sphere);
    }
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is made in 64 bits because a signed 32-bit overflow would be undefined. For example,
    // 2147483600 + 100 gives 2147483700, which is cut to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(sum);
}

} // namespace

void OnActorEffect(CGameMode& mode, CPacketReader& packet, int) {
    CGameActor* actor = GameActor(mode, packet.U32(2));
    if (actor == nullptr) {
        return;
    }
    const int effectId = static_cast<int>(packet.U32(6));
    // The smoke emitter comes in addition to the effect: 1021 still goes on to LaunchActorEffect
    // below.
    if (effectId == kSmokeEffect) {
        LaunchSmokeEmitter(actor->m_pos);
    }
    LaunchActorEffect(*actor, g_gameState.m_reducedEffectMap != 0 ? ReducedEffect(effectId) : effectId);
    if (CGameState::IsHomunculusJob(actor->GetDisplayJob()) && effectId == kHomunculusMarkerEffect) {
        // The kind is raised first and the old marker effects are cleared before
        // ApplyMarkerEffect, so the new marker does not join the previous ones.
        ++actor->m_markerKind;
        actor->ClearMarkerEffects();
        actor->ApplyMarkerEffect();
    }
}

void OnActorKindEffect(CGameMode& mode, CPacketReader& packet, int) {
    CWorld* world = mode.GetWorld();
    CGameActor* actor = world != nullptr ? world->FindActor(static_cast<int>(packet.U32(2))) : nullptr;
    const int effectId = KindEffect(packet.U32(6));
    if (actor != nullptr && effectId != -1) {
        actor->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void OnActorValueEffect(CGameMode& mode, CPacketReader& packet, int) {
    const std::int32_t value = packet.I32(10);
    // The 32-bit value is widened to two halves by its sign: -5 is passed as 0xFFFFFFFB with an
    // upper half of 0xFFFFFFFF, and 5 as 5 with an upper half of 0.
    ShowActorValueEffect(mode, packet.U32(2), static_cast<int>(packet.U32(6)), static_cast<std::uint32_t>(value),
                         value < 0 ? 0xFFFFFFFFu : 0u);
}

void OnActorEffectFlags(CGameMode& mode, CPacketReader& packet, int) {
    ApplyEntryEffectFlags(mode, static_cast<int>(packet.U32(2)), packet.U32(6), static_cast<int>(packet.U32(10)),
                          packet.U32(14));
}

void OnActorSpheres(CGameMode& mode, CPacketReader& packet, int) {
    if (g_gameState.m_isEffectOn == 0) {
        return;
    }
    const std::uint32_t id = packet.U32(2);
    CGameActor* actor = PlayerOrListed(mode, id);
    if (actor == nullptr) {
        return;
    }
    const int sphere = SphereEffect(actor->GetDisplayJob(), false);
    if (IsHidden(*actor)) {
        RemoveActorEffect(*actor, sphere);
        return;
    }
    // The count is applied only at launch; a sphere that is already running is not launched a
    // second time.
    if (!actor->HasEffect(sphere) && id != 0) {
        PointAtCount(actor->LaunchEffect(sphere, 0.0f, 0.0f, 0.0f, 0.0f), packet.I16(6));
    }
}

void OnActorSpheresNew(CGameMode& mode, CPacketReader& packet, int) {
    if (g_gameState.m_isEffectOn == 0) {
        return;
    }
    const std::uint32_t id = packet.U32(2);
    CGameActor* actor = GameActor(mode, id);
    if (actor == nullptr) {
        return;
    }
    const int sphere = SphereEffect(actor->GetDisplayJob(), true);
    // Removing first makes a repeated packet replace the sphere, so the new count takes effect. An
    // id of 0 or a hidden actor ends after the removal with nothing launched.
    RemoveSphere(*actor, sphere);
    if (id == 0) {
        return;
    }
    if (IsHidden(*actor)) {
        RemoveSphere(*actor, sphere);
        return;
    }
    const int count = packet.I16(6);
    if (sphere == kOrbParticle) {
        // The particle takes its count by a restart after the launch, unlike the other spheres,
        // which take it through PointAtCount.
        if (CEffect* orbs = LaunchParticle(actor->m_id, kOrbParticle, actor->m_pos, 0, -1)) {
            RestartParticleWithCount(*orbs, count);
        }
        return;
    }
    PointAtCount(actor->LaunchEffect(sphere, 0.0f, 0.0f, 0.0f, 0.0f), count);
}

void OnActorCountEffect(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    CWorld* world = mode.GetWorld();
    CGameActor* actor = IsOwnId(id) ? (world != nullptr ? world->player : nullptr) : g_gameState.FindActor(id);
    if (actor != nullptr) {
        actor->SetLevelEffect(packet.I16(6), packet.I16(8));
    }
}

void OnRecovery(CGameMode& mode, CPacketReader& packet, int version) {
    const int param = packet.I16(2);
    // Version 0 carries a 16-bit amount and the other versions a 32-bit one, both signed and at
    // the same offset.
    const std::int32_t amount = version == 0 ? packet.I16(4) : packet.I32(4);
    // Each recovery notice stores the vitals anew.
    g_gameState.ReshuffleVitals();
    // Other parameters end here, after the vitals have been stored anew but before any total
    // changes.
    if (param != kHpParam && param != kSpParam) {
        return;
    }
    const bool hp = param == kHpParam;
    // A zero amount skips the store, yet the number and the effect below are still shown.
    if (amount != 0) {
        if (hp) {
            g_gameState.SetHp(SaturatingAdd(g_gameState.GetHp(), amount));
        } else {
            g_gameState.SetSp(SaturatingAdd(g_gameState.GetSp(), amount));
        }
    }
    CPlayer* player = mode.GetPlayer();
    if (player == nullptr) {
        return;
    }
    player->SendMsg(nullptr, AM_SHOW_NUMBER, amount, hp ? 0xFF00FF00 : 0xFF0000FF, kNumberKind, 0);
    player->LaunchEffect(hp ? 331 : 332, 0.0f, 0.0f, 0.0f, 0.0f);
}
