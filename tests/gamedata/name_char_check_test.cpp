// Sorting proposed names by their characters and length.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/name_char_check.h"

namespace {

TEST(NameCharCheck, ByteClassesCoverExactlyTheirRanges) {
    int digits = 0, latin = 0, cyrillic = 0, spaces = 0;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        digits += IsDigitChar(c);
        latin += IsLatinLetterChar(c);
        cyrillic += IsCyrillicLetterChar(c);
        spaces += IsSpaceChar(c);
    }
    EXPECT_EQ(digits, 10);
    EXPECT_EQ(latin, 52);
    EXPECT_EQ(cyrillic, 66); // 0xC0-0xFF and the two forms of YO
    EXPECT_EQ(spaces, 1);
    // These bytes lie directly outside the accepted ranges. Together with the totals above and the
    // end points below they pin down where each range begins and stops.
    for (unsigned char c : {0x2F, 0x3A, 0x40, 0x5B, 0x60, 0x7B, 0xA7, 0xA9, 0xB7, 0xB9, 0xBF}) {
        EXPECT_FALSE(IsDigitChar(c) || IsLatinLetterChar(c) || IsCyrillicLetterChar(c)) << int(c);
    }
    for (unsigned char c : {0x30, 0x39, 0x41, 0x5A, 0x61, 0x7A, 0xA8, 0xB8, 0xC0, 0xFF}) {
        EXPECT_TRUE(IsDigitChar(c) || IsLatinLetterChar(c) || IsCyrillicLetterChar(c)) << int(c);
    }
}

TEST(NameCharCheck, ClassifyTakesTheFirstRuleThatApplies) {
    // The limit is the first length refused, so 8 allows at most 7 bytes. Length is tested before
    // spaces, and spaces before the scripts.
    const CNameCharCheck check(8);
    struct Case {
        std::string name;
        int code;
    };
    // One Cyrillic literal is split in two because a hex escape takes in every hex digit that
    // follows, so "12" would become part of the last byte.
    const Case cases[] = {
        {"", CNameCharCheck::kEmpty},
        {"Abcdefg", CNameCharCheck::kLatin},     // 7 bytes: below the limit
        {"Abcdefgh", CNameCharCheck::kTooLong},  // 8 bytes
        {"Abc defgh", CNameCharCheck::kTooLong}, // too long before the space counts
        {"Abc def", CNameCharCheck::kHasSpace},
        {"\xC0\xED\xED\xE0 1", CNameCharCheck::kHasSpace},
        {"1234", CNameCharCheck::kLatin}, // digits only: Latin comes first
        {"\xC0\xED\xED\xE0"
         "12",
         CNameCharCheck::kCyrillic},
        {"\xA8\xB8", CNameCharCheck::kCyrillic},
        {"Ab\xC0\xED", CNameCharCheck::kOther}, // both scripts
        {"Ab_c", CNameCharCheck::kOther},
        {"Ab\x80", CNameCharCheck::kOther},
        {"\xA7", CNameCharCheck::kOther},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check.Classify(c.name), c.code) << c.name;
    }
}

TEST(NameCharCheck, AllBytesTestsHoldForTheEmptyText) {
    // A test over all bytes holds when there are none, so Classify has to check for the empty name
    // before it checks for Latin.
    EXPECT_TRUE(CNameCharCheck::IsLatinOrDigits(""));
    EXPECT_TRUE(CNameCharCheck::IsCyrillicOrDigits(""));
    EXPECT_FALSE(CNameCharCheck::HasSpace(""));
    EXPECT_EQ(CNameCharCheck(0).Classify("a"), CNameCharCheck::kTooLong);
    // A negative limit must behave like zero and not turn into a huge unsigned length.
    EXPECT_EQ(CNameCharCheck(-5).Classify("a"), CNameCharCheck::kTooLong);
}

} // namespace
