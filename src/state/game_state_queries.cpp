// CGameState: the small queries answered by the game's scripts (options, hot keys, pets,
// titles, emotions typed as chat), the short-cut bar's clears, and the forwarders to the
// sprite-path builder. A query whose script function is missing or fails keeps its preset
// answer, and no box is shown for it.
#include <cctype>
#include <sstream>

#include "foundation/res_mgr.h"
#include "foundation/text_utils.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "state/game_state_script.h"

namespace {

// "몬스터\chimpie_방독면.act" (monster\chimpie_gas mask.act)
constexpr const char* kDefaultPetAccAct = "\xB8\xF3\xBD\xBA\xC5\xCD\\chimpie_\xB9\xE6\xB5\xB6\xB8\xE9.act";
constexpr const char* kPetNoImage = "UserInterface\\illust\\PET_NOIMAGE.bmp";

// The first 36 entries of m_shortCutSlots form the bar; ClearSmallBlock starts where they end.
constexpr int kShortCutBarSlots = 36;

// Can be null, so the forwarders below test it before use.
CUIResourceMgr* Paths() { return CUIResourceMgr::GetInstance(); }

} // namespace

// --- Options ---------------------------------------------------------------------------

int CGameState::GetOptionValue(const char* key, int defaultValue) const {
    // -1 stands for "no value", both as the preset and as the script's answer. An option really
    // set to -1 therefore reads as defaultValue.
    int value = -1;
    if (key == nullptr || !AskStateScript(m_luaState, "l_GetOptionValue", "s>d", key, &value) || value == -1) {
        return defaultValue;
    }
    return value;
}

float CGameState::GetOptionValueFloat(const char* key, float defaultValue) const {
    double value = -1.0;
    // Asks the same script function as GetOptionValue, but takes the result as a double. Comparing
    // with == works because -1.0 is represented exactly.
    if (key == nullptr || !AskStateScript(m_luaState, "l_GetOptionValue", "s>l", key, &value) || value == -1.0) {
        return defaultValue;
    }
    return static_cast<float>(value);
}

std::string CGameState::GetOptionValueText(const char* key, const std::string& defaultValue) const {
    // The "no value" mark is the text "-1" here.
    std::string value = "-1";
    if (key == nullptr || !AskStateScript(m_luaState, "l_GetOptionValue", "s>s", key, &value) || value == "-1") {
        return defaultValue;
    }
    return value;
}

// --- Hot keys --------------------------------------------------------------------------

SHotKeyDef CGameState::GetHotKey(int list, int index) const {
    SHotKeyDef hotKey;
    // Lists count from 0 in this class and from 1 in the script, hence list + 1; the index is
    // passed as it is.
    if (!AskStateScript(m_luaState, "GetHotKey", "dd>ddss", list + 1, index, &hotKey.key, &hotKey.enable, &hotKey.text,
                        &hotKey.text2)) {
        // A fresh definition is returned so that fields filled before a failure do not reach the
        // caller.
        return SHotKeyDef();
    }
    return hotKey;
}

int CGameState::GetRawHotKeyListSize(int list) const {
    int size = 0;
    if (!AskStateScript(m_luaState, "GetOriginalHotKeyListSize", "d>d", list + 1, &size)) {
        return 0;
    }
    return size;
}

int CGameState::GetOriginalHotKeyListSize(int list) const {
    const int size = GetRawHotKeyListSize(list);
    // Despite the name this is the visible count: the script's raw size less the hidden entries.
    return size - CountHiddenHotKeys(list, size);
}

int CGameState::CountHiddenHotKeys(int list, int size) {
    int hidden = 0;
    // A size at or below kFirstHiddenHotKey skips the loop and gives 0.
    for (int entry = kFirstHiddenHotKey; entry < size; ++entry) {
        if (IsHiddenHotKey(list, entry)) {
            ++hidden;
        }
    }
    return hidden;
}

