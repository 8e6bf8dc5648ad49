// CGameState: the loading steps of the talk and monster skill documents, the ten short-cut
// texts and the reset of two general hot keys after the scripts are loaded.
#include <cstring>

#include "app/shell_info.h"
#include "foundation/file.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "platform/win32/win_registry.h"
#include "state/game_state.h"
#include "state/game_state_script.h"

namespace {

constexpr char kShortCutListKey[] = "\\ShortCutList\\";
constexpr DWORD kShortCutTextBytes = 50;

// The message of each short-cut text, and the text it had before the texts became messages.
struct ShortCutDefault {
    int message;
    const char* oldText;
};

constexpr ShortCutDefault kShortCutDefaults[CGameState::kShortCutTextCount] = {
    {544, "/!"},
    {545, "/?"},
    {546, "/\xB1\xE2\xBB\xDD"}, // "/기쁨"
    {547, "/\xC7\xCF\xC6\xAE"}, // "/하트"
    {549, "/\xB6\xA1"},         // "/땀"
    {550, "/\xBE\xC6\xC7\xCF"}, // "/아하"
    {551, "/\xC2\xA5\xC1\xF5"}, // "/짜증"
    {552, "/\xC8\xAD"},         // "/화"
    {553, "/\xB5\xB7"},         // "/돈"
    {554, "/..."},
};

// Reads the file through the file layer into the document; false when it does not open.
bool LoadDocument(CMarkupNode& document, const char* name, bool evenWhenMissing) {
    CFile file;
    const bool opened = file.Open(name, 0, true, false);
    if (!opened && !evenWhenMissing) {
        return false;
    }
    const char* begin = opened ? reinterpret_cast<const char*>(file.GetData()) : "";
    const char* end = opened ? begin + file.GetSize() : begin;
    document.SetRawText(begin, end);
    file.Close();
    return opened;
}

} // namespace

void CGameState::LoadXmlTables() {
    const char* petTalk = "PetTalkTable.xml";
    if (CLanguage* language = g_clientInfo.CurrentLanguage) {
        petTalk = language->GetLocalizedPath(petTalk);
    }
    LoadDocument(m_xmlPetTalk, petTalk, true);
    LoadDocument(m_xmlMonsterSkillInfo, "MonsterSkillInfo.xml", false);
    LoadDocument(m_xmlMonsterTalk, "MonsterTalkTable.xml", false);
}

void CGameState::LoadShortCutTexts() {
    m_shortCutTexts.assign(kShortCutTextCount, std::string());
    for (int i = 0; i < kShortCutTextCount; ++i) {
        m_shortCutTexts[i] = MsgStr(kShortCutDefaults[i].message);
    }
    const std::string keyName = std::string(ShellRegistryRoot()) + kShortCutListKey;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            for (int i = 0; i < kShortCutTextCount; ++i) {
                // A text of the full 50 bytes comes with its terminating zero.
                char text[kShortCutTextBytes + 1] = {};
                DWORD type = 0;
                DWORD size = kShortCutTextBytes + 1;
                const std::string name = std::to_string(i);
                if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                        ERROR_SUCCESS &&
                    text[0] != '\0') {
                    m_shortCutTexts[i].assign(text, strnlen(text, kShortCutTextBytes));
                }
            }
            RegCloseKey(key);
        }
    }
    for (int i = 0; i < kShortCutTextCount; ++i) {
        if (m_shortCutTexts[i] == kShortCutDefaults[i].oldText) {
            m_shortCutTexts[i] = MsgStr(kShortCutDefaults[i].message);
        }
    }
}

void CGameState::ResetHotKeys() {
    AskStateScript(m_luaState, "ResetTheHotKey", "dddd", 1, 132, 192, 18);
    AskStateScript(m_luaState, "ResetTheHotKey", "dddd", 1, 135, 36, 18);
}
