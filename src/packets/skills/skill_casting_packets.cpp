// The skill casting notice: the chat line of the player's or a party member's cast, the
// caster's casting state, effect and gauge, the target mark or the ground-target circle,
// and a few per-skill motions and effects.
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/ground_scope.h"
#include "actors/player.h"
#include "foundation/3d_vector.h"
#include "gamedata/skill_queries.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/dispatch/server_message.h"
#include "packets/services/skill_services.h"
#include "packets/skills/skill_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Starts a cast on screen from one packet. OnSkillCasting fills an SCast, looks up caster and
// target, and hands them to the helpers in a fixed order: chat line, casting state, effect and
// gauge, aim, special motion. A cast time of zero leaves early after the chat line and
// InstantCast. The caster must exist for anything to happen, while the target may be null.
constexpr DWORD kCastLineColour = 0x0000FFFF;
constexpr int kOwnCastKind = 15;
constexpr int kPartyCastKind = 16;
constexpr std::size_t kMaxLine = 255;
constexpr int kUnknownNameMsg = 1604;
constexpr int kPartyCasterMsg = 1612;
constexpr int kTargetMsg = 1624;
constexpr int kSkillMsg = 1625;
constexpr int kInstantSkill = 2564;
constexpr int kInstantEffect = 1140;
constexpr int kTargetMarkEffect = 60;
constexpr int kSignalSkill = 2217;
constexpr int kSignalEffects[] = {735, 737, 736, 738};
constexpr int kMercenaryObjectType = 9;
constexpr int kSpecialMotionAct = 96;

// A targetId of zero marks a cast at the ground, and only then are cellX and cellY used for
// aiming. The cast time is in milliseconds, as it is added to timeGetTime.
struct SCast {
    std::uint32_t casterId = 0;
    std::uint32_t targetId = 0;
    int cellX = 0;
    int cellY = 0;
    int skillId = 0;
    std::uint32_t property = 0;
    std::uint32_t castTime = 0;
    bool suppressNotice = false;
};

// Falls back to the text of message 1604 when the actor's name is empty.
std::string NameOr1604(CGameMode& mode, std::uint32_t id) {
    std::string name = mode.GetActorName(static_cast<int>(id));
    return name.empty() ? ServerMessageText(kUnknownNameMsg) : name;
}

// Joins up to three parts: the caster for a party member, the target if there is one, and the
// skill. The player's own cast leaves out the caster part and goes out as kind 15 instead of 16;
// casts by others add no line.
void ChatNotice(CGameMode& mode, const SCast& cast, CGameActor* caster, CGameActor* target) {
    // The caller has already turned away a null world and a null caster, so this cannot match two
    // nulls when there is no player.
    const bool isPlayer = caster == mode.GetWorld()->player;
    // The player is ruled out first, so an own cast is never announced as that of a party member.
    const bool isMember = !isPlayer && g_gameState.IsPartyMember(static_cast<std::int32_t>(cast.casterId), 1);
    if (!isPlayer && !isMember) {
        return;
    }
    std::string text;
    int kind = kOwnCastKind;
    if (isMember) {
        text += FormatServerMessage(kPartyCasterMsg, {NameOr1604(mode, cast.casterId)});
        kind = kPartyCastKind;
    }
    if (target != nullptr) {
        text += FormatServerMessage(kTargetMsg, {NameOr1604(mode, static_cast<std::uint32_t>(target->m_id))});
    }
    text += FormatServerMessage(kSkillMsg, {QuerySkillName(cast.skillId)});
    // The limit applies to the joined line, not to its separate parts.
    text = CutLine(text, kMaxLine);
    if (!text.empty()) {
        // The window gets a pointer into the local string, which is gone once this function
        // returns.
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kCastLineColour, kind, 0);
    }
}

void InstantCast(const SCast& cast, CGameActor& caster) {
    if (cast.skillId != kInstantSkill) {
        return;
    }
    // A new effect is launched only when the restart reports false.
    if (!RestartParticleEffect(caster.m_id, kInstantEffect)) {
        LaunchParticleEffect(caster.m_id, kInstantEffect, caster.m_pos);
    }
}

