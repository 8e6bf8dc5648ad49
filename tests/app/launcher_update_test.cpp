/*
 * Checks the replacement and restart of the launcher, and the process start and command line
 * splitting beneath it. Tests write small files into the client environment, call
 * ApplyLauncherUpdate or RunProgram, and then look at the files, the recorded message boxes and
 * the output of the started program. The programs are shell scripts that print their arguments, so
 * a test can see exactly what was passed on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/launcher_update.h"
#include "locale/client_info.h"
#include "platform/win32/win_process.h"
#include "platform/win32/win_thread.h"
#include "platform/win32/win_time.h"
#include "support/client_env.h"

namespace {

namespace fs = std::filesystem;

class LauncherUpdate : public ::testing::Test {
protected:
    // A program that writes its arguments, one a line, into "<tag>.out".
    void WriteProgram(const std::string& name, const std::string& tag) {
        // The quotes around $@ keep an argument containing spaces on one line. The redirection
        // creates the output file even when there are no arguments.
        m_env.WriteFile(name, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " + tag + ".out\n");
        // The file needs execute permission before it can be started by its own name.
        fs::permissions(name, fs::perms::owner_all, fs::perm_options::add);
    }
    // Gives an empty string for a missing file as well as for an empty one, so tests that must
    // tell them apart also ask fs::exists.
    static std::string ReadText(const std::string& name) {
        FILE* file = std::fopen(name.c_str(), "rb");
        if (file == nullptr) {
            return std::string();
        }
        std::string text;
        char buffer[256];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
            text.append(buffer, got);
        }
        std::fclose(file);
        return text;
    }
    // The output of a started program, once it has appeared (at most a few seconds).
    static std::string WaitForOutput(const std::string& name) {
        // 500 waits of 10 ms, about 5 seconds at most. After that the text is simply read as
        // empty.
        for (int i = 0; i < 500 && !fs::exists(name); ++i) {
            Sleep(10);
        }
        // The shell creates the file before the loop writes to it, so a short pause gives the
        // script time to finish.
        Sleep(20);
        return ReadText(name);
    }

    testsupport::ClientEnv m_env;
};

TEST_F(LauncherUpdate, NothingHappensWithoutAnUpdateFile) {
    m_env.WriteFile("Launcher.exe", "old");
    EXPECT_FALSE(ApplyLauncherUpdate("Launcher.exe", "Launcher.new"));
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
    EXPECT_EQ(ReadText("Launcher.exe"), "old");
}

TEST_F(LauncherUpdate, TheQuestionCanBeDeclined) {
    m_env.WriteFile("Launcher.exe", "old");
    m_env.WriteFile("Launcher.new", "new");
    // Declining must leave both files alone, which also lets the second half of the test ask again
    // with the same files.
    m_env.Boxes().SetAnswer(IDCANCEL);
    EXPECT_FALSE(ApplyLauncherUpdate("Launcher.exe", "Launcher.new"));
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    const auto box = m_env.Boxes().Boxes()[0];
    EXPECT_EQ(box.text, "Launcher.exe is changed. Press ok to restart");
    EXPECT_EQ(box.caption, "Alert");
    EXPECT_EQ(box.type, MB_OKCANCEL | MB_ICONINFORMATION);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(ReadText("Launcher.exe"), "old");
    EXPECT_EQ(ReadText("Launcher.new"), "new");

    // Service type 12 selects the Portuguese text of the same question.
    g_clientInfo.ServiceType = 12;
    // Drops the first box so that the count of one below belongs to the second question.
    m_env.Boxes().Clear();
    EXPECT_FALSE(ApplyLauncherUpdate("Launcher.exe", "Launcher.new"));
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().Boxes()[0].text, "Launcher.exe foi modificada. Clique em Ok para continuar.");
}

TEST_F(LauncherUpdate, TheUpdateReplacesTheLauncherWhichIsStarted) {
    m_env.WriteFile("Launcher.exe", "old");
    WriteProgram("Launcher.new", "launcher");
    EXPECT_TRUE(ApplyLauncherUpdate("Launcher.exe", "Launcher.new"));
    EXPECT_FALSE(fs::exists("Launcher.new"));
    // The script text names its own output file, so finding it under the launcher's name shows
    // that the new content took the old one's place.
    EXPECT_NE(ReadText("Launcher.exe").find("launcher.out"), std::string::npos);
    EXPECT_EQ(WaitForOutput("launcher.out"), "");
}

TEST_F(LauncherUpdate, AFailedRenameKeepsTheOldLauncher) {
    m_env.WriteFile("Launcher.exe", "old");
    // A folder cannot be renamed over an existing file, which makes the replacement fail after the
    // update has been found.
    fs::create_directory("Launcher.new"); // a folder cannot take the launcher's place
    EXPECT_FALSE(ApplyLauncherUpdate("Launcher.exe", "Launcher.new"));
    EXPECT_EQ(ReadText("Launcher.exe"), "old");
}

TEST_F(LauncherUpdate, ProgramsGetTheirArgumentsLiterallyWithoutAShell) {
    WriteProgram("tool.sh", "tool");
    // A shell would end the command at the semicolon, run touch and expand $HOME. Here they are
    // plain arguments, and only the double quotes have a meaning: they keep the two words
    // together.
    HANDLE process = RunProgram("tool.sh \"two words\" ;touch injected $HOME");
    ASSERT_NE(process, nullptr);
    // The output may be read without polling because the process has ended by then.
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    DWORD exitCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(process, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process);
    EXPECT_EQ(ReadText("tool.out"), "two words\n;touch\ninjected\n$HOME\n");
    EXPECT_FALSE(fs::exists("injected"));
}

TEST_F(LauncherUpdate, ANameWithoutAFolderIsLookedForInTheCurrentFolderOnly) {
    // A program of this name is normally on the search path of a Unix system, so a null handle
    // shows that the path was not consulted.
    EXPECT_EQ(RunProgram("true"), nullptr) << "not taken from the search path";
    EXPECT_EQ(RunProgram("missing.exe"), nullptr);
    EXPECT_EQ(RunProgram(""), nullptr);
}

TEST_F(LauncherUpdate, CommandLinesSplitLikeWindowsPrograms) {
    using platform::SplitCommandLine;
    // Runs of spaces and tabs count as one separator and yield no empty arguments.
    EXPECT_EQ(SplitCommandLine("a  b\tc"), (std::vector<std::string>{"a", "b", "c"}));
    // Quotes may open and close inside an argument: x"y z"w becomes the single argument xy zw.
    EXPECT_EQ(SplitCommandLine("\"my tool.exe\" x\"y z\"w"), (std::vector<std::string>{"my tool.exe", "xy zw"}));
    // A backslash before a quote makes it an ordinary character, which neither groups words nor
    // disappears.
    EXPECT_EQ(SplitCommandLine("say \\\"hi\\\""), (std::vector<std::string>{"say", "\"hi\""}));
    EXPECT_TRUE(SplitCommandLine("   ").empty());
}

} // namespace
