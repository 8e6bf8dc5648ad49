// Skill hits and ground skills: the user shows the skill's motion and effects at once and
// queues the hits on the target, timed by its swing; a ground skill starts its effects at
// the cell it was used on.
#include <cstdlib>

#include "actors/game_actor.h"
#include "actors/msg_effect.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "app/sound_mgr.h"
#include "effects/skill/effect_duration_table.h"
#include "effects/skill/tes_effect.h"
#include "gamedata/skill_queries.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/act_res.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// A count above this is not cut to 36 but treated as a single hit; see ClampHitCount.
constexpr int kMaxHitCount = 36;
constexpr int kQuakeView = 122; // game-mode message: shakes the view

// The game state shows a skill's hit and ground visuals unless a caller puts its own in.
void ShowSkillHit(int skillId, int hitCount, CGameActor* user, CGameActor* target) {
    g_gameState.LaunchSkillHitEffects(skillId, hitCount, user, target);
}
int ShowGroundSkill(int skillId, const C3dVector& point) {
    return g_gameState.LaunchLuaGroundEffects(skillId, point) ? 1 : 0;
}

// Neither hook is ever null, because SetSkillVisualHooks puts the defaults back in place of null;
// the callers therefore call them without a test.
SkillHitHookFn g_skillHitHook = ShowSkillHit;
GroundSkillHookFn g_groundSkillHook = ShowGroundSkill;

CGameMode* Mode() { return GetCurGameMode(); }

// Of the skill results 4 to 13, the ones the client shows; 7, 10, 11 and 12 show nothing
// (a critical, 10, comes only from skill 170's own conversion after this test).
bool IsShownSkillResult(int type) {
    return type == 4 || type == 5 || type == 6 || type == 8 || type == 9 || type == 13;
}

CWorld* World() {
    CGameMode* mode = Mode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

// 0 gives 1, 36 stays 36 and 37 gives 1. The result is at least 1, which SkillHit relies on when
// it divides the damage by it.
int ClampHitCount(int count) { return count < 1 || count > kMaxHitCount ? 1 : count; }

// These skills send their first hit as AM_QUEUE_HIT_BLUE and the following ones as
// AM_QUEUE_HIT_PLAIN.
bool IsBlueSkill(int skill) {
    switch (skill) {
    case 413:
    case 415:
    case 417:
    case 419:
    case 421:
    case 2332:
    case 2336:
    case 2342: return true;
    default: return false;
    }
}

// Skills whose first hit always carries its damage as a running total.
bool IsTotalledSkill(int skill) {
    return skill == 273 || skill == 371 || (skill >= 2218 && skill <= 2221) || (skill >= 2328 && skill <= 2330);
}

// The first effect of a skill's hit: the critical spark, a skill's own spark or none.
int FirstHitEffect(int skill, int perHit, int& effect2) {
    // The default goes by skill number: 46 and 480 get 0, while 420 gets -1, which means no
    // effect.
    int effect = (skill <= 410 || (skill >= 473 && skill <= 492)) ? 0 : -1;
    switch (skill) {
    case 7:
    case 17:
    case 19: return 49;
    case 14:
    case 15: return 51;
    case 20: return 52;
    case 54:
        // With damage, skill 54 shows effect 152 alone, so the caller's second effect is cleared
        // through the reference.
        if (perHit != 0) {
            effect2 = -1;
            return 152;
        }
        return effect;
    case 90:
    case 91: return 147;
    case 136:
    case 2022: return 0;
    case 190: return 180;
    case 467:
    case 468: return 549;
    default: break;
    }
    // Apart from 654, these skills are numbered 410 or lower and would get the default 0; this
    // takes the effect from them.
    if ((skill >= 56 && skill <= 59) || skill == 129 || (skill >= 184 && skill <= 189) || skill == 347 ||
        skill == 397 || skill == 654) {
        return -1;
    }
    return effect;
}

// Extra delay of a skill's hits after the swing, ms.
DWORD SkillHitDelay(int skill) {
    // The value is added to the swing delay in SkillHit, so skills 2219, 2220 and 2221 land 500,
    // 1000 and 1500 ms after the swing.
    switch (skill) {
    case 77:
    case 2219: return 500;
    case 2220: return 1000;
    case 2221: return 1500;
    case 415:
    case 417: return 300;
    default: return 0;
    }
}

// Accepts the null of a failed launch, so callers can pass the result of LaunchEffect straight in.
void SendToEffect(CTesEffect* effect, CGameObject* sender, int message, std::int64_t a1) {
    if (effect != nullptr) {
        effect->HandleMsg(sender, message, a1, 0, 0, 0);
    }
}

} // namespace

