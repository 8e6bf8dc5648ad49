/*
 * Implements the Rijndael block cipher for keys and blocks of 16, 24 or 32 bytes, with its lookup
 * tables computed at compile time. SetKey must come first: it fixes the sizes, stores the chaining
 * block and expands the key for both directions. Encrypt and Decrypt then walk the data block by
 * block, sending 16-byte blocks through a table-driven path and larger ones through a byte-wise
 * path. In CBC and CFB modes m_chain carries over between blocks and between calls, so data must
 * be decrypted in the order it was encrypted, starting from the same chain.
 */
#include "net/rijndael.h"

#include <cstring>
#include <stdexcept>

namespace {

// Doubles a byte in the cipher's field GF(2^8). When the top bit falls out, XOR with 0x1B reduces
// the result: 0x57 gives 0xAE, and 0xAE gives 0x47.
constexpr std::uint8_t XTime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0));
}

// Multiplies by shift and add, where adding is XOR: Mul(0x57, 3) is 0x57 ^ 0xAE = 0xF9.
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            r ^= a;
        }
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

constexpr std::uint8_t RotateByte(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// n must be 1 to 31; with 0 the left shift would be by 32, which is undefined, so MakeTables
// handles k == 0 separately.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// S and Si undo each other. Te and Td combine substitution with column mixing, one table for each
// state row, so that a round of the 16-byte path becomes lookups and XORs.
struct Tables {
    std::uint8_t S[256] = {};
    std::uint8_t Si[256] = {};
    std::uint32_t Te[4][256] = {};
    std::uint32_t Td[4][256] = {};
    std::uint8_t rcon[32] = {};
};

constexpr Tables MakeTables() {
    Tables t;
    for (int x = 0; x < 256; ++x) {
        // Multiplicative inverse as x^254, then the affine map.
        std::uint8_t inverse = 0;
        // Zero has no inverse and stays 0, so S[0] is the bare constant 0x63.
        if (x != 0) {
            std::uint8_t power = 1;
            for (int i = 0; i < 254; ++i) {
                power = Mul(power, static_cast<std::uint8_t>(x));
            }
            inverse = power;
        }
        const std::uint8_t s = static_cast<std::uint8_t>(inverse ^ RotateByte(inverse, 1) ^ RotateByte(inverse, 2) ^
                                                         RotateByte(inverse, 3) ^ RotateByte(inverse, 4) ^ 0x63);
        t.S[x] = s;
        // S maps no two inputs to the same value, so this fills every entry of Si by the end of
        // the loop. The next loop reads Si in index order and therefore cannot be merged into this
        // one.
        t.Si[s] = static_cast<std::uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.S[x];
        const std::uint8_t si = t.Si[x];
        // The bytes from the top are the mixing factors 2, 1, 1, 3 applied to s. For x = 0, s is
        // 0x63 and the word is 0xC66363A5.
        const std::uint32_t te =
            (std::uint32_t{Mul(s, 2)} << 24) | (std::uint32_t{s} << 16) | (std::uint32_t{s} << 8) | Mul(s, 3);
        const std::uint32_t td = (std::uint32_t{Mul(si, 14)} << 24) | (std::uint32_t{Mul(si, 9)} << 16) |
                                 (std::uint32_t{Mul(si, 13)} << 8) | Mul(si, 11);
        for (int k = 0; k < 4; ++k) {
            t.Te[k][x] = k == 0 ? te : RotateRight(te, 8 * k);
            t.Td[k][x] = k == 0 ? td : RotateRight(td, 8 * k);
        }
    }
    std::uint8_t r = 1;
    // Entry 0 stays unused because ExpandKey first asks for i / keyWords = 1. The highest index
    // comes from a 16-byte key with 32-byte blocks: 120 words give 119 / 4 = 29, inside the 32
    // entries.
    for (int i = 1; i < 32; ++i) {
        t.rcon[i] = r;
        r = XTime(r);
    }
    return t;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables.S[0x00] == 0x63 && kTables.S[0x53] == 0xED && kTables.Si[0x63] == 0x00);

std::uint32_t LoadBig(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void StoreBig(std::uint32_t v, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Row 0 is the most significant byte, matching LoadBig, so both block paths can share the same
// round key words.
std::uint8_t ByteOf(std::uint32_t word, int row) { return static_cast<std::uint8_t>(word >> (24 - 8 * row)); }

std::uint32_t SubWord(std::uint32_t w) {
    return (std::uint32_t{kTables.S[ByteOf(w, 0)]} << 24) | (std::uint32_t{kTables.S[ByteOf(w, 1)]} << 16) |
           (std::uint32_t{kTables.S[ByteOf(w, 2)]} << 8) | kTables.S[ByteOf(w, 3)];
}

// Multiplies one column by the inverse mixing matrix; each row holds the factors 14, 11, 13, 9
// rotated one place further. ExpandKey uses it to prepare the decryption keys.
std::uint32_t InvMixColumnWord(std::uint32_t w) {
    const std::uint8_t a0 = ByteOf(w, 0), a1 = ByteOf(w, 1), a2 = ByteOf(w, 2), a3 = ByteOf(w, 3);
    const std::uint8_t b0 = Mul(a0, 14) ^ Mul(a1, 11) ^ Mul(a2, 13) ^ Mul(a3, 9);
    const std::uint8_t b1 = Mul(a0, 9) ^ Mul(a1, 14) ^ Mul(a2, 11) ^ Mul(a3, 13);
    const std::uint8_t b2 = Mul(a0, 13) ^ Mul(a1, 9) ^ Mul(a2, 14) ^ Mul(a3, 11);
    const std::uint8_t b3 = Mul(a0, 11) ^ Mul(a1, 13) ^ Mul(a2, 9) ^ Mul(a3, 14);
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

// Row shifts of ShiftRows: 1, 3 and 4 for 8-word blocks, otherwise 1, 2 and 3.
void RowShifts(int columns, int shifts[4]) {
    shifts[0] = 0;
    shifts[1] = 1;
    shifts[2] = columns == 8 ? 3 : 2;
    shifts[3] = columns == 8 ? 4 : 3;
}

// The state of the byte-wise path: row r, column c holds block byte 4c + r.
struct State {
    std::uint8_t b[4][CRijndael::kMaxBlockWords];
    int columns;

    // columns must be set before this call, since it decides how many bytes are read.
    void Load(const std::uint8_t* in) {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < 4; ++r) {
                b[r][c] = in[4 * c + r];
            }
        }
    }
    void Store(std::uint8_t* out) const {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < 4; ++r) {
                out[4 * c + r] = b[r][c];
            }
        }
    }
    void AddRoundKey(const std::uint32_t* key) {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < 4; ++r) {
                b[r][c] ^= ByteOf(key[c], r);
            }
        }
    }
    void Substitute(const std::uint8_t* box) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < columns; ++c) {
                b[r][c] = box[b[r][c]];
            }
        }
    }
    void ShiftRows(bool inverse) {
        int shifts[4];
        RowShifts(columns, shifts);
        for (int r = 1; r < 4; ++r) {
            std::uint8_t row[CRijndael::kMaxBlockWords];
            for (int c = 0; c < columns; ++c) {
                // With 4 columns, column 0 of row 1 takes column 1 when encrypting and column 3
                // when decrypting. Adding columns keeps the left side of % from going negative,
                // which would give a negative index.
                const int from = inverse ? (c - shifts[r] + columns) % columns : (c + shifts[r]) % columns;
                // Collected in a separate row because writing in place would overwrite bytes that
                // later columns still need.
                row[c] = b[r][from];
            }
            std::memcpy(b[r], row, static_cast<std::size_t>(columns));
        }
    }
    void MixColumns(bool inverse) {
        // The factors of the first matrix row; the loop below gets the other rows by rotating the
        // input bytes instead.
        const std::uint8_t m[4] = {
            static_cast<std::uint8_t>(inverse ? 14 : 2), static_cast<std::uint8_t>(inverse ? 11 : 3),
            static_cast<std::uint8_t>(inverse ? 13 : 1), static_cast<std::uint8_t>(inverse ? 9 : 1)};
        for (int c = 0; c < columns; ++c) {
            std::uint8_t a[4];
            for (int r = 0; r < 4; ++r) {
                // Each of the four results depends on all four old bytes, so the column is copied
                // before it is overwritten.
                a[r] = b[r][c];
            }
            for (int r = 0; r < 4; ++r) {
                b[r][c] =
                    Mul(a[r], m[0]) ^ Mul(a[(r + 1) % 4], m[1]) ^ Mul(a[(r + 2) % 4], m[2]) ^ Mul(a[(r + 3) % 4], m[3]);
            }
        }
    }
};

