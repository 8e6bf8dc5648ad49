// The second-password field cipher. The key is a setting: the binary value
// "SecondPasswordKey" (32 bytes) under the program's registry key, else the built-in key
// that the servers of this client share.
#include <cstring>

#include "app/shell_info.h"
#include "foundation/registry_key.h"
#include "modes/game/game_mode.h"
#include "net/block_cipher128.h"

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::uint32_t kKeyBits = kKeyBytes * 8;
constexpr char kKeyValueName[] = "SecondPasswordKey";
constexpr std::uint8_t kDefaultKey[kKeyBytes] = {0x54, 0x65, 0x73, 0x73, 0x61, 0x72, 0x61, 0x6E, 0x2D, 0x32, 0x6E,
                                                 0x64, 0x2D, 0x70, 0x61, 0x73, 0x73, 0x77, 0x6F, 0x72, 0x64, 0x2D,
                                                 0x6B, 0x65, 0x79, 0x2D, 0x76, 0x31, 0x2E, 0x30, 0x2E, 0x30};

bool g_keySet = false;

void SetKey() {
    std::uint8_t key[kKeyBytes];
    std::memcpy(key, kDefaultKey, sizeof(key));
    CRegistryKey registry;
    if (registry.Open(HKEY_LOCAL_MACHINE, ShellRegistryRoot())) {
        std::uint8_t stored[kKeyBytes];
        DWORD size = 0;
        if (registry.QuerySize(kKeyValueName, size) && size == kKeyBytes &&
            registry.Query(kKeyValueName, REG_BINARY, stored, sizeof(stored))) {
            std::memcpy(key, stored, sizeof(key));
        }
    }
    std::uint32_t words[kKeyBytes / 4];
    for (std::size_t i = 0; i < kKeyBytes / 4; ++i) {
        words[i] =
            key[4 * i] | key[4 * i + 1] << 8 | key[4 * i + 2] << 16 | static_cast<std::uint32_t>(key[4 * i + 3]) << 24;
    }
    BlockCipher128SetKey(words, kKeyBits);
    std::memset(key, 0, sizeof(key));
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

void CGameMode::ResetPasswordFieldKey() { g_keySet = false; }
