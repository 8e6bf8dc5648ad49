// The option file "SaveData\OptionInfo.lua" (a Lua chunk the option scripts run at the next
// start) and the mini-party file "savedata\MiniPartyInfo.lua".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main_window.h"
#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "foundation/file.h"
#include "foundation/lua_host.h"
#include "foundation/replacing_file_write.h"
#include "graphics/formats/spr_res.h"
#include "graphics/tex_mgr.h"
#include "modes/camera_settings.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr const char* kOptionFile = "SaveData\\OptionInfo.lua";
constexpr const char* kMiniPartyFile = "savedata\\MiniPartyInfo.lua";
// Must stay equal to the start of the lines the WriteOption methods produce. If the two differed,
// WithoutOptionLines would no longer recognise old lines and the file would grow with each save.
constexpr const char* kOptionLinePrefix = "OptionInfoList[";
constexpr std::size_t kMiniPartyNameSize = 23;

// The text as a Lua string literal's body: quotes, backslashes and control bytes escaped,
// so that no value can end the string or the line.
std::string EscapeLuaText(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xBE is negative and would pass the < 0x20 test
        // below. As unsigned it stays above that range and is copied unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            // Lua reads up to three digits after the backslash, so all three are written. A line
            // feed followed by the character 5 becomes \0105, which is read as byte 10 and then 5;
            // unpadded it would be \105, the letter i. The buffer needs five bytes with the
            // terminator.
            std::snprintf(code, sizeof(code), "\\%03u", byte);
            out += code;
        } else {
            out += ch;
        }
    }
    return out;
}

// The file without the option lines an earlier save appended: what stays is the head the
// command-switch script wrote.
std::string WithoutOptionLines(const std::string& content) {
    std::string kept;
    std::size_t begin = 0;
    while (begin < content.size()) {
        std::size_t end = content.find('\n', begin);
        // Points just past the line break, or to the end of the content if the last line has none.
        // Either way begin moves forward, so the loop ends.
        end = end == std::string::npos ? content.size() : end + 1;
        // Compares at the start of a line only, so a line that mentions the table further in is
        // kept.
        if (content.compare(begin, std::strlen(kOptionLinePrefix), kOptionLinePrefix) != 0) {
            kept.append(content, begin, end - begin);
        }
        begin = end;
    }
    return kept;
}

// False means that the file could not be opened, and bytes is then left as it was.
bool ReadFileBytes(const char* name, bool diskOnly, std::string& bytes) {
    CFile file;
    if (!file.Open(name, 0, false, diskOnly)) {
        return false;
    }
    // Copied while the file is still open, so that the result does not depend on the buffer of the
    // CFile.
    bytes.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    file.Close();
    return true;
}

int Truth(int value) { return value != 0 ? 1 : 0; }

} // namespace

// Appends one assignment, for example OptionInfoList["WIDTH"] = 1024, ended by CR LF so that the
// next one starts on a new line.
void CGameState::WriteOptionInt(std::string& file, const char* name, int value) {
    file += std::string("OptionInfoList[\"") + EscapeLuaText(name) + "\"] = " + std::to_string(value) + "\r\n";
}

// %f gives six decimals, so -45.0f becomes -45.000000. The largest float takes 39 digits before
// the point, which with sign, decimals and terminator makes 48 bytes and fits the buffer.
void CGameState::WriteOptionFloat(std::string& file, const char* name, float value) {
    char number[64];
    std::snprintf(number, sizeof(number), "%f", static_cast<double>(value));
    file += std::string("OptionInfoList[\"") + EscapeLuaText(name) + "\"] = " + number + "\r\n";
}

// The value goes between quotes, so it is escaped like the name; a quote inside a skin name would
// otherwise end the string early.
void CGameState::WriteOptionText(std::string& file, const char* name, const std::string& text) {
    file += std::string("OptionInfoList[\"") + EscapeLuaText(name) + "\"] = \"" + EscapeLuaText(text) + "\"\r\n";
}

