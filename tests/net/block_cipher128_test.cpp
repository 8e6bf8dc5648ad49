/*
 * Tests a 128-bit block cipher whose key schedule is held by the module itself, so Encrypt and
 * Decrypt take no key and work with the one set last. The fixture resets that shared state before
 * and after each test, and its wrappers turn the pointer interface into values that can be
 * compared. The tests set a key first, then encrypt, decrypt or compare schedules. They pin down
 * how the bit count chooses the number of key words, including counts that choose none. Fixed
 * generator seeds make each run repeat the same keys and blocks.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "net/block_cipher128.h"

namespace {

using Block = std::array<std::uint32_t, 4>;
using Schedule = std::vector<std::uint32_t>;

class BlockCipher128Test : public ::testing::Test {
protected:
    void SetUp() override { BlockCipher128Reset(); }
    void TearDown() override { BlockCipher128Reset(); }

    static Schedule SetKey(const std::vector<std::uint32_t>& key, std::uint32_t bits) {
        const std::uint32_t* schedule = BlockCipher128SetKey(key.data(), bits);
        // Copies the words out, so that a schedule kept from one call can still be compared after
        // a later call has set another key.
        return Schedule(schedule, schedule + kBlockCipher128ScheduleWords);
    }

    static Block Encrypt(const Block& in) {
        Block out{};
        BlockCipher128Encrypt(in.data(), out.data());
        return out;
    }

    static Block Decrypt(const Block& in) {
        Block out{};
        BlockCipher128Decrypt(in.data(), out.data());
        return out;
    }
};

std::vector<std::uint32_t> RandomKey(std::mt19937& rng) {
    // Eight words cover the longest key, so the same vector can be passed with any of the bit
    // counts used here.
    std::vector<std::uint32_t> key(8);
    for (auto& word : key) {
        word = rng();
    }
    return key;
}

TEST_F(BlockCipher128Test, DecryptionInvertsEncryptionForEveryKeySize) {
    std::mt19937 rng(31);
    // 32 is included because that length is accepted too: it selects the zero key, which must
    // round-trip like the others.
    for (std::uint32_t bits : {128u, 192u, 256u, 32u}) {
        for (int trial = 0; trial < 25; ++trial) {
            SetKey(RandomKey(rng), bits);
            const Block plain{static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng()),
                              static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng())};
            const Block cipher = Encrypt(plain);
            ASSERT_NE(cipher, plain);
            ASSERT_EQ(Decrypt(cipher), plain) << bits << " bits";
        }
    }
}

TEST_F(BlockCipher128Test, TheSystemsKeyLengthReadsNoKeyWordAndIsTheZeroKey) {
    std::mt19937 rng(37);
    const Schedule first = SetKey(RandomKey(rng), 32); // bytes where bits are meant
    const Block value{0x12345678, 0, 0, 0};
    const Block firstCipher = Encrypt(value);
    // A different random key under the same length: equal schedules show that no word of it was
    // used.
    const Schedule second = SetKey(RandomKey(rng), 32);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Encrypt(value), firstCipher);
    // Exactly the all-zero key, whatever the set-ups before it left behind.
    SetKey(RandomKey(rng), 256);
    const Schedule afterOther = SetKey(RandomKey(rng), 32);
    EXPECT_EQ(afterOther, first);
    EXPECT_EQ(SetKey(std::vector<std::uint32_t>(8, 0), 128), first);
    EXPECT_EQ(SetKey(std::vector<std::uint32_t>(8, 0), 256), first);
    // Values on both sides of the accepted range of 65 to 256 bits must fall back to the zero key.
    for (std::uint32_t bits : {0u, 1u, 64u, 257u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(SetKey(RandomKey(rng), bits), first) << bits;
    }
    SetKey(RandomKey(rng), 32);
    EXPECT_EQ(Encrypt(value), firstCipher);
}

TEST_F(BlockCipher128Test, KeyLengthsReadFourSixOrEightWords) {
    std::mt19937 rng(41);
    const std::vector<std::uint32_t> key = RandomKey(rng);
    struct Range {
        std::uint32_t low;
        std::uint32_t high;
        std::size_t words;
    };
    for (const Range& range : {Range{65, 128, 4}, Range{129, 192, 6}, Range{193, 256, 8}}) {
        const Schedule low = SetKey(key, range.low);
        // Both ends of a range read the same number of words, for example 65 and 128 bits both
        // read four.
        EXPECT_EQ(SetKey(key, range.high), low);
        // Words past the count are not read; the last word read matters.
        std::vector<std::uint32_t> changed = key;
        for (std::size_t i = range.words; i < changed.size(); ++i) {
            changed[i] ^= 0xDEADBEEF;
        }
        EXPECT_EQ(SetKey(changed, range.high), low);
        // For a four-word key this flips one bit of word 3, the last one that counts.
        changed[range.words - 1] ^= 1;
        EXPECT_NE(SetKey(changed, range.high), low);
    }
    // A shorter key equals the longer one padded with zero words.
    std::vector<std::uint32_t> padded = key;
    padded[4] = padded[5] = padded[6] = padded[7] = 0;
    EXPECT_EQ(SetKey(key, 128), SetKey(padded, 256));
    padded = key;
    padded[6] = padded[7] = 0;
    EXPECT_EQ(SetKey(key, 192), SetKey(padded, 256));
}

TEST_F(BlockCipher128Test, DifferentKeysGiveDifferentCiphertexts) {
    std::mt19937 rng(47);
    const Block plain{1, 2, 3, 4};
    SetKey(RandomKey(rng), 128);
    const Block a = Encrypt(plain);
    SetKey(RandomKey(rng), 128);
    const Block b = Encrypt(plain);
    EXPECT_NE(a, b);
    // One changed input bit changes about half the output bits.
    const Block flipped{1 ^ 0x80u, 2, 3, 4};
    // Still under the second key, so the result is compared with b and not with a.
    const Block c = Encrypt(flipped);
    int differing = 0;
    for (int i = 0; i < 4; ++i) {
        differing += __builtin_popcount(b[i] ^ c[i]);
    }
    // Of 128 output bits about 64 should change; the bounds leave 32 either way.
    EXPECT_GT(differing, 32);
    EXPECT_LT(differing, 96);
}

TEST_F(BlockCipher128Test, ValueFieldOfTheRequestRoundTrips) {
    SetKey(std::vector<std::uint32_t>(8, 0), 32);
    for (std::uint32_t value : {0u, 1u, 1234u, 0xFFFFFFFFu}) {
        const Block block{value, 0, 0, 0};
        const Block cipher = Encrypt(block);
        EXPECT_EQ(Decrypt(cipher), block);
    }
}

} // namespace
