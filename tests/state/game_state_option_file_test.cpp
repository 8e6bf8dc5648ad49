#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/main_window.h"
#include "app/setup_settings.h"
#include "graphics/formats/spr_res.h"
#include "graphics/tex_mgr.h"
#include "modes/camera_settings.h"
#include "state/recording_links.h"
#include "support/camera_defaults.h"
#include "support/client_env.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

namespace fs = std::filesystem;

// The option scripts as the game data has them: the table, its query, and a command
// switch head that the save asks for (this one leaves the file as it is).
const char kOptionScript[] = "OptionInfoList = {}\n"
                             "function l_GetOptionValue(k) local v = OptionInfoList[k] "
                             "if v == nil then return -1 end return v end\n"
                             "function SaveToFileCmdOnOffValue() end\n";

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class OptionFile : public statetest::ScriptedGameStateTest {
protected:
    void SetUp() override {
        ScriptedGameStateTest::SetUp();
        fs::create_directories("SaveData");
        g_skinMgr.Reset();
        g_display = DisplaySettings{};
        testsupport::RestoreCameraDefaults();
        g_halveSpriteWidth = false;
        g_halveSpriteHeight = false;
        g_TextureDivisor = 1;
    }
    void TearDown() override {
        g_skinMgr.Reset();
        g_display = DisplaySettings{};
        testsupport::RestoreCameraDefaults();
        g_halveSpriteWidth = false;
        g_halveSpriteHeight = false;
        g_TextureDivisor = 1;
        g_windowMgr.Reset();
        ScriptedGameStateTest::TearDown();
    }
    // The option scripts with the saved file run after them, as start-up runs them.
    void LoadWith(const std::string& savedFile) {
        UseScript(kOptionScript);
        ASSERT_EQ(luaL_dostring(State().m_luaState->GetState(), savedFile.c_str()), 0)
            << lua_tostring(State().m_luaState->GetState(), -1);
        State().LoadOptionInfo();
    }
    void SetName(const char* name) {
        char field[CGameState::kNameBufferSize] = {};
        std::strncpy(field, name, sizeof(field) - 1);
        State().SetPlayerName(field);
    }

    testsupport::ClientEnv m_env;
};

TEST_F(OptionFile, MissingOptionsTakeTheirDefaults) {
    LoadWith("");
    EXPECT_EQ(g_skinMgr.GetStoredSkinName(), "<Basic Skin>");
    EXPECT_EQ(State().m_isMouseExclusive, 1);
    EXPECT_EQ(State().m_isShowWhisperWnd, 1);
    EXPECT_EQ(State().m_bShowBattleFieldIcon, 1);
    EXPECT_EQ(g_windowMgr.m_bCanSetChatMode, 1);
    EXPECT_EQ(g_display.width, 640);
    EXPECT_EQ(g_display.bitsPerPixel, 16);
    EXPECT_FLOAT_EQ(g_outdoorViewLatitude, -45.0f);
    EXPECT_FLOAT_EQ(g_indoorViewDistance, 300.0f);
    EXPECT_EQ(State().m_skipPriceCheckWarning, 1) << "\"bWarningPriceCheck\" 0";
}

TEST_F(OptionFile, ScreenSpriteAndTextureModesApply) {
    struct Case {
        const char* lines;
        int width, height, clientWidth;
        bool halveWidth, halveHeight;
        int divisor;
    } cases[] = {
        {"OptionInfoList['WIDTH'] = 0 OptionInfoList['HEIGHT'] = 768", 640, 480, 640, false, false, 1},
        {"OptionInfoList['WIDTH'] = 1024 OptionInfoList['HEIGHT'] = 768 OptionInfoList['SPRITEMODE'] = 1 "
         "OptionInfoList['TEXTUREMODE'] = 0",
         1024, 768, 1024, false, true, 4},
        {"OptionInfoList['SPRITEMODE'] = 0 OptionInfoList['TEXTUREMODE'] = 1", 640, 480, 640, true, true, 2},
        {"OptionInfoList['ISFULLSCREENMODE'] = 1 OptionInfoList['WIDTH'] = 800 OptionInfoList['HEIGHT'] = 600 "
         "OptionInfoList['SPRITEMODE'] = 7",
         800, 600, 640, false, false, 1},
    };
    for (const Case& c : cases) {
        g_display = DisplaySettings{};
        g_halveSpriteWidth = false;
        g_halveSpriteHeight = false;
        delete State().m_luaState;
        State().m_luaState = nullptr;
        LoadWith(c.lines);
        EXPECT_EQ(g_display.width, c.width) << c.lines;
        EXPECT_EQ(g_display.height, c.height) << c.lines;
        EXPECT_EQ(g_display.clientWidth, c.clientWidth) << c.lines;
        EXPECT_EQ(g_halveSpriteWidth, c.halveWidth) << c.lines;
        EXPECT_EQ(g_halveSpriteHeight, c.halveHeight) << c.lines;
        EXPECT_EQ(g_TextureDivisor, c.divisor) << c.lines;
    }
}

