/*
 * Checks a word filter that loads its list from a text file, tests texts against it and masks the
 * matches with stars. Words and texts are matched without regard to ASCII case and by whole
 * characters of the service code page, so that page is set before a list is loaded. Testing and
 * masking differ on item links: the test skips what stands inside a closed link, while the mask
 * covers it. A table of cases runs both on the same text, and separate tests cover loading,
 * shrinking text and zero bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamedata/forbidden_word_filter.h"
#include "platform/win32/code_page.h"
#include "support/client_env.h"

namespace {

using Words = std::vector<std::string>;

// The filter starts empty in each test and gets its words from a file written into the test
// environment, so the real loading code runs every time.
class ForbiddenWordFilterTest : public ::testing::Test {
protected:
    // A filter loaded from a "manner.txt" holding the words, one per line.
    void LoadWords(const Words& words) {
        std::string text;
        for (const std::string& word : words) {
            text += word + "\r\n";
        }
        m_env.WriteData("manner.txt", text);
        ASSERT_TRUE(m_filter.Load("manner.txt"));
    }

    testsupport::ClientEnv m_env;
    CForbiddenWordFilter m_filter;
};

TEST_F(ForbiddenWordFilterTest, LoadTrimsLowersAndSkipsEmptyWords) {
    // Words end at a '#' as well as at a line end, and blanks around them are dropped. Pieces left
    // empty by that add no word, and a line starting with // is skipped whole, including the x
    // between its '#' signs.
    m_env.WriteData("manner.txt", "  Bad \r\n\tUgly#Rude  #\r\n   \r\n#\r\n//note#x#\r\n");
    ASSERT_TRUE(m_filter.Load("manner.txt"));
    EXPECT_EQ(m_filter.GetWords(), (Words{"bad", "ugly", "rude"}));

    // A second load appends; a missing file changes nothing.
    ASSERT_TRUE(m_filter.Load("manner.txt"));
    EXPECT_EQ(m_filter.GetWords().size(), 6u);
    EXPECT_FALSE(m_filter.Load("missing.txt"));
    EXPECT_EQ(m_filter.GetWords().size(), 6u);
}

// One text with the answers of both operations. clean and masked are separate because a text can
// pass the test and still be changed by the mask, as with a word inside a link.
struct FilterCase {
    const char* name;
    UINT codePage;
    Words words;
    std::string text;
    bool clean;
    std::string masked;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterCases : public ForbiddenWordFilterTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterCases, TestsAndMasks) {
    const FilterCase& c = GetParam();
    // Set before the list is loaded, so words and text are handled under the same code page.
    platform::SetServiceCodePage(c.codePage);
    LoadWords(c.words);
    EXPECT_EQ(m_filter.IsClean(c.text.c_str()), c.clean);
    EXPECT_EQ(m_filter.ContainsForbiddenWord(c.text.c_str()), !c.clean);
    // MaskText changes its argument in place, and the parameter is const, so it works on a copy.
    std::string text = c.text;
    m_filter.MaskText(text);
    EXPECT_EQ(text, c.masked);
}

const std::string kLong(3000, 'x');

// List order decides between overlapping words: with "ab" before "abc", the text "abc" becomes
// "**c". An opening tag without its closing one protects nothing. Under 932 the byte 0xB1 is a
// character by itself, so the 0x41 after it is a real 'A' and matches, unlike the 0x61 after the
// lead byte 0x83. Some literals are split because a letter such as b right after \x61 would be
// read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterCases,
    ::testing::Values(FilterCase{"inside a word", 949, {"bad"}, "xBADy", false, "x***y"},
                      FilterCase{"first listed word wins", 949, {"ab", "abc"}, "abc", false, "**c"},
                      FilterCase{"every occurrence", 949, {"bad"}, "Bad and BAD", false, "*** and ***"},
                      FilterCase{"no word", 949, {"bad"}, "good", true, "good"},
                      FilterCase{"empty list", 949, {}, "bad", true, "bad"},
                      FilterCase{"empty text", 949, {"bad"}, "", true, ""},
                      // Links are skipped by the test, not by the mask.
                      FilterCase{"inside an item link", 949, {"bad"}, "<ITEML>bad</ITEML>", true, "<ITEML>***</ITEML>"},
                      FilterCase{"two links in a row",
                                 949,
                                 {"bad"},
                                 "<ITEML>x</ITEML><iteml>bad</iteml>",
                                 true,
                                 "<ITEML>x</ITEML><iteml>***</iteml>"},
                      FilterCase{"unclosed link", 949, {"bad"}, "<ITEML>bad", false, "<ITEML>***"},
                      // "가나": two double-byte characters, two stars.
                      FilterCase{
                          "double-byte word", 949, {"\xB0\xA1\xB3\xAA"}, "xx\xB0\xA1\xB3\xAAyy", false, "xx**yy"},
                      // The trail byte of 0x81 0x61 is 'a': never the start of a match.
                      FilterCase{"trail byte 949", 949, {"a"}, "\x81\x61", true, "\x81\x61"},
                      FilterCase{"trail byte 932",
                                 932,
                                 {"ab"},
                                 "\x83\x61"
                                 "b",
                                 true,
                                 "\x83\x61"
                                 "b"},
                      FilterCase{"half-width kana are single bytes", 932, {"a"}, "\xB1\x41", false, "\xB1*"},
                      FilterCase{"word after Cyrillic",
                                 1251,
                                 {"bad"},
                                 "\xCF\xF0\xE8"
                                 "BAD",
                                 false,
                                 "\xCF\xF0\xE8"
                                 "***"},
                      FilterCase{"long text", 949, {"bad"}, kLong + "BAD", false, kLong + "***"}));

// The text gets shorter while it is masked, so a match after a double-byte word must be found at
// its moved position.
TEST_F(ForbiddenWordFilterTest, MaskingShrinksDoubleByteWordsToOneStarPerCharacter) {
    LoadWords({"\xB0\xA1\xB3\xAA", "bad"});
    // Split after \xAA, since the B, A and D that follow are hex digits and would join the escape.
    std::string text = "xx\xB0\xA1\xB3\xAA"
                       "BAD!";
    m_filter.MaskText(text);
    // Four bytes became two stars and "BAD" became three, so ten bytes shrink to eight.
    EXPECT_EQ(text, "xx*****!");
}

TEST_F(ForbiddenWordFilterTest, ZeroBytesInsideAStringAreSteppedOver) {
    LoadWords({"bad"});
    // The explicit length keeps the bytes after the zero. MaskText takes the string object and can
    // go by its size, where a plain C pointer would end at "a".
    std::string text("a\0bad", 5);
    m_filter.MaskText(text);
    EXPECT_EQ(text, std::string("a\0***", 5));
}

} // namespace
