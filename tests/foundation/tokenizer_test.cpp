/*
 * Checks how CTokenizer splits a line into tokens and what its index operator does outside the
 * range. One tokenizer is reused for the whole table, so a Split must also discard the tokens of
 * the line before. Message boxes are recorded so that the error report can be read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/tokenizer.h"
#include "support/message_box_recorder.h"

namespace {

struct SplitCase {
    std::string line;
    std::vector<std::string> tokens;
};

TEST(Tokenizer, SplitsWordsQuotesAndComments) {
    // Text directly before a comment or a quote is lost: word//comment gives nothing and x"quoted"
    // gives "quoted". An empty line still gives one empty token.
    const SplitCase cases[] = {
        {"one two  three", {"one", "two", "three"}},
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"word //comment", {"word"}},
        {"word//comment", {}},
        {"\"\" word", {"", "word"}},
        {"//all comment", {}},
        {"  lead\ttab", {"lead", "tab"}},
        {"trail ", {"trail"}},
        {"", {""}},
        {"x\"quoted\"", {"quoted"}},
        {"\"open quote", {"open quote"}},
        {"a/b c", {"a/b", "c"}},
        {std::string("\xC7\xD1 \xB1\xDB"), {std::string("\xC7\xD1"), std::string("\xB1\xDB")}},
        {"line\r", {"line"}},
    };
    CTokenizer tokenizer;
    for (const SplitCase& c : cases) {
        tokenizer.Split(c.line);
        EXPECT_EQ(tokenizer.GetTokens(), c.tokens) << c.line;
        EXPECT_EQ(tokenizer.GetCount(), c.tokens.size());
    }
}

TEST(Tokenizer, IndexOutOfRangeShowsTheLineAndGivesAnEmptyToken) {
    testsupport::MessageBoxRecorder boxes;
    CTokenizer tokenizer;
    tokenizer.Split("a b");
    EXPECT_EQ(tokenizer[1], "b");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(tokenizer[2], "");
    EXPECT_EQ(tokenizer[-1], "");
    // Two bad reads with three boxes each: the error text, then one box per token of the line.
    ASSERT_EQ(boxes.Boxes().size(), 6u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error in CTokenizer :: operator []");
    EXPECT_EQ(boxes.Boxes()[1].text, "a");
    EXPECT_EQ(boxes.Boxes()[2].text, "b");
}

} // namespace
