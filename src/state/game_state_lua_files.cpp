// The game state's Lua state: the data scripts in their fixed order, the navigation
// scripts and the service settings.
#include <cstdint>

#include "foundation/error_msg.h"
#include "foundation/lua_host.h"
#include "locale/client_info.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_file.h"
#include "state/game_state.h"
#include "ui/windows/hud/world_view_data.h"

namespace {

using Access = CLuaHost::ScriptAccess;

// Scripts of the data folder and archives (under "LuaFiles514\").
bool LoadData(CLuaHost& lua, const char* name) { return lua.LoadScript(name, true, false); }

// Scripts the client and the user write under the program folder: run restricted.
bool LoadSaved(CLuaHost& lua, const char* name) { return lua.LoadScript(name, false, true, Access::Restricted); }

// A script that fails to load does not stop the ones after it, because the result of LoadData is
// dropped here. Use LoadData directly where the outcome matters.
void LoadDataList(CLuaHost& lua, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        LoadData(lua, name);
    }
}

// "알림" (notice)
constexpr const char* kNoticeCaption = "\xBE\xCB\xB8\xB2";

// One row per service, looked up by ServiceSettingsScript. The server type then picks one of the
// three paths.
struct ServiceScripts {
    int serviceType;
    const char* plain;
    const char* test;
    const char* local; // null: the plain form
};

// The service numbers have gaps (7 is followed by 12), so the table is searched by serviceType and
// never indexed with it. The first matching row wins, so a service number must not appear twice.
constexpr ServiceScripts kServiceScripts[] = {
    {0, "Lua Files\\service_korea\\ExternalSettings_kr", "Lua Files\\service_korea\\ExternalSettings_kr_vim",
     "Lua Files\\service_korea\\ExternalSettings_kr_indoor"},
    {1, "Lua Files\\service_usa\\ExternalSettings_usa", "Lua Files\\service_usa\\ExternalSettings_usa_vim", nullptr},
    {2, "Lua Files\\service_japan\\ExternalSettings_jp", "Lua Files\\service_japan\\ExternalSettings_jp_vim", nullptr},
    {3, "Lua Files\\service_china\\ExternalSettings_ch", "Lua Files\\service_china\\ExternalSettings_ch_vim", nullptr},
    {4, "Lua Files\\service_taiwan\\ExternalSettings_tw", "Lua Files\\service_taiwan\\ExternalSettings_tw_vim",
     nullptr},
    {5, "Lua Files\\service_thailand\\ExternalSettings_th", "Lua Files\\service_thailand\\ExternalSettings_th_vim",
     nullptr},
    {6, "Lua Files\\service_indonesia\\ExternalSettings_id", "Lua Files\\service_indonesia\\ExternalSettings_id_vim",
     nullptr},
    {7, "Lua Files\\service_philippine\\ExternalSettings_ph", "Lua Files\\service_philippine\\ExternalSettings_ph_vim",
     nullptr},
    {12, "Lua Files\\service_brazil\\ExternalSettings_br", "Lua Files\\service_brazil\\ExternalSettings_br_vim",
     nullptr},
    {14, "Lua Files\\service_ru\\ExternalSettings_ru", "Lua Files\\service_ru\\ExternalSettings_ru_vim", nullptr},
    {15, "Lua Files\\service_vietnam\\ExternalSettings_vn", "Lua Files\\service_vietnam\\ExternalSettings_vn_vim",
     nullptr},
    {18, "Lua Files\\service_france\\ExternalSettings_fr", "Lua Files\\service_france\\ExternalSettings_fr_vim",
     nullptr},
};

// Each key of the service settings with the Lua table it is read from.
struct SettingKey {
    // Passed to the Lua function GetTableIntValueForC as its first argument, with key as the
    // second.
    const char* table;
    const char* key;
    std::int32_t SExternalSettings::*member;
};

