// Runs the field check on a small hand-made source tree (tests/fixtures/field_check) with a
// compile database made here, and reads what it prints and reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/source_check_tree.h"

namespace {

using testsupport::ReportLine;
using testsupport::RunResult;

class FieldCheckTest : public testsupport::SourceCheckTest {
protected:
    void SetUp() override { UseFixture("field_check", {"src/world/world.cpp", "tests/poke.cpp"}); }

    // A fresh copy of tests/fixtures/`name` with a compile database of `files`, and empty lists.
    void UseFixture(const std::string& name, const std::vector<std::string>& files) {
        // The name has to be qualified: this function hides the base one, so a plain call would
        // find this same function again.
        SourceCheckTest::UseFixture(std::filesystem::path(TESSARAN_FIXTURE_DIR) / name, files);
    }

    // extra carries further arguments for the check, such as --write-open.
    RunResult Run(const std::string& extra = "") const { return RunCheck(FIELD_CHECK_PATH, extra); }

    // Every entry of the fixture with its kind, as open-list lines.
    static std::string AllOpen() {
        return "CWorld::m_readOnly  read-only\n"
               "CWorld::m_writeOnly  write-only\n"
               "CWorld::m_unused  unused\n"
               "CWorld::m_counter  write-only\n"
               "CWorld::m_filled  write-only\n"
               "CWorld::m_label  read-only\n"
               "CWorld::m_name  write-only\n"
               "CWorld::m_snapshotOnly  write-only\n"
               "CWorld::m_zeroed  read-only\n"
               "CWorld::m_uncalledSetter  read-only\n"
               "CFieldMode::m_neverSet  read-only\n"
               "g_readOnlyGlobal  read-only\n"
               "g_unusedGlobal  unused\n";
    }
};

// A key may take several rows, one for each rule that its report line must show.
struct ExpectedEntry {
    const char* key;
    const char* kind; // empty: not an entry
    const char* rule; // a rule the report must show for it, or empty
};

// Checks the rows from begin up to, but not including, end against the report. The kind must
// follow the key directly, while the rule may stand anywhere in the line. A row with an empty kind
// demands that the key has no line at all.
void ExpectEntries(const std::string& report, const ExpectedEntry* begin, const ExpectedEntry* end);

TEST_F(FieldCheckTest, ClassesEveryFieldAndGlobalOfTheFixture) {
    const RunResult result = Run();
    // A reset is not a write: m_readOnly is set by a constructor initialiser and by a reset
    // function and is still read-only. An assignment in an uncalled function likewise leaves
    // m_uncalledSetter read-only. An increment writes m_counter without counting as a read, and
    // serialising m_snapshotOnly does not count as reading it.
    const ExpectedEntry cases[] = {
        {"CWorld::m_readOnly", "read-only", "reset:constructor-initialiser"},
        {"CWorld::m_readOnly", "read-only", "reset:reset-function"},
        {"CWorld::m_writeOnly", "write-only", "write:assign"},
        {"CWorld::m_both", "", ""},
        {"CWorld::m_unused", "unused", "reset:default-initialiser"},
        {"CWorld::m_counter", "write-only", "write:increment"},
        {"CWorld::m_list", "", ""},
        {"CWorld::m_filled", "write-only", "reset:destructor"},
        {"CWorld::m_filled", "write-only", "write:non-const-method"},
        {"CWorld::m_label", "read-only", "read:const-view"},
        {"CWorld::m_name", "write-only", "write:pointer-arg"},
        {"CWorld::m_byReference", "", ""},
        {"CWorld::m_snapshotOnly", "write-only", "serialise:serialise"},
        {"CWorld::m_tableValue", "", ""},
        {"CWorld::m_memberPointer", "", ""},
        {"CWorld::m_zeroed", "read-only", "reset:memset"},
        {"CWorld::m_uncalledSetter", "read-only", "uncalled:assign"},
        {"CWorld::m_ids", "", ""},
        {"CFieldMode::m_lastValue", "", ""},
        {"CFieldMode::m_neverSet", "read-only", "read:value"},
        {"CWorld::m_constant", "", ""},
        {"CHelper::m_neverWritten", "", ""},
        {"g_readOnlyGlobal", "read-only", "reset:definition"},
        {"g_writtenGlobal", "", ""},
        {"g_unusedGlobal", "unused", ""},
        {"g_constGlobal", "", ""},
    };
    ExpectEntries(result.report, std::begin(cases), std::end(cases));
}

TEST_F(FieldCheckTest, WritesOutsideSrcDoNotCount) {
    const RunResult result = Run();
    // tests/poke.cpp writes both; only src/ is the program.
    EXPECT_EQ(ReportLine(result.report, "CWorld::m_readOnly").find("tests/poke.cpp"), std::string::npos);
    // A missing line comes back empty and would pass the check above, so this one also shows that
    // the field is still reported.
    EXPECT_NE(ReportLine(result.report, "CWorld::m_readOnly").find("read-only"), std::string::npos);
    EXPECT_NE(ReportLine(result.report, "g_readOnlyGlobal").find("read-only"), std::string::npos);
}

TEST_F(FieldCheckTest, FailsOnEntriesInNeitherList) {
    const RunResult result = Run();
    // The setup left both lists empty, so all 13 entries are new.
    EXPECT_EQ(result.status, 1);
    // The text stops at the colon before the line number, so moving code within the fixture file
    // does not break the test.
    EXPECT_NE(result.output.find("new: CWorld::m_writeOnly  write-only  (write at src/world/world.cpp:"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("0 open, 0 explained, 13 new"), std::string::npos) << result.output;
}

TEST_F(FieldCheckTest, PassesWhenEveryEntryIsOpenOrExplained) {
    WriteFile("open.txt", AllOpen());
    RunResult result = Run();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("13 open, 0 explained, 0 new, 0 stale"), std::string::npos) << result.output;

    std::string open = AllOpen();
    // Moves one entry from open to explained, which turns the totals 13 and 0 into 12 and 1. erase
    // throws when the line is not found, so a changed AllOpen shows up here.
    open.erase(open.find("CWorld::m_unused  unused\n"), std::string("CWorld::m_unused  unused\n").size());
    WriteFile("open.txt", open);
    // The line starting with # is a comment; it is neither counted nor reported as stale.
    WriteFile("allow.txt", "# explained\nCWorld::m_unused  Kept for the layout of the saved record.\n");
    result = Run();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("12 open, 1 explained, 0 new, 0 stale"), std::string::npos) << result.output;
}