// Passing null for either hook restores the built-in visuals for that one.
void SetSkillVisualHooks(SkillHitHookFn skillHit, GroundSkillHookFn groundSkill) {
    g_skillHitHook = skillHit != nullptr ? skillHit : ShowSkillHit;
    g_groundSkillHook = groundSkill != nullptr ? groundSkill : ShowGroundSkill;
}

// SkillHit skips the general motion for these skills. Except for 143, each has its own motion in
// SkillMotion, which the general one would compete with.
bool CGameActor::IsSkillWithoutMotion(int skillId) {
    switch (skillId) {
    case 143:
    case 263:
    case 271:
    case 272:
    case 273:
    case 371:
    case 2326:
    case 2328:
    case 2329: return true;
    default: return false;
    }
}

// Searches the player first, then the world's actors, then its ground skills. May return null, but
// point is always filled in.
CGameActor* CGameActor::FindActionTarget(int targetId, C3dVector& point) {
    CGameMode* mode = Mode();
    CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    CGameActor* target = nullptr;
    if (player != nullptr && player->m_id == targetId) {
        target = player;
    } else if (CWorld* world = World()) {
        target = world->FindActor(targetId);
        if (target == nullptr) {
            target = world->FindGroundSkill(targetId);
        }
    }
    point = m_pos;
    if (target != nullptr) {
        point = target->m_pos;
    } else if (player != nullptr) {
        // Without a target the point is the player's position mirrored through this actor: with
        // the actor at x 10 and the player at x 4 it is 16, the side away from the player. For the
        // player itself it is its own position.
        point.x = 2.0f * m_pos.x - player->m_pos.x;
        point.z = 2.0f * m_pos.z - player->m_pos.z;
    }
    return target;
}

// Queues one plain hit for result type 5. True tells SkillHit that it is done, so no skill motion,
// use effect or further hit follows; false sends the skill through the full path, as for the
// skills listed here.
bool CGameActor::QueueNormalHit(CGameActor* target, int skillId, int damageMotion, int damage, int effect1, int effect2,
                                int total) {
    switch (skillId) {
    case 11:
    case 47:
    case 273:
    case 413:
    case 732:
    case 2258:
    case 2284:
    case 2328:
    case 2329:
    case 2332:
    case 2337:
    case 2476:
    case 3006:
    case 3007: return false;
    default: break;
    }
    if (target == nullptr) {
        // With no target nothing can be queued; skills 739 and 2450 still count as done, the
        // others go on.
        return skillId == 739 || skillId == 2450;
    }
    SHitRecord hit{};
    hit.targetId = target->m_id;
    hit.kind = AM_HIT_TINTED;
    hit.damage = damage;
    // Turns the attack frame into milliseconds, rounded: frame 5 at speed factor 1.5 gives 5 * 1.5
    // * 24 = 180 ms from now.
    hit.showTime = timeGetTime() + static_cast<DWORD>(static_cast<int>(m_attackFrame * m_speedFactor * 24.0f + 0.5f));
    hit.attackerId = m_id;
    hit.srcX = -1;
    hit.srcY = -1;
    hit.effect1 = effect1;
    hit.effect2 = effect2;
    hit.total = total;
    // 288 is the unit: a damage motion of 288 gives factor 1 and 432 gives 1.5.
    hit.motionFactor = static_cast<float>(damageMotion) / 288.0f;
    target->SendMsg(this, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit), 0, 0, 0);
    return true;
}

