/*
 * Keeps the launched particle effects. A registry filled at construction maps type ids to
 * allocators; a launch makes an effect through it, fills it in and files it under its owner key.
 * Four types are also indexed by type, so map scripts can reach them by position. Stopping an
 * effect moves it from those lists to a delete queue, and FlushDeleted frees it later. Each tick,
 * ProcessEffects sweeps an owner's dead effects out before it updates the rest. Map definitions
 * are loaded and read through the Lua host held in the game state.
 */
#include "effects/particles/effect_mgr.h"

#include <algorithm>
#include <new>

#include "effects/particles/animated_emitter_effect.h"
#include "effects/particles/bind_trap_effect.h"
#include "effects/particles/catgrass_effect.h"
#include "effects/particles/cell_range_effect.h"
#include "effects/particles/cherry_blossom_effect.h"
#include "effects/particles/cloud.h"
#include "effects/particles/cloud_kill_effect.h"
#include "effects/particles/common_floor_effect.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/emitter_effect.h"
#include "effects/particles/evil_land_effect.h"
#include "effects/particles/evils_paw_effect.h"
#include "effects/particles/ez2str_effect.h"
#include "effects/particles/jovian_thunder_hit.h"
#include "effects/particles/new_cloud_kill_effect.h"
#include "effects/particles/powdering_effect.h"
#include "effects/particles/rect_up_effect.h"
#include "effects/particles/heal_effect.h"
#include "effects/particles/level150_effect.h"
#include "effects/particles/level150_sub_effect.h"
#include "effects/particles/level99_effect.h"
#include "effects/particles/level99_orb_effect.h"
#include "effects/particles/light_sphere_effect.h"
#include "effects/particles/magic_floor_effect.h"
#include "effects/particles/map_chain_effect.h"
#include "effects/particles/rotate_line_effect.h"
#include "effects/particles/smoke_effect.h"
#include "effects/particles/square_range_effect.h"
#include "effects/particles/warning_plane_effect.h"
#include "effects/particles/whirl_kick_effect.h"
#include "effects/particles/energy_orb_effect.h"
#include "effects/particles/falling_star_effect.h"
#include "effects/particles/luck_coin_effect.h"
#include "effects/particles/meteor_effect.h"
#include "effects/particles/norvale_control_effect.h"
#include "effects/particles/rotate_item_effect.h"
#include "effects/particles/scatter_effect.h"
#include "effects/particles/sky_sovereign_effect.h"
#include "effects/particles/soul_collect_effect.h"
#include "effects/particles/soul_unity_effect.h"
#include "effects/particles/sprite_anim_effects.h"
#include "effects/particles/sprite_effect.h"
#include "effects/particles/sun_stance_effect.h"
#include "effects/particles/verse_song_effect.h"
#include "effects/particles/throw_item_effect.h"
#include "foundation/lua_host.h"
#include "state/game_state.h"

