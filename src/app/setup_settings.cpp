/*
 * Reads the device and sound settings from HKEY_LOCAL_MACHINE into g_setup, and creates them with
 * defaults when they are missing. EnsureSetupSettings ties this together: it loads, writes the
 * defaults if that fails, and loads again. Two keys take part: the setup program's key only has to
 * exist, while the values sit under ShellRegistryRoot.
 */
#include "app/setup_settings.h"

#include <cstdio>
#include <cstring>

#include "app/shell_info.h"
#include "platform/win32/win_registry.h"

SetupSettings g_setup;

const char* const kSetupProgramKey = "Software\\Norvale Soft\\VerdSetup";

namespace {

// Limits the notice about written defaults to one per run, unless ResetSetupSettings clears it.
bool g_toldAboutDefaults = false;

bool KeyExists(const char* subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Reads a number into `value`; false (value unchanged) when missing.
bool ReadNumber(HKEY key, const char* name, DWORD& value) {
    DWORD number = 0;
    // Goes in as the room available and comes back as the stored length, so a value that is not
    // four bytes long counts as missing.
    DWORD size = sizeof(number);
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS ||
        size != sizeof(number)) {
        return false;
    }
    value = number;
    return true;
}

// Where ReadNumber alone would keep the old value, this replaces it with the fallback.
void ReadNumberOr(HKEY key, const char* name, DWORD& value, DWORD fallback) {
    if (!ReadNumber(key, name, value)) {
        value = fallback;
    }
}

// Copies only when the stored length is exactly size; otherwise out keeps its contents. A size
// above the 16-byte buffer can never match.
void ReadBytes(HKEY key, const char* name, BYTE* out, DWORD size) {
    BYTE buffer[16] = {};
    DWORD got = sizeof(buffer);
    if (RegQueryValueExA(key, name, nullptr, nullptr, buffer, &got) == ERROR_SUCCESS && got == size) {
        std::memcpy(out, buffer, size);
    }
}

bool WriteNumberIfMissing(HKEY key, const char* name, DWORD value) {
    DWORD size = 0;
    // Without a data buffer the query only asks whether the value exists. One that does counts as
    // success, whatever it holds.
    if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        return true;
    }
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

bool WriteBytesIfMissing(HKEY key, const char* name, const BYTE* data, DWORD size, DWORD type) {
    DWORD existing = 0;
    if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &existing) == ERROR_SUCCESS) {
        return true;
    }
    return RegSetValueExA(key, name, 0, type, data, size) == ERROR_SUCCESS;
}

bool CreateKey(const char* subKey, HKEY* key) {
    DWORD disposition = 0;
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           key, &disposition) == ERROR_SUCCESS;
}

} // namespace

int LoadSetupSettings() {
    // If either key is missing, the function returns before touching g_setup.
    if (!KeyExists(kSetupProgramKey) || !KeyExists(ShellRegistryRoot())) {
        return 0;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        // These first two keep what g_setup already holds when the value is missing; the
        // ReadNumberOr calls below go to a fixed fallback instead.
        ReadNumber(key, "ISVOODOO", g_setup.isVoodoo);
        ReadNumber(key, "SHOWTIPSATSTARTUP", g_setup.showTipsAtStartup);
        ReadNumberOr(key, "TRILINEARFILTER", g_setup.trilinearFilter, 0);
        ReadBytes(key, "GUIDDEVICE", g_setup.guidDevice, sizeof(g_setup.guidDevice));
        ReadBytes(key, "GUIDDRIVER", g_setup.guidDriver, sizeof(g_setup.guidDriver));
        ReadNumberOr(key, "SOUNDMODE", g_setup.soundMode, 0);
        ReadNumberOr(key, "SPEAKERTYPE", g_setup.speakerType, 0);
        ReadNumberOr(key, "DIGITALRATETYPE", g_setup.digitalRateType, 0);
        ReadNumberOr(key, "DIGITALBITSTYPE", g_setup.digitalBitsType, 0);
        ReadNumberOr(key, "NUMSAMPLETYPE", g_setup.numSampleType, 2);
        char provider[sizeof(g_setup.providerName)] = {};
        // One byte is held back because registry text may be stored without its terminator; the
        // zero at the end then closes it.
        DWORD size = sizeof(provider) - 1;
        if (RegQueryValueExA(key, "PROVIDERNAME", nullptr, nullptr, reinterpret_cast<BYTE*>(provider), &size) !=
            ERROR_SUCCESS) {
            // A failed read, such as a text of more than 1023 bytes, gives an empty name rather
            // than a partial one.
            provider[0] = '\0';
        }
        provider[sizeof(provider) - 1] = '\0';
        std::memcpy(g_setup.providerName, provider, sizeof(provider));
        RegCloseKey(key);
    }
    // Reduces the number to a flag: a stored 5 becomes 1.
    g_setup.showTipsAtStartup = g_setup.showTipsAtStartup != 0 ? 1 : 0;
    return 1;
}

bool WriteDefaultSetupSettings() {
    HKEY setupKey = nullptr;
    if (!CreateKey(kSetupProgramKey, &setupKey)) {
        return false;
    }
    // The key needs no values of its own, since LoadSetupSettings only tests that it exists.
    RegCloseKey(setupKey);
    HKEY root = nullptr;
    if (!CreateKey(ShellRegistryRoot(), &root)) {
        return false;
    }
    const BYTE zeroGuid[16] = {};
    const char provider[] = "";
    // The chain stops at the first write that fails. Calling again later is harmless to the values
    // already written, because existing ones are skipped.
    bool ok =
        WriteNumberIfMissing(root, "ISVOODOO", 0) && WriteNumberIfMissing(root, "SHOWTIPSATSTARTUP", 1) &&
        WriteNumberIfMissing(root, "TRILINEARFILTER", 0) &&
        WriteBytesIfMissing(root, "GUIDDEVICE", zeroGuid, sizeof(zeroGuid), REG_BINARY) &&
        WriteBytesIfMissing(root, "GUIDDRIVER", zeroGuid, sizeof(zeroGuid), REG_BINARY) &&
        WriteNumberIfMissing(root, "SOUNDMODE", 1) && WriteNumberIfMissing(root, "SPEAKERTYPE", 0) &&
        WriteNumberIfMissing(root, "DIGITALRATETYPE", 0) && WriteNumberIfMissing(root, "DIGITALBITSTYPE", 0) &&
        WriteNumberIfMissing(root, "NUMSAMPLETYPE", 0) &&
        WriteBytesIfMissing(root, "PROVIDERNAME", reinterpret_cast<const BYTE*>(provider), sizeof(provider), REG_SZ);
    RegCloseKey(root);
    if (ok && !g_toldAboutDefaults) {
        g_toldAboutDefaults = true;
        std::fprintf(stderr, "No device and sound settings were found; default settings were written to %s.\n",
                     platform::GetRegistryFile().c_str());
        std::fflush(stderr);
    }
    return ok;
}

int EnsureSetupSettings() {
    if (LoadSetupSettings() != 0) {
        return 1;
    }
    if (!WriteDefaultSetupSettings()) {
        return 0;
    }
    // Reads back instead of assuming the defaults, because values that were already present have
    // been kept and may differ from them.
    return LoadSetupSettings();
}

void ResetSetupSettings() {
    g_setup = SetupSettings{};
    g_toldAboutDefaults = false;
}