// Handles one skill result: finds the target, shows the user's motion and effects now, then queues
// the first hit on the target and, for the multi-hit results, the rest at fixed intervals. The
// early returns matter: an unshown result ends it before any motion, and a missing target ends it
// after the user's own visuals.
void CGameActor::SkillHit(const SSkillHitRecord& record) {
    const int skill = record.skillId;
    const int count = ClampHitCount(record.hitCount);
    // For skill 56 the hit count takes the place of the level, and it reaches the hits as their
    // total field.
    const int level = skill == 56 ? count : record.level;
    C3dVector point;
    CGameActor* target = FindActionTarget(record.targetId, point);
    if (target != nullptr) {
        const int slot = (skill == 129 || skill == 381)     ? SLOT_COMPANION
                         : (skill == 2243 || skill == 2244) ? SLOT_MOUNT
                                                            : -1;
        // Runs before the result test, so the companion or mount flies at the target even when the
        // result itself is not shown.
        if (slot >= 0 && m_slots[slot] != nullptr) {
            m_slots[slot]->SendMsg(this, AM_FLY_TO, reinterpret_cast<std::intptr_t>(&target->m_pos), 0, 0, 0);
        }
    }
    int type = record.resultType;
    if (!IsShownSkillResult(type)) {
        return;
    }
    // Whole division drops the remainder: 100 damage in 3 hits is 33 each and adds up to 99.
    const int perHit = record.damage / count;
    // Type 5 calls the hook before the possible early return; the other types call it further
    // down, so each shown result calls it exactly once.
    if (type == 5) {
        g_skillHitHook(skill, count, this, target);
        if (QueueNormalHit(target, skill, record.damageMotion, perHit, -1, 0, level)) {
            return;
        }
    }
    // Both start at -1, and the tests below take a negative value as nothing to show.
    int useEffect = -1;
    int motion = -1;
    g_gameState.GetSkillEffectInfo(skill, useEffect, motion);
    SetAttackSpeed(record.attackMotion);
    if (!IsSkillWithoutMotion(skill) && motion >= 0) {
        SetState(motion, 1);
    }
    // A level of -2 suppresses the use effect.
    if (IsSkillEffectShownOnUse(skill) && level != -2 && useEffect >= 0) {
        SendToEffect(LaunchEffect(useEffect, 0, 0, 0, 0), this, EM_SET_LEVEL, count);
    }
    if (type != 5) {
        g_skillHitHook(skill, count, this, target);
    }
    if (target != nullptr && target != this) {
        LookAt(point.x, point.z);
    }
    const int delay = SwingDelay(true);
    if (target == nullptr) {
        return;
    }
    // This effect belongs to the user but is told the target's position, so it needs the null test
    // above.
    const int userEffect = g_gameState.GetSkillUserEffect(skill);
    if (userEffect >= 0) {
        CTesEffect* effect = LaunchEffect(userEffect, 0, 0, 0, 0);
        SendToEffect(effect, this, EM_SET_LEVEL, count);
        SendToEffect(effect, this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&target->m_pos));
    }
    SHitRecord hit{};
    hit.effect2 = g_gameState.GetSkillHitEffect(skill);
    // Effect 186 has variants by level: levels 2 to 5 give 187 to 190, and other levels keep 186.
    if (hit.effect2 == 186 && level >= 2 && level <= 5) {
        hit.effect2 = 185 + level;
    }
    // Must follow the choice of effect2, since it can overwrite that value through the reference.
    hit.effect1 = FirstHitEffect(skill, perHit, hit.effect2);
    // Type 10 is not among the multi-hit types below, so skill 170 queues a single critical hit
    // whatever its count.
    if (skill == 170) {
        type = 10;
    }
    hit.targetId = record.targetId;
    switch (type) {
    case 4:
    case 9: hit.kind = AM_HIT_ENDURE; break;
    case 6: hit.kind = AM_HIT_TINTED2; break;
    case 10: hit.kind = AM_HIT_CRITICAL; break;
    case 13: hit.kind = AM_HIT_MULTI_CRITICAL; break;
    default: hit.kind = AM_HIT_TINTED; break;
    }
    hit.damage = perHit;
    // Swing delay and skill delay add up: a 400 ms swing with skill 2220 lands 1400 ms from now.
    hit.showTime = timeGetTime() + static_cast<DWORD>(delay) + SkillHitDelay(skill);
    hit.attackerId = m_id;
    hit.srcX = record.srcX;
    hit.srcY = record.srcY;
    hit.total = level;
    hit.motionFactor = static_cast<float>(record.damageMotion) / 288.0f;
    hit.blue = 0;
    const bool blue = IsBlueSkill(skill);
    // The first hit carries a running total if more hits follow or the skill always shows one; an
    // ordinary single hit sends 0.
    const std::int64_t firstTotal = (blue || IsTotalledSkill(skill) || count != 1) ? perHit : 0;
    target->SendMsg(this, blue ? AM_QUEUE_HIT_BLUE : AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit), firstTotal, 0,
                    0);
    // Later hits of the series don't repeat the first effect, except for skill 272, which is given
    // 122 below.
    hit.effect1 = -1;
    // Has to come before the next test, which ends the method for single hits.
    SkillMotion(skill, target);
    if (count <= 1 || !(type == 6 || type == 8 || type == 9 || type == 13)) {
        return;
    }
    // Skill 56 spaces its hits 80 ms wider than the common interval.
    const DWORD interval = static_cast<DWORD>(g_multiHitInterval + (skill == 56 ? 80 : 0));
    int total = perHit;
    if (skill == 272) {
        hit.effect1 = 122;
    }
    // Sends hits 2 to count from the same record. With 3 hits of 100 the totals are 100 for the
    // first hit, then 200 and 300, each one interval after the last.
    for (int k = 1; k < count; ++k) {
        hit.showTime += interval;
        total += perHit;
        target->SendMsg(this, blue ? AM_QUEUE_HIT_PLAIN : AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit), total, 0,
                        0);
        // For these two skills the user queues an attack motion on itself at the time of each
        // further hit, so that it swings again with each one.
        if (skill == 2022 || skill == 372) {
            SHitRecord swing = hit;
            swing.kind = AM_ATTACK_MOTION;
            swing.effect1 = skill == 2022 ? 122 : hit.effect1;
            QueueHit(swing);
        }
    }
}