namespace {

CEffectMgr* g_instance = nullptr;

// Which class each registered type id creates.
const SEffectTypeRow kTypeTable[] = {
    {44, 44, MakeEffectAllocator<CSmokeEffect>},        {974, 974, MakeEffectAllocator<CEmitterEffect>},
    {1039, 1039, MakeEffectAllocator<CEvilsPawEffect>}, {1073, 1073, MakeEffectAllocator<CAnimatedEmitterEffect>},
    {141, 141, MakeEffectAllocator<CEZ2STREffect>},     {204, 211, MakeEffectAllocator<CEZ2STREffect>},
    {992, 999, MakeEffectAllocator<CEZ2STREffect>},     {1001, 1001, MakeEffectAllocator<CEZ2STREffect>},
    {1008, 1012, MakeEffectAllocator<CEZ2STREffect>},   {1034, 1034, MakeEffectAllocator<CEZ2STREffect>},
    {1061, 1064, MakeEffectAllocator<CEZ2STREffect>},   {1066, 1068, MakeEffectAllocator<CEZ2STREffect>},
    {1074, 1079, MakeEffectAllocator<CEZ2STREffect>},   {1087, 1087, MakeEffectAllocator<CEZ2STREffect>},
    {1089, 1090, MakeEffectAllocator<CEZ2STREffect>},   {1093, 1095, MakeEffectAllocator<CEZ2STREffect>},
    {1098, 1098, MakeEffectAllocator<CEZ2STREffect>},   {1101, 1103, MakeEffectAllocator<CEZ2STREffect>},
    {1105, 1105, MakeEffectAllocator<CEZ2STREffect>},   {1107, 1109, MakeEffectAllocator<CEZ2STREffect>},
    {1116, 1116, MakeEffectAllocator<CEZ2STREffect>},   {1119, 1119, MakeEffectAllocator<CEZ2STREffect>},
    {1123, 1124, MakeEffectAllocator<CEZ2STREffect>},   {1126, 1127, MakeEffectAllocator<CEZ2STREffect>},
    {1129, 1129, MakeEffectAllocator<CEZ2STREffect>},   {1133, 1134, MakeEffectAllocator<CEZ2STREffect>},
    {1136, 1139, MakeEffectAllocator<CEZ2STREffect>},   {1141, 1142, MakeEffectAllocator<CEZ2STREffect>},
    {1161, 1163, MakeEffectAllocator<CEZ2STREffect>},   {1218, 1221, MakeEffectAllocator<CEZ2STREffect>},
    {1228, 1230, MakeEffectAllocator<CEZ2STREffect>},   {1238, 1239, MakeEffectAllocator<CEZ2STREffect>},
    {1243, 1253, MakeEffectAllocator<CEZ2STREffect>},   {1593, 1593, MakeEffectAllocator<CEZ2STREffect>},
    {1595, 1599, MakeEffectAllocator<CEZ2STREffect>},   {1607, 1609, MakeEffectAllocator<CEZ2STREffect>},
    {1611, 1616, MakeEffectAllocator<CEZ2STREffect>},
    // Clouds, ground decals and areas, range markers, warning tiles and powder.
    {1080, 1080, MakeEffectAllocator<CCloudKillEffect>}, {1196, 1196, MakeEffectAllocator<CNewCloudKillEffect>},
    {1146, 1146, MakeEffectAllocator<CCloud>}, {1056, 1056, MakeEffectAllocator<CCommonFloorEffect>},
    {1069, 1071, MakeEffectAllocator<CBindTrapEffect>}, {1555, 1555, MakeEffectAllocator<CEvilLandEffect>},
    {1125, 1125, MakeEffectAllocator<CCatgrassEffect>}, {1007, 1007, MakeEffectAllocator<CCellRangeEffect>},
    {991, 991, MakeEffectAllocator<CSquareRangeEffect>}, {1114, 1114, MakeEffectAllocator<CWarningPlaneEffect>},
    {1104, 1104, MakeEffectAllocator<CPowderingEffect>},
    // Sprite and .str effects on actors, meteors and petals, orbiting orbs, thrown and whirling items.
    {990, 990, MakeEffectAllocator<CSpriteEffect>},
    {1151, 1160, MakeEffectAllocator<CSpriteEffect>},
    {1211, 1213, MakeEffectAllocator<CSpriteEffect>},
    {1231, 1237, MakeEffectAllocator<CSpriteEffect>},
    {1242, 1242, MakeEffectAllocator<CSpriteEffect>},
    {1377, 1377, MakeEffectAllocator<CSpriteEffect>},
    {1419, 1419, MakeEffectAllocator<CSpriteEffect>},
    {1617, 1619, MakeEffectAllocator<CSpriteEffect>},
    {1110, 1110, MakeEffectAllocator<CRootBindEffect>},
    {1097, 1097, MakeEffectAllocator<CFishFeastEffect>},
    {1096, 1096, MakeEffectAllocator<CSpiritOrbEffect>},
    {1100, 1100, MakeEffectAllocator<CThornSpearEffect>},
    {1128, 1128, MakeEffectAllocator<CWildSpiritEffect>},
    {1099, 1099, MakeEffectAllocator<CMeteorEffect>},
    {1106, 1106, MakeEffectAllocator<CMeteorEffect>},
    {1111, 1112, MakeEffectAllocator<CMeteorEffect>},
    {1002, 1002, MakeEffectAllocator<CScatterEffect>},
    {1140, 1140, MakeEffectAllocator<CFallingStarEffect>},
    {1201, 1201, MakeEffectAllocator<CNorvaleControlEffect>},
    {228, 228, MakeEffectAllocator<CEnergyOrbEffect>},
    {735, 738, MakeEffectAllocator<CEnergyOrbEffect>},
    {1005, 1005, MakeEffectAllocator<CEnergyOrbEffect>},
    {1135, 1135, MakeEffectAllocator<CLuckCoinEffect>},
    {1214, 1217, MakeEffectAllocator<CSunStanceEffect>},
    {1225, 1225, MakeEffectAllocator<CSoulCollectEffect>},
    {298, 299, MakeEffectAllocator<CThrowItemEffect>},
    {308, 308, MakeEffectAllocator<CThrowItemEffect>},
    {539, 539, MakeEffectAllocator<CThrowItemEffect>},
    {541, 541, MakeEffectAllocator<CThrowItemEffect>},
    {600, 600, MakeEffectAllocator<CThrowItemEffect>},
    {613, 616, MakeEffectAllocator<CThrowItemEffect>},
    {914, 914, MakeEffectAllocator<CThrowItemEffect>},
    {980, 983, MakeEffectAllocator<CThrowItemEffect>},
    {989, 989, MakeEffectAllocator<CThrowItemEffect>},
    {984, 984, MakeEffectAllocator<CRotateItemEffect>},
    // Level auras and rings, heal bursts, whirlwind bands and the map decorations.
    {200, 200, MakeEffectAllocator<CLevel99Effect>},        {1164, 1173, MakeEffectAllocator<CLevel99Effect>},
    {1325, 1335, MakeEffectAllocator<CLevel99Effect>},      {976, 976, MakeEffectAllocator<CLevel99Orb1Effect>},
    {977, 977, MakeEffectAllocator<CLevel99Orb2Effect>},    {978, 978, MakeEffectAllocator<CLevel150Effect>},
    {979, 979, MakeEffectAllocator<CLevel150SubEffect>},    {1022, 1022, MakeEffectAllocator<CLevel150Effect>},
    {1023, 1023, MakeEffectAllocator<CLevel150SubEffect>},  {1226, 1226, MakeEffectAllocator<CLevel150Effect>},
    {1227, 1227, MakeEffectAllocator<CLevel150SubEffect>},  {1174, 1183, MakeEffectAllocator<CLevel150Effect>},
    {1336, 1346, MakeEffectAllocator<CLevel150Effect>},     {253, 253, MakeEffectAllocator<CHealEffect>},
    {312, 313, MakeEffectAllocator<CHealEffect>},           {320, 320, MakeEffectAllocator<CHealEffect>},
    {325, 325, MakeEffectAllocator<CHealEffect>},           {1113, 1113, MakeEffectAllocator<CHealEffect>},
    {1143, 1144, MakeEffectAllocator<CHealEffect>},         {986, 986, MakeEffectAllocator<CRotateLineEffect>},
    {1000, 1000, MakeEffectAllocator<CRotateLineEffect>},   {1024, 1024, MakeEffectAllocator<CMapChainEffect>},
    {1025, 1025, MakeEffectAllocator<CMagicFloorEffect>},
    // Ring column, star-emperor burst, rising walls, thunder hit and the head sign.
    {1059, 1059, MakeEffectAllocator<CVerseSongEffect>},
    {1202, 1203, MakeEffectAllocator<CSkySovereignEffect>},
    {1088, 1088, MakeEffectAllocator<CRectUpEffect>},
    {1200, 1200, MakeEffectAllocator<CJovianThunderHit>},
    {1222, 1222, MakeEffectAllocator<CSoulUnityEffect>},
    // Blossom petals, the whirlwind kick and the light spheres.
    {1013, 1013, MakeEffectAllocator<CCherryBlossomEffect>},
    {435, 435, MakeEffectAllocator<CWhirlKickEffect>},
    {1223, 1223, MakeEffectAllocator<CWhirlKickEffect>},
    {1197, 1199, MakeEffectAllocator<CLightSphereEffect>},
};

// Replaces kTypeTable while it holds a value. A span does not own its rows, so they must live as
// long as it is set here. An empty span still counts as set: the registry then gets no fixed
// types.
std::optional<std::span<const SEffectTypeRow>> g_typeTable;

// The four types whose placed effects take per-map definitions.
constexpr int kIndexedTypes[] = {974, 1025, 1039, 1073};

// The folder of the per-map effect definition scripts.
constexpr const char* kEffectToolFolder = "Lua Files\\EffectTool\\";

// A map key names a script only as a plain name: no folder, no "..", no drive.
bool IsPlainMapKey(const std::string& key) {
    // The key is appended to kEffectToolFolder, so an empty one would name just the folder. A key
    // like town01 passes; c:a and even a..b are refused.
    return !key.empty() && key.find_first_of("\\/:") == std::string::npos && key.find("..") == std::string::npos;
}

} // namespace

