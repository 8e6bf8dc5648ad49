/*
 * Runs the state's complete Lua loading against tiny scripts that the tests write themselves. Each
 * script made by Write first appends its own name to the Lua table "order", and the tests read
 * that table back to learn what ran and in which sequence. Scripts must be written before
 * LoadLuaFiles, and the log must be read before the host is closed, because it lives inside the
 * Lua state. Other tests follow the copied service settings, the message boxes, the limits on
 * saved scripts and the ownership of the Lua host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <lua.hpp>

#include "foundation/lua_host.h"
#include "locale/client_info.h"
#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::GameStateTest;

// Every script the loader runs, in its order; "S:" marks the saved scripts.
const std::vector<std::string> kScriptOrder = {
    "Lua Files\\DataInfo\\ChangeDirectoryList",
    "Lua Files\\MsgString_RU",
    "Lua Files\\Common",
    "Lua Files\\wndInfo",
    "Lua Files\\HotKey",
    "S:SaveData\\UserKeys",
    "Lua Files\\Emotion\\EmotionList_F",
    "Lua Files\\Emotion\\EmotionList",
    "Lua Files\\DataInfo\\NPCIdentity",
    "Lua Files\\DataInfo\\jobName_F",
    "Lua Files\\DataInfo\\jobName",
    "Lua Files\\DataInfo\\PetInfo",
    "Lua Files\\DataInfo\\AccessoryId",
    "Lua Files\\DataInfo\\accName_F",
    "Lua Files\\DataInfo\\accName",
    "xofyldas",
    "S:SaveData\\ChatWndInfo_U",
    "Lua Files\\ChatWndInfo\\ChatWndInfo",
    "Lua Files\\ChatWndInfo\\ChatWndInfo_F",
    "Lua Files\\SkillData\\jobinheritlist",
    "Lua Files\\SkillData\\SkillID",
    "Lua Files\\SkillData\\SkillInfoList",
    "Lua Files\\SkillData\\SkillDescript",
    "Lua Files\\SkillData\\skilltreeview",
    "Lua Files\\SkillData\\SkillInfo_F",
    "Lua Files\\StateIcon\\STICIDs",
    "Lua Files\\StateIcon\\StateIconInfo",
    "Lua Files\\StateIcon\\StateIconInfo_F",
    "Lua Files\\StateIcon\\StateIconImgInfo",
    "lua files\\seekparty\\party_booking_config",
    "lua files\\seekparty\\party_booking_function",
    "S:System\\LuaFiles514\\OptionInfo",
    "Lua Files\\OptionInfo\\CmdInfo",
    "Lua Files\\OptionInfo\\OptionInfo_F",
    "S:SaveData\\OptionInfo",
    "Lua Files\\DataInfo\\SpriteRobeId",
    "Lua Files\\DataInfo\\SpriteRobeName_F",
    "Lua Files\\DataInfo\\SpriteRobeName",
    "Lua Files\\SprEditInfo\\2DLayerDir_F",
    "Lua Files\\SprEditInfo\\BigLayerDir_male",
    "Lua Files\\SprEditInfo\\BigLayerDir_female",
    "Lua Files\\SprEditInfo\\SmallLayerDir_male",
    "Lua Files\\SprEditInfo\\SmallLayerDir_female",
    "Lua Files\\SprEditInfo\\_New_2DLayerDir_F",
    "Lua Files\\SprEditInfo\\_New_BigLayerDir_male",
    "Lua Files\\SprEditInfo\\_New_BigLayerDir_female",
    "Lua Files\\SprEditInfo\\_New_SmallLayerDir_male",
    "Lua Files\\SprEditInfo\\_New_SmallLayerDir_female",
    "Lua Files\\DataInfo\\NpcLocationRadius",
    "Lua Files\\DataInfo\\NpcLocationRadius_F",
    "Lua Files\\EffectTool\\effectmsgid",
    "Lua Files\\EffectTool\\effectfunc",
    "Lua Files\\EffectTool\\EffectToolUtil_ver_2",
    "Lua Files\\SkillEffectInfo\\EffectID",
    "Lua Files\\SkillEffectInfo\\ActorState",
    "Lua Files\\SkillEffectInfo\\SkillEffectInfoList",
    "Lua Files\\SkillEffectInfo\\SkillEffectInfo_F",
    "Lua Files\\DataInfo\\KestaMoveMapServiceList",
    "Lua Files\\DataInfo\\KestaMoveMapServiceList_F",
    "Lua Files\\Navigation\\Navi_f",
    "lua files\\navigation\\navi_map_ru",
    "lua files\\navigation\\navi_npc_ru",
    "lua files\\navigation\\navi_mob_ru",
    "lua files\\navigation\\navi_link_ru",
    "lua files\\navigation\\navi_linkdistance_ru",
    "lua files\\navigation\\navi_npcdistance_ru",
    "lua files\\navigation\\navi_scroll_ru",
    "Lua Files\\Navigation\\navi_picknpc_ru",
    "Lua Files\\EntryQueue\\EntryQueueList",
    "Lua Files\\DataInfo\\WeaponTable",
    "Lua Files\\DataInfo\\WeaponTable_F",
    "Lua Files\\DataInfo\\EnumVAR",
    "Lua Files\\DataInfo\\AddRandomOptionNameTable",
    "Lua Files\\DataInfo\\AddRandomOption_F",
    "Lua Files\\DataInfo\\TitleTable",
    "Lua Files\\HatEffectInfo\\HatEffectInfo",
    "Lua Files\\EffectTool\\ForceRenderEffect",
    "Lua Files\\OffsetItemPos\\OffsetItemPos_F",
    "Lua Files\\OffsetItemPos\\OffsetItemPos",
    "Lua Files\\service_usa\\ExternalSettings_usa",
    "Lua Files\\DataInfo\\TB_Layer_Priority",
};

// Builds the Lua line that logs a script. Backslashes are doubled because the name ends up in a
// Lua string literal, where a single one would start an escape. The first script to run creates
// the table and later ones extend it, so no script depends on another having run.
std::string LogLine(const std::string& name) {
    std::string escaped;
    for (char ch : name) {
        escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    }
    return "order = order or {} order[#order + 1] = '" + escaped + "'\n";
}

class LuaFiles : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // Service 1 selects the service_usa settings script listed in kScriptOrder; another
        // service would run a different script, or none, and break the order check.
        g_clientInfo.ServiceType = 1;
    }
    void TearDown() override {
        // Closes the host made by the load before the base fixture is torn down.
        State().Release();
        GameStateTest::TearDown();
    }

    // A data script under the data folder's "LuaFiles514", or a saved one ("S:") on disk.
    void Write(const std::string& entry, const std::string& extra = "") {
        // The marker is cut off for the path but stays in the logged name, so a saved script can
        // be told from a data script in the order. The path on disk uses forward slashes:
        // "S:SaveData\UserKeys" is written to "SaveData/UserKeys.lua".
        if (entry.rfind("S:", 0) == 0) {
            std::string path = entry.substr(2);
            for (char& ch : path) {
                ch = ch == '\\' ? '/' : ch;
            }
            // The log line precedes the extra code, so a script that fails at run time in its
            // extra part is still recorded as having run.
            m_env.WriteFile(path + ".lua", LogLine(entry) + extra);
        } else {
            m_env.WriteData("LuaFiles514\\" + entry + ".lua", LogLine(entry) + extra);
        }
    }
    void WriteAll() {
        for (const std::string& entry : kScriptOrder) {
            Write(entry);
        }
    }
    // Reads the log back from index 1, where Lua arrays start, until an entry comes back empty.
    // Without a host the loop never starts and the result is empty. Loads that share one host add
    // to the same log.
    std::vector<std::string> Order() {
        std::vector<std::string> order;
        CLuaHost* lua = State().m_luaState;
        for (int i = 1; lua != nullptr; ++i) {
            const std::string name = lua->GetTableString("order", 0, i);
            if (name.empty()) {
                break;
            }
            order.push_back(name);
        }
        return order;
    }
    bool Ran(const std::string& entry) {
        const auto order = Order();
        return std::find(order.begin(), order.end(), entry) != order.end();
    }
    // Collects the texts of the boxes with the given caption in the order they are stored, so
    // repeated messages are kept and can be counted.
    std::vector<std::string> BoxTexts(const char* caption) const {
        std::vector<std::string> texts;
        for (const auto& box : m_env.Boxes().Boxes()) {
            if (box.caption == caption) {
                texts.push_back(box.text);
            }
        }
        return texts;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(LuaFiles, EveryScriptRunsInItsOrderAndTheHotKeysResetAfterTheSavedKeys) {
    WriteAll();
    // Replaces the plain HotKey script with one that also defines the reset function. The function
    // logs its arguments into the same table, which places the two calls among the script names.
    Write("Lua Files\\HotKey", "function ResetTheHotKey(list, key, a, b) "
                               "order[#order + 1] = table.concat({'reset', list, key, a, b}, ' ') end\n");
    State().LoadLuaFiles();
    std::vector<std::string> expected = kScriptOrder;
    // Position 6 is directly after the saved UserKeys script at index 5 and before EmotionList_F.
    // The resets must come after the saved keys are loaded.
    expected.insert(expected.begin() + 6, {"reset 1 132 192 18", "reset 1 135 36 18"});
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(State().m_hasNew2DLayerTables, 1);
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
}

TEST_F(LuaFiles, ASavedChatWindowTableSuppressesTheDefaultChatScript) {
    WriteAll();
    // ChatSubWnd_1 being a table is what marks the saved layout as usable. The default data script
    // is then skipped, while the function script ChatWndInfo_F still runs.
    Write("S:SaveData\\ChatWndInfo_U", "ChatSubWnd_1 = { x = 1 }\nCanDragWnd = 1\n");
    State().LoadLuaFiles();
    EXPECT_FALSE(Ran("Lua Files\\ChatWndInfo\\ChatWndInfo"));
    EXPECT_TRUE(Ran("Lua Files\\ChatWndInfo\\ChatWndInfo_F"));
    EXPECT_EQ(State().m_canDragWnd, 1);
}

TEST_F(LuaFiles, WithoutTheSavedTableTheDefaultChatScriptLoads) {
    Write("Lua Files\\ChatWndInfo\\ChatWndInfo", "CanDragWnd = 2\n");
    State().LoadLuaFiles();
    EXPECT_TRUE(Ran("Lua Files\\ChatWndInfo\\ChatWndInfo")) << "no saved file at all";
    EXPECT_EQ(State().m_canDragWnd, 0) << "only the number 1 lets windows be dragged";

    Write("S:SaveData\\ChatWndInfo_U", "ChatSubWnd_1 = 5\n");
    State().LoadLuaFiles();
    const std::vector<std::string> order = Order();
    // The log covers both loads, as the host is reused. One run from the first load and one from
    // the second make 2; had the number 5 been accepted as a saved layout, the count would have
    // stayed at 1.
    EXPECT_EQ(std::count(order.begin(), order.end(), std::string("Lua Files\\ChatWndInfo\\ChatWndInfo")), 2)
        << "ChatSubWnd_1 is no table";
}

TEST_F(LuaFiles, WithoutNaviFNoNavigationScriptLoads) {
    WriteAll();
    // Overwrites the good script from WriteAll with one that raises an error. It is written
    // without a log line, so the path of Navi_f itself does not show up in the order either.
    m_env.WriteData("LuaFiles514\\Lua Files\\Navigation\\Navi_f.lua", "error('broken')\n");
    State().LoadLuaFiles();
    for (const std::string& entry : Order()) {
        EXPECT_EQ(entry.find("navigation"), std::string::npos) << entry;
    }
    EXPECT_TRUE(Ran("Lua Files\\EntryQueue\\EntryQueueList")) << "loading goes on";
}

TEST_F(LuaFiles, MissingNewLayerTablesShowANoticeAndLoadingGoesOn) {
    // This table exists on disk but must not run, because _New_2DLayerDir_F, which comes first in
    // its group, is absent. The notice appears and the flag stays 0.
    Write("Lua Files\\SprEditInfo\\_New_BigLayerDir_male");
    Write("Lua Files\\DataInfo\\TB_Layer_Priority");
    State().LoadLuaFiles();
    EXPECT_EQ(BoxTexts("\xBE\xCB\xB8\xB2"), std::vector<std::string>{"NO!! 2D_LAYER_NEW_TABLE"}); // "알림"
    EXPECT_EQ(State().m_hasNew2DLayerTables, 0);
    EXPECT_FALSE(Ran("Lua Files\\SprEditInfo\\_New_BigLayerDir_male"));
    // This is the last entry of kScriptOrder, so its presence proves that loading reached the end.
    EXPECT_TRUE(Ran("Lua Files\\DataInfo\\TB_Layer_Priority"));
}

TEST_F(LuaFiles, ASecondCallReusesTheStateAndRunsEveryScriptAgain) {
    WriteAll();
    State().LoadLuaFiles();
    const CLuaHost* first = State().m_luaState;
    State().LoadLuaFiles();
    EXPECT_EQ(State().m_luaState, first);
    // The globals survive between the calls, so the second run appends to the log of the first and
    // doubles its length.
    EXPECT_EQ(Order().size(), 2 * kScriptOrder.size());
}

TEST_F(LuaFiles, SavedScriptsRunWithoutFileProcessAndLoaderFunctions) {
    // A single reachable name is enough to turn the result into 'some'. The probe includes _G,
    // since the global table would lead to all the other names.
    const std::string probe = "reachable = (os ~= nil or io ~= nil or debug ~= nil or require ~= nil or "
                              "dofile ~= nil or loadstring ~= nil or _G ~= nil) and 'some' or 'none'\n"
                              "keys = { up = 38 }\n";
    Write("S:SaveData\\UserKeys", probe);
    // Indexing the missing os table raises an error and stops this script. If the call did go
    // through, it would create the file looked for below.
    Write("S:SaveData\\OptionInfo", "os.execute('touch escaped')\n");
    Write("Lua Files\\DataInfo\\TB_Layer_Priority");
    State().LoadLuaFiles();
    CLuaHost& lua = *State().m_luaState;
    EXPECT_EQ(lua.GetGlobalString("reachable"), "none");
    // The restriction covers what a saved script can read from the libraries. Its own globals
    // still have to reach the host, because saved settings are delivered that way.
    EXPECT_EQ(lua.GetTableInt("keys", 1, "up"), 38) << "a saved script still sets globals";
    EXPECT_TRUE(lua.IsGlobalTable("os")) << "the data scripts keep the whole library";
    lua.ClearStack();
    EXPECT_FALSE(std::ifstream("escaped").good());
    EXPECT_TRUE(Ran("Lua Files\\DataInfo\\TB_Layer_Priority")) << "the failing script does not stop the loading";
}

TEST_F(LuaFiles, ServiceSettingsAreCopiedAndMissingLimitsReportedTwice) {
    // The integer getter answers 0 for a missing table or key, and 0 is not reported. Only the two
    // entries set to -1 are, JobLevel3rd and JobLevelFelid, which gives exactly two error boxes.
    // The reported -1 is copied into the settings all the same.
    Write("Lua Files\\service_usa\\ExternalSettings_usa",
          "MaxLevelTable = { BaseLevel = 175, JobLevel3rd = -1, JobLevelFelid = -1, BaseLevelFelid = 60 }\n"
          "Level99AuraTable = { Boss99LvAura_sub = 9 }\n"
          "MakeableRace = { Felid = false }\n"
          "function GetTableIntValueForC(t, k) local v = _G[t] and _G[t][k] if v == nil then return 0 end "
          "return v end\n"
          "function GetTableBoolValueForC(t, k) return _G[t][k] end\n");
    State().LoadLuaFiles();
    const SExternalSettings& settings = State().m_externalSettings;
    EXPECT_EQ(settings.baseLevel, 175);
    EXPECT_EQ(settings.jobLevel3rd, -1);
    EXPECT_EQ(settings.baseLevelFelid, 60);
    // The entry Boss99LvAura_sub lands at index 8 of the aura array.
    EXPECT_EQ(settings.levelAura[8], 9);
    EXPECT_EQ(settings.allowFelid, 0);
    EXPECT_EQ(BoxTexts("Error"),
              (std::vector<std::string>{"Error ExternSettings Value", "Error ExternSettings Value"}));
}

// Closing a host runs the finalizer of its marker: the count says which hosts were closed.
int g_hostsClosed = 0;

int CountClosedHost(lua_State*) {
    ++g_hostsClosed;
    return 0;
}

// Plants a userdata whose finalizer counts the closing of its host. newproxy is needed because Lua
// 5.1 runs __gc for userdata but not for tables. The global closeMarker keeps the object
// referenced, so a garbage collection cannot run the finalizer before the host closes. A failed
// ASSERT here leaves only this function, not the calling test.
void MarkHost(CLuaHost& host) {
    lua_State* state = host.GetState();
    ASSERT_NE(state, nullptr);
    lua_register(state, "CountClosedHost", CountClosedHost);
    ASSERT_EQ(luaL_dostring(state, "closeMarker = newproxy(true)\n"
                                   "getmetatable(closeMarker).__gc = function() CountClosedHost() end\n"),
              0);
}

TEST_F(LuaFiles, TheValueResetClosesTheHostTheStateMadeAndDropsAnyOther) {
    // The counter is global, so it has to start from 0 for the totals below to hold.
    g_hostsClosed = 0;
    State().LoadLuaFiles();
    ASSERT_NE(State().m_luaState, nullptr);
    MarkHost(*State().m_luaState);
    State().ResetValues();
    EXPECT_EQ(State().m_luaState, nullptr);
    EXPECT_EQ(g_hostsClosed, 1) << "the state's own host is closed and deleted, not dropped";

    // A host put in from outside stays its maker's; one the state made behind it still goes.
    State().LoadLuaFiles();
    ASSERT_NE(State().m_luaState, nullptr);
    MarkHost(*State().m_luaState);
    CLuaHost outside;
    outside.Open();
    MarkHost(outside);
    // Only the public pointer is exchanged. The count still rises from 1 to 2 at the reset, so the
    // state must remember the host it made apart from m_luaState.
    State().m_luaState = &outside;
    State().ResetValues();
    EXPECT_EQ(State().m_luaState, nullptr);
    EXPECT_EQ(g_hostsClosed, 2);
    EXPECT_TRUE(outside.IsOpen());

    // The next load makes a new host; the release closes it.
    State().LoadLuaFiles();
    ASSERT_NE(State().m_luaState, nullptr);
    MarkHost(*State().m_luaState);
    State().Release();
    EXPECT_EQ(State().m_luaState, nullptr);
    EXPECT_EQ(g_hostsClosed, 3);
    // The test opened this host, so the test closes it. The step from 3 to 4 also shows that its
    // marker worked and had not fired during the reset.
    outside.Close();
    EXPECT_EQ(g_hostsClosed, 4);
}

TEST_F(LuaFiles, AServiceWithoutAScriptAsksWhatTheStateHolds) {
    // Service 8 has no settings script, so the values come from functions that other scripts have
    // already defined, here Common. The integer getter answers 42 for each key. No boolean getter
    // exists, so allowFelid keeps its 1.
    g_clientInfo.ServiceType = 8;
    Write("Lua Files\\Common", "function GetTableIntValueForC(t, k) return 42 end\n");
    State().LoadLuaFiles();
    EXPECT_EQ(State().m_externalSettings.jobLevelFelid, 42);
    EXPECT_EQ(State().m_externalSettings.allowFelid, 1) << "no answer: unchanged";
}

TEST_F(LuaFiles, TheSettingsScriptOfEachServiceAndServerType) {
    struct Case {
        int service;
        int server;
        const char* script;
    };
    // The server type picks a variant within a service: type 1 selects the "_vim" scripts, while
    // type 2 gives the Korean service an indoor script and the American one its plain script.
    const Case cases[] = {
        {0, 0, "Lua Files\\service_korea\\ExternalSettings_kr"},
        {0, 2, "Lua Files\\service_korea\\ExternalSettings_kr_indoor"},
        {1, 1, "Lua Files\\service_usa\\ExternalSettings_usa_vim"},
        {1, 2, "Lua Files\\service_usa\\ExternalSettings_usa"},
        {18, 0, "Lua Files\\service_france\\ExternalSettings_fr"},
        {14, 1, "Lua Files\\service_ru\\ExternalSettings_ru_vim"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CGameState::ServiceSettingsScript(c.service, c.server), c.script) << c.service << "/" << c.server;
    }
    // A service without a script yields a null pointer, not an empty string, so a caller has to
    // test for it before using the name.
    EXPECT_EQ(CGameState::ServiceSettingsScript(8, 0), nullptr);
    EXPECT_EQ(CGameState::ServiceSettingsScript(13, 1), nullptr);
}

} // namespace
