/*
 * Checks how login fields, edition and account file are read from the command line, and how the
 * password is kept out of sight afterwards. The login parser fills global fields, so the fixture
 * resets them before and after each of its tests. Parsing has to come before the password is
 * blanked in the line, because the global copy is then what the login has left. Two tests form a
 * pair: one starts this program again with a password argument, and the other runs in that child,
 * rewrites its arguments and reads them back from the system.
 */
#include <gtest/gtest.h>

#include "support/memory_areas.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/win32/win_process.h"

extern char** environ;

namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { ResetCommandLineValues(); }
    void TearDown() override { ResetCommandLineValues(); }
};

struct LoginCase {
    const char* line;
    bool ok;
    const char* account;
    const char* password;
};

TEST_F(CommandLine, LoginFieldsRunToTheNextBlankInAnyOrder) {
    // Both id: and pw: must be present, though either value may be empty. A line with just one of
    // them fails and leaves both fields blank, so the value it does hold is not kept.
    const LoginCase cases[] = {
        {"1tes1 id:walker pw:secret", true, "walker", "secret"},
        {"pw:secret 1tes1 id:walker", true, "walker", "secret"},
        {"id:walker pw: 1tes1", true, "walker", ""},
        {"id:walker pw:", true, "walker", ""},
        {"id: pw:x", true, "", "x"},
        {"id:walker 1tes1", false, "", ""},
        {"pw:secret 1tes1", false, "", ""},
        {"1tes1", false, "", ""},
        {"", false, "", ""},
    };
    for (const LoginCase& c : cases) {
        ResetCommandLineValues();
        EXPECT_EQ(ParseLoginFields(c.line), c.ok) << c.line;
        EXPECT_STREQ(g_cmdLineAccount, c.account) << c.line;
        EXPECT_STREQ(g_cmdLinePassword, c.password) << c.line;
    }
}

TEST_F(CommandLine, LoginFieldsAreCutTo63Characters) {
    const std::string longAccount(100, 'a');
    const std::string longPassword(70, 'p');
    // The account is longer than its limit, so pw: is found only if the search goes on past the
    // part that was cut off.
    const std::string line = "id:" + longAccount + " pw:" + longPassword + " 1tes1";
    ASSERT_TRUE(ParseLoginFields(line.c_str()));
    EXPECT_EQ(std::string(g_cmdLineAccount), longAccount.substr(0, 63));
    EXPECT_EQ(std::string(g_cmdLinePassword), longPassword.substr(0, 63));
}

// A null archive means that the chosen row names none. Among the cases only 1vim1 and 1gld1 have a
// server type other than -1.
struct EditionCase {
    const char* line;
    const char* found; // the first accepted switch, null for none
    const char* archive;
    const char* clientInfo;
    int serverType;
};

TEST_F(CommandLine, TheEditionTablePicksArchiveClientInfoAndServerType) {
    // 1vim1 wins over a 1gld1 that stands before it on the line. A switch has to be complete, so
    // 1tes and 2vim match nothing and the row with clientinfo.xml and no archive applies.
    const EditionCase cases[] = {
        {"id:a pw:b 1tes1", "1tes1", nullptr, "clientinfo.xml", -1},
        {"id:a pw:b 2tes2", "2tes2", nullptr, "clientinfo.xml", -1},
        {"id:a pw:b 1vim1", "1vim1", "sdata.tpa", "sclientinfo.xml", 1},
        {"id:a pw:b 1gld1 1vim1", "1vim1", "sdata.tpa", "sclientinfo.xml", 1},
        {"id:a pw:b 1gld1", "1gld1", "gdata.tpa", "gclientinfo.xml", 3},
        {"1eve1", "1eve1", "eventdata.tpa", "eventclientinfo.xml", -1},
        {"1pk1", "1pk1", "pkdata.tpa", "pkclientinfo.xml", -1},
        {"1free1", "1free1", "fdata.tpa", "fclientinfo.xml", -1},
        {"2free2", "2free2", "f2data.tpa", "f2clientinfo.xml", -1},
        {"2vim2", "2vim2", "tdata.tpa", "tclientinfo.xml", -1},
        {"1semal1", "1semal1", nullptr, "clientinfo.xml", -1},
        {"1wen1", "1wen1", nullptr, "clientinfo.xml", -1},
        {"id:a pw:b", nullptr, nullptr, "clientinfo.xml", -1},
        {"1tes 2vim", nullptr, nullptr, "clientinfo.xml", -1},
    };
    for (const EditionCase& c : cases) {
        const char* found = FindEditionSwitch(c.line);
        if (c.found == nullptr) {
            EXPECT_EQ(found, nullptr) << c.line;
        } else {
            EXPECT_STREQ(found, c.found) << c.line;
        }
        const EditionRow& row = SelectEdition(c.line);
        if (c.archive == nullptr) {
            EXPECT_EQ(row.archive, nullptr) << c.line;
        } else {
            EXPECT_STREQ(row.archive, c.archive) << c.line;
        }
        EXPECT_STREQ(row.clientInfoFile, c.clientInfo) << c.line;
        EXPECT_EQ(row.serverType, c.serverType) << c.line;
    }
}