CEffectMgr::CEffectMgr() { m_isRegistered = RegisterAllocators(); }

// The allocators go first and their map is emptied, so CreateByType finds nothing, rather than a
// deleted allocator, if effect code asks for one meanwhile. RemoveAllEffects then frees the
// effects in the owner lists and those already queued.
CEffectMgr::~CEffectMgr() {
    for (auto& [type, allocator] : m_allocators) {
        delete allocator;
    }
    m_allocators.clear();
    RemoveAllEffects();
}

bool CEffectMgr::CreateInstance() {
    if (g_instance != nullptr) {
        return false;
    }
    auto* manager = new (std::nothrow) CEffectMgr;
    if (manager == nullptr) {
        return false;
    }
    // One duplicate id or one missing allocator is enough to get here. The destructor frees the
    // allocators registered up to that point.
    if (!manager->m_isRegistered) {
        delete manager;
        return false;
    }
    g_instance = manager;
    return true;
}

void CEffectMgr::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

CEffectMgr* CEffectMgr::GetInstance() { return g_instance; }

std::span<const SEffectTypeRow> CEffectMgr::GetTypeTable() {
    return g_typeTable.value_or(std::span<const SEffectTypeRow>(kTypeTable));
}

// Affects the next RegisterAllocators only; a manager that exists already keeps the registry it
// was built with.
void CEffectMgr::SetTypeTable(std::optional<std::span<const SEffectTypeRow>> rows) { g_typeTable = rows; }