// Copies the options into the game state and the global settings. The second argument of the
// GetOptionValue calls is the fallback. The option scripts must have run in the Lua state
// beforehand for the player's values to be found.
void CGameState::LoadOptionInfo() {
    if (m_luaState != nullptr && m_luaState->IsGlobalFunction("SetCmdOnOffList")) {
        m_luaState->CallFunction("SetCmdOnOffList", "");
    }
    g_setup.trilinearFilter = static_cast<DWORD>(GetOptionValue("Trilinear", 0));
    const int effectVolume = GetOptionValue("Effect_Volume", 100);
    CSoundMgr::SetStreamVolume(GetOptionValue("Bgm_Volume", 100));
    // Takes the volume back from the sound manager, so it has to follow SetStreamVolume.
    // SaveOptionInfo writes this saved volume and not the one currently playing.
    CSoundMgr::SetSavedStreamVolume(CSoundMgr::GetStreamVolume());
    CSoundMgr::SetSoundVolume(effectVolume);
    CSoundMgr::Set3DSoundVolume(effectVolume);

    m_isShowWhisperWnd = GetOptionValue("AutoOpen1to1Window", 1);
    m_isShowWhisperWnd_Friend = GetOptionValue("AutoOpen1to1Window_Friend", 1);
    m_isPlayWhisperOpenSound = GetOptionValue("PlaySound_Open1to1Window", 1);
    m_isSimpleSkillWnd = GetOptionValue("Simplicity_SkillList", 0);
    m_bShowSkillDescript = GetOptionValue("Show_SkillDescript", 0);
    // Truth comes before the narrowing cast: 256 cast straight to a byte would become 0, while
    // Truth makes it 1.
    g_windowMgr.m_bCanSetChatMode = static_cast<BYTE>(Truth(GetOptionValue("ChangeChatMode", 1)));
    m_bLockMouse = static_cast<std::uint8_t>(Truth(GetOptionValue("LockMouse", 0)));
    m_channelCopId = GetOptionValue("ChannelCopID", 0);

    g_outdoorViewLatitude = GetOptionValueFloat("Outdoor_ViewLatitude", -45.0f);
    g_outdoorViewDistance = GetOptionValueFloat("Outdoor_ViewDistance", 300.0f);
    g_indoorViewLatitude = GetOptionValueFloat("Indoor_ViewLatitude", -45.0f);
    g_indoorViewDistance = GetOptionValueFloat("Indoor_ViewDistance", 300.0f);
    // The four view values come from a file the user can edit, so they are limited once all of
    // them have been read.
    ClampViewSettings();

    g_skinMgr.SetSkinName(GetOptionValueText("SkinName", kDefaultSkinName));
    // The aiming switches of the graphics window live in the file too: without them a restart
    // would undo what the player set there.
    m_monsterSnapOn_NoSkill = Truth(GetOptionValue("m_monsterSnapOn_NoSkill", 0));
    m_monsterSnapOn_Skill = Truth(GetOptionValue("m_monsterSnapOn_Skill", 1));
    m_isItemSnap = Truth(GetOptionValue("m_isItemSnap", 0));
    m_isNoCtrl = Truth(GetOptionValue("m_isNoCtrl", 0));
    // Not stored in the file: it is derived from the switch without skill and must be set after
    // that has been read.
    m_isMonsterSnap = m_monsterSnapOn_NoSkill != 0 ? 1 : 0;
    m_bShowBattleFieldIcon = static_cast<std::uint8_t>(Truth(GetOptionValue("ShowBattleFieldIcon", 1)));
    m_isMouseExclusive = Truth(GetOptionValue("MouseExclusive", 1));

    g_display.isFullScreen = GetOptionValue("ISFULLSCREENMODE", 0);
    g_display.width = GetOptionValue("WIDTH", 640);
    g_display.height = GetOptionValue("HEIGHT", 480);
    // One zero side replaces both, so 1024 by 0 becomes 640 by 480 and not a mix of the two sizes.
    if (g_display.width == 0 || g_display.height == 0) {
        g_display.width = 640;
        g_display.height = 480;
    }
    // The client size follows the chosen size in window mode only; in full screen it is left alone
    // here.
    if (g_display.isFullScreen == 0) {
        g_display.clientWidth = g_display.width;
        g_display.clientHeight = g_display.height;
    }
    g_display.bitsPerPixel = GetOptionValue("BITPERPIXEL", 16);
    g_display.deviceCount = GetOptionValue("DEVICECNT", 0);
    g_display.modeCount = GetOptionValue("MODECNT", 0);

    g_display.spriteMode = GetOptionValue("SPRITEMODE", 2);
    // Mode 0 sets both halving flags, and the default 2 clears both.
    if (g_display.spriteMode == 0) {
        g_halveSpriteWidth = true;
        g_halveSpriteHeight = true;
    } else if (g_display.spriteMode == 1) {
        g_halveSpriteHeight = true;
    } else {
        g_halveSpriteWidth = false;
        g_halveSpriteHeight = false;
    }
    g_display.textureMode = GetOptionValue("TEXTUREMODE", 2);
    // Mode 0 divides by 4, mode 1 by 2, and any other value by 1, which leaves the size as it is.
    g_TextureDivisor = g_display.textureMode == 0 ? 4 : g_display.textureMode == 1 ? 2 : 1;

    m_bLockItemDropFromItemWnd = Truth(GetOptionValue("bLockItemDropFromItemWnd", 0));
    // The file stores whether the warning is on, the member whether it is skipped, so the value is
    // turned round here and back in SaveOptionInfo: 1 in the file becomes 0 here and is written as
    // 1 again. The sell sound below works the same way.
    m_skipPriceCheckWarning = GetOptionValue("bWarningPriceCheck", 0) == 0 ? 1 : 0;
    m_muteItemSellSound = GetOptionValue("bSoundEffectInItemSellWnd", 0) == 0 ? 1 : 0;
    m_bShowMenuIcon = Truth(GetOptionValue("bShowMenuIcon", 1));
}

