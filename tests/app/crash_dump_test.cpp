/*
 * Tests what is left behind when the client crashes: a dump file, a report piped to a helper
 * program and one call of a callback. Real crashes happen in a forked child that installs the
 * handler and dies, so the parent judges it by its wait status and by the files in a shared
 * temporary folder. Other tests call CrashDumpFilter in the test process with a context filled in
 * by hand. Handler, clock, helper and message table are process-wide, so the fixture's destructor
 * undoes them. The two dialog tests at the end use fake box and clipboard functions instead.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/crash_dump.h"
#include "locale/msg_str.h"
#include "platform/crash/crash_report_dialog.h"
#include "platform/crash/crash_signals.h"
#include "platform/win32/path_map.h"
#include "support/temp_dir.h"

namespace {

// 2024-01-02 03:04:05 UTC.
std::int64_t FixedClock() { return 1704164645; }

// A fixed array lets CountCallback read the path without allocating, which matters in a process
// that is crashing. The fixture fills it before the fork, so the child inherits it.
char g_callbackFile[1024];

// Appends one byte per call, so the file counts calls even across the death of the child: "x" is
// one call, "xx" would be two, and no file means none. It uses only open, write and close, which
// may be called from a signal handler.
void CountCallback() {
    int file = open(g_callbackFile, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (file >= 0) {
        // A failed write needs no handling: the file then stays empty and the comparison with "x"
        // fails.
        ssize_t ignored = write(file, "x", 1);
        (void)ignored;
        close(file);
    }
}

// Builds count entries, each ended by "#" and a line break. The entry at kCrashReportMessageId
// holds the sentence the reports must open with; the others are "m" and their index, such as
// "m7#", so a wrong id shows up as a wrong text. The count must be above that id.
std::string Messages(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text +=
            (i == kCrashReportMessageId ? std::string("The client stopped unexpectedly.") : "m" + std::to_string(i)) +
            "#\r\n";
    }
    return text;
}

// The child and the test process meet only in m_dir: the child leaves its dump, report, page and
// callback files there and the test reads them back.
class CrashDumpTest : public ::testing::Test {
protected:
    CrashDumpTest() {
        std::string callback = m_dir.File("callback.txt");
        // Copies at most 1023 characters. The array starts zeroed and its last byte is never
        // written, so the path stays terminated.
        std::strncpy(g_callbackFile, callback.c_str(), sizeof(g_callbackFile) - 1);
        // The helper records its argument and the report it is given.
        m_dir.Write("helper.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + m_dir.File("page.txt") + "'\ncat > '" +
                                     m_dir.File("report.txt") + "'\n");
        chmod(m_dir.File("helper.sh").c_str(), 0755);
        m_dir.Write("data/msgStringTable.txt", Messages(2000));
        platform::ClearPathCache();
    }
    // The body runs before m_dir is destroyed, so the handler is gone while the folder still
    // exists. Settings made inside a forked child need no undoing, since they end with it.
    ~CrashDumpTest() override {
        RemoveCrashHandler();
        ClearCrashReport();
        platform::SetCrashClock(nullptr);
        platform::SetCrashReportHelper(nullptr);
        ResetMsgStringTable();
    }

    // This name comes out only if the test has set both FixedClock and a UTC time zone; with the
    // real clock or another zone the digits differ.
    std::string ExpectedDump() const { return m_dir.File("client.20240102030405.dmp"); }

    // Runs `crash` in a child process with the handler installed; returns the wait status.
    template <class Crash> int RunCrashingChild(Crash crash) {
        // The child works on its own copy of the globals and the environment, so what it sets
        // never reaches the test process. It leaves by _exit, so that neither the fixture's
        // destructor nor the test runner's exit code runs a second time.
        pid_t child = fork();
        if (child == 0) {
            // The dump is named by local time, so the zone has to be fixed; tzset makes the C
            // library take up the changed variable.
            setenv("TZ", "UTC", 1);
            tzset();
            // The message table is found through the current folder, so this must come before it
            // is loaded. The exit codes 90 to 92 mark a failed set-up or a crash that did not
            // happen, and EndedByCrash rejects them.
            if (chdir(m_dir.Path().c_str()) != 0) {
                _exit(90);
            }
            LoadMsgStringTable();
            platform::SetCrashClock(FixedClock);
            platform::SetCrashReportHelper(m_dir.File("helper.sh").c_str());
            if (!InstallCrashHandlerFor(m_dir.File("client.exe").c_str(), CountCallback)) {
                _exit(91);
            }
            crash();
            // Reached only when crash() returns, which means that nothing crashed.
            _exit(92);
        }
        // Stays 0 if waitpid fails, which EndedByCrash takes for a normal exit, so the test fails
        // instead of passing by accident.
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    testsupport::TempDir m_dir;
};

// A real fault at address zero. The null check is off here so that the signal, not the
// undefined-behaviour report, ends the child.
__attribute__((no_sanitize("null"))) void StoreThroughNull() {
    // The volatile access asks the compiler to keep a store whose value nobody reads. Its target
    // is the zero address the dump is later searched for.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

// Under the sanitizers the signal reaches their handler after ours, which exits instead, or
// aborts when asked to (abort_on_error).
bool EndedByCrash(int status, int signal) {
    if (WIFSIGNALED(status)) {
#ifdef __SANITIZE_ADDRESS__
        // With abort_on_error the sanitizer ends the child by SIGABRT whatever signal came first,
        // so here SIGABRT is accepted for any expected signal.
        if (WTERMSIG(status) == SIGABRT) {
            return true;
        }
#endif
        // The child must die of the very signal that was raised, so the handler has to pass it on
        // after writing the dump.
        return WTERMSIG(status) == signal;
    }
    // Exit codes 1 to 89 can come from a sanitizer. 0 is a normal end, and 90 and above belong to
    // RunCrashingChild.
    return WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) < 90;
}

TEST_F(CrashDumpTest, CrashingChildWritesItsDumpAndReport) {
    int status = RunCrashingChild(StoreThroughNull);
    EXPECT_TRUE(EndedByCrash(status, SIGSEGV)) << "status " << status;

    ASSERT_TRUE(std::filesystem::exists(ExpectedDump()));
    struct stat info {};
    ASSERT_EQ(stat(ExpectedDump().c_str(), &info), 0);
    // The mask 07777 takes in the setuid, setgid and sticky bits too, so the mode must be exactly
    // 0600.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "readable by its owner only";
    std::string dump = m_dir.Read("client.20240102030405.dmp");
    EXPECT_NE(dump.find("signal: 11 (SIGSEGV)"), std::string::npos) << dump.substr(0, 400);
    EXPECT_NE(dump.find("address: 0x0000000000000000"), std::string::npos);
    EXPECT_NE(dump.find("registers:\n"), std::string::npos);
    EXPECT_NE(dump.find("backtrace:\n"), std::string::npos);
    EXPECT_NE(dump.find("memory map:\n"), std::string::npos);
    // The kernel uses "[stack]" as a name in a process's memory map, so finding it proves that
    // lines of the map follow the heading.
    EXPECT_NE(dump.find("[stack]"), std::string::npos) << "the memory map is copied";

    std::string report = m_dir.Read("report.txt");
    // The build's own date and time, in the compiler's "Mmm dd yyyy" and "hh:mm:ss" forms.
    const std::regex head(
        "^The client stopped unexpectedly\\.\r\n\r\nbuild date: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}\r\n"
        "build time: [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n");
    // The day may start with a blank because the compiler pads it, as in "Jan  2 2024".
    EXPECT_TRUE(std::regex_search(report, head)) << report;
    EXPECT_NE(report.find("\r\n" + ExpectedDump() + "\r\n"), std::string::npos) << report;
    EXPECT_EQ(m_dir.Read("page.txt"), "949") << "the helper is told the code page";
    EXPECT_EQ(m_dir.Read("callback.txt"), "x") << "the callback runs once";
}

// The exception leaves the thread's function, so the runtime calls the terminate handler, and the
// abort after it raises SIGABRT, which is handled as well. Both paths lead to the dump code, and a
// second pass would add another "x" to the callback file.
TEST_F(CrashDumpTest, UncaughtExceptionIsDumpedOnce) {
    // Thrown on a thread of its own, where nothing catches it.
    int status = RunCrashingChild([] { std::thread([] { throw std::runtime_error("boom in a frame"); }).join(); });
    EXPECT_TRUE(EndedByCrash(status, SIGABRT)) << "status " << status;
    std::string dump = m_dir.Read("client.20240102030405.dmp");
    EXPECT_NE(dump.find("exception: boom in a frame"), std::string::npos) << dump.substr(0, 400);
    EXPECT_EQ(m_dir.Read("callback.txt"), "x") << "the abort that follows does not dump again";
}

// The folder "missing" is never created, so installing succeeds but the dump cannot be opened. The
// filter then answers 0 and skips the report, yet still runs the callback.
TEST_F(CrashDumpTest, FilterWithoutAWritableFolderOnlyRunsTheCallback) {
    platform::SetCrashReportHelper(m_dir.File("helper.sh").c_str());
    ASSERT_TRUE(InstallCrashHandlerFor(m_dir.File("missing/client.exe").c_str(), CountCallback));
    platform::CrashContext context;
    context.signal = SIGSEGV;
    EXPECT_EQ(CrashDumpFilter(&context), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("report.txt"))) << "no report without a dump, so no dialog";
    EXPECT_EQ(m_dir.Read("callback.txt"), "x");
}

// No fixed clock is set here, so the dump carries the real time and has to be found by the shape
// of its name.
TEST_F(CrashDumpTest, FilterCalledDirectlyWritesTheDump) {
    testsupport::ScopedCurrentDir cwd(m_dir.Path());
    LoadMsgStringTable();
    platform::SetCrashReportHelper(m_dir.File("helper.sh").c_str());
    ASSERT_TRUE(InstallCrashHandlerFor(m_dir.File("client.exe").c_str(), CountCallback));
    platform::CrashContext context;
    context.signal = SIGFPE;
    context.code = 1;
    EXPECT_EQ(CrashDumpFilter(&context), 1);
    // rfind with position 0 matches only at the very start, so this is a prefix test.
    EXPECT_EQ(m_dir.Read("report.txt").rfind("The client stopped unexpectedly.\r\n", 0), 0u);
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        std::string name = entry.path().filename().string();
        // A dump's name has 7 + 14 + 4 = 25 characters: "client.", the digits of the time and
        // ".dmp".
        if (name.rfind("client.", 0) == 0 && name.size() == std::string("client.20240102030405.dmp").size() &&
            name.substr(name.size() - 4) == ".dmp") {
            found = true;
            EXPECT_NE(m_dir.Read(name).find("signal: 8 (SIGFPE)"), std::string::npos);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(CrashDumpTest, DumpsAreReadableByTheirOwnerOnly) {
    testsupport::ScopedCurrentDir cwd(m_dir.Path());
    setenv("TZ", "UTC", 1);
    tzset();
    LoadMsgStringTable();
    platform::SetCrashReportHelper(m_dir.File("helper.sh").c_str());
    platform::SetCrashClock(FixedClock);
    ASSERT_TRUE(InstallCrashHandlerFor(m_dir.File("client.exe").c_str(), nullptr));
    // With a mask of 0 a file created with 0666 would really get 0666, so only an explicit 0600
    // passes the check below.
    const mode_t savedMask = umask(0); // the mode must not rest on the user's mask
    // A new dump, and one that replaces a readable file of the same name.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "replacing a 0666 file" : "new file");
        // The fixed clock gives both rounds the same file name, so the first round's dump must go
        // before the next begins.
        std::filesystem::remove(ExpectedDump());
        if (before) {
            m_dir.Write("client.20240102030405.dmp", "an older dump");
            // The mode passed to open counts only when the file is created. Just truncating this
            // old file would leave it at 0666, and the check below would fail.
            ASSERT_EQ(chmod(ExpectedDump().c_str(), 0666), 0);
        }
        platform::CrashContext context;
        context.signal = SIGSEGV;
        EXPECT_EQ(CrashDumpFilter(&context), 1);
        struct stat info {};
        ASSERT_EQ(stat(ExpectedDump().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_NE(m_dir.Read("client.20240102030405.dmp").find("signal: 11 (SIGSEGV)"), std::string::npos);
    }
    umask(savedMask);
    unsetenv("TZ");
    tzset();
}

// The second installation uses another program name and another callback, so any part of it that
// took effect would leave a file of its own.
TEST_F(CrashDumpTest, SecondInstallChangesNothing) {
    testsupport::ScopedCurrentDir cwd(m_dir.Path());
    setenv("TZ", "UTC", 1);
    tzset();
    LoadMsgStringTable();
    platform::SetCrashReportHelper(m_dir.File("helper.sh").c_str());
    platform::SetCrashClock(FixedClock);
    ASSERT_TRUE(InstallCrashHandlerFor(m_dir.File("client.exe").c_str(), nullptr));
    EXPECT_FALSE(InstallCrashHandlerFor(m_dir.File("other.bin").c_str(), CountCallback));
    EXPECT_FALSE(InstallCrashHandler(nullptr));
    // The first handler's folder, name and callback stay: the dump is the client's, and the
    // refused callback never runs.
    platform::CrashContext context;
    context.signal = SIGSEGV;
    EXPECT_EQ(CrashDumpFilter(&context), 1);
    EXPECT_TRUE(std::filesystem::exists(ExpectedDump()));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("other.20240102030405.dmp")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("callback.txt")));
    RemoveCrashHandler();
    EXPECT_EQ(CrashDumpFilter(&context), 0) << "no handler after removal";
    // This last handler is removed by the fixture's destructor.
    EXPECT_TRUE(InstallCrashHandler(nullptr)) << "after removal a handler can be installed again";
    unsetenv("TZ");
    tzset();
}

// Single digits are padded: month 1 becomes "01" and second 5 becomes "05".
TEST_F(CrashDumpTest, NamesFollowThePattern) {
    platform::CrashTime time{2024, 1, 2, 3, 4, 5};
    char path[300];
    ASSERT_TRUE(FormatCrashDumpPath(path, sizeof(path), "C:\\Games\\Client", '\\', "client", time));
    EXPECT_STREQ(path, "C:\\Games\\Client\\client.20240102030405.dmp");
    // The whole path has 41 characters, but only 19 and the terminator fit. The function must
    // answer false and still leave a terminated string.
    char small[20];
    EXPECT_FALSE(FormatCrashDumpPath(small, sizeof(small), "C:\\Games\\Client", '\\', "client", time));
    EXPECT_EQ(std::strlen(small), sizeof(small) - 1) << "cut, never overflowed";
}

TEST_F(CrashDumpTest, CrashClockGivesLocalCalendarTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    ASSERT_TRUE(InstallCrashHandlerFor(m_dir.File("client.exe").c_str(), nullptr));
    platform::SetCrashClock(FixedClock);
    platform::CrashTime time{};
    platform::GetCrashLocalTime(&time);
    EXPECT_EQ(time.year, 2024);
    EXPECT_EQ(time.month, 1);
    EXPECT_EQ(time.day, 2);
    EXPECT_EQ(time.hour, 3);
    EXPECT_EQ(time.minute, 4);
    EXPECT_EQ(time.second, 5);
    // 2000 is a leap year although it ends a century, so this day also tests the calendar rule for
    // years divisible by 400.
    platform::SetCrashClock([]() -> std::int64_t { return 951782400; }); // 2000-02-29
    platform::GetCrashLocalTime(&time);
    EXPECT_EQ(time.month, 2);
    EXPECT_EQ(time.day, 29);
    unsetenv("TZ");
    tzset();
}

// Never called: its address only serves as a mark by which the test recognises the earlier
// handler.
void PreviousHandler(int) {}
// A terminate handler must not return, hence the abort.
void PreviousTerminate() { std::abort(); }

// Puts known handlers in place first, installs and removes the crash handler, then checks that
// each known one is back. The process's original handlers are saved beforehand and restored at the
// end for the tests that follow.
TEST_F(CrashDumpTest, RemovingTheHandlerRestoresThePreviousHandling) {
    struct sigaction mine {};
    mine.sa_handler = PreviousHandler;
    sigemptyset(&mine.sa_mask);
    struct sigaction saved[3];
    const int signals[3] = {SIGSEGV, SIGABRT, SIGFPE};
    for (int i = 0; i < 3; ++i) {
        sigaction(signals[i], &mine, &saved[i]);
    }
    std::terminate_handler savedTerminate = std::set_terminate(PreviousTerminate);

    ASSERT_TRUE(InstallCrashHandlerFor(m_dir.File("client.exe").c_str(), nullptr));
    struct sigaction current {};
    // A null new action makes sigaction only report the current one.
    sigaction(SIGSEGV, nullptr, &current);
    EXPECT_NE(current.sa_handler, PreviousHandler);
    EXPECT_NE(std::get_terminate(), PreviousTerminate);

    RemoveCrashHandler();
    for (int signal : signals) {
        sigaction(signal, nullptr, &current);
        EXPECT_EQ(current.sa_handler, PreviousHandler) << signal;
    }
    EXPECT_EQ(std::get_terminate(), PreviousTerminate);

    for (int i = 0; i < 3; ++i) {
        sigaction(signals[i], &saved[i], nullptr);
    }
    std::set_terminate(savedTerminate);
}

// The scripted answers are Copy, Copy and Exit, one for each of the three boxes. The first box has
// its focus on Copy; after a copy the focus goes to Exit and stays there. The result 2 agrees with
// the two clipboard writes.
TEST(CrashReportDialog, CopyMovesTheFocusToExit) {
    std::vector<int> focus;
    std::vector<std::string> clipboard;
    std::vector<int> answers = {platform::kCrashReportCopy, platform::kCrashReportCopy, platform::kCrashReportExit};
    std::string shown;
    platform::CrashReportUi ui;
    ui.showBox = [&](const std::string& caption, const std::string& message, int f) {
        EXPECT_EQ(caption, "Norvale(tm) Error Handler");
        shown = message;
        focus.push_back(f);
        // The list must hold an answer for each box shown, since front() on an empty vector is
        // undefined.
        int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    ui.setClipboard = [&](const std::string& text) { clipboard.push_back(text); };
    EXPECT_EQ(platform::RunCrashReportDialog("line one\r\nline two\r\n", 949, ui), 2);
    EXPECT_EQ(focus,
              (std::vector<int>{platform::kCrashReportCopy, platform::kCrashReportExit, platform::kCrashReportExit}));
    ASSERT_EQ(clipboard.size(), 2u);
    EXPECT_EQ(clipboard[0], "line one\r\nline two\r\n");
    EXPECT_EQ(shown.rfind("Unexpected program error occured !!!\n", 0), 0u);
    EXPECT_NE(shown.find("line two"), std::string::npos);
}

// The answer -1 stands for closing the box: the loop must stop after one box with result 0. No
// clipboard function is set, because no copy may happen.
TEST(CrashReportDialog, ClosingTheBoxEndsIt) {
    platform::CrashReportUi ui;
    int shown = 0;
    ui.showBox = [&](const std::string&, const std::string&, int) {
        ++shown;
        return -1;
    };
    EXPECT_EQ(platform::RunCrashReportDialog("report", 949, ui), 0);
    EXPECT_EQ(shown, 1);
}

} // namespace
