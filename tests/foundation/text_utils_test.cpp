/*
 * Pins the exact results of the text helpers: formatting, number parsing, hex dumps, unescaping,
 * double-byte case changes, code page conversion, clipboard copies and command splitting. Many
 * tests walk a table of inputs and expected texts, and several print the input when a row fails.
 * The service code page and the clipboard are state that outlives a test. Tests that change the
 * code page therefore set another one once their conversions are done, and tests that open the
 * clipboard close it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "foundation/text_utils.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/code_page.h"

namespace {

TEST(FormatString, FormatsShortAndVeryLongTextsWhole) {
    std::string out = "old";
    // The string starts with other text, so this also shows that the result replaces the old
    // contents instead of being appended.
    EXPECT_EQ(FormatString(out, "%s : %d", "abc", 42), "abc : 42");
    std::string big(10000, 'x');
    FormatString(out, "[%s]", big.c_str());
    // Stops the test on a wrong size, because front() and back() must not be called on an empty
    // string.
    ASSERT_EQ(out.size(), big.size() + 2);
    EXPECT_EQ(out.front(), '[');
    EXPECT_EQ(out.back(), ']');
    // Exactly at the edge of the inner buffer.
    std::string edge(511, 'y');
    EXPECT_EQ(FormatString(out, "%s", edge.c_str()), edge);
    // 511 characters and the terminating zero take 512 bytes; this one more character makes it
    // 513, so both sides of the edge are run.
    edge += 'y';
    EXPECT_EQ(FormatString(out, "%s", edge.c_str()), edge);
}

struct NumberCase {
    long long value;
    const char* text;
};

TEST(FormatNumber, GroupsDigitsInThrees) {
    const NumberCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234, "1,234"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-123, "-123"},
        {-123456, "-123,456"},
        {2147483647, "2,147,483,647"},
        {-2147483647 - 1, "-2,147,483,648"},
    };
    for (const NumberCase& c : cases) {
        char buffer[32];
        // The table holds wider values, but its rows fit 32 bits, so the cast changes nothing. The
        // longest result has 14 characters and a zero.
        EXPECT_STREQ(FormatNumber(static_cast<std::int32_t>(c.value), buffer, sizeof(buffer)), c.text) << c.value;
    }
}

TEST(FormatNumber, SixtyFourBitThirteenDigitsGetFourCommas) {
    char buffer[32];
    EXPECT_STREQ(FormatNumber64(1234567890123LL, buffer, sizeof(buffer)), "1,234,567,890,123");
    // The largest 64-bit value has 19 digits and 6 commas, so with the zero it needs 26 of the 32
    // bytes.
    EXPECT_STREQ(FormatNumber64(9223372036854775807LL, buffer, sizeof(buffer)), "9,223,372,036,854,775,807");
    EXPECT_STREQ(FormatNumber64(999, buffer, sizeof(buffer)), "999");
}

TEST(FormatNumber, SmallBufferIsCutAndTerminatedNeverOverrun) {
    char buffer[8];
    // The filler makes a write past the size given to the function visible.
    std::memset(buffer, '#', sizeof(buffer));
    // A size of 6 leaves five characters and the zero at index 5, so index 6 must still hold the
    // filler.
    FormatNumber(1234567, buffer, 6); // "1,234,567" needs 10 bytes
    EXPECT_STREQ(buffer, "1,234");
    EXPECT_EQ(buffer[6], '#');
    // A size of 1 has room for the terminating zero alone.
    FormatNumber64(1234567890123LL, buffer, 1);
    EXPECT_STREQ(buffer, "");
}

TEST(ParseGroupedNumber, RemovesCommasAndDashesAndCutsToNineDigits) {
    EXPECT_EQ(ParseGroupedNumber("12"), 12);
    EXPECT_EQ(ParseGroupedNumber("-12"), -12); // short texts are read as they are
    EXPECT_EQ(ParseGroupedNumber("1,234"), 1234);
    EXPECT_EQ(ParseGroupedNumber("-1,234"), 1234);
    // Without commas this is 1234567890123; the first nine digits are kept, which fit a 32-bit
    // result.
    EXPECT_EQ(ParseGroupedNumber("1,234,567,890,123"), 123456789);
}

TEST(ParseDecimalClamped, ReadsTheLeadingNumberAndStaysInTheIntRange) {
    EXPECT_EQ(ParseDecimalClamped("42"), 42);
    EXPECT_EQ(ParseDecimalClamped("  -17 apples"), -17);
    EXPECT_EQ(ParseDecimalClamped("x5"), 0);
    EXPECT_EQ(ParseDecimalClamped(""), 0);
    // One above the largest 32-bit value: the result stops at the limit and does not wrap to a
    // negative number.
    EXPECT_EQ(ParseDecimalClamped("2147483648"), INT32_MAX);
    EXPECT_EQ(ParseDecimalClamped("-99999999999999999999"), INT32_MIN);
}

TEST(FormatHexBytes, ListsEveryByte) {
    // Bytes of 0x80 and up must print as two digits too, not sign-extended to something like
    // 0xffffffab.
    EXPECT_EQ(FormatHexBytes("\x01\xAB"
                             "z"),
              "0x01, 0xab, 0x7a");
    EXPECT_EQ(FormatHexBytes(""), "");
    EXPECT_EQ(FormatHexBytes(nullptr), "");
}

TEST(UnescapeText, ReplacesTheThreeEscapes) {
    // Once the compiler has read the literal, the text holds backslash pairs. The pair with 't' is
    // not one of the three and stays, as does the single backslash at the end.
    std::string text = "a\\nb\\rc\\\"d\\te\\";
    UnescapeText(text);
    EXPECT_EQ(text, "a\nb\rc\"d\\te\\");
}

struct CaseCase {
    // A std::string, not a char pointer, so that a row can hold a zero byte inside the text.
    std::string in;
    std::string lower;
};

TEST(MakeLowerDBCS, LowersSingleBytesAndLeavesDoubleByteCharactersAlone) {
    // Literals are split after a hex escape because 'A' and 'B' are hex digits and would be read
    // as part of it. In the row with a zero byte, the zero and the byte after it are stepped over:
    // 'B' stays and 'C' is lowered.
    const CaseCase cases[] = {
        {"ABC def", "abc def"},
        {"Harbortown.RSW", "harbortown.rsw"},
        // Trail byte 'A' (0x41) of a double-byte character stays as it is.
        {std::string("\x81"
                     "AB"),
         std::string("\x81"
                     "Ab")},
        {std::string("X\xB0"
                     "AZ"),
         std::string("x\xB0"
                     "Az")},
        // A lead byte at the very end: nothing past the string is touched.
        {std::string("AB\x81"), std::string("ab\x81")},
        {std::string("A\0BC", 4), std::string("a\0Bc", 4)},
        {"", ""},
    };
    for (const CaseCase& c : cases) {
        std::string text = c.in;
        MakeLowerDBCS(text);
        EXPECT_EQ(text, c.lower);
        EXPECT_EQ(text.size(), c.in.size());
    }
}

TEST(MakeLowerDBCS, CodePageFormStepsWholeCharactersOfThatCodePage) {
    struct PageCase {
        UINT codePage;
        std::string in;
        std::string lower;
    };
    // How bytes pair up depends on the code page: 0xB1 is a whole character in 932 but a lead byte
    // in 949.
    const PageCase cases[] = {
        // Cyrillic letters are single bytes of 0x80 and up: the letter after one is lowered.
        {1251,
         "\xCF\xF0\xE8"
         "BAD",
         "\xCF\xF0\xE8"
         "bad"},
        // Half-width kana are single bytes; 0x83 0x41 is one double-byte character.
        {932,
         "\xB1"
         "A\x83"
         "AB",
         "\xB1"
         "a\x83"
         "Ab"},
        // Korean: the trail byte 'A' of 0x81 0x41 stays.
        {949,
         "\x81"
         "AB",
         "\x81"
         "Ab"},
        // A lead byte at the end stops the walk without reading past the string.
        {949, "AB\x81", "ab\x81"},
    };
    for (const PageCase& c : cases) {
        std::string text = c.in;
        MakeLowerDBCS(text, c.codePage);
        EXPECT_EQ(text, c.lower) << c.codePage;
    }
}

TEST(MakeLowerDBCS, ListFormsConvertEveryString) {
    std::list<std::string> texts = {"AbC", std::string("\x82"
                                                       "Q"
                                                       "Q")};
    MakeLowerDBCSList(texts);
    EXPECT_EQ(texts.front(), "abc");
    EXPECT_EQ(texts.back(), std::string("\x82"
                                        "Qq"));
    // Works on the lowered list, so the last 'q' goes back to 'Q' while the trail byte after 0x82
    // stays untouched.
    MakeUpperDBCSList(texts);
    EXPECT_EQ(texts.front(), "ABC");
    EXPECT_EQ(texts.back(), std::string("\x82"
                                        "QQ"));
}

TEST(CodePageText, ConvertsThroughWideText) {
    // ToUTF8 and FromUTF8 take no code page argument, so the Korean one has to be set before they
    // are called.
    platform::SetServiceCodePage(949);
    const char hangul[] = "\xC7\xD1\xB1\xDB";
    EXPECT_EQ(MultiByteToBSTR(949, hangul), u"\uD55C\uAE00");
    EXPECT_EQ(ToUTF8(hangul), "\xED\x95\x9C\xEA\xB8\x80");
    EXPECT_EQ(FromUTF8("\xED\x95\x9C\xEA\xB8\x80"), hangul);
    std::string out = "stale";
    EXPECT_EQ(WideToMultiByte(out, 949, u"\uD55C"), "\xC7\xD1");
    // Null wide text empties the output, which still held the previous result.
    EXPECT_EQ(WideToMultiByte(out, 949, nullptr), "");
    EXPECT_TRUE(MultiByteToBSTR(949, "").empty());
    platform::SetServiceCodePage(1252);
}

TEST(CopyTextToClipboard, PutsTheTextAsCfText) {
    ASSERT_TRUE(CopyTextToClipboard("copied text"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle belongs to the clipboard, so it is locked for reading and unlocked, but not
    // freed.
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "copied text");
    GlobalUnlock(data);
    CloseClipboard();
}

TEST(CopyTextToClipboard, EmptyTextOrBusyClipboardReportsFalse) {
    EXPECT_FALSE(CopyTextToClipboard(""));
    // Holding the clipboard open here makes the copy below fail.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(CopyTextToClipboard("while open"));
    CloseClipboard();
}

} // namespace

TEST(SplitCommandWords, WordsQuotesAndTheCommentMark) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"/sit", {"/sit"}},
        {"  /b \t hello   there ", {"/b", "hello", "there"}},
        {"/item \"red potion\" x", {"/item", "red potion", "x"}},
        {"/say a\"b c\"d", {"/say", "ab cd"}},
        {"/sit // comment", {"/sit"}},
        {"/web http://x y", {"/web", "http:"}},
        {"/q \"a//b\"", {"/q", "a//b"}},
        {"//all", {}},
        {"", {}},
        {"\r\n\v\f", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommandWords(c.line), c.words) << c.line;
    }
    EXPECT_TRUE(SplitCommandWords(nullptr).empty());
}

TEST(SplitCommandWords, ALongWordIsCutWithoutSplittingACharacter) {
    const std::string longWord(2000, 'w');
    auto words = SplitCommandWords(("/x " + longWord + " next").c_str());
    // The rest of the long word is dropped; it does not become a further word.
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], std::string(kMaxCommandWord, 'w'));
    EXPECT_EQ(words[2], "next");
    // A double-byte character that would straddle the limit is left out whole.
    const UINT oldCodePage = GetACP();
    platform::SetServiceCodePage(949);
    // One byte of room is left, but the first Korean character needs two, so the word ends before
    // it.
    std::string hangul(kMaxCommandWord - 1, 'a');
    hangul += "\xB0\xA1\xB0\xA1"; // 가가
    words = SplitCommandWords(hangul.c_str());
    ASSERT_EQ(words.size(), 1u);
    platform::SetServiceCodePage(oldCodePage);
    EXPECT_EQ(words[0], std::string(kMaxCommandWord - 1, 'a'));
}