bool ValidSize(int size) { return size == 16 || size == 24 || size == 32; }

} // namespace

CRijndael::CRijndael() = default;

CRijndael::~CRijndael() = default;

// All arguments are checked before any member changes, so a call that throws leaves an earlier key
// usable. A successful call also restarts the chain.
void CRijndael::SetKey(const std::uint8_t* key, const std::uint8_t* chain, int keyLength, int blockSize) {
    if (key == nullptr) {
        throw std::runtime_error("Empty key");
    }
    if (!ValidSize(keyLength)) {
        throw std::runtime_error("Incorrect key length");
    }
    if (!ValidSize(blockSize)) {
        throw std::runtime_error("Incorrect block length");
    }
    m_keyLength = keyLength;
    m_blockSize = blockSize;
    // The larger of key and block decides: 16 and 16 give 10 rounds, while a 16-byte key with
    // 32-byte blocks gives 14.
    m_rounds = (keyLength > blockSize ? keyLength : blockSize) / 4 + 6;
    std::memset(m_chain, 0, sizeof(m_chain));
    // A chain, when given, must hold blockSize bytes, not keyLength; without one the chain starts
    // as zeros.
    if (chain != nullptr) {
        std::memcpy(m_chain, chain, static_cast<std::size_t>(blockSize));
    }
    // Must follow the assignments above, as the expansion reads both sizes and the round count
    // from the members.
    ExpandKey(key);
    m_keySet = true;
}

