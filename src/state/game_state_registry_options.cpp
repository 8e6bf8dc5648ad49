// The options as registry values under the program's key and its "\Option" subkey.
#include <cstring>
#include <string>

#include "app/main_window.h"
#include "app/setup_settings.h"
#include "app/shell_info.h"
#include "app/sound_mgr.h"
#include "modes/camera_settings.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Moves the options between the registry and their owners: CGameState's fields, CSoundMgr, the
// camera globals, the skin manager and the window manager. Fog and the display settings lie in the
// program's own key under HKEY_LOCAL_MACHINE, the rest in its "\Option" subkey. Small typed
// helpers wrap the raw calls; the readers fall back to a default, and the writers drop the result
// of the call. Loading and saving are tied together only by the value names, so a renamed value
// must change in both. The display modes, the excluded names and the window position are written
// here but not read back by the load.
constexpr DWORD kSkinNameSize = 128;
// Leaves room for 63 bytes of text and a closing zero.
constexpr DWORD kExcludedNameSize = 64;
constexpr DWORD kMaxCountedNames = 20;

bool ReadValue(HKEY key, const char* name, DWORD& value) {
    DWORD type = 0;
    DWORD size = sizeof(value);
    DWORD read = 0;
    // A value counts only if it is exactly four bytes long: a longer one makes the query fail, a
    // shorter one is caught by the size test. Reading into a local leaves the caller's variable
    // untouched on failure.
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS ||
        size != sizeof(read)) {
        return false;
    }
    value = read;
    return true;
}

DWORD ReadDword(HKEY key, const char* name, DWORD defaultValue) {
    DWORD value = defaultValue;
    return ReadValue(key, name, value) ? value : defaultValue;
}

std::int32_t ReadFlag(HKEY key, const char* name, DWORD defaultValue) {
    // Brings any nonzero number, the default included, to 1.
    return ReadDword(key, name, defaultValue) != 0 ? 1 : 0;
}

// A float kept as its 32-bit pattern.
float ReadFloat(HKEY key, const char* name, float defaultValue) {
    DWORD bits = 0;
    if (!ReadValue(key, name, bits)) {
        return defaultValue;
    }
    float value = 0.0f;
    // Copies the bits without converting the number: -45.0f is kept as 0xC2340000. A cast would
    // read that pattern as a huge integer.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void WriteDword(HKEY key, const char* name, DWORD value) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

void WriteFlag(HKEY key, const char* name, std::int32_t value) { WriteDword(key, name, value != 0 ? 1u : 0u); }

void WriteFloat(HKEY key, const char* name, float value) {
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteDword(key, name, bits);
}

// A text in a zero-filled block of `size` bytes (at most size - 1 bytes of text).
void WriteText(HKEY key, const char* name, const std::string& text, DWORD size) {
    // The whole block is written, padding included, and the last byte stays zero, so the stored
    // text is terminated even when cut. The size must be at least 1, or size - 1 would wrap round.
    std::string block(size, '\0');
    std::memcpy(block.data(), text.data(), std::min<std::size_t>(text.size(), size - 1));
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(block.data()), size);
}

std::string OptionKeyName() { return std::string(ShellRegistryRoot()) + "\\Option"; }

} // namespace