// Plays the motion, effects and sounds particular to a skill; skills without a case get nothing
// extra. SkillHit calls it once per use, not once per hit.
void CGameActor::SkillMotion(int skillId, CGameActor* target) {
    // A time of 0 also passes 0 for the flag before it: skill 271 plays frames 0 to 7 of action 88
    // with 3500 ms, skill 263 the same frames without a time.
    auto motion = [this](int act, int first, int last, DWORD ms) {
        PlaySpecialMotion(act, first, last, act, last, ms != 0 ? 1 : 0, ms, 0);
    };
    auto onTarget = [target](int effectId) {
        return target != nullptr ? target->LaunchEffect(effectId, 0, 0, 0, 0) : nullptr;
    };
    // Reads the target's position without a test, unlike onTarget, so the target must not be null;
    // SkillHit returns before calling SkillMotion when it has none.
    auto aimed = [this, target](int effectId) {
        SendToEffect(LaunchEffect(effectId, 0, 0, 0, 0), this, EM_SET_VECTORS,
                     reinterpret_cast<std::intptr_t>(&target->m_pos));
    };
    switch (skillId) {
    case 263: motion(88, 0, 7, 0); break;
    case 266:
    case 267:
    case 2518: motion(96, 3, 4, 1100); break;
    case 271:
    case 2564: motion(88, 0, 7, 3500); break;
    case 2326: motion(96, 4, 4, 0); break;
    case 2327:
    case 2330: motion(96, 5, 5, 0); break;
    case 272:
        motion(96, 0, 4, 0);
        onTarget(262);
        LaunchEffect(263, 0, 0, 0, 0);
        break;
    case 273:
        motion(96, 0, 4, 0);
        LaunchEffect(330, 0, 0, 0, 0);
        LaunchEffect(263, 0, 0, 0, 0);
        PlayPositional("effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"); // effect\mon_맹룡과강.wav
        break;
    case 370:
        motion(96, 0, 4, 0);
        LaunchEffect(376, 0, 0, 0, 0);
        PlayPositional("effect\\\xB8\xCD\xC8\xA3\xB0\xE6\xC6\xC4\xBB\xEA.wav"); // effect\맹호경파산.wav
        break;
    case 371:
        motion(96, 0, 4, 0);
        LaunchEffect(263, 0, 0, 0, 0);
        LaunchEffect(377, 0, 0, 0, 0);
        break;
    case 2328:
        motion(96, 0, 4, 0);
        // While effect 888 still runs, another use plays only the motion and doesn't stack the
        // effects or repeat the sound.
        if (!HasEffect(888)) {
            LaunchEffect(888, 0, 0, 0, 0);
            LaunchEffect(886, 0, 0, 0, 0);
            PlayPositional("effect\\SR_EARTHSHAKER.wav");
        }
        break;
    case 2329:
        motion(96, 0, 4, 0);
        LaunchEffect(887, 0, 0, 0, 0);
        LaunchEffect(886, 0, 0, 0, 0);
        PlayPositional("effect\\SR_FALLINGKING.wav");
        if (CGameMode* mode = Mode()) {
            mode->SendMsg(kQuakeView, 0, 0, 0, 0);
        }
        break;
    case 372:
        LaunchEffect(263, 0, 0, 0, 0);
        aimed(512);
        break;
    case 2332:
        // Used on oneself, the skill shows none of these effects.
        if (target != this) {
            onTarget(549);
            onTarget(550);
            aimed(891);
        }
        break;
    case 2559:
        onTarget(262);
        LaunchEffect(273, 0, 0, 0, 0);
        break;
    default: break;
    }
}