int CGameState::VisibleToHotKeyIndex(int list, int visible) const {
    int position = visible;
    // The bound grows inside the loop, because each hidden entry passed pushes the target one
    // further, perhaps onto another hidden one. With the scan starting at 30, visible 35 of list 1
    // moves to 36 at entry 30, then to 37 at entry 36, and stays there.
    for (int entry = kFirstHiddenHotKey; entry <= position; ++entry) {
        if (IsHiddenHotKey(list, entry)) {
            ++position;
        }
    }
    // Compared with the raw size, since position now counts hidden entries too. A failed size
    // query gives 0, so a position of 0 or more then yields -1.
    return position < GetRawHotKeyListSize(list) ? position : -1;
}

// --- Pets, titles and emotions -----------------------------------------------------------

std::string CGameState::GetPetAccActName(int accessoryId) const {
    std::string path;
    // The script's path is used only if it is not empty and the resource exists; otherwise the
    // default sprite stands in.
    if (AskStateScript(m_luaState, "GetPetAccActName", "d>s", accessoryId, &path) && !path.empty() &&
        CResMgr::GetInstance().IsExist(path)) {
        return path;
    }
    return kDefaultPetAccAct;
}

bool CGameState::IsPetAccessory(int itemId) const {
    bool accessory = false;
    // A failed call and an answer of false look the same to the caller.
    return AskStateScript(m_luaState, "IsPetAccessory", "d>b", itemId, &accessory) && accessory;
}

int CGameState::GetPetFood(int petJob) const {
    int food = -1;
    // -1 tells the caller that the script gave no answer.
    return AskStateScript(m_luaState, "GetPetFood", "d>d", petJob, &food) ? food : -1;
}

std::string CGameState::GetPetIllustName(int petId) const {
    std::string path;
    // Only a failed call brings the placeholder picture. Unlike GetPetAccActName, a path the
    // script returns is passed on without a check that it is filled or exists.
    if (!AskStateScript(m_luaState, "GetPetIllustName_V3", "db>s", petId, true, &path)) {
        return kPetNoImage;
    }
    return path;
}

int CGameState::GetPetJobByEgg(int eggItemId) const {
    int job = -1;
    return AskStateScript(m_luaState, "GetPetJTID_by_PetEggITID", "d>d", eggItemId, &job) ? job : -1;
}

std::string CGameState::GetPetString(int id) const {
    std::string text;
    return AskStateScript(m_luaState, "GetPetString", "d>s", id, &text) ? text : std::string();
}

std::string CGameState::GetTitleString(int titleId) const {
    std::string text;
    return AskStateScript(m_luaState, "GetTitleString", "d>s", titleId, &text) ? text : std::string();
}

bool CGameState::ReqEmotionByMsgStr(const char* text) const {
    if (text == nullptr) {
        return false;
    }
    std::istringstream words(text);
    std::string word;
    // Only the first word counts: leading blanks are skipped and the rest of the line is ignored.
    // Text of blanks alone gives false.
    if (!(words >> word)) {
        return false;
    }
    MakeLowerDBCS(word);
    int answer = -1;
    // 0 is a valid answer, so only negative numbers mean no emotion. The number itself is not
    // handed on.
    return AskStateScript(m_luaState, "ReqEmotionByMsgStr", "s>d", word, &answer) && answer >= 0;
}

// --- Short-cut bar ---------------------------------------------------------------------

void CGameState::ClearTriples36() {
    for (int i = 0; i < kShortCutBarSlots; ++i) {
        m_shortCutSlots[i] = SShortCutSlot();
    }
}

void CGameState::ClearSmallBlock() {
    // Begins right after the bar's 36 slots, so this and ClearTriples36 together reset the whole
    // array without overlap.
    for (int i = kShortCutBarSlots; i < kShortCutSlotCount; ++i) {
        m_shortCutSlots[i] = SShortCutSlot();
    }
}

// --- Forwarders to the sprite-path builder -------------------------------------------------

std::string CGameState::GetResPathH0(int job, int sex, int robeId, bool alternative) const {
    // GetResPathH0 and GetResPathH1 differ only in the first argument, 0 or 1. Without a path
    // builder both return an empty string.
    return Paths() != nullptr ? Paths()->GetRobePath(0, job, sex, robeId, alternative) : std::string();
}

std::string CGameState::GetResPathH1(int job, int sex, int robeId, bool alternative) const {
    return Paths() != nullptr ? Paths()->GetRobePath(1, job, sex, robeId, alternative) : std::string();
}
