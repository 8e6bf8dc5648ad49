/*
 * Checks how the setup values in the shell's registry key are loaded into g_setup, and how
 * defaults are filled in when values are absent. The tests prepare keys through the Win32 registry
 * calls, run LoadSetupSettings or EnsureSetupSettings, then compare g_setup or read the registry
 * back. The fixture base points the registry at a file in a fresh temporary folder and resets the
 * settings before each test, so values do not carry over.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/setup_settings.h"
#include "platform/win32/win_registry.h"
#include "shell_fixture.h"

namespace {

class Setup : public shelltest::ShellTest {
protected:
    // Opens the key if it already exists and makes it otherwise. The caller owns the returned
    // handle and has to close it.
    HKEY Create(const char* subKey) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        EXPECT_EQ(
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
        return key;
    }
    void SetNumber(HKEY key, const char* name, DWORD value) {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    DWORD GetNumber(const char* name) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_READ, &key), ERROR_SUCCESS);
        // A missing value leaves this marker in place, so a comparison with 0 or 1 fails instead
        // of passing by luck.
        DWORD value = 0xDEAD;
        DWORD size = sizeof(value);
        RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return value;
    }
};

TEST_F(Setup, MissingKeysFail) {
    EXPECT_EQ(LoadSetupSettings(), 0);
    RegCloseKey(Create(ShellRegistryRoot()));
    EXPECT_EQ(LoadSetupSettings(), 0); // the setup program's key is missing
    RegCloseKey(Create(kSetupProgramKey));
    EXPECT_EQ(LoadSetupSettings(), 1);
}

TEST_F(Setup, ValuesAreReadAndMissingOnesTakeTheirRules) {
    RegCloseKey(Create(kSetupProgramKey));
    HKEY root = Create(ShellRegistryRoot());
    SetNumber(root, "ISVOODOO", 1);
    // A number other than 0 or 1 shows that the flag is normalised on loading: 7 comes back as 1
    // below.
    SetNumber(root, "SHOWTIPSATSTARTUP", 7);
    SetNumber(root, "SOUNDMODE", 2);
    SetNumber(root, "DIGITALRATETYPE", 1);
    const BYTE guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    RegSetValueExA(root, "GUIDDEVICE", 0, REG_BINARY, guid, sizeof(guid));
    const char provider[] = "Some Provider";
    RegSetValueExA(root, "PROVIDERNAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(provider), sizeof(provider));
    RegCloseKey(root);
    g_setup.trilinearFilter = 1; // a missing "TRILINEARFILTER" becomes 0
    g_setup.isVoodoo = 0;
    ASSERT_EQ(LoadSetupSettings(), 1);
    EXPECT_EQ(g_setup.isVoodoo, 1u);
    EXPECT_EQ(g_setup.showTipsAtStartup, 1u);
    EXPECT_EQ(g_setup.trilinearFilter, 0u);
    EXPECT_EQ(std::memcmp(g_setup.guidDevice, guid, 16), 0);
    EXPECT_EQ(g_setup.guidDriver[0], 0);
    EXPECT_EQ(g_setup.soundMode, 2u);
    EXPECT_EQ(g_setup.digitalRateType, 1u);
    // No sample-count value was written above, so 2 is what a missing one becomes, unlike the 0 of
    // the missing filter flag.
    EXPECT_EQ(g_setup.numSampleType, 2u);
    EXPECT_STREQ(g_setup.providerName, "Some Provider");
}

TEST_F(Setup, MissingSettingsAreWrittenOnceWithANoticeAndThenRead) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(EnsureSetupSettings(), 1);
    const std::string first = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(first.find("default settings were written"), std::string::npos);
    EXPECT_EQ(GetNumber("SHOWTIPSATSTARTUP"), 1u);
    EXPECT_EQ(GetNumber("SOUNDMODE"), 1u);
    EXPECT_EQ(g_setup.soundMode, 1u);
    EXPECT_EQ(LoadSetupSettings(), 1);

    // A second start finds them and says nothing.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(EnsureSetupSettings(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(Setup, WritingDefaultsKeepsValuesThatExist) {
    HKEY root = Create(ShellRegistryRoot());
    // 0 differs from the default of 1 that the previous test finds, so overwriting the stored
    // value would show.
    SetNumber(root, "SOUNDMODE", 0);
    SetNumber(root, "TRILINEARFILTER", 1);
    RegCloseKey(root);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(EnsureSetupSettings(), 1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetNumber("SOUNDMODE"), 0u);
    EXPECT_EQ(g_setup.trilinearFilter, 1u);
    EXPECT_EQ(GetNumber("ISVOODOO"), 0u);
}

} // namespace