void CGameState::LoadOptionsFromRegistry() {
    HKEY key = nullptr;
    // If this key does not open, the fog setting keeps its present value for now.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        m_isFogOn = ReadFlag(key, "FOG", 1);
        RegCloseKey(key);
    }
    // Without the subkey only the settings in this block get defaults, and fog is set to 1
    // whatever FOG gave above. The camera, the skin and the snap flags keep what they held.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, OptionKeyName().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        m_isFogOn = 1;
        m_isEffectOn = 1;
        CSoundMgr::SetMusicOn(true);
        CSoundMgr::SetSoundVolume(100);
        CSoundMgr::Set3DSoundVolume(100);
        CSoundMgr::SetEffectsOn(true);
        CSoundMgr::SetSavedStreamVolume(100);
        CSoundMgr::SetStreamVolume(100);
        m_onMerUserAI = 0;
        m_onHoUserAI = 0;
        m_isShowMonsterHp = 1;
        return;
    }
    m_isEffectOn = ReadFlag(key, "isEffectOn", 1);
    CSoundMgr::SetMusicOn(ReadDword(key, "isBgmOn", 1) != 0);
    CSoundMgr::SetEffectsOn(ReadDword(key, "isSoundOn", 1) != 0);
    // One stored volume feeds two settings: streamVolume the saved and the current stream volume,
    // soundVolume the plain and the 3D sounds.
    const int streamVolume = static_cast<int>(ReadDword(key, "streamVolume", 100));
    const int soundVolume = static_cast<int>(ReadDword(key, "soundVolume", 100));
    // Kept as a full number, not brought to 0 or 1, and saved the same way.
    m_bAutoOpenDetailWindowIfLowMemory =
        static_cast<std::int32_t>(ReadDword(key, "m_bAutoOpenDetailWindowIfLowMemory", 1));
    CSoundMgr::SetSavedStreamVolume(streamVolume);
    CSoundMgr::SetStreamVolume(streamVolume);
    CSoundMgr::SetSoundVolume(soundVolume);
    CSoundMgr::Set3DSoundVolume(soundVolume);

    m_monsterSnapOn_Skill = ReadFlag(key, "m_monsterSnapOn_Skill", 1);
    m_monsterSnapOn_NoSkill = ReadFlag(key, "m_monsterSnapOn_NoSkill", 0);
    m_isItemSnap = ReadFlag(key, "m_isItemSnap", 0);
    m_isShowWhisperWnd = ReadFlag(key, "m_isShowWhisperWnd", 1);
    m_isShowWhisperWnd_Friend = ReadFlag(key, "m_isShowWhisperWnd_Friend", 1);
    m_isPlayWhisperOpenSound = ReadFlag(key, "m_isPlayWhisperOpenSound", 1);
    // Has no registry value of its own; it follows m_monsterSnapOn_NoSkill and so must come after
    // that read.
    m_isMonsterSnap = m_monsterSnapOn_NoSkill != 0 ? 1 : 0;
    m_bMakeMissEffect = ReadFlag(key, "m_bMakeMissEffect", 1);
    g_isFixedCamera = ReadFlag(key, "g_isFixedCamera", 0);

    g_outdoorViewLatitude = ReadFloat(key, "g_outdoorViewLatitude", -45.0f);
    g_outdoorViewDistance = ReadFloat(key, "g_outdoorViewDistance", 300.0f);
    g_indoorViewLatitude = ReadFloat(key, "g_indoorViewLatitude", -45.0f);
    g_indoorViewDistance = ReadFloat(key, "g_indoorViewDistance", 300.0f);
    // Has to follow the four reads, as the registry may hold any bit pattern.
    ClampViewSettings();

    char skin[kSkinNameSize] = {};
    DWORD type = 0;
    // Holds the buffer's size going in and the stored length coming out.
    DWORD size = sizeof(skin); // the savers write the whole 128-byte block
    // A name longer than the buffer also fails here and is replaced by the default skin.
    if (RegQueryValueExA(key, "SKINNAME", nullptr, &type, reinterpret_cast<BYTE*>(skin), &size) != ERROR_SUCCESS) {
        std::strcpy(skin, kDefaultSkinName);
    }
    // Registry text need not end in a zero, so the end is forced before the buffer is used as a
    // string.
    skin[kSkinNameSize - 1] = '\0';
    g_skinMgr.SetSkinName(skin);

    m_onHoUserAI = ReadFlag(key, "onHoUserAI", 0);
    m_onMerUserAI = ReadFlag(key, "onMerUserAI", 0);
    m_isNoCtrl = ReadFlag(key, "m_isNoCtrl", 0);
    m_isSimpleSkillWnd = ReadFlag(key, "m_isSimpleSkillWnd", 0);
    m_bShowSkillDescript = ReadFlag(key, "m_bShowSkillDescript", 0);
    m_bShowBattleFieldIcon = ReadDword(key, "m_bShowBattleFieldIcon", 1) != 0 ? 1 : 0;
    DWORD canSetChatMode = 0;
    // ReadFlag would not do here, because a stored 0 needs more than the flag: it also makes the
    // chat input active. A missing value acts like a nonzero one.
    if (!ReadValue(key, "m_bCanSetChatMode", canSetChatMode)) {
        g_windowMgr.m_bCanSetChatMode = 1;
    } else if (canSetChatMode == 0) {
        g_windowMgr.m_bCanSetChatMode = 0;
        g_windowMgr.SetChatInputActive(true);
    } else {
        g_windowMgr.m_bCanSetChatMode = 1;
    }
    m_bLockMouse = ReadDword(key, "m_bLockMouse", 0) != 0 ? 1 : 0;
    RegCloseKey(key);
}

