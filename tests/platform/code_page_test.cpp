/*
 * Converts text between code pages and UTF-16 in both directions and checks lengths, failures,
 * substitutes and lead bytes. The round trip calls each converter twice, first without a buffer to
 * learn the size, then to fill one of exactly that size. The service code page is shared state:
 * the last test switches it to 932 and puts 949 back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/code_page.h"

namespace {

struct RoundTrip {
    UINT codePage;
    std::string bytes;   // in the code page
    std::u16string wide; // the same text in UTF-16
};

class CodePageRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CodePageRoundTrip, BytesToWideAndBack) {
    const RoundTrip& c = GetParam();
    int needed = MultiByteToWideChar(c.codePage, 0, c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0);
    // The size counts UTF-16 units, not bytes: the first case has 8 bytes but 6 units, as each
    // Hangul syllable shrinks from two bytes to one unit.
    ASSERT_EQ(needed, static_cast<int>(c.wide.size()));
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    ASSERT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.data(), static_cast<int>(c.bytes.size()), wide.data(), needed),
              needed);
    EXPECT_EQ(wide, c.wide);

    int back = WideCharToMultiByte(c.codePage, 0, wide.data(), needed, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(back), '\0');
    // Starts as TRUE so that the check for FALSE proves the call wrote it.
    BOOL usedDefault = TRUE;
    WideCharToMultiByte(c.codePage, 0, wide.data(), needed, bytes.data(), back, nullptr, &usedDefault);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_FALSE(usedDefault);
}

INSTANTIATE_TEST_SUITE_P(
    ServiceCodePages, CodePageRoundTrip,
    ::testing::Values(RoundTrip{949, "\xC7\xD1\xB1\xDB abc", u"\uD55C\uAE00 abc"},                 // 한글 abc
                      RoundTrip{949, "\x81\x41", u"\uAC02"},                                       // UHC extension
                      RoundTrip{932, "\x93\xFA\x96\x7B\x8C\xEA\xB1", u"\u65E5\u672C\u8A9E\uFF71"}, // 日本語ｱ
                      RoundTrip{936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
                      RoundTrip{950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"}, RoundTrip{874, "\xA1", u"\u0E01"},
                      RoundTrip{1251, "\xCF\xF0\xE8", u"\u041F\u0440\u0438"}, RoundTrip{1252, "caf\xE9", u"caf\u00E9"},
                      RoundTrip{1256, "\xC7", u"\u0627"}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) {
        // The index keeps the names unique, which GoogleTest requires: 949 occurs twice and gives
        // CP949_0 and CP949_1.
        return "CP" + std::to_string(info.param.codePage) + "_" + std::to_string(info.index);
    });

TEST(CodePage, TerminatorCountedWithMinusOne) {
    WCHAR out[8];
    // A length of -1 means the input ends at its terminator, which is converted and counted too:
    // "ab" gives 3.
    EXPECT_EQ(MultiByteToWideChar(949, 0, "ab", -1, out, 8), 3);
    EXPECT_EQ(out[2], 0);
    char back[8];
    EXPECT_EQ(WideCharToMultiByte(949, 0, out, -1, back, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(back, "ab");
}

TEST(CodePage, TooSmallBufferAndUnknownCodePageFail) {
    WCHAR out[1];
    // Three units don't fit into one, and the result is 0 rather than a partial count.
    EXPECT_EQ(MultiByteToWideChar(949, 0, "abc", 3, out, 1), 0);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", 3, nullptr, 0), 0);
}

TEST(CodePage, InvalidBytesAreReplacedOrRefused) {
    // A lone lead byte at the end of a CP949 string.
    std::u16string wide = platform::ToWide("a\xC7", 949);
    EXPECT_EQ(wide, u"a\uFFFD");
    // With this flag the same lone lead byte makes the call fail instead of becoming U+FFFD.
    EXPECT_EQ(MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, "a\xC7", 2, nullptr, 0), 0);
    BOOL usedDefault = FALSE;
    char out[8];
    std::u16string hangul = u"\uD55C";
    // 1252 has no Hangul, so the default character is written and the flag reports it.
    int n = WideCharToMultiByte(1252, 0, hangul.data(), 1, out, 8, nullptr, &usedDefault);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), "?");
    EXPECT_TRUE(usedDefault);
}

TEST(CodePage, LeadBytesPerCodePage) {
    struct Case {
        UINT codePage;
        BYTE byte;
        bool lead;
    } cases[] = {{949, 0x81, true},  {949, 0xFE, true},  {949, 0x80, false}, {949, 'A', false},   {932, 0x81, true},
                 {932, 0x9F, true},  {932, 0xA0, false}, {932, 0xB1, false}, {932, 0xE0, true},   {932, 0xFC, true},
                 {932, 0xFD, false}, {936, 0x81, true},  {950, 0xA4, true},  {1252, 0xC7, false}, {874, 0xA1, false}};
    for (const Case& c : cases) {
        // A BOOL is true for any nonzero value, so it is compared with FALSE before it meets a
        // bool.
        EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte) != FALSE, c.lead) << c.codePage << " " << int(c.byte);
    }
}

TEST(CodePage, ServiceCodePageIsTheDefault) {
    platform::SetServiceCodePage(932);
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(platform::ToUtf8("\x93\xFA"), "\xE6\x97\xA5"); // 日
    EXPECT_EQ(platform::FromUtf8("\xE6\x97\xA5"), "\x93\xFA");
    platform::SetServiceCodePage(949);
    EXPECT_EQ(GetACP(), 949u);
}

} // namespace
