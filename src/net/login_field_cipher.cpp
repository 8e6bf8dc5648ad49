/*
 * Encrypts or decrypts one password field per call, with a cipher object built fresh each time, so
 * no state passes between calls. The exported functions are thin wrappers that fix the direction,
 * and in four cases the size, and hand over to one of two helpers. One helper runs CRijndael on
 * the doubled tables; the other runs CAES on the combined array.
 */
#include "net/login_field_cipher.h"

#include <cstring>

#include "net/rijndael.h"

namespace {

// CAES key, then its chain block, then zeros that stand in for chain bytes beyond the 16 stored.
constexpr std::uint8_t kAesKeyAndChain[64] = {
    0x7c, 0x4e, 0x19, 0xd2, 0xa8, 0x5f, 0x3b, 0x60, 0xe1, 0xc7, 0x4d, 0x9a, 0x2f, 0x0b, 0x8e, 0x35,
    0xb2, 0xe8, 0x7f, 0x1c, 0x4a, 0x9d, 0x06, 0xe3, 0xc5, 0xf2, 0x81, 0x7a, 0xd4, 0xb9, 0x6c, 0x0e,
};

// CRijndael login key: the CAES key twice.
constexpr std::uint8_t kLoginKey[32] = {
    0x7c, 0x4e, 0x19, 0xd2, 0xa8, 0x5f, 0x3b, 0x60, 0xe1, 0xc7, 0x4d, 0x9a, 0x2f, 0x0b, 0x8e, 0x35,
    0x7c, 0x4e, 0x19, 0xd2, 0xa8, 0x5f, 0x3b, 0x60, 0xe1, 0xc7, 0x4d, 0x9a, 0x2f, 0x0b, 0x8e, 0x35,
};

// CRijndael login chain block: the CAES chain block twice.
constexpr std::uint8_t kLoginChain[32] = {
    0xb2, 0xe8, 0x7f, 0x1c, 0x4a, 0x9d, 0x06, 0xe3, 0xc5, 0xf2, 0x81, 0x7a, 0xd4, 0xb9, 0x6c, 0x0e,
    0xb2, 0xe8, 0x7f, 0x1c, 0x4a, 0x9d, 0x06, 0xe3, 0xc5, 0xf2, 0x81, 0x7a, 0xd4, 0xb9, 0x6c, 0x0e,
};

// The size goes in twice, as key and block length, so in and out must each hold that many bytes.
void LoginFieldBlock(const std::uint8_t* in, std::uint8_t* out, int size, bool encrypt) {
    CRijndael cipher;
    cipher.SetKey(kLoginKey, kLoginChain, size, size);
    if (encrypt) {
        cipher.EncryptBlock(in, out);
    } else {
        cipher.DecryptBlock(in, out);
    }
}

void AesLoginField(const std::uint8_t* in, std::uint8_t* out, int n, bool encrypt) {
    CAES cipher;
    // Key and chain point into one array, so a longer key runs on into the chain bytes: with n =
    // 24 it is the 16 key bytes plus the first 8 of the chain.
    cipher.SetKey(AesLoginKey(), AesLoginChain(), n, n);
    std::uint8_t work[128] = {};
    if (encrypt) {
        cipher.Encrypt(in, work, static_cast<std::uint32_t>(n), CRijndael::ECB);
    } else {
        cipher.Decrypt(in, work, static_cast<std::uint32_t>(n), CRijndael::ECB);
    }
    // Copying from the work buffer last means out gets exactly n bytes, and stays untouched if
    // SetKey throws on a bad size.
    std::memcpy(out, work, static_cast<std::size_t>(n));
}

} // namespace

const std::uint8_t* AesLoginKey() { return kAesKeyAndChain; }

const std::uint8_t* AesLoginChain() { return kAesKeyAndChain + 16; }

void EncryptLoginField24(const std::uint8_t* in, std::uint8_t* out) { LoginFieldBlock(in, out, 24, true); }

void EncryptLoginField32(const std::uint8_t* in, std::uint8_t* out) { LoginFieldBlock(in, out, 32, true); }

void DecryptLoginField24(const std::uint8_t* in, std::uint8_t* out) { LoginFieldBlock(in, out, 24, false); }

void DecryptLoginField32(const std::uint8_t* in, std::uint8_t* out) { LoginFieldBlock(in, out, 32, false); }

void AesEncryptLoginField(const std::uint8_t* in, std::uint8_t* out, int n) { AesLoginField(in, out, n, true); }

void AesDecryptLoginField(const std::uint8_t* in, std::uint8_t* out, int n) { AesLoginField(in, out, n, false); }
