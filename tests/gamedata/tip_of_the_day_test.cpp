// The tip files: splitting into tips, the file of each service type, loading once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/tip_of_the_day.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "support/client_env.h"

namespace {

using Tips = std::vector<TipLines>;

// A tip is stored when its hash arrives, and the hash also closes the line being read. So "two\n#"
// leaves an empty last line while "two#" does not, and "##" makes two tips of one empty line each.
TEST(SplitTips, LineFeedsEndLinesAndHashesEndLinesAndTips) {
    struct Case {
        std::string bytes;
        Tips tips;
    };
    const Case cases[] = {
        {"one\ntwo\n#three\n#", {{"one", "two", ""}, {"three", ""}}},
        {"one\ntwo#three#", {{"one", "two"}, {"three"}}},
        {"line\n#", {{"line", ""}}}, // the hash ends an empty second line
        {"line#after", {{"line"}}},  // lines after the last hash are dropped
        {"no hash at all\n", {}},
        {"", {}},
        {"##", {{""}, {""}}},
        {"cr\r\nkept\r#", {{"cr\r", "kept\r"}}},                 // carriage returns belong to the line
        {"\xB0\xA1\x23\xB3\xAA#", {{"\xB0\xA1"}, {"\xB3\xAA"}}}, // "가#나#"
        {"\x8A\x0A\xA3#", {{"\x8A", "\xA3"}}},                   // high bytes are no line feeds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitTips(c.bytes), c.tips) << ::testing::PrintToString(c.bytes);
    }
}

// Both stores are globals that read their file once and keep the result. Each test resets them
// before and after, or tips from one test would answer in the next.
class TipOfTheDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_tipOfTheDay.Reset();
        g_guildTipStore.Reset();
    }
    void TearDown() override {
        g_tipOfTheDay.Reset();
        g_guildTipStore.Reset();
    }

    // Makes the service's language object current, with the given folder.
    void UseLanguage(DWORD serviceType, const char* folder) {
        // The service type has to be set before the call that picks the language object from it,
        // and the folder is written afterwards into the object that was picked.
        g_clientInfo.ServiceType = serviceType;
        SetLanguageByServiceType();
        ASSERT_NE(g_clientInfo.CurrentLanguage, nullptr);
        g_clientInfo.CurrentLanguage->LanguageFolder = folder;
    }

    testsupport::ClientEnv m_env;
};

// Text mode turns "\r\n" into "\n", so the lines carry no carriage return. The data file of the
// other services is present too and must be ignored. No Load call is needed: the first GetCount
// reads the file.
TEST_F(TipOfTheDayTest, ServiceZeroReadsTheWorkingFolderInTextMode) {
    g_clientInfo.ServiceType = 0;
    m_env.WriteFile("tipOfTheday.txt", "first\r\nsecond\r\n#third\r\n#");
    m_env.WriteData("tipofday.txt", "not this one#");
    EXPECT_EQ(g_tipOfTheDay.GetCount(), 2);
    EXPECT_EQ(g_tipOfTheDay.GetTip(0), (TipLines{"first", "second", ""}));
    EXPECT_EQ(g_tipOfTheDay.GetTip(1), (TipLines{"third", ""}));
}

// The copy in the language folder wins over the plain data file and over the working folder. It is
// read byte for byte, so "first" keeps its "\r".
TEST_F(TipOfTheDayTest, OtherServicesReadTheLanguageFoldersDataFileUnchanged) {
    UseLanguage(1, "english\\");
    m_env.WriteFile("tipofday.txt", "working folder#");
    m_env.WriteData("tipofday.txt", "plain#");
    m_env.WriteData("english\\tipofday.txt", "first\r\nline#second#");
    EXPECT_EQ(g_tipOfTheDay.GetCount(), 2);
    EXPECT_EQ(g_tipOfTheDay.GetTip(0), (TipLines{"first\r", "line"}));

    // Without the reset the English tips would stay loaded. The German folder has no copy, so the
    // plain data file is used.
    g_tipOfTheDay.Reset();
    UseLanguage(1, "german\\"); // no copy in that folder
    EXPECT_EQ(g_tipOfTheDay.GetTip(0), (TipLines{"plain"}));
}

// Both halves use service 19 and both files exist throughout; the language folder alone decides
// which one is read.
TEST_F(TipOfTheDayTest, ServiceNineteenFollowsTheLanguageTheLoginModeChose) {
    m_env.WriteFile("tipoftheday.txt", "arabic#");
    m_env.WriteFile("tipOfTheday_Eng.txt", "english#");
    UseLanguage(19, "uae\\");
    EXPECT_EQ(g_tipOfTheDay.GetTip(0), (TipLines{"arabic"}));

    g_tipOfTheDay.Reset();
    UseLanguage(19, "english\\");
    EXPECT_EQ(g_tipOfTheDay.GetTip(0), (TipLines{"english"}));
}

TEST_F(TipOfTheDayTest, IndexesOutsideTheListAnswerTheFirstTip) {
    g_clientInfo.ServiceType = 0;
    m_env.WriteFile("tipOfTheday.txt", "a#b#c#");
    // The last value is the smallest int, written as a difference because 2147483648 does not fit
    // in an int and the list needs one common type.
    for (int index : {-1, 3, 7, -2147483647 - 1}) {
        EXPECT_EQ(g_tipOfTheDay.GetTip(index), (TipLines{"a"})) << index;
    }
    EXPECT_EQ(g_tipOfTheDay.GetTip(2), (TipLines{"c"}));
}

// A failed read still counts as loaded, so a file that appears later is not seen until Reset.
TEST_F(TipOfTheDayTest, AMissingFileLeavesNoTipsAndIsNotTriedAgain) {
    g_clientInfo.ServiceType = 0;
    EXPECT_EQ(g_tipOfTheDay.GetCount(), 0);
    EXPECT_TRUE(g_tipOfTheDay.IsLoaded());
    EXPECT_EQ(g_tipOfTheDay.GetTip(0), TipLines{}) << "an empty list gives an empty tip";
    m_env.WriteFile("tipOfTheday.txt", "late#");
    EXPECT_EQ(g_tipOfTheDay.GetCount(), 0);

    g_tipOfTheDay.Reset();
    g_clientInfo.ServiceType = 1; // no data file either
    EXPECT_FALSE(g_tipOfTheDay.Load());
    EXPECT_EQ(g_tipOfTheDay.GetCount(), 0);
}

// GetTips replaces what the caller's list held, here "stale". Clearing that list does not touch
// the store, which fills it again with two tips although the file on disk has changed.
TEST_F(TipOfTheDayTest, GuildTipsComeFromTheirOwnFileAsCopies) {
    g_clientInfo.ServiceType = 0;
    m_env.WriteFile("GuildTip.txt", "guild one\r\n#guild two#");
    m_env.WriteFile("tipOfTheday.txt", "day#");
    std::vector<TipLines> tips{{"stale"}};
    g_guildTipStore.GetTips(tips);
    EXPECT_EQ(tips, (Tips{{"guild one", ""}, {"guild two"}}));
    tips.clear();
    m_env.WriteFile("GuildTip.txt", "changed#");
    g_guildTipStore.GetTips(tips);
    EXPECT_EQ(tips.size(), 2u) << "read once";

    g_guildTipStore.Reset();
    UseLanguage(1, "english\\");
    m_env.WriteData("GuildTip.txt", "data folder#");
    // There is no copy in the english folder, so the tips come from the plain data file.
    g_guildTipStore.GetTips(tips);
    EXPECT_EQ(tips, (Tips{{"data folder"}}));
}

} // namespace
