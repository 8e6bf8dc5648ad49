/*
 * Checks the C functions that scripts call, by running small Lua scripts and looking at what
 * arrives in a fake game. Run writes a script and loads it through CLuaHost, the host functions
 * call the links, and the lambdas of FakeGame record the arguments. Results are read from those
 * records, from Lua globals or from the message boxes. The links are shared state, so they are set
 * before the host opens and reset after each test. The last two tests call helper functions
 * without Lua.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/lua_host.h"
#include "foundation/lua_host_functions.h"
#include "foundation/lua_host_links.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// The 23 options let the valid numbers 1 to 22 serve as indexes directly, with 0 left over.
struct ChatTab {
    std::string name;
    int x, y, width, height;
    bool options[23];
};

// Holds the arguments of one addSkill call, in the order they arrive.
struct Skill {
    int list, id;
    std::string name;
    int a, b, c;
};

// Stand-ins for the game state, the modes and the message table that the script functions reach.
struct FakeGame {
    std::map<int, ChatTab> tabs[2]; // [1] is the table of tab state "On"
    std::vector<std::vector<int>> modeMessages;
    std::vector<Skill> skills;
    std::vector<std::vector<int>> needs;
    std::map<std::string, unsigned char> commands;
    std::map<std::string, int> commandsSet;

    // The lambdas keep a pointer to this object, so it must stay alive and in place until the
    // links are reset.
    LuaHostLinks Links() {
        LuaHostLinks links;
        links.msgStr = [](int id) { return "msg" + std::to_string(id); };
        // The bool serves as the index: false picks table 0 and true picks table 1.
        links.chatTabCount = [this](bool on) { return static_cast<int>(tabs[on].size()); };
        links.addChatTab = [this](bool on, int key, const std::string& name, int x, int y, int w, int h) {
            // A new tab starts with all options false, and an existing one under the same key is
            // replaced.
            tabs[on][key] = ChatTab{name, x, y, w, h, {}};
        };
        links.setChatTabOption = [this](bool on, int key, int option, bool value) {
            // An unknown key is ignored without adding a tab. The option is used as an index as it
            // comes, so its range must be checked before the link is called.
            auto it = tabs[on].find(key);
            if (it != tabs[on].end()) {
                it->second.options[option] = value;
            }
        };
        links.sendModeMsg = [this](int message, int a, int b, int c, int d) {
            modeMessages.push_back({message, a, b, c, d});
        };
        links.findCmdOnOff = [this](const char* command) -> const unsigned char* {
            auto it = commands.find(command);
            // Null stands for an unknown command. The pointer leads into the map, whose entries
            // keep their address when others are added.
            return it == commands.end() ? nullptr : &it->second;
        };
        links.setCmdOnOff = [this](const char* command, int value) { commandsSet[command] = value; };
        links.addSkill = [this](int list, int id, const std::string& name, int a, int b, int c) {
            skills.push_back({list, id, name, a, b, c});
        };
        links.addNeedSkill = [this](int id, int needId, int needLevel) { needs.push_back({id, needId, needLevel}); };
        return links;
    }
};

// A global, because a lua_CFunction is a plain function and cannot capture a counter.
int g_effectCalls = 0;
int CountEffect(lua_State*) {
    ++g_effectCalls;
    return 0;
}
// Puts CountEffect among the Lua globals under the exact spelling that the script uses.
void RegisterWorldMap(lua_State* state) {
    lua_pushcclosure(state, CountEffect, 0);
    lua_setfield(state, LUA_GLOBALSINDEX, "AddItmeTokestaServiceMapList");
}

class LuaFunctionsTest : public ::testing::Test {
protected:
    // The links go in before Open, because Open registers some functions according to what is
    // linked at that moment.
    void SetUp() override {
        SetLuaHostLinks(m_game.Links());
        m_host.Open();
    }
    void TearDown() override { ResetLuaHostLinks(); }

    // Every call overwrites script.lua in the current folder, so a test can run several scripts in
    // turn. The result is false when the script fails.
    bool Run(const std::string& source) {
        m_dir.Write("script.lua", source);
        return m_host.LoadScript("script", false, true);
    }
    int Number(const char* name) { return m_host.GetGlobalNumber(name); }

    // The order matters: m_cwd needs the path of m_dir, and m_host is destroyed before the game
    // that its functions reach.
    TempDir m_dir;
    ScopedCurrentDir m_cwd{m_dir.Path()};
    MessageBoxRecorder m_boxes;
    FakeGame m_game;
    CLuaHost m_host;
};

TEST_F(LuaFunctionsTest, OpenRegistersTheHostFunctionsAndTheLinkedOnes) {
    const char* own[] = {"TraceValue",
                         "c_GetMsgString",
                         "SetSubChatWndList",
                         "SetSubChatWndOption",
                         "c_ReqEmotion",
                         "c_SetCmdOnOffList",
                         "c_GetCmdOnOffValue",
                         "c_AddSkillList",
                         "c_AddNeedSkillList",
                         "RGB",
                         "c_ChangeDirectoryOfDatas"};
    for (const char* name : own) {
        lua_getfield(m_host.GetState(), LUA_GLOBALSINDEX, name);
        EXPECT_TRUE(lua_iscfunction(m_host.GetState(), -1)) << name;
        // Takes the value off again, so the stack does not grow with each name.
        lua_pop(m_host.GetState(), 1);
    }
    lua_getfield(m_host.GetState(), LUA_GLOBALSINDEX, "SetEmitterInfo");
    EXPECT_TRUE(lua_isnil(m_host.GetState(), -1)); // nothing linked yet
    lua_settop(m_host.GetState(), 0);

    LuaHostLinks links = m_game.Links();
    links.setEmitterInfo = CountEffect;
    links.setAnimatedEmitterInfo = CountEffect;
    links.addEntryQueue = CountEffect;
    links.registerWorldMapLuaFunctions = RegisterWorldMap;
    SetLuaHostLinks(links);
    // Changing the links does not add functions by itself. A second Open makes the newly linked
    // ones visible to scripts.
    m_host.Open();
    g_effectCalls = 0;
    ASSERT_TRUE(Run("SetEmitterInfo(1, 2) SetAnimatedEmitterInfo() AddEntryQueue('x') "
                    "AddItmeTokestaServiceMapList('harbortown')"));
    // Three calls come through links set directly and the fourth through the function that
    // RegisterWorldMap adds.
    EXPECT_EQ(g_effectCalls, 4);
}

TEST_F(LuaFunctionsTest, TraceValueShowsTheTextAndHandsItBack) {
    ASSERT_TRUE(Run("back = TraceValue('look here')"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "look here");
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Lua error");
    EXPECT_EQ(m_host.GetGlobalString("back"), "look here");
}

TEST_F(LuaFunctionsTest, MessageStrings) {
    // The fake would answer "msg-1" for the second call, so the empty text shows that a negative
    // id stops before the link.
    ASSERT_TRUE(Run("a = c_GetMsgString(12) b = c_GetMsgString(-1)"));
    EXPECT_EQ(m_host.GetGlobalString("a"), "msg12");
    EXPECT_EQ(m_host.GetGlobalString("b"), "");
}

// The limit of ten covers both tables together, while keys count from 0 in each. Odd numbers go to
// "Off" and even ones to "On", so calls 1 to 10 fill five places in each table and call 11 is
// dropped.
TEST_F(LuaFunctionsTest, ChatTabsStopAtTenRecords) {
    ASSERT_TRUE(Run(R"(
        keys = {}
        for i = 1, 11 do
            local state = (i % 2 == 0) and "On" or "Off"
            keys[i] = SetSubChatWndList(state, "tab" .. i, i, 2 * i, 100, 50 + i)
        end)"));
    EXPECT_EQ(m_game.tabs[0].size() + m_game.tabs[1].size(), 10u);
    EXPECT_EQ(m_game.tabs[1].size(), 5u);
    EXPECT_EQ(m_game.tabs[0].size(), 5u);
    EXPECT_EQ(m_game.tabs[1][0].name, "tab2");
    EXPECT_EQ(m_game.tabs[1][4].name, "tab10");
    EXPECT_EQ(m_game.tabs[0][4].name, "tab9");
    // tab9 was given 50 + 9 as its height.
    EXPECT_EQ(m_game.tabs[0][4].height, 59);
    EXPECT_EQ(m_host.GetTableInt("keys", 0, 1), 0);
    EXPECT_EQ(m_host.GetTableInt("keys", 0, 10), 4);
    // The last argument of call 11 is 50 + 11.
    EXPECT_EQ(m_host.GetTableInt("keys", 0, 11), 61); // the ignored call hands back its last argument
}

TEST_F(LuaFunctionsTest, ChatTabOptionsOutsideOneToTwentyTwoAreIgnored) {
    ASSERT_TRUE(Run(R"(
        SetSubChatWndList("On", "main", 0, 0, 10, 10)
        SetSubChatWndOption("On", 0, 1, 1)
        SetSubChatWndOption("On", 0, 22, 5)
        SetSubChatWndOption("On", 0, 0, 1)
        SetSubChatWndOption("On", 0, 23, 1)
        SetSubChatWndOption("On", 0, -7, 1)
        SetSubChatWndOption("On", 9, 2, 1)
        r = SetSubChatWndOption("Off", 0, 3, 0))"));
    // The call with 5 shows that a value other than 1 also switches an option on. The call for key
    // 9 has a valid option number but no tab, so it must not touch option 2 here.
    const ChatTab& tab = m_game.tabs[1][0];
    EXPECT_TRUE(tab.options[1]);
    EXPECT_TRUE(tab.options[22]);
    EXPECT_FALSE(tab.options[0]);
    EXPECT_FALSE(tab.options[2]);
    // There is no tab 0 in the "Off" table, yet the script still gets a number back.
    EXPECT_EQ(Number("r"), 0);
}

// Requests 58 and 81 may come back as another number of their group, 58 to 63 and 81 to 87, so the
// test checks bounds. Request 5 is passed on unchanged.
TEST_F(LuaFunctionsTest, EmotionRequests) {
    ASSERT_TRUE(Run("a = c_ReqEmotion(58) b = c_ReqEmotion(81) c = c_ReqEmotion(5) d = c_ReqEmotion(-1)"));
    EXPECT_GE(Number("a"), 58);
    EXPECT_LE(Number("a"), 63);
    EXPECT_GE(Number("b"), 81);
    EXPECT_LE(Number("b"), 87);
    EXPECT_EQ(Number("c"), 5);
    EXPECT_EQ(Number("d"), -1);
    // Four requests give three messages, because -1 is handed back without sending one.
    ASSERT_EQ(m_game.modeMessages.size(), 3u);
    // The message must carry the same number that the script received, and not a second pick.
    EXPECT_EQ(m_game.modeMessages[0], (std::vector<int>{31, Number("a"), 0, 0, 0}));
    EXPECT_EQ(m_game.modeMessages[2], (std::vector<int>{31, 5, 0, 0, 0}));
}

TEST_F(LuaFunctionsTest, CommandSwitches) {
    m_game.commands["/bgm"] = 3;
    // The null pointer for '/none' becomes -1, and 1.9 is cut to 1 before it reaches the link.
    ASSERT_TRUE(Run("a = c_GetCmdOnOffValue('/bgm') b = c_GetCmdOnOffValue('/none') c_SetCmdOnOffList('/bgm', 1.9)"));
    EXPECT_EQ(Number("a"), 3);
    EXPECT_EQ(Number("b"), -1);
    EXPECT_EQ(m_game.commandsSet["/bgm"], 1);
}

// Ids 2000, 5016 and 2532 go to list 2 whatever list the script names, even the invalid 7. For
// other ids a list of 3 or -1 drops the call, as do an empty name and a negative first or second
// number. Of the nine calls, four are kept.
TEST_F(LuaFunctionsTest, SkillListsAndPrerequisites) {
    ASSERT_TRUE(Run(R"(
        c_AddSkillList(0, 1, "Basic", 1, 2, 3)
        c_AddSkillList(1, 2000, "Forced", 1, 2, 3)
        c_AddSkillList(0, 5016, "Forced2", 1, 2, 3)
        c_AddSkillList(3, 10, "BadList", 1, 2, 3)
        c_AddSkillList(-1, 11, "BadList2", 1, 2, 3)
        c_AddSkillList(7, 2532, "ForcedFromBadList", 1, 2, 3)
        c_AddSkillList(1, 12, "", 1, 2, 3)
        c_AddSkillList(1, 13, "NoA", -1, 2, 3)
        r = c_AddSkillList(1, 14, "NoB", 1, -1, 9)
        c_AddNeedSkillList(1, 2, 3)
        c_AddNeedSkillList(1, -1, 3))"));
    ASSERT_EQ(m_game.skills.size(), 4u);
    EXPECT_EQ(m_game.skills[0].list, 0);
    EXPECT_EQ(m_game.skills[0].name, "Basic");
    EXPECT_EQ(m_game.skills[0].c, 3);
    EXPECT_EQ(m_game.skills[1].list, 2);
    EXPECT_EQ(m_game.skills[2].list, 2);
    EXPECT_EQ(m_game.skills[3].list, 2);
    EXPECT_EQ(m_game.skills[3].name, "ForcedFromBadList");
    // A dropped call still returns its last argument.
    EXPECT_EQ(Number("r"), 9);
    // The second call has a negative id for the needed skill and is dropped.
    ASSERT_EQ(m_game.needs.size(), 1u);
    EXPECT_EQ(m_game.needs[0], (std::vector<int>{1, 2, 3}));
}

// Red is the lowest byte, so RGB(255, 128, 0) is 255 + 128 * 256 = 33023. Each part is cut to an
// integer and keeps its low 8 bits: 256 becomes 0, 1.9 becomes 1 and -1 becomes 0xFF.
TEST_F(LuaFunctionsTest, RgbPacksEightBitParts) {
    ASSERT_TRUE(Run("a = RGB(255, 128, 0) b = RGB(256, 0, 0) c = RGB(0, 0, 255) d = RGB(1.9, -1, 0)"));
    EXPECT_EQ(Number("a"), 33023);
    EXPECT_EQ(Number("b"), 0);
    EXPECT_EQ(Number("c"), 0xFF0000);
    EXPECT_EQ(Number("d"), 1 + 0xFF00);
}

// Lua accepts a string as a number if it can be converted, which 'red' cannot. The error ends the
// script, and its text appears in a message box.
TEST_F(LuaFunctionsTest, WrongArgumentTypeFailsTheScript) {
    EXPECT_FALSE(Run("RGB('red', 0, 0)"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find("number expected"), std::string::npos);
    // A table is no valid name, so the call ends before addSkill is reached.
    EXPECT_FALSE(Run("c_AddSkillList(0, 1, {}, 1, 2, 3)"));
    EXPECT_TRUE(m_game.skills.empty());
}

TEST_F(LuaFunctionsTest, ChangeDirectoryOfDatasMovesAFileIntoANewFolder) {
    m_dir.Write("data/old/a.txt", "A");
    // Backslashes are halved twice, by C++ and by Lua, so four here stand for one in the path.
    ASSERT_TRUE(Run("c_ChangeDirectoryOfDatas('a.txt', 'data\\\\old', 'data\\\\new\\\\deep')"));
    EXPECT_EQ(m_dir.Read("data/new/deep/a.txt"), "A");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("data/old/a.txt")));
}

// A file already at the target is kept and the source stays where it was, yet the script goes on
// without an error.
TEST_F(LuaFunctionsTest, ChangeDirectoryOfDatasKeepsAnExistingTarget) {
    m_dir.Write("src/a.txt", "new");
    m_dir.Write("dst/a.txt", "old");
    ASSERT_TRUE(Run("c_ChangeDirectoryOfDatas('a.txt', 'src', 'dst')"));
    EXPECT_EQ(m_dir.Read("dst/a.txt"), "old");
    EXPECT_EQ(m_dir.Read("src/a.txt"), "new");
    ASSERT_TRUE(Run("c_ChangeDirectoryOfDatas('missing.txt', 'src', 'made')"));
    // A missing source is noticed before the target folders are made, so no empty folder is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("made")));
}

// The bad part moves between the file name, the source folder and the target folder, so each of
// the three must be checked.
TEST_F(LuaFunctionsTest, ChangeDirectoryOfDatasTakesOnlyRelativePathsWithoutDotDot) {
    TempDir outside;
    outside.Write("secret.txt", "s");
    m_dir.Write("in/a.txt", "a");
    std::string abs = outside.Path();
    const std::string calls[] = {
        "c_ChangeDirectoryOfDatas('secret.txt', '" + abs + "', 'in')",
        "c_ChangeDirectoryOfDatas('a.txt', 'in', '" + abs + "')",
        "c_ChangeDirectoryOfDatas('a.txt', 'in', '..\\\\escaped')",
        "c_ChangeDirectoryOfDatas('..\\\\a.txt', 'in\\\\sub', 'in2')",
        "c_ChangeDirectoryOfDatas('a.txt', 'in', 'C:\\\\x')",
        "c_ChangeDirectoryOfDatas('a.txt', 'in', '')",
    };
    for (const std::string& call : calls) {
        // A refused move is no script error, so Run succeeds and the files below have to show that
        // nothing moved.
        ASSERT_TRUE(Run(call)) << call;
    }
    EXPECT_EQ(outside.Read("secret.txt"), "s");
    EXPECT_EQ(m_dir.Read("in/a.txt"), "a");
    // "..\\escaped" would land beside the temporary folder, since that is the current folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_dir.Path()).parent_path() / "escaped"));
}

struct PathCase {
    const char* path;
    bool safe;
};

// A part of the path is refused when it is exactly "..", so "..x" and "a..b" pass. Unlike
// IsAllowedDataPath, this also refuses "a\\..\\b", which would stay inside.
TEST(IsSafeRelativePath, AcceptsOnlyRelativePathsWithoutDotDot) {
    const PathCase cases[] = {
        {"a\\b.txt", true}, {"data\\..x\\a", true}, {"a..b", true},   {".\\a", true},
        {"..\\a", false},   {"a\\..\\b", false},    {"a\\..", false}, {"a/../b", false},
        {"\\a", false},     {"/etc/passwd", false}, {"C:\\a", false}, {"", false},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
    }
    EXPECT_FALSE(IsSafeRelativePath(nullptr));
}

// In C++ the conversion of a double outside the int range is undefined, so such values must be
// brought to the nearest limit first.
TEST(LuaNumberToInt, CutsTowardZeroWithinTheIntRange) {
    EXPECT_EQ(LuaNumberToInt(2.9), 2);
    EXPECT_EQ(LuaNumberToInt(-2.9), -2);
    EXPECT_EQ(LuaNumberToInt(1e12), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(LuaNumberToInt(-1e12), -2147483647 - 1);
    // This is NaN, which compares false with both limits and so needs a case of its own.
    EXPECT_EQ(LuaNumberToInt(0.0 / 0.0), 0);
}

} // namespace