// The limits that must be present: LoadServiceSettings reports an error when one of these members
// is -1 after its read. A limit that may be absent does not belong in this list.
constexpr SettingKey kLevelKeys[] = {
    {"MaxLevelTable", "BaseLevel", &SExternalSettings::baseLevel},
    {"MaxLevelTable", "BaseLevel3rd", &SExternalSettings::baseLevel3rd},
    {"MaxLevelTable", "BaseLevelExtend2", &SExternalSettings::baseLevelExtend2},
    {"MaxLevelTable", "BaseLevelUpperJob", &SExternalSettings::baseLevelUpperJob},
    {"MaxLevelTable", "BaseLevelHomun", &SExternalSettings::baseLevelHomun},
    {"MaxLevelTable", "JobLevelNovice", &SExternalSettings::jobLevelNovice},
    {"MaxLevelTable", "JobLevelGrandNovice", &SExternalSettings::jobLevelGrandNovice},
    {"MaxLevelTable", "JobLevelBase", &SExternalSettings::jobLevelBase},
    {"MaxLevelTable", "JobLevel2nd", &SExternalSettings::jobLevel2nd},
    {"MaxLevelTable", "JobLevel3rd", &SExternalSettings::jobLevel3rd},
    {"MaxLevelTable", "JobLevelExtend2", &SExternalSettings::jobLevelExtend2},
    {"MaxLevelTable", "JobLevelUpperJob", &SExternalSettings::jobLevelUpperJob},
};

// The position of a row is also the index into SExternalSettings::levelAura, so the order is
// fixed: Default99LvAura goes to levelAura[0] and Baby99LvAura to levelAura[2]. Boss99LvAura_sub
// has no plain partner, which puts Default150LvAura at the odd index 9. Inserting a row in the
// middle would shift the auras behind it, and levelAura needs room for all 17 rows.
constexpr const char* kAuraKeys[][2] = {
    {"Level99AuraTable", "Default99LvAura"},       {"Level99AuraTable", "Default99LvAura_sub"},
    {"Level99AuraTable", "Baby99LvAura"},          {"Level99AuraTable", "Baby99LvAura_sub"},
    {"Level99AuraTable", "SecondHigh99LvAura"},    {"Level99AuraTable", "SecondHigh99LvAura_sub"},
    {"Level99AuraTable", "Homun99LvAura"},         {"Level99AuraTable", "Homun99LvAura_sub"},
    {"Level99AuraTable", "Boss99LvAura_sub"},      {"MaxLevelAuraTable", "Default150LvAura"},
    {"MaxLevelAuraTable", "Default150LvAura_sub"}, {"MaxLevelAuraTable", "Default160LvAura"},
    {"MaxLevelAuraTable", "Default160LvAura_sub"}, {"MaxLevelAuraTable", "HomunMaxLvAura"},
    {"MaxLevelAuraTable", "HomunMaxLvAura_sub"},   {"MaxLevelAuraTable", "Default185LvAura"},
    {"MaxLevelAuraTable", "Default185LvAura_sub"},
};

// The value of one key; a failed call leaves the member as it was.
void ReadSetting(CLuaHost& lua, const char* table, const char* key, std::int32_t& member) {
    // The call fills this local and not the member, so the member changes only after the call has
    // reported success.
    int value = 0;
    // The function comes from a script and may be absent, so it is looked up before the call. The
    // format "ss>d" stands for two strings in and one integer out.
    if (lua.IsGlobalFunction("GetTableIntValueForC") &&
        lua.CallFunction("GetTableIntValueForC", "ss>d", table, key, &value)) {
        member = value;
    }
}

// The text names no key, so LoadServiceSettings gathers the misses of its loop and calls this once
// for them, not once per key.
void ReportMissingLimit() { ErrorMsg("Error ExternSettings Value"); }

} // namespace

