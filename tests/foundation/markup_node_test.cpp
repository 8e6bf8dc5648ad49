/*
 * Checks how CMarkupNode turns tagged text into a tree of named elements, and what lookups and
 * inner text return on that tree. The fixture holds one node that stands above the top-level
 * elements; Parse fills it and the tests walk down from there with FindChild, FirstChild and
 * FindSibling. The entity cases use a parameterized suite that builds its own node. Malformed
 * markup is covered as well and still parses with success here; the false results come from texts
 * that hold no element.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "foundation/markup_node.h"

namespace {

class MarkupNodeTest : public ::testing::Test {
protected:
    // Hands over a begin pointer and a one-past-the-end pointer, so the length comes from the
    // string's size and not from a terminator.
    bool Parse(const std::string& text) { return m_doc.Parse(text.data(), text.data() + text.size()); }
    CMarkupNode& Doc() { return m_doc; }

private:
    CMarkupNode m_doc;
};

TEST_F(MarkupNodeTest, RepeatedChildrenAreFoundInDocumentOrder) {
    ASSERT_TRUE(Parse("<a><b>1</b><c>x</c><b>2</b></a>"));
    CMarkupNode* a = Doc().FindChild("a");
    ASSERT_NE(a, nullptr);
    CMarkupNode* first = a->FindChild("b");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetInnerText(), "1");
    // The search starts after the node it is called on and passes over c. From the last b it gives
    // null and does not wrap round to the first.
    CMarkupNode* second = first->FindSibling("b");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetInnerText(), "2");
    EXPECT_EQ(second->FindSibling("b"), nullptr);
    EXPECT_EQ(a->FindChild("missing"), nullptr);
    EXPECT_EQ(a->FindChild("B"), nullptr); // names compare case-sensitively
    EXPECT_STREQ(a->FirstChild()->GetName(), "b");
}

TEST_F(MarkupNodeTest, InnerTextSkipsChildrenAndLineBreaks) {
    ASSERT_TRUE(Parse("<a>x<b>y<c>deep</c></b>z\r\nw</a>"));
    CMarkupNode* a = Doc().FindChild("a");
    // Only text directly inside a counts: x before the child, then z and w after it, with the line
    // break dropped, which gives "xzw".
    EXPECT_EQ(a->GetInnerText(), "xzw");
    EXPECT_EQ(a->FindChild("b")->GetInnerText(), "y");
    EXPECT_EQ(a->FindChild("b")->FindChild("c")->GetInnerText(), "deep");
    EXPECT_EQ(a->FindChild("c"), nullptr); // a grandchild is not a child
}

struct EntityCase {
    const char* document;
    const char* element;
    const char* text;
};

// GoogleTest finds this overload through the namespace of EntityCase, so it has to stay beside the
// struct. A failing case then shows its document and not the raw bytes of three pointers.
void PrintTo(const EntityCase& c, std::ostream* os) { *os << c.document; }

class MarkupEntities : public ::testing::TestWithParam<EntityCase> {};

TEST_P(MarkupEntities, DecodeOrKeep) {
    const EntityCase& c = GetParam();
    std::string text = c.document;
    CMarkupNode doc;
    ASSERT_TRUE(doc.Parse(text.data(), text.data() + text.size()));
    CMarkupNode* root = doc.FindChild("r");
    ASSERT_NE(root, nullptr);
    CMarkupNode* element = root->FindChild(c.element);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetInnerText(), c.text);
}

// An entity is known by its first letters and swallowed up to the semicolon: &ltx; becomes < and
// &ampersand; becomes &. Both &quot; and &nbsp; vanish, so the fourth case leaves "abc". A lone &
// stays as written. The text of registrationweb is left undecoded, so even &amp; survives there.
INSTANTIATE_TEST_SUITE_P(Texts, MarkupEntities,
                         ::testing::Values(EntityCase{"<r><desc>1 &lt; 2</desc></r>", "desc", "1 < 2"},
                                           EntityCase{"<r><desc>a &gt; b &amp; c</desc></r>", "desc", "a > b & c"},
                                           EntityCase{"<r><desc>a&ltx;b&ampersand;c</desc></r>", "desc", "a<b&c"},
                                           EntityCase{"<r><desc>a&quot;b&nbsp;c</desc></r>", "desc", "abc"},
                                           EntityCase{
                                               "<r><registrationweb>http://x.example/j?a=1&b=2</registrationweb></r>",
                                               "registrationweb", "http://x.example/j?a=1&b=2"},
                                           EntityCase{"<r><registrationweb>http://x/?a=1&amp;b=2</registrationweb></r>",
                                                      "registrationweb", "http://x/?a=1&amp;b=2"},
                                           EntityCase{"<r><desc>Q & A</desc></r>", "desc", "Q & A"}));

// Each "/>" must return the parser to r. If flag stayed open, v would become its child and the
// lookup of v under r would give null. The space in "<other />" is not part of the name.
TEST_F(MarkupNodeTest, SelfClosingElementsHaveNoTextAndDoNotSwallowSiblings) {
    ASSERT_TRUE(Parse("<r><flag/><other /><v>1</v></r>"));
    CMarkupNode* r = Doc().FindChild("r");
    ASSERT_NE(r->FindChild("flag"), nullptr);
    ASSERT_NE(r->FindChild("other"), nullptr);
    EXPECT_EQ(r->FindChild("flag")->GetInnerText(), "");
    EXPECT_EQ(r->FindChild("flag")->FirstChild(), nullptr);
    EXPECT_EQ(r->FindChild("v")->GetInnerText(), "1");
    EXPECT_EQ(r->GetInnerText(), "");
}

TEST_F(MarkupNodeTest, StrayClosingTagIsSkippedAndEndsTheText) {
    ASSERT_TRUE(Parse("<a>1</x>2</a><b>3</b>"));
    // Text collection stops at the first closing tag even when its name does not match, so the 2
    // after </x> is lost. The element b still lands beside a at the top level.
    EXPECT_EQ(Doc().FindChild("a")->GetInnerText(), "1");
    ASSERT_NE(Doc().FindChild("b"), nullptr);
    EXPECT_EQ(Doc().FindChild("b")->GetInnerText(), "3");
}

TEST_F(MarkupNodeTest, UnterminatedElementRunsToTheEndOfTheText) {
    ASSERT_TRUE(Parse("<a><b>t</a><c/>tail"));
    CMarkupNode* a = Doc().FindChild("a");
    ASSERT_NE(a, nullptr);
    CMarkupNode* b = a->FindChild("b");
    ASSERT_NE(b, nullptr);
    // The stray </a> ends the text of b as well, so "tail" does not show up in it.
    EXPECT_EQ(b->GetInnerText(), "t");
    // b never closed, so the stray </a> is skipped and c becomes b's child.
    EXPECT_NE(b->FindChild("c"), nullptr);
    EXPECT_EQ(a->FindChild("c"), nullptr);
    EXPECT_EQ(a->FindSibling("c"), nullptr);
}

TEST_F(MarkupNodeTest, UnterminatedStartTagAtTheEnd) {
    ASSERT_TRUE(Parse("<a>text<b"));
    CMarkupNode* a = Doc().FindChild("a");
    ASSERT_NE(a, nullptr);
    // A start tag cut off by the end of the input still makes a node, and it ends the text of a
    // before the "<".
    EXPECT_NE(a->FindChild("b"), nullptr);
    EXPECT_EQ(a->GetInnerText(), "text");
}

TEST_F(MarkupNodeTest, ProcessingInstructionsAndCommentsAreSkipped) {
    ASSERT_TRUE(Parse("<?xml version=\"1.0\"?>\r\n<!-- note --><!DOCTYPE x><root>v</root>"));
    // With root as the very first child, the declaration, the comment, the doctype and the line
    // break between them have left no nodes behind.
    ASSERT_EQ(Doc().FirstChild(), Doc().FindChild("root"));
    EXPECT_EQ(Doc().FindChild("root")->GetInnerText(), "v");
    EXPECT_EQ(Doc().FindChild("root")->NextSibling(), nullptr);
}

TEST_F(MarkupNodeTest, CommentEndsAtItsFirstGreaterThan) {
    ASSERT_TRUE(Parse("<!-- a > <fake>b</fake> --><r/>"));
    // Skipping stops at the > after "a ", so <fake> is parsed as an ordinary element and the later
    // "-->" is loose text.
    EXPECT_NE(Doc().FindChild("fake"), nullptr);
    EXPECT_NE(Doc().FindChild("r"), nullptr);
}

TEST_F(MarkupNodeTest, AttributesAreNotReadAndShowAsText) {
    ASSERT_TRUE(Parse("<a x=\"1\">t</a>"));
    CMarkupNode* a = Doc().FindChild("a");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetName(), "a");
    // The name ends at the space. Everything from there to the closing tag counts as text,
    // including the > of the start tag.
    EXPECT_EQ(a->GetInnerText(), "x=\"1\">t");
}

TEST_F(MarkupNodeTest, TextWithoutElementsFindsNothing) {
    EXPECT_FALSE(Parse("just text & more"));
    EXPECT_EQ(Doc().FirstChild(), nullptr);
    EXPECT_FALSE(Parse(""));
    // A null range is accepted and treated like an empty one.
    EXPECT_FALSE(Doc().Parse(nullptr, nullptr));
}

TEST_F(MarkupNodeTest, ParsingAgainReleasesTheFirstTree) {
    ASSERT_TRUE(Parse("<old>1</old>"));
    const char* second = "<new>2</new>";
    // The end pointer lies 12 characters on, the length of "<new>2</new>" (5 + 1 + 6).
    ASSERT_TRUE(Doc().SetRawText(second, second + 12));
    EXPECT_EQ(Doc().FindChild("old"), nullptr);
    ASSERT_NE(Doc().FindChild("new"), nullptr);
    EXPECT_EQ(Doc().FindChild("new")->GetInnerText(), "2");
}

TEST_F(MarkupNodeTest, ParsingWorksOnItsOwnCopy) {
    std::string text = "<a>1</a>";
    ASSERT_TRUE(Parse(text));
    // Overwrites the caller's characters after parsing. Nodes that pointed into this string would
    // now read z.
    text.assign(text.size(), 'z');
    EXPECT_EQ(Doc().FindChild("a")->GetInnerText(), "1");
    EXPECT_EQ(text, "zzzzzzzz");
}

TEST_F(MarkupNodeTest, ReleaseClearsTheTree) {
    ASSERT_TRUE(Parse("<a>1</a>"));
    Doc().Release();
    EXPECT_EQ(Doc().FirstChild(), nullptr);
}

TEST_F(MarkupNodeTest, DeepNestingAndLongSiblingListsAreHandled) {
    // Large enough that one stack frame per level, in parsing or in release, would risk running
    // out of stack.
    const int count = 200000;
    std::string deep;
    for (int i = 0; i < count; ++i) {
        deep += "<n>";
    }
    deep += "x";
    ASSERT_TRUE(Parse(deep));
    CMarkupNode* node = Doc().FindChild("n");
    int depth = 0;
    while (node->FirstChild() != nullptr) {
        node = node->FirstChild();
        ++depth;
    }
    // The outermost n is depth 0, so the innermost lies 199999 steps below it.
    EXPECT_EQ(depth, count - 1);
    EXPECT_EQ(node->GetInnerText(), "x");

    std::string wide;
    for (int i = 0; i < count; ++i) {
        wide += "<s/>";
    }
    ASSERT_TRUE(Parse(wide)); // the deep tree is released without recursion
    int siblings = 1;
    // The first s is already counted by the starting value 1, and the loop condition itself moves
    // on to the next one.
    for (CMarkupNode* s = Doc().FindChild("s"); (s = s->FindSibling("s")) != nullptr;) {
        ++siblings;
    }
    EXPECT_EQ(siblings, count);
}

} // namespace