TEST_F(CommandLine, EveryAcceptedSwitchIsFoundAlone) {
    for (const char* edition : kEditionSwitches) {
        const std::string line = std::string("id:a pw:b ") + edition;
        EXPECT_STREQ(FindEditionSwitch(line.c_str()), edition);
    }
}

TEST_F(CommandLine, AccountFileRunsToABlankOrTabAndIsCutTo63Characters) {
    // The preset value shows that a failed lookup leaves the output untouched.
    std::string name = "unchanged";
    EXPECT_FALSE(GetAccountFileName("id:a pw:b 1tes1", name));
    EXPECT_EQ(name, "unchanged");
    ASSERT_TRUE(GetAccountFileName("1vim1 /account:myinfo.xml id:a pw:b", name));
    EXPECT_EQ(name, "myinfo.xml");
    ASSERT_TRUE(GetAccountFileName("/account:other.xml\tid:a", name));
    EXPECT_EQ(name, "other.xml");
    const std::string longName(80, 'n');
    ASSERT_TRUE(GetAccountFileName(("/account:" + longName).c_str(), name));
    EXPECT_EQ(name, longName.substr(0, 63));
}

TEST_F(CommandLine, TheTestServerFlagFollows1vim1) {
    SetTestServerFlag("id:a pw:b 1vim1");
    EXPECT_EQ(g_testServerFlag, 1);
    // The flag is still 1 from the call above, so this shows that the call also clears it.
    SetTestServerFlag("id:a pw:b 2vim2");
    EXPECT_EQ(g_testServerFlag, 0);
}

TEST_F(CommandLine, ThePasswordIsBlankedInPlaceAndTheRestOfTheLineStaysReadable) {
    // This is a writable array because the wipe changes the text itself. The 7 password characters
    // become 7 blanks, so what follows keeps its place and can still be searched.
    char line[] = "id:walker pw:hunter2 1vim1 /account:x.xml";
    ASSERT_TRUE(ParseLoginFields(line));
    WipePasswordArgument(line);
    EXPECT_STREQ(line, "id:walker pw:        1vim1 /account:x.xml");
    EXPECT_EQ(std::strstr(line, "hunter2"), nullptr);
    EXPECT_STREQ(FindEditionSwitch(line), "1vim1");
    EXPECT_STREQ(g_cmdLinePassword, "hunter2");

    char twice[] = "pw:one pw:two";
    WipePasswordArgument(twice);
    EXPECT_STREQ(twice, "pw:    pw:   ");

    char argument[] = "pw:secret";
    WipePasswordArgument(argument);
    EXPECT_STREQ(argument, "pw:      ");

    ClearCommandLinePassword();
    // The loop looks at the whole field, where a string comparison would stop at the first zero
    // byte.
    for (char c : g_cmdLinePassword) {
        EXPECT_EQ(c, '\0');
    }
}