// The scripts share one Lua state, so a later script can use or overwrite the globals of an
// earlier one. The order of the calls is therefore part of the behaviour: put a new script behind
// those it depends on. A second call runs the scripts again in the same state, where older globals
// stay until they are overwritten.
void CGameState::LoadLuaFiles() {
    // m_luaState is the pointer the rest of the class works with, while m_ownLuaState holds the
    // host created here. A state that is already set is used as it is, and no new host is made.
    if (m_luaState == nullptr) {
        // Has to come before the assignment below, which overwrites the pointer to a host that may
        // still be held.
        CloseOwnLuaState();
        m_ownLuaState = new CLuaHost();
        m_ownLuaState->Open();
        m_luaState = m_ownLuaState;
    }
    // The scripts answer anew.
    ClearStatusIconCache();
    CLuaHost& lua = *m_luaState;
    LoadDataList(lua, {"Lua Files\\DataInfo\\ChangeDirectoryList", "Lua Files\\MsgString_RU", "Lua Files\\Common",
                       "Lua Files\\wndInfo", "Lua Files\\HotKey"});
    // INVALID_FILE_ATTRIBUTES is the answer when the path cannot be found. The path is relative,
    // so the folder is made in the current directory, and loading goes on even if that fails.
    if (GetFileAttributesA("data") == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryA("data", nullptr);
    }
    // Runs after Lua Files\HotKey in the same state, so a global assigned in both scripts ends
    // with the user's value. ResetHotKeys follows once both have run.
    LoadSaved(lua, "SaveData\\UserKeys");
    ResetHotKeys();
    LoadDataList(lua,
                 {"Lua Files\\Emotion\\EmotionList_F", "Lua Files\\Emotion\\EmotionList",
                  "Lua Files\\DataInfo\\NPCIdentity", "Lua Files\\DataInfo\\jobName_F", "Lua Files\\DataInfo\\jobName",
                  "Lua Files\\DataInfo\\PetInfo", "Lua Files\\DataInfo\\AccessoryId", "Lua Files\\DataInfo\\accName_F",
                  "Lua Files\\DataInfo\\accName", "xofyldas"});

    const bool savedChat = LoadSaved(lua, "SaveData\\ChatWndInfo_U");
    // The supplied layout is the fallback in two cases: the saved file did not load, or it ran
    // without defining the table ChatSubWnd_1, as an empty file would.
    if (!savedChat || !lua.IsGlobalTable("ChatSubWnd_1")) {
        LoadData(lua, "Lua Files\\ChatWndInfo\\ChatWndInfo");
    }
    lua.ClearStack();
    // Loaded after whichever layout was chosen above, the saved one or the supplied one.
    LoadData(lua, "Lua Files\\ChatWndInfo\\ChatWndInfo_F");
    // Exactly 1 switches dragging on; any other number, 2 for example, gives 0.
    m_canDragWnd = lua.GetGlobalNumber("CanDragWnd") == 1 ? 1 : 0;

    LoadDataList(lua, {"Lua Files\\SkillData\\jobinheritlist", "Lua Files\\SkillData\\SkillID",
                       "Lua Files\\SkillData\\SkillInfoList", "Lua Files\\SkillData\\SkillDescript",
                       "Lua Files\\SkillData\\skilltreeview", "Lua Files\\SkillData\\SkillInfo_F"});
    LoadDataList(lua, {"Lua Files\\StateIcon\\STICIDs", "Lua Files\\StateIcon\\StateIconInfo",
                       "Lua Files\\StateIcon\\StateIconInfo_F", "Lua Files\\StateIcon\\StateIconImgInfo"});
    LoadDataList(lua, {"lua files\\seekparty\\party_booking_config", "lua files\\seekparty\\party_booking_function"});
    // Works from the Lua state, so keep it behind the two seekparty scripts.
    m_partyBooking.LoadMapList(m_luaState);

    LoadSaved(lua, "System\\LuaFiles514\\OptionInfo");
    LoadDataList(lua, {"Lua Files\\OptionInfo\\CmdInfo", "Lua Files\\OptionInfo\\OptionInfo_F"});
    // Holds the lines SaveOptionInfo appends, which assign into the table OptionInfoList. Indexing
    // a nil global is an error in Lua, so that table must exist before these lines run. Coming
    // last, the user's values replace those set by the option scripts above.
    LoadSaved(lua, "SaveData\\OptionInfo");
    LoadDataList(lua, {"Lua Files\\DataInfo\\SpriteRobeId", "Lua Files\\DataInfo\\SpriteRobeName_F",
                       "Lua Files\\DataInfo\\SpriteRobeName"});
    LoadDataList(lua, {"Lua Files\\SprEditInfo\\2DLayerDir_F", "Lua Files\\SprEditInfo\\BigLayerDir_male",
                       "Lua Files\\SprEditInfo\\BigLayerDir_female", "Lua Files\\SprEditInfo\\SmallLayerDir_male",
                       "Lua Files\\SprEditInfo\\SmallLayerDir_female"});
    // Here the result counts: the four new layer tables are loaded only if this function script
    // was.
    if (LoadData(lua, "Lua Files\\SprEditInfo\\_New_2DLayerDir_F")) {
        LoadDataList(lua, {"Lua Files\\SprEditInfo\\_New_BigLayerDir_male",
                           "Lua Files\\SprEditInfo\\_New_BigLayerDir_female",
                           "Lua Files\\SprEditInfo\\_New_SmallLayerDir_male",
                           "Lua Files\\SprEditInfo\\_New_SmallLayerDir_female"});
        // Says that the function script loaded. The results of the four tables are not part of it.
        m_hasNew2DLayerTables = 1;
    } else {
        // The box is modal, so loading waits here until it is closed and then continues without
        // the new tables.
        MessageBoxA(nullptr, "NO!! 2D_LAYER_NEW_TABLE", kNoticeCaption, MB_OK);
    }
    LoadDataList(lua, {"Lua Files\\DataInfo\\NpcLocationRadius", "Lua Files\\DataInfo\\NpcLocationRadius_F"});
    LoadDataList(lua, {"Lua Files\\EffectTool\\effectmsgid", "Lua Files\\EffectTool\\effectfunc",
                       "Lua Files\\EffectTool\\EffectToolUtil_ver_2"});
    LoadDataList(lua,
                 {"Lua Files\\SkillEffectInfo\\EffectID", "Lua Files\\SkillEffectInfo\\ActorState",
                  "Lua Files\\SkillEffectInfo\\SkillEffectInfoList", "Lua Files\\SkillEffectInfo\\SkillEffectInfo_F"});
    LoadDataList(lua,
                 {"Lua Files\\DataInfo\\KestaMoveMapServiceList", "Lua Files\\DataInfo\\KestaMoveMapServiceList_F"});
    LoadNavigationScripts();
    LoadData(lua, "Lua Files\\EntryQueue\\EntryQueueList");
    LoadDataList(lua, {"Lua Files\\DataInfo\\WeaponTable", "Lua Files\\DataInfo\\WeaponTable_F"});
    g_worldViewData.LoadWorldViewData(&lua);
    LoadDataList(lua, {"Lua Files\\DataInfo\\EnumVAR", "Lua Files\\DataInfo\\AddRandomOptionNameTable",
                       "Lua Files\\DataInfo\\AddRandomOption_F", "Lua Files\\DataInfo\\TitleTable"});
    LoadData(lua, "Lua Files\\HatEffectInfo\\HatEffectInfo");
    LoadDataList(lua, {"Lua Files\\EffectTool\\ForceRenderEffect", "Lua Files\\OffsetItemPos\\OffsetItemPos_F",
                       "Lua Files\\OffsetItemPos\\OffsetItemPos"});
    LoadServiceSettings();
    LoadData(lua, "Lua Files\\DataInfo\\TB_Layer_Priority");
}

