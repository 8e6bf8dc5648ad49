// Robe paths kept per character: built once per look, handed out again untouched.
#include <gtest/gtest.h>

#include <string>

#include "foundation/lua_host.h"
#include "sprites/robe_path_cache.h"
#include "sprites/sprite_name_tables.h"
#include "sprites/ui_resource_mgr.h"
#include "support/client_env.h"
#include "support/fake_sprite_name_tables.h"

namespace {

using spritetest::Cp949;

// Checks the cache on a real path builder whose robe names come from a Lua script. The script
// counts its own calls, so a test can tell a path built anew from one handed out again. SetUp
// creates the builder, loads the script and then installs the name tables that lead to it;
// TearDown undoes this.
class RobePathCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CUIResourceMgr::CreateInstance());
        m_env.WriteFile("robes.lua", Cp949("calls = 0\n"
                                           "function ReqRobSprName(id)\n"
                                           "  calls = calls + 1\n"
                                           "  if id == 1 then return '망토' end\n"
                                           "  if id == 2 then return '날개' end\n"
                                           "end\n"));
        m_lua.Open();
        ASSERT_TRUE(m_lua.LoadScript("robes", false, true));
        m_tables.lua = &m_lua;
        SetSpriteNameTables(&m_tables);
    }
    void TearDown() override {
        // The tables are a member of the fixture and die after TearDown, so the global pointer is
        // cleared first.
        SetSpriteNameTables(nullptr);
        CUIResourceMgr::DestroyInstance();
    }

    int ScriptCalls() { return m_lua.GetGlobalNumber("calls"); }

    testsupport::ClientEnv m_env;
    spritetest::FakeSpriteNameTables m_tables;
    CLuaHost m_lua;
    CRobePathCache m_cache;
};

TEST_F(RobePathCacheTest, TheSameLookIsBuiltOnceForEachFile) {
    // The arguments are file (0 for .act, 1 for .spr), job, sex, robe and the alternative flag.
    // Both references are held across later calls, so the two files need a kept string each.
    const std::string& act = m_cache.GetRobePath(0, 1, 1, 1, false);
    const std::string& spr = m_cache.GetRobePath(1, 1, 1, 1, false);
    EXPECT_EQ(act, Cp949("sprite\\로브\\망토\\남\\검사_남.act"));
    EXPECT_EQ(spr, Cp949("sprite\\로브\\망토\\남\\검사_남.spr"));
    EXPECT_EQ(ScriptCalls(), 2);

    for (int frame = 0; frame < 3; ++frame) {
        // Comparing addresses shows that the same string object comes back, not merely an equal
        // text.
        EXPECT_EQ(&m_cache.GetRobePath(0, 1, 1, 1, false), &act);
        EXPECT_EQ(&m_cache.GetRobePath(1, 1, 1, 1, false), &spr);
    }
    EXPECT_EQ(ScriptCalls(), 2);
}

TEST_F(RobePathCacheTest, AChangedLookOrNewNameTablesBuildAgain) {
    // Each step changes one value of the look before it, so a value left out of the cache's
    // comparison would give the previous path.
    struct Step {
        int job, sex, robe;
        bool alternative;
        const char* expected;
    } steps[] = {
        {1, 1, 1, false, "sprite\\로브\\망토\\남\\검사_남.act"},
        {1, 1, 2, false, "sprite\\로브\\날개\\남\\검사_남.act"},
        {1, 0, 2, false, "sprite\\로브\\날개\\여\\검사_여.act"},
        {0, 0, 2, false, "sprite\\로브\\날개\\여\\초보자_여.act"},
        {0, 0, 2, true, "sprite\\로브\\날개\\여\\마법사_여.act"},
        {0, 0, 0, true, ""},
    };
    // The alternative look of job 0 takes the sprite word of job 2, which the fifth step expects.
    m_tables.specialJob[0] = 2;
    for (const Step& step : steps) {
        EXPECT_EQ(m_cache.GetRobePath(0, step.job, step.sex, step.robe, step.alternative), Cp949(step.expected))
            << step.expected;
    }

    // Tables installed again (the game state reloaded them): the kept path is stale.
    m_cache.GetRobePath(0, 1, 1, 1, false);
    m_tables.jobSprite[1] = "기사";
    // The look and the table address are both unchanged, so only the act of installing can tell
    // the cache that its path is stale.
    SetSpriteNameTables(&m_tables);
    EXPECT_EQ(m_cache.GetRobePath(0, 1, 1, 1, false), Cp949("sprite\\로브\\망토\\남\\기사_남.act"));
}

TEST_F(RobePathCacheTest, NoBuilderOrAnUnknownFileGivesNoPath) {
    // Only files 0 and 1 exist; numbers on either side give an empty path.
    EXPECT_EQ(m_cache.GetRobePath(2, 1, 1, 1, false), "");
    EXPECT_EQ(m_cache.GetRobePath(-1, 1, 1, 1, false), "");
    CUIResourceMgr::DestroyInstance();
    EXPECT_EQ(m_cache.GetRobePath(0, 1, 1, 1, false), "");
    // None of the three requests got as far as asking the script for a robe name.
    EXPECT_EQ(ScriptCalls(), 0);
}

} // namespace
