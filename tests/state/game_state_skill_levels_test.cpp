/*
 * Checks how the game state keeps skill levels: use levels stored by id range, effect numbers
 * looked up by skill id, and the record of level rises that the skill tree reads as earlier
 * levels. NoteSkillLevel compares a new level with the listed one and writes m_skillLevelChanges
 * and m_skillLevelMarks. GetLevelBeforeChange and TakeLevelBeforeChange read the earlier level
 * from that record. The latter also queues ids in m_skillLevelForget, which ApplySkillLevelForget
 * uses to erase the changes and marks.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "state/recording_links.h"

namespace {

using statetest::GameStateTest;

SSkillRecord Skill(int id, int level) {
    SSkillRecord record;
    record.valid = 1;
    record.skillId = id;
    record.level = level;
    return record;
}

TEST_F(GameStateTest, UseLevelsAreKeptPerTableAndReadByRange) {
    struct Case {
        int skillId;
        int level;
        int plain; // GetSkillUseLevel
        int homun; // GetHomunSkillUseLevel
        int merc;  // GetMercSkillUseLevel
    };
    // The plain and the homunculus getter overlap: 8000 and 8060 read the same level through both,
    // while 8200 and 8457 read 0 through the plain one. The last four rows lie outside the ranges
    // and read 0 even right after a level was set.
    const Case cases[] = {
        {5, 3, 3, 0, 0},     {5394, 4, 4, 0, 0}, {8000, 2, 2, 2, 0},  {8060, 5, 5, 5, 0},
        {8200, 6, 0, 0, 6},  {8457, 7, 0, 0, 7}, {10001, 8, 8, 0, 0}, {10019, 9, 9, 0, 0},
        {10000, 1, 0, 0, 0}, {5395, 1, 0, 0, 0}, {20000, 1, 0, 0, 0}, {-3, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        State().SetSkillUseLevel(c.skillId, c.level);
        EXPECT_EQ(State().GetSkillUseLevel(c.skillId), c.plain) << c.skillId;
        // Rows below a table's base skip that getter, so the 0 in their column is not compared.
        if (c.skillId >= CGameState::kHomunSkillBase) {
            EXPECT_EQ(State().GetHomunSkillUseLevel(c.skillId), c.homun) << c.skillId;
        }
        if (c.skillId >= CGameState::kMercSkillBase) {
            EXPECT_EQ(State().GetMercSkillUseLevel(c.skillId), c.merc) << c.skillId;
        }
    }
    EXPECT_EQ(State().GetStoredSkillUseLevel(8457), 7) << "what the registry keeps, of every table";
    EXPECT_EQ(State().GetStoredSkillUseLevel(10000), 1) << "the guild table's first entry";
    EXPECT_EQ(State().GetHomunSkillUseLevel(8100), 0) << "past the homunculus table";
    EXPECT_EQ(State().GetMercSkillUseLevel(9000), 0) << "past the mercenary table";
    EXPECT_EQ(State().GetHomunSkillUseLevel(7999), 0);
}

TEST_F(GameStateTest, EffectTablesAnswerMinusOneOutsideTheirRange) {
    EXPECT_EQ(State().GetSkillHitEffect(42), -1) << "not filled yet";
    State().InitSkillEffectTables();
    EXPECT_EQ(State().GetSkillUserEffect(7), 16);
    EXPECT_EQ(State().GetSkillHitEffect(7), 17);
    EXPECT_EQ(State().GetSkillHitEffect(42), 10);
    EXPECT_EQ(State().GetSkillHitEffect(171), 186);
    EXPECT_EQ(State().GetSkillUserEffect(5394), -1) << "in range, listed nowhere";
    EXPECT_EQ(State().GetSkillUserEffect(5395), -1);
    EXPECT_EQ(State().GetSkillHitEffect(5395), -1);
    EXPECT_EQ(State().GetSkillHitEffect(-1), -1);
}

TEST_F(GameStateTest, LevelRisesOfListedSkillsAreMarkedAndForgotten) {
    // List 1 is met before list 2, so 28 counts as level 3 and a new level of 5 is a rise. Against
    // the 9 of list 2 it would be none.
    State().m_skillLists[1].push_back(Skill(28, 3));
    State().m_skillLists[2].push_back(Skill(28, 9)); // the first list holding the id decides
    State().NoteSkillLevel(28, 3);
    EXPECT_TRUE(State().m_skillLevelChanges.empty()) << "no rise";
    State().NoteSkillLevel(28, 0);
    EXPECT_TRUE(State().m_skillLevelChanges.empty());
    State().NoteSkillLevel(99, 5);
    EXPECT_TRUE(State().m_skillLevelChanges.empty()) << "not listed";
    State().NoteSkillLevel(28, 5);
    // The pair holds the level before and the level after; a mark of 1 means armed.
    EXPECT_EQ(State().m_skillLevelChanges, (std::map<int, std::pair<int, int>>{{28, {3, 5}}}));
    EXPECT_EQ(State().m_skillLevelMarks.at(28), 1);
    EXPECT_EQ(State().m_skillLists[1].front().level, 3) << "the entry's level is left alone";

    State().NoteSkillLevel(28, 6);
    // 40 has no recorded change: the queue may hold ids with nothing to erase.
    State().m_skillLevelForget = {28, 40};
    State().ApplySkillLevelForget();
    EXPECT_TRUE(State().m_skillLevelChanges.empty());
    EXPECT_TRUE(State().m_skillLevelMarks.empty());
    EXPECT_TRUE(State().m_skillLevelForget.empty());
}

TEST_F(GameStateTest, TheSkillTreeReadsRecordedChangesAsTheLevelsBefore) {
    State().m_skillLists[0].push_back(Skill(28, 3));
    State().m_skillLists[0].push_back(Skill(29, 1));
    State().NoteSkillLevel(28, 5);
    State().m_skillLevelMarks[28] = 0;
    int level = 5;
    // The second argument is the clicked skill, the third the skill whose level is read. When both
    // are the same, the mark decides.
    State().GetLevelBeforeChange(level, 28, 28);
    EXPECT_EQ(level, 5) << "the clicked skill reads its earlier level only while armed";
    State().GetLevelBeforeChange(level, 40, 28);
    EXPECT_EQ(level, 3) << "as a prerequisite of another skill it always does";
    State().RearmSkillLevelChanges();
    EXPECT_EQ(State().m_skillLevelMarks.at(28), 1);
    level = 5;
    State().GetLevelBeforeChange(level, 28, 28);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(State().m_skillLevelMarks.at(28), 0) << "reading disarms it";
    level = 1;
    State().GetLevelBeforeChange(level, 29, 29);
    EXPECT_EQ(level, 1) << "no change recorded";

    // Before an apply: the state's level reads as the earlier one; reaching the later
    // level queues the change to be forgotten.
    SSkillRecord current = Skill(28, 5);
    // The recorded change is 3 to 5. The incoming 4 is below 5, so nothing is queued yet, but
    // current still drops from 5 to 3.
    State().TakeLevelBeforeChange(Skill(28, 4), current);
    EXPECT_EQ(current.level, 3);
    EXPECT_TRUE(State().m_skillLevelForget.empty());
    // The incoming 5 reaches the later level of the change, which queues 28.
    State().TakeLevelBeforeChange(Skill(28, 5), current);
    EXPECT_EQ(State().m_skillLevelForget, std::vector<int>{28});
    SSkillRecord other = Skill(29, 1);
    State().TakeLevelBeforeChange(Skill(29, 2), other);
    EXPECT_EQ(other.level, 1);

    State().SetSkillTableValue(28, 4);
    EXPECT_EQ(State().GetSkillTableValue(28), 4);
    State().m_params[CGameState::kSkillPointsParam] = 7;
    EXPECT_EQ(State().GetSkillPoints(), 7);
}

} // namespace
