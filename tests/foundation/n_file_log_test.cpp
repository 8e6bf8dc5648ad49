/*
 * Checks NFileLog by letting it write real files into a temporary folder and reading them back as
 * lines. The fixture fixes the time zone to UTC, makes the temporary folder current and replaces
 * the wall clock, so dated file names and time stamps come out as known text. Tests that need
 * earlier log files place them first and then build the log, because its constructor picks the
 * starting index and removes old files. Files added after that point would miss the start-up scan.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/n_file_log.h"
#include "platform/win32/win_time.h"
#include "scoped_time_zone.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedCurrentDir;
using testsupport::ScopedTimeZone;
using testsupport::TempDir;

constexpr std::int64_t kDayMs = 86400000;
constexpr std::int64_t kNowMs = 2300000000LL * 1000 + 500; // 2042-11-19 08:53:20.500 UTC
// 3 * 1024 * 1024 bytes, the size at which a log file counts as full.
constexpr std::size_t kThreeMiB = 3145728;

class FileLogTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(kNowMs); }
    // The installed clock captures the fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { platform::SetWallClock(nullptr); }

    void SetClock(std::int64_t ms) {
        m_now = ms;
        platform::SetWallClock([this] { return m_now; });
    }
    std::string LogFile(const std::string& name) const { return m_dir.File("logs/" + name); }
    // A file that can't be opened gives an empty list, not an error, so tests that index the list
    // assert its size first.
    std::vector<std::string> Lines(const std::string& name) const {
        std::ifstream in(LogFile(name));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    ScopedTimeZone m_zone{"UTC"};
    TempDir m_dir;
    // Takes its path from m_dir and so must be declared after it. The relative folder "logs" used
    // by the tests resolves against this directory.
    ScopedCurrentDir m_cwd{m_dir.Path()};
    std::int64_t m_now = 0;
};

TEST_F(FileLogTest, WritesDatedLinesWithTheSourcePlace) {
    NFileLog log("logs", "game", true);
    EXPECT_TRUE(log.IsValid());
    EXPECT_TRUE(fs::is_directory(m_dir.File("logs")));
    log.Write("c:\\src\\game\\mode.cpp", 12, "value %d", 5);
    log.WriteText("net.cpp", 7, "plain % text");
    std::vector<std::string> lines = Lines("game(20421119).txt");
    ASSERT_EQ(lines.size(), 2u);
    // The path is cut to its file name, and "mode.cpp(12)", 12 characters long, is padded to 30
    // before the separating space.
    EXPECT_EQ(lines[0], "mode.cpp(12)                   [2042-11-19 08:53:20.500] value 5");
    EXPECT_EQ(lines[1], "net.cpp(7)                     [2042-11-19 08:53:20.500] plain % text");
}

// Write obeys the flag given to the constructor, while WriteAlways and WriteText ignore it. The
// file is created by the first line that gets through, so its absence shows that the dropped line
// touched nothing.
TEST_F(FileLogTest, DisabledLogWritesOnlyWhatIsAlwaysWritten) {
    NFileLog log("logs", "quiet", false);
    log.Write("a.cpp", 1, "dropped");
    EXPECT_FALSE(fs::exists(LogFile("quiet(20421119).txt")));
    log.WriteAlways("a.cpp", 2, "kept %s", "always");
    log.WriteText("a.cpp", 3, "kept text");
    std::vector<std::string> lines = Lines("quiet(20421119).txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("kept always"), std::string::npos);
}

TEST_F(FileLogTest, LongMessagesAreCutAt2047Characters) {
    NFileLog log("logs", "long", true);
    std::string text(5000, 'm');
    log.Write("a.cpp", 1, "%s", text.c_str());
    std::vector<std::string> lines = Lines("long(20421119).txt");
    ASSERT_EQ(lines.size(), 1u);
    // Padded place, space, bracketed time stamp, space and message: 30 + 1 + 25 + 1 + 2047 = 2104.
    // The cut applies to the message alone, not to the whole line.
    EXPECT_EQ(lines[0].size(), 30u + 1 + 25 + 1 + 2047);
}

TEST_F(FileLogTest, AFullFileContinuesInTheNextIndex) {
    m_dir.Write("logs/game(20421119).txt", std::string(kThreeMiB, 'x'));
    NFileLog log("logs", "game", true);
    // A file of exactly the limit is already full, so index 1 is chosen before a line is written.
    EXPECT_EQ(log.GetIndex(), 1);
    log.Write("a.cpp", 1, "next");
    EXPECT_EQ(Lines("game(20421119)-0001.txt").size(), 1u);
    EXPECT_EQ(fs::file_size(LogFile("game(20421119).txt")), kThreeMiB);
}

TEST_F(FileLogTest, AShortLastFileIsContinuedAndSplitPastThreeMiB) {
    m_dir.Write("logs/game(20421119).txt", std::string(kThreeMiB, 'x'));
    m_dir.Write("logs/game(20421119)-0001.txt", std::string(kThreeMiB - 10, 'y'));
    NFileLog log("logs", "game", true);
    EXPECT_EQ(log.GetIndex(), 1);
    log.Write("a.cpp", 1, "fills index one past its limit");
    // Only ten bytes were left, so this one line crossed the limit. It was not split or moved:
    // index 2 holds just the second line afterwards, and the index had advanced by the time Write
    // returned.
    EXPECT_EQ(log.GetIndex(), 2);
    log.Write("a.cpp", 2, "goes to index two");
    EXPECT_EQ(Lines("game(20421119)-0002.txt").size(), 1u);
}

TEST_F(FileLogTest, AfterMidnightTheNewDateStartsAtIndexZero) {
    m_dir.Write("logs/game(20421119).txt", std::string(kThreeMiB, 'x'));
    NFileLog log("logs", "game", true);
    EXPECT_EQ(log.GetIndex(), 1);
    // The index belongs to the date. Moving the clock by one day makes the next Write open a new
    // dated file, and index 1 is not carried over.
    SetClock(kNowMs + kDayMs);
    log.Write("a.cpp", 1, "tomorrow");
    EXPECT_EQ(log.GetIndex(), 0);
    std::vector<std::string> lines = Lines("game(20421120).txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[2042-11-20 08:53:20.500] tomorrow"), std::string::npos);
}

TEST_F(FileLogTest, FilesOlderThan180DaysAreRemoved) {
    m_dir.Write("logs/game(20420101).txt", "old"); // more than 180 days before
    m_dir.Write("logs/game(20420101)-0003.txt", "old");
    // 19 November is day 323 of 2042 and 23 May is day 143, so the difference is 180 and the file
    // stays. Removal needs more than 180 days.
    m_dir.Write("logs/game(20420523).txt", "cut-off day"); // exactly 180 days before: kept
    m_dir.Write("logs/game(20421001).txt", "recent");
    m_dir.Write("logs/other(20200101).txt", "not ours");
    NFileLog log("logs", "game", true);
    EXPECT_FALSE(fs::exists(LogFile("game(20420101).txt")));
    EXPECT_FALSE(fs::exists(LogFile("game(20420101)-0003.txt")));
    EXPECT_TRUE(fs::exists(LogFile("game(20420523).txt")));
    EXPECT_TRUE(fs::exists(LogFile("game(20421001).txt")));
    EXPECT_TRUE(fs::exists(LogFile("other(20200101).txt")));
}

TEST_F(FileLogTest, ALostFolderDropsTheLineAndIsMadeAgain) {
    NFileLog log("logs", "game", true);
    fs::remove_all(m_dir.File("logs"));
    // The failed write only makes the folder again and does not retry, so this line is lost and
    // the next one goes through.
    log.Write("a.cpp", 1, "dropped");
    EXPECT_TRUE(fs::is_directory(m_dir.File("logs")));
    EXPECT_FALSE(fs::exists(LogFile("game(20421119).txt")));
    log.Write("a.cpp", 2, "written");
    EXPECT_EQ(Lines("game(20421119).txt").size(), 1u);
}

TEST_F(FileLogTest, SeveralThreadsWriteWholeLines) {
    NFileLog log("logs", "threads", true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The log is shared by reference, but t is copied because the loop changes it while the
        // threads run.
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i) {
                log.Write("worker.cpp", t, "thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<std::string> lines = Lines("threads(20421119).txt");
    ASSERT_EQ(lines.size(), 800u);
    // The clock stands still and t, at most 3, also serves as the source line, so one digit is
    // enough. Two lines mixed together would not match.
    std::regex shape(R"(worker\.cpp\(\d\) +\[2042-11-19 08:53:20\.500\] thread \d line \d+)");
    for (const std::string& line : lines) {
        ASSERT_TRUE(std::regex_match(line, shape)) << line;
    }
}

TEST_F(FileLogTest, FileNamesAndTheirIndexRules) {
    NFileLog log("logs", "game", true);
    char name[512];
    log.GetFileName(name, sizeof(name), 2042, 11, 19, 3);
    std::string expected = log.GetFolder() + "\\game(20421119)-0003.txt";
    EXPECT_STREQ(name, expected.c_str());
    // The index given is used only for the log's current date.
    log.GetFileName(name, sizeof(name), 2042, 11, 18, 3); // another date restarts at index 0
    expected = log.GetFolder() + "\\game(20421118).txt";
    EXPECT_STREQ(name, expected.c_str());
    char tiny[8];
    // The name is cut to seven characters plus the terminator.
    log.GetFileName(tiny, sizeof(tiny), 2042, 11, 19, 0);
    EXPECT_EQ(std::string(tiny).size(), 7u);
    EXPECT_EQ(log.FindLastIndex(), 0);
    log.SetValid(false);
    EXPECT_FALSE(log.IsValid());
}

} // namespace