// Turns the cell into a world point, poses the user and then shows the skill there, through the
// hook first and through GroundSkillEffects if the hook declines.
void CGameActor::GroundSkill(const SGroundSkillRecord& record) {
    const int skill = record.skillId;
    // Stays at the actor's own position when there is no game mode to convert the cell.
    C3dVector point = m_pos;
    if (CGameMode* mode = Mode()) {
        mode->CellToWorld(record.cellX, record.cellY, &point.x, &point.z);
        CWorld* world = mode->GetWorld();
        // Takes the ground height at the point, or 0 while no world or height data is loaded.
        point.y = world != nullptr && world->attr != nullptr ? world->attr->GetHeight(point.x, point.z) : 0.0f;
    }
    m_targetId = 0;
    if (skill == 83 || skill == 774 || skill == 5028 || skill == 5042) {
        // These four skills hold a still pose instead of turning and playing a motion: direction
        // index 3 gives action 91, and with 6 frames the last one, 5, is shown.
        m_baseAction = 88;
        m_curAction = 88 + GetDirIndex(m_angle);
        m_curFrame = m_actRes != nullptr ? m_actRes->GetMotionCount(m_curAction) - 1 : 0;
    } else {
        LookAt(point.x, point.z);
        int effect = -1;
        int motion = -1;
        g_gameState.GetSkillEffectInfo(skill, effect, motion);
        if (motion >= 0) {
            SetState(motion, 1);
        }
    }
    // A result of 1 means the hook has shown the skill, so the built-in effects are left out to
    // avoid showing it twice.
    if (g_groundSkillHook(skill, point) == 1) {
        return;
    }
    GroundSkillEffects(skill, point);
}

