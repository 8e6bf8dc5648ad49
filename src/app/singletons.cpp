/*
 * Brings the program's managers up from one table of steps and takes them down again backwards.
 * CreateSingletons walks the table and records after each success how far it got;
 * ReleaseSingletons uses that record, so it undoes a complete start-up and a broken-off one alike.
 * Some steps wrap a manager's creation together with the loading of its table, and a failed load
 * there is only reported, while a failed creation ends start-up.
 */
#include "app/singletons.h"

#include "actors/player_name_dictionary.h"
#include "app/config_mgr.h"
#include "app/time_scheduler.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "gamedata/champion_monster_mgr.h"
#include "gamedata/clan_info_mgr.h"
#include "gamedata/quest_mgr.h"
#include "gamedata/town_info_mgr.h"
#include "net/reassembly_packet_mgr.h"
#include "platform/win32/message_box.h"
#include "sprites/sprite_data_info_mgr.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "state/map_info_table.h"
#include "ui/framework/tag_mgr.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "world/map_property_mgr.h"

namespace {

// A table that fails to load is reported and start-up goes on.
void ReportLoadFailure(bool loaded, const char* text) {
    // The box is modal, so start-up waits here until the user closes it.
    if (!loaded) {
        MessageBoxA(nullptr, text, "Error", MB_OK);
    }
}

// False only when the instance cannot be made. After a failed load the step still counts as done,
// so the manager stays and is released with the others.
bool CreateTownInfo() {
    if (!CTownInfoMgr::CreateInstance()) {
        return false;
    }
    ReportLoadFailure(CTownInfoMgr::GetInstance()->LoadTable(), "TownInfo file Init");
    return true;
}

bool CreateChampionMonsters() {
    if (!CChampionMonsterMgr::CreateInstance()) {
        return false;
    }
    ReportLoadFailure(CChampionMonsterMgr::GetInstance()->LoadTable(), "ChampionMonster file Init");
    return true;
}

bool CreateSpriteDataInfo() {
    if (!CSpriteDataInfoMgr::Create()) {
        return false;
    }
    ReportLoadFailure(GetSpriteDataInfoMgr()->LoadTable(), "CSpriteDataInfoMgr file Init");
    return true;
}

// The quest scripts run in the game state's Lua host.
bool LoadQuestData() { return CQuestMgr::GetInstance()->setQuestLuaData(g_gameState.m_luaState); }

bool LoadMapInfo() {
    LoadMapInfoTable(); // its result is not looked at
    return true;
}

// Row order is dependency order: LoadQuestData calls the quest manager's instance, so its row must
// follow the one that creates it. Unlike the table loads in the wrappers, a false from it stops
// start-up.
const SingletonStep kSteps[] = {
    {"CConfigMgr::CreateInstance()", CConfigMgr::CreateInstance, CConfigMgr::ReleaseInstance},
    {"CReassemblyPacketMgr::CreateInstance()", CReassemblyPacketMgr::CreateInstance,
     CReassemblyPacketMgr::DestroyInstance},
    {"CEffectMgr::CreateInstance()", CEffectMgr::CreateInstance, CEffectMgr::DestroyInstance},
    {"CEffectMemoryMgr::CreateInstance()", CEffectMemoryMgr::CreateInstance, CEffectMemoryMgr::DestroyInstance},
    {"CEntryQueueMgr::CreateInstance()", CEntryQueueMgr::CreateInstance, CEntryQueueMgr::DestroyInstance},
    {"CTimeScheduler::CreateInstance()", CTimeScheduler::CreateInstance, CTimeScheduler::DestroyInstance},
    {"CUIResourceMgr::CreateInstance()", CUIResourceMgr::CreateInstance, CUIResourceMgr::DestroyInstance},
    {"CTownInfoMgr::CreateInstance()", CreateTownInfo, CTownInfoMgr::DestroyInstance},
    {"CCooltimerMgr::CreateInstance()", CCooltimerMgr::CreateInstance, CCooltimerMgr::DestroyInstance},
    {"CQuestMgr::CreateInstance()", CQuestMgr::CreateInstance, CQuestMgr::DestroyInstance},
    {"CQuestMgr::setQuestLuaData()", LoadQuestData, nullptr},
    {"CClanInfoMgr::CreateInstance()", CClanInfoMgr::CreateInstance, CClanInfoMgr::DestroyInstance},
    {"CChampionMonsterMgr::CreateInstance()", CreateChampionMonsters, CChampionMonsterMgr::DestroyInstance},
    {"CSpriteDataInfoMgr::Create()", CreateSpriteDataInfo, CSpriteDataInfoMgr::Destroy},
    {"CMapPropertyMgr::CreateInstance()", CMapPropertyMgr::CreateInstance, CMapPropertyMgr::DestroyInstance},
    {"CGameState::LoadMapInfoTable()", LoadMapInfo, nullptr},
    {"CTsdexSystemMgr::CreateInstance()", CTsdexSystemMgr::CreateInstance, CTsdexSystemMgr::DestroyInstance},
    {"CPlayerNameDictionary::CreateInstance()", CPlayerNameDictionary::CreateInstance,
     CPlayerNameDictionary::DestroyInstance},
    {"CTagMgr::CreateInstance()", CTagMgr::CreateInstance, CTagMgr::Release},
};

// What the last CreateSingletons made.
const SingletonStep* g_createdSteps = nullptr;
// Number of leading entries of g_createdSteps whose create succeeded; exactly these are still to
// be released.
std::size_t g_createdCount = 0;

} // namespace

const SingletonStep* GetSingletonSteps(std::size_t* count) {
    if (count != nullptr) {
        *count = sizeof(kSteps) / sizeof(kSteps[0]);
    }
    return kSteps;
}

SingletonResult CreateSingletons() {
    std::size_t count = 0;
    const SingletonStep* steps = GetSingletonSteps(&count);
    return CreateSingletons(steps, count);
}

// Only the pointer to the steps is kept, so the array must live until ReleaseSingletons has run. A
// second call without a release in between forgets what the first one made.
SingletonResult CreateSingletons(const SingletonStep* steps, std::size_t count) {
    g_createdSteps = steps;
    g_createdCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!steps[i].create()) {
            // Nothing is undone here. If the fourth step fails, g_createdCount stays 3 and
            // ReleaseSingletons later releases steps 3, 2 and 1; the failed step's own release is
            // not called, so its create must leave nothing behind.
            return {0, steps[i].name};
        }
        g_createdCount = i + 1;
    }
    return {1, "good"};
}

void ReleaseSingletons() {
    while (g_createdCount > 0) {
        // Counting down before the call gives the index of the last step made, and a step is never
        // released twice.
        --g_createdCount;
        if (g_createdSteps[g_createdCount].release != nullptr) {
            g_createdSteps[g_createdCount].release();
        }
    }
    g_createdSteps = nullptr;
}