// Navi_f is the gate: if it does not load, the eight navigation tables are skipped. The null check
// lets this be called without LoadLuaFiles having run first.
void CGameState::LoadNavigationScripts() {
    if (m_luaState == nullptr || !LoadData(*m_luaState, "Lua Files\\Navigation\\Navi_f")) {
        return;
    }
    LoadDataList(*m_luaState,
                 {"lua files\\navigation\\navi_map_ru", "lua files\\navigation\\navi_npc_ru",
                  "lua files\\navigation\\navi_mob_ru", "lua files\\navigation\\navi_link_ru",
                  "lua files\\navigation\\navi_linkdistance_ru", "lua files\\navigation\\navi_npcdistance_ru",
                  "lua files\\navigation\\navi_scroll_ru", "Lua Files\\Navigation\\navi_picknpc_ru"});
}

// Server type 1 selects the test script, 2 the local one if the row has it, and any other value
// the plain one. Service 0 with server type 2 gives ExternalSettings_kr_indoor, while service 1
// with server type 2 falls back to ExternalSettings_usa. The result points to a string literal, so
// the caller must not free it.
const char* CGameState::ServiceSettingsScript(int serviceType, int serverType) {
    for (const ServiceScripts& scripts : kServiceScripts) {
        if (scripts.serviceType != serviceType) {
            continue;
        }
        if (serverType == 1) {
            return scripts.test;
        }
        // The condition of ?: is the whole && expression, so a null local path can never be
        // returned.
        return serverType == 2 && scripts.local != nullptr ? scripts.local : scripts.plain;
    }
    // No row has this service number, such as 8. The caller then loads no script.
    return nullptr;
}

