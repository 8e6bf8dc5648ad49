#include <gtest/gtest.h>

#include <stdexcept>

#include "cipher_test_util.h"
#include "net/login_field_cipher.h"
#include "net/rijndael.h"

namespace {

using ciphertest::FromHex;
using ciphertest::OpenSslAes;
using ciphertest::RandomBytes;
using ciphertest::ToHex;

std::string EncryptHex(const std::string& keyHex, const std::string& plainHex, int keyLength, int blockSize) {
    const auto key = FromHex(keyHex);
    const auto plain = FromHex(plainHex);
    CRijndael cipher;
    cipher.SetKey(key.data(), nullptr, keyLength, blockSize);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(blockSize));
    cipher.EncryptBlock(plain.data(), out.data());
    return ToHex(out);
}

// FIPS-197, Appendix C: AES-128, -192 and -256.
TEST(Rijndael, Fips197KnownAnswers) {
    const std::string key = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    const std::string plain = "00112233445566778899aabbccddeeff";
    EXPECT_EQ(EncryptHex(key, plain, 16, 16), "69c4e0d86a7b0430d8cdb78070b4c55a");
    EXPECT_EQ(EncryptHex(key, plain, 24, 16), "dda97ca4864cdfe06eaf70a0ec0d7191");
    EXPECT_EQ(EncryptHex(key, plain, 32, 16), "8ea2b7ca516745bfeafc49904b496089");
    // Appendix B.
    EXPECT_EQ(EncryptHex("2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", 16, 16),
              "3925841d02dc09fbdc118597196a0b32");
}

