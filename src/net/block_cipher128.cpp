/*
 * Encrypts and decrypts 16-byte blocks with table-driven rounds; the tables and round keys are
 * globals shared by the whole process. Key set-up must come before the first block and again after
 * a reset: it builds the tables if needed, expands the key into the encryption half of the
 * schedule and derives the decryption half from that. Both directions then run the same round
 * function and differ only in the half they pass. A new key replaces the previous one for every
 * caller, and nothing here locks.
 */
#include "net/block_cipher128.h"

#include <cstring>

namespace {

constexpr std::uint8_t kP0[16] = {15, 9, 6, 8, 9, 9, 4, 12, 6, 2, 6, 10, 1, 3, 5, 15};
constexpr std::uint8_t kP1[16] = {10, 15, 4, 7, 5, 2, 14, 6, 9, 3, 12, 8, 13, 1, 11, 0};
constexpr std::uint8_t kP2[16] = {0, 4, 8, 4, 2, 15, 8, 13, 1, 1, 15, 7, 2, 11, 14, 15};

// Each mask clears two bits in every byte and is the one before it rotated right by one byte, so
// at a given byte position the four masks clear four different bit pairs.
constexpr std::uint32_t kMask[4] = {0x3FCFF3FC, 0xFC3FCFF3, 0xF3FC3FCF, 0xCFF3FC3F};
constexpr std::uint32_t kKP[4] = {0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F};
constexpr std::uint32_t kKQ[4] = {0x9B05688C, 0x1F83D9AB, 0x5BE0CD19, 0xCBBB9D5D};
constexpr std::uint32_t kFinalMask[4] = {0x3FF33FF3, 0xCFFCCFFC, 0xF33FF33F, 0xFCCFFCCF};

int g_tablesBuilt = 0;
std::uint8_t g_S[2][256];
std::uint32_t g_T[4][256];
std::uint32_t g_schedule[kBlockCipher128ScheduleWords];

// A rotation by 0 needs its own case, since shifting a 32-bit value by 32 is undefined; the last
// loop of the key set-up does ask for 0.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int r) { return r == 0 ? x : (x << r) | (x >> (32 - r)); }

std::uint8_t ByteOf(std::uint32_t word, int k) { return static_cast<std::uint8_t>(word >> (8 * k)); }

std::uint32_t Replicate(std::uint8_t b) { return std::uint32_t{b} * 0x01010101u; }

// Output word j takes byte j of every input word through the S-box that (i + j + parity) picks.
void SubstituteTransposed(const std::uint32_t in[4], std::uint32_t out[4], int parity) {
    for (int j = 0; j < 4; ++j) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word |= std::uint32_t{g_S[(i + j + parity) % 2][ByteOf(in[i], j)]} << (8 * i);
        }
        out[j] = word;
    }
}

// The linear layer applied to one key word: the bit permutation of the round kind s
// (0 odd, 1 even) taken between two transpositions.
std::uint32_t Phi(std::uint32_t word, int j, int s) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        out ^= Replicate(ByteOf(word, i)) & kMask[(i + j + s) % 4];
    }
    return out;
}

struct ExpansionStep {
    bool kindA;
    int r0;
    int r1;
};

constexpr ExpansionStep kExpansion[11] = {
    {true, 8, 16},  {false, 16, 24}, {false, 24, 8}, {true, 8, 16},  {true, 16, 24},  {false, 24, 8},
    {false, 8, 16}, {true, 16, 24},  {true, 24, 8},  {false, 8, 16}, {false, 16, 24},
};

// The input is copied into w before anything is written, so in and out may be the same array. Key
// words 0 to 3 go in first, 4 to 47 serve the eleven table rounds and 48 to 51 the closing
// substitution, which has no linear layer.
void Rounds(const std::uint32_t* key, const std::uint32_t in[4], std::uint32_t out[4]) {
    std::uint32_t w[4];
    for (int j = 0; j < 4; ++j) {
        w[j] = in[j] ^ key[j];
    }
    for (int r = 1; r <= 11; ++r) {
        const int s = (r % 2 == 1) ? 0 : 1;
        std::uint32_t next[4];
        for (int j = 0; j < 4; ++j) {
            std::uint32_t word = key[4 * r + j];
            for (int i = 0; i < 4; ++i) {
                // One index picks both S-box and mask: table k was built from S-box k % 2 and mask
                // k.
                word ^= g_T[(i + j + s) % 4][ByteOf(w[i], j)];
            }
            next[j] = word;
        }
        std::memcpy(w, next, sizeof(w));
    }
    SubstituteTransposed(w, out, 1);
    for (int j = 0; j < 4; ++j) {
        out[j] ^= key[48 + j];
    }
}

} // namespace