// Runs the script of the current service, then copies its values into m_externalSettings through
// helper functions that must be Lua globals by then. A value that cannot be read keeps what the
// member held before.
void CGameState::LoadServiceSettings() {
    if (m_luaState == nullptr) {
        return;
    }
    CLuaHost& lua = *m_luaState;
    // Without a script for the service the reads below still take place, against whatever the Lua
    // state already holds.
    if (const char* script = ServiceSettingsScript(static_cast<int>(g_clientInfo.ServiceType),
                                                   static_cast<int>(g_clientInfo.ServerType))) {
        LoadData(lua, script);
    }
    SExternalSettings& settings = m_externalSettings;
    bool limitMissing = false;
    for (const SettingKey& key : kLevelKeys) {
        ReadSetting(lua, key.table, key.key, settings.*key.member);
        // Tests the member and not the outcome of the read, so a -1 left from before counts as
        // missing just like a -1 from the script. The read stands in its own statement, so the
        // short-circuit of || cannot skip it.
        limitMissing = limitMissing || settings.*key.member == -1;
    }
    if (limitMissing) {
        ReportMissingLimit();
    }
    // The Felid limits are read outside kLevelKeys, so a jobLevelFelid of -1 gives its own
    // message, a second one if the loop above found a miss too.
    ReadSetting(lua, "MaxLevelTable", "BaseLevelFelid", settings.baseLevelFelid);
    ReadSetting(lua, "MaxLevelTable", "JobLevelFelid", settings.jobLevelFelid);
    if (settings.jobLevelFelid == -1) {
        ReportMissingLimit();
    }
    {
        // After the first failed answer the remaining auras keep their defaults.
        const CLuaHost::CallRun run(&lua);
        // Failed() is asked before each read, so one failure ends the loop instead of repeating
        // itself for the remaining keys. The enclosing braces end the life of run before the Felid
        // call below.
        for (std::size_t i = 0; i < std::size(kAuraKeys) && !run.Failed(); ++i) {
            ReadSetting(lua, kAuraKeys[i][0], kAuraKeys[i][1], settings.levelAura[i]);
        }
    }
    // Starts from the current setting. The call writes to this local, and allowFelid is changed
    // only if the call succeeds.
    bool felid = settings.allowFelid != 0;
    if (lua.IsGlobalFunction("GetTableBoolValueForC") &&
        lua.CallFunction("GetTableBoolValueForC", "ss>b", "MakeableRace", "Felid", &felid)) {
        settings.allowFelid = felid ? 1 : 0;
    }
}
