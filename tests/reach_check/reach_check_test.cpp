// The reach check on a small source tree of its own (fixture/): which functions it finds
// unreached, and how it holds them against its two lists.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string output;
    std::string report;
};

class ReachCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("reach_check_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(REACH_CHECK_FIXTURE_DIR), root_, fs::copy_options::recursive);
        WriteDatabase({"src/world/shapes.cpp", "tests/poke.cpp"});
        WriteFile("allow.txt", "");
        WriteFile("open.txt", "");
    }

    void TearDown() override { fs::remove_all(root_); }

    void WriteDatabase(const std::vector<std::string>& files) {
        std::ofstream out(root_ / "compile_commands.json");
        out << "[\n";
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string file = (root_ / files[i]).string();
            out << "{\"directory\": \"" << root_.string() << "\", \"command\": \"/usr/bin/c++ -std=c++20 -I"
                << (root_ / "src").string() << " -c " << file << "\", \"file\": \"" << file << "\"}"
                << (i + 1 < files.size() ? ",\n" : "\n");
        }
        out << "]\n";
    }

    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

    std::string ReadFile(const std::string& name) {
        std::ifstream in(root_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    RunResult Run(const std::string& extra = "") {
        const std::string command = std::string(REACH_CHECK_PATH) + " --root " + root_.string() + " --build " +
                                    root_.string() + " --allow " + (root_ / "allow.txt").string() + " --open " +
                                    (root_ / "open.txt").string() + " --report " + (root_ / "report.txt").string() +
                                    " -j 2 " + extra + " 2>&1";
        RunResult result;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            result.output.append(buffer, read);
        }
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.report = ReadFile("report.txt");
        return result;
    }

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

    fs::path root_;
};

// The report line of one entry (a line starting with the name and two blanks), or empty.
std::string ReportLine(const std::string& report, const std::string& name) {
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(name + "  ", 0) == 0) {
            return line;
        }
    }
    return {};
}

struct ReachCase {
    const char* why;
    const char* name;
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
        {"an operator a std::map of its class calls", "SKey::operator<", false},
        {"an operator only a test calls", "SLoose::operator==", true},
        {"main", "main", false},
    };
    for (const ReachCase& reach : cases) {
        SCOPED_TRACE(reach.why);
        const std::string line = ReportLine(result.report, reach.name);
        if (reach.entry) {
            EXPECT_NE(line.find("src/world/shapes."), std::string::npos) << reach.name << "\n" << result.report;
        } else {
            EXPECT_EQ(line, "") << result.report;
        }
    }
    EXPECT_NE(result.output.find("9 entries"), std::string::npos) << result.output;
}

TEST_F(ReachCheckTest, FailsOnEntriesInNeitherList) {
    const RunResult result = Run();
    EXPECT_EQ(result.status, 1);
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
    for (const char* name : {"LocalUnused\n", "CShape::Hide\n", "TestOnly\n"}) {
        open.erase(open.find(name), std::string(name).size());
    }
    WriteFile("open.txt", open);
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
    ASSERT_NE(seam, std::string::npos) << result.report;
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
        WriteFile("allow.txt", list.allow);
        WriteFile("open.txt", AllOpen() + list.extraOpen);
        const RunResult result = Run();
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find(list.problem), std::string::npos) << result.output;
    }
}

TEST_F(ReachCheckTest, WriteOpenListsTheUnexplainedEntriesSorted) {
    WriteFile("allow.txt", "Factorial  no-caller: the old score rule; nothing in the game counts with it.\n");
    WriteFile("open.txt", "Called\n");
    const RunResult result = Run("--write-open");
    EXPECT_EQ(result.status, 0) << result.output;
    std::istringstream lines(ReadFile("open.txt"));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            names.push_back(line);
        }
    }
    const std::vector<std::string> expected = {
        "CBox::Hide",         "CShape::DoubleSize", "CShape::Hide", "LocalUnused",
        "Pick(const char *)", "SLoose::operator==", "TestOnly",     "Thrice"};
    EXPECT_EQ(names, expected);
}

TEST_F(ReachCheckTest, UsesInFilesOutsideSrcDoNotCountButTheirDefinitionsAreNotEntries) {
    // Poke (tests/poke.cpp) calls nothing in src/ that counts, and is itself no entry.
    const RunResult result = Run();
    EXPECT_EQ(ReportLine(result.report, "Poke"), "");
    EXPECT_NE(ReportLine(result.report, "TestOnly"), "");
}

} // namespace