// allow becomes the whole of allow.txt, while extraOpen is added after the lines of AllOpen.
// problem is text that the output must contain.
struct StaleCase {
    const char* name;
    const char* allow;
    const char* extraOpen;
    const char* problem;
};

TEST_F(FieldCheckTest, FailsOnListLinesThatNoLongerApply) {
    // The last row has g_unusedGlobal in both lists, and the message names its line in open.txt,
    // not the one in allow.txt.
    const StaleCase cases[] = {
        {"allow line of a field read and written", "CWorld::m_both  It is read elsewhere.\n", "",
         "stale allow.txt:1: CWorld::m_both is no longer an entry"},
        {"allow line of an unknown field", "CWorld::m_gone  Removed long ago.\n", "",
         "stale allow.txt:1: CWorld::m_gone is no longer an entry"},
        {"allow line without a reason", "CWorld::m_unused\n", "", "no reason allow.txt:1: CWorld::m_unused"},
        {"open line of a field read and written", "", "g_writtenGlobal  write-only\n",
         "stale open.txt:14: g_writtenGlobal is no longer an entry"},
        {"open line of both lists", "g_unusedGlobal  Kept for the old option file.\n", "",
         "duplicate open.txt:13: g_unusedGlobal"},
    };
    for (const StaleCase& stale : cases) {
        SCOPED_TRACE(stale.name);
        WriteFile("allow.txt", stale.allow);
        // Both files are written anew for each case, so nothing is left from the one before. The
        // full AllOpen keeps the run from failing on new entries, which would give status 1 as
        // well.
        WriteFile("open.txt", AllOpen() + stale.extraOpen);
        const RunResult result = Run();
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find(stale.problem), std::string::npos) << result.output;
    }
}

