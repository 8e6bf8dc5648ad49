// The effect and motion of a skill's cast and use, and the per-skill effect tables.
#include <gtest/gtest.h>

#include "state/recording_links.h"

namespace {

using statetest::ScriptedGameStateTest;

// Both helpers turn the two output parameters into one pair for comparison. They start at 0, and
// no expected pair is {0, 0}, so a result that was never written cannot pass.
class SkillEffects : public ScriptedGameStateTest {
protected:
    std::pair<int, int> Cast(int skillId, int element = 0, int job = 0) {
        int effect = 0;
        int motion = 0;
        State().GetSkillCastEffectInfo(skillId, effect, motion, element, job);
        return {effect, motion};
    }
    std::pair<int, int> Use(int skillId) {
        int effect = 0;
        int motion = 0;
        State().GetSkillEffectInfo(skillId, effect, motion);
        return {effect, motion};
    }
};

using Pair = std::pair<int, int>;

// Skill 9 has the generic effect 12, which elements 1, 3 and 6 replace with 54, 55 and 58, while 0
// and 7 leave it. A row with its own effect ignores the element: 1008 stays at 54 with element 3.
// Skill 271 depends on the job instead, and ids without a row, such as 10000 or -5, get {16, 8}.
TEST_F(SkillEffects, CastsTakeTheirRowAndTheElementRefinesTheGenericEffect) {
    const struct {
        int skillId;
        int element;
        int job;
        Pair expected;
    } cases[] = {
        {9, 3, 0, {55, 8}},       {9, 0, 0, {12, 8}},      {9, 7, 0, {12, 8}},      {9, 1, 0, {54, 8}},
        {9, 6, 0, {58, 8}},       {2352, 0, 0, {840, 16}}, {2350, 0, 0, {840, 16}}, {271, 0, 4015, {328, 8}},
        {271, 0, 4016, {510, 8}}, {2461, 0, 0, {16, 8}},   {10000, 0, 0, {16, 8}},  {-5, 0, 0, {16, 8}},
        {2241, 2, 0, {-1, -1}},   {2242, 2, 0, {-1, -1}},  {736, 2, 0, {56, -1}},   {446, 4, 0, {57, 12}},
        {8222, 5, 0, {59, 8}},    {2497, 0, 0, {911, -1}}, {1008, 3, 0, {54, 8}},   {158, 0, 0, {-1, 8}},
        {192, 0, 0, {-1, 8}},     {193, 0, 0, {16, 8}},    {5043, 0, 0, {-1, 50}},  {5044, 0, 0, {16, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cast(c.skillId, c.element, c.job), c.expected) << c.skillId << " element " << c.element;
    }
}

// The fallback differs from that of a cast only in its motion, 7 instead of 8.
TEST_F(SkillEffects, UsesTakeTheirRowWithoutElementOrJobRules) {
    const std::pair<int, Pair> cases[] = {
        {9, {12, 7}},      {2461, {16, 7}},   {10000, {16, 7}}, {-1, {16, 7}},    {446, {-1, -1}},
        {2520, {548, -1}}, {2270, {548, 44}}, {65, {12, 7}},    {8409, {911, 7}}, {271, {-1, 7}},
        {5021, {-1, 49}},  {3008, {-1, 36}},  {2028, {16, -1}}, {2352, {-1, 7}},
    };
    for (const auto& [skillId, expected] : cases) {
        EXPECT_EQ(Use(skillId), expected) << skillId;
    }
}

TEST_F(SkillEffects, AScriptEntryWinsOverTheRowsAndKeepsTheDefaultMotionWhenItNamesNone) {
    // Skill 9 names an effect but no motion, 10 names both, and 11 is described but returns -1 for
    // both. For 9 the default motion is 8 in a cast and 7 in a use.
    UseScript("function HaveSkillEffectInfo(id) return id == 9 or id == 10 or id == 11 end\n"
              "function GetBeginEffectID(id) if id == 11 then return -1 end return 12 end\n"
              "function GetBeginMotionType(id) if id == 10 then return 3 end return -1 end\n");
    EXPECT_EQ(Cast(9, 3), (Pair{12, 8})) << "no element rule for a script's effect";
    EXPECT_EQ(Use(9), (Pair{12, 7}));
    EXPECT_EQ(Cast(10, 3), (Pair{12, 3}));
    EXPECT_EQ(Use(10), (Pair{12, 3}));
    EXPECT_EQ(Cast(11, 3), (Pair{55, 8})) << "an entry without an effect leaves the rows to answer";
    EXPECT_EQ(Cast(2352), (Pair{840, 16})) << "not described: the rows";
}

TEST_F(SkillEffects, TheEffectTablesAreFilledFromTheirRows) {
    // The lookups below read tables that this call fills, so it has to come first.
    State().InitSkillEffectTables();
    const struct {
        int skillId;
        int user;
        int hit;
    } cases[] = {
        {13, 15, 1},     {7, 16, 17},   {50, 16, 1}, {53, 16, 1},  {0, -1, 0},   {341, 93, 452}, {724, 1053, -1},
        {722, -1, 1052}, {186, -1, 49}, {2, -1, 1},  {12, -1, -1}, {14, -1, -1}, {5394, -1, -1}, {5395, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(State().GetSkillUserEffect(c.skillId), c.user) << c.skillId;
        EXPECT_EQ(State().GetSkillHitEffect(c.skillId), c.hit) << c.skillId;
    }
    // With 5395 entries the last valid id is 5394. The cases ask for that one and for 5395, just
    // past the end, which must give -1 and not read outside the table.
    EXPECT_EQ(State().m_skillUserEffects.size(), 5395u);
    EXPECT_EQ(State().m_skillHitEffects.size(), 5395u);
}

} // namespace
