// The reach check on a small source tree of its own (fixture/): which functions it finds
// unreached, and how it holds them against its two lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/source_check_tree.h"

namespace {

using testsupport::ReportLine;
using testsupport::RunResult;

// Drives the check as a program on a small fixture tree and judges it by exit status, printed
// output and the written report. SetUp prepares the tree, a test then puts its own open.txt and
// allow.txt beside it where it needs them, and Run starts the check. The lists are read at each
// run, so they have to be written before Run. AllOpen is the shared baseline: with it as the open
// list the check passes, and the list tests change it a little to see one rule break.
class ReachCheckTest : public testsupport::SourceCheckTest {
protected:
    // shapes.cpp is the source whose functions are judged. poke.cpp lies outside src/, so its
    // calls keep nothing alive.
    void SetUp() override { UseFixture(REACH_CHECK_FIXTURE_DIR, {"src/world/shapes.cpp", "tests/poke.cpp"}); }

    // `extra` goes to the program as further options, such as --write-open; by default there are
    // none.
    RunResult Run(const std::string& extra = "") const { return RunCheck(REACH_CHECK_PATH, extra); }

    // Every entry of the fixture, as open-list lines.
    static std::string AllOpen() {
        return "CBox::Hide\n"
               "CShape::DoubleSize\n"
               "CShape::Hide\n"
               "Factorial\n"
               "LocalUnused\n"
               "Pick(const char *)\n"
               "SLoose::operator==\n"
               "TestOnly\n"
               "Thrice\n";
    }
};

struct ReachCase {
    const char* why;
    // Spelled as the report spells it: an overloaded function carries its parameters, as in
    // Pick(int).
    const char* name;
    // True expects a report line that points into the fixture's shapes files, false expects no
    // line at all.
    bool entry;
};

TEST_F(ReachCheckTest, FindsTheFunctionsNothingInSrcReaches) {
    const RunResult result = Run();
    const ReachCase cases[] = {
        {"called", "Called", false},
        {"called through a lambda it is in", "Run", false},
        {"address taken", "OnEvent", false},
        {"called inside a lambda: the lambda counts as its enclosing function", "Helper", false},
        {"a virtual called through its base", "CShape::Draw", false},
        {"an override of a called virtual", "CBox::Draw", false},
        {"a virtual nothing calls", "CShape::Hide", true},
        {"an override of a virtual nothing calls (only a test calls it)", "CBox::Hide", true},
        {"a const accessor returning a member is left out", "CShape::Size", false},
        {"a const accessor returning a member's address is left out", "CShape::SizeAddress", false},
        {"a const accessor returning a member's size is left out", "CShape::Count", false},
        {"a const method that computes is an entry", "CShape::DoubleSize", true},
        {"called only by a test", "TestOnly", true},
        {"called only by itself", "Factorial", true},
        {"a file-local function nothing calls", "LocalUnused", true},
        {"one overload called", "Pick(int)", false},
        {"the other overload called only by a test", "Pick(const char *)", true},
        {"a template judged by its instances", "Twice", false},
        {"a template only a test instantiates", "Thrice", true},
        {"a constructor std::make_unique calls", "CBox::CBox", false},
        {"a base constructor run by the compiler's constructor of a class std::make_unique makes", "CLink::CLink",
         false},
        {"an operator a std::map of its class calls", "SKey::operator<", false},
        {"an operator only a test calls", "SLoose::operator==", true},
        {"main", "main", false},
    };
    for (const ReachCase& reach : cases) {
        SCOPED_TRACE(reach.why);
        const std::string line = ReportLine(result.report, reach.name);
        if (reach.entry) {
            // The path stops at the dot, so a definition in a header of the same stem matches as
            // well as one in shapes.cpp.
            EXPECT_NE(line.find("src/world/shapes."), std::string::npos) << reach.name << "\n" << result.report;
        } else {
            EXPECT_EQ(line, "") << result.report;
        }
    }
    // The total catches what the table cannot: an entry that no row names would leave all rows
    // passing but raise the count above nine.
    EXPECT_NE(result.output.find("9 entries"), std::string::npos) << result.output;
}

TEST_F(ReachCheckTest, FailsOnEntriesInNeitherList) {
    const RunResult result = Run();
    // Nothing is listed yet, so all nine entries are new, and new entries alone are enough for
    // status 1.
    EXPECT_EQ(result.status, 1);
    // The expected text ends at the colon before the line number, so functions may move within the
    // fixture source.
    EXPECT_NE(result.output.find("new: Factorial  (defined at src/world/shapes.cpp:"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("0 open, 0 explained, 0 seams, 9 new, 0 stale"), std::string::npos) << result.output;
}

TEST_F(ReachCheckTest, PassesWhenEveryEntryIsOpenOrExplainedAndReportsTheKindsApart) {
    WriteFile("open.txt", AllOpen());
    RunResult result = Run();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("9 open, 0 explained, 0 seams, 0 new, 0 stale"), std::string::npos) << result.output;

    std::string open = AllOpen();
    // Three entries move from the open list to the allow list. They have to leave the first,
    // because a name in both is reported as a duplicate. Each name is erased with its newline, so
    // no blank line stays behind.
    for (const char* name : {"LocalUnused\n", "CShape::Hide\n", "TestOnly\n"}) {
        open.erase(open.find(name), std::string(name).size());
    }
    WriteFile("open.txt", open);
    // An allow line is the name, two spaces, a kind with a colon, and the reason; a line starting
    // with # is a comment.
    WriteFile("allow.txt", "# explained\n"
                           "LocalUnused  no-caller: the old layout's reader; no step of the game reads it.\n"
                           "CShape::Hide  stand-in: the shape interface's hide, kept beside the draw it serves.\n"
                           "TestOnly  seam: the tests replace it; the program keeps its default.\n");
    result = Run();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("6 open, 2 explained, 1 seams, 0 new, 0 stale"), std::string::npos) << result.output;
    // Each kind in a section of its own, the seams last.
    const std::size_t noCaller = result.report.find("# no-caller");
    const std::size_t standIn = result.report.find("# stand-in");
    const std::size_t seam = result.report.find("# seam");
    // A missing heading gives npos, the largest size_t, and any found position would then pass the
    // "less than" check against the seam heading. So the test stops here if that heading is
    // absent.
    ASSERT_NE(seam, std::string::npos) << result.report;
    // The newline before the name and the two spaces after it tie the match to a whole name at the
    // start of a report line.
    EXPECT_LT(result.report.find("\nLocalUnused  "), standIn);
    EXPECT_GT(result.report.find("\nLocalUnused  "), noCaller);
    EXPECT_GT(result.report.find("\nCShape::Hide  "), standIn);
    EXPECT_LT(result.report.find("\nCShape::Hide  "), seam);
    EXPECT_GT(result.report.find("\nTestOnly  "), seam);
}

