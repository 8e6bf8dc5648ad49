// What an actor leaves in the world or sends into it: projectiles and plant attacks by
// job, the corpse of a dead actor, the guild emblem request and the hat effects.
#include <algorithm>
#include <initializer_list>

#include "actors/game_actor.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

namespace {

// Both ends belong to the range, so a single job is written with first equal to last.
struct JobRange {
    int first;
    int last;
};

// True if at least one range holds the job: 1665 matches {1664, 1667}. An empty list matches
// nothing.
bool InRanges(int job, std::initializer_list<JobRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [job](const JobRange& r) { return job >= r.first && job <= r.last; });
}

bool ShootsArrows(int job) {
    return InRanges(job, {{1016, 1016}, {1189, 1189}, {1253, 1253}, {1258, 1258},   {1276, 1276},  {1282, 1282},
                          {1285, 1285}, {1410, 1410}, {1412, 1412}, {1420, 1420},   {1453, 1453},  {1455, 1455},
                          {1473, 1473}, {1495, 1495}, {1498, 1498}, {1500, 1500},   {1531, 1531},  {1550, 1550},
                          {1555, 1555}, {1664, 1667}, {1688, 1688}, {1865, 1865},   {2021, 2021},  {2364, 2364},
                          {2475, 2475}, {3882, 3882}, {6017, 6026}, {20274, 20275}, {20279, 20279}});
}

bool AttacksLikePlants(int job) {
    return InRanges(job, {{1020, 1020},
                          {1068, 1068},
                          {1704, 1704},
                          {1709, 1709},
                          {1781, 1781},
                          {1884, 1884},
                          {1886, 1886},
                          {1957, 1961},
                          {1988, 1988},
                          {3732, 3732},
                          {3791, 3791},
                          {20491, 20491}});
}

constexpr int kMmRequestEmblem = 126;
constexpr int kHatEffectBase = 2344;

} // namespace

// Sorts by the display job. Arrows are tested first, so a job in both lists would shoot arrows; a
// job in neither launches nothing.
void CGameActor::LaunchRangedAttack(int targetId, float delay) {
    CGameMode* mode = GetCurGameMode();
    if (mode == nullptr) {
        return;
    }
    const int job = GetDisplayJob();
    if (ShootsArrows(job)) {
        mode->LaunchArrow(&m_pos, targetId, delay, job);
    } else if (AttacksLikePlants(job)) {
        mode->LaunchMandraAttack(targetId, job, delay);
    }
}

void CGameActor::MakeCorpse() {
    // The corpse adds the direction of its angle to the action it is given, as the actor did:
    // it gets the action of direction 0.
    if (CGameMode* mode = GetCurGameMode()) {
        mode->MakeCorpse(m_pos, GetActName(), GetSprName(), m_baseAction, m_curFrame, m_angle);
    }
}

void CGameActor::SetGuildEmblem(int guildId, int version) {
    // An id of 0 or less changes nothing, so the actor keeps the guild and emblem it had.
    if (guildId <= 0) {
        return;
    }
    m_guildId = guildId;
    const int job = GetDisplayJob();
    const bool keeps =
        CGameState::IsNpcJob(job) || CGameState::IsPlayerJob2(job) || CGameState::IsId1285To1287(job) || job == 722;
    // A version is stored only for the jobs above, and there only if positive, except that job 722
    // takes any value. For job 1285, version 3 is stored, while version 0 leaves the old one in
    // place.
    if (keeps && (version > 0 || job == 722)) {
        m_emblemVersion = version;
    }
    // Looks for the file of the stored version, not of the argument, and asks the game mode for
    // the emblem only if that file is missing.
    if (!CResMgr::GetInstance().IsExist(g_gameState.GetEmblemFileName(guildId, m_emblemVersion))) {
        if (CGameMode* mode = GetCurGameMode()) {
            mode->SendMsg(kMmRequestEmblem, guildId, 0, 0, 0);
        }
    }
}

void CGameActor::SetHatEffect(int hatEffect, bool on) {
    // Stays -1 when there is no Lua host, which selects the fallback that uses the id as given.
    int effect = -1;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        // The script counts from the base: hat effect 2350 is passed as 6. The result is written
        // to effect.
        lua->CallFunction("GetHatEffectID", "d>d", hatEffect - kHatEffectBase, &effect);
    }
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (effect == -1) {
        if (particles == nullptr) {
            return;
        }
        if (on) {
            // The fallback starts the unshifted hatEffect, and StopEffect below must be given that
            // same id to end it.
            particles->LaunchEffect(m_id, hatEffect, m_pos.x, m_pos.y, m_pos.z, 0, -1);
        } else {
            particles->StopEffect(m_id, hatEffect);
        }
        return;
    }
    if (on) {
        if (particles != nullptr && particles->IsRegisteredType(effect)) {
            // Stopping first means that switching on twice leaves one running effect, not two.
            particles->StopEffect(m_id, effect);
            particles->LaunchEffect(m_id, effect, m_pos.x, m_pos.y, m_pos.z, 0, -1);
            return;
        }
        SendMsg(this, AM_REMOVE_EFFECT, effect, 0, 0, 0);
        LaunchEffect(effect, 0, 0, 0, 0);
        return;
    }
    // Switching off first asks the particle manager whether it runs the effect; if not, the effect
    // is removed from the actor itself, matching the two ways it can have been started.
    if (particles == nullptr || !particles->HasEffect(m_id, effect)) {
        SendMsg(this, AM_REMOVE_EFFECT, effect, 0, 0, 0);
        return;
    }
    particles->StopEffect(m_id, effect);
}