TEST_F(CommandLine, TheShownArgumentsKeepEverythingButThePasswordValues) {
    const struct {
        const char* argument;
        const char* shown;
    } cases[] = {
        {"pw:hunter2", "pw:"},
        {"id:walker pw:hunter2 1vim1", "id:walker pw: 1vim1"},
        {"pw:one pw:two", "pw: pw:"},
        {"id:walker", "id:walker"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The text already in the line must survive the append. Unlike the wipe, this leaves the
        // value out altogether, so its length does not show either.
        std::string line = "x ";
        AppendWithoutPassword(line, c.argument);
        EXPECT_EQ(line, std::string("x ") + c.shown) << c.argument;
    }
}

// The parent test sets this variable for the child. Without it, as in a normal run, the child's
// test skips itself.
constexpr char kArgumentsChild[] = "TESSARAN_ARGUMENTS_CHILD";

// The child of the test below: rewrites its own argument area as the client's start does
// and reads what the system shows of it.
TEST(ShownArguments, ChildHidesItsPassword) {
    if (std::getenv(kArgumentsChild) == nullptr) {
        GTEST_SKIP() << "runs in the child process that ThePasswordLengthDoesNotShowInTheProcessArguments starts";
    }
    std::ifstream before("/proc/self/cmdline", std::ios::binary);
    std::string area((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    // The password has to be visible at first, or its absence later would prove nothing.
    ASSERT_NE(area.find("pw:secret-of-eleven"), std::string::npos);
    // The arguments as the program got them: one after another from the program's name on.
    std::vector<char*> argv;
    // program_invocation_name points at the first argument, and the others follow it in memory,
    // each ended by a zero byte. The copy in area gives the number of arguments, while this
    // pointer walks the real memory that is to be rewritten.
    char* at = program_invocation_name;
    for (std::size_t i = 0; i < area.size(); i += std::strlen(area.c_str() + i) + 1) {
        argv.push_back(at);
        at += std::strlen(at) + 1;
    }
    std::string shown;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        shown += i > 0 ? " " : "";
        AppendWithoutPassword(shown, argv[i]);
    }
    ASSERT_TRUE(platform::ShowArgumentsAs(static_cast<int>(argv.size()), argv.data(), shown.c_str()));
    std::ifstream after("/proc/self/cmdline", std::ios::binary);
    const std::string seen((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
    // The shown text is followed by one zero byte and nothing else; leftover padding would give
    // away the password's length.
    EXPECT_EQ(seen, shown + std::string(1, '\0'));
    EXPECT_NE(seen.find(" id:walker pw: 1tes1"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("secret"), std::string::npos) << seen;
}

TEST(ShownArguments, ThePasswordLengthDoesNotShowInTheProcessArguments) {
    std::string self(4096, '\0');
    // readlink adds no terminator, so the returned length decides the size of the string.
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    self.resize(static_cast<std::size_t>(length));
    std::vector<std::string> arguments = {self, "--gtest_filter=ShownArguments.ChildHidesItsPassword", "id:walker",
                                          "pw:secret-of-eleven", "1tes1"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.emplace_back(std::string(kArgumentsChild) + "=1");
    // The pointers are taken after the last string is added, because a growing vector may move its
    // strings and leave earlier pointers dangling. The list ends with a null, as posix_spawn
    // expects.
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit. A skipped test exits with 0 as well,
    // so the variable must reach the child for the result to count.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (its output is above)";
}

TEST_F(CommandLine, ThePasswordLivesOnAPageOfItsOwnLeftOutOfCoreDumps) {
    const auto address = reinterpret_cast<std::uintptr_t>(g_cmdLinePassword);
    EXPECT_EQ(address % static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), 0u) << "no other data shares its page";
    const std::string flags = testsupport::AreaFlags(g_cmdLinePassword);
    ASSERT_FALSE(flags.empty()) << "no memory area holds the field";
    // Linux lists dd for a memory area left out of core dumps. The blanks around it make the
    // search match the whole flag.
    EXPECT_NE(flags.find(" dd "), std::string::npos) << flags;
    EXPECT_EQ(testsupport::AreaFlags(g_cmdLineAccount).find(" dd "), std::string::npos)
        << "the rest of the program is dumped";
}

TEST_F(CommandLine, EndingTheCommandLineLoginDropsThePasswordAndKeepsTheAccount) {
    // The flag is raised by hand so that its return to 0 can be seen.
    g_cmdLineLoginPending = 1;
    ASSERT_TRUE(ParseLoginFields("id:walker pw:hunter2 1tes1"));
    EndCommandLineLogin();
    EXPECT_EQ(g_cmdLineLoginPending, 0);
    EXPECT_EQ(std::string(g_cmdLinePassword, sizeof(g_cmdLinePassword)), std::string(sizeof(g_cmdLinePassword), '\0'));
    EXPECT_STREQ(g_cmdLineAccount, "walker");
}

} // namespace
