#include <gtest/gtest.h>

#include "support/memory_areas.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/command_line.h"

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
    const std::string line = "id:" + longAccount + " pw:" + longPassword + " 1tes1";
    ASSERT_TRUE(ParseLoginFields(line.c_str()));
    EXPECT_EQ(std::string(g_cmdLineAccount), longAccount.substr(0, 63));
    EXPECT_EQ(std::string(g_cmdLinePassword), longPassword.substr(0, 63));
}

struct EditionCase {
    const char* line;
    const char* found; // the first accepted switch, null for none
    const char* archive;
    const char* clientInfo;
    int serverType;
};

TEST_F(CommandLine, TheEditionTablePicksArchiveClientInfoAndServerType) {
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
    SetTestServerFlag("id:a pw:b 2vim2");
    EXPECT_EQ(g_testServerFlag, 0);
}

TEST_F(CommandLine, ThePasswordIsBlankedInPlaceAndTheRestOfTheLineStaysReadable) {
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
    for (char c : g_cmdLinePassword) {
        EXPECT_EQ(c, '\0');
    }
}

TEST_F(CommandLine, ThePasswordLivesOnAPageOfItsOwnLeftOutOfCoreDumps) {
    const auto address = reinterpret_cast<std::uintptr_t>(g_cmdLinePassword);
    EXPECT_EQ(address % static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), 0u) << "no other data shares its page";
    const std::string flags = testsupport::AreaFlags(g_cmdLinePassword);
    ASSERT_FALSE(flags.empty()) << "no memory area holds the field";
    EXPECT_NE(flags.find(" dd "), std::string::npos) << flags;
    EXPECT_EQ(testsupport::AreaFlags(g_cmdLineAccount).find(" dd "), std::string::npos)
        << "the rest of the program is dumped";
}

TEST_F(CommandLine, EndingTheCommandLineLoginDropsThePasswordAndKeepsTheAccount) {
    g_cmdLineLoginPending = 1;
    ASSERT_TRUE(ParseLoginFields("id:walker pw:hunter2 1tes1"));
    EndCommandLineLogin();
    EXPECT_EQ(g_cmdLineLoginPending, 0);
    EXPECT_EQ(std::string(g_cmdLinePassword, sizeof(g_cmdLinePassword)), std::string(sizeof(g_cmdLinePassword), '\0'));
    EXPECT_STREQ(g_cmdLineAccount, "walker");
}

} // namespace
