// The one-script name rule and the vending commission rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gamedata/russia_helper.h"
#include "gamedata/vending_commission.h"

namespace {

// "Анна" and "Б" in code page 1251.
const std::string kAnna = "\xC0\xED\xED\xE0";
// A hex escape takes in the hex digits that follow it, so these strings are joined to other text
// with + and not written as one literal.
const std::string kBe = "\xC1";

// Latin letters add 1, Cyrillic letters 2 and other bytes 3, each kind once, while digits add
// nothing: "A" + kBe + "!" gives 1 + 2 + 3 = 6. A sum of 3 has two readings, Latin with Cyrillic
// or other bytes alone.
TEST(RussiaHelper, ClassifyScriptAddsOneFlagPerKindOfByte) {
    struct Case {
        std::string text;
        int mixture;
    };
    const Case cases[] = {
        {"", 0},
        {"12345", 0},
        {"Anna77", 1},
        {kAnna, 2},
        {"Anna" + kAnna, 3},
        {"_-", 3},
        {"Anna_", 4},
        {kAnna + " 7", 5},
        {"A" + kBe + "!", 6},
        {"\xA8\xB8", 2},                 // both forms of YO
        {"\x80\xA7\xA9\xB7\xB9\xBF", 3}, // the bytes around them are not letters
        {std::string("Ann\0a", 5), 4},   // a zero byte is another byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRussiaHelper::ClassifyScript(c.text), c.mixture) << c.text;
    }
}

// The accepted names have mixture 1 or 2. Digits alone sum to 0 like the empty name, and the space
// in "Anna Bell" makes 1 + 3 = 4.
TEST(RussiaHelper, OnlyOneScriptWithOrWithoutDigitsIsSingleScript) {
    EXPECT_TRUE(CRussiaHelper::IsSingleScript("Anna77"));
    EXPECT_TRUE(CRussiaHelper::IsSingleScript(kAnna));
    EXPECT_TRUE(CRussiaHelper::IsSingleScript(kAnna + "2000"));
    EXPECT_FALSE(CRussiaHelper::IsSingleScript("Anna" + kAnna));
    EXPECT_FALSE(CRussiaHelper::IsSingleScript("12345"));
    EXPECT_FALSE(CRussiaHelper::IsSingleScript("Anna Bell"));
    EXPECT_FALSE(CRussiaHelper::IsSingleScript("Anna-Bell"));
    EXPECT_FALSE(CRussiaHelper::IsSingleScript(""));
}

// The limit is exclusive: 10,000,000 still costs nothing and 10,000,001 costs 5. The last price
// does not fit in 32 bits.
TEST(VendingCommission, FivePercentAboveTenMillion) {
    const std::pair<std::int64_t, int> cases[] = {
        {-20000000, 0}, {0, 0}, {10000000, 0}, {10000001, 5}, {INT64_C(5000000000), 5},
    };
    for (const auto& [price, rate] : cases) {
        EXPECT_EQ(CheckPriceLimit(price), rate) << price;
    }
}

} // namespace