// Runs for casts that take time, except for skills 57 and 62. Particle effects are launched
// directly; other effects go to the caster as a message with the cast time divided by 16 and
// rounded down, so 1000 becomes 62. The gauge gets the full milliseconds.
void CastVisuals(CGameMode& mode, const SCast& cast, CGameActor& caster, int castEffect) {
    if (IsParticleEffectType(castEffect)) {
        LaunchParticleEffect(caster.m_id, castEffect, caster.m_pos);
    } else {
        caster.SendMsg(nullptr, AM_SHOW_CAST_EFFECT, castEffect, cast.castTime >> 4, 0, 0);
    }
    caster.SendMsg(nullptr, AM_SHOW_PROGRESS, cast.castTime, 0, 0, 0);
    switch (cast.skillId) {
    case 2032: caster.LaunchEffect(768, 0.0f, 0.0f, 0.0f, 0.0f); break;
    case 2206: caster.LaunchEffect(803, 0.0f, 0.0f, 0.0f, 0.0f); break;
    case 2464:
        PlaySkillSound("_heal_effect.wav");
        GiveEffectPosition(caster.LaunchEffect(216, 0.0f, 0.0f, 0.0f, 0.0f), &caster, caster.m_pos);
        break;
    default: break;
    }
    if (!g_gameState.IsMonsterActor(&caster)) {
        const bool named = cast.skillId == 334 || cast.skillId == 335;
        // Only 334 and 335 pass the target's id on with the shout; other skills send zero.
        mode.SendMsg(MM_SKILL_SHOUT, cast.skillId, reinterpret_cast<std::intptr_t>(&caster),
                     named ? static_cast<std::intptr_t>(cast.targetId) : 0, 0);
        return;
    }
    // The motion is tried for each monster cast reaching this point, and the speed is changed only
    // if it played and the skill is 193. Swapping the two tests would leave other skills without
    // their motion.
    if (PlayMonsterSkillMotion(caster, cast.skillId) && cast.skillId == 193) {
        // The division is done in integers before the conversion, so a cast time of 1000 gives
        // 3.0, not 3.33.
        SetActorMotionSpeed(caster, static_cast<float>(cast.castTime / 300));
    }
}

// True only when three things hold together: the target is of the listed jobs or object type 9,
// both map flags are zero, and the skill counts as friendly. The caster then keeps its target
// unset but still turns and shows the mark.
bool KeepsTargetUnset(const CGameMode& mode, const SCast& cast, CGameActor& target) {
    const bool friendlyKind =
        CGameState::IsJob6018To6052(target.GetDisplayJob()) || target.m_objectType == kMercenaryObjectType;
    const CWorld* world = mode.GetWorld();
    const bool rules = world->mapKindFlag1 == 0 && world->mapKindFlag2 == 0;
    return friendlyKind && rules && IsFriendlyTargetSkill(cast.skillId);
}

// Expects a target other than the caster, which OnSkillCasting checks. The mark is sent to the
// target, not the caster, with the same sixteenth of the cast time as the cast effect.
void AimAtTarget(CGameMode& mode, const SCast& cast, CGameActor& caster, CGameActor& target) {
    if (!KeepsTargetUnset(mode, cast, target)) {
        caster.SendMsg(nullptr, AM_SET_TARGET, cast.targetId, 0, 0, 0);
    }
    caster.LookAt(target.m_pos.x, target.m_pos.z);
    target.SendMsg(nullptr, AM_SHOW_CAST_CIRCLE, kTargetMarkEffect, cast.castTime >> 4, 0, 0);
    if (cast.skillId == 490) {
        mode.LaunchEffectBetween(539, &caster, &target, -1);
    } else if (cast.skillId == 2259) {
        GiveEffectPosition(caster.LaunchEffect(787, 0.0f, 0.0f, 0.0f, 0.0f), &caster, target.m_pos);
    }
}

