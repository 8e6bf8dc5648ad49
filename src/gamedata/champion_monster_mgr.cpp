/*
 * Keeps a scale and a list of effect ids per monster job, filled by two Lua callbacks and read
 * through Find. The instance must be created first and LoadTable called on it afterwards, because
 * the callbacks store through g_instance. Within the data, a job's AddItem has to come before its
 * AddEffect calls. AttachEffects then starts the listed effects at an actor's position.
 */
#include "gamedata/champion_monster_mgr.h"

#include <lua.hpp>

#include "actors/game_actor.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/singleton_instance.h"
#include "gamedata/lua_data_loader.h"

namespace {

CChampionMonsterMgr* g_instance = nullptr;

// The two callbacks check their second argument first.
const char* CheckJobAndNumber(lua_State* state) {
    // When both arguments are wrong, the script hears about the second one.
    if (!LuaDataIsNumber(state, 2, 2)) {
        return "2nd argment is must number";
    }
    if (!LuaDataIsNumber(state, 1, 2)) {
        return "1st argment is must number";
    }
    return nullptr;
}

// AddItem(job id, scale)
int LuaAddItem(lua_State* state) {
    if (const char* error = CheckJobAndNumber(state)) {
        return LuaDataAnswer(state, false, error);
    }
    if (g_instance != nullptr) {
        g_instance->AddMonster(LuaDataInt(state, 1, 2), LuaDataFloat(state, 2, 2));
    }
    return LuaDataAnswer(state, true, "good");
}

// AddEffect(job id, effect id)
int LuaAddEffect(lua_State* state) {
    if (const char* error = CheckJobAndNumber(state)) {
        return LuaDataAnswer(state, false, error);
    }
    if (g_instance != nullptr) {
        // An effect for a job not yet added is dropped, and the script still hears "good".
        g_instance->AddEffect(LuaDataInt(state, 1, 2), LuaDataInt(state, 2, 2));
    }
    return LuaDataAnswer(state, true, "good");
}

} // namespace

CChampionMonsterMgr::CChampionMonsterMgr() : m_ok(true) {}

CChampionMonsterMgr::~CChampionMonsterMgr() = default;

// Only makes the manager; the table stays empty until LoadTable runs.
bool CChampionMonsterMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CChampionMonsterMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CChampionMonsterMgr* CChampionMonsterMgr::GetInstance() { return g_instance; }

bool CChampionMonsterMgr::LoadTable() {
    return LoadLuaDataFile("System\\monster_size_effect_new.lub", "ChampionMonsterMgr",
                           {{"AddItem", LuaAddItem}, {"AddEffect", LuaAddEffect}}, LuaDataErrorForm::Joined);
}

void CChampionMonsterMgr::AddMonster(std::int32_t job, float scale) { m_table.try_emplace(job, scale); }

void CChampionMonsterMgr::AddEffect(std::int32_t job, std::int32_t effectId) {
    auto it = m_table.find(job);
    if (it != m_table.end()) {
        // Repeats are kept, so an effect id listed twice is started twice.
        it->second.m_effectIds.push_back(effectId);
    }
}

bool CChampionMonsterMgr::HasMonster(std::int32_t job) const { return Find(job) != nullptr; }

float CChampionMonsterMgr::GetScale(std::int32_t job) const {
    const lcData* record = Find(job);
    // A listed scale of 0 would look the same as no entry; HasMonster tells them apart.
    return record != nullptr ? record->m_scale : 0.0f;
}

const CChampionMonsterMgr::lcData* CChampionMonsterMgr::Find(std::int32_t job) const {
    auto it = m_table.find(job);
    return it != m_table.end() ? &it->second : nullptr;
}

void CChampionMonsterMgr::AttachEffects(std::int32_t job, CGameActor* actor, std::int32_t ownerId) const {
    const lcData* record = Find(job);
    // Some entry packets name no actor: there is no position to start anything at.
    if (record == nullptr || actor == nullptr) {
        return;
    }
    CEffectMgr* particles = CEffectMgr::GetInstance();
    for (const std::int32_t effectId : record->m_effectIds) {
        const C3dVector at = actor->m_pos;
        // The null test comes first, so a missing particle manager leads straight to the actor's
        // own launch. The same fallback serves when the particle launch gives null, and it is
        // decided separately for each effect.
        if (particles == nullptr || particles->LaunchEffect(ownerId, effectId, at.x, at.y, at.z, 0, -1) == nullptr) {
            actor->LaunchEffect(effectId, at.x, at.y, at.z, 0.0f);
        }
    }
}
