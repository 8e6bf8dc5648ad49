/*
 * Checks the archive cipher from the bottom up: the DES tables and key schedule against a known
 * vector, then the single steps (one round, block decode, byte shuffle), then the whole-buffer
 * calls and the key made from an entry's name. Two of the buffer tests judge output through
 * ClassifyBlocks, which redoes each step on the source block and sees which result matches. A
 * cipher needs SetKey before its rounds or block calls are used, and KeyedCipher does that for the
 * tests that work with an entry name. The random input is seeded, so a failing case fails again
 * with the same bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/t_pak_cipher.h"

namespace {

// The standard fixes the output of mt19937, so a seed gives the same bytes on each platform. The
// cast keeps the low eight bits of every draw.
std::vector<BYTE> RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<BYTE> bytes(count);
    for (BYTE& b : bytes) {
        b = static_cast<BYTE>(rng());
    }
    return bytes;
}

// Goes the same way from name to cipher as an archive entry: MakeEntryKey fills eight bytes and
// SetKey turns them into subkeys. The key array ends with this function, so the returned cipher
// has to carry its own schedule.
CTPakCipher KeyedCipher(const char* name) {
    BYTE key[8];
    MakeEntryKey(name, key);
    CTPakCipher cipher;
    cipher.SetKey(key);
    return cipher;
}

// Full DES from the cipher's own steps: sixteen rounds with half swaps between them.
void FullDesEncrypt(const CTPakCipher& cipher, BYTE block[8]) {
    CTPakCipher::InitialPermute(block);
    for (int i = 0; i < 16; ++i) {
        CTPakCipher::Round(cipher.GetSubkeys()[i], block);
        // Round alters only the left half, so the halves must trade places before the next round
        // can work on the other one. The sixteenth round is left unswapped because DES feeds its
        // final permutation with the halves in that exchanged order.
        if (i < 15) {
            BYTE left[4];
            std::memcpy(left, block, 4);
            std::memcpy(block, block + 4, 4);
            std::memcpy(block + 4, left, 4);
        }
    }
    CTPakCipher::FinalPermute(block);
}

TEST(TPakCipher, TablesAndKeyScheduleAreDes) {
    // The published worked example: key 133457799BBCDFF1, plaintext 0123456789ABCDEF.
    const BYTE key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    BYTE block[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const BYTE expected[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
    CTPakCipher cipher;
    cipher.SetKey(key);
    // The first subkey of that example: 000110 110000 001011 101111 111111 000111 000001 110010.
    const BYTE firstSubkey[8] = {0x06 << 2, 0x30 << 2, 0x0B << 2, 0x2F << 2,
                                 0x3F << 2, 0x07 << 2, 0x01 << 2, 0x32 << 2};
    // Each six-bit group sits in the upper bits of its byte, so 000110 is 0x06 and is stored as
    // 0x06 << 2 = 0x18. Checking the subkey before the full encryption tells a schedule error from
    // a table error.
    EXPECT_EQ(0, std::memcmp(cipher.GetSubkeys()[0], firstSubkey, 8));
    FullDesEncrypt(cipher, block);
    EXPECT_EQ(0, std::memcmp(block, expected, 8));
}

TEST(TPakCipher, RoundChangesTheLeftHalfOnlyAndBlockDecodeUndoesItself) {
    CTPakCipher cipher = KeyedCipher("data\\sprite\\monster.spr");
    std::vector<BYTE> original = RandomBytes(8, 1);
    BYTE block[8];
    std::memcpy(block, original.data(), 8);
    CTPakCipher::Round(cipher.GetSubkeys()[15], block);
    // The right half is the input of the round function and has to survive, or the round could not
    // be undone.
    EXPECT_EQ(0, std::memcmp(block + 4, original.data() + 4, 4));
    EXPECT_NE(0, std::memcmp(block, original.data(), 4));

    std::memcpy(block, original.data(), 8);
    cipher.DecodeBlock(block);
    EXPECT_NE(0, std::memcmp(block, original.data(), 8));
    // Decoding twice must give the start back, so the same call serves to cipher a block and to
    // decipher it.
    cipher.DecodeBlock(block);
    EXPECT_EQ(0, std::memcmp(block, original.data(), 8));
}

TEST(TPakCipher, DigitsGiveTheCycle) {
    struct Case {
        DWORD compressedSize;
        int digits;
        DWORD cycle;
    } cases[] = {{0, 1, 1},      {9, 1, 1},       {99, 2, 1},       {100, 3, 4},       {9999, 4, 5},
                 {10000, 5, 14}, {999999, 6, 15}, {1000000, 7, 22}, {99999999, 8, 23}, {4294967295u, 10, 25}};
    // The rows follow steps in the digit count: 1 and 2 digits give 1, 3 and 4 add 1, 5 and 6 add
    // 9, and 7, 8 and 10 add 15, as in 7 + 15 = 22. Zero counts as one digit, and the largest
    // DWORD has ten.
    for (const Case& c : cases) {
        EXPECT_EQ(CTPakCipher::DigitCount(c.compressedSize), c.digits) << c.compressedSize;
        EXPECT_EQ(CTPakCipher::CycleForDigits(c.digits), c.cycle) << c.compressedSize;
    }
}

// What happened to each block: 'd' block-decoded, 'c' copied, 's' shuffled.
std::string ClassifyBlocks(const CTPakCipher& cipher, const std::vector<BYTE>& source, const std::vector<BYTE>& out) {
    std::string kinds;
    // A last block of fewer than 8 bytes is not classified, and out must be at least as long as
    // source.
    for (std::size_t b = 0; b + 8 <= source.size(); b += 8) {
        BYTE decoded[8];
        BYTE shuffled[8];
        std::memcpy(decoded, &source[b], 8);
        std::memcpy(shuffled, &source[b], 8);
        cipher.DecodeBlock(decoded);
        CTPakCipher::Shuffle(shuffled);
        // The first match wins, so a block that a shuffle happened to leave as it was would be
        // reported as 'c'.
        if (std::memcmp(&out[b], decoded, 8) == 0) {
            kinds += 'd';
        } else if (std::memcmp(&out[b], &source[b], 8) == 0) {
            kinds += 'c';
        } else if (std::memcmp(&out[b], shuffled, 8) == 0) {
            kinds += 's';
        } else {
            kinds += '?';
        }
    }
    return kinds;
}

TEST(TPakCipher, FullDecodeFollowsTheCycleAndShufflesEveryEighthThenSeventhOtherBlock) {
    CTPakCipher cipher = KeyedCipher("data\\a.bin");
    // 48 blocks leave 28 after the first 20, which is seven turns of a cycle of 4 and enough to
    // reach both shuffled blocks.
    std::vector<BYTE> source = RandomBytes(48 * 8, 2);
    std::vector<BYTE> out(source.size());
    DWORD outLength = 0;
    // d = 3 (compressed size 100..999): cycle 4.
    ASSERT_EQ(1, cipher.DecodeBlocks(source.data(), static_cast<DWORD>(source.size()), out.data(), &outLength, 3));
    EXPECT_EQ(outLength, source.size());
    // Blocks 0-19 and every fourth after; of the others (21, 22, 23, 25, ...) the
    // eighth (30) is shuffled, then every seventh (39, then 49 past this entry's end).
    EXPECT_EQ(ClassifyBlocks(cipher, source, out),
              std::string(20, 'd') + "dccc" + "dccc" + "dcsc" + "dccc" + "dccs" + "dccc" + "dccc");

    // d = 2: cycle 1, every block is decoded.
    ASSERT_EQ(1, cipher.DecodeBlocks(source.data(), static_cast<DWORD>(source.size()), out.data(), &outLength, 2));
    // With a cycle of 1 no block falls between the decoded ones, so nothing is left to copy or
    // shuffle.
    EXPECT_EQ(ClassifyBlocks(cipher, source, out), std::string(48, 'd'));
}

TEST(TPakCipher, ShuffleMovesSevenBytesAndSwapsSevenValuePairsInTheLast) {
    BYTE block[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    CTPakCipher::Shuffle(block);
    int kept = 0;
    for (int i = 0; i < 8; ++i) {
        // The last position is not counted, since the byte there can have its value changed as
        // well as its place.
        kept += (i < 7 && block[i] == 10 + i) ? 1 : 0;
    }
    EXPECT_EQ(kept, 1);
    CTPakCipher::Unshuffle(block);
    const BYTE original[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_EQ(0, std::memcmp(block, original, 8));

    // Exactly fourteen byte values change when they end in the last position.
    int swapped = 0;
    for (int value = 0; value < 256; ++value) {
        BYTE b[8] = {};
        // With all eight bytes equal, moving them about shows nothing, so a different last byte
        // can only come from the value swap. Seven pairs make the fourteen changed values expected
        // below.
        for (BYTE& x : b) {
            x = static_cast<BYTE>(value);
        }
        CTPakCipher::Shuffle(b);
        swapped += b[7] != value ? 1 : 0;
        BYTE back[8];
        std::memcpy(back, b, 8);
        CTPakCipher::Unshuffle(back);
        EXPECT_EQ(back[7], value);
    }
    EXPECT_EQ(swapped, 14);
}

TEST(TPakCipher, EncodeAndDecodeRoundTripForEveryLengthIncludingTails) {
    CTPakCipher cipher = KeyedCipher("data\\texture\\effect\\fire.str");
    // The lengths lie below, at and just above one block, then around the 160-byte head, and end
    // with long buffers with and without a tail: 1003 is 125 blocks and 3 bytes.
    for (DWORD length : {0u, 1u, 5u, 7u, 8u, 9u, 159u, 160u, 161u, 200u, 1003u, 20000u, 100003u}) {
        // These digit counts select the cycles 1, 4, 14 and 22.
        for (int digits : {1, 3, 5, 7}) {
            std::vector<BYTE> plain = RandomBytes(length, length + static_cast<unsigned>(digits));
            std::vector<BYTE> stored(length);
            std::vector<BYTE> back(length);
            DWORD outLength = 0;
            // An empty vector may return a null data pointer, and the block calls refuse null.
            // Pointing at a dummy byte keeps length 0 a test of empty input.
            BYTE dummy = 0;
            BYTE* storedPtr = length ? stored.data() : &dummy;
            BYTE* backPtr = length ? back.data() : &dummy;
            const BYTE* plainPtr = length ? plain.data() : &dummy;
            cipher.EncodeBlocks(plainPtr, length, storedPtr, &outLength, digits);
            cipher.DecodeBlocks(storedPtr, length, backPtr, &outLength, digits);
            EXPECT_EQ(outLength, length);
            EXPECT_EQ(back, plain) << "full, length " << length << " digits " << digits;
            // Below 8 bytes there is no whole block, so the stored bytes equal the plain ones.
            if (length >= 8) {
                EXPECT_NE(stored, plain);
            }
        }
        std::vector<BYTE> plain = RandomBytes(length, length);
        std::vector<BYTE> stored(length);
        std::vector<BYTE> back(length);
        DWORD outLength = 0;
        BYTE dummy = 0;
        cipher.EncodeHead(length ? plain.data() : &dummy, length, length ? stored.data() : &dummy, &outLength);
        cipher.DecodeHead(length ? stored.data() : &dummy, length, length ? back.data() : &dummy, &outLength);
        EXPECT_EQ(back, plain) << "head, length " << length;
    }
}

TEST(TPakCipher, OnlyWholeBlocksAreDecodedAndTheTailIsCopied) {
    CTPakCipher cipher = KeyedCipher("data\\x.act");
    // 13 bytes: one block decoded, five copied; nothing past the end is touched.
    std::vector<BYTE> source = RandomBytes(13, 3);
    // The three spare 0xEE bytes would be overwritten if the tail were handled as a whole second
    // block, which would span bytes 8 to 15.
    std::vector<BYTE> out(16, 0xEE);
    DWORD outLength = 0;
    ASSERT_EQ(1, cipher.DecodeBlocks(source.data(), 13, out.data(), &outLength, 1));
    EXPECT_EQ(outLength, 13u);
    BYTE first[8];
    std::memcpy(first, source.data(), 8);
    cipher.DecodeBlock(first);
    EXPECT_EQ(0, std::memcmp(out.data(), first, 8));
    EXPECT_EQ(0, std::memcmp(out.data() + 8, source.data() + 8, 5));
    EXPECT_EQ(out[13], 0xEE);
    EXPECT_EQ(out[15], 0xEE);

    // Fewer than 8 bytes: copied unchanged.
    std::vector<BYTE> shortSource = RandomBytes(5, 4);
    std::vector<BYTE> shortOut(5);
    cipher.DecodeHead(shortSource.data(), 5, shortOut.data(), &outLength);
    EXPECT_EQ(shortOut, shortSource);

    // Exactly one block: decoded.
    std::vector<BYTE> one = RandomBytes(8, 5);
    std::vector<BYTE> oneOut(8);
    cipher.DecodeBlocks(one.data(), 8, oneOut.data(), &outLength, 1);
    // The source is decoded in place to become the expected value, so this must come after
    // DecodeBlocks has read it.
    cipher.DecodeBlock(one.data());
    EXPECT_EQ(oneOut, one);
}

TEST(TPakCipher, HeadDecodeCoversTheFirst160BytesOnly) {
    CTPakCipher cipher = KeyedCipher("data\\harbortown.gnd");
    std::vector<BYTE> source = RandomBytes(200, 6);
    std::vector<BYTE> out(200);
    DWORD outLength = 0;
    ASSERT_EQ(1, cipher.DecodeHead(source.data(), 200, out.data(), &outLength));
    EXPECT_EQ(outLength, 200u);
    // Only the first 160 bytes, 20 blocks of 8, are classified here; the remaining 40 are compared
    // directly as a plain copy.
    EXPECT_EQ(ClassifyBlocks(cipher, std::vector<BYTE>(source.begin(), source.begin() + 160),
                             std::vector<BYTE>(out.begin(), out.begin() + 160)),
              std::string(20, 'd'));
    EXPECT_EQ(0, std::memcmp(out.data() + 160, source.data() + 160, 40));
}

TEST(TPakCipher, NullPointersAreRefusedWithoutTouchingAnything) {
    CTPakCipher cipher = KeyedCipher("data\\a");
    BYTE buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    DWORD outLength = 99;
    EXPECT_EQ(0, cipher.DecodeBlocks(nullptr, 8, buffer, &outLength, 1));
    EXPECT_EQ(0, cipher.DecodeBlocks(buffer, 8, nullptr, &outLength, 1));
    EXPECT_EQ(0, cipher.DecodeBlocks(buffer, 8, buffer, nullptr, 1));
    // The starting value of 99 shows that a refused call leaves the length alone, as the
    // comparison below shows for the buffer.
    EXPECT_EQ(outLength, 99u);
    const BYTE original[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(buffer, original, 8));
}

// The base name starts after the last slash of either kind. A short one is followed by itself
// once, cut at six bytes, and zeros fill what is left: "abcde" gives a b c d e a, while "ab" gives
// a b a b 0 0.
TEST(TPakCipher, EntryKeyTakesSixBytesOfTheBaseName) {
    struct Case {
        const char* name;
        BYTE middle[6];
    } cases[] = {
        {"data\\sprite\\abcdefgh.spr", {'a', 'b', 'c', 'd', 'e', 'f'}},
        {"data/texture/abcdef", {'a', 'b', 'c', 'd', 'e', 'f'}},
        {"data\\abcde", {'a', 'b', 'c', 'd', 'e', 'a'}},
        {"data\\ab", {'a', 'b', 'a', 'b', 0, 0}},
        {"data\\a", {'a', 'a', 0, 0, 0, 0}},
        {"data\\", {0, 0, 0, 0, 0, 0}},
        {"abc", {'a', 'b', 'c', 'a', 'b', 'c'}},
    };
    // An unrelated name supplies the fixed outer bytes, so the test need not spell out their
    // values.
    BYTE reference[8];
    MakeEntryKey("data\\other", reference);
    for (const Case& c : cases) {
        BYTE key[8];
        MakeEntryKey(c.name, key);
        EXPECT_EQ(0, std::memcmp(key + 1, c.middle, 6)) << c.name;
        // Bytes 0 and 7 are the same fixed bytes for every entry.
        EXPECT_EQ(key[0], reference[0]) << c.name;
        EXPECT_EQ(key[7], reference[7]) << c.name;
    }
}

} // namespace