void AimAtCell(CGameMode& mode, const SCast& cast, CGameActor& caster) {
    float x = 0.0f;
    float z = 0.0f;
    mode.CellToWorld(cast.cellX, cast.cellY, &x, &z);
    caster.LookAt(x, z);
    // The scope learns its owner, cell, end time and skill before it enters the world. The pointer
    // is then handed to the mode and not deleted here.
    auto* scope = new CGroundScope;
    scope->SendMsg(nullptr, AM_SET_OWNER, cast.casterId, 0, 0, 0);
    scope->SendMsg(nullptr, AM_LAUNCH_EFFECT, cast.cellX, cast.cellY, 0, 0);
    // This is a point in time, not a length: at tick 50000 a cast of 2000 gives 52000.
    scope->SendMsg(nullptr, AM_SET_VALUE, static_cast<DWORD>(timeGetTime() + cast.castTime), 0, 0, 0);
    scope->SendMsg(nullptr, AM_SET_CONTENT, cast.skillId, 0, 0, 0);
    mode.AddToWorld(scope);
}

// Skill 268 plays a timed motion that lasts one second beyond the cast, so a cast of 2000 gives
// 3000. The other listed skills pass zero for both the timed flag and the duration.
void SpecialMotion(const SCast& cast, CGameActor& caster) {
    const auto play = [&](int timed, DWORD duration) {
        caster.PlaySpecialMotion(kSpecialMotionAct, 0, 0, kSpecialMotionAct, 0, timed, duration, 0);
    };
    switch (cast.skillId) {
    case 401:
        play(0, 0);
        caster.LaunchEffect(402, 0.0f, 0.0f, 0.0f, 0.0f);
        break;
    case 261:
    case 1015: play(0, 0); break;
    case 268: play(1, cast.castTime + 1000); break;
    default: break;
    }
}

} // namespace

void OnSkillCasting(CGameMode& mode, CPacketReader& packet, int version) {
    SCast cast;
    cast.casterId = packet.U32(2);
    cast.targetId = packet.U32(6);
    cast.cellX = packet.I16(10);
    cast.cellY = packet.I16(12);
    cast.skillId = packet.U16(14);
    cast.property = packet.U32(16);
    cast.castTime = packet.U32(20);
    // The flag byte is read only for version 1; the short circuit keeps other versions from
    // reading at offset 24. It silences the chat line and nothing else.
    cast.suppressNotice = version == 1 && packet.U8(24) != 0;
    CWorld* world = mode.GetWorld();
    CGameActor* caster = FindSkillActor(mode, cast.casterId);
    if (world == nullptr || caster == nullptr) {
        return;
    }
    CGameActor* target = cast.targetId != 0 ? FindSkillActor(mode, cast.targetId) : nullptr;
    if (!cast.suppressNotice) {
        ChatNotice(mode, cast, caster, target);
    }
    // An instant cast sets no state and shows no gauge, aim or special motion.
    if (cast.castTime == 0) {
        InstantCast(cast, *caster);
        return;
    }
    int castEffect = 0;
    int castState = 0;
    g_gameState.GetSkillCastEffectInfo(cast.skillId, castEffect, castState, static_cast<int>(cast.property),
                                       caster->GetDisplayJob());
    caster->SetState(castState, 1);
    // These two skills mark the caster as casting until an end time instead of going through
    // CastVisuals, so they also get no gauge, shout or monster motion from it.
    if (cast.skillId == 57 || cast.skillId == 62) {
        caster->m_isCasting = 1;
        caster->m_castEndTime = timeGetTime() + cast.castTime;
    } else {
        CastVisuals(mode, cast, *caster, castEffect);
    }
    if (cast.skillId == kSignalSkill) {
        // The player is never found here, so a cast at the player shows no target mark.
        target = world->FindActor(static_cast<int>(cast.targetId));
        for (int effect : kSignalEffects) {
            caster->SendMsg(nullptr, AM_TO_EFFECT, effect, 1, 0, 0);
        }
    }
    // Tests the id, not the pointer, so a target that cannot be found does not turn the cast into
    // a ground cast. A caster aiming at itself skips the aim too.
    if (cast.targetId != 0) {
        if (target != nullptr && target != caster) {
            AimAtTarget(mode, cast, *caster, *target);
        }
    } else {
        AimAtCell(mode, cast, *caster);
    }
    SpecialMotion(cast, *caster);
}
