/*
 * Checks how link tags are parsed into records of offset, display text and info. Offsets count
 * displayed characters, so tags and info text take no room. The parsers append to the vector they
 * are given, so a test clears it between inputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_harness.h"
#include "ui/framework/text_links.h"

namespace {

class TextLinksTest : public testsupport::UITest {};

TEST_F(TextLinksTest, ANaviLinkRecordsItsDisplayOffsetTextAndInfo) {
    std::vector<STextLink> links;
    ParseNaviLinks("Go to <NAVI>harbor<INFO>harbor,120,80</INFO></NAVI> now", links);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].offset, 6);
    EXPECT_EQ(links[0].display, "harbor");
    EXPECT_EQ(links[0].info, "harbor,120,80");
}

TEST_F(TextLinksTest, OffsetsCountOnlyWhatIsDisplayed) {
    std::vector<STextLink> links;
    ParseUrlLinks("a<INFO>skip</INFO>b <URL>one</URL> c<INFO>x</INFO> <URL>two<INFO>i</INFO></URL>", links);
    ASSERT_EQ(links.size(), 2u);
    // "ab " comes first: the tags and "skip" are not counted.
    EXPECT_EQ(links[0].offset, 3);
    EXPECT_EQ(links[0].display, "one");
    EXPECT_EQ(links[0].info, "");
    EXPECT_EQ(links[1].offset, 9) << "\"ab one c \" precede it";
    EXPECT_EQ(links[1].display, "two");
    EXPECT_EQ(links[1].info, "i");
}

TEST_F(TextLinksTest, AnUnclosedLinkEndsTheParseWithoutLooping) {
    std::vector<STextLink> links;
    ParseNaviLinks("<NAVI>first</NAVI> and <NAVI>open", links);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].display, "first");
    links.clear();
    // Info without its closing tag ends where the link ends.
    ParseNaviLinks("<NAVI>x<INFO>unclosed info</NAVI>", links);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].info, "unclosed info");
    links.clear();
    ParseLinks("no links", "<NAVI>", "</NAVI>", links);
    // A null tag adds no link, just like text without links.
    ParseLinks("<NAVI>x</NAVI>", nullptr, "</NAVI>", links);
    EXPECT_TRUE(links.empty());
}

} // namespace
