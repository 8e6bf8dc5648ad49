/*
 * Gives the skill handlers short entry points to actors, the monster action table, effects, sounds
 * and cool-down gauges. Where a world or particle manager is absent, the lookups answer with null,
 * false or a zero height. The gauge path matches bar slots in g_gameState by skill and appends
 * gauges to the entry's own two lists.
 */
#include "packets/services/skill_services.h"

#include "actors/game_actor.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/3d_vector.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "world/world.h"

CGameActor* FindSkillActor(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->GetGameActor(static_cast<int>(id)) : nullptr;
}

void LookUpMonsterAction(const CGameActor& monster, int skillId, int& action, int& loopType) {
    const std::string name = g_gameState.GetJobNameString(monster.GetDisplayJob());
    // Only loopType gets a default here; action keeps the caller's value if the lookup writes
    // nothing, so callers must preset it.
    loopType = 0;
    g_gameState.GetMonsterAction(name.c_str(), skillId, action, loopType);
}

bool PlayMonsterSkillMotion(CGameActor& monster, int skillId) {
    int action = -1;
    int loopType = 0;
    LookUpMonsterAction(monster, skillId, action, loopType);
    if (action == -1) {
        return false;
    }
    // Action 3 gives act index 16. Loop type 0 passes 1 as the last argument, any other passes 0.
    monster.SetActIndex((action - 1) * 8, 1, loopType == 0 ? 1 : 0);
    return true;
}

void GiveEffectPosition(CTesEffect* effect, CAbleToMakeEffect* owner, const C3dVector& position) {
    if (effect == nullptr) {
        return;
    }
    // The effect copies the point during the call.
    C3dVector point = position;
    // The message carries the address of a local as an integer, valid only until this function
    // returns.
    effect->HandleMsg(owner, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&point), 0, 0, 0);
}

C3dVector CellGroundPosition(CGameMode& mode, int cellX, int cellY) {
    C3dVector at{0.0f, 0.0f, 0.0f};
    mode.CellToWorld(cellX, cellY, &at.x, &at.z);
    CWorld* world = mode.GetWorld();
    // x and z must be filled in first, because the height is looked up at them.
    at.y = world != nullptr && world->attr != nullptr ? world->attr->GetHeight(at.x, at.z) : 0.0f;
    return at;
}

void PlaySkillSound(const char* fileName) { CSoundMgr::PlayWave(fileName, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f); }

void SetActorMotionSpeed(CGameActor& actor, float factor) {
    // A zero, negative or NaN factor leaves the present speed as it is.
    if (factor > 0.0f) {
        actor.m_speedFactor = factor;
    }
}

bool IsParticleEffectType(int type) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    return particles != nullptr && particles->IsRegisteredType(type);
}

bool RestartParticleEffect(int ownerId, int type) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    CEffect* effect = particles != nullptr ? particles->FindEffect(ownerId, type) : nullptr;
    // Null covers both a missing manager and no running effect; a found effect is initialised in
    // place rather than launched again.
    if (effect == nullptr) {
        return false;
    }
    effect->Init();
    return true;
}

bool LaunchParticleEffect(int ownerId, int type, const C3dVector& position) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    return particles != nullptr &&
           particles->LaunchEffect(ownerId, type, position.x, position.y, position.z, 0, -1) != nullptr;
}

DWORD SkillDelayNow() { return CCooltimerMgr::Now(); }

namespace {

// True only when firstOnly is set and a slot matched. A pass that adds several gauges still
// returns false, so the caller goes on to the next bar.
bool AddGauges(const std::vector<SSkillSlotPlacement>& slots, std::vector<CCooltimeGauge>& gauges, int skillId,
               std::uint32_t duration, DWORD now, std::uint32_t elapsed, bool firstOnly) {
    for (const SSkillSlotPlacement& slot : slots) {
        if (slot.skillId != skillId) {
            continue;
        }
        gauges.emplace_back(slot.key, slot.x, slot.y, duration, static_cast<int>(now), static_cast<int>(elapsed), 0);
        if (firstOnly) {
            return true;
        }
    }
    return false;
}

} // namespace

void AddSkillDelayGauges(SSkillDelayInfo& entry, std::uint32_t duration, DWORD now, std::uint32_t elapsed,
                         bool firstOnly) {
    // With firstOnly, a match on the short-cut bar ends the work before the quick slots are tried.
    // Gauges are appended, so a second call for the same entry adds to those already there.
    if (AddGauges(g_gameState.m_shortCutSkillSlots, entry.shortCutGauges, entry.skillId, duration, now, elapsed,
                  firstOnly)) {
        return;
    }
    AddGauges(g_gameState.m_quickSlotSkillSlots, entry.quickSlotGauges, entry.skillId, duration, now, elapsed,
              firstOnly);
}

bool HasSkillDelay(int skillId) {
    for (const SSkillDelayInfo& entry : g_gameState.m_skillDelays) {
        if (entry.skillId == skillId) {
            return true;
        }
    }
    return false;
}