// The result tells whether the subkey could be created or opened and then closed. Failure on the
// program's own key or on a single value is not reported.
LONG CGameState::SaveOptionsToRegistry() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) == ERROR_SUCCESS) {
        WriteDword(key, "SPRITEMODE", static_cast<DWORD>(g_display.spriteMode));
        WriteDword(key, "TEXTUREMODE", static_cast<DWORD>(g_display.textureMode));
        WriteDword(key, "TRILINEARFILTER", g_setup.trilinearFilter);
        WriteFlag(key, "FOG", m_isFogOn);
        RegCloseKey(key);
    }
    // Opens the subkey if it exists and creates it otherwise, so a first save needs no
    // preparation.
    const LONG created = RegCreateKeyExA(HKEY_LOCAL_MACHINE, OptionKeyName().c_str(), 0, nullptr,
                                         REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS) {
        return created;
    }
    WriteFlag(key, "isEffectOn", m_isEffectOn);
    // The sound settings are asked from CSoundMgr, which also receives them on load; CGameState
    // keeps no copy here.
    WriteFlag(key, "isBgmOn", CSoundMgr::IsMusicOn() ? 1 : 0);
    WriteFlag(key, "isSoundOn", CSoundMgr::IsEffectsOn() ? 1 : 0);
    WriteDword(key, "streamVolume", static_cast<DWORD>(CSoundMgr::GetStreamVolume()));
    WriteDword(key, "soundVolume", static_cast<DWORD>(CSoundMgr::GetSoundVolume()));
    WriteFlag(key, "m_monsterSnapOn_Skill", m_monsterSnapOn_Skill);
    WriteFlag(key, "m_monsterSnapOn_NoSkill", m_monsterSnapOn_NoSkill);
    WriteFlag(key, "m_isItemSnap", m_isItemSnap);
    WriteFlag(key, "m_isShowWhisperWnd", m_isShowWhisperWnd);
    WriteFlag(key, "m_isShowWhisperWnd_Friend", m_isShowWhisperWnd_Friend);
    WriteFlag(key, "m_isPlayWhisperOpenSound", m_isPlayWhisperOpenSound);
    WriteFloat(key, "g_outdoorViewLatitude", g_outdoorViewLatitude);
    WriteFloat(key, "g_outdoorViewDistance", g_outdoorViewDistance);
    WriteFloat(key, "g_indoorViewLatitude", g_indoorViewLatitude);
    WriteFloat(key, "g_indoorViewDistance", g_indoorViewDistance);
    WriteFlag(key, "m_bMakeMissEffect", m_bMakeMissEffect);
    WriteFlag(key, "g_isFixedCamera", g_isFixedCamera);
    WriteDword(key, "m_bAutoOpenDetailWindowIfLowMemory", static_cast<DWORD>(m_bAutoOpenDetailWindowIfLowMemory));
    WriteText(key, "SKINNAME", g_skinMgr.GetSkinName(), kSkinNameSize);
    // The count of the names that follow, at most 20.
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(m_excludedNames.size(), kMaxCountedNames));
    WriteDword(key, "NUMEXNAME", count);
    int index = 0;
    for (const std::string& name : m_excludedNames) {
        // Names are numbered from 0 in the container's order: EXNAME0, EXNAME1 and so on.
        WriteText(key, ("EXNAME" + std::to_string(index++)).c_str(), name, kExcludedNameSize);
    }
    // Starts at zero, so without a main window the position is saved as 0, 0.
    RECT window{};
    if (g_hMainWnd != nullptr) {
        GetWindowRect(g_hMainWnd, &window);
    }
    WriteDword(key, "onHoUserAI", m_onHoUserAI != 0 ? 1u : 0u);
    WriteDword(key, "onMerUserAI", m_onMerUserAI != 0 ? 1u : 0u);
    WriteFlag(key, "m_isNoCtrl", m_isNoCtrl);
    // Screen coordinates can be negative, as on a monitor to the left; the cast keeps the bits, so
    // -8 is stored as 0xFFFFFFF8 and a reader must cast back to a signed type.
    WriteDword(key, "window_left", static_cast<DWORD>(window.left));
    WriteDword(key, "window_top", static_cast<DWORD>(window.top));
    WriteFlag(key, "m_isSimpleSkillWnd", m_isSimpleSkillWnd);
    WriteFlag(key, "m_bShowSkillDescript", m_bShowSkillDescript);
    WriteFlag(key, "m_bShowBattleFieldIcon", m_bShowBattleFieldIcon);
    WriteFlag(key, "m_bCanSetChatMode", g_windowMgr.m_bCanSetChatMode);
    WriteFlag(key, "m_bLockMouse", m_bLockMouse);
    return RegCloseKey(key);
}
