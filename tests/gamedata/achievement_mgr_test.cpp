// The achievement definitions and tab placement of "system\Achievement_list.lub".
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gamedata/achievement_mgr.h"
#include "state/game_state.h"
#include "support/client_env.h"
#include "support/lua_answer_script.h"

namespace {

using Strings = std::vector<std::string>;
using Collected = std::map<std::int32_t, SAchieveInfo>;

using testsupport::kAcceptAll;
using testsupport::kNoteAnswers;
using testsupport::kReportAnswers;

// A std::map is walked in key order, so the ids come out ascending whatever order they were
// inserted in.
std::vector<std::int32_t> Ids(const Collected& collected) {
    std::vector<std::int32_t> ids;
    for (const auto& entry : collected) {
        ids.push_back(entry.first);
    }
    return ids;
}

class AchievementMgrTest : public ::testing::Test {
protected:
    // The manager and the game state are global and outlive the fixture, so both are reset here or
    // the next test would start with their contents. Destroying is also fine when a test made no
    // manager.
    void TearDown() override {
        CAchievementMgr::DestroyInstance();
        g_gameState.m_achievements.clear();
    }

    void WriteData(const std::string& script) { m_env.WriteFile("system/Achievement_list.lub", script); }

    // Makes the manager on an empty file, then runs `calls` on it and answers what each
    // call answered to the script.
    Strings Run(const std::string& calls) {
        // A manager that already exists is reused; CreateInstance would refuse to make a second
        // one.
        if (CAchievementMgr::GetInstance() == nullptr) {
            // Creating the manager loads the file at once, so a script that is accepted has to be
            // in place first.
            WriteData(kAcceptAll);
            EXPECT_TRUE(CAchievementMgr::CreateInstance());
        }
        // The calls are Lua text placed between the helper that notes answers and the part that
        // reports them, so they may use note() but need not.
        WriteData(kNoteAnswers + calls + kReportAnswers);
        // Drops earlier boxes so that the answers are taken from this load alone.
        m_env.Boxes().Clear();
        // The answers leave the script through the message box of a failed load, so false is the
        // expected result. Records inserted by the calls stay in the manager, and the tests read
        // them afterwards.
        EXPECT_FALSE(CAchievementMgr::GetInstance()->LoadAchievementList());
        return testsupport::ReportedAnswers(m_env.Boxes(), "CAchievementMgr");
    }

    // Dereferences the instance unchecked, so a test must call Run or CreateInstance first.
    static CAchievementMgr& Achievements() { return *CAchievementMgr::GetInstance(); }

    // An unknown id marks the test as failed and prints the id, but the test goes on with a
    // default record.
    static SAchieveInfo Info(std::int32_t id) {
        SAchieveInfo info;
        EXPECT_TRUE(Achievements().GetAchieveInfo(info, id)) << id;
        return info;
    }

