// Skill damage notices: the skill-hit record to the acting actor, the shout or the
// monster's skill motion, and the newer form's visuals on source and target.
#include <cstdint>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/services/skill_services.h"
#include "packets/skills/skill_packets.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// Handles three packet forms of skill damage with one path. LayoutOf picks the field offsets,
// BuildRecord reads the packet into one common record, Deliver hands that to the source and
// reports who it was, and ShoutOrMotion finishes. The 0x1DE form does more: it can drop the notice
// at the start, and between delivery and shout it looks after the effects on source and target.
constexpr WORD kDamageShort = 0x115;
constexpr WORD kDamageWide = 0x1DE;
constexpr int kDroppedAtSelf = 2242;

// Where the fields after the common head lie in each form.
struct SDamageLayout {
    WORD id;
    // True when damage takes four bytes instead of two.
    bool wideDamage;
    std::size_t cell; // 0: no cell
    std::size_t damage, level, hits, action;
};
// Form 0x115 inserts a cell of two 16-bit values at 24, which moves damage from 24 to 28 and the
// later fields by four as well. Form 0x1DE widens damage by two bytes, so level moves from 26 to
// 28.
constexpr SDamageLayout kLayouts[] = {
    {0x114, false, 0, 24, 26, 28, 30},
    {0x115, false, 24, 28, 30, 32, 34},
    {0x1DE, true, 0, 24, 28, 30, 32},
};

// An unlisted id gets the 0x114 layout. The reference points into the static table, so it stays
// valid after the call.
const SDamageLayout& LayoutOf(WORD id) {
    for (const SDamageLayout& layout : kLayouts) {
        if (layout.id == id) {
            return layout;
        }
    }
    return kLayouts[0];
}

SSkillHitRecord BuildRecord(const CPacketReader& packet, const SDamageLayout& at) {
    SSkillHitRecord record{};
    record.skillId = packet.U16(2);
    // Both widths are read as signed, so a negative 16-bit damage stays negative in the record.
    record.damage = at.wideDamage ? packet.I32(at.damage) : packet.I16(at.damage);
    record.resultType = packet.U8(at.action);
    record.targetId = static_cast<std::int32_t>(packet.U32(8));
    record.startTick = static_cast<std::int32_t>(packet.U32(12));
    record.level = packet.I16(at.level);
    record.hitCount = packet.I16(at.hits);
    // Forms without a cell report -1, -1.
    record.srcX = at.cell != 0 ? packet.I16(at.cell) : -1;
    record.srcY = at.cell != 0 ? packet.I16(at.cell + 2) : -1;
    record.attackMotion = packet.I32(16);
    record.damageMotion = packet.I32(20);
    return record;
}

// The source of the record: the player, an actor found by id, or a ground skill.
struct SSource {
    // Stays null when a ground skill took the record, so null does not mean that nobody received
    // it.
    CGameActor* actor = nullptr;
    bool foundById = false;
};

// Tries the player first, then the actors, then the ground skills, and sends the record to the
// first match. If the id is the player's own but there is no player object, the search goes on
// with the actors. The record belongs to the caller, and its address holds only while
// OnSkillDamage is running.
SSource Deliver(CGameMode& mode, std::uint32_t sourceId, const SSkillHitRecord& record) {
    SSource source;
    CWorld* world = mode.GetWorld();
    if (world == nullptr) {
        return source;
    }
    const auto arg = reinterpret_cast<std::intptr_t>(&record);
    if (static_cast<std::int32_t>(sourceId) == g_gameState.m_accountId && world->player != nullptr) {
        source.actor = world->player;
    } else if (CGameActor* actor = world->FindActor(static_cast<int>(sourceId))) {
        source.actor = actor;
        source.foundById = true;
    } else if (CSkill* ground = world->FindGroundSkill(static_cast<int>(sourceId))) {
        ground->SendMsg(nullptr, AM_SKILL_HIT, arg, 0, 0, 0);
        return source;
    }
    if (source.actor != nullptr) {
        source.actor->SendMsg(nullptr, AM_SKILL_HIT, arg, 0, 0, 0);
    }
    return source;
}

// Sources that are not monsters shout; monsters play their skill motion instead, except in form
// 0x115.
void ShoutOrMotion(CGameMode& mode, const SSource& source, const SSkillHitRecord& record, WORD id) {
    if (!g_gameState.IsMonsterActor(source.actor)) {
        // The two older forms shout even without an actor, for instance when a ground skill was
        // the source. Form 0x1DE stays silent then.
        if (source.actor != nullptr || id != kDamageWide) {
            mode.SendMsg(MM_SKILL_SHOUT, record.skillId, reinterpret_cast<std::intptr_t>(source.actor), record.level,
                         0);
        }
        return;
    }
    // foundById is set only together with an actor, so it also guards the dereference below.
    if (id != kDamageShort && source.foundById) {
        PlayMonsterSkillMotion(*source.actor, record.skillId);
    }
}

