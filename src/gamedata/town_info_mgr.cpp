/*
 * Fills the town table by running a Lua data file and serves copies of its records. LoadTable
 * registers AddTownInfo with the script; each script call is checked and passed to the single
 * instance, which appends the record under its map name. CreateInstance must therefore come before
 * LoadTable.
 */
#include "gamedata/town_info_mgr.h"

#include <lua.hpp>

#include <vector>

#include "foundation/singleton_instance.h"
#include "gamedata/lua_data_loader.h"
#include "locale/ui_path.h"

namespace {

CTownInfoMgr* g_instance = nullptr;

constexpr int kIconCount = 10;

// The icon of each facility kind, built on first use.
const std::string& IconOfKind(int kind) {
    static const char* const files[kIconCount] = {
        "Information\\Store.bmp",  "Information\\Weaponshop.bmp", "Information\\ArmorShops.bmp",
        "Information\\Smithy.bmp", "Information\\Guide.bmp",      "Information\\Inn.bmp",
        "Information\\kesta.bmp",  "Information\\style.bmp",      "Information\\warp.bmp",
        "minimap\\Quest.bmp",
    };
    static std::vector<std::string> icons;
    // The list is filled once and not changed afterwards, so the returned references stay valid.
    // The caller must keep the kind within 0 to 9, as the index is not checked here.
    if (icons.empty()) {
        for (const char* file : files) {
            icons.push_back(std::string(kUIFolder) + file);
        }
    }
    return icons[kind];
}

// AddTownInfo(map name, facility name, x, y, kind); the last argument is checked first.
int LuaAddTownInfo(lua_State* state) {
    constexpr int n = 5;
    if (!LuaDataIsNumber(state, 5, n)) {
        return LuaDataAnswer(state, false, "5th argment is must number");
    }
    if (!LuaDataIsNumber(state, 4, n)) {
        return LuaDataAnswer(state, false, "4th argment is must number");
    }
    if (!LuaDataIsNumber(state, 3, n)) {
        return LuaDataAnswer(state, false, "3th argment is must number");
    }
    if (!LuaDataIsString(state, 2, n)) {
        return LuaDataAnswer(state, false, "2nd argment is must string");
    }
    if (!LuaDataIsString(state, 1, n)) {
        return LuaDataAnswer(state, false, "1st argment is must string");
    }
    // Without an instance the record is dropped, yet the script is still told "good".
    if (g_instance != nullptr) {
        g_instance->AddTownInfo(LuaDataString(state, 1, n), LuaDataString(state, 2, n), LuaDataInt(state, 3, n),
                                LuaDataInt(state, 4, n), LuaDataInt(state, 5, n));
    }
    return LuaDataAnswer(state, true, "good");
}

} // namespace

CTownInfoMgr::CTownInfoMgr() : m_ok(true) {}

CTownInfoMgr::~CTownInfoMgr() = default;

bool CTownInfoMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CTownInfoMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CTownInfoMgr* CTownInfoMgr::GetInstance() { return g_instance; }

bool CTownInfoMgr::LoadTable() {
    return LoadLuaDataFile("System\\Towninfo.lub", "CTownInfoMgr", {{"AddTownInfo", LuaAddTownInfo}},
                           LuaDataErrorForm::Joined);
}

void CTownInfoMgr::AddTownInfo(const std::string& mapName, const std::string& name, std::int32_t x, std::int32_t y,
                               std::int32_t kind) {
    STownInfo record;
    record.kind = kind;
    record.name = name;
    record.x = x;
    record.y = y;
    // A kind outside the icon table gets no icon (the table has ten entries).
    if (kind >= 0 && kind < kIconCount) {
        record.icon = IconOfKind(kind);
    }
    // The first record of a map creates its list. The name is stored uncut, while GetTownInfo cuts
    // at the first '.', so the data file must give map names without an extension.
    m_table[mapName].push_back(record);
}

STownInfo CTownInfoMgr::GetTownInfo(const std::string& mapName, std::uint32_t index) const {
    // Without a '.', find returns npos and substr keeps the whole name; "abc.def" looks up "abc".
    const std::string key = mapName.substr(0, mapName.find('.'));
    auto it = m_table.find(key);
    // Callers can count up from 0 until they get a record with an empty icon, which marks the end.
    if (it == m_table.end() || index >= it->second.size()) {
        return STownInfo{};
    }
    return it->second[index];
}