    // GoogleTest builds a new fixture object for each test, so files and recorded boxes do not
    // carry over.
    testsupport::ClientEnv m_env;
};

TEST_F(AchievementMgrTest, ACompleteRecordFromEveryCallback) {
    const Strings answers = Run("note(InsertAchieveInfo(1001, 'Hunter', 'Hunt things', 'Hunt 10 things', 10.9))\n"
                                "note(InsertAchieveResource(1001, 'Bouncy', 5, 1002))\n"
                                "note(InsertAchieveResource(1001, 'Hopper', 3, -1))\n"
                                "note(InsertAchieveRewardItem(1001, 501))\n"
                                "note(InsertAchieveRewardTitle(1001, 7))\n"
                                "note(InsertAchieveRewardBuff(1001, 42))\n"
                                "note(InsertAchieveRewardItem(1001, 502))\n"
                                "note(InsertAchieveUIType(1001, 1, 'hunter_icon'))\n"
                                "note(SetAchieveIDByTab(1001, 1, 0))\n");
    // Nine calls, nine answers: a callback's two results, true and "good", are noted as one text.
    EXPECT_EQ(answers, Strings(9, "true good"));

    const SAchieveInfo info = Info(1001);
    EXPECT_EQ(info.name, "Hunter");
    EXPECT_EQ(info.summary, "Hunt things");
    EXPECT_EQ(info.content, "Hunt 10 things");
    // The script passed 10.9; the fraction is cut off, not rounded.
    EXPECT_EQ(info.score, 10);
    EXPECT_EQ(info.reward.item, 502) << "a later reward replaces the earlier one";
    EXPECT_EQ(info.reward.title, 7);
    EXPECT_EQ(info.reward.buff, 42);
    // Stops here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(info.resources.size(), 2u);
    EXPECT_EQ(info.resources[0].text, "Bouncy");
    EXPECT_EQ(info.resources[0].goal, 5);
    // No record 1002 was inserted, yet the call was accepted: the link is stored without checking
    // that its target exists.
    EXPECT_EQ(info.resources[0].linkId, 1002);
    EXPECT_EQ(info.resources[1].text, "Hopper");
    EXPECT_EQ(info.uiType, 1);
    EXPECT_EQ(info.iconName, "hunter_icon");

    EXPECT_EQ(Achievements().GetAchieveName(1001), "Hunter");
    EXPECT_EQ(Achievements().GetRewardTitle(1001), 7);
    EXPECT_TRUE(Achievements().HasReward(1001));
}

TEST_F(AchievementMgrTest, AbsentIdsAndBareRecordsAnswerTheirDefaults) {
    // Record 5 gets no rewards at all, while record 6 gets reward values of 0 and -1. HasReward
    // must answer false for both.
    Run("InsertAchieveInfo(5, 'Bare', 's', 'c', -2.5)\n"
        "InsertAchieveInfo(6, 'Zero rewards', 's', 'c', 1)\n"
        "InsertAchieveRewardItem(6, 0) InsertAchieveRewardTitle(6, -1) InsertAchieveRewardBuff(6, 0)\n");
    const SAchieveInfo bare = Info(5);
    EXPECT_EQ(bare.score, -2) << "truncated toward zero";
    EXPECT_EQ(bare.reward.item, -1);
    EXPECT_EQ(bare.reward.title, -1);
    EXPECT_EQ(bare.reward.buff, -1);
    EXPECT_TRUE(bare.resources.empty());
    // The type of a bare record defaults to 0, unlike the rewards, which default to -1.
    EXPECT_EQ(bare.uiType, 0);
    EXPECT_EQ(bare.iconName, "");
    EXPECT_FALSE(Achievements().HasReward(5));
    EXPECT_FALSE(Achievements().HasReward(6)) << "0 and -1 are no reward";
    EXPECT_EQ(Achievements().GetRewardTitle(5), -1);

    SAchieveInfo untouched;
    // A marker: a failed lookup must leave the caller's record as it was.
    untouched.name = "kept";
    EXPECT_FALSE(Achievements().GetAchieveInfo(untouched, 99));
    EXPECT_EQ(untouched.name, "kept");
    EXPECT_EQ(Achievements().GetAchieveName(99), "");
    EXPECT_EQ(Achievements().GetRewardTitle(99), -1);
    EXPECT_FALSE(Achievements().HasReward(99));
}

TEST_F(AchievementMgrTest, RefusedCallsAnswerTheirTextAndStoreNothing) {
    struct Case {
        const char* call;
        const char* answer;
    };
    // The rows run in this order on one manager, so later rows depend on earlier ones: the first
    // stores record 1, which the duplicate rows need. Arguments are checked from left to right, so
    // a call with a bad first and fifth argument reports the first. Too few values are reported as
    // a bad first argument. The texts are compared letter by letter, odd spelling included.
    const Case cases[] = {
        {"InsertAchieveInfo(1, 'first', 's', 'c', 1)", "true good"},
        {"InsertAchieveInfo(1, 'second', 's', 'c', 2)", "false InsertAchieveInfo : duplicate achievement info [1]"},
        {"InsertAchieveInfo('x', 'n', 's', 'c', 1)", "false argment 1nd is must number"},
        {"InsertAchieveInfo(2, {}, 's', 'c', 1)", "false argment 2th is must string"},
        {"InsertAchieveInfo(2, 'n', nil, 'c', 1)", "false argment 3th is must string"},
        {"InsertAchieveInfo(2, 'n', 's', true, 1)", "false argment 4th is must string"},
        {"InsertAchieveInfo(2, 'n', 's', 'c', 'x')", "false argment 5th is must number"},
        {"InsertAchieveInfo({}, 'n', 's', 'c', 'x')", "false argment 1nd is must number"},
        {"InsertAchieveInfo(2, 'n', 's')", "false argment 1nd is must number"}, // too few values
        {"InsertAchieveResource(1, 'line', 1, -1)", "true good"},
        {"InsertAchieveResource(1, 'line', 9, 5)",
         "false InsertAchieveResource : achievement info [1] - resource info already exist"},
        {"InsertAchieveResource(3, 'line', 1, -1)",
         "false InsertAchieveResource : achievement info [3] cannot be find"},
        {"InsertAchieveResource('x', 'line', 1, -1)", "false argment 1th is must number"},
        {"InsertAchieveResource(1, {}, 1, -1)", "false argment 2th is must string"},
        {"InsertAchieveResource(1, 'l', 'x', -1)", "false argment 3th is must number"},
        {"InsertAchieveResource(1, 'l', 1)", "false argment 1th is must number"},
        {"InsertAchieveRewardItem(3, 1)", "false InsertAchieveRewardItem : achievement info [3] cannot be find"},
        {"InsertAchieveRewardTitle(3, 1)", "false InsertAchieveRewardTitle : achievement info [3] cannot be find"},
        {"InsertAchieveRewardBuff(3, 1)", "false InsertAchieveRewardBuff : achievement info [3] cannot be find"},
        {"InsertAchieveRewardItem('x', 1)", "false argment 1th is must number"},
        {"InsertAchieveRewardTitle(1, {})", "false argment 2th is must number"},
        {"InsertAchieveRewardBuff(1)", "false argment 1th is must number"},
        {"InsertAchieveUIType(3, 1, 'icon')", "false InsertAchieveUIType : achievement info [3] cannot be find"},
        {"InsertAchieveUIType('x', 1, 'icon')", "false argment 1th is must number"},
        {"InsertAchieveUIType(1, {}, 'icon')", "false argment 2th is must number"},
        {"InsertAchieveUIType(1, 1, {})", "false argment 3th is must string"},
        {"SetAchieveIDByTab(1, 1, 0)", "true good"},
        {"SetAchieveIDByTab(1, 1, 0)", "false SetAchieveTab : duplicate achievement tab number info [1]"},
        {"SetAchieveIDByTab(1, 1, 1)", "true good"},
        {"SetAchieveIDByTab('x', 1, 0)", "false argment 1nd is must number"},
        {"SetAchieveIDByTab(1, 'x', 0)", "false argment 2th is must number"},
        {"SetAchieveIDByTab(1, 1, nil)", "false argment 3th is must number"},
    };
    // All rows go into one script, and the expected answers are gathered in the same order, so the
    // two lists can be compared as a whole.
    std::string calls;
    Strings expected;
    for (const Case& c : cases) {
        calls += std::string("note(") + c.call + ")\n";
        expected.push_back(c.answer);
    }
    EXPECT_EQ(Run(calls), expected);
    EXPECT_EQ(Achievements().GetAchieveName(1), "first");
    EXPECT_EQ(Achievements().GetAchieveCount(0, -1), 1) << "no refused record was stored";
    ASSERT_EQ(Info(1).resources.size(), 1u);
    // A resource line is recognised by its text: the second 'line', with goal 9, was refused and
    // the first goal stays.
    EXPECT_EQ(Info(1).resources[0].goal, 1);
    EXPECT_EQ(Info(1).reward.item, -1);
    EXPECT_EQ(Info(1).uiType, 0);
    // The repeated entry for tab 1, sub-tab 0 was refused, so its list holds the id once.
    EXPECT_EQ(Achievements().GetAchieveCount(1, 0), 1);
}

TEST_F(AchievementMgrTest, ArgumentsAreReadFromTheTopOfTheStack) {
    // With 5, 7, 9 passed, the two values nearest the top are id 7 and title 9, and the 5 is
    // ignored. The doubled backslash leaves \0 for Lua to read, which puts a zero byte inside its
    // string.
    const Strings answers = Run("note(InsertAchieveInfo(7, 'seven', 's', 'c', 1))\n"
                                "note(InsertAchieveRewardTitle(5, 7, 9))\n"
                                "note(InsertAchieveInfo('8', 8.5, 's', 'c', '12'))\n"
                                "note(InsertAchieveInfo(9, 'Bo\\0gus', 'sum\\0mary', 'c', 1))\n"
                                "note(InsertAchieveResource(9, 'a\\0b', 1, -1))\n"
                                "note(InsertAchieveResource(9, 'a\\0c', 1, -1))\n"
                                "note(InsertAchieveResource(7, 'a', 1, -1))\n");
    // Both lines for id 9 end at the zero byte and become "a", so the second is a duplicate. Id 7
    // may have its own "a", because lines are compared within one achievement.
    EXPECT_EQ(answers, (Strings{"true good", "true good", "true good", "true good", "true good",
                                "false InsertAchieveResource : achievement info [9] - resource info already exist",
                                "true good"}));
    EXPECT_EQ(Achievements().GetRewardTitle(7), 9) << "the last two values count";
    EXPECT_EQ(Achievements().GetAchieveName(8), "8.5") << "a number passed for a text arrives as its text";
    EXPECT_EQ(Info(8).score, 12) << "a numeric text passes as a number";
    EXPECT_EQ(Achievements().GetAchieveName(9), "Bo") << "texts end at a zero byte";
    EXPECT_EQ(Info(9).summary, "sum");
    ASSERT_EQ(Info(9).resources.size(), 1u);
    EXPECT_EQ(Info(9).resources[0].text, "a");
}

TEST_F(AchievementMgrTest, TabsAreFoundCountedAndCollected) {
    // A tab and sub-tab are stored as one key, tab * 10 + sub-tab, so tab 1 with sub-tab 12
    // becomes 22. The entries are added out of order to show that results follow the keys and ids
    // instead.
    Run("for id = 1001, 1005 do InsertAchieveInfo(id, 'A' .. id, 's', 'c', 1) end\n"
        "SetAchieveIDByTab(1003, 1, 2)\n"
        "SetAchieveIDByTab(1001, 1, 0)\n"
        "SetAchieveIDByTab(1002, 1, 0)\n"
        "SetAchieveIDByTab(1004, 3, 1)\n"
        "SetAchieveIDByTab(1004, 1, 2)\n"
        "SetAchieveIDByTab(1005, 1, 12)\n" // lands under tab 2, sub-tab 2
        "SetAchieveIDByTab(2000, 2, 3)\n"  // an id without record
        "SetAchieveIDByTab(1003, -1, -3)\n");
    // The search walks the lists by ascending key and answers the first one that holds the id,
    // even if the id is listed again later.
    std::int32_t tab = -1, subTab = -1;
    EXPECT_TRUE(Achievements().FindAchieveTab(1001, tab, subTab));
    EXPECT_EQ(std::make_pair(tab, subTab), std::make_pair(1, 0));
    EXPECT_TRUE(Achievements().FindAchieveTab(1004, tab, subTab)) << "keys 12 and 31: the lower key wins";
    EXPECT_EQ(std::make_pair(tab, subTab), std::make_pair(1, 2));
    EXPECT_TRUE(Achievements().FindAchieveTab(1005, tab, subTab));
    EXPECT_EQ(std::make_pair(tab, subTab), std::make_pair(2, 2));
    EXPECT_TRUE(Achievements().FindAchieveTab(1003, tab, subTab)) << "key -13 comes first";
    EXPECT_EQ(std::make_pair(tab, subTab), std::make_pair(-1, -3));
    // Reset so that the failed search below can be seen to leave both values alone.
    tab = subTab = -1;
    EXPECT_FALSE(Achievements().FindAchieveTab(999, tab, subTab));
    EXPECT_EQ(std::make_pair(tab, subTab), std::make_pair(-1, -1));

    EXPECT_EQ(Achievements().GetAchieveCount(1, 0), 2);
    EXPECT_EQ(Achievements().GetAchieveCount(1, 2), 2);
    // Sub-tab -1 adds up the lists of the tab: two ids under key 10 and two under key 12.
    EXPECT_EQ(Achievements().GetAchieveCount(1, -1), 4);
    EXPECT_EQ(Achievements().GetAchieveCount(1, 5), 0);
    // Key 22 holds 1005 and key 23 holds 2000. The count goes by listed ids, so 2000 counts
    // although it has no record.
    EXPECT_EQ(Achievements().GetAchieveCount(2, -1), 2);
    // The sub-tab is ignored for tab 0. This has to be checked before 2000 is collected below,
    // which adds a record.
    EXPECT_EQ(Achievements().GetAchieveCount(0, 3), 5) << "tab 0 counts every record";

    // Starts with an unrelated entry, to show that collecting empties the map first.
    Collected collected{{1, SAchieveInfo()}};
    EXPECT_TRUE(Achievements().CollectTabAchievements(collected, 1, -1));
    EXPECT_EQ(Ids(collected), (std::vector<std::int32_t>{1001, 1002, 1003, 1004})) << "by id, the old entry gone";
    EXPECT_EQ(collected[1003].name, "A1003");

    // Collecting a listed id without a record creates a default one in the manager too, not just
    // in the result.
    EXPECT_TRUE(Achievements().CollectTabAchievements(collected, 2, 3));
    EXPECT_EQ(Ids(collected), (std::vector<std::int32_t>{2000}));
    EXPECT_EQ(collected[2000].name, "");
    EXPECT_EQ(collected[2000].reward.title, -1);
    EXPECT_EQ(Achievements().GetAchieveCount(0, -1), 6) << "the listed id got a record";
    // The lookup of 2000 now succeeds; collected[0] merely gives it a place to write to.
    EXPECT_TRUE(Achievements().GetAchieveInfo(collected[0], 2000));
}

TEST_F(AchievementMgrTest, AnIdListedUnderTwoSubTabsStopsTheCollection) {
    Run("InsertAchieveInfo(1001, 'A', 's', 'c', 1) InsertAchieveInfo(1002, 'B', 's', 'c', 1)\n"
        "SetAchieveIDByTab(1001, 1, 0) SetAchieveIDByTab(1001, 1, 1) SetAchieveIDByTab(1002, 1, 1)\n");
    // Key 10 lists 1001 and key 11 lists 1001 and 1002, which makes three.
    EXPECT_EQ(Achievements().GetAchieveCount(1, -1), 3) << "an id counts once per list";
    Collected collected;
    // Key 10 gives 1001, then key 11 brings it again and the walk ends with false. 1002 is not
    // reached, and what was gathered so far stays in the map.
    EXPECT_FALSE(Achievements().CollectTabAchievements(collected, 1, -1));
    EXPECT_EQ(Ids(collected), (std::vector<std::int32_t>{1001}));
    // A single sub-tab holds no repeat, so the same data collects in full.
    EXPECT_TRUE(Achievements().CollectTabAchievements(collected, 1, 1));
    EXPECT_EQ(Ids(collected), (std::vector<std::int32_t>{1001, 1002}));
}

TEST_F(AchievementMgrTest, CompletedCountsReadThePlayersProgress) {
    // Key 10 lists 1 and 2, key 14 lists 3 and 9. Id 4 has a record but no tab, and id 9 has a tab
    // but no record.
    Run("for id = 1, 4 do InsertAchieveInfo(id, 'A', 's', 'c', 1) end\n"
        "SetAchieveIDByTab(1, 1, 0) SetAchieveIDByTab(2, 1, 0)\n"
        "SetAchieveIDByTab(3, 1, 4) SetAchieveIDByTab(9, 1, 4)\n");
    EXPECT_EQ(Achievements().GetCompletedCount(0, -1), 0) << "no progress records yet";
    // Indexing creates the progress entry if there is none yet.
    g_gameState.m_achievements[2].completed = 1;
    g_gameState.m_achievements[3].completed = 1;
    g_gameState.m_achievements[4].completed = 1;
    g_gameState.m_achievements[1].present = 1; // known, not completed
    // Id 9 is listed under sub-tab 4, but with no record and a value of 2 it is not counted below.
    g_gameState.m_achievements[9].completed = 2;
    // Tab 0 goes through the records, so 4 counts along with 2 and 3. The next line gives two,
    // since 4 is under no tab.
    EXPECT_EQ(Achievements().GetCompletedCount(0, -1), 3);
    EXPECT_EQ(Achievements().GetCompletedCount(1, -1), 2);
    EXPECT_EQ(Achievements().GetCompletedCount(1, 0), 1);
    EXPECT_EQ(Achievements().GetCompletedCount(1, 4), 1);
    EXPECT_EQ(Achievements().GetCompletedCount(2, -1), 0);
}

TEST_F(AchievementMgrTest, CreatingLoadsTheFileAndAFailedLoadLeavesAnEmptyManager) {
    WriteData("InsertAchieveInfo(1, 'One', 's', 'c', 5)\nSetAchieveIDByTab(1, 1, 0)\n"
              "function main() return true, 0 end\n"); // a number passes as the text
    ASSERT_TRUE(CAchievementMgr::CreateInstance());
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
    EXPECT_EQ(Info(1).score, 5);

    // The file now holds a different script, so record 1 surviving the refused second call shows
    // that the existing tables were left alone.
    WriteData(kAcceptAll);
    EXPECT_FALSE(CAchievementMgr::CreateInstance()) << "one manager at a time";
    EXPECT_EQ(Info(1).score, 5) << "the loaded tables stay";
    CAchievementMgr::DestroyInstance();
    EXPECT_EQ(CAchievementMgr::GetInstance(), nullptr);
    // A second destroy with no manager left does nothing, which TearDown relies on.
    CAchievementMgr::DestroyInstance();

    // Each script stores record 1 before it fails, so an empty manager afterwards shows that a
    // failed creation drops what was already inserted. The causes are a false result, a missing
    // second value, no main and a Lua error.
    const struct {
        const char* script;
        const char* box; // null: Lua's own text, which names the file
    } failures[] = {
        {"InsertAchieveInfo(1, 'One', 's', 'c', 5)\nfunction main() return false, 'list broken' end\n",
         "error : list broken"},
        {"InsertAchieveInfo(1, 'One', 's', 'c', 5)\nfunction main() return true end\n",
         "second return value is not string..."},
        {"InsertAchieveInfo(1, 'One', 's', 'c', 5)\n", nullptr}, // no "main"
        {"InsertAchieveInfo(1, 'One', 's', 'c', 5)\nerror('stopped')\n", nullptr},
    };
    for (const auto& failure : failures) {
        m_env.Boxes().Clear();
        WriteData(failure.script);
        EXPECT_FALSE(CAchievementMgr::CreateInstance()) << failure.script;
        // CreateInstance answers false and still leaves an instance, so its result does not tell
        // whether GetInstance is null.
        ASSERT_NE(CAchievementMgr::GetInstance(), nullptr) << "readers still find a manager";
        EXPECT_EQ(Achievements().GetAchieveCount(0, -1), 0) << "and it is empty";
        SAchieveInfo none;
        EXPECT_FALSE(Achievements().GetAchieveInfo(none, 1));
        std::int32_t tab = -1, subTab = -1;
        EXPECT_FALSE(Achievements().FindAchieveTab(1, tab, subTab));
        // Exactly one box per failure; the check also guards the index below.
        ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u) << failure.script;
        EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "CAchievementMgr");
        if (failure.box != nullptr) {
            EXPECT_EQ(m_env.Boxes().Boxes()[0].text, failure.box);
        }
        // The failed manager still counts as the one instance, so without this the next round
        // would be refused before it loads its script.
        CAchievementMgr::DestroyInstance();
    }

    m_env.Boxes().Clear();
    // The path is relative, so this removes the script the fixture wrote; the load must then fail
    // on a missing file and name it in the box.
    ASSERT_EQ(std::remove("system/Achievement_list.lub"), 0);
    EXPECT_FALSE(CAchievementMgr::CreateInstance());
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_NE(m_env.Boxes().Boxes()[0].text.find("Achievement_list.lub"), std::string::npos);
}