void Launch(CGameActor* actor, int effectId) {
    if (actor != nullptr) {
        actor->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// "effect\폭염룡.wav"
constexpr const char* kBlazeSound = "effect\\\xC6\xF8\xBF\xB0\xB7\xE6.wav";

// soundFirst decides whether the sound comes before or after the effects. Skill 2238 plays its
// sound and then launches 146, while 2259 launches 583 and 49 and then plays its sound.
struct STargetVisual {
    int skillId;
    bool soundFirst;
    const char* sound; // null: none
    int effects[2];    // 0: none
};
constexpr STargetVisual kTargetVisuals[] = {
    {731, false, kBlazeSound, {587, 0}},
    {2008, false, kBlazeSound, {587, 0}},
    {2238, true, "effect\\hunter_shockwavetrap.wav", {146, 0}},
    {2239, false, "effect\\hunter_landmine.wav", {585, 0}},
    {2253, false, kBlazeSound, {583, 0}},
    {2254, false, "effect\\ef_icelance.wav", {135, 0}},
    {2259, false, kBlazeSound, {583, 49}},
    {2261, false, kBlazeSound, {585, 0}},
    {2304, false, nullptr, {183, 0}},
    {2481, true, kBlazeSound, {901, 0}},
    {5004, false, kBlazeSound, {1041, 0}},
};

// Needs both actors, as some cases use the source without a test; OnSkillDamage calls it only when
// both were found.
void PairVisuals(int skillId, CGameActor* source, CGameActor* target) {
    switch (skillId) {
    case 662:
        // A hit by the actor on itself shows no effect.
        if (source != target) {
            Launch(target, 372);
        }
        break;
    case 708:
    case 2213:
        Launch(target, 92);
        source->SetState(7, 1);
        break;
    case 2003:
        source->SetState(2, 1);
        Launch(target, 183);
        break;
    case 2454:
        Launch(source, 886);
        Launch(target, 886);
        Launch(target, 894);
        Launch(target, 930);
        break;
    default: break;
    }
}

void TargetVisuals(const SSkillHitRecord& record, CGameActor* target) {
    if (record.skillId == 141) {
        // Skill 141 shows its effect only at level -1, which the signed 16-bit read yields for the
        // bytes FF FF. Other levels show nothing, and the table is not searched.
        if (record.level == -1) {
            Launch(target, 129);
        }
        return;
    }
    for (const STargetVisual& row : kTargetVisuals) {
        if (row.skillId != record.skillId) {
            continue;
        }
        if (row.soundFirst && row.sound != nullptr) {
            PlaySkillSound(row.sound);
        }
        for (int effect : row.effects) {
            if (effect != 0) {
                Launch(target, effect);
            }
        }
        if (!row.soundFirst && row.sound != nullptr) {
            PlaySkillSound(row.sound);
        }
        return;
    }
}

} // namespace

void OnSkillDamage(CGameMode& mode, CPacketReader& packet, int) {
    const WORD id = packet.Id();
    const SDamageLayout& at = LayoutOf(id);
    const SSkillHitRecord record = BuildRecord(packet, at);
    const std::uint32_t sourceId = packet.U32(4);
    // The two older forms end here, without a target lookup or effects.
    if (id != kDamageWide) {
        const SSource source = Deliver(mode, sourceId, record);
        ShoutOrMotion(mode, source, record, id);
        return;
    }
    const bool atSelf = record.targetId == g_gameState.m_accountId;
    // Leaves before Deliver, so the source does not get the record either and no shout follows.
    if (record.skillId == kDroppedAtSelf && atSelf) {
        return;
    }
    CWorld* world = mode.GetWorld();
    CGameActor* target = nullptr;
    if (world != nullptr) {
        // The player's own id leads to world->player and other ids to the actor search. The cast
        // gives both branches the same pointer type.
        target = atSelf ? static_cast<CGameActor*>(world->player) : world->FindActor(record.targetId);
    }
    const SSource source = Deliver(mode, sourceId, record);
    if (source.actor != nullptr && target != nullptr) {
        PairVisuals(record.skillId, source.actor, target);
    }
    // The effect doubles as the marker: while the source still has 726, further hits neither
    // launch it again nor set the state. No target is needed.
    if (source.actor != nullptr && record.skillId == 2203 && !source.actor->HasEffect(726)) {
        Launch(source.actor, 726);
        source.actor->SetState(7, 1);
    }
    if (target != nullptr) {
        TargetVisuals(record, target);
    }
    ShoutOrMotion(mode, source, record, id);
}
