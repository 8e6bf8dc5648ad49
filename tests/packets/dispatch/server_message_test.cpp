// Messages named by the server: unsigned ids, only table ids show, typed formatting, and
// lines cut on a whole character.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "locale/msg_str.h"
#include "packets/dispatch/server_message.h"
#include "support/client_env.h"

namespace {

// Each test starts from a table of kMsgStrCount entries written to a data file and loaded from it.
// Ids without a text of their own read as "M" plus the number, so id 1 is "M1".
class ServerMessage : public ::testing::Test {
protected:
    void SetUp() override {
        std::map<int, std::string> texts{{0, "first"},
                                         {12, "%s joined the party of %s"},
                                         {13, "%d zeny"},
                                         {14, "%s%n%s%s%s%x"},
                                         {3885, "last"},
                                         // "ab" then two Hangul syllables.
                                         {20, "ab\xB0\xA1\xB0\xA2"}};
        std::string table;
        // An entry carries no id, so its place in the file decides it. Every id must write one
        // entry, or the texts behind a gap would move down.
        for (int id = 0; id < kMsgStrCount; ++id) {
            auto it = texts.find(id);
            table += (it != texts.end() ? it->second : "M" + std::to_string(id)) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    testsupport::ClientEnv m_env;
};

TEST_F(ServerMessage, OnlyIdsOfTheTableAreMessages) {
    struct Case {
        std::uint32_t id;
        std::string text;
    };
    const Case cases[] = {
        {0, "first"}, {3885, "last"}, {3886, ""}, {0x7FFFFFFFu, ""}, {0xFFFFFFFFu, ""} /* -1 on the wire */,
    };
    for (const Case& c : cases) {
        // The empty text in a case also stands for "not a message", so one column drives all three
        // checks.
        EXPECT_EQ(IsServerMessageId(c.id), !c.text.empty()) << c.id;
        EXPECT_EQ(ServerMessageText(c.id), c.text) << c.id;
        EXPECT_EQ(FormatServerMessage(c.id, {"tove"}), c.text) << c.id;
    }
}

TEST_F(ServerMessage, TextsAreFormattedWithTypedArguments) {
    EXPECT_EQ(FormatServerMessage(12, {"tove", "jellop"}), "tove joined the party of jellop");
    EXPECT_EQ(FormatServerMessage(13, {1500}), "1500 zeny");
    EXPECT_EQ(FormatServerMessage(12, {"tove"}), "tove joined the party of ") << "a missing argument gives nothing";
    EXPECT_EQ(FormatServerMessage(14, {"a"}), "a") << "no argument is read that was not given; %n writes nothing";
}

TEST_F(ServerMessage, LinesAreCutOnAWholeCharacter) {
    // Each syllable takes two bytes. A limit of 3 falls inside the first one and the cut goes back
    // to "ab", while 4 just holds it.
    EXPECT_EQ(ServerMessageText(20, 3), "ab");
    EXPECT_EQ(ServerMessageText(20, 4), "ab\xB0\xA1");
    EXPECT_EQ(FormatServerMessage(12, {"brightling", "duskling"}, 10), "brightling");
    EXPECT_EQ(CutLine("velmora", 100), "velmora");
    // One byte cannot hold half a syllable, so nothing is left.
    EXPECT_EQ(CutLine("\xB0\xA1\xB0\xA2", 1), "");
}

} // namespace
