/*
 * Checks how options travel between the registry and the live game state, window manager, skin
 * manager and camera globals. The fixture points the registry at a file and resets the shared
 * globals around each test. Most tests write raw values through the Win32 registry functions, call
 * LoadOptionsFromRegistry and look at what arrived; one saves first, changes the live values and
 * loads them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "modes/camera_settings.h"
#include "platform/win32/win_registry.h"
#include "state/recording_links.h"
#include "support/camera_defaults.h"
#include "support/client_env.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

namespace fs = std::filesystem;

// FOG sits directly under this key, while the other values used here sit in its Option subkey.
// That split lets a test offer FOG with no Option key.
constexpr const char* kRoot = "Software\\Norvale Soft\\Tessaran";
constexpr const char* kOptionKey = "Software\\Norvale Soft\\Tessaran\\Option";

class RegistryOptions : public statetest::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        platform::SetRegistryFile(fs::current_path().string() + "/registry.ini");
        // These globals outlive a test and the loader writes to them, so without the reset a value
        // left by an earlier test could pass for a loaded one.
        g_windowMgr.Reset();
        g_skinMgr.Reset();
        testsupport::RestoreCameraDefaults();
    }
    void TearDown() override {
        g_windowMgr.Reset();
        g_skinMgr.Reset();
        testsupport::RestoreCameraDefaults();
        GameStateTest::TearDown();
    }
    // Opens the key when it already exists. The caller must close the handle; a failure is only an
    // EXPECT, so the test carries on after it.
    static HKEY Create(const char* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    static void SetDword(HKEY key, const char* name, DWORD value) {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    // Floats are stored as a REG_DWORD holding their raw bits, not a rounded number: 500.0f goes
    // in as 0x43FA0000.
    static void SetFloat(HKEY key, const char* name, float value) {
        DWORD bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        SetDword(key, name, bits);
    }
    // Starts from a marker value, so a missing key or value comes back as 0xDEADBEEF and cannot be
    // mistaken for a stored 0.
    static DWORD GetDword(const char* path, const char* name) {
        HKEY key = nullptr;
        DWORD value = 0xDEADBEEF;
        DWORD size = sizeof(value);
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(key);
        }
        return value;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(RegistryOptions, StoredValuesAreNormalisedAndClamped) {
    HKEY key = Create(kOptionKey);
    SetDword(key, "m_isItemSnap", 7);
    SetDword(key, "m_monsterSnapOn_NoSkill", 7);
    SetFloat(key, "g_outdoorViewLatitude", -90.0f);
    SetFloat(key, "g_outdoorViewDistance", 500.0f);
    SetFloat(key, "g_indoorViewLatitude", -60.0f);
    SetFloat(key, "g_indoorViewDistance", 500.0f);
    SetDword(key, "m_bCanSetChatMode", 0);
    // The size of 6 covers the five letters and the closing NUL.
    RegSetValueExA(key, "SKINNAME", 0, REG_SZ, reinterpret_cast<const BYTE*>("Green"), 6);
    RegCloseKey(key);
    State().LoadOptionsFromRegistry();
    EXPECT_EQ(State().m_isItemSnap, 1);
    EXPECT_EQ(State().m_isMonsterSnap, 1);
    EXPECT_EQ(State().m_isShowWhisperWnd, 1) << "a missing value takes its default";
    EXPECT_FLOAT_EQ(g_outdoorViewLatitude, -65.0f);
    EXPECT_FLOAT_EQ(g_outdoorViewDistance, 400.0f);
    EXPECT_FLOAT_EQ(g_indoorViewLatitude, -55.0f);
    EXPECT_FLOAT_EQ(g_indoorViewDistance, 300.0f);
    EXPECT_TRUE(g_windowMgr.IsChatInputActive()) << "a stored 0 switches the chat mode on";
    EXPECT_EQ(g_skinMgr.GetStoredSkinName(), "Green");
}

TEST_F(RegistryOptions, WithoutTheOptionKeyOnlyTheFallbackSetApplies) {
    HKEY key = Create(kRoot);
    SetDword(key, "FOG", 0);
    RegCloseKey(key);
    // Set to 0 on purpose: with an Option key present a missing value would turn this into 1, so a
    // kept 0 shows that the default was not applied.
    State().m_isShowWhisperWnd = 0;
    State().m_isShowMonsterHp = 0;
    g_outdoorViewDistance = 250.0f;
    State().LoadOptionsFromRegistry();
    EXPECT_EQ(State().m_isFogOn, 1) << "fog is on whatever FOG holds";
    EXPECT_EQ(State().m_isShowMonsterHp, 1);
    EXPECT_EQ(State().m_isShowWhisperWnd, 0) << "kept";
    EXPECT_FLOAT_EQ(g_outdoorViewDistance, 250.0f);
    EXPECT_FALSE(g_windowMgr.IsChatInputActive());
}

TEST_F(RegistryOptions, ASaveReadsBackAndCountsTheExcludedNames) {
    State().m_isItemSnap = 1;
    State().m_isFogOn = 0;
    g_indoorViewLatitude = -40.0f;
    State().AddExcludedName("Pest");
    State().AddExcludedName("Nuisance");
    ASSERT_EQ(State().SaveOptionsToRegistry(), ERROR_SUCCESS);
    EXPECT_EQ(GetDword(kOptionKey, "NUMEXNAME"), 2u);
    EXPECT_EQ(GetDword(kRoot, "FOG"), 0u);
    // Moves the live values away from the saved ones, so the checks below pass only if the load
    // brings them back.
    State().m_isItemSnap = 0;
    g_indoorViewLatitude = -45.0f;
    State().LoadOptionsFromRegistry();
    EXPECT_EQ(State().m_isItemSnap, 1);
    EXPECT_FLOAT_EQ(g_indoorViewLatitude, -40.0f);
    // Fog was not changed after the save, so this shows that a load with the Option key present
    // does not force it on as the fallback does.
    EXPECT_EQ(State().m_isFogOn, 0);
}

// The savers store "SKINNAME" as a 128-byte block; the loader takes the name up to its first NUL.
TEST_F(RegistryOptions, TheSkinNameInTheSaversBlockReadsBack) {
    // 127 letters is the longest name that still leaves room for a NUL in the 128-byte block.
    for (const std::string& name : {std::string("Green"), std::string(127, 'k')}) {
        HKEY key = Create(kOptionKey);
        std::string block(128, '\0');
        block.replace(0, name.size(), name);
        RegSetValueExA(key, "SKINNAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(block.data()), 128);
        RegCloseKey(key);
        g_skinMgr.Reset();
        State().LoadOptionsFromRegistry();
        EXPECT_EQ(g_skinMgr.GetStoredSkinName(), name);
    }
}

} // namespace