// Gives each id its own allocator, because the destructor deletes them entry by entry: the row 204
// to 211 makes eight, both ends included. The first refused id ends the work with false, so rows
// must not overlap each other or the hat ids in use.
bool CEffectMgr::RegisterAllocators() {
    for (const SEffectTypeRow& row : GetTypeTable()) {
        for (int type = row.first; type <= row.last; ++type) {
            if (!AddAllocator(type, row.make())) {
                return false;
            }
        }
    }
    int hats = 0;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        lua->CallFunction("GetTableSizeForC", "s>d", "hatEffectTable", &hats);
    }
    // Ids past the launch limit could never be launched; they are left out.
    const int lastHat = std::min(hats, kMaxType - kHatTypeBase);
    // The first hat gets id 2345. The cap is 60000 - 2344 = 57656, and the hat with that index
    // lands exactly on kMaxType. A count of 0, as when there is no script state, adds nothing.
    for (int i = 1; i <= lastHat; ++i) {
        if (!AddAllocator(kHatTypeBase + i, MakeEffectAllocator<CEZ2STREffect>())) {
            return false;
        }
    }
    return true;
}

// Takes ownership in either case: emplace leaves an existing entry alone and reports false, and
// the new allocator is then deleted here. The caller must not use the pointer after a false
// result.
bool CEffectMgr::AddAllocator(int type, CAllocator* allocator) {
    if (allocator == nullptr || !m_allocators.emplace(type, allocator).second) {
        delete allocator;
        return false;
    }
    return true;
}

CEffect* CEffectMgr::CreateByType(int type) {
    const auto it = m_allocators.find(type);
    return it != m_allocators.end() ? it->second->Create() : nullptr;
}

// An id must be within 0 to kMaxType and also registered to yield a new effect. The values are set
// before Init so that it can use them, and m_type must be set before RegisterEffect, which reads
// it to decide on the type index.
CEffect* CEffectMgr::LaunchEffect(int ownerKey, int type, float x, float y, float z, int targetKey, int param) {
    if (type < 0 || type > kMaxType) {
        return nullptr;
    }
    // Owner key 0 skips the search, so even unique effects are made anew under it. For other keys
    // a running unique effect is returned as it is, and the new position, target and param are
    // ignored.
    if (ownerKey != 0) {
        if (CEffect* running = FindEffect(ownerKey, type); running != nullptr && running->m_unique != 0) {
            return running;
        }
    }
    CEffect* effect = CreateByType(type);
    if (effect == nullptr) {
        return nullptr;
    }
    effect->SetOwner(ownerKey);
    effect->SetTarget(targetKey);
    effect->m_pos = C3dVector{x, y, z};
    effect->m_type = type;
    // -1 keeps the m_param the effect already has, so -1 itself cannot be passed as a value.
    if (param != -1) {
        effect->m_param = param;
    }
    effect->Init();
    effect->ScheduleSounds();
    RegisterEffect(ownerKey, effect);
    bool forceRender = false;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        lua->CallFunctionUntilFailure("IsForceRenderEffect", "d>b", type, &forceRender);
    }
    effect->m_forceRender = forceRender ? 1 : 0;
    return effect;
}

