// Hex helpers and OpenSSL references for the cipher and digest tests.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ciphertest {

inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    // Stops before an unpaired last digit, so "abc" gives the single byte 0xab, and an empty
    // string gives no bytes.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

inline std::string ToHex(const std::uint8_t* data, std::size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: 0x3f becomes "3f", the order FromHex reads back.
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 15];
    }
    return text;
}

inline std::string ToHex(const std::vector<std::uint8_t>& data) { return ToHex(data.data(), data.size()); }

inline std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) {
        // Uses one generator call for each byte and keeps its low eight bits.
        b = static_cast<std::uint8_t>(rng());
    }
    return bytes;
}

// AES through OpenSSL: mode 0 ECB, 1 CBC, 2 CFB (full-block feedback). No padding.
inline std::vector<std::uint8_t> OpenSslAes(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& iv,
                                            const std::vector<std::uint8_t>& in, int mode, bool encrypt) {
    // The key size alone picks the AES variant. Sizes other than 16 and 24 take the 256-bit
    // branch, which reads 32 key bytes.
    const EVP_CIPHER* cipher = nullptr;
    switch (key.size()) {
    case 16: cipher = mode == 1 ? EVP_aes_128_cbc() : mode == 2 ? EVP_aes_128_cfb128() : EVP_aes_128_ecb(); break;
    case 24: cipher = mode == 1 ? EVP_aes_192_cbc() : mode == 2 ? EVP_aes_192_cfb128() : EVP_aes_192_ecb(); break;
    default: cipher = mode == 1 ? EVP_aes_256_cbc() : mode == 2 ? EVP_aes_256_cfb128() : EVP_aes_256_ecb(); break;
    }
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Leaves room beyond the input, since OpenSSL may ask for up to a block more; the surplus is
    // cut off below.
    std::vector<std::uint8_t> out(in.size() + 32);
    int n1 = 0;
    int n2 = 0;
    // ECB uses no initialisation vector, so iv may be empty in mode 0; the other modes read 16
    // bytes from it.
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), mode == 0 ? nullptr : iv.data(), encrypt ? 1 : 0);
    // With padding off, ECB and CBC input must be a whole number of 16-byte blocks, while CFB
    // takes any length.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), static_cast<int>(in.size()));
    // Appends behind the n1 bytes already written, so the true length is n1 + n2.
    EVP_CipherFinal_ex(ctx, out.data() + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

inline std::vector<std::uint8_t> OpenSslMd5(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> digest(16);
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

} // namespace ciphertest
