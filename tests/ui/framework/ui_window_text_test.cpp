/*
 * Checks the text helpers of the window class: finding and stripping colour codes and tags,
 * cutting, measuring, wrapping and shortening. Nearly all are static and work on byte strings in
 * which a character may take two bytes, so many cases put a cut or a caret in the middle of a
 * pair. Pixel widths depend on the font, so expected widths are measured with the same helpers or
 * only compared with each other. EllipsizeTextW is the one that needs a window, and it gives that
 * window a surface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_harness.h"
#include "ui/framework/ui_window.h"

namespace {

// "가" and "나" in code page 949; the second byte of "\xB0\x5E" is a caret.
const std::string kGa = "\xB0\xA1";
const std::string kNa = "\xB3\xAA";
const std::string kCaretTrail = "\xB0\x5E";

class UIWindowTextTest : public testsupport::UITest {};

struct FindCase {
    std::string text;
    int expected; // offset, or -1 for the end
};

TEST_F(UIWindowTextTest, FindColorCodeNeedsACaretAndSixHexDigitsBeforeTheEnd) {
    const FindCase cases[] = {
        {"^FF0000red", 0},
        {"ab^00ff00", 2},
        {"ab^00ff0", -1},             // five digits before the end
        {"ab^00fg00x", -1},           // 'g' is no digit
        {kCaretTrail + "FF0000", -1}, // the caret is the second byte of a character
        {kGa + "^0000FFz", 2},
        {"plain", -1},
    };
    for (const FindCase& c : cases) {
        const char* begin = c.text.c_str();
        // The end is passed explicitly, so a code has to fit completely before it.
        const char* end = begin + c.text.size();
        const char* found = UIWindow::FindColorCode(begin, end);
        // Not found is reported as the end pointer rather than null; the table writes that as -1.
        EXPECT_EQ(found == end ? -1 : static_cast<int>(found - begin), c.expected) << c.text;
    }
    EXPECT_EQ(UIWindow::FindColorCode(nullptr, nullptr), nullptr);
}

TEST_F(UIWindowTextTest, ParseColorCodeReadsRedGreenBlueIntoAGdiColour) {
    const std::string text = "^FF8000x";
    COLORREF colour = 0x123456;
    // The result points behind the caret and the six digits, 1 + 6 = 7 characters on.
    EXPECT_EQ(UIWindow::ParseColorCode(text.c_str(), &colour), text.c_str() + 7);
    // Red goes to the low byte: FF, 80, 00 in the text become 0x000080FF.
    EXPECT_EQ(colour, 0x000080FFu);
    // No whole code there: the position and the colour stay.
    for (const char* partial : {"x^FF8000", "^FF80", "^FFZZ00"}) {
        colour = 7;
        EXPECT_EQ(UIWindow::ParseColorCode(partial, &colour), partial) << partial;
        EXPECT_EQ(colour, 7u) << partial;
    }
}

TEST_F(UIWindowTextTest, ColourCodesAreStrippedAndNothingElse) {
    EXPECT_EQ(UIWindow::StripColorCodes("^FF0000Hot^000000 cold"), "Hot cold");
    EXPECT_EQ(UIWindow::StripColorCodes("^FF00 ^"), "^FF00 ^");
    EXPECT_EQ(UIWindow::StripColorCodes(kCaretTrail + "FF0000"), kCaretTrail + "FF0000");
}

struct TagCase {
    std::string in;
    std::string out;
};

TEST_F(UIWindowTextTest, TagPairsGiveTheirDisplayTextAndAnUnclosedTagIsLeftAsItIs) {
    const TagCase items[] = {
        {"a<ITEM>sword</ITEM>b<ITEM>axe</ITEM>", "aswordbaxe"},
        {"a<ITEM>sword", "a<ITEM>sword"},
        {"x<ITEM>y</ITEM>z<ITEM>open", "xyz<ITEM>open"},
        {"</ITEM>first", "</ITEM>first"},
    };
    for (const TagCase& c : items) {
        // Only complete pairs lose their tags. In the third case the first pair is stripped while
        // the open tag after it stays, and a closing tag with no opening one is ordinary text.
        EXPECT_EQ(UIWindow::StripItemTags(c.in), c.out) << c.in;
    }
    EXPECT_EQ(UIWindow::StripNaviTags("go <NAVI>there</NAVI>!"), "go there!");
    EXPECT_EQ(UIWindow::StripUrlTags("<URL>site</URL>"), "site");
    // Unlike the item, navi and url tags, these take the text between them away as well, and both
    // functions must agree on it.
    const TagCase infos[] = {
        {"see<INFO>hidden</INFO> this", "see this"},
        {"<INFO>a</INFO>b<INFO>c</INFO>", "b"},
        {"keep<INFO>unclosed", "keep<INFO>unclosed"},
    };
    for (const TagCase& c : infos) {
        EXPECT_EQ(UIWindow::RemoveInfoSections(c.in), c.out) << c.in;
        EXPECT_EQ(UIWindow::StripInfoTags(c.in), c.out) << c.in;
    }
    // A closing tag alone is enough for a match, whereas INFO and MSG do not count.
    EXPECT_TRUE(UIWindow::HasTextTag("a </ITEML> b"));
    EXPECT_TRUE(UIWindow::HasTextTag("<URL>"));
    EXPECT_FALSE(UIWindow::HasTextTag("<INFO>x</INFO>"));
    EXPECT_FALSE(UIWindow::HasTextTag("<MSG>3</MSG>"));
}

TEST_F(UIWindowTextTest, TruncationKeepsWholeCharacters) {
    const std::string text = "ab" + kGa + kNa;
    // The text has six bytes: a, b and two pairs. Three bytes would split the first pair, so the
    // cut moves back to 2.
    EXPECT_EQ(UIWindow::TruncateToBytes(text, 3), "ab") << "never the first byte of a pair";
    EXPECT_EQ(UIWindow::TruncateToBytes(text, 4), "ab" + kGa);
    EXPECT_EQ(UIWindow::TruncateToBytes(text, 6), text);
    EXPECT_EQ(UIWindow::TruncateToBytes(text, 60), text);
    // The result can therefore be longer than the limit, which matters to a caller with a fixed
    // buffer.
    EXPECT_EQ(UIWindow::TruncateToBytes(kGa, 1), kGa) << "not even one character fits: the text itself";
    // Results are values: an earlier result survives a later call.
    const std::string first = UIWindow::TruncateToBytes(text, 2);
    UIWindow::TruncateToBytes("zzzzzz", 1);
    EXPECT_EQ(first, "ab");
    // The order of the characters is reversed, but the two bytes within each pair keep theirs.
    EXPECT_EQ(UIWindow::ReverseText("ab" + kGa + "c" + kNa), kNa + "c" + kGa + "ba");
    EXPECT_EQ(UIWindow::ReverseText(std::string(400, 'x')).size(), 400u) << "no 255-byte limit";
}

TEST_F(UIWindowTextTest, MeasuringEmptyTextGivesZeroAndCodesCountAsExpected) {
    EXPECT_EQ(UIWindow::GetTextWidth(nullptr, 0, 0, 12), 0);
    EXPECT_EQ(UIWindow::GetTextWidth("", 0, 0, 12), 0);
    SIZE extent{5, 5};
    UIWindow::GetTextExtent(extent, "", 0, 0, 12);
    EXPECT_EQ(extent.cx, 0);
    EXPECT_EQ(extent.cy, 0);
    // A length of 0 measures the whole string, as the shorter result for a length of 2 below
    // confirms.
    const int word = UIWindow::GetTextWidth("word", 0, 0, 12);
    EXPECT_GT(word, 0);
    EXPECT_GT(UIWindow::GetTextHeight("word", 0, 0, 12), 0);
    EXPECT_LT(UIWindow::GetTextWidth("word", 2, 0, 12), word) << "a length counts";
    EXPECT_EQ(UIWindow::MeasureRichLine("^FF0000wo^000000rd", 0, 12, false),
              UIWindow::MeasureRichLine("word", 0, 12, false))
        << "codes have no width";
    EXPECT_GE(UIWindow::MeasureRichLine("^bword^/b", 0, 12, false), UIWindow::MeasureRichLine("word", 0, 12, false));
    // The width of this one code stands for the width of any code in the formula below: two codes
    // are taken off the full width and 6 is added.
    const int black = UIWindow::GetTextWidth("^000000", 0, 0, 12);
    const std::string red = "^FF0000word^000000";
    EXPECT_EQ(UIWindow::GetColorTextWidth(red.c_str(), 0, 0, 12),
              UIWindow::GetTextWidth(red.c_str(), 0, 0, 12) - 2 * black + 6);
    // With ^000000 as the only code nothing is taken off, so the result equals the plain width,
    // code included.
    const std::string blackOnly = "^000000word";
    EXPECT_EQ(UIWindow::GetColorTextWidth(blackOnly.c_str(), 0, 0, 12),
              UIWindow::GetTextWidth(blackOnly.c_str(), 0, 0, 12));
}

TEST_F(UIWindowTextTest, WrappingCarriesTheColourAndNeverCutsACode) {
    const int charWidth = UIWindow::GetTextWidth("m", 0, 0, 12);
    std::vector<std::string> lines;
    // Room for three characters; the code sits exactly at the wrap point.
    UIWindow::WrapTextLines("^FF0000mmm^00FF00mm\nm", charWidth * 3, 0, 12, false, lines);
    // The green code stays at the end of the first line and is repeated at the start of the
    // second. The line after the newline gets it again, so each line can be drawn without knowing
    // the one before.
    EXPECT_EQ(lines, (std::vector<std::string>{"^FF0000mmm^00FF00", "^00FF00mm", "^00FF00m"}));

    lines.clear();
    // A width of 0 sets no limit: both letters stay on one line.
    UIWindow::WrapTextLines("^0000FFab\n", 0, 0, 12, false, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"^0000FFab"})) << "a trailing newline adds no line";

    lines.clear();
    // At a width of 1 the two letters and the space each take a line, so wrapping still moves
    // forward.
    UIWindow::WrapTextToWidth("m m", lines, 1, 12, false);
    EXPECT_EQ(lines.size(), 3u) << "a character wider than the line still gets a line of its own";
}

TEST_F(UIWindowTextTest, SplittingBreaksAtTheWidthAndAtCarriageReturns) {
    const int charWidth = UIWindow::GetTextWidth("m", 0, 0, 12);
    std::vector<std::string> lines;
    UIWindow::SplitColorTextLines("", lines, 100);
    EXPECT_TRUE(lines.empty());
    UIWindow::SplitColorTextLines("mm^FF0000mm\r\n\r\nm", lines, charWidth * 3);
    // The code takes no room, so three letters fit on the first line. The colour is not repeated
    // on the next line, unlike in WrapTextLines, and the empty line comes out as a single space.
    EXPECT_EQ(lines, (std::vector<std::string>{"mm^FF0000m", "m", " ", "m"}));
    lines.clear();
    // The width fits the first three characters exactly, so the last pair has to start the second
    // line.
    UIWindow::SplitTextToWidth("ab" + kGa + kNa, lines, UIWindow::GetTextWidth(("ab" + kGa).c_str(), 0, 0, 12));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], kNa) << "a double-byte character moves whole";

    lines.clear();
    std::vector<bool> hard;
    UIWindow::SplitLinesByWidth("mmmm\r\nm", lines, hard, charWidth * 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"mmm", "m\r\n", "m"}));
    // The flag is true where the text itself had a line break, and that line keeps its "\r\n".
    // Lines ended by the width or by the end of the text have false.
    EXPECT_EQ(hard, (std::vector<bool>{false, true, false}));
}

TEST_F(UIWindowTextTest, EllipsisShortensToTheWidthAndMakesASurfaceFirst) {
    UIWindow window;
    const std::string text = "a rather long caption";
    const int full = UIWindow::GetTextWidth(text.c_str(), 0, 0, 12);
    EXPECT_EQ(window.EllipsizeTextW(text, full), text) << "a text that fits comes back unchanged";
    // The window was never given a size: the first call created a surface as wide as the measured
    // text and 15 high.
    ASSERT_NE(window.GetSurface(), nullptr);
    EXPECT_EQ(window.GetWidth(), full);
    EXPECT_EQ(window.GetHeight(), 15);
    const std::string shortened = window.EllipsizeTextW(text, full / 2);
    ASSERT_GT(shortened.size(), 3u);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    // What stands before the dots must be an unchanged beginning of the original text.
    EXPECT_EQ(text.compare(0, shortened.size() - 3, shortened, 0, shortened.size() - 3), 0);
    EXPECT_LE(UIWindow::GetTextWidth(shortened.c_str(), 0, 0, 12), full / 2);
    // One character is kept even at a width of 1, so here the result is wider than asked.
    EXPECT_EQ(UIWindow::EllipsizeWide(text, 1, 0, 12, false), "a...") << "fewer than two units left";
    const std::string korean = kGa + kNa + kGa + kNa + kGa + kNa;
    const std::string cut =
        UIWindow::EllipsizeWide(korean, UIWindow::GetTextWidth(korean.c_str(), 0, 0, 12) - 1, 0, 12, false);
    // Whole pairs give an even number of bytes and the three dots make it odd; half a character
    // would make the size even.
    EXPECT_EQ(cut.size() % 2, 1u) << "whole double-byte characters and \"...\": " << cut;
}

} // namespace
