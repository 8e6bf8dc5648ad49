// Attacks, hits, sitting, standing and pick-ups of actors: one action record for the
// acting actor, with the pet's or the monster's line at the start of an attack.
#include <cstdint>
#include <cstdlib>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/notices/notice_packets.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// Builds an action record from a server message and hands it to the acting actor, which does the
// rest. OnActorAction takes split arguments, fills in missing motion times, may fall back to a
// ground skill as the source and may start talk. OnActorActionCell reads a raw packet that carries
// a cell, uses fixed motion times and does neither. Both drop a message with the ignored damage
// value before any other work.
constexpr std::int32_t kIgnoredDamage = -30000;
constexpr std::int32_t kDefaultMotion = 1440;
constexpr std::int32_t kCellAttackMotion = 432;
constexpr std::int32_t kCellDamageMotion = 288;
constexpr int kAttackPetEvent = 1;
constexpr int kPetTalkChance = 25;

// While this is null, numbers come from std::rand; SetActionRandomSource swaps in another source,
// and passing null brings std::rand back.
int (*g_actionRandomSource)() = nullptr;
int NextRandom() { return g_actionRandomSource != nullptr ? g_actionRandomSource() : std::rand(); }

std::int64_t AsArg(const void* pointer) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(pointer)); }

// The player for the own account id, else the world's actor.
CGameActor* FindSource(CGameMode& mode, std::int32_t id) {
    // The own id is answered by the mode itself, so the player is found even when there is no
    // world.
    if (id == g_gameState.m_accountId) {
        return mode.GetPlayer();
    }
    return mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(id) : nullptr;
}

void TalkAtAttackStart(CGameMode& mode, CGameActor& actor, std::int32_t sourceId) {
    if (sourceId != g_gameState.m_accountId) {
        ShowMonsterTalk(&actor, actor.GetDisplayJob(), 0, 0, static_cast<std::uint32_t>(sourceId));
        return;
    }
    const bool petInWorld = mode.GetWorld() != nullptr && mode.GetWorld()->FindActor(g_gameState.m_petId) != nullptr;
    // The remainder runs from 0 to 99, so 24 lets the pet act and 25 does not, a chance of 25 in
    // 100. With no pet in the world, no random number is drawn.
    if (!petInWorld || NextRandom() % 100 >= kPetTalkChance) {
        return;
    }
    const int hunger = CGameState::PercentToLevel(g_gameState.m_petHunger);
    const int intimacy = CGameState::PercentTenthsToLevel(g_gameState.m_petIntimacy);
    mode.SendMsg(MM_PET_ACT, g_gameState.GetShortTableEntry(g_gameState.m_petJob, kAttackPetEvent, hunger), 0, 0, 0);
    mode.SendMsg(MM_PET_ACT, g_gameState.GetGridValue(hunger, intimacy, kAttackPetEvent), 0, 0, 0);
}

} // namespace

void SetActionRandomSource(int (*source)()) { g_actionRandomSource = source; }

void OnActorAction(CGameMode& mode, const SPacketArgs& args) {
    const auto sourceId = static_cast<std::int32_t>(args[0].value);
    const auto targetId = static_cast<std::int32_t>(args[1].value);
    const auto damage = static_cast<std::int32_t>(args[5].value);
    if (damage == kIgnoredDamage) {
        return;
    }
    const auto action = static_cast<std::int32_t>(args[7].value);
    const auto attackMotion = static_cast<std::int32_t>(args[3].value);
    const auto damageMotion = static_cast<std::int32_t>(args[4].value);
    SActionRecord record{};
    record.damage = damage;
    record.secondDamage = static_cast<std::int32_t>(args[8].value);
    record.actionType = action;
    record.targetId = targetId;
    record.startTick = static_cast<std::int32_t>(args[2].value);
    record.hitCount = static_cast<std::int16_t>(args[6].value);
    // No source cell comes with this message, so -1 fills both coordinates.
    record.srcX = -1;
    record.srcY = -1;
    record.attackMotion = attackMotion != 0 ? attackMotion : kDefaultMotion;
    // A zero damage motion is kept for actions 0 and 4 and replaced for the others: action 8 with
    // 0 gets 1440, action 0 with 0 stays 0.
    record.damageMotion = damageMotion != 0 || action == 0 || action == 4 ? damageMotion : kDefaultMotion;
    record.blue = args[9].value != 0 ? 1 : 0;
    CGameActor* actor = FindSource(mode, sourceId);
    if (actor == nullptr && mode.GetWorld() != nullptr) {
        actor = mode.GetWorld()->FindGroundSkill(sourceId);
    }
    if (actor == nullptr) {
        return;
    }
    // Tested before the action is sent, while the actor still holds its earlier state and target.
    // Repeating an action on the same target therefore starts no new talk.
    if (actor->m_state == 0 && actor->m_targetId != targetId && action != 1 && action != 2 && action != 3) {
        TalkAtAttackStart(mode, *actor, sourceId);
    }
    // The record lives on this stack frame, so its address is good only for the duration of the
    // call.
    actor->SendMsg(nullptr, AM_ACTION, AsArg(&record), 0, 0, 0);
}

void OnActorActionCell(CGameMode& mode, CPacketReader& packet, int) {
    const std::int32_t damage = packet.I16(18);
    if (damage == kIgnoredDamage) {
        return;
    }
    // Value initialisation leaves the second damage and the blue mark at zero, since this packet
    // form sets neither.
    SActionRecord record{};
    record.damage = damage;
    record.actionType = packet.U8(22);
    record.targetId = packet.I32(6);
    record.startTick = packet.I32(10);
    record.hitCount = packet.I16(20);
    record.srcX = packet.I16(14);
    record.srcY = packet.I16(16);
    record.attackMotion = kCellAttackMotion;
    record.damageMotion = kCellDamageMotion;
    if (CGameActor* actor = FindSource(mode, packet.I32(2))) {
        actor->SendMsg(nullptr, AM_ACTION, AsArg(&record), 0, 0, 0);
    }
}
