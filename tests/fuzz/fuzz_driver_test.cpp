// The fuzz driver: the files it is given run first, mutations follow until the count or the
// time limit ends them, and an input that crashes or hangs the target is kept in a file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzDriverTest : public ::testing::Test {
protected:
    // Runs the probe target with these arguments; its exit status, or 128 + a signal.
    int Run(const std::string& arguments) {
        const std::string command = std::string("\"") + TESSARAN_FUZZ_PROBE + "\" " + arguments + " > \"" +
                                    m_dir.File("out.txt") + "\" 2> \"" + m_dir.File("err.txt") + "\"";
        const int status = std::system(command.c_str());
        if (WIFSIGNALED(status)) {
            return 128 + WTERMSIG(status);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() { return m_dir.Read("out.txt") + m_dir.Read("err.txt"); }
    // The files the driver wrote under the prefix "crashes/".
    std::vector<std::filesystem::path> Saved() {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(m_dir.File("crashes"))) {
            for (const auto& entry : std::filesystem::directory_iterator(m_dir.File("crashes"))) {
                files.push_back(entry.path());
            }
        }
        return files;
    }
    std::string Prefix() { return "-artifact_prefix=" + m_dir.File("crashes") + "/"; }

    testsupport::TempDir m_dir;
};

TEST_F(FuzzDriverTest, FilesRunThenMutationsUntilTheCountOrTheTimeLimit) {
    m_dir.Write("seeds/a", "plain");
    m_dir.Write("seeds/b", "also plain");
    ASSERT_EQ(Run("\"" + m_dir.File("seeds") + "\""), 0);
    EXPECT_NE(Log().find("stat::number_of_executed_units: 2\n"), std::string::npos) << Log();

    ASSERT_EQ(Run("-runs=50 \"" + m_dir.File("seeds") + "\""), 0);
    EXPECT_NE(Log().find("stat::number_of_executed_units: 52\n"), std::string::npos) << Log();

    // With a time limit and no count, mutations go on until the time is up, then it ends.
    ASSERT_EQ(Run("-max_total_time=1 \"" + m_dir.File("seeds") + "\""), 0);
    EXPECT_EQ(Log().find("stat::number_of_executed_units: 2\n"), std::string::npos) << "mutations ran";
    EXPECT_NE(Log().find("stat::number_of_executed_units: "), std::string::npos) << Log();
    // A count ends it first when it comes first.
    ASSERT_EQ(Run("-runs=3 -max_total_time=600 \"" + m_dir.File("seeds") + "\""), 0);
    EXPECT_NE(Log().find("stat::number_of_executed_units: 5\n"), std::string::npos) << Log();
}

TEST_F(FuzzDriverTest, AnInputThatCrashesTheTargetIsKept) {
    const struct {
        const char* input;
        int signal;
    } cases[] = {{"CRASH and more", SIGABRT}, {"SEGV here", SIGSEGV}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::filesystem::remove_all(m_dir.File("crashes"));
        std::filesystem::create_directories(m_dir.File("crashes"));
        m_dir.Write("seeds/a", "plain");
        m_dir.Write("seeds/z", c.input);
        EXPECT_EQ(Run(Prefix() + " -runs=10 \"" + m_dir.File("seeds") + "\""), 128 + c.signal);
        const std::vector<std::filesystem::path> saved = Saved();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].filename().string().rfind("crash-", 0), 0u) << saved[0];
        EXPECT_EQ(ReadFile(saved[0]), c.input);
        EXPECT_NE(Log().find("Test unit written to " + saved[0].string()), std::string::npos) << Log();
    }
}

TEST_F(FuzzDriverTest, AnInputPastThePerInputTimeLimitIsKept) {
    std::filesystem::create_directories(m_dir.File("crashes"));
    m_dir.Write("hang", "HANG");
    EXPECT_NE(Run(Prefix() + " -timeout=1 \"" + m_dir.File("hang") + "\""), 0);
    const std::vector<std::filesystem::path> saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("timeout-", 0), 0u) << saved[0];
    EXPECT_EQ(ReadFile(saved[0]), "HANG");
}

TEST_F(FuzzDriverTest, ClosingTheTargetsStandardErrorKeepsTheDriversLines) {
    m_dir.Write("seed", "plain");
    ASSERT_EQ(Run("\"" + m_dir.File("seed") + "\""), 0);
    EXPECT_NE(m_dir.Read("err.txt").find("target noise"), std::string::npos);
    ASSERT_EQ(Run("-close_fd_mask=2 \"" + m_dir.File("seed") + "\""), 0);
    EXPECT_EQ(m_dir.Read("err.txt").find("target noise"), std::string::npos);
    EXPECT_NE(m_dir.Read("err.txt").find("stat::number_of_executed_units: 1\n"), std::string::npos);
}

} // namespace