// Lets the script write the command switches, reads the file back, drops the old option lines and
// appends the current values before the file is replaced. Returns false if the file cannot be read
// or the replacement fails.
bool CGameState::SaveOptionInfo() {
    // Must run before the file is read, because what the script writes becomes the head that is
    // kept.
    if (m_luaState != nullptr && m_luaState->IsGlobalFunction("SaveToFileCmdOnOffValue")) {
        m_luaState->CallFunction("SaveToFileCmdOnOffValue", "");
    }
    std::string content;
    // Giving up here keeps the file from being replaced by one that has lost its head with the
    // command switches.
    if (!ReadFileBytes(kOptionFile, true, content)) {
        return false;
    }
    // Starts as zeros, so without a main window the position is written as 0, 0.
    RECT window{};
    if (g_hMainWnd != nullptr) {
        GetWindowRect(g_hMainWnd, &window);
    }
    std::string text = WithoutOptionLines(content);
    // Without this break the first option line would be joined to the last line of the head, and
    // the next save would not find it at the start of a line.
    if (!text.empty() && text.back() != '\n') {
        text += "\r\n";
    }
    // The names here must match those in LoadOptionInfo to the letter, or a saved value is not
    // found again and the default returns.
    WriteOptionInt(text, "Trilinear", static_cast<int>(g_setup.trilinearFilter));
    WriteOptionInt(text, "Bgm_Volume", CSoundMgr::GetSavedStreamVolume());
    WriteOptionInt(text, "Effect_Volume", CSoundMgr::GetSoundVolume());
    WriteOptionInt(text, "AutoOpen1to1Window", m_isShowWhisperWnd);
    WriteOptionInt(text, "AutoOpen1to1Window_Friend", m_isShowWhisperWnd_Friend);
    WriteOptionInt(text, "PlaySound_Open1to1Window", m_isPlayWhisperOpenSound);
    WriteOptionFloat(text, "Outdoor_ViewLatitude", g_outdoorViewLatitude);
    WriteOptionFloat(text, "Outdoor_ViewDistance", g_outdoorViewDistance);
    WriteOptionFloat(text, "Indoor_ViewLatitude", g_indoorViewLatitude);
    WriteOptionFloat(text, "Indoor_ViewDistance", g_indoorViewDistance);
    WriteOptionText(text, "SkinName", g_skinMgr.GetSkinName());
    WriteOptionInt(text, "ChannelCopID", m_channelCopId);
    WriteOptionInt(text, "Window_XPos", window.left);
    WriteOptionInt(text, "Window_YPos", window.top);
    WriteOptionInt(text, "Simplicity_SkillList", m_isSimpleSkillWnd);
    WriteOptionInt(text, "Show_SkillDescript", m_bShowSkillDescript);
    WriteOptionInt(text, "ChangeChatMode", g_windowMgr.m_bCanSetChatMode);
    WriteOptionInt(text, "LockMouse", m_bLockMouse);
    WriteOptionInt(text, "ShowBattleFieldIcon", m_bShowBattleFieldIcon);
    WriteOptionInt(text, "MouseExclusive", m_isMouseExclusive);
    WriteOptionInt(text, "ISFULLSCREENMODE", g_display.isFullScreen);
    WriteOptionInt(text, "WIDTH", g_display.width);
    WriteOptionInt(text, "HEIGHT", g_display.height);
    WriteOptionInt(text, "BITPERPIXEL", g_display.bitsPerPixel);
    WriteOptionInt(text, "DEVICECNT", g_display.deviceCount);
    WriteOptionInt(text, "MODECNT", g_display.modeCount);
    WriteOptionInt(text, "SPRITEMODE", g_display.spriteMode);
    WriteOptionInt(text, "TEXTUREMODE", g_display.textureMode);
    WriteOptionInt(text, "bLockItemDropFromItemWnd", Truth(m_bLockItemDropFromItemWnd));
    WriteOptionInt(text, "bWarningPriceCheck", m_skipPriceCheckWarning == 0 ? 1 : 0);
    WriteOptionInt(text, "bSoundEffectInItemSellWnd", m_muteItemSellSound == 0 ? 1 : 0);
    WriteOptionInt(text, "bShowMenuIcon", Truth(m_bShowMenuIcon));
    WriteOptionInt(text, "m_monsterSnapOn_NoSkill", Truth(m_monsterSnapOn_NoSkill));
    WriteOptionInt(text, "m_monsterSnapOn_Skill", Truth(m_monsterSnapOn_Skill));
    WriteOptionInt(text, "m_isItemSnap", Truth(m_isItemSnap));
    WriteOptionInt(text, "m_isNoCtrl", Truth(m_isNoCtrl));
    return WriteFileReplacing(kOptionFile, text);
}

