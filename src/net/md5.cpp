/*
 * Hashes a message fed in pieces of any size. Update keeps a running bit count, tops up a 64-byte
 * buffer and sends each full block to Transform, which mixes it into four state words; Final pads
 * through the same Update and writes the state out. Init must come before a message's first
 * Update, which the constructor and Final both see to.
 */
#include "net/md5.h"

#include <cstring>

#include "platform/io/byte_reader.h"

namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Bitwise choice: where a bit of x is 1 the result takes y's bit, otherwise z's. G does the same
// with z choosing between x and y.
std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// Per step: message word index and shift; the additive constants are floor(2^32 * |sin(i + 1)|).
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Each round visits all 16 words once in its own order: step 16 gives (80 + 1) % 16 = 1, step 17
// gives 6.
int MessageIndex(int step) {
    switch (step / 16) {
    case 0: return step;
    case 1: return (5 * step + 1) % 16;
    case 2: return (3 * step + 5) % 16;
    default: return (7 * step) % 16;
    }
}

} // namespace

void CMd5::Init() {
    m_countLow = 0;
    m_countHigh = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xEFCDAB89;
    m_state[2] = 0x98BADCFE;
    m_state[3] = 0x10325476;
    std::memset(m_buffer, 0, sizeof(m_buffer));
}

void CMd5::Transform(const std::uint8_t* block) {
    std::uint32_t x[16];
    CByteReader words(block, 64);
    for (std::uint32_t& word : x) {
        word = words.U32();
    }
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t f = 0;
        switch (round) {
        case 0: f = F(b, c, d); break;
        case 1: f = G(b, c, d); break;
        case 2: f = H(b, c, d); break;
        default: f = I(b, c, d); break;
        }
        const std::uint32_t rotated = RotateLeft(a + f + x[MessageIndex(step)] + kSine[step], kShift[round][step % 4]);
        // The four words move round by one place; b is updated last because c needs its old value.
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMd5::Update(const void* data, int length) {
    if (length <= 0 || data == nullptr) {
        return;
    }
    const std::uint8_t* input = static_cast<const std::uint8_t*>(data);
    const std::uint32_t count = static_cast<std::uint32_t>(length);
    // Bytes already waiting in the buffer: after 70 bytes the count is 560 bits, so 560 / 8 mod 64
    // = 6.
    std::uint32_t index = (m_countLow >> 3) & 0x3F;
    const std::uint32_t before = m_countLow;
    m_countLow += count << 3;
    // A sum smaller than before means the low word wrapped, so carry one.
    if (m_countLow < before) {
        ++m_countHigh;
    }
    // The shift by 3 drops the top three bits of the length, which belong in the high word.
    m_countHigh += count >> 29;

    std::uint32_t used = 0;
    if (index > 0) {
        const std::uint32_t room = 64 - index;
        const std::uint32_t take = count < room ? count : room;
        std::memcpy(m_buffer + index, input, take);
        used = take;
        index += take;
        if (index < 64) {
            return;
        }
        Transform(m_buffer);
    }
    for (; used + 64 <= count; used += 64) {
        Transform(input + used);
    }
    std::memcpy(m_buffer, input + used, count - used);
}

void CMd5::Final(std::uint8_t digest[16]) {
    // Save the bit count before padding, since Update advances it.
    std::uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<std::uint8_t>(m_countLow >> (8 * i));
        bits[4 + i] = static_cast<std::uint8_t>(m_countHigh >> (8 * i));
    }
    static const std::uint8_t kPadding[64] = {0x80};
    const std::uint32_t index = (m_countLow >> 3) & 0x3F;
    // Pads to 56 bytes mod 64, leaving 8 for the count: index 3 takes 53 bytes, index 60 takes 60,
    // and index 56 takes a full 64.
    const std::uint32_t padding = index < 56 ? 56 - index : 120 - index;
    Update(kPadding, static_cast<int>(padding));
    Update(bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            digest[4 * i + k] = static_cast<std::uint8_t>(m_state[i] >> (8 * k));
        }
    }
    Init();
}
