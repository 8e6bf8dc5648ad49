// The pet evolution recipes and the auto-feeding list of "system\PetEvolutionCln.lub".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gamedata/pet_evolution_mgr.h"
#include "support/client_env.h"
#include "support/lua_answer_script.h"

namespace {

using Ids = std::vector<std::int32_t>;
using Materials = std::vector<CPetEvolutionMgr::lcMaterial>;

using testsupport::kAcceptAll;
using testsupport::kNoteAnswers;
using testsupport::kReportAnswers;

// Each test writes a Lua script to disk, has the manager run it, and checks the tables through the
// manager's queries. Calls at the top level of the script fill the tables, and the answer of its
// "main" then decides whether the load succeeded. The manager is a single shared instance, so
// every test must start and end without one.
class PetEvolutionMgrTest : public ::testing::Test {
protected:
    // Runs before m_env is destroyed, and also after tests that end with no manager, which
    // DestroyInstance accepts. An instance left behind would make the next test's CreateInstance
    // refuse.
    void TearDown() override { CPetEvolutionMgr::DestroyInstance(); }

    void WriteData(const std::string& script) { m_env.WriteFile("system/PetEvolutionCln.lub", script); }

    // Makes the manager on an empty file, then runs `calls` on it and answers what each
    // call answered to the script.
    std::vector<std::string> Run(const std::string& calls) {
        // CreateInstance refuses while a manager exists, so it is called just once. The manager
        // has to come from an accepted file: a failed CreateInstance leaves none, while a failed
        // LoadPetEvolution on an existing one keeps it and what the calls stored.
        if (CPetEvolutionMgr::GetInstance() == nullptr) {
            WriteData(kAcceptAll);
            EXPECT_TRUE(CPetEvolutionMgr::CreateInstance());
        }
        // The order matters: the helper `note` must be defined before the calls use it, and the
        // report can only follow once all answers are collected.
        WriteData(kNoteAnswers + calls + kReportAnswers);
        m_env.Boxes().Clear();
        // The failure is intended. The collected answers travel out in the error box of a refused
        // load, where ReportedAnswers picks them up by the caption.
        EXPECT_FALSE(CPetEvolutionMgr::GetInstance()->LoadPetEvolution());
        return testsupport::ReportedAnswers(m_env.Boxes(), "CPetEvolutionMgr");
    }

    // Dereferences without a check, so Run or a successful CreateInstance must come first.
    CPetEvolutionMgr& Pets() { return *CPetEvolutionMgr::GetInstance(); }

    // The list starts with a stray -1 to show that the query replaces the content rather than
    // appending, and that it empties the list when the egg is unknown.
    Ids EvolutionList(std::int32_t egg, bool expectFound = true) {
        Ids list{-1};
        EXPECT_EQ(Pets().GetEvolutionList(egg, list), expectFound) << egg;
        return list;
    }
    Materials RecipeMaterials(std::int32_t egg, std::int32_t evolved, bool expectFound = true) {
        Materials materials{{-1, -1}};
        EXPECT_EQ(Pets().GetRecipeMaterials(egg, evolved, materials), expectFound) << egg << " " << evolved;
        return materials;
    }

