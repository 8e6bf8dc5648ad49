// The attendance period and the daily rewards of "System\CheckAttendance.lub".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/check_attendance_mgr.h"
#include "support/client_env.h"
#include "support/lua_answer_script.h"

namespace {

using testsupport::kAcceptAll;
using testsupport::kNoteAnswers;
using testsupport::kReportAnswers;

// Tests drive the manager through its data file: they write a script with WriteData, let the
// manager load it, then read the getters or the recorded message boxes. There is one manager per
// process, so its contents carry over between loads within a test.
class CheckAttendanceMgrTest : public ::testing::Test {
protected:
    // The manager is a singleton and would survive into the next test, where Run would find it and
    // keep its old rewards. TearDown runs before the fixture's members are destroyed, so the
    // manager goes before m_env does.
    void TearDown() override { CCheckAttendanceMgr::DestroyInstance(); }

    void WriteData(const std::string& script) { m_env.WriteFile("System/CheckAttendance.lub", script); }

    // Makes the manager on an empty file, then runs `calls` on it and answers what each
    // call answered to the script.
    std::vector<std::string> Run(const std::string& calls) {
        // The manager is created on the first Run of a test and reused after that, so a second Run
        // shows what a new script changes in the data already stored.
        if (CCheckAttendanceMgr::GetInstance() == nullptr) {
            WriteData(kAcceptAll);
            EXPECT_TRUE(CCheckAttendanceMgr::CreateInstance());
        }
        // The script notes what the calls answered and reports it at the end. Boxes from earlier
        // loads are cleared first, so the answers read back belong to this load.
        WriteData(kNoteAnswers + calls + kReportAnswers);
        m_env.Boxes().Clear();
        // The load is expected to fail: the answers come back as the text of the message box a
        // failed load shows. Whatever the calls stored before that stays in the manager, and the
        // tests read it afterwards.
        EXPECT_FALSE(Attendance().LoadCheckAttendance());
        return testsupport::ReportedAnswers(m_env.Boxes(), "CCheckAttendanceMgr");
    }

    // Dereferences the instance without a check, so a test must have called Run or CreateInstance
    // first.
    CCheckAttendanceMgr& Attendance() { return *CCheckAttendanceMgr::GetInstance(); }

    // GetReward answers item 0 and count 0 for a day without a reward, so ExpectReward(day, 0, 0)
    // checks that nothing is stored there.
    void ExpectReward(std::int32_t day, std::int32_t itemId, std::int32_t count) {
        const CCheckAttendanceMgr::lcReward reward = Attendance().GetReward(day);
        EXPECT_EQ(reward.m_itemId, itemId) << "day " << day;
        EXPECT_EQ(reward.m_count, count) << "day " << day;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(CheckAttendanceMgrTest, ThePeriodIsStoredAsGivenAndReplacedWhole) {
    EXPECT_EQ(Run("note(InsertCheckAttendanceConfig(20240301, 20240331))\n"), (std::vector<std::string>{"true good"}));
    EXPECT_EQ(Attendance().GetStartDate(), 20240301);
    EXPECT_EQ(Attendance().GetEndDate(), 20240331);

    // Arguments are taken from the end of the list: with a lone 20250331 that number is the 2nd
    // argument and the 1st is missing, hence the third answer.
    EXPECT_EQ(Run("note(InsertCheckAttendanceConfig('march', 20250331))\n"
                  "note(InsertCheckAttendanceConfig(20250301, {}))\n"
                  "note(InsertCheckAttendanceConfig(20250331))\n"),
              (std::vector<std::string>{"false [InsertCheckAttendanceConfig] argument 1st is must number",
                                        "false [InsertCheckAttendanceConfig] argument 2nd is must number",
                                        "false [InsertCheckAttendanceConfig] argument 1st is must number"}));
    EXPECT_EQ(Attendance().GetStartDate(), 20240301) << "refused calls change nothing";
    EXPECT_EQ(Attendance().GetEndDate(), 20240331);

    // The last two of the three arguments count, so 'extra' is ignored. The string '20250331'
    // converts to a number and 20250301.9 loses its fraction, which leaves a start later than the
    // end.
    EXPECT_EQ(Run("note(InsertCheckAttendanceConfig('extra', '20250331', 20250301.9))\n"),
              (std::vector<std::string>{"true good"}));
    EXPECT_EQ(Attendance().GetStartDate(), 20250331) << "neither the values nor their order are examined";
    EXPECT_EQ(Attendance().GetEndDate(), 20250301);
}

// The first reward of a day wins and a second one is refused. Days need not be consecutive or
// positive: 0 and -3 are stored like the others.
TEST_F(CheckAttendanceMgrTest, EachDayHasAtMostOneReward) {
    const std::vector<std::string> answers = Run("note(InsertCheckAttendanceReward(1, 501, 3))\n"
                                                 "note(InsertCheckAttendanceReward(1, 502, 1))\n"
                                                 "note(InsertCheckAttendanceReward(2, '607', 1.9))\n"
                                                 "note(InsertCheckAttendanceReward(4, 608, 10))\n"
                                                 "note(InsertCheckAttendanceReward(0, 609, 1))\n"
                                                 "note(InsertCheckAttendanceReward(-3, 610, 1))\n");
    // The refusal names the item that was turned away, 502 with count 1, not the stored 501.
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "true good", "false [InsertCheckAttendanceReward] Day 1 has a reward already : [502] 1",
                           "true good", "true good", "true good", "true good"}));
    ExpectReward(1, 501, 3);
    // The string '607' was converted to a number and the count 1.9 was cut to 1.
    ExpectReward(2, 607, 1);
    ExpectReward(3, 0, 0);
    ExpectReward(4, 608, 10);
    ExpectReward(0, 609, 1);
    ExpectReward(-3, 610, 1);
    // Six calls less the refused one leave days 1, 2, 4, 0 and -3.
    EXPECT_EQ(Attendance().GetRewardCount(), 5u);
}

