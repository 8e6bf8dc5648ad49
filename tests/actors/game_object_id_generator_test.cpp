/*
 * Pins down the serials a CGameObjectIDGenerator hands out: the first is one above the start
 * value, each later one adds one, and the full 64-bit width is kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/game_object_id_generator.h"

namespace {

TEST(GameObjectIdGenerator, SerialsStartAtOneAndGrowByOne) {
    CGameObjectIDGenerator generator;
    std::vector<std::uint64_t> serials;
    for (int i = 0; i < 4; ++i) {
        serials.push_back(generator.Next());
    }
    EXPECT_EQ(serials, (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST(GameObjectIdGenerator, SerialsCarryIntoTheHigh32Bits) {
    CGameObjectIDGenerator generator(0xFFFFFFFEull);
    EXPECT_EQ(generator.Next(), 0xFFFFFFFFull);
    EXPECT_EQ(generator.Next(), 0x100000000ull);
    EXPECT_EQ(generator.Next(), 0x100000001ull);
}

TEST(GameObjectIdGenerator, TheProgramsGeneratorIsNeverReset) {
    // Other code may have drawn from this shared generator already, so the test compares two draws
    // instead of expecting 1.
    const std::uint64_t first = g_gameObjectIDGenerator.Next();
    EXPECT_GE(first, 1u);
    EXPECT_EQ(g_gameObjectIDGenerator.Next(), first + 1);
}

} // namespace
