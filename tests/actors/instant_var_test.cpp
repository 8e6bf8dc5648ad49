/*
 * Checks that CInstantVar keeps one 64-bit value per integer key, negative keys included, until
 * the key is erased or the store cleared.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "actors/instant_var.h"

namespace {

TEST(InstantVar, KeysHoldFullEightByteValuesUntilCleared) {
    CInstantVar vars;
    EXPECT_EQ(vars.GetCount(), 0u);
    vars.Set(-5, INT64_MIN);
    vars.Set(7, 0x123456789ABCDEF0ll);
    vars.Set(7, -1); // a second store replaces the value
    // 42 matches neither stored value, so a Get that writes nothing cannot pass by chance.
    std::int64_t value = 42;
    ASSERT_TRUE(vars.Get(-5, value));
    EXPECT_EQ(value, INT64_MIN);
    ASSERT_TRUE(vars.Get(7, value));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(vars.GetCount(), 2u);

    value = 42;
    EXPECT_FALSE(vars.Get(8, value));
    EXPECT_EQ(value, 42) << "a missing key leaves the caller's value";

    vars.Erase(-5);
    EXPECT_FALSE(vars.Get(-5, value));
    vars.Clear();
    EXPECT_EQ(vars.GetCount(), 0u);
    EXPECT_FALSE(vars.Get(7, value));
}

} // namespace