TEST_F(FieldCheckTest, OpenLineOfAnotherKindIsStale) {
    std::string open = AllOpen();
    const std::string line = "CWorld::m_counter  write-only\n";
    // The line stays the fourth and only its kind changes: a listed key is not enough, the kind
    // must agree with what the check finds.
    open.replace(open.find(line), line.size(), "CWorld::m_counter  read-only\n");
    WriteFile("open.txt", open);
    const RunResult result = Run();
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("stale open.txt:4: CWorld::m_counter is write-only, not read-only"), std::string::npos)
        << result.output;
}

TEST_F(FieldCheckTest, WriteOpenListsTheUnexplainedEntries) {
    WriteFile("allow.txt", "CWorld::m_unused  Kept for the layout of the saved record.\n");
    // Starts from a line that is not an entry, to show that the file is written afresh and not
    // added to.
    WriteFile("open.txt", "CWorld::m_both  read-only\n");
    const RunResult result = Run("--write-open");
    // The status is 0 although the run began with unlisted entries, because this mode writes them
    // to open.txt.
    EXPECT_EQ(result.status, 0) << result.output;
    const std::string open = ReadFile("open.txt");
    EXPECT_NE(open.find("CWorld::m_counter  write-only\n"), std::string::npos) << open;
    // An explained entry must stay out, or the next run would report it as a duplicate of the
    // allow line.
    EXPECT_EQ(open.find("CWorld::m_unused"), std::string::npos) << open;
    EXPECT_EQ(open.find("CWorld::m_both"), std::string::npos) << open;
}

// The report line of one key, or empty.
void ExpectEntries(const std::string& report, const ExpectedEntry* begin, const ExpectedEntry* end) {
    for (const ExpectedEntry* expected = begin; expected != end; ++expected) {
        SCOPED_TRACE(expected->key);
        const std::string line = ReportLine(report, expected->key);
        if (std::string(expected->kind).empty()) {
            EXPECT_EQ(line, "");
            continue;
        }
        // rfind from position 0 can match only at the start, so this is a prefix test. The two
        // spaces at the end make sure that the kind is matched as a whole.
        EXPECT_EQ(line.rfind(std::string(expected->key) + "  " + expected->kind + "  ", 0), 0u) << line;
        // An empty rule is found in any string, so such a row checks the kind alone.
        EXPECT_NE(line.find(expected->rule), std::string::npos) << line;
    }
}

// The rules on init functions, constructors, swaps, references, templates, locks and seams,
// on tests/fixtures/field_check_rules (two files: a callee lives in the second).
class FieldCheckRulesTest : public FieldCheckTest {
protected:
    // Takes the place of the base setup, so AllOpen, which lists the other fixture's entries, does
    // not fit here.
    void SetUp() override { UseFixture("field_check_rules", {"src/world/rules.cpp", "src/world/rules_other.cpp"}); }

    // The report's seam section.
    static std::string SeamSection(const std::string& report) {
        // The section runs from its heading to the end of the report; without a heading the result
        // is empty.
        const std::size_t start = report.find("# seam:");
        return start == std::string::npos ? std::string() : report.substr(start);
    }
};

