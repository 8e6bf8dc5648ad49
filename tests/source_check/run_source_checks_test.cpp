// Both source checks on one parse: run_source_checks judges each check's facts against that
// check's own lists, with the outcome each check gives alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/source_check_tree.h"

namespace {

using testsupport::RunResult;

// Compares the combined program with the two single checks on one fixture tree. WriteOpenAlone
// runs a single check and lets it write its open list into tools/<check>/, the place where the
// combined run looks. RunBoth then judges both checks against those lists, and Summary cuts the
// outputs down to what can be compared. A passing combined run therefore needs WriteOpenAlone for
// both checks first.
class RunSourceChecksTest : public testsupport::SourceCheckTest {
protected:
    // The field check's tree: it holds checked fields and functions nothing reaches, so both
    // checks have entries. Each check's lists lie where the combined run looks for them.
    void SetUp() override {
        UseFixture(std::filesystem::path(TESSARAN_FIXTURE_DIR) / "field_check",
                   {"src/world/world.cpp", "tests/poke.cpp"});
        for (const char* tool : {"field_check", "reach_check"}) {
            std::filesystem::create_directories(root_ / "tools" / tool);
            // The allow lists start empty, so each entry has to appear in an open list for the
            // checks to pass.
            WriteFile(std::string("tools/") + tool + "/allow.txt", "");
        }
    }

    // Writes the open list of `tool` from its own run alone and answers that run.
    RunResult WriteOpenAlone(const std::string& program, const std::string& tool) const {
        const std::string lists = (root_ / "tools" / tool).string();
        // The single program is told where its lists are, and the paths are those the combined run
        // uses. Joining the error stream to the output lets a test search one string for both.
        return RunCommand(program + " --root " + root_.string() + " --build " + root_.string() + " --allow " + lists +
                          "/allow.txt --open " + lists + "/open.txt --write-open -j 2 2>&1");
    }

    // No list paths are given here: the combined program finds the lists below --root by itself.
    RunResult RunBoth(const std::string& extra = "") const {
        return RunCommand(std::string(RUN_SOURCE_CHECKS_PATH) + " --root " + root_.string() + " --build " +
                          root_.string() + " -j 2 " + extra + " 2>&1");
    }

    // The summary line of `tool` without its timing ("...; 2 files in 1 s").
    static std::string Summary(const std::string& output, const std::string& tool) {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            // rfind with start 0 can match only at the beginning of the line, so this tests for
            // the prefix.
            if (line.rfind(tool + ": ", 0) == 0 && line.find(" files in ") != std::string::npos) {
                // The cut keeps the file count and drops the time, which differs between runs:
                // "...; 2 files in 1 s" becomes "...; 2".
                return line.substr(0, line.find(" files in "));
            }
        }
        return {};
    }
};

TEST_F(RunSourceChecksTest, PassesAndSaysWhatEachCheckSaysAloneWhenTheirListsHoldEveryEntry) {
    const RunResult fields = WriteOpenAlone(FIELD_CHECK_PATH, "field_check");
    const RunResult functions = WriteOpenAlone(REACH_CHECK_PATH, "reach_check");
    ASSERT_EQ(fields.status, 0) << fields.output;
    ASSERT_EQ(functions.status, 0) << functions.output;
    // Both lists must hold something, or equal summaries would prove nothing.
    ASSERT_NE(ReadFile("tools/field_check/open.txt").find("CWorld::"), std::string::npos)
        << "the tree has field entries";
    ASSERT_NE(ReadFile("tools/reach_check/open.txt").find("\n"), std::string::npos) << "the tree has function entries";

    const RunResult both = RunBoth();
    EXPECT_EQ(both.status, 0) << both.output;
    EXPECT_EQ(Summary(both.output, "field_check"), Summary(fields.output, "field_check")) << both.output;
    EXPECT_EQ(Summary(both.output, "reach_check"), Summary(functions.output, "reach_check")) << both.output;
}

TEST_F(RunSourceChecksTest, FailsWhenEitherCheckFailsOnItsOwnLists) {
    ASSERT_EQ(WriteOpenAlone(FIELD_CHECK_PATH, "field_check").status, 0);
    ASSERT_EQ(WriteOpenAlone(REACH_CHECK_PATH, "reach_check").status, 0);
    const std::string fieldOpen = ReadFile("tools/field_check/open.txt");
    const std::string reachOpen = ReadFile("tools/reach_check/open.txt");
    struct Case {
        const char* why;
        const char* tool;
        // A std::string, unlike the other members, because some rows build it from the saved list
        // plus one line.
        std::string list;
        const char* problem;
    };
    // A saved list with one unknown name added gives a stale line; an empty list makes all entries
    // of that check new.
    const Case cases[] = {
        {"a stale field line", "field_check", fieldOpen + "CWorld::m_gone  unused\n",
         "stale tools/field_check/open.txt"},
        {"a field entry in neither list", "field_check", "", "new: CWorld::"},
        {"a stale function line", "reach_check", reachOpen + "Gone\n", "stale tools/reach_check/open.txt"},
        {"a function entry in neither list", "reach_check", "", "new: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both good lists are restored before one is spoiled, so a round fails only through the
        // check its row names.
        WriteFile("tools/field_check/open.txt", fieldOpen);
        WriteFile("tools/reach_check/open.txt", reachOpen);
        WriteFile(std::string("tools/") + c.tool + "/open.txt", c.list);
        const RunResult both = RunBoth();
        EXPECT_EQ(both.status, 1) << both.output;
        EXPECT_NE(both.output.find(c.problem), std::string::npos) << both.output;
    }
}

TEST_F(RunSourceChecksTest, RefusesTheOptionsOfASingleCheck) {
    // An option with a value stands in one string here and is split into two arguments on the
    // command line.
    for (const char* option : {"--write-open", "--report out.txt", "--allow a.txt", "--open o.txt", "--bogus"}) {
        SCOPED_TRACE(option);
        const RunResult both = RunBoth(option);
        // Status 2 marks a refused command line, apart from status 1 for a problem in the lists.
        EXPECT_EQ(both.status, 2) << both.output;
    }
}

} // namespace