TEST_F(OptionFile, ViewSettingsAreClamped) {
    LoadWith("OptionInfoList['Outdoor_ViewLatitude'] = -90 OptionInfoList['Outdoor_ViewDistance'] = 100 "
             "OptionInfoList['Indoor_ViewLatitude'] = -10 OptionInfoList['Indoor_ViewDistance'] = 500");
    EXPECT_FLOAT_EQ(g_outdoorViewLatitude, -65.0f);
    EXPECT_FLOAT_EQ(g_outdoorViewDistance, 230.0f);
    EXPECT_FLOAT_EQ(g_indoorViewLatitude, -35.0f);
    EXPECT_FLOAT_EQ(g_indoorViewDistance, 300.0f);
}

TEST_F(OptionFile, SavedOptionsRunAgainToTheSameValuesAndTheFileDoesNotGrow) {
    WriteText("SaveData/OptionInfo.lua", "CmdSwitches = { 1, 0 }\r\n");
    fs::create_directories("skin/Sky \"Blue\"");
    LoadWith("OptionInfoList['bWarningPriceCheck'] = 1 OptionInfoList['LockMouse'] = 5 "
             "OptionInfoList['SkinName'] = 'Sky \"Blue\"'");
    g_skinMgr.LoadSkinList();
    ASSERT_EQ(g_skinMgr.GetSkinName(), "Sky \"Blue\"") << "the selected skin is what is saved";
    State().m_channelCopId = 42;
    g_outdoorViewDistance = 250.5f;
    // The graphics window's aiming switches, each away from its default.
    State().m_isItemSnap = 1;
    State().m_monsterSnapOn_NoSkill = 1;
    State().m_monsterSnapOn_Skill = 0;
    State().m_isNoCtrl = 1;
    ASSERT_TRUE(State().SaveOptionInfo());
    const std::string first = ReadText("SaveData/OptionInfo.lua");
    EXPECT_EQ(first.rfind("CmdSwitches = { 1, 0 }\r\n", 0), 0u) << "the head stays in front";
    EXPECT_NE(first.find("OptionInfoList[\"Outdoor_ViewDistance\"] = 250.500000\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("OptionInfoList[\"SkinName\"] = \"Sky \\\"Blue\\\"\"\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("OptionInfoList[\"bWarningPriceCheck\"] = 1\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("OptionInfoList[\"LockMouse\"] = 1\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("OptionInfoList[\"m_isItemSnap\"] = 1\r\n"), std::string::npos) << first;
    EXPECT_EQ(Count(first, "OptionInfoList["), 36u);

    // The next run: the scripts run the saved file, then it is saved again.
    delete State().m_luaState;
    State().m_luaState = nullptr;
    g_skinMgr.SetSkinName("other");
    State().ResetOptionAndSwitchValues();
    State().m_isNoCtrl = 0;
    LoadWith(first);
    EXPECT_EQ(g_skinMgr.GetStoredSkinName(), "Sky \"Blue\"") << "the text came back whole, quotes and all";
    EXPECT_EQ(State().m_channelCopId, 42);
    EXPECT_EQ(State().m_skipPriceCheckWarning, 0);
    EXPECT_EQ(State().m_isItemSnap, 1);
    EXPECT_EQ(State().m_monsterSnapOn_NoSkill, 1);
    EXPECT_EQ(State().m_isMonsterSnap, 1) << "monster aiming follows its switch as loaded";
    EXPECT_EQ(State().m_monsterSnapOn_Skill, 0);
    EXPECT_EQ(State().m_isNoCtrl, 1);
    ASSERT_TRUE(State().SaveOptionInfo());
    const std::string second = ReadText("SaveData/OptionInfo.lua");
    EXPECT_EQ(Count(second, "OptionInfoList["), 36u) << second;
    EXPECT_EQ(second.size(), first.size());
    EXPECT_FALSE(fs::exists("SaveData/OptionInfo.lua.tmp"));
}

TEST_F(OptionFile, AValueCannotEndTheStringOrTheLineAndRunCode) {
    const std::string hostile =
        std::string("x\" os.exit(1) --\\\r\nOptionInfoList['WIDTH'] = 1\x01") + std::string(300, 'y');
    std::string file = "OptionInfoList = {}\n";
    CGameState::WriteOptionText(file, "SkinName", hostile);
    CGameState::WriteOptionInt(file, "WIDTH", 800);
    lua_State* lua = luaL_newstate();
    ASSERT_EQ(luaL_dostring(lua, file.c_str()), 0) << file;
    lua_getglobal(lua, "OptionInfoList");
    lua_getfield(lua, -1, "SkinName");
    EXPECT_EQ(std::string(lua_tostring(lua, -1)), hostile) << "a long value is not cut either";
    lua_getfield(lua, -2, "WIDTH");
    EXPECT_EQ(lua_tointeger(lua, -1), 800);
    lua_close(lua);
}

TEST_F(OptionFile, WithoutAFileNothingIsWritten) {
    LoadWith("");
    EXPECT_FALSE(State().SaveOptionInfo());
    EXPECT_FALSE(fs::exists("SaveData/OptionInfo.lua"));
}

TEST_F(OptionFile, MiniPartyPlacementsOfThisCharacterOnly) {
    SetName("Walker");
    WriteText("SaveData/MiniPartyInfo.lua", "{Walker,1,77,3}\r\n{Walker2,1,88,4}\r\n{OtherWalker,1,99,5}\r\n"
                                            "junk{Walker,0,55,1}");
    State().m_miniPartyInfo.push_back(SMiniPartyInfo{1, 5, 5});
    State().LoadMiniPartyInfo();
    ASSERT_EQ(State().m_miniPartyInfo.size(), 2u) << "exact names only, and no earlier entries";
    EXPECT_EQ(State().m_miniPartyInfo.front().memberId, 77);
    EXPECT_EQ(State().m_miniPartyInfo.front().slot, 3);
    EXPECT_EQ(State().m_miniPartyInfo.back().shown, 1) << "a shown flag of 0 still loads as shown";
    EXPECT_EQ(State().m_miniPartyInfo.back().memberId, 55);
    SetName("Stranger");
    State().LoadMiniPartyInfo();
    EXPECT_TRUE(State().m_miniPartyInfo.empty()) << "another character's file loads no entries";
}

TEST_F(OptionFile, MiniPartyPlacementsRoundTrip) {
    SetName("Walker");
    State().AddMiniPartyInfo(77, 3);
    State().AddMiniPartyInfo(88, 1);
    State().SetMiniPartySlot(88, 6);
    ASSERT_TRUE(State().SaveMiniPartyInfo());
    EXPECT_EQ(ReadText("SaveData/MiniPartyInfo.lua"), "{Walker,1,77,3}\r\n{Walker,1,88,6}\r\n");
    State().RemoveMiniPartyInfo(77);
    State().LoadMiniPartyInfo();
    ASSERT_EQ(State().m_miniPartyInfo.size(), 2u);
    EXPECT_EQ(State().m_miniPartyInfo.back().slot, 6);
    State().ClearMiniPartyInfo();
    ASSERT_TRUE(State().SaveMiniPartyInfo());
    EXPECT_EQ(ReadText("SaveData/MiniPartyInfo.lua"), "");
}

} // namespace