TEST_F(AchievementMgrTest, TabKeysSplitTowardZero) {
    // No calls to run; this just creates the manager that the key functions are called on.
    Run("");
    struct Case {
        std::int32_t tab, subTab, key;
    };
    // The key is tab * 10 + sub-tab, also for negative values: -1 and -3 give -13. Sub-tabs of 10
    // and up run into the next tab, as 1 and 12 give 22.
    for (const Case& c : {Case{2, 3, 23}, Case{1, 12, 22}, Case{0, 0, 0}, Case{-1, -3, -13}, Case{0, -1, -1}}) {
        EXPECT_EQ(Achievements().MakeTabKey(c.tab, c.subTab), c.key);
    }
    std::int32_t tab = 0, subTab = 0;
    // Division in C++ cuts toward zero, so -13 gives tab -1 and remainder -3, not -2 and 7.
    Achievements().SplitTabKey(-13, tab, subTab);
    EXPECT_EQ(std::make_pair(tab, subTab), std::make_pair(-1, -3));
    // Key 22 was made from 1 and 12 above but splits into 2 and 2, so a pair comes back unchanged
    // only if its sub-tab is a single digit that does not clash in sign with the tab.
    Achievements().SplitTabKey(22, tab, subTab);
    EXPECT_EQ(std::make_pair(tab, subTab), std::make_pair(2, 2));
}

} // namespace