// Appending keeps launch order, which lookups, updates and drawing follow. The effect must not be
// in a list already, or it would be updated twice per tick.
void CEffectMgr::RegisterEffect(int ownerKey, CEffect* effect) {
    m_ownerEffects[ownerKey].push_back(effect);
    AddToTypeIndex(effect);
}

bool CEffectMgr::IsIndexedType(int type) {
    return std::find(std::begin(kIndexedTypes), std::end(kIndexedTypes), type) != std::end(kIndexedTypes);
}

// Files the effect by its current m_type. That must not change afterwards, because
// DropFromTypeIndex searches the list of the type it reads then.
void CEffectMgr::AddToTypeIndex(CEffect* effect) {
    if (IsIndexedType(effect->m_type)) {
        m_typeIndex[effect->m_type].push_back(effect);
    }
}

// Returns the oldest match when an owner has several effects of the type. Using find instead of
// operator[] keeps a lookup from adding an empty list.
CEffect* CEffectMgr::FindEffect(int ownerKey, int type) const {
    const auto it = m_ownerEffects.find(ownerKey);
    if (it == m_ownerEffects.end()) {
        return nullptr;
    }
    for (CEffect* effect : it->second) {
        if (effect->m_type == type) {
            return effect;
        }
    }
    return nullptr;
}

// Positions follow launch order and close up when an effect is stopped: with effects at 0, 1 and
// 2, stopping the one at 1 moves the last to 1. An index is therefore not a lasting handle.
CEffect* CEffectMgr::GetTypedEffect(int type, unsigned index) const {
    const auto it = m_typeIndex.find(type);
    return it != m_typeIndex.end() && index < it->second.size() ? it->second[index] : nullptr;
}

// Looks under the effect's own m_ownerId, which has to match the key it was registered with. The
// map entry stays even when its list becomes empty.
void CEffectMgr::DropFromOwner(CEffect* effect) {
    const auto it = m_ownerEffects.find(effect->m_ownerId);
    if (it != m_ownerEffects.end()) {
        it->second.remove(effect);
    }
}

void CEffectMgr::DropFromTypeIndex(CEffect* effect) {
    const auto it = m_typeIndex.find(effect->m_type);
    if (it != m_typeIndex.end()) {
        std::erase(it->second, effect);
    }
}

// Stops the first match only; later effects of the same type under that owner go on. If there is
// none, the null is passed on and ignored.
void CEffectMgr::StopEffect(int ownerKey, int type) { StopEffectObject(FindEffect(ownerKey, type), true); }

void CEffectMgr::StopEffectObject(CEffect* effect, bool removeFromOwner) {
    // FlushDeleted would delete an effect queued twice a second time, hence the search of the
    // queue.
    if (effect == nullptr || std::find(m_deleteQueue.begin(), m_deleteQueue.end(), effect) != m_deleteQueue.end()) {
        return;
    }
    m_deleteQueue.push_back(effect);
    DropFromTypeIndex(effect);
    // Only the sweep drops the entry it stands on itself; any other queued effect leaves
    // its list here, so nothing reaches it again before it is deleted.
    if (removeFromOwner || effect != m_sweeping) {
        DropFromOwner(effect);
    }
}

// Empties the list but leaves its map entry, which lets RemoveAllEffects call this while walking
// the map. The queue is not searched for duplicates; this relies on queued effects having left
// their list.
void CEffectMgr::QueueOwnerEffects(int ownerKey) {
    const auto it = m_ownerEffects.find(ownerKey);
    if (it == m_ownerEffects.end()) {
        return;
    }
    for (CEffect* effect : it->second) {
        m_deleteQueue.push_back(effect);
        DropFromTypeIndex(effect);
    }
    it->second.clear();
}

void CEffectMgr::RemoveAllEffects() {
    for (auto& [ownerKey, effects] : m_ownerEffects) {
        QueueOwnerEffects(ownerKey);
    }
    m_ownerEffects.clear();
    m_typeIndex.clear();
    FlushDeleted();
}

// ReleaseParticles needs the live object, so it comes before the delete. Neither may queue another
// effect: growing m_deleteQueue here could move its storage under the loop.
void CEffectMgr::FlushDeleted() {
    for (CEffect* effect : m_deleteQueue) {
        effect->ReleaseParticles();
        delete effect;
    }
    m_deleteQueue.clear();
}

