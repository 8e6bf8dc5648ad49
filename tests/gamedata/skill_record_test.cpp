/*
 * Checks skill records, the skill queries that Lua scripts answer, and the fixed sets of skill
 * ids. A query test writes a script to disk, loads it into its own CLuaHost and points
 * g_gameState.m_luaState at that host, which is where the queries look for it. Script failures
 * show up as message boxes that the client environment records, so the tests compare both the
 * answer and the number of boxes. The id set tests need no script and call the functions directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/lua_host.h"
#include "gamedata/skill_queries.h"
#include "gamedata/skill_record.h"
#include "state/game_state.h"
#include "support/client_env.h"

namespace {

// The game state's script host, filled from a script for one test.
class SkillQueryTest : public ::testing::Test {
protected:
    void SetUp() override { m_host.Open(); }
    // m_host dies with the fixture, so the global pointer is cleared first; otherwise the next
    // test would start with a dangling host.
    void TearDown() override { g_gameState.m_luaState = nullptr; }

    // A failed ASSERT leaves only this helper, not the test, and then m_luaState has not been
    // pointed at m_host. The file is written with its ending but loaded without it.
    void UseScript(const std::string& source) {
        m_env.WriteFile("skills.lua", source);
        ASSERT_TRUE(m_host.LoadScript("skills", false, true));
        g_gameState.m_luaState = &m_host;
    }

    // Counts the message boxes recorded so far in this test; the count is not cleared between
    // checks, so later checks compare running totals.
    std::size_t BoxCount() const { return m_env.Boxes().Boxes().size(); }

    testsupport::ClientEnv m_env;
    CLuaHost m_host;
};

// Id 28 is the one skill with proper answers. The other ids give the ways to fail: an empty string
// for 30, nil for the rest, and a raised error from GetSkillName.
const char* const kSkillScript = R"(
function GetSkillIdName(id)
  if id == 28 then return "AL_HEAL" end
  if id == 30 then return "" end
  return nil
end
function GetSkillName(id)
  if id == 28 then return "Heal" end
  error("no such skill")
end
function IsLevelUseSkill(id) return id == 28 end
function GetLevelUseSpAmount(id, level) return id * 100 + level end
)";

TEST(SkillRecordTest, DefaultRecordStandsForNoSkill) {
    const SSkillRecord record;
    EXPECT_EQ(record.valid, 0);
    EXPECT_EQ(record.name, "Unknown-Skill");
    EXPECT_TRUE(record.requirements.empty());
    for (std::int32_t value : {record.skillId, record.kind, record.level, record.cost, record.upgradable, record.range,
                               record.treeCell, record.maxLevel, record.treeValue}) {
        EXPECT_EQ(value, 0);
    }
}

// Requirements keep the order in which they were added and are not merged by skill id: skill 1 is
// added twice, and both entries stay, at index 0 and index 2.
TEST(SkillRecordTest, SkillTreeRecordAndItsRequirements) {
    SSkillRecord record = SSkillRecord::FromSkillTree(28, "Heal", 7, 10, 3);
    record.AddRequirement(1, 9);
    record.AddRequirement(34, 2);
    record.AddRequirement(1, 5);
    EXPECT_EQ(record.valid, 1);
    EXPECT_EQ(record.skillId, 28);
    EXPECT_EQ(record.name, "Heal");
    EXPECT_EQ(record.treeCell, 7);
    EXPECT_EQ(record.maxLevel, 10);
    EXPECT_EQ(record.treeValue, 3);
    EXPECT_EQ(record.level + record.cost + record.upgradable + record.range, 0);

    // A copy owns its requirements and its name, so changing them must leave the first record as
    // it was, still with three requirements.
    SSkillRecord copy = record;
    copy.requirements[0].level = 1;
    copy.AddRequirement(2, 2);
    copy.name = "Renamed";
    ASSERT_EQ(record.requirements.size(), 3u);
    EXPECT_EQ(record.requirements[0], (SSkillRequirement{1, 9}));
    EXPECT_EQ(record.requirements[2], (SSkillRequirement{1, 5}));
    EXPECT_EQ(record.name, "Heal");
}

TEST_F(SkillQueryTest, ScriptsAnswerTheQueries) {
    UseScript(kSkillScript);
    EXPECT_EQ(QuerySkillIdName(28), "AL_HEAL");
    EXPECT_EQ(QuerySkillName(28), "Heal");
    EXPECT_TRUE(QueryIsLevelUseSkill(28));
    EXPECT_FALSE(QueryIsLevelUseSkill(29));

    // The getters ask the script by skillId and do not need a valid record: valid is still 0 and
    // the name field still holds "Unknown-Skill", yet GetName answers "Heal".
    SSkillRecord record;
    record.skillId = 28;
    EXPECT_EQ(record.GetIdName(), "AL_HEAL");
    EXPECT_EQ(record.GetName(), "Heal");
    // The script computes 28 * 100 + 4.
    EXPECT_EQ(record.QueryLevelUseSpAmount(4), 2804);
    EXPECT_EQ(BoxCount(), 0u);
}

// Nil and empty answers are replaced quietly, while a raised error also puts up one box. The id
// name falls back to "Zero Skill" and the display name to "Unknown-Skill".
TEST_F(SkillQueryTest, FailedOrEmptyAnswersGiveTheFallBacks) {
    UseScript(kSkillScript);
    EXPECT_EQ(QuerySkillIdName(5), "Zero Skill") << "nil answer";
    EXPECT_EQ(QuerySkillIdName(30), "Zero Skill") << "empty answer";
    EXPECT_EQ(BoxCount(), 0u);
    EXPECT_EQ(QuerySkillName(5), "Unknown-Skill") << "script error";
    EXPECT_EQ(BoxCount(), 1u) << "the host reports the error";
}

// Each of the four queries calls a function the script does not define, and each failed call adds
// one box, hence four.
TEST_F(SkillQueryTest, MissingFunctionsGiveTheFallBacks) {
    UseScript("x = 1");
    SSkillRecord record;
    record.skillId = 28;
    EXPECT_EQ(QuerySkillIdName(28), "Zero Skill");
    EXPECT_EQ(QuerySkillName(28), "Unknown-Skill");
    EXPECT_FALSE(QueryIsLevelUseSkill(28));
    EXPECT_EQ(record.QueryLevelUseSpAmount(1), 0);
    EXPECT_EQ(BoxCount(), 4u);

    // Before the game state has a script host nothing is asked.
    g_gameState.m_luaState = nullptr;
    EXPECT_EQ(record.GetIdName(), "Zero Skill");
    EXPECT_EQ(record.GetName(), "Unknown-Skill");
    EXPECT_FALSE(QueryIsLevelUseSkill(28));
    EXPECT_EQ(record.QueryLevelUseSpAmount(1), 0);
    // Still the four boxes from above, so a null host is noticed before a call is tried.
    EXPECT_EQ(BoxCount(), 4u);
}

TEST_F(SkillQueryTest, RecordKeepsItsNameAfterTheScriptsAreGone) {
    UseScript(kSkillScript);
    SSkillRecord record;
    record.valid = 1;
    record.skillId = 28;
    record.name = QuerySkillIdName(28);
    // g_gameState points at the closed host until TearDown, so from here on only the text stored
    // in the record is read.
    m_host.Close();
    EXPECT_EQ(record.name, "AL_HEAL");
}

// Neighbouring ids pin down where the sets begin and end: 458 is friendly and 459 is not, and 2535
// shows its effect between two ids that do not. The sets may overlap, as 29 and 463 are both
// friendly and shift skills.
TEST(SkillIdSetTest, FixedSetsAtTheirEdges) {
    struct Case {
        std::int32_t id;
        bool friendly, shift, effectShown;
    };
    const Case cases[] = {
        {444, false, false, true},       {445, true, false, true},    {458, true, false, true},
        {459, false, false, true},       {460, true, false, true},    {462, true, false, true},
        {463, true, true, true},         {472, false, true, true},    {473, false, false, true},
        {2040, false, false, true},      {2041, true, false, true},   {2534, false, false, false},
        {2535, false, false, true},      {2536, false, false, false}, {2537, true, false, true},
        {29, true, true, false},         {77, false, true, false},    {8221, false, true, true},
        {8240, true, false, true},       {-1, false, false, true},    {INT32_MIN, false, false, true},
        {INT32_MAX, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFriendlyTargetSkill(c.id), c.friendly) << c.id;
        EXPECT_EQ(IsShiftTargetSkill(c.id), c.shift) << c.id;
        EXPECT_EQ(IsSkillEffectShownOnUse(c.id), c.effectShown) << c.id;
    }
}

// The totals catch an id added to or dropped from a set that the edge cases do not name.
// Exchanging one id for another keeps the total and would pass here.
TEST(SkillIdSetTest, FixedSetsHaveTheirSizes) {
    int friendly = 0;
    int shift = 0;
    int hidden = 0;
    for (std::int32_t id = -100; id <= 20000; ++id) {
        friendly += IsFriendlyTargetSkill(id) ? 1 : 0;
        shift += IsShiftTargetSkill(id) ? 1 : 0;
        // The third set is counted by its negative answers, because its members are the skills
        // whose effect is not shown.
        hidden += IsSkillEffectShownOnUse(id) ? 0 : 1;
    }
    EXPECT_EQ(friendly, 122);
    EXPECT_EQ(shift, 60);
    EXPECT_EQ(hidden, 26);
}

} // namespace
