/*
 * Drives the skill lists, the skill tree, the guild skills, the player name and a few small
 * look-ups of a scripted game state, and checks both the stored records and the messages sent to
 * windows. Skill records enter the homunculus, mercenary or player list by id range. Player
 * records also update their place in the tree, or go to the extra list when they have none. Script
 * functions decide which skills keep a chosen use level and which jobs build the tree, so
 * UseScript has to run before the calls that depend on them.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/lua_host.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"

namespace {

using statetest::RecordingWindows;
using statetest::ScriptedGameStateTest;
using Told = std::vector<std::string>;

SSkillRecord Skill(int id, int level, int kind = 1, int valid = 1) {
    SSkillRecord record;
    record.valid = valid;
    record.skillId = id;
    record.level = level;
    record.kind = kind;
    return record;
}

class Skills : public ScriptedGameStateTest {
protected:
    // Adds a record to the list the packet handlers choose by the id's range.
    void Route(const SSkillRecord& record) {
        if (CGameState::IsHomunSkillId(record.skillId)) {
            State().SetHomunSkill(record, false);
        } else if (CGameState::IsMercSkillId(record.skillId)) {
            State().SetMercSkill(record, false);
        } else {
            State().AddSkill(record, false);
        }
    }

    // Collects the messages sent to windows. Take hands them over and empties the list, so a later
    // Take shows just what came after.
    RecordingWindows m_windows;
};

TEST_F(Skills, RecordsAreRoutedAndFoundByTheirIdRange) {
    struct Case {
        int skillId;
        const char* list;
    };
    // The homunculus ids end at 8060. Mercenary ids are not one unbroken run: 8241 and 8400 belong
    // to them, but 8242 between the two lands in the player list, as 8061 and 8458 do.
    const Case cases[] = {{8060, "homun"}, {8061, "player"}, {8241, "merc"},
                          {8400, "merc"},  {8242, "player"}, {8458, "player"}};
    for (const Case& c : cases) {
        Route(Skill(c.skillId, 2));
        const std::string list = State().GetHomunSkillRecord(c.skillId).valid != 0    ? "homun"
                                 : State().GetMercSkillRecord(c.skillId).valid != 0   ? "merc"
                                 : State().GetPlayerSkillRecord(c.skillId).valid != 0 ? "player"
                                                                                      : "none";
        EXPECT_EQ(list, c.list) << c.skillId;
        EXPECT_EQ(State().GetSkillRecord(c.skillId).level, 2) << c.skillId;
    }
    // An unknown id yields a placeholder record with a filled-in name, so a caller has to test
    // valid to know whether the skill exists.
    const SSkillRecord none = State().GetSkillRecord(77);
    EXPECT_EQ(none.valid, 0);
    EXPECT_EQ(none.name, "Unknown-Skill");
    ASSERT_FALSE(State().m_playerSkills.empty());
    EXPECT_EQ(State().m_playerSkills.front().skillId, 8061);
}

TEST_F(Skills, AddingAndUpdatingTouchTheTreeThePlayerListAndTheExtraList) {
    State().AddTreeSkill(0, 5, "Bash", 3, 10, 0);
    // True means the id was new to the player list. The later AddSkill of the same id answers
    // false and overwrites the stored record.
    EXPECT_TRUE(State().AddSkill(Skill(5, 4), false));
    EXPECT_EQ(State().FindTreeSkill(5)->level, 4) << "the tree page's record is updated";
    EXPECT_TRUE(State().m_extraSkills.empty());

    State().AddSkill(Skill(9, 1, 1, 0), false);
    EXPECT_TRUE(State().m_extraSkills.empty()) << "no tree place and flag 0";
    // Valid but without a place in the tree, so the record goes to the extra list with cell -1.
    State().AddSkill(Skill(10, 1), false);
    ASSERT_EQ(State().m_extraSkills.size(), 1u);
    EXPECT_EQ(State().m_extraSkills.front().treeCell, -1);

    EXPECT_FALSE(State().UpdateSkill(Skill(5, 6, 9), false));
    EXPECT_EQ(State().GetPlayerSkillRecord(5).kind, 1) << "an update keeps the stored type";
    EXPECT_EQ(State().GetPlayerSkillRecord(5).level, 6);
    EXPECT_FALSE(State().AddSkill(Skill(5, 6, 9), false));
    EXPECT_EQ(State().GetPlayerSkillRecord(5).kind, 9) << "adding takes the type";
}

// Traced for skill 5: learned level 8 gives use level 8. A chosen 5 is cut to 3 when the learned
// level falls to 3, and a chosen 2 stays 2 when the learned level rises to 7.
TEST_F(Skills, ALevelUseSkillKeepsTheChosenLevelUnlessItsLevelFallsBelowIt) {
    UseScript("function IsLevelUseSkill(id) return id == 5 end");
    State().AddTreeSkill(0, 5, "Bash", 3, 10, 0);
    State().AddSkill(Skill(5, 8), false);
    EXPECT_EQ(State().GetSkillUseLevel(5), 8) << "never chosen: follows the learned level";
    State().SetSkillUseLevel(5, 5);
    State().AddSkill(Skill(5, 3), false);
    EXPECT_EQ(State().GetSkillUseLevel(5), 3);
    State().SetSkillUseLevel(5, 2);
    State().AddSkill(Skill(5, 7), false);
    EXPECT_EQ(State().GetSkillUseLevel(5), 2);
}

TEST_F(Skills, GuildSkillsKeepTheirTypeAndRefreshNothing) {
    EXPECT_TRUE(State().SetGuildSkill(Skill(10000, 1, 4)));
    // The second record replaces the level, 1 by 2, but not the type 4. AddSkill differs here: it
    // takes the type it is given.
    EXPECT_FALSE(State().SetGuildSkill(Skill(10000, 2, 7)));
    ASSERT_EQ(State().m_guildSkills.size(), 1u);
    EXPECT_EQ(State().m_guildSkills.front().kind, 4);
    EXPECT_EQ(State().m_guildSkills.front().level, 2);
    EXPECT_TRUE(m_windows.Take().empty());
}

TEST_F(Skills, RefreshFlagsTellTheSkillWindows) {
    // The true flag asks for the refresh. The window of the skill's own kind, 114 or 126, is told
    // before window 36, and the comparison depends on that order.
    State().SetHomunSkill(Skill(8001, 1), true);
    EXPECT_EQ(m_windows.Take(), (Told{"window 114 23 0", "window 36 23 0"}));
    State().SetMercSkill(Skill(8201, 1), true);
    EXPECT_EQ(m_windows.Take(), (Told{"window 126 23 0", "window 36 23 0"}));
}

TEST_F(Skills, TheSkillTreeIsRebuiltFromTheInheritedJobs) {
    // GetInheritJob answers the number of steps, and the views are requested from step 3 down to
    // step 1: job 1, then 7, then 4218 from JOB_INHERIT_LIST2 in place of the 4008 that
    // JobInheritTable has at step 1. The calls table keeps the requests in that order.
    UseScript("JobInheritTable = { [1] = 4008, [2] = 7, [3] = 1, [4] = 0 }\n"
              "JOB_INHERIT_LIST2 = { [1] = 4218 }\n"
              "calls = {}\n"
              "function GetInheritJob(job) return 3 end\n"
              "function InitSkillTreeView(job, more) calls[#calls + 1] = job .. ':' .. more end");
    // One tree skill and one extra skill are stored beforehand, so that the rebuild started by
    // SetJob can be seen to drop both.
    State().AddTreeSkill(0, 5, "Bash", 3, 10, 0);
    State().SetExtraSkill(Skill(42, 1), false);
    State().SetJob(4008);
    EXPECT_EQ(State().m_job, 4008);
    EXPECT_EQ(State().FindTreeSkill(5), nullptr);
    EXPECT_TRUE(State().m_extraSkills.empty());
    CLuaHost& lua = *State().m_luaState;
    EXPECT_EQ(lua.GetTableString("calls", 0, 1), "1:0") << "the step after the last is 0";
    EXPECT_EQ(lua.GetTableString("calls", 0, 2), "7:1");
    EXPECT_EQ(lua.GetTableString("calls", 0, 3), "4218:0") << "4218 never passes more";
}

TEST_F(Skills, NoInheritedJobsClearsTheTreeWithoutAskingForViews) {
    UseScript("called = 0\nfunction GetInheritJob(job) return 0 end\n"
              "function InitSkillTreeView(job, more) called = 1 end");
    State().AddTreeSkill(0, 5, "Bash", 3, 10, 0);
    // With 0 steps the old tree is still cleared, but the script is asked for no view and its
    // called stays 0.
    State().InitSkillTree();
    EXPECT_EQ(State().FindTreeSkill(5), nullptr);
    EXPECT_EQ(State().m_luaState->GetGlobalNumber("called"), 0);
}

TEST_F(Skills, TheNameIsKeptMaskedAndReadBackWhole) {
    char name[CGameState::kNameBufferSize] = {};
    std::memset(name, 'n', sizeof(name) - 1); // 63 bytes, the longest name
    State().SetPlayerName(name);
    EXPECT_EQ(State().GetPlayerName(), std::string(63, 'n'));
    int differing = 0;
    for (char stored : State().m_playerName) {
        // Counting the differing bytes, rather than demanding that all differ, allows for a masked
        // byte that happens to equal 'n'.
        differing += stored != 'n' ? 1 : 0;
    }
    EXPECT_GT(differing, 32) << "the stored bytes are not the name";
    name[63] = 'x'; // an unterminated field still reads back as 63 bytes
    State().SetPlayerName(name);
    EXPECT_EQ(State().GetPlayerName().size(), 63u);
    State().Reset();
    EXPECT_EQ(State().GetPlayerName(), "");
    State().StorePlayerName("Rin");
    EXPECT_EQ(State().GetPlayerName(), "Rin");
}

TEST_F(Skills, IdentitySettersAndSmallTables) {
    // The 3 is stored as 1. The accessory look-up further down depends on this, because the sex
    // selects the male file names.
    EXPECT_EQ(State().SetSex(3), 1);
    EXPECT_EQ(State().GetSex(), 1);
    char name[CGameState::kNameBufferSize] = "Aria";
    State().SetPlayerName(name);
    EXPECT_EQ(State().GetPlayerName(), "Aria");

    // The second argument picks the place. The 12 at place 2 wins over the 7 at place 0, and the
    // 99 at place 3 shows in neither read. Resetting with just the first flag set drops the 12, so
    // the 7 comes through again.
    State().SetBodyOverride(7, 0);
    State().SetBodyOverride(12, 2);
    State().SetBodyOverride(99, 3);
    EXPECT_EQ(State().GetBodyOverride(), 12);
    State().ResetPlayerSpriteJobs(true, false, false);
    EXPECT_EQ(State().GetBodyOverride(), 7);

    std::string sprite = "kept";
    std::string action = "kept";
    EXPECT_FALSE(State().GetAccessorySpriteName(330, sprite, action));
    EXPECT_TRUE(State().GetAccessorySpriteName(331, sprite, action));
    EXPECT_EQ(action.substr(action.size() - 4), ".act");
    EXPECT_NE(sprite.find("\xB3\xB2_"), std::string::npos) << "the male form";
    EXPECT_FLOAT_EQ(CGameState::GetMotionSpeedFactor(4220), 0.8f);
    // Motion speed and sprite scale are separate look-ups: GetJobSpriteScale answers 0.8 for this
    // same job.
    EXPECT_FLOAT_EQ(CGameState::GetMotionSpeedFactor(4217), 1.0f);
    EXPECT_FLOAT_EQ(CGameState::GetMotionSpeedFactor(4045), 0.75f);
    EXPECT_FLOAT_EQ(CGameState::GetMotionSpeedFactor(4030), 0.82f);
}

TEST_F(Skills, APendingNameIsDeliveredOnce) {
    // Adding the id twice leaves one entry, so a single delivery settles it.
    State().AddPendingNameId(5);
    State().AddPendingNameId(5);
    State().DeliverPendingName(5, "");
    EXPECT_EQ(State().m_pendingNameIds.size(), 1u) << "an empty name delivers nothing";
    State().DeliverPendingName(5, "Bob");
    EXPECT_TRUE(State().m_pendingNameIds.empty());
    const Told told = m_windows.Take();
    ASSERT_EQ(told.size(), 1u);
    // rfind from position 0 tests for a prefix; what follows the two numbers is not compared.
    EXPECT_EQ(told[0].rfind("window 1 154 ", 0), 0u);
    State().DeliverPendingName(5, "Bob");
    EXPECT_TRUE(m_windows.Take().empty());
}

} // namespace