void BlockCipher128InitTables() {
    for (int x = 0; x < 256; ++x) {
        const int xl = x >> 4;
        const int xr = x & 15;
        // Three Feistel steps on the two nibbles, which makes the S-box a permutation whatever the
        // three nibble tables hold. For x = 0: yr = 0 ^ kP1[15] = 0 and yl = 0 ^ 15 ^ kP2[0] = 15,
        // so s = 0xF0, and the inverse box maps 0xF0 back to 0.
        const int yr = xr ^ kP1[xl ^ kP0[xr]];
        const int yl = xl ^ kP0[xr] ^ kP2[yr];
        const std::uint8_t s = static_cast<std::uint8_t>(yl * 16 + yr);
        g_S[0][x] = s;
        g_S[1][s] = static_cast<std::uint8_t>(x);
    }
    // This needs a loop of its own, because the inverse S-box is filled in scattered order and is
    // complete only after the first loop.
    for (int x = 0; x < 256; ++x) {
        g_T[0][x] = Replicate(g_S[0][x]) & kMask[0];
        g_T[1][x] = Replicate(g_S[1][x]) & kMask[1];
        g_T[2][x] = Replicate(g_S[0][x]) & kMask[2];
        g_T[3][x] = Replicate(g_S[1][x]) & kMask[3];
    }
}

const std::uint32_t* BlockCipher128SetKey(const std::uint32_t* key, std::uint32_t keyBits) {
    if (g_tablesBuilt == 0) {
        BlockCipher128InitTables();
        g_tablesBuilt = 1;
    }
    std::uint32_t* E = g_schedule + 52;
    std::memset(E, 0, 8 * sizeof(std::uint32_t));
    // Rounds up to 64-bit units: 128 bits give 2, 129 give 3 and 256 give 4. Even key words go to
    // E[0..3] and odd ones to E[4..7]; those a shorter key lacks stay zero.
    const std::uint32_t words = (keyBits + 63) / 64;
    if (key != nullptr && words >= 2 && words <= 4) {
        if (words == 4) {
            E[3] = key[6];
            E[7] = key[7];
        }
        if (words >= 3) {
            E[2] = key[4];
            E[6] = key[5];
        }
        E[0] = key[0];
        E[4] = key[1];
        E[1] = key[2];
        E[5] = key[3];
    }

    std::uint32_t A[4];
    std::uint32_t B[4];
    for (int j = 0; j < 4; ++j) {
        A[j] = kKP[j];
        B[j] = kKQ[j];
        for (int i = 0; i < 4; ++i) {
            A[j] ^= E[i] & kMask[(i + j) % 4];
            B[j] ^= E[4 + i] & kMask[(i + j + 1) % 4];
        }
    }
    SubstituteTransposed(A, E, 0);
    SubstituteTransposed(B, E + 4, 1);
    // Both sums are taken before the loop, which overwrites the words they are made of.
    const std::uint32_t tU = E[0] ^ E[1] ^ E[2] ^ E[3];
    const std::uint32_t tV = E[4] ^ E[5] ^ E[6] ^ E[7];
    for (int j = 0; j < 4; ++j) {
        E[j] ^= tV;
        E[4 + j] ^= tU;
    }

    // Each step derives four words from the group two places back, ending at E[51]. The constant
    // doubles after every second step, from 0x01010101 to 0x20202020 in the last, so no bit
    // crosses into the next byte.
    std::uint32_t rc = 0x01010101;
    for (int n = 0; n < 11; ++n) {
        const std::uint32_t* s = E + 4 * n;
        std::uint32_t* t = E + 4 * n + 8;
        const ExpansionStep& step = kExpansion[n];
        if (step.kindA) {
            t[0] = RotateLeft(s[0], step.r0);
            t[1] = s[1] ^ rc;
            t[2] = RotateLeft(s[2], step.r1);
            t[3] = s[3] ^ rc;
        } else {
            t[0] = s[0] ^ rc;
            t[1] = RotateLeft(s[1], step.r0);
            t[2] = s[2] ^ rc;
            t[3] = RotateLeft(s[3], step.r1);
        }
        if (n % 2 == 1) {
            rc <<= 1;
        }
    }

    // Decryption schedule: round keys in reverse order through the linear layer of their
    // round kind; the first is the last encryption key through the even layer, the final
    // one the first encryption key as it is (the output layer cancels there).
    std::uint32_t* D = g_schedule;
    for (int j = 0; j < 4; ++j) {
        D[j] = Phi(E[48 + j], j, 1);
        D[48 + j] = E[j];
    }
    for (int r = 1; r <= 11; ++r) {
        const int s = (r % 2 == 1) ? 0 : 1;
        for (int j = 0; j < 4; ++j) {
            D[4 * r + j] = Phi(E[4 * (12 - r) + j], j, s);
        }
    }

    // This must follow the decryption schedule, which reads these four words in their
    // untransformed state. Adding 4 keeps the mask index from going negative: k = 0, j = 3 gives
    // 1.
    for (int j = 0; j < 4; ++j) {
        const std::uint32_t word = E[48 + j];
        std::uint32_t out = 0;
        for (int k = 0; k < 4; ++k) {
            out ^= RotateLeft(word, 8 * k) & kFinalMask[(k - j + 4) % 4];
        }
        E[48 + j] = out;
    }
    return g_schedule;
}

void BlockCipher128Encrypt(const std::uint32_t in[4], std::uint32_t out[4]) { Rounds(g_schedule + 52, in, out); }

void BlockCipher128Decrypt(const std::uint32_t in[4], std::uint32_t out[4]) { Rounds(g_schedule, in, out); }

// Clearing the flag along with the tables makes the next key set-up rebuild them.
void BlockCipher128Reset() {
    g_tablesBuilt = 0;
    std::memset(g_S, 0, sizeof(g_S));
    std::memset(g_T, 0, sizeof(g_T));
    std::memset(g_schedule, 0, sizeof(g_schedule));
}