// The designers' values for other block and key lengths: the key and plaintext are the
// leading bytes of the two strings below.
TEST(Rijndael, DesignersKnownAnswersForLargerBlocks) {
    const std::string key = "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe";
    const std::string plain = "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8";
    struct Case {
        int block;
        int key;
        const char* cipher;
    };
    const Case cases[] = {
        {16, 24, "f9fb29aefc384a250340d833b87ebc00"},
        {16, 32, "1a6e6c2c662e7da6501ffb62bc9e93f3"},
        {24, 16, "b24d275489e82bb8f7375e0d5fcdb1f481757c538b65148a"},
        {24, 24, "725ae43b5f3161de806a7c93e0bca93c967ec1ae1b71e1cf"},
        {32, 16, "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
        {32, 24, "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
        {32, 32, "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.block * 8) + "-bit block, " + std::to_string(c.key * 8) + "-bit key");
        EXPECT_EQ(EncryptHex(key.substr(0, 2u * c.key), plain.substr(0, 2u * c.block), c.key, c.block), c.cipher);
    }
}

TEST(Rijndael, RoundsFollowTheLargerSize) {
    const auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const int sizes[] = {16, 24, 32};
    for (int block : sizes) {
        for (int keyLength : sizes) {
            CRijndael cipher;
            cipher.SetKey(key.data(), nullptr, keyLength, block);
            EXPECT_EQ(cipher.GetRounds(), (block > keyLength ? block : keyLength) / 4 + 6);
        }
    }
}

TEST(Rijndael, EveryBlockAndKeySizeRoundTrips) {
    std::mt19937 rng(7);
    const int sizes[] = {16, 24, 32};
    for (int block : sizes) {
        for (int keyLength : sizes) {
            SCOPED_TRACE(std::to_string(block) + "/" + std::to_string(keyLength));
            for (int trial = 0; trial < 20; ++trial) {
                const auto key = RandomBytes(rng, 32);
                const auto plain = RandomBytes(rng, static_cast<std::size_t>(block));
                CRijndael cipher;
                cipher.SetKey(key.data(), nullptr, keyLength, block);
                std::vector<std::uint8_t> encrypted(plain.size()), decrypted(plain.size());
                cipher.EncryptBlock(plain.data(), encrypted.data());
                ASSERT_NE(encrypted, plain);
                cipher.DecryptBlock(encrypted.data(), decrypted.data());
                ASSERT_EQ(decrypted, plain);
                // Both paths agree: the byte-wise one on every size, the tables on 16 bytes.
                std::vector<std::uint8_t> general(plain.size());
                cipher.EncryptBlockGeneral(plain.data(), general.data());
                ASSERT_EQ(general, encrypted);
                cipher.DecryptBlockGeneral(encrypted.data(), general.data());
                ASSERT_EQ(general, plain);
            }
        }
    }
}

TEST(Rijndael, SixteenByteBlocksMatchOpenSslInEveryMode) {
    std::mt19937 rng(11);
    for (int keyLength : {16, 24, 32}) {
        for (int mode : {CRijndael::ECB, CRijndael::CBC, CRijndael::CFB}) {
            SCOPED_TRACE(std::to_string(keyLength) + " mode " + std::to_string(mode));
            const auto key = RandomBytes(rng, static_cast<std::size_t>(keyLength));
            const auto iv = RandomBytes(rng, 16);
            const auto plain = RandomBytes(rng, 16 * 7);
            CRijndael encryptor;
            encryptor.SetKey(key.data(), iv.data(), keyLength, 16);
            std::vector<std::uint8_t> encrypted(plain.size());
            encryptor.Encrypt(plain.data(), encrypted.data(), static_cast<std::uint32_t>(plain.size()), mode);
            EXPECT_EQ(ToHex(encrypted), ToHex(OpenSslAes(key, iv, plain, mode, true)));

            CRijndael decryptor;
            decryptor.SetKey(key.data(), iv.data(), keyLength, 16);
            std::vector<std::uint8_t> decrypted(plain.size());
            decryptor.Decrypt(encrypted.data(), decrypted.data(), static_cast<std::uint32_t>(encrypted.size()), mode);
            EXPECT_EQ(decrypted, plain);
        }
    }
}

TEST(Rijndael, ChainCarriesOverBetweenCallsAndWorksInPlace) {
    std::mt19937 rng(3);
    for (int block : {16, 24, 32}) {
        for (int mode : {CRijndael::CBC, CRijndael::CFB}) {
            SCOPED_TRACE(std::to_string(block) + " mode " + std::to_string(mode));
            const auto key = RandomBytes(rng, 32);
            const auto iv = RandomBytes(rng, 32);
            const auto plain = RandomBytes(rng, static_cast<std::size_t>(block) * 4);
            const auto n = static_cast<std::uint32_t>(plain.size());
            CRijndael whole;
            whole.SetKey(key.data(), iv.data(), 32, block);
            std::vector<std::uint8_t> once(plain.size());
            whole.Encrypt(plain.data(), once.data(), n, mode);

            CRijndael split;
            split.SetKey(key.data(), iv.data(), 32, block);
            std::vector<std::uint8_t> twice(plain);
            split.Encrypt(twice.data(), twice.data(), n / 2, mode); // in place
            split.Encrypt(twice.data() + n / 2, twice.data() + n / 2, n / 2, mode);
            EXPECT_EQ(twice, once);

            CRijndael back;
            back.SetKey(key.data(), iv.data(), 32, block);
            back.Decrypt(twice.data(), twice.data(), n / 2, mode);
            back.Decrypt(twice.data() + n / 2, twice.data() + n / 2, n / 2, mode);
            EXPECT_EQ(twice, plain);
        }
    }
}

TEST(Rijndael, FailuresThrowTheirTexts) {
    const auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("<no exception>");
    };
    CRijndael cipher;
    std::uint8_t block[32] = {};
    EXPECT_EQ(message([&] { cipher.SetKey(nullptr, nullptr, 16, 16); }), "Empty key");
    EXPECT_EQ(message([&] { cipher.SetKey(key.data(), nullptr, 20, 16); }), "Incorrect key length");
    EXPECT_EQ(message([&] { cipher.SetKey(key.data(), nullptr, 16, 8); }), "Incorrect block length");
    EXPECT_EQ(message([&] { cipher.EncryptBlock(block, block); }), "Object not Initialized");
    EXPECT_EQ(message([&] { cipher.DecryptBlock(block, block); }), "Object not Initialized");
    EXPECT_EQ(message([&] { cipher.Encrypt(block, block, 16); }), "Object not Initialized");
    EXPECT_EQ(message([&] { cipher.Xor(block, block); }), "Object not Initialized");
    cipher.SetKey(key.data(), nullptr, 16, 16);
    EXPECT_EQ(message([&] { cipher.Encrypt(block, block, 0); }), "Data not multiple of Block Size");
    EXPECT_EQ(message([&] { cipher.Decrypt(block, block, 24, CRijndael::CBC); }), "Data not multiple of Block Size");
    EXPECT_EQ(message([&] { cipher.Encrypt(block, block, 32); }), "<no exception>");
}

TEST(Rijndael, AesClassGivesTheSameOutput) {
    std::mt19937 rng(5);
    const auto key = RandomBytes(rng, 32);
    const auto iv = RandomBytes(rng, 32);
    const auto plain = RandomBytes(rng, 96);
    for (int block : {16, 24, 32}) {
        CRijndael rijndael;
        CAES aes;
        rijndael.SetKey(key.data(), iv.data(), 24, block);
        aes.SetKey(key.data(), iv.data(), 24, block);
        std::vector<std::uint8_t> a(plain.size()), b(plain.size());
        rijndael.Encrypt(plain.data(), a.data(), 96, CRijndael::CBC);
        aes.Encrypt(plain.data(), b.data(), 96, CRijndael::CBC);
        EXPECT_EQ(a, b);
    }
}

TEST(LoginFieldCipher, RijndaelFieldsUseTheLoginKeyAndRoundTrip) {
    const auto loginKey = FromHex("7c4e19d2a85f3b60e1c74d9a2f0b8e357c4e19d2a85f3b60e1c74d9a2f0b8e35");
    std::uint8_t field[32] = "secret password";
    for (int size : {24, 32}) {
        SCOPED_TRACE(size);
        std::uint8_t encrypted[32] = {};
        std::uint8_t expected[32] = {};
        std::uint8_t back[32] = {};
        CRijndael reference;
        reference.SetKey(loginKey.data(), nullptr, size, size);
        reference.EncryptBlock(field, expected);
        if (size == 24) {
            EncryptLoginField24(field, encrypted);
            DecryptLoginField24(encrypted, back);
        } else {
            EncryptLoginField32(field, encrypted);
            DecryptLoginField32(encrypted, back);
        }
        EXPECT_EQ(ToHex(encrypted, 32), ToHex(expected, 32));
        EXPECT_EQ(ToHex(back, static_cast<std::size_t>(size)), ToHex(field, static_cast<std::size_t>(size)));
    }
}

TEST(LoginFieldCipher, AesFieldKeyIsTheFirstBytesOfKeyAndChain) {
    const auto keyAndChain = FromHex("7c4e19d2a85f3b60e1c74d9a2f0b8e35b2e87f1c4a9d06e3c5f2817ad4b96c0e");
    std::uint8_t field[32] = "player password";
    std::uint8_t out[32] = {};
    std::uint8_t back[32] = {};
    // 16 bytes: AES-128 under the CAES key.
    AesEncryptLoginField(field, out, 16);
    const std::vector<std::uint8_t> key16(keyAndChain.begin(), keyAndChain.begin() + 16);
    EXPECT_EQ(ToHex(out, 16), ToHex(OpenSslAes(key16, {}, std::vector<std::uint8_t>(field, field + 16), 0, true)));
    AesDecryptLoginField(out, back, 16);
    EXPECT_EQ(ToHex(back, 16), ToHex(field, 16));
    // 24 bytes (the login mode's call): one 24-byte block under the CAES key and the first
    // 8 chain bytes; 32 bytes: one 32-byte block under key and chain.
    for (int n : {24, 32}) {
        SCOPED_TRACE(n);
        CRijndael reference;
        reference.SetKey(keyAndChain.data(), nullptr, n, n);
        std::uint8_t expected[32] = {};
        reference.EncryptBlock(field, expected);
        AesEncryptLoginField(field, out, n);
        EXPECT_EQ(ToHex(out, static_cast<std::size_t>(n)), ToHex(expected, static_cast<std::size_t>(n)));
        AesDecryptLoginField(out, back, n);
        EXPECT_EQ(ToHex(back, static_cast<std::size_t>(n)), ToHex(field, static_cast<std::size_t>(n)));
    }

    try {
        AesEncryptLoginField(field, out, 20);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Incorrect key length");
    }
}

} // namespace
