// Cutting texts into lines by a byte budget, with colour codes, item-id tokens, carriage
// returns and charset tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "platform/win32/code_page.h"
#include "support/client_env.h"
#include "ui/controls/text_wrap.h"

namespace {

using Lines = std::vector<std::string>;

class TextWrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetServiceCodePage(949);
        g_clientInfo.CodePage = 949;
        // The item tables of these tests: two known items.
        ResetItemTextTables();
        g_itemDescTable[501].identifiedDisplayName = "Red Potion";
        g_itemDescTable[909].identifiedDisplayName = "Jellopy";
    }
    void TearDown() override { ResetItemTextTables(); }

    static Lines ByLength(const std::string& text, int n) {
        Lines lines;
        WrapTextByLength(text.c_str(), lines, n);
        return lines;
    }
    static Lines ByWidth(const std::string& text, int n, bool cutAtCr = false) {
        Lines lines;
        WrapTextByWidth(text.c_str(), lines, n, cutAtCr);
        return lines;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(TextWrapTest, ByLengthCutsAfterSpacesAndBeforeNewlines) {
    const std::string han = "\xC7\xD1"; // 한
    const struct {
        std::string text;
        int n;
        Lines expected;
    } cases[] = {
        {"ab\ncd", 10, {"ab", "\ncd"}},
        {"a\n\nb", 10, {"a", "\n\nb"}},
        {"abc def ghi", 5, {"abc ", "def ", "ghi"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        // A double-byte character that reaches past the budget ends its line whole.
        {"abc" + han + "de", 4, {"abc" + han, "de"}},
        {han + han + han, 3, {han + han, han}},
        // The run of spaces that ends a line stays with it.
        {"ab     cd", 3, {"ab     ", "cd"}},
        {" leading", 20, {" leading"}},
        {"", 5, {}},
        {"x", 5, {"x"}},
        // A 100-byte text without blanks at 35: 35, 35 and 30.
        {std::string(100, 'q'), 35, {std::string(35, 'q'), std::string(35, 'q'), std::string(30, 'q')}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByLength(c.text, c.n), c.expected) << c.text;
    }
}

TEST_F(TextWrapTest, LinesAreAppendedToWhatTheListHolds) {
    Lines lines = {"kept"};
    WrapTextByLength("one two", lines, 4);
    EXPECT_EQ(lines, (Lines{"kept", "one ", "two"}));
    WrapTextByLength(nullptr, lines, 4);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(TextWrapTest, ByWidthLetsColourCodesTakeNoRoom) {
    const struct {
        std::string text;
        int n;
        bool cutAtCr;
        Lines expected;
    } cases[] = {
        {"abc^FF0000defgh", 8, false, {"abc^FF0000defgh"}},
        {"abc^FF0000defghijk", 8, false, {"abc^FF0000defgh", "ijk"}},
        {"^12345xyz", 5, false, {"^1234", "5xyz"}}, // five digits: ordinary text
        {"word\r\nnext", 20, true, {"word", "next"}},
        {"word\r\n\n\nnext", 20, true, {"word", "next"}},
        {"\rlead", 20, true, {"", "lead"}},
        {"word\rnext", 20, false, {"word\rnext"}},
        {"ab\ncd", 10, false, {"ab", "\ncd"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByWidth(c.text, c.n, c.cutAtCr), c.expected) << c.text;
    }
}

TEST_F(TextWrapTest, AnItemIdTokenBecomesALineWithTheItemsName) {
    EXPECT_EQ(ByWidth("Drink ^nItemID^501 now", 30), (Lines{"Drink ", "Red Potion", " now"}));
    // At the start the line before the token is empty; a letter first gives item 0 and no name.
    EXPECT_EQ(ByWidth("^nItemID^909", 30), (Lines{"", "Jellopy"}));
    EXPECT_EQ(ByWidth("x^nItemID^Bad y", 30), (Lines{"x", " y"}));
    // An id the tables lack shows a blank name.
    EXPECT_EQ(ByWidth("^nItemID^77", 30), (Lines{"", " "}));
    // Without digits there is no token.
    EXPECT_EQ(ByWidth("^nItemID^ z", 30), (Lines{"^nItemID^ z"}));
}

TEST_F(TextWrapTest, ItemIdTokensOfAnyLengthAreReadSafely) {
    const struct {
        std::string text;
        bool ok;
        int length, id;
    } cases[] = {
        {"^nItemID^501", true, 12, 501},
        {"^nItemID^501abc", true, 15, 501},
        {"^nItemID^a1", true, 11, 0},
        {"^nItemID^123456789", true, 18, 123456789},
        {"^nItemID^12345678901234567890", true, 29, 123456789},
        {"^nItemID^" + std::string(5000, '9'), true, 5009, 999999999},
        {"^nItemID^", false, 0, 0},
        {"^nItemI", false, 0, 0},
        {"^nItemid^5", false, 0, 0},
    };
    for (const auto& c : cases) {
        int length = 0;
        int id = 0;
        EXPECT_EQ(ParseItemIdToken(c.text.c_str(), c.text.c_str() + c.text.size(), length, id), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(length, c.length) << c.text;
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
    // The end bounds the read: a token cut by the end has fewer digits.
    const std::string text = "^nItemID^501";
    int length = 0;
    int id = 0;
    ASSERT_TRUE(ParseItemIdToken(text.c_str(), text.c_str() + 10, length, id));
    EXPECT_EQ(id, 5);
    EXPECT_FALSE(ParseItemIdToken(text.c_str(), text.c_str() + 8, length, id));

    Lines lines = ByWidth("a^nItemID^" + std::string(300, '7') + "z", 20);
    EXPECT_EQ(lines, (Lines{"a", " ", "z"}));
}

TEST_F(TextWrapTest, TheFirstCharsetTagStartsEveryLaterLine) {
    g_clientInfo.UseCharsetTags = true;
    EXPECT_EQ(ByLength("|81abcdefgh", 5), (Lines{"|81ab", "|81cdefg", "|81h"}));
    // Behind a colour code that starts a line.
    EXPECT_EQ(ByWidth("|81ab^FF0000cdefghij", 5), (Lines{"|81ab", "^FF0000|81cdefg", "|81hij"}));
    EXPECT_EQ(ByWidth("|81abcd\r^00FF00efg", 10, true), (Lines{"|81abcd", "^00FF00|81efg"}));
    g_clientInfo.UseCharsetTags = false;
    EXPECT_EQ(ByLength("|81abcdefgh", 5), (Lines{"|81ab", "cdefg", "h"}));
}

TEST_F(TextWrapTest, StartsWithColorCodeNeedsSevenBytes) {
    const std::string code = "^a0B9fF";
    EXPECT_TRUE(StartsWithColorCode(code.c_str(), code.c_str() + 7));
    EXPECT_FALSE(StartsWithColorCode(code.c_str(), code.c_str() + 6));
    EXPECT_FALSE(StartsWithColorCode("^a0B9fG", nullptr));
    const std::string bad = "^a0B9fG";
    EXPECT_FALSE(StartsWithColorCode(bad.c_str(), bad.c_str() + 7));
}

TEST_F(TextWrapTest, EveryNCutsWholeCharactersAndBeforeNewlines) {
    Lines lines;
    WrapTextEveryN("abcdefg\nhi\xC7\xD1j", lines, 3);
    EXPECT_EQ(lines, (Lines{"abc", "def", "g", "\nhi", "\xC7\xD1j"}));
    const int first = NextSerialNumber();
    EXPECT_EQ(NextSerialNumber(), first + 1);
}

} // namespace