// The checks run in a fixed order: the types of the three arguments from first to last, then the
// item id, then the count. Calls with several wrong values pin that order, since the first failing
// check gives the answer.
TEST_F(CheckAttendanceMgrTest, RefusedRewardsAnswerTheirTextAndStoreNothing) {
    struct Case {
        const char* call;
        const char* answer;
    };
    // In the call (501, 3) the values count from the end, so the day is the missing one. 'potion'
    // passes the string check but converts to 0, and 0.9 is cut to 0 before the count is tested.
    const Case cases[] = {
        {"InsertCheckAttendanceReward('x', {}, 'y')", "argument 1st is must number"},
        {"InsertCheckAttendanceReward(1, {}, 'y')", "argument 2nd is must string"},
        {"InsertCheckAttendanceReward(1, 501, 'y')", "argument 3rd is must number"},
        {"InsertCheckAttendanceReward(501, 3)", "argument 1st is must number"},
        {"InsertCheckAttendanceReward(1, 'potion', 3)", "Check ItemID : 0"},
        {"InsertCheckAttendanceReward(1, 0, -5)", "Check ItemID : 0"},
        {"InsertCheckAttendanceReward(1, 501, 0)", "Check ItemCnt : [501] 0"},
        {"InsertCheckAttendanceReward(1, 501, -2)", "Check ItemCnt : [501] -2"},
        {"InsertCheckAttendanceReward(1, 501, 0.9)", "Check ItemCnt : [501] 0"},
    };
    // All calls go into one script, so the answers must come back in the order of the cases.
    std::string calls;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        calls += std::string("note(") + c.call + ")\n";
        expected.push_back(std::string("false [InsertCheckAttendanceReward] ") + c.answer);
    }
    EXPECT_EQ(Run(calls), expected);
    EXPECT_EQ(Attendance().GetRewardCount(), 0u);
    ExpectReward(1, 0, 0);
}

TEST_F(CheckAttendanceMgrTest, CreatingLoadsTheFileAndAFailedLoadLeavesNoManager) {
    WriteData(kAcceptAll);
    ASSERT_TRUE(CCheckAttendanceMgr::CreateInstance());
    EXPECT_EQ(Attendance().GetStartDate(), 0) << "a file without a period leaves both dates 0";
    EXPECT_EQ(Attendance().GetEndDate(), 0);
    EXPECT_EQ(Attendance().GetRewardCount(), 0u);
    CCheckAttendanceMgr::DestroyInstance();

    WriteData("InsertCheckAttendanceConfig(20240301, 20240331)\nInsertCheckAttendanceReward(1, 501, 3)\n" +
              std::string(kAcceptAll));
    ASSERT_TRUE(CCheckAttendanceMgr::CreateInstance());
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
    // The file now holds no period. Finding 20240301 afterwards shows that the refused creation
    // did not load it over the existing data.
    WriteData(kAcceptAll);
    EXPECT_FALSE(CCheckAttendanceMgr::CreateInstance()) << "one manager at a time";
    EXPECT_EQ(Attendance().GetStartDate(), 20240301) << "the loaded data stay";
    ExpectReward(1, 501, 3);
    CCheckAttendanceMgr::DestroyInstance();
    EXPECT_EQ(CCheckAttendanceMgr::GetInstance(), nullptr);
    // Destroying with no manager left must do nothing; TearDown depends on it, because this test
    // ends without one.
    CCheckAttendanceMgr::DestroyInstance();

    // Long enough to show that the box text is not cut to a small fixed size.
    const std::string longText(5000, 'x');
    // The last case returns true but no text: success needs both values, and this failure is
    // reported without the "error : " prefix.
    const struct {
        std::string script;
        std::string box;
    } failures[] = {
        {"function main() return false, 'no rewards' end\n", "error : no rewards"},
        {"function main() return false, '" + longText + "' end\n", "error : " + longText},
        {"function main() return true end\n", "second return value is not string..."},
    };
    // No DestroyInstance is needed between the rounds, because a failed creation leaves no
    // instance to block the next one.
    for (const auto& failure : failures) {
        m_env.Boxes().Clear();
        WriteData(failure.script);
        EXPECT_FALSE(CCheckAttendanceMgr::CreateInstance());
        EXPECT_EQ(CCheckAttendanceMgr::GetInstance(), nullptr);
        // An assertion rather than an expectation, since the next lines index the first box.
        ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
        EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "CCheckAttendanceMgr");
        EXPECT_EQ(m_env.Boxes().Boxes()[0].text, failure.box);
    }
}

} // namespace