// Stretches the key into one word per block column for each round plus the initial key addition: a
// 16-byte key and block need 4 * 11 = 44 words. The words are made in one run and then cut into
// rounds, because key and block widths can differ.
void CRijndael::ExpandKey(const std::uint8_t* key) {
    const int keyWords = m_keyLength / 4;
    const int columns = m_blockSize / 4;
    const int total = columns * (m_rounds + 1);
    std::uint32_t w[(kMaxRounds + 1) * kMaxBlockWords];
    for (int i = 0; i < keyWords; ++i) {
        w[i] = LoadBig(key + 4 * i);
    }
    for (int i = keyWords; i < total; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % keyWords == 0) {
            // At each multiple of the key width the previous word is rotated by one byte and
            // substituted, and the round constant goes into its top byte.
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t{kTables.rcon[i / keyWords]} << 24);
        } else if (keyWords > 6 && i % keyWords == 4) {
            // Applies to 32-byte keys, the one accepted size with more than 6 words: words 12, 20,
            // 28 and so on get an extra substitution.
            temp = SubWord(temp);
        }
        w[i] = w[i - keyWords] ^ temp;
    }
    // Clears words that an earlier key with more rounds or wider blocks may have left.
    std::memset(m_Ke, 0, sizeof(m_Ke));
    std::memset(m_Kd, 0, sizeof(m_Kd));
    for (int r = 0; r <= m_rounds; ++r) {
        for (int c = 0; c < columns; ++c) {
            m_Ke[r][c] = w[r * columns + c];
        }
    }
    // Decryption keys of the equivalent inverse cipher: reversed, with InvMixColumns inside.
    for (int r = 0; r <= m_rounds; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::uint32_t k = m_Ke[m_rounds - r][c];
            // The first and last keys stay as they are because no column mixing takes place next
            // to them; the inner ones are transformed so that decryption can mix before adding the
            // key.
            m_Kd[r][c] = (r == 0 || r == m_rounds) ? k : InvMixColumnWord(k);
        }
    }
}

void CRijndael::CheckKeySet() const {
    if (!m_keySet) {
        throw std::runtime_error("Object not Initialized");
    }
}

// Goes by block size alone; the key length affects just the number of rounds. The 16-byte path has
// the row shifts for four columns written into its expressions, so it cannot take wider blocks.
void CRijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    CheckKeySet();
    if (m_blockSize == 16) {
        EncryptBlock16(in, out);
    } else {
        EncryptBlockGeneral(in, out);
    }
}

void CRijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    CheckKeySet();
    if (m_blockSize == 16) {
        DecryptBlock16(in, out);
    } else {
        DecryptBlockGeneral(in, out);
    }
}