// A record has the form {name,shown,memberId,slot}. If the file cannot be read the list stays as
// it was, since the clearing comes after that check.
void CGameState::LoadMiniPartyInfo() {
    std::string text;
    if (!ReadFileBytes(kMiniPartyFile, false, text)) {
        return;
    }
    // The list holds this character's placements only, never those of an earlier load.
    m_miniPartyInfo.clear();
    const std::string player = GetPlayerName();
    std::size_t position = 0;
    // Records are found by their braces, so line breaks and other text between them do not matter.
    while ((position = text.find('{', position)) != std::string::npos) {
        const std::size_t close = text.find('}', position);
        // A record without its closing brace ends the reading; those found before it are kept.
        if (close == std::string::npos) {
            break;
        }
        const std::string record = text.substr(position + 1, close - position - 1);
        // Moved on before the checks below, so that continue goes to the next record and not to
        // the same one again.
        position = close + 1;
        const std::size_t comma1 = record.find(',');
        // A missing comma is passed along as npos, so testing comma3 alone covers all three.
        // Without the guard npos + 1 would wrap to 0 and the search would start over at the first
        // comma.
        const std::size_t comma2 = comma1 == std::string::npos ? comma1 : record.find(',', comma1 + 1);
        const std::size_t comma3 = comma2 == std::string::npos ? comma2 : record.find(',', comma2 + 1);
        // The comma test comes first because the name is cut at comma1. An empty player name
        // matches nothing, not even a record with an empty name.
        if (comma3 == std::string::npos || record.substr(0, comma1) != player || player.empty()) {
            continue;
        }
        // atoi stops at the next comma: in Ann,1,150,2 the text after the second comma gives 150
        // and after the third 2. The second field is not read, and the entry is added with shown
        // set to 1.
        const int memberId = std::atoi(record.c_str() + comma2 + 1);
        const int slot = std::atoi(record.c_str() + comma3 + 1);
        m_miniPartyInfo.push_back(SMiniPartyInfo{1, memberId, slot});
    }
}

// Writes the file anew from the list, with this player's name in each record. An empty list gives
// an empty text.
bool CGameState::SaveMiniPartyInfo() {
    std::string name = GetPlayerName();
    if (name.size() > kMiniPartyNameSize) {
        name.resize(kMiniPartyNameSize);
    }
    std::string text;
    for (const SMiniPartyInfo& info : m_miniPartyInfo) {
        text += "{" + name + "," + std::to_string(info.shown) + "," + std::to_string(info.memberId) + "," +
                std::to_string(info.slot) + "}\r\n";
    }
    return WriteFileReplacing(kMiniPartyFile, text);
}

// Does not look for an existing entry. The two methods below act on the first match, so callers
// should add a member once.
void CGameState::AddMiniPartyInfo(std::int32_t memberId, std::int32_t slot) {
    m_miniPartyInfo.push_back(SMiniPartyInfo{1, memberId, slot});
}

// An unknown member is ignored; no entry is created for it.
void CGameState::SetMiniPartySlot(std::int32_t memberId, std::int32_t slot) {
    for (SMiniPartyInfo& info : m_miniPartyInfo) {
        if (info.memberId == memberId) {
            info.slot = slot;
            return;
        }
    }
}

// Returns right after erase, which invalidates the iterator; going on with ++it would be
// undefined.
void CGameState::RemoveMiniPartyInfo(std::int32_t memberId) {
    for (auto it = m_miniPartyInfo.begin(); it != m_miniPartyInfo.end(); ++it) {
        if (it->memberId == memberId) {
            m_miniPartyInfo.erase(it);
            return;
        }
    }
}