struct ListCase {
    const char* why;
    const char* allow;
    const char* extraOpen;
    // Names the list file and the line in it, counted from 1.
    const char* problem;
};

TEST_F(ReachCheckTest, FailsOnListLinesThatNoLongerApply) {
    const ListCase cases[] = {
        {"allow line of a reached function", "Called  no-caller: nothing calls it.\n", "",
         "stale allow.txt:1: Called is no longer an entry"},
        {"allow line of an unknown function", "Gone  no-caller: removed long ago.\n", "",
         "stale allow.txt:1: Gone is no longer an entry"},
        {"allow line without a reason", "Factorial\n", "", "no reason allow.txt:1: Factorial"},
        {"allow line of an unknown reason kind", "Factorial  unused: nothing calls it.\n", "",
         "no reason allow.txt:1: Factorial"},
        {"allow line with a kind and nothing after it", "Factorial  seam:\n", "", "no reason allow.txt:1: Factorial"},
        {"open line of a reached function", "", "Helper\n", "stale open.txt:10: Helper is no longer an entry"},
        {"open line of an overload without its parameters", "", "Pick\n",
         "stale open.txt:10: Pick is no longer an entry"},
        {"line in both lists", "Thrice  no-caller: nothing instantiates it.\n", "", "duplicate open.txt:9: Thrice"},
    };
    for (const ListCase& list : cases) {
        SCOPED_TRACE(list.why);
        // Both lists are written anew in each round, so no row inherits the bad line of the row
        // before.
        WriteFile("allow.txt", list.allow);
        WriteFile("open.txt", AllOpen() + list.extraOpen);
        const RunResult result = Run();
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find(list.problem), std::string::npos) << result.output;
    }
}

