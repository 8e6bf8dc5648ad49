/*
 * Checks two rules that hang on g_clientInfo.ServiceType: the byte substitution of UnscrambleText
 * and the id list of IsSpecialActorId. The service type is global, so the fixture resets it before
 * and after each test, and a test sets another value only once it has checked the behaviour that
 * the reset gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "locale/client_info.h"
#include "locale/service_type_rules.h"

namespace {

class ServiceTypeRules : public ::testing::Test {
protected:
    void SetUp() override { ResetClientInfo(); }
    void TearDown() override { ResetClientInfo(); }
};

TEST_F(ServiceTypeRules, UnscrambleMapsLettersAndTheB0RowOnlyForServiceZero) {
    std::string all;
    // Starts at 1, so byte c lies at index c - 1 in both strings; 'A' (65) is at index 64.
    for (int c = 1; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    std::string text = all;
    UnscrambleText(text);
    for (int c = 1; c < 256; ++c) {
        unsigned char before = static_cast<unsigned char>(all[c - 1]);
        unsigned char after = static_cast<unsigned char>(text[c - 1]);
        bool substituted =
            (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z') || (before >= 0xB0 && before <= 0xBF);
        EXPECT_EQ(before != after, substituted) << "byte " << c;
    }
    // Its own inverse, and a permutation: the stored keys come from the same table.
    std::string twice = text;
    UnscrambleText(twice);
    EXPECT_EQ(twice, all);
    std::string sorted = text;
    std::sort(sorted.begin(), sorted.end());
    std::string expected = all;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);

    std::string sample = "Abc\xB0";
    UnscrambleText(sample);
    EXPECT_EQ(sample, "Nop\xBF");

    g_clientInfo.ServiceType = 1;
    std::string kept = "Abc\xB0";
    UnscrambleText(kept);
    EXPECT_EQ(kept, "Abc\xB0");
}

TEST_F(ServiceTypeRules, SpecialActorIds) {
    for (unsigned id : {2919549u, 2919550u, 2919551u, 2919552u, 2919554u}) {
        EXPECT_TRUE(IsSpecialActorId(id)) << id;
    }
    // 2919553 is a gap in the list, so a plain range check from 2919549 to 2919554 would fail
    // here.
    for (unsigned id : {2919548u, 2919553u, 2919555u, 0u, 110000u}) {
        EXPECT_FALSE(IsSpecialActorId(id)) << id;
    }
    g_clientInfo.ServiceType = 4;
    EXPECT_FALSE(IsSpecialActorId(2919549u));
}

} // namespace