TEST_F(FieldCheckRulesTest, ClassesEachRule) {
    const RunResult result = Run();
    // The rows come in groups that set close cases side by side: m_initConstant is only reset and
    // so stays read-only, while m_initComputed counts as written and has no entry.
    const ExpectedEntry cases[] = {
        // Init functions: a constant is a reset, anything computed is a write.
        {"CWorld::m_initConstant", "read-only", "reset:init-constant"},
        {"CWorld::m_initComputed", "", ""},
        {"CWorld::m_initChosen", "", ""},
        {"CWorld::m_initSame", "read-only", "reset:init-constant"},
        {"CWorld::m_initTable", "", ""},
        {"CWorld::m_initFixed", "read-only", "reset:init-constant"},
        {"g_initTable", "", ""},
        {"g_initDone", "read-only", "reset:init-constant"},
        {"CWorld::m_linkFlag", "", ""},
        // Constructors and destructors: only the object's own members are reset.
        {"CWorld::m_id", "read-only", "reset:constructor-initialiser"},
        {"g_lastId", "", ""},
        {"g_depth", "", ""},
        {"CWorld::m_runDepth", "", ""},
        // Swap and exchange.
        {"CWorld::m_queue", "", ""},
        {"CWorld::m_stdSwapped", "", ""},
        {"CWorld::m_exchanged", "", ""},
        {"CWorld::m_exchangeDropped", "write-only", "write:exchange"},
        // References: classed by what the callee or the local reference does.
        {"CWorld::m_peeked", "read-only", "read:reference-arg"},
        {"CWorld::m_bumped", "", ""},
        {"CWorld::m_external", "write-only", "write:reference-arg"},
        {"CWorld::m_held", "write-only", "write:reference-arg"},
        {"CWorld::m_overridden", "write-only", "write:reference-arg"},
        {"CWorld::m_boundList", "", ""},
        {"CWorld::m_owned", "", ""},
        // Templates: a read in an instance counts.
        {"CWorld::m_templateRead", "", ""},
        // Locks are not checked.
        {"g_lock", "", ""},
        {"CWorld::m_lock", "", ""},
        // A field with no defining value stays an entry; so does one a called reset sets.
        {"CWorld::m_hookNoDefault", "read-only", "uncalled:assign"},
        {"g_resetHook", "read-only", "uncalled:assign"},
    };
    // The seam section is cut off, or a seam's line could be taken for an entry. If the heading is
    // absent, find gives npos and substr keeps the whole report.
    ExpectEntries(result.report.substr(0, result.report.find("# seam:")), std::begin(cases), std::end(cases));
}

TEST_F(FieldCheckRulesTest, SeamsAreListedApartAndDoNotFail) {
    // These are the 12 entries that ClassesEachRule expects, 8 read-only and 4 write-only. With
    // nothing new left, status 0 shows that the two seams alone do not fail the run.
    WriteFile("open.txt", "CWorld::m_initConstant  read-only\n"
                          "CWorld::m_initSame  read-only\n"
                          "CWorld::m_initFixed  read-only\n"
                          "g_initDone  read-only\n"
                          "CWorld::m_id  read-only\n"
                          "CWorld::m_exchangeDropped  write-only\n"
                          "CWorld::m_peeked  read-only\n"
                          "CWorld::m_external  write-only\n"
                          "CWorld::m_held  write-only\n"
                          "CWorld::m_overridden  write-only\n"
                          "CWorld::m_hookNoDefault  read-only\n"
                          "g_resetHook  read-only\n");
    RunResult result = Run();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("12 entries (8 read-only, 4 write-only, 0 unused), 2 seams: 12 open"),
              std::string::npos)
        << result.output;
    const std::string seams = SeamSection(result.report);
    EXPECT_NE(ReportLine(seams, "g_clockHook").find("read-only"), std::string::npos) << result.report;
    EXPECT_NE(ReportLine(seams, "g_failSwitch").find("uncalled:assign"), std::string::npos) << result.report;
    // g_failSwitch and g_resetHook both carry uncalled:assign, but only the first is listed as a
    // seam; the second stays an entry and needs its line in open.txt.
    EXPECT_EQ(ReportLine(seams, "g_resetHook"), "") << result.report;

    // A seam is not an entry: a list line naming it is stale.
    WriteFile("allow.txt", "g_clockHook  Tests replace the clock.\n");
    // open.txt is the same as in the passing run, so the allow line alone makes this one fail.
    result = Run();
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("stale allow.txt:1: g_clockHook is no longer an entry"), std::string::npos)
        << result.output;
}

} // namespace
