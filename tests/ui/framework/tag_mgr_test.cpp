/*
 * Pins down how CTagMgr reads and rewrites tags in text: base 62 numbers, place links, and message
 * references with arguments. The conversions are static and need no instance; the message tests
 * first write a table through the fixture, since expansion looks texts up by number. Many cases
 * cover malformed input, where the answer is usually the text as it came in. Limits on piece
 * length and on the number of expansions keep hostile or circular texts finite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "locale/msg_str.h"
#include "support/ui_harness.h"
#include "ui/framework/tag_mgr.h"

namespace {

// A message table with these texts (the others empty).
class TagMgrTest : public testsupport::UITest {
protected:
    // A message's number is its line index in the file, so gaps must be written as empty lines.
    // With only {1, "%s!"} the file holds "#" and then "%s!#".
    void LoadMessages(const std::vector<std::pair<int, std::string>>& texts) {
        std::vector<std::string> lines;
        for (const auto& [id, text] : texts) {
            // Grows only when the number lies past the end, so the pairs may come in any order.
            if (lines.size() <= static_cast<std::size_t>(id)) {
                lines.resize(static_cast<std::size_t>(id) + 1);
            }
            lines[static_cast<std::size_t>(id)] = text;
        }
        std::string table;
        for (const std::string& line : lines) {
            table += line + "#\r\n";
        }
        // The file has to exist before the load, which then makes the texts available to the
        // expansion calls.
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }
};

TEST(TagMgrBase62, EncodesAtLeastTwoDigitsAndDecodesBack) {
    // Digits run 0-9, a-z, A-Z: 1000 is 16 * 62 + 8, written "g8". 3843 is 61 * 62 + 61, the last
    // value that fits two digits.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "00"}, {5, "05"}, {61, "0Z"}, {62, "10"}, {1000, "g8"}, {3843, "ZZ"}, {3844, "100"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CTagMgr::EncodeBase62(value), text) << value;
        EXPECT_EQ(CTagMgr::DecodeBase62(text), static_cast<std::int32_t>(value)) << text;
    }
    EXPECT_EQ(CTagMgr::EncodeBase62(4294967295u), "4GFfc3");
    // All 32 bits set reads as -1 once the result is taken as a signed number.
    EXPECT_EQ(CTagMgr::DecodeBase62("4GFfc3"), -1) << "the whole 32 bits, read back in unsigned arithmetic";
    EXPECT_EQ(CTagMgr::DecodeBase62("1-0"), 62 * 62) << "a stray character keeps its place and adds nothing";
    // 62 to the sixth is 56800235584; taking away 13 times 4294967296 leaves 965660736.
    EXPECT_EQ(CTagMgr::DecodeBase62("1000000"), 965660736) << "62 to the sixth, wrapped to 32 bits";
    EXPECT_EQ(CTagMgr::DecodeBase62(""), 0);
}

TEST(TagMgrNaviLink, ParsesTheNameAndTheFourCoordinateCharacters) {
    std::string name;
    int x = -1;
    int y = -1;
    // The last four characters before the closing tag are two base 62 pairs, "0a" for 10 and "0b"
    // for 11; what precedes them is the name.
    EXPECT_TRUE(CTagMgr::ParseNaviLink("go <NAVIL>harbor0a0b</NAVIL> now", name, x, y));
    EXPECT_EQ(name, "harbor");
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 11);

    EXPECT_EQ(CTagMgr::FormatNaviLink("<NAVIL>harbor0a0b</NAVIL>", true), "<harbor 10,11>");
    EXPECT_EQ(CTagMgr::FormatNaviLink("<NAVIL>harbor0a0b</NAVIL>", false), "harbor 10,11");
    // "g8" decodes to 1000, and the position is dropped only when both coordinates have that
    // value.
    EXPECT_EQ(CTagMgr::FormatNaviLink("<NAVIL>harborg8g8</NAVIL>", true), "<harbor>") << "1000 names no position";
    EXPECT_EQ(CTagMgr::FormatNaviLink("<NAVIL>harborg8g8</NAVIL>", false), "harbor");
    EXPECT_EQ(CTagMgr::FormatNaviLink("<NAVIL>harbor0ag8</NAVIL>", true), "<harbor 10,1000>") << "only one is 1000";
}

TEST(TagMgrNaviLink, MissingOrShortLinksChangeNothing) {
    struct Case {
        const char* text;
        bool answer;
        const char* why;
    };
    const Case cases[] = {
        {"<NAVIL>harbor0a0b", true, "no closing tag: nothing to read, not a failure"},
        {"plain words", true, "no link at all"},
        {"0a</NAVIL>", false, "fewer than four characters before the closing tag"},
        {"</NAVIL>", false, "the closing tag at the very start"},
    };
    for (const Case& c : cases) {
        // Recognisable start values show that neither outcome in the table writes to the outputs.
        std::string name = "kept";
        int x = 7;
        int y = 8;
        EXPECT_EQ(CTagMgr::ParseNaviLink(c.text, name, x, y), c.answer) << c.why;
        EXPECT_EQ(name, "kept") << c.why;
        EXPECT_EQ(x, 7) << c.why;
        EXPECT_EQ(y, 8) << c.why;
    }
    std::string name;
    int x = 0;
    int y = 0;
    EXPECT_FALSE(CTagMgr::ParseNaviLink("<NAVIL>0a0b</NAVIL>", name, x, y)) << "a link without a name";
    // Here the call fails but has already stored the coordinates, so a false answer does not
    // promise untouched outputs.
    EXPECT_EQ(x, 10);
    name.clear();
    EXPECT_TRUE(CTagMgr::ParseNaviLink("<NAVIL>harbor", name, x, y)) << "without a closing tag, even with no name";
    EXPECT_EQ(name, "");
}

TEST(TagMgrNaviLink, TranslateAndExtractWorkOnTheFirstLink) {
    EXPECT_EQ(CTagMgr::TranslateTags("meet at <NAVIL>harbor0a0b</NAVIL> soon <NAVIL>gate0101</NAVIL>"),
              "meet at <harbor 10,11> soon <NAVIL>gate0101</NAVIL>");
    EXPECT_EQ(CTagMgr::TranslateTags("open <NAVIL>harbor0a0b only"), "open <NAVIL>harbor0a0b only");
    // A closing tag ahead of the opening one does not complete a link.
    EXPECT_EQ(CTagMgr::TranslateTags("</NAVIL> before <NAVIL>x"), "</NAVIL> before <NAVIL>x");
    EXPECT_EQ(CTagMgr::TranslateTags("plain"), "plain");

    EXPECT_EQ(CTagMgr::ExtractNaviLink("a <NAVIL>b0101</NAVIL> c"), "<NAVIL>b0101</NAVIL>");
    // Without a closing tag the extract runs to the end of the text; without an opening one it is
    // the whole text.
    EXPECT_EQ(CTagMgr::ExtractNaviLink("a <NAVIL>b0101"), "<NAVIL>b0101");
    EXPECT_EQ(CTagMgr::ExtractNaviLink("no link"), "no link");
}

TEST(TagMgrTags, LinkTagsNrMarkerAndCommaLists) {
    EXPECT_TRUE(CTagMgr::HasLinkTag("only </ITEML> here"));
    EXPECT_TRUE(CTagMgr::HasLinkTag("<NAVIL>"));
    EXPECT_FALSE(CTagMgr::HasLinkTag("an <ITEM> tag"));

    const CTagMgr::NrResult stripped = CTagMgr::StripNrTag("<NR>hello <NR>");
    EXPECT_TRUE(stripped.found);
    // Only the marker at the front goes; a later one stays as text.
    EXPECT_EQ(stripped.text, "hello <NR>");
    const CTagMgr::NrResult none = CTagMgr::StripNrTag("hello");
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.text, "hello");

    std::vector<std::string> pieces = {"kept"};
    // Pieces are appended to what the vector holds. The empty piece between two commas is kept,
    // the one after a final comma is not.
    CTagMgr::SplitByComma("a,,b,", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "", "b"}));
}

TEST_F(TagMgrTest, MessageReferencesExpandWithTheirArguments) {
    LoadMessages({{7, "apples"}, {120, "%d of %s"}, {121, "%5.1f%%"}, {122, "plain"}, {123, "%s and %s"}});
    // The part before the first comma is the message number, the rest fill its conversions in
    // order. MsgStr(7) is itself looked up, giving "apples".
    EXPECT_EQ(CTagMgr::TranslateMsgTags("You have <MSG>120,3,MsgStr(7)</MSG>."), "You have 3 of apples.");
    // "%5.1f" pads 2.5 to five characters, and "%%" stays doubled.
    EXPECT_EQ(CTagMgr::ExpandMsgStr("121,2.5", 121), "  2.5%%") << "the second conversion has no argument";
    EXPECT_EQ(CTagMgr::ExpandMsgStr("122", 122), "plain");
    EXPECT_EQ(CTagMgr::ExpandMsgStr("123,one", 123), "one and %s") << "a left-over conversion stays";
    EXPECT_EQ(CTagMgr::TranslateMsgTags("<MSG>122</MSG>+<MSG>123,a,b</MSG>"), "plain+a and b");
    EXPECT_EQ(CTagMgr::TranslateMsgTags("<MSG>122</MSG> then <MSG>123"), "<MSG>122</MSG> then <MSG>123")
        << "an open reference drops the earlier replacements";
    EXPECT_EQ(CTagMgr::TranslateMsgTags("nothing"), "nothing");
}

TEST_F(TagMgrTest, OutsideArgumentsNeverActAsFormatsAndPiecesAreBounded) {
    LoadMessages({{1, "%s!"}, {2, "%d"}, {3, "%n%s"}, {4, "<MSG>4</MSG>"}, {5, "%300s|"}});
    EXPECT_EQ(CTagMgr::ExpandMsgStr("1,%s%s%n%x", 1), "%s%s%n%x!") << "the argument is text, not a format";
    EXPECT_EQ(CTagMgr::ExpandMsgStr("2,12abc", 2), "12");
    // "%n" uses up the argument x and yields nothing, which leaves "%s" without one, so it stays
    // as written.
    EXPECT_EQ(CTagMgr::ExpandMsgStr("3,x", 3), "%s") << "an unknown conversion gives an empty piece";
    // Each expansion gives back the same reference, so the result is the same wherever the
    // expansion stops.
    EXPECT_EQ(CTagMgr::TranslateMsgTags("a<MSG>4</MSG>b"), "a<MSG>4</MSG>b") << "a message naming itself ends";
    const std::string wide = CTagMgr::ExpandMsgStr("5,x", 5);
    // The padded text would be 300 bytes long; the cut applies to this piece alone, so the bar
    // after it survives.
    EXPECT_EQ(wide.size(), 163u + 1u) << "a formatted piece keeps 163 bytes; the rest follows";
    EXPECT_EQ(wide.back(), '|');
}

TEST_F(TagMgrTest, ReferencesInsideInsertedTextsAreExpandedToo) {
    LoadMessages(
        {{1, "A"}, {12, "<MSG>1</MSG>"}, {13, "[<MSG>12</MSG>|<MSG>14,x</MSG>]"}, {14, "%s!"}, {15, "<MSG>1"}});
    EXPECT_EQ(CTagMgr::TranslateMsgTags("<MSG>12</MSG>"), "A");
    EXPECT_EQ(CTagMgr::TranslateMsgTags("<MSG>13</MSG>.<MSG>1</MSG>"), "[A|x!].A");
    // Message 15 inserts an opening tag with no partner, so the whole result is discarded, as with
    // an open reference in the input.
    EXPECT_EQ(CTagMgr::TranslateMsgTags("a<MSG>15</MSG>b"), "a<MSG>15</MSG>b")
        << "an inserted reference without its closing tag gives back the text as passed in";
}

TEST_F(TagMgrTest, AMessageThatMultipliesItselfStopsAfterTheCap) {
    LoadMessages({{4, "x<MSG>4</MSG><MSG>4</MSG>"}});
    const std::string out = CTagMgr::TranslateMsgTags("<MSG>4</MSG>");
    // 64 expansions, each adding one "x" and one more reference.
    EXPECT_EQ(std::count(out.begin(), out.end(), 'x'), 64);
    // One reference becomes two each time, so 65 are still unexpanded when the cap is reached.
    EXPECT_NE(out.find("<MSG>4</MSG>"), std::string::npos);
}

TEST(TagMgrInstance, OneInstanceAtATime) {
    ASSERT_TRUE(CTagMgr::CreateInstance());
    CTagMgr* first = CTagMgr::GetInstance();
    EXPECT_TRUE(first->IsOk());
    EXPECT_FALSE(CTagMgr::CreateInstance());
    EXPECT_EQ(CTagMgr::GetInstance(), first);
    // Released at the end so that no instance is left for other tests.
    CTagMgr::Release();
    EXPECT_EQ(CTagMgr::GetInstance(), nullptr);
}

} // namespace