    testsupport::ClientEnv m_env;
};

// Calls for the same egg and evolved pair build up one recipe. The count 2.9 is cut to 2, the
// repeated 501 is refused without changing its count from 2 to 7, and 9002 to 9001 is a recipe of
// its own, not the reverse reading of the first.
TEST_F(PetEvolutionMgrTest, EachCallAddsOneMaterialToOneRecipe) {
    const std::vector<std::string> answers = Run("note(InsertEvolutionRecipeLGU(9001, 9002, 501, 2))\n"
                                                 "note(InsertEvolutionRecipeLGU(9001, 9003, 600, 1))\n"
                                                 "note(InsertEvolutionRecipeLGU(9001, 9002, 502, 2.9))\n"
                                                 "note(InsertEvolutionRecipeLGU(9001, 9002, 501, 7))\n"
                                                 "note(InsertEvolutionRecipeLGU(9002, 9001, 501, 1))\n");
    EXPECT_EQ(answers, (std::vector<std::string>{"true good", "true good", "true good",
                                                 "false InsertRecipe : duplicate material ITID", "true good"}));
    // 9002 received its second material after 9003 was added, yet still comes first.
    EXPECT_EQ(EvolutionList(9001), (Ids{9002, 9003})) << "a recipe keeps the place of its first call";
    EXPECT_EQ(RecipeMaterials(9001, 9002), (Materials{{501, 2}, {502, 2}})) << "the duplicate left it as it was";
    EXPECT_EQ(RecipeMaterials(9001, 9003), (Materials{{600, 1}}));
    EXPECT_EQ(RecipeMaterials(9002, 9001), (Materials{{501, 1}})) << "a material may serve several recipes";

    EXPECT_EQ(EvolutionList(9004, false), Ids{});
    // The two misses differ: 9004 is no egg with recipes at all, while 9001 has recipes but none
    // leading to 9004.
    EXPECT_EQ(RecipeMaterials(9004, 9002, false), Materials{});
    EXPECT_EQ(RecipeMaterials(9001, 9004, false), Materials{});
}

TEST_F(PetEvolutionMgrTest, GetRecipeAnswersThePairsMaterialsInLoadOrderOrNotFound) {
    Run("InsertEvolutionRecipeLGU(9001, 9002, 502, 3)\n"
        "InsertEvolutionRecipeLGU(9001, 9002, 501, 1)\n"
        "InsertEvolutionRecipeLGU(9002, 9003, 700, 4)\n");
    const CPetEvolutionMgr::lcRecipeLookup found = Pets().GetRecipe(9001, 9002);
    EXPECT_TRUE(found.found);
    // 502 was loaded before 501, so an order sorted by ID would fail here.
    EXPECT_EQ(found.materials, (Materials{{502, 3}, {501, 1}}));
    // The misses are a stored pair turned round, a known egg with a result that only 9002 has, and
    // an egg without recipes.
    const struct { std::int32_t egg, evolved; } missing[] = {{9002, 9001}, {9001, 9003}, {9004, 9002}};
    for (const auto& pair : missing) {
        const CPetEvolutionMgr::lcRecipeLookup lookup = Pets().GetRecipe(pair.egg, pair.evolved);
        EXPECT_FALSE(lookup.found) << pair.egg << " " << pair.evolved;
        EXPECT_TRUE(lookup.materials.empty()) << pair.egg << " " << pair.evolved;
    }
}

TEST_F(PetEvolutionMgrTest, RefusedCallsAnswerTheirTextAndStoreNothing) {
    struct Case {
        const char* call;
        const char* answer;
    };
    // Several rows hold more than one bad value to fix the order of the checks: types from left to
    // right, then the egg, the evolved egg and the count. Arguments are taken from the end, so
    // with two values it is the first two that are missing, hence "1st". A count of 0.5 is cut to
    // 0 before the check and refused as 0.
    const Case cases[] = {
        {"InsertEvolutionRecipeLGU('x', {}, {}, {})", "false argment 1st is must number"},
        {"InsertEvolutionRecipeLGU(9001, {}, 1, 1)", "false argment 2nd is must number"},
        {"InsertEvolutionRecipeLGU(9001, 9002, {}, 'x')", "false argment 3th is must number"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 1, nil)", "false argment 4th is must number"},
        {"InsertEvolutionRecipeLGU(9002, 9003)", "false argment 1st is must number"},
        {"InsertEvolutionRecipeLGU(9000, 9002, 1, 1)", "false PetEgg Item 9000 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9500, 9002, 1, 1)", "false PetEgg Item 9500 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9500, 9000, 1, 0)", "false PetEgg Item 9500 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9001, 9000, 1, 1)", "false Revolutuion PetEgg Item 9000 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9001, 9500, 1, 1)", "false Revolutuion PetEgg Item 9500 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 1, 0)", "false Material Item Cnt 0 Error"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 1, 0.5)", "false Material Item Cnt 0 Error"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 1, -1)", "false Material Item Cnt -1 Error"},
        {"InsertPetAutoFeeding({})", "false argment 1st is must number"},
        {"InsertPetAutoFeeding(9000)", "false PetEgg Item 9000 not found or not petegg"},
        {"InsertPetAutoFeeding(9500)", "false PetEgg Item 9500 not found or not petegg"},
    };
    std::string calls;
    std::vector<std::string> expected;
    // All cases share one script, so this also shows that a refused call does not stop the ones
    // after it. Answers are matched to cases by position.
    for (const Case& c : cases) {
        calls += std::string("note(") + c.call + ")\n";
        expected.push_back(c.answer);
    }
    EXPECT_EQ(Run(calls), expected);
    // 9000 and 9500 lie just outside the egg range. 9001 and 9002 are valid eggs that appeared in
    // refused calls, so even an empty recipe left behind would show.
    for (std::int32_t egg : {9000, 9001, 9002, 9500}) {
        EXPECT_EQ(EvolutionList(egg, false), Ids{});
        EXPECT_FALSE(Pets().IsAutoFeedingPet(egg));
    }
}

