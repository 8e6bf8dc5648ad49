#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/win32/char_step.h"
#include "platform/win32/code_page.h"

namespace {

// Character starts found by stepping forward through the whole text.
std::vector<int> ForwardStops(WORD codePage, const std::string& text) {
    std::vector<int> stops;
    const char* start = text.c_str();
    const char* p = start;
    while (*p != '\0') {
        p = CharNextExA(codePage, p, 0);
        stops.push_back(static_cast<int>(p - start));
    }
    return stops;
}

std::vector<int> BackwardStops(WORD codePage, const std::string& text) {
    std::vector<int> stops;
    const char* start = text.c_str();
    const char* p = start + text.size();
    while (p > start) {
        p = CharPrevExA(codePage, start, p, 0);
        stops.push_back(static_cast<int>(p - start));
    }
    return stops;
}

struct StepCase {
    WORD codePage;
    std::string text;
    std::vector<int> forward;
    std::vector<int> backward;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "cp" << c.codePage << "_" << c.text.size() << "bytes"; }

class CharStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(CharStep, ForwardAndBackward) {
    const StepCase& c = GetParam();
    EXPECT_EQ(ForwardStops(c.codePage, c.text), c.forward);
    EXPECT_EQ(BackwardStops(c.codePage, c.text), c.backward);
}

INSTANTIATE_TEST_SUITE_P(CodePages, CharStep,
                         ::testing::Values(
                             // 949: a, 한 (C7 D1), b, a trail byte in the ASCII letter range (81 41)
                             StepCase{949,
                                      "a\xC7\xD1"
                                      "b\x81\x41",
                                      {1, 3, 4, 6},
                                      {4, 3, 1, 0}},
                             // 932: single-byte katakana (B1) is not a lead byte; 日 is 93 FA
                             StepCase{932,
                                      "\xB1\x93\xFA"
                                      "c",
                                      {1, 3, 4},
                                      {3, 1, 0}},
                             // 950: a trail byte that looks like a backslash (A5 5C)
                             StepCase{950, "\xA5\x5C\\", {2, 3}, {2, 0}},
                             // 1252 has no lead bytes
                             StepCase{1252, "\xC7\xD1", {1, 2}, {1, 0}},
                             // a lead byte right before the end counts alone
                             StepCase{949, "a\xC7", {1, 2}, {1, 0}}));

TEST(CharStepEdges, StopsAtTheTerminatorAndTheStart) {
    const char* text = "ab";
    EXPECT_EQ(CharNextExA(949, text + 2, 0), text + 2);
    EXPECT_EQ(CharPrevExA(949, text, text, 0), text);
    EXPECT_EQ(CharPrevExA(949, text + 1, text, 0), text + 1); // current before start
    EXPECT_EQ(CharNextExA(949, nullptr, 0), nullptr);
}

TEST(CharStepEdges, CodePageZeroFollowsTheServiceCodePage) {
    const std::string text = "\x93\xFA";
    platform::SetServiceCodePage(932);
    EXPECT_EQ(CharNextExA(0, text.c_str(), 0), text.c_str() + 2);
    platform::SetServiceCodePage(1252);
    EXPECT_EQ(CharNextExA(0, text.c_str(), 0), text.c_str() + 1);
    platform::SetServiceCodePage(949);
}

} // namespace
