/*
 * Enciphers and deciphers archive entries in 8-byte blocks, spending a single DES round on each
 * ciphered block. MakeEntryKey turns a file name into a key, SetKey expands that into m_subkeys,
 * the object's only state, and the encode and decode calls then carry blocks from source to
 * destination. The full form ciphers the first 20 blocks and after them one block per cycle,
 * shuffling some of those between; the head form stops after the first 20. SetKey has to run
 * first, and encoding and decoding an entry need the same key and the same digit count.
 */
#include "foundation/t_pak_cipher.h"

#include <cstring>

namespace {

// DES tables (FIPS 46). Bit 1 is the most significant bit of byte 0.
constexpr BYTE kInitialPermutation[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                          62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                          57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                          61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// Exact inverse of the initial permutation: that table moves input bit 58 to position 1, and entry
// 58 here is 1, which moves it back. DecodeBlock relies on the two cancelling out.
constexpr BYTE kFinalPermutation[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                        38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                        36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                        34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// Neighbouring groups of six share their edge bits: the first is 32, 1, 2, 3, 4, 5 and the second
// 4 to 9. That is how 32 bits fill eight 6-bit S-box inputs.
constexpr BYTE kExpansion[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                 12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr BYTE kPermutationP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// The first 28 entries fill C and the last 28 fill D. Multiples of 8 are absent, so the lowest bit
// of each key byte has no effect on the subkeys.
constexpr BYTE kPermutedChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                       35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                       46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Keeps 48 of the 56 bits. The first 24 entries are at most 28 and read C; the last 24 are above
// 28 and read D.
constexpr BYTE kPermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                       26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                       51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The counts add up to 28, a full turn, so C and D are back at their starting values for the
// sixteenth subkey, the one DecodeBlock uses.
constexpr BYTE kRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// The eight S-boxes in row/column form: row = b1 b6, column = b2..b5.
constexpr BYTE kSBoxRows[8][4][16] = {{{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
                                       {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
                                       {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
                                       {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
                                      {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
                                       {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
                                       {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
                                       {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
                                      {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
                                       {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
                                       {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
                                       {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
                                      {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
                                       {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
                                       {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
                                       {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
                                      {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
                                       {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
                                       {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
                                       {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
                                      {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
                                       {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
                                       {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
                                       {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
                                      {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
                                       {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
                                       {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
                                       {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
                                      {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
                                       {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
                                       {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
                                       {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// The S-boxes rearranged for direct indexing by the 6-bit input b1..b6.
struct SBoxTable {
    BYTE value[8][64];
    SBoxTable() {
        for (int box = 0; box < 8; ++box) {
            for (int input = 0; input < 64; ++input) {
                // The outer two bits choose the row and the inner four the column. Input 27
                // (011011) gives row 1 and column 13, which in the first box holds 5.
                int row = ((input >> 4) & 2) | (input & 1);
                int column = (input >> 1) & 15;
                value[box][input] = kSBoxRows[box][row][column];
            }
        }
    }
};
// Filled once during static initialisation and only read afterwards, so all cipher objects share
// it.
const SBoxTable kSBoxes;

// ---- Constants of this archive format, shared by the reader and the packer. ----

// Bytes 0 and 7 of every entry key.
constexpr BYTE kEntryKeyFirst = 0xA5;
constexpr BYTE kEntryKeyLast = 0x3C;

// Shuffle of fully ciphered blocks: output byte i is input byte kShuffle[i].
// Position 2 keeps its byte; the seven others move.
constexpr BYTE kShuffle[8] = {3, 4, 2, 0, 1, 7, 5, 6};

// The seven byte-value pairs swapped in the shuffled block's last byte.
constexpr BYTE kSwapPairs[7][2] = {{0x00, 0x2B}, {0x6C, 0x80}, {0x01, 0x68}, {0x48, 0x77},
                                   {0x60, 0xFF}, {0xB9, 0xC0}, {0xFE, 0xEB}};

// The fourteen values in the pairs are all different, so a second call restores the first value.
// Unshuffle depends on this; a value listed in two pairs would break it.
BYTE SwapValue(BYTE value) {
    for (const auto& pair : kSwapPairs) {
        if (value == pair[0]) {
            return pair[1];
        }
        if (value == pair[1]) {
            return pair[0];
        }
    }
    return value;
}

// ---- Bit helpers, bit 1 = most significant bit of byte 0. ----

int GetBit(const BYTE* bytes, int bit) {
    // Bit 10 becomes index 9, which is byte 1 shifted right by 6.
    int index = bit - 1;
    return (bytes[index >> 3] >> (7 - (index & 7))) & 1;
}

void SetBit(BYTE* bytes, int bit, int value) {
    int index = bit - 1;
    BYTE mask = static_cast<BYTE>(0x80 >> (index & 7));
    if (value != 0) {
        bytes[index >> 3] = static_cast<BYTE>(bytes[index >> 3] | mask);
    } else {
        bytes[index >> 3] = static_cast<BYTE>(bytes[index >> 3] & ~mask);
    }
}

// Collects the result in a separate buffer, because writing into the block directly would
// overwrite bits that later table entries still have to read.
void Permute64(BYTE block[8], const BYTE table[64]) {
    BYTE out[8] = {};
    for (int i = 0; i < 64; ++i) {
        SetBit(out, i + 1, GetBit(block, table[i]));
    }
    std::memcpy(block, out, 8);
}

// The value must already fit in 28 bits. The mask drops what the left shift pushes beyond them:
// 0x8000000 rotated by 1 gives 1.
DWORD Rotate28(DWORD value, int count) { return ((value << count) | (value >> (28 - count))) & 0x0FFFFFFF; }

int GetBit28(DWORD c, DWORD d, int bit) {
    // Bits 1-28 come from C, 29-56 from D, most significant first.
    if (bit <= 28) {
        return static_cast<int>((c >> (28 - bit)) & 1);
    }
    return static_cast<int>((d >> (56 - bit)) & 1);
}

} // namespace

// Gives the subkeys defined contents; SetKey still has to supply the real ones before any block is
// ciphered.
CTPakCipher::CTPakCipher() { std::memset(m_subkeys, 0, sizeof(m_subkeys)); }

// Splits the key into the halves C and D, then rotates both before each round's selection. The
// rotations accumulate, so the rounds must run in order even though DecodeBlock reads just the
// last subkey.
void CTPakCipher::SetKey(const BYTE key[8]) {
    DWORD c = 0;
    DWORD d = 0;
    for (int i = 0; i < 28; ++i) {
        c = (c << 1) | static_cast<DWORD>(GetBit(key, kPermutedChoice1[i]));
        d = (d << 1) | static_cast<DWORD>(GetBit(key, kPermutedChoice1[i + 28]));
    }
    for (int round = 0; round < 16; ++round) {
        c = Rotate28(c, kRotations[round]);
        d = Rotate28(d, kRotations[round]);
        BYTE* subkey = m_subkeys[round];
        // The loop below only sets bits, so the subkey of an earlier key has to be wiped first.
        std::memset(subkey, 0, 8);
        for (int i = 0; i < 48; ++i) {
            if (GetBit28(c, d, kPermutedChoice2[i]) != 0) {
                // Six bits go into the top of each byte: i = 7 lands in byte 1 with mask 0x40.
                // Round packs its expanded half the same way, so the two can be XORed byte by
                // byte.
                subkey[i / 6] = static_cast<BYTE>(subkey[i / 6] | (0x80 >> (i % 6)));
            }
        }
    }
}

void CTPakCipher::InitialPermute(BYTE block[8]) { Permute64(block, kInitialPermutation); }

void CTPakCipher::FinalPermute(BYTE block[8]) { Permute64(block, kFinalPermutation); }

void CTPakCipher::Round(const BYTE subkey[8], BYTE block[8]) {
    // The right half is only read. Leaving it unchanged is what lets a second pass compute the
    // same mix and cancel the first.
    const BYTE* right = block + 4;
    BYTE expanded[8] = {};
    for (int i = 0; i < 48; ++i) {
        if (GetBit(right, kExpansion[i]) != 0) {
            expanded[i / 6] = static_cast<BYTE>(expanded[i / 6] | (0x80 >> (i % 6)));
        }
    }
    BYTE substituted[4] = {};
    for (int box = 0; box < 8; ++box) {
        // The six used bits sit at the top of the byte, so the shift by 2 brings them down to a
        // table index of 0 to 63.
        BYTE input = static_cast<BYTE>((expanded[box] ^ subkey[box]) >> 2);
        BYTE nibble = kSBoxes.value[box][input];
        // Two boxes share an output byte, the even-numbered one taking the high nibble.
        substituted[box / 2] = static_cast<BYTE>(substituted[box / 2] | ((box % 2 == 0) ? (nibble << 4) : nibble));
    }
    BYTE mixed[4] = {};
    for (int i = 0; i < 32; ++i) {
        SetBit(mixed, i + 1, GetBit(substituted, kPermutationP[i]));
    }
    for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<BYTE>(block[i] ^ mixed[i]);
    }
}

// On a second call the initial permutation undoes the final one, the right half is as before, and
// the same XOR restores the left half. Encoding can therefore use this function as well.
void CTPakCipher::DecodeBlock(BYTE block[8]) const {
    InitialPermute(block);
    Round(m_subkeys[15], block);
    FinalPermute(block);
}

// Counts by dividing: 999 goes to 99 and then 9, giving 3. Zero never enters the loop and counts
// as one digit.
int CTPakCipher::DigitCount(DWORD value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Gives 1 for up to two digits, 4 and 5 for three and four, 14 and 15 for five and six, and 22
// upwards from seven. The result is never 0, which TransformBlocks needs for its modulo.
DWORD CTPakCipher::CycleForDigits(int digits) {
    if (digits < 3) {
        return 1;
    }
    if (digits < 5) {
        return static_cast<DWORD>(digits + 1);
    }
    if (digits < 7) {
        return static_cast<DWORD>(digits + 9);
    }
    return static_cast<DWORD>(digits + 15);
}

void CTPakCipher::Shuffle(BYTE block[8]) {
    BYTE out[8];
    for (int i = 0; i < 8; ++i) {
        out[i] = block[kShuffle[i]];
    }
    // Byte 7 now holds what was input byte 6. The swap comes after the move, so Unshuffle has to
    // swap before it moves the bytes back.
    out[7] = SwapValue(out[7]);
    std::memcpy(block, out, 8);
}

void CTPakCipher::Unshuffle(BYTE block[8]) {
    BYTE in[8];
    std::memcpy(in, block, 8);
    in[7] = SwapValue(in[7]);
    for (int i = 0; i < 8; ++i) {
        block[kShuffle[i]] = in[i];
    }
}

int CTPakCipher::TransformBlocks(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength, int digits,
                                 bool decode) const {
    // A null pointer ends the call before anything is written, the output length included.
    if (source == nullptr || destination == nullptr || outLength == nullptr) {
        return 0;
    }
    *outLength = length;
    DWORD cycle = CycleForDigits(digits);
    DWORD blocks = length / kBlockSize;
    // Counts plain blocks between shuffles; ciphered blocks leave it alone.
    int counter = 0;
    for (DWORD b = 0; b < blocks; ++b) {
        BYTE block[8];
        // Working on a local copy lets source and destination be the same buffer.
        std::memcpy(block, source + b * kBlockSize, kBlockSize);
        // With a cycle of 1 this holds for each block, so entries with a one- or two-digit size
        // never reach the shuffle.
        if (b < kHeadBlocks || b % cycle == 0) {
            // The first seven blocks that get here stay plain and the eighth is shuffled. With a
            // cycle of 4, blocks 21-23, 25-27 and 29 pass unchanged and block 30 is shuffled.
            DecodeBlock(block);
        } else if (counter != 7) {
            ++counter;
        } else {
            // The direction matters only here, since DecodeBlock is its own inverse.
            if (decode) {
                Shuffle(block);
            } else {
                Unshuffle(block);
            }
            // Restarting at 1 rather than 0 means later shuffles follow six plain blocks, not
            // seven: after block 30 in the example above, the next is block 39. Both directions
            // must count alike.
            counter = 1;
        }
        std::memcpy(destination + b * kBlockSize, block, kBlockSize);
    }
    // A tail shorter than a block is stored plain.
    DWORD done = blocks * kBlockSize;
    if (done < length) {
        std::memmove(destination + done, source + done, length - done);
    }
    return 1;
}

int CTPakCipher::TransformHead(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength) const {
    if (source == nullptr || destination == nullptr || outLength == nullptr) {
        return 0;
    }
    *outLength = length;
    // The whole entry is copied first and its head then ciphered in place, so everything behind
    // the head is already right. In-place calls skip the copy.
    if (source != destination && length > 0) {
        std::memmove(destination, source, length);
    }
    DWORD blocks = length / kBlockSize;
    // Shorter entries have just their whole blocks ciphered; 20 bytes give two blocks and a plain
    // tail of 4.
    if (blocks > kHeadBlocks) {
        blocks = kHeadBlocks;
    }
    for (DWORD b = 0; b < blocks; ++b) {
        DecodeBlock(destination + b * kBlockSize);
    }
    return 1;
}

int CTPakCipher::DecodeBlocks(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength, int digits) const {
    return TransformBlocks(source, length, destination, outLength, digits, true);
}

int CTPakCipher::EncodeBlocks(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength, int digits) const {
    return TransformBlocks(source, length, destination, outLength, digits, false);
}

int CTPakCipher::DecodeHead(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength) const {
    return TransformHead(source, length, destination, outLength);
}

// The block decode undoes itself, so the head is encoded by the same steps.
int CTPakCipher::EncodeHead(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength) const {
    return TransformHead(source, length, destination, outLength);
}

// Bytes 0 and 7 are fixed and the six between come from the file name without its folders. Case is
// kept as given, so the caller must lower it first. A null name leaves the middle bytes zero.
void MakeEntryKey(const char* entryName, BYTE key[8]) {
    std::memset(key, 0, 8);
    key[0] = kEntryKeyFirst;
    key[7] = kEntryKeyLast;
    if (entryName == nullptr) {
        return;
    }
    const char* base = entryName;
    for (const char* p = entryName; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') {
            base = p + 1;
        }
    }
    std::size_t length = std::strlen(base);
    for (std::size_t i = 0; i < 6; ++i) {
        // Short names repeat once and are then padded with zeros: "abcd" gives a b c d a b, while
        // "ab" gives a b a b 0 0. An empty name gives six zeros.
        std::size_t from = i < length ? i : i - length; // past the end: again from the start
        key[1 + i] = from < length ? static_cast<BYTE>(base[from]) : 0;
    }
}