void CGameActor::GroundSkillEffects(int skillId, const C3dVector& point) {
    CGameMode* mode = Mode();
    // Starts an effect at the skill's point with its table duration plus 10 as lifetime; without a
    // game mode it does nothing.
    auto at = [mode, &point](int effectId) {
        if (mode != nullptr) {
            mode->LaunchEffectAt(&point, effectId, GetEffectDuration(effectId) + 10, 0);
        }
    };
    // Plays at no offset in x and z, so the sound doesn't depend on how far away the skill was
    // used.
    auto wave = [](const char* name, float height = 0.0f) {
        CSoundMgr::PlayWave(name, 0.0f, height, 0.0f, 250, 40, 1.0f);
    };
    // Selects other effect ids for skills 83, 85 and 92 only.
    const bool alternative = g_gameState.m_reducedEffectMap != 0;
    switch (skillId) {
    case 21: at(30); break;
    case 70: at(83); break;
    case 79: at(113); break;
    case 83: at(alternative ? 1163 : 92); break;
    case 85: at(alternative ? 1162 : 90); break;
    case 87: at(74); break;
    case 91: at(142); break;
    case 92: at(alternative ? 1161 : 95); break;
    case 111:
    case 459: at(98); break;
    case 115: at(69); break;
    case 130:
        at(119);
        // The companion, if there is one, is sent to the cell itself, not to an actor as in
        // SkillHit.
        if (m_slots[SLOT_COMPANION] != nullptr) {
            m_slots[SLOT_COMPANION]->SendMsg(this, AM_FLY_TO, reinterpret_cast<std::intptr_t>(&point), 0, 0, 0);
        }
        break;
    case 140: at(124); break;
    case 285: at(225); break;
    case 286: at(236); break;
    case 287: at(237); break;
    case 288: at(238); break;
    case 478: wave("raider_attack.wav", -150.0f); break;
    case 483:
        wave("effect\\EF_FireWall.wav");
        at(223);
        break;
    case 484:
        wave("effect\\wizard_earthspike.wav");
        // The sound starts now and effect 522 follows 260 ms later. The entry keeps a copy of the
        // point, because the reference is gone by the time ProcessDelayedGroundEffects launches
        // it.
        m_delayedGroundEffects.push_back({timeGetTime() + 260, point, 522});
        break;
    case 491: LaunchEffect(58, 0, 0, 0, 0); break;
    case 521: wave("effect\\\xB1\xD7\xB6\xF3\xBF\xEE\xB5\xE5.wav"); break; // effect\그라운드.wav
    case 538: wave("effect\\\xBC\xF6\xB5\xD0.wav"); break;                 // effect\수둔.wav
    case 694: at(91); break;
    case 710: LaunchEffect(135, 0, 0, 0, 0); break;
    case 717: LaunchEffect(1032, 0, 0, 0, 0); break;
    case 723: at(89); break;
    case 733:
    case 5006: at(102); break;
    case 737:
    case 2321:
        at(885);
        at(377);
        at(377);
        wave("effect\\LG_RAYOFDAWN.wav");
        break;
    case 2260: LaunchEffect(791, 0, 0, 0, 0); break;
    // This effect is placed relative to the actor: a point at x 30 with the actor at x 10 is
    // passed as 20.
    case 2447: LaunchEffect(928, point.x - m_pos.x, point.y - m_pos.y, point.z - m_pos.z, 0); break;
    case 2571: at(1062); break;
    case 5028: at(1106); break;
    case 5042: at(1112); break;
    default: break;
    }
}

// Launches the queued effects that have come due and leaves the others. It has to be called
// repeatedly, since an effect starts only at the first call after its time.
void CGameActor::ProcessDelayedGroundEffects() {
    if (m_delayedGroundEffects.empty()) {
        return;
    }
    const DWORD now = timeGetTime();
    CGameMode* mode = Mode();
    for (auto it = m_delayedGroundEffects.begin(); it != m_delayedGroundEffects.end();) {
        // The signed difference stays right when the 32-bit clock wraps: an entry for 0x10 seen at
        // 0xFFFFFFF0 gives -32 and waits, where a plain comparison would launch it early.
        if (static_cast<int>(now - it->time) < 0) {
            ++it;
            continue;
        }
        if (mode != nullptr) {
            mode->LaunchEffectAt(&it->point, it->effectId, GetEffectDuration(it->effectId) + 10, 0);
        }
        // A due entry is removed even if there was no game mode to show it. The iterator comes
        // from erase, so only the waiting branch advances it.
        it = m_delayedGroundEffects.erase(it);
    }
}