void CEffectMgr::ProcessEffects() {
    // Owners come in rising key order. An effect launched during an update still joins this tick
    // if its owner is the current one or a later one; for an owner already passed it waits for the
    // next tick.
    for (auto& [ownerKey, effects] : m_ownerEffects) {
        for (auto it = effects.begin(); it != effects.end();) {
            // Tells StopEffectObject which entry the sweep stands on. If that call removed the
            // entry itself, the iterator would be invalid before erase uses it below.
            m_sweeping = *it;
            const bool dead = (*it)->QueueIfDead();
            m_sweeping = nullptr;
            it = dead ? effects.erase(it) : std::next(it);
        }
        // A second pass, so the owner's dead are gone before its first update. With A dead in a
        // list of A, B and C, A is erased, then B and C step.
        for (CEffect* effect : effects) {
            effect->Update(ownerKey);
        }
    }
}

// Queued effects have left the lists, so they are not drawn although they still exist until the
// flush.
void CEffectMgr::RenderEffects() {
    for (auto& [ownerKey, effects] : m_ownerEffects) {
        for (CEffect* effect : effects) {
            effect->RenderIfVisible();
        }
    }
}

// Searches every list instead of the one for m_ownerId, because reading that would need a live
// effect. A queued effect outside the lists gives false even before it is freed.
bool CEffectMgr::IsLaunched(const CEffect* effect) const {
    for (const auto& [ownerKey, effects] : m_ownerEffects) {
        if (std::find(effects.begin(), effects.end(), effect) != effects.end()) {
            return true;
        }
    }
    return false;
}

// Several conditions can end this early: the type index is empty, there is no script state, the
// map key is not plain, or the script is neither present nor loadable.
void CEffectMgr::LoadMapEffectInfo(int) {
    // Nothing placed to tune: the definitions are not even read.
    CLuaHost* lua = g_gameState.m_luaState;
    if (m_typeIndex.empty() || lua == nullptr) {
        return;
    }
    const std::string mapName = GetEffectMapName();
    if (!IsPlainMapKey(mapName)) {
        return;
    }
    const std::string path = kEffectToolFolder + mapName;
    // The file is loaded only when the map's globals are missing, so a map visited again reuses
    // the tables still in the script state.
    if (!IsMapEffectInfoLoaded(path, mapName) && !lua->LoadScript(path.c_str(), true, false)) {
        return;
    }
    int version = 0;
    // A failed read counts as version 0 and so goes to the V1 functions. A version other than 0, 1
    // or 2 is read by neither branch.
    if (!lua->CallFunction("GetValue", "s>d", BuildInfoTableName(mapName, "effect_version"), &version)) {
        version = 0;
    }
    if (version == 0 || version == 1) {
        ReadMapEffectInfoV1(mapName);
    } else if (version == 2) {
        ReadMapEffectInfoV2(mapName);
    }
}

bool CEffectMgr::IsMapEffectInfoLoaded(const std::string&, const std::string& mapName) {
    CLuaHost* lua = g_gameState.m_luaState;
    if (lua == nullptr) {
        return false;
    }
    // Either global is enough, so a script without a version is still recognised by its emitter
    // table.
    for (const char* suffix : {"effect_version", "emitterInfo"}) {
        bool exists = false;
        if (lua->CallFunction("IsExistValue", "s>b", BuildInfoTableName(mapName, suffix), &exists) && exists) {
            return true;
        }
    }
    return false;
}

void CEffectMgr::ReadMapEffectInfoV1(const std::string& mapName) {
    if (CLuaHost* lua = g_gameState.m_luaState) {
        lua->CallFunction("ReadEmitterInfoz_ver_1_0", "s", BuildEmitterInfoTableName(mapName));
        lua->CallFunction("ReadEffectInfoz", "s", BuildEffectTableName(mapName));
    }
}

void CEffectMgr::ReadMapEffectInfoV2(const std::string& mapName) {
    CLuaHost* lua = g_gameState.m_luaState;
    if (lua == nullptr) {
        return;
    }
    const struct {
        const char* function;
        const char* table;
    } steps[] = {
        {"ReadEmitterInfoz", "emitterInfo"},
        {"ReadMagicFloorInfoz", "magicfloorInfo"},
        {"ReadEvilsPawInfoz", "evilsPawInfo"},
        {"ReadAnimatedEmitterInfoz", "animatedEmitterInfo"},
    };
    // The results are not checked, so one reader reporting failure does not keep the later ones
    // from being called.
    for (const auto& step : steps) {
        lua->CallFunction(step.function, "s", BuildInfoTableName(mapName, step.table));
    }
}
