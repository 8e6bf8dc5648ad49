/*
 * Checks how messages are read from the string table file and fetched by id. Loading splits the
 * file at the # marks and numbers the messages from 0 in file order; ids without a message read NO
 * MSG. With charset tags on, MsgStr puts the marker of the interface language in front and keeps
 * the formatted result, while MsgStrRaw gives the bare text. Because of that cache, the language
 * has to be set before a message is first fetched with tags on.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>

#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "support/client_env.h"

namespace {

class MsgStrTest : public ::testing::Test {
protected:
    // A file of `count` messages "m0", "m1", ... one per line.
    static std::string Messages(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "m" + std::to_string(i) + "#\r\n";
        }
        return text;
    }

    void UseAmerica() {
        g_clientInfo.ServiceType = 1;
        SetLanguageByServiceType();
    }

    testsupport::ClientEnv m_env;
};

TEST_F(MsgStrTest, EverySlotSaysNoMsgBeforeLoading) {
    EXPECT_STREQ(MsgStr(0), "NO MSG");
    EXPECT_STREQ(MsgStr(3885), "NO MSG");
    EXPECT_STREQ(GetMsgStringLine(0), "NO MSG");
}

TEST_F(MsgStrTest, MessagesAreNumberedInFileOrder) {
    // The table holds ids 0 to 3885, so 3891 messages are written. Ids 3886 to 3890 lie past the
    // table but in the file, and 3891 is the first with no line.
    m_env.WriteData("msgStringTable.txt", Messages(kMsgStrCount + 5));
    LoadMsgStringTable();
    EXPECT_STREQ(MsgStr(0), "m0");
    EXPECT_STREQ(MsgStr(3885), "m3885");
    EXPECT_STREQ(MsgStrRaw(17), "m17");
    EXPECT_STREQ(GetMsgStringLine(3888), "m3888"); // lines past the table stay readable
    EXPECT_STREQ(GetMsgStringLine(3891), "NO MSG");
}

struct OutOfRange {
    int id;
    const char* text;
};

void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.id; }

class MsgStrOutOfRange : public MsgStrTest, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(MsgStrOutOfRange, GivesNoMsgAndTheId) {
    m_env.WriteData("msgStringTable.txt", Messages(3));
    LoadMsgStringTable();
    EXPECT_STREQ(MsgStr(GetParam().id), GetParam().text);
    EXPECT_STREQ(MsgStrRaw(GetParam().id), "NO MSG");
    EXPECT_STREQ(GetMsgStringLine(GetParam().id), "NO MSG");
}

// The smallest int is written as a subtraction because 2147483648 does not fit an int. Its full
// text would have 20 characters and comes without the last digit, while that of 2147483647 has 19
// and is whole.
INSTANTIATE_TEST_SUITE_P(Ids, MsgStrOutOfRange,
                         ::testing::Values(OutOfRange{3886, "NO MSG : 3886"}, OutOfRange{-1, "NO MSG : -1"},
                                           OutOfRange{-2147483647 - 1, "NO MSG : -214748364"},
                                           OutOfRange{2147483647, "NO MSG : 2147483647"}));

TEST_F(MsgStrTest, EscapesCommentsAndShortFiles) {
    // The comment line goes whole, with the # marks inside it, and takes no number, so the message
    // two gets id 1.
    m_env.WriteData("msgStringTable.txt", "first#\r\n"
                                          "// a comment # with # marks#\r\n"
                                          "two#\r\n"
                                          "a\\nb#\r\n"
                                          "say \\\"hi\\\"#\r\n"
                                          "cr\\rend#\r\n");
    LoadMsgStringTable();
    EXPECT_STREQ(MsgStr(0), "first");
    EXPECT_STREQ(MsgStr(1), "two");
    EXPECT_STREQ(MsgStr(2), "a\nb");
    EXPECT_STREQ(MsgStr(3), "say \"hi\"");
    EXPECT_STREQ(MsgStr(4), "cr\rend");
    EXPECT_STREQ(MsgStr(5), "NO MSG");
    EXPECT_STREQ(MsgStr(3885), "NO MSG");
}

TEST_F(MsgStrTest, MissingFileLeavesEverySlotNoMsg) {
    m_env.WriteData("msgStringTable.txt", Messages(2));
    LoadMsgStringTable();
    EXPECT_STREQ(MsgStr(1), "m1");
    ASSERT_TRUE(std::filesystem::remove("data/msgStringTable.txt"));
    // A reload without a file must still clear what the earlier load left.
    LoadMsgStringTable();
    EXPECT_STREQ(MsgStr(1), "NO MSG");
}

TEST_F(MsgStrTest, TheLanguageFolderCopyIsRead) {
    UseAmerica();
    g_clientInfo.CurrentLanguage->LanguageFolder = "german\\";
    m_env.WriteData("msgStringTable.txt", "plain#");
    m_env.WriteData("german\\msgStringTable.txt", "Hallo#");
    LoadMsgStringTable();
    EXPECT_STREQ(MsgStr(0), "Hallo");
}

TEST_F(MsgStrTest, CharsetMarkerRule) {
    UseAmerica();
    m_env.WriteData("msgStringTable.txt", "Hello#/command#NO MSG#NO MSG here#");
    LoadMsgStringTable();
    g_clientInfo.CurrentLanguage->UiLangId = 0x12; // Korean: charset 129 = 0x81

    g_clientInfo.UseCharsetTags = false;
    // A fetch with tags off does not fix the text: the same message gets its marker at the next
    // call.
    EXPECT_STREQ(MsgStr(0), "Hello");

    g_clientInfo.UseCharsetTags = true;
    EXPECT_STREQ(MsgStr(0), "|81Hello");
    // A text starting with a slash and one that is exactly NO MSG get no marker; the longer text
    // that only begins with those words does.
    EXPECT_STREQ(MsgStr(1), "/command");
    EXPECT_STREQ(MsgStr(2), "NO MSG");
    EXPECT_STREQ(MsgStr(3), "|81NO MSG here");
    EXPECT_STREQ(MsgStr(5), "NO MSG");
    EXPECT_STREQ(MsgStrRaw(0), "Hello");

    // Cached once formatted, except for service type 19 which formats every time.
    g_clientInfo.CurrentLanguage->UiLangId = 0x11; // Japanese: 128 = 0x80
    EXPECT_STREQ(MsgStr(0), "|81Hello");
    g_clientInfo.ServiceType = 19;
    EXPECT_STREQ(MsgStr(0), "|80Hello");
}

TEST_F(MsgStrTest, LongPrefixedTextsAreCutWithoutSplittingACharacter) {
    g_clientInfo.ServiceType = 0;
    SetLanguageByServiceType();
    g_clientInfo.UseCharsetTags = true;
    g_clientInfo.CurrentLanguage->UiLangId = 0x12;
    // 255 ASCII bytes then a double-byte character: the marker pushes it past 259 bytes.
    std::string text(255, 'a');
    text += "\xC7\xD1";
    m_env.WriteData("msgStringTable.txt", text + "#");
    LoadMsgStringTable();
    std::string shown = MsgStr(0);
    // Marker and text make 3 + 255 + 2 = 260 bytes, one over 259. Cutting there would keep half of
    // the last character, so both its bytes go and 258 remain.
    EXPECT_EQ(shown.size(), 258u);
    EXPECT_EQ(shown, "|81" + std::string(255, 'a'));
}

} // namespace
