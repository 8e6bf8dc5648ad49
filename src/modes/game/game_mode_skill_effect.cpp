// The skill effect notice: the source's shout, monster action, begin motion and turn, then
// the skill's own visuals (the table, the composite skills or the data scripts).
#include <algorithm>
#include <cstdint>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/skill_effects/skill_visual_steps.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr int kAttackState = 2;
constexpr int kSkillMotionState = 7;
constexpr int kHomunculusPutAway = 244;
constexpr int kLevelCheck = 9;

// The array length is deduced from the argument, so an id list can grow or shrink with no count to
// keep in step. The search is linear and needs no sorted order.
template <std::size_t N> bool IsOneOf(int id, const int (&ids)[N]) { return std::find(ids, ids + N, id) != ids + N; }

constexpr int kGroundFacing[] = {12, 18, 21, 70, 79, 83, 85, 89, 110, 478, 723, 733, 5006, 5028, 5042};
constexpr int kKeepMotion[] = {263, 272, 273, 371, 2327, 2328, 2329, 5203};
constexpr int kSilent[] = {12, 15, 18, 24, 264, 601, 2222, 2223, 2224, 2229, 2304};

// The local player is matched by account id and taken from world->player; any other id goes
// through FindActor. Callers must expect null, both without a world and when the lookup finds
// nobody.
CGameActor* NoticeActor(const CWorld* world, std::uint32_t id) {
    if (world == nullptr) {
        return nullptr;
    }
    if (static_cast<std::int32_t>(id) == g_gameState.m_accountId) {
        return world->player;
    }
    return world->FindActor(static_cast<int>(id));
}

// Skills in kKeepMotion leave the source's state untouched. For the rest the skill's info gives
// the motion, and motion 1 becomes state 7 unless the source is already in state 1. So motion 1 on
// a source in state 0 sets 7, while motion 3 is set as it is.
void BeginMotion(CGameActor& source, int skillId) {
    if (IsOneOf(skillId, kKeepMotion)) {
        return;
    }
    int effectId = 0;
    int motion = 0;
    g_gameState.GetSkillEffectInfo(skillId, effectId, motion);
    source.SetState(motion == 1 && source.m_state != 1 ? kSkillMotionState : motion, 1);
}

void PutAwayHomunculus() {
    for (const int window : {WID_HOMUNINFOWND, WID_SKILLLISTWND}) {
        // Only windows that exist are deleted; the homunculus state below is cleared whether or
        // not either was open.
        if (g_windowMgr.GetWindow(window) != nullptr) {
            g_windowMgr.DeleteWindow(window);
        }
    }
    g_gameState.ClearVitalsA();
    g_gameState.m_homunPresent = 0;
}

// Forces the notice's value into 1 to 10 for use as a level: 0 gives 1 and 15 gives 10. Skill 9
// has no upper bound, so its 15 stays 15.
int ClampLevel(int skillId, std::int32_t value) {
    if (value < 1) {
        return 1;
    }
    return value > 10 && skillId != kLevelCheck ? 10 : value;
}

} // namespace

void CGameMode::PlaySkillEffect(std::uint16_t skillId, std::int32_t value, std::uint32_t sourceId,
                                std::uint32_t targetId, std::uint8_t result) {
    const int skill = skillId;
    CGameActor* source = NoticeActor(m_world, sourceId);
    if (source != nullptr) {
        if (skill == 249 || skill == 8220) {
            source->SetState(kAttackState, 1);
        }
        if (!IsMonsterJob(source->GetDisplayJob()) && skill != kLevelCheck) {
            // The third argument has two meanings. ShoutSkill looks up a name by it for skills 334
            // and 335, so they pass the target id; for other skills it only tests the sign, so a
            // negative value suppresses the shout.
            const std::int64_t third = skill == 334 || skill == 335 ? static_cast<std::int64_t>(targetId) : value;
            SendMsg(MM_SKILL_SHOUT, skill, reinterpret_cast<std::intptr_t>(source), static_cast<std::intptr_t>(third),
                    0);
            BeginMotion(*source, skill);
        } else {
            // GetMonsterAction reports through action and loopType, and -1 left in action means no
            // entry, which falls back to the ordinary begin motion.
            int action = -1;
            int loopType = 0;
            const std::string job = g_gameState.GetJobNameString(source->GetDisplayJob());
            g_gameState.GetMonsterAction(job.c_str(), skill, action, loopType);
            if (action != -1) {
                // Actions count from 1 and each spans eight indexes, so action 3 starts at index
                // 16.
                source->SetActIndex((action - 1) * 8, 1, loopType == 0 ? 1 : 0);
            } else {
                BeginMotion(*source, skill);
            }
        }
    }

    CGameActor* target = NoticeActor(m_world, targetId);
    if (IsOneOf(skill, kGroundFacing)) {
        if (source != nullptr) {
            float x = 0.0f;
            float z = 0.0f;
            // For these skills targetId is no actor id but a packed cell, x in the high 16 bits
            // and y in the low 16: 0x00640032 is cell 100, 50.
            CellToWorld(static_cast<int>(targetId >> 16), static_cast<int>(targetId & 0xFFFF), &x, &z);
            source->LookAt(x, z);
        }
    } else if (skill == 124 || skill == 131) {
        // Here targetId names a ground skill, and the source turns to its position. A non-null
        // ground implies a non-null source, because the lookup is skipped without one.
        CSkill* ground =
            source != nullptr && m_world != nullptr ? m_world->FindGroundSkill(static_cast<int>(targetId)) : nullptr;
        if (ground != nullptr) {
            source->LookAt(ground->m_pos.x, ground->m_pos.z);
        }
    } else {
        // Tests the source id rather than the actor, so the state is cleared even when the player
        // actor is absent.
        if (skill == kHomunculusPutAway && static_cast<std::int32_t>(sourceId) == g_gameState.m_accountId) {
            PutAwayHomunculus();
        }
        if (source != nullptr && target != nullptr && source != target) {
            source->LookAt(target->m_pos.x, target->m_pos.z);
        }
    }

    // Motion and facing have already been applied, so a zero result or a silent skill drops only
    // the visuals.
    if (result == 0 || IsOneOf(skill, kSilent)) {
        return;
    }
    skillvisuals::SVisualContext context;
    context.mode = this;
    context.skillId = skill;
    context.value = value;
    context.level = ClampLevel(skill, value);
    context.sourceId = sourceId;
    context.targetId = targetId;
    context.source = source;
    context.target = target;
    context.player = m_world != nullptr ? m_world->player : nullptr;
    context.ground = m_world != nullptr ? m_world->FindGroundSkill(static_cast<int>(targetId)) : nullptr;
    // The three sources of visuals exclude each other: a table row wins, then the composite
    // skills, and the scripts run only when both decline.
    if (const skillvisuals::SVisualRow* row = skillvisuals::FindVisualRow(skill)) {
        skillvisuals::RunVisualRow(*row, context);
    } else if (!skillvisuals::PlayCompositeVisuals(context)) {
        g_gameState.LaunchLuaSkillEffects(skill, value, source, target);
    }
}