TEST_F(PetEvolutionMgrTest, TheEggRangeEndsAndLooseArgumentsAreAccepted) {
    // 9001 and 9499 are the first and last egg accepted. Strings that hold numbers are converted,
    // and the material ID is not range checked, so 0 and -5 pass. A leading 'extra' is ignored
    // because arguments are counted from the end.
    const std::vector<std::string> answers = Run("note(InsertEvolutionRecipeLGU(9001, 9499, 0, 1))\n"
                                                 "note(InsertEvolutionRecipeLGU('9499', '9001', -5, '3'))\n"
                                                 "note(InsertEvolutionRecipeLGU('extra', 9100, 9101, 7, 1))\n"
                                                 "note(InsertPetAutoFeeding('extra', 9499))\n");
    EXPECT_EQ(answers, (std::vector<std::string>(4, "true good")));
    EXPECT_EQ(RecipeMaterials(9001, 9499), (Materials{{0, 1}}));
    EXPECT_EQ(RecipeMaterials(9499, 9001), (Materials{{-5, 3}}));
    EXPECT_EQ(RecipeMaterials(9100, 9101), (Materials{{7, 1}})) << "the last four values count";
    EXPECT_TRUE(Pets().IsAutoFeedingPet(9499));
}

TEST_F(PetEvolutionMgrTest, AutoFeedingEggsAreListedOnce) {
    // 9010.7 is cut to 9010 before the look-up and so counts as a duplicate.
    const std::vector<std::string> answers = Run("note(InsertPetAutoFeeding(9010))\n"
                                                 "note(InsertPetAutoFeeding(9010.7))\n"
                                                 "note(InsertPetAutoFeeding(9011))\n");
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "true good", "false InsertPetAutoFeeding : PetEggITID already exist in AutoFeedingPetList",
                           "true good"}));
    EXPECT_TRUE(Pets().IsAutoFeedingPet(9010));
    EXPECT_TRUE(Pets().IsAutoFeedingPet(9011));
    EXPECT_FALSE(Pets().IsAutoFeedingPet(9012));
    EXPECT_EQ(EvolutionList(9010, false), Ids{}) << "auto-feeding alone makes no recipe";
}

TEST_F(PetEvolutionMgrTest, CreatingLoadsTheFileAndAFailedLoadLeavesNoManager) {
    WriteData("InsertEvolutionRecipeLGU(9001, 9002, 501, 1)\nInsertPetAutoFeeding(9001)\n" + std::string(kAcceptAll));
    ASSERT_TRUE(CPetEvolutionMgr::CreateInstance());
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
    EXPECT_EQ(EvolutionList(9001), (Ids{9002}));

    // This script inserts nothing, so a second CreateInstance that reloaded or replaced the tables
    // would lose the recipe checked below.
    WriteData(kAcceptAll);
    EXPECT_FALSE(CPetEvolutionMgr::CreateInstance()) << "one manager at a time";
    EXPECT_EQ(EvolutionList(9001), (Ids{9002})) << "the loaded tables stay";
    CPetEvolutionMgr::DestroyInstance();
    EXPECT_EQ(CPetEvolutionMgr::GetInstance(), nullptr);
    CPetEvolutionMgr::DestroyInstance();

    // Three ways to fail: "main" answers nil with a text, which is shown after "error : "; it
    // answers without a string as second value; or it does not exist. Two of the scripts first
    // insert a valid egg, which must not keep the manager alive.
    const struct {
        const char* script;
        const char* box; // null: Lua's own text, which names the file
    } failures[] = {
        {"InsertPetAutoFeeding(9001)\nfunction main() return nil, 'egg list broken' end\n", "error : egg list broken"},
        {"function main() return true end\n", "second return value is not string..."},
        {"InsertPetAutoFeeding(9001)\n", nullptr}, // no "main"
    };
    for (const auto& failure : failures) {
        m_env.Boxes().Clear();
        WriteData(failure.script);
        EXPECT_FALSE(CPetEvolutionMgr::CreateInstance()) << failure.script;
        EXPECT_EQ(CPetEvolutionMgr::GetInstance(), nullptr);
        // Stops the test on a wrong count, because the next lines index the first box.
        ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u) << failure.script;
        EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "CPetEvolutionMgr");
        if (failure.box != nullptr) {
            EXPECT_EQ(m_env.Boxes().Boxes()[0].text, failure.box);
        }
    }

    m_env.Boxes().Clear();
    // The last script written above must still be there, so that the failure below comes from the
    // missing file alone.
    ASSERT_EQ(std::remove("system/PetEvolutionCln.lub"), 0);
    EXPECT_FALSE(CPetEvolutionMgr::CreateInstance());
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_NE(m_env.Boxes().Boxes()[0].text.find("PetEvolutionCln.lub"), std::string::npos);
}

} // namespace
