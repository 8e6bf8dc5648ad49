/*
 * Checks FormatMsgText, which fills a printf-style format from a braced argument list and not from
 * C varargs. Matching arguments give the usual printf output, a mismatched one is converted, and a
 * missing one gives empty text. Unknown conversions stay as written, and huge widths and
 * precisions are cut down.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/msg_format.h"

namespace {

TEST(MsgFormat, FormatsLikePrintfWhenTheArgumentsMatch) {
    EXPECT_EQ(FormatMsgText("%s : %s%s", {"name", "hello", "!"}), "name : hello!");
    EXPECT_EQ(FormatMsgText("%d gold, %5.1f%%", {1234, 12.345}), "1234 gold,  12.3%");
    EXPECT_EQ(FormatMsgText("[%-4d|%04d|%x|%X|%#o]", {7, 7, 255, 255, 8}), "[7   |0007|ff|FF|010]");
    EXPECT_EQ(FormatMsgText("%u %lu %I64d %lld", {3u, 4ul, 5ll, -6ll}), "3 4 5 -6");
    EXPECT_EQ(FormatMsgText("%c%c", {'o', 'k'}), "ok");
    EXPECT_EQ(FormatMsgText("%.3s|%5s", {"abcdef", "ab"}), "abc|   ab");
    // Each star takes its own argument ahead of the value: 4 is the width for 1, 3 the width for
    // 2, and 2 the precision for 3.14159.
    EXPECT_EQ(FormatMsgText("%*d|%-*d|%.*f", {4, 1, 3, 2, 2, 3.14159}), "   1|2  |3.14");
    EXPECT_EQ(FormatMsgText("100%% sure", {}), "100% sure");
}

TEST(MsgFormat, NeverReadsMoreArgumentsThanGiven) {
    EXPECT_EQ(FormatMsgText("%s has %d items and %s", {"bag"}), "bag has  items and ");
    EXPECT_EQ(FormatMsgText("%n%s%p", {}), "");
    EXPECT_EQ(FormatMsgText("%*d", {}), "");
}

TEST(MsgFormat, ArgumentsOfAnotherKindAreConverted) {
    EXPECT_EQ(FormatMsgText("%s", {42}), "42");
    EXPECT_EQ(FormatMsgText("%s", {2.5}), "2.5");
    EXPECT_EQ(FormatMsgText("%d", {"text"}), "text");
    EXPECT_EQ(FormatMsgText("%5d", {"ab"}), "   ab");
    EXPECT_EQ(FormatMsgText("%f", {3}), "3.000000");
    EXPECT_EQ(FormatMsgText("%d", {2.9}), "2");
    // The value is widened to 64 bits, so -1 prints as 2^64 - 1 and not as 4294967295.
    EXPECT_EQ(FormatMsgText("%u", {-1}), "18446744073709551615");
    EXPECT_EQ(FormatMsgText("%c", {"xyz"}), "x");
    std::string owned = "owned";
    EXPECT_EQ(FormatMsgText("%s", {owned}), "owned");
    const char* none = nullptr;
    EXPECT_EQ(FormatMsgText("[%s]", {none}), "[]");
}

TEST(MsgFormat, PercentNTakesItsArgumentAndWritesNothing) { EXPECT_EQ(FormatMsgText("ab%ncd%d", {77, 5}), "abcd5"); }

TEST(MsgFormat, UnknownAndUnfinishedConversionsStayAsWritten) {
    EXPECT_EQ(FormatMsgText("%y and %", {1}), "%y and %");
    EXPECT_EQ(FormatMsgText("end %5", {1}), "end %5");
    EXPECT_EQ(FormatMsgText(nullptr, {1}), "");
}

TEST(MsgFormat, HugeWidthsAreCapped) {
    EXPECT_EQ(FormatMsgText("%999999999d", {1}).size(), 1024u);
    // The precision is capped at 1024 digits; "1" and the point make 1026.
    EXPECT_EQ(FormatMsgText("%.999999999f", {1.0}).size(), 1026u);
    // The star supplies the smallest int, whose negation does not fit an int, yet the width still
    // ends at the cap.
    EXPECT_EQ(FormatMsgText("%*d", {-2147483647 - 1, 5}).size(), 1024u);
}

} // namespace