TEST_F(ReachCheckTest, WriteOpenListsTheUnexplainedEntriesSorted) {
    // One entry is explained beforehand, and the old open list holds only the reached function
    // Called. The rewrite has to leave out the first and drop the second.
    WriteFile("allow.txt", "Factorial  no-caller: the old score rule; nothing in the game counts with it.\n");
    WriteFile("open.txt", "Called\n");
    const RunResult result = Run("--write-open");
    // The stale line in the old open list does not fail this run, since the list is being
    // replaced.
    EXPECT_EQ(result.status, 0) << result.output;
    std::istringstream lines(ReadFile("open.txt"));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        // Comment lines and blank lines in the written file are not names.
        if (!line.empty() && line[0] != '#') {
            names.push_back(line);
        }
    }
    // Nine entries less the explained Factorial leave eight. Comparing whole vectors checks the
    // order as well as the names.
    const std::vector<std::string> expected = {
        "CBox::Hide",         "CShape::DoubleSize", "CShape::Hide", "LocalUnused",
        "Pick(const char *)", "SLoose::operator==", "TestOnly",     "Thrice"};
    EXPECT_EQ(names, expected);
}

TEST_F(ReachCheckTest, ReadsEachFileOfAUnityUnitAloneWithTheUnitsCommand) {
    // The run on the plain database is the yardstick for the unity run below.
    const RunResult plain = Run();
    ASSERT_NE(plain.output.find("; 1 files in "), std::string::npos) << plain.output;
    // The build compiles src/world/shapes.cpp inside a unity unit, written as CMake writes one;
    // the database names only the unit.
    const std::string unit = "build/CMakeFiles/core.dir/Unity/unity_0_cxx.cxx";
    std::filesystem::create_directories((root_ / unit).parent_path());
    // The include path is absolute, so it resolves from the unit's place deep in the build folder.
    WriteFile(unit, "/* generated by CMake */\n\n#include \"" + (root_ / "src/world/shapes.cpp").string() + "\"\n\n");
    // The new database replaces the one from SetUp, so shapes.cpp can now be found only through
    // the unit.
    WriteDatabase({unit, "tests/poke.cpp"});
    const RunResult unity = Run();
    EXPECT_EQ(unity.status, plain.status) << unity.output;
    // The count stays at 1 because the file inside the unit is counted, not the unit besides it.
    EXPECT_NE(unity.output.find("; 1 files in "), std::string::npos) << unity.output;
    // Equal reports mean equal definition places too: the entries still point at shapes.cpp and
    // not at the unit.
    EXPECT_EQ(unity.report, plain.report);
}

TEST_F(ReachCheckTest, UsesInFilesOutsideSrcDoNotCountButTheirDefinitionsAreNotEntries) {
    // Poke (tests/poke.cpp) calls nothing in src/ that counts, and is itself no entry.
    const RunResult result = Run();
    EXPECT_EQ(ReportLine(result.report, "Poke"), "");
    // If uses under tests/ counted, TestOnly would be reached and would drop out of the report.
    EXPECT_NE(ReportLine(result.report, "TestOnly"), "");
}

} // namespace
