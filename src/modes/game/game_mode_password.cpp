// The second-password field cipher. The key is set with the length 32 (the key's size in bytes),
// which reads no key word: the schedule is the all-zero key's, the one the servers decipher with.
#include <cstring>

#include "modes/game/game_mode.h"
#include "net/block_cipher128.h"

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::uint32_t kKeyLength = kKeyBytes;
constexpr std::uint8_t kDefaultKey[kKeyBytes] = {0x54, 0x65, 0x73, 0x73, 0x61, 0x72, 0x61, 0x6E, 0x2D, 0x32, 0x6E,
                                                 0x64, 0x2D, 0x70, 0x61, 0x73, 0x73, 0x77, 0x6F, 0x72, 0x64, 0x2D,
                                                 0x6B, 0x65, 0x79, 0x2D, 0x76, 0x31, 0x2E, 0x30, 0x2E, 0x30};

bool g_keySet = false;

void SetKey() {
    std::uint32_t words[kKeyBytes / 4];
    for (std::size_t i = 0; i < kKeyBytes / 4; ++i) {
        words[i] = kDefaultKey[4 * i] | kDefaultKey[4 * i + 1] << 8 | kDefaultKey[4 * i + 2] << 16 |
                   static_cast<std::uint32_t>(kDefaultKey[4 * i + 3]) << 24;
    }
    BlockCipher128SetKey(words, kKeyLength);
    std::memset(words, 0, sizeof(words));
}

} // namespace

void CGameMode::EncryptPasswordField(std::int32_t number, std::uint8_t out[16]) {
    if (!g_keySet) {
        SetKey();
        g_keySet = true;
    }
    const std::uint32_t block[4] = {static_cast<std::uint32_t>(number), 0, 0, 0};
    std::uint32_t result[4];
    BlockCipher128Encrypt(block, result);
    for (int i = 0; i < 4; ++i) {
        for (int b = 0; b < 4; ++b) {
            out[4 * i + b] = static_cast<std::uint8_t>(result[i] >> (8 * b));
        }
    }
}