void CRijndael::EncryptBlock16(const std::uint8_t* in, std::uint8_t* out) const {
    CheckKeySet();
    const auto& Te = kTables.Te;
    // The whole input is loaded before anything is stored, so in and out may be the same buffer.
    std::uint32_t s0 = LoadBig(in) ^ m_Ke[0][0];
    std::uint32_t s1 = LoadBig(in + 4) ^ m_Ke[0][1];
    std::uint32_t s2 = LoadBig(in + 8) ^ m_Ke[0][2];
    std::uint32_t s3 = LoadBig(in + 12) ^ m_Ke[0][3];
    for (int r = 1; r < m_rounds; ++r) {
        const std::uint32_t* k = m_Ke[r];
        // Taking row 0 from s0, row 1 from s1, row 2 from s2 and row 3 from s3 performs the row
        // shift; each following column starts one word later. The results go to t0-t3 because all
        // four expressions need the old state.
        const std::uint32_t t0 =
            Te[0][s0 >> 24] ^ Te[1][(s1 >> 16) & 255] ^ Te[2][(s2 >> 8) & 255] ^ Te[3][s3 & 255] ^ k[0];
        const std::uint32_t t1 =
            Te[0][s1 >> 24] ^ Te[1][(s2 >> 16) & 255] ^ Te[2][(s3 >> 8) & 255] ^ Te[3][s0 & 255] ^ k[1];
        const std::uint32_t t2 =
            Te[0][s2 >> 24] ^ Te[1][(s3 >> 16) & 255] ^ Te[2][(s0 >> 8) & 255] ^ Te[3][s1 & 255] ^ k[2];
        const std::uint32_t t3 =
            Te[0][s3 >> 24] ^ Te[1][(s0 >> 16) & 255] ^ Te[2][(s1 >> 8) & 255] ^ Te[3][s2 & 255] ^ k[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    const std::uint8_t* S = kTables.S;
    const std::uint32_t* k = m_Ke[m_rounds];
    // The last round has no column mixing, so it takes plain bytes from S instead of Te.
    auto last = [S](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return (std::uint32_t{S[a >> 24]} << 24) | (std::uint32_t{S[(b >> 16) & 255]} << 16) |
               (std::uint32_t{S[(c >> 8) & 255]} << 8) | S[d & 255];
    };
    StoreBig(last(s0, s1, s2, s3) ^ k[0], out);
    StoreBig(last(s1, s2, s3, s0) ^ k[1], out + 4);
    StoreBig(last(s2, s3, s0, s1) ^ k[2], out + 8);
    StoreBig(last(s3, s0, s1, s2) ^ k[3], out + 12);
}

// Has the same shape as EncryptBlock16, using Td, Si and m_Kd. It relies on the transformed inner
// keys from ExpandKey and would give wrong output with m_Ke in reverse order.
void CRijndael::DecryptBlock16(const std::uint8_t* in, std::uint8_t* out) const {
    CheckKeySet();
    const auto& Td = kTables.Td;
    std::uint32_t s0 = LoadBig(in) ^ m_Kd[0][0];
    std::uint32_t s1 = LoadBig(in + 4) ^ m_Kd[0][1];
    std::uint32_t s2 = LoadBig(in + 8) ^ m_Kd[0][2];
    std::uint32_t s3 = LoadBig(in + 12) ^ m_Kd[0][3];
    for (int r = 1; r < m_rounds; ++r) {
        const std::uint32_t* k = m_Kd[r];
        // The row shift runs the other way here, so the words are taken in the order s0, s3, s2,
        // s1.
        const std::uint32_t t0 =
            Td[0][s0 >> 24] ^ Td[1][(s3 >> 16) & 255] ^ Td[2][(s2 >> 8) & 255] ^ Td[3][s1 & 255] ^ k[0];
        const std::uint32_t t1 =
            Td[0][s1 >> 24] ^ Td[1][(s0 >> 16) & 255] ^ Td[2][(s3 >> 8) & 255] ^ Td[3][s2 & 255] ^ k[1];
        const std::uint32_t t2 =
            Td[0][s2 >> 24] ^ Td[1][(s1 >> 16) & 255] ^ Td[2][(s0 >> 8) & 255] ^ Td[3][s3 & 255] ^ k[2];
        const std::uint32_t t3 =
            Td[0][s3 >> 24] ^ Td[1][(s2 >> 16) & 255] ^ Td[2][(s1 >> 8) & 255] ^ Td[3][s0 & 255] ^ k[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    const std::uint8_t* Si = kTables.Si;
    const std::uint32_t* k = m_Kd[m_rounds];
    auto last = [Si](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return (std::uint32_t{Si[a >> 24]} << 24) | (std::uint32_t{Si[(b >> 16) & 255]} << 16) |
               (std::uint32_t{Si[(c >> 8) & 255]} << 8) | Si[d & 255];
    };
    StoreBig(last(s0, s3, s2, s1) ^ k[0], out);
    StoreBig(last(s1, s0, s3, s2) ^ k[1], out + 4);
    StoreBig(last(s2, s1, s0, s3) ^ k[2], out + 8);
    StoreBig(last(s3, s2, s1, s0) ^ k[3], out + 12);
}

// Performs each round step separately on a local State, so in and out may be the same buffer here
// too.
void CRijndael::EncryptBlockGeneral(const std::uint8_t* in, std::uint8_t* out) const {
    CheckKeySet();
    State state{};
    state.columns = m_blockSize / 4;
    state.Load(in);
    state.AddRoundKey(m_Ke[0]);
    for (int r = 1; r <= m_rounds; ++r) {
        state.Substitute(kTables.S);
        state.ShiftRows(false);
        // The last round skips the mixing, which matches the untransformed last key in m_Kd.
        if (r < m_rounds) {
            state.MixColumns(false);
        }
        state.AddRoundKey(m_Ke[r]);
    }
    state.Store(out);
}

// The steps keep the encryption order, with inverse tables and shifts, because m_Kd is already
// adjusted for mixing before the key is added.
void CRijndael::DecryptBlockGeneral(const std::uint8_t* in, std::uint8_t* out) const {
    CheckKeySet();
    State state{};
    state.columns = m_blockSize / 4;
    state.Load(in);
    state.AddRoundKey(m_Kd[0]);
    for (int r = 1; r <= m_rounds; ++r) {
        state.Substitute(kTables.Si);
        state.ShiftRows(true);
        if (r < m_rounds) {
            state.MixColumns(true);
        }
        state.AddRoundKey(m_Kd[r]);
    }
    state.Store(out);
}

// Changes block in place; both pointers must cover m_blockSize bytes.
void CRijndael::Xor(std::uint8_t* block, const std::uint8_t* other) const {
    CheckKeySet();
    for (int i = 0; i < m_blockSize; ++i) {
        block[i] ^= other[i];
    }
}

// Adds no padding: with 16-byte blocks a length of 32 works, while 0 and 20 throw before anything
// is written. A mode other than CBC or CFB encrypts each block on its own and leaves m_chain
// alone.
void CRijndael::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length, int mode) {
    CheckKeySet();
    const std::uint32_t size = static_cast<std::uint32_t>(m_blockSize);
    if (length == 0 || length % size != 0) {
        throw std::runtime_error("Data not multiple of Block Size");
    }
    std::uint8_t work[kMaxBlockSize];
    for (std::uint32_t offset = 0; offset < length; offset += size) {
        const std::uint8_t* source = in + offset;
        std::uint8_t* target = out + offset;
        if (mode == CBC) {
            // The plaintext is mixed into the chain itself, which then serves as cipher input; the
            // resulting ciphertext becomes the next chain. The source is read before the target is
            // written, so encrypting in place works.
            Xor(m_chain, source);
            EncryptBlock(m_chain, target);
            std::memcpy(m_chain, target, size);
        } else if (mode == CFB) {
            // The encrypted chain acts as a key stream. After the XOR, work holds the ciphertext,
            // which is both the output and the next chain.
            EncryptBlock(m_chain, work);
            Xor(work, source);
            std::memcpy(target, work, size);
            std::memcpy(m_chain, work, size);
        } else {
            EncryptBlock(source, target);
        }
    }
}

// Has the same length rule and mode choice as Encrypt. The chain must start from the value it had
// when encryption began, so using one object for both directions needs a SetKey in between.
void CRijndael::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length, int mode) {
    CheckKeySet();
    const std::uint32_t size = static_cast<std::uint32_t>(m_blockSize);
    if (length == 0 || length % size != 0) {
        throw std::runtime_error("Data not multiple of Block Size");
    }
    std::uint8_t cipher[kMaxBlockSize];
    std::uint8_t work[kMaxBlockSize];
    for (std::uint32_t offset = 0; offset < length; offset += size) {
        const std::uint8_t* source = in + offset;
        std::uint8_t* target = out + offset;
        std::memcpy(cipher, source, size); // the source may be the target
        if (mode == CBC) {
            DecryptBlock(cipher, work);
            Xor(work, m_chain);
            std::memcpy(target, work, size);
            // Follows the XOR, which still needs the previous ciphertext, and uses the saved copy
            // because the target may have overwritten the source.
            std::memcpy(m_chain, cipher, size);
        } else if (mode == CFB) {
            // CFB decryption also runs the cipher forwards: it needs the same key stream as
            // encryption, and XOR with it restores the plaintext.
            EncryptBlock(m_chain, work);
            Xor(work, cipher);
            std::memcpy(target, work, size);
            std::memcpy(m_chain, cipher, size);
        } else {
            DecryptBlock(cipher, target);
        }
    }
}
