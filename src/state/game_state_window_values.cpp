// CGameState: the values and small services the window manager's input routing and
// shared services read.
#include <cstdlib>

#include "gamedata/clan_info_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "gamedata/item_text_tables.h"
#include "locale/ui_path.h"
#include "state/game_state.h"

namespace {

bool ContainsAny(const char* text, const std::vector<std::string>& words) {
    if (text == nullptr) {
        return false;
    }
    const std::string haystack = text;
    for (const std::string& word : words) {
        // An empty word would be found in every text, so it is skipped. The search is for a part
        // of the text and minds case.
        if (!word.empty() && haystack.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// The pointer leads into m_friendList, so use it before that list changes.
const SPartyMemberRecord* CGameState::FindFriend(const std::string& name) const {
    for (const SPartyMemberRecord& entry : m_friendList) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// A name that is not in the friend list is ignored. An existing entry is only shown again and
// keeps its slot; a new one starts at slot 0.
void CGameState::RegisterMiniPartyFriend(const std::string& name) {
    const SPartyMemberRecord* entry = FindFriend(name);
    if (entry == nullptr) {
        return;
    }
    for (SMiniPartyInfo& info : m_miniPartyInfo) {
        if (info.memberId == entry->accountId) {
            info.shown = 1;
            return;
        }
    }
    m_miniPartyInfo.push_back(SMiniPartyInfo{1, entry->accountId, 0});
}

// Works like RegisterMiniPartyFriend but also overwrites the slot of an existing entry. Matching
// goes by account id, so an account gets no second entry.
void CGameState::RecordMiniSlot(const std::string& name, int slot) {
    const SPartyMemberRecord* entry = FindFriend(name);
    if (entry == nullptr) {
        return;
    }
    for (SMiniPartyInfo& info : m_miniPartyInfo) {
        if (info.memberId == entry->accountId) {
            info.shown = 1;
            info.slot = slot;
            return;
        }
    }
    m_miniPartyInfo.push_back(SMiniPartyInfo{1, entry->accountId, slot});
}

// A listed name counts wherever it occurs, even within a longer word: "ann" is found in "channel".
bool CGameState::ContainsListedName(const char* text) const {
    std::vector<std::string> names;
    for (const SPartyMemberRecord& record : m_listedNames) {
        names.push_back(record.name);
    }
    return ContainsAny(text, names);
}

bool CGameState::ContainsFilteredWord(const char* text) const {
    return g_forbiddenWordFilter.ContainsForbiddenWord(text);
}

bool CGameState::HandleLocalCommand(const char*) const { return false; }

// Resets the names and levels only; the entries in m_shortCutSlots are left as they are.
void CGameState::ClearShortCutSlots() {
    for (int i = 0; i < kShortCutNameCount; ++i) {
        m_shortCutSlotNames[i] = "nothing";
        m_shortCutUseLevels[i] = 0;
    }
}

std::string CGameState::GetItemBmpPath(const char* itemIdText, bool identified) const {
    constexpr std::size_t kPathMax = 127;
    // Null text, or text that does not start with a number, leads to item id 0.
    const int itemId = itemIdText != nullptr ? static_cast<int>(std::strtol(itemIdText, nullptr, 10)) : 0;
    const ITEM_DESC& desc = GetItemDescById(itemId);
    const ItemText& name = identified ? desc.identifiedResourceName : desc.unidentifiedResourceName;
    // An item without a resource name gets a path ending in "item\.bmp".
    std::string path = std::string(kUIFolder) + "item\\" + name.value_or("") + ".bmp";
    // A longer path is cut at its end, so the extension is the first part to go.
    if (path.size() > kPathMax) {
        path.resize(kPathMax);
    }
    return path;
}

bool CGameState::IsInClan() const {
    const CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    // Without a clan manager the answer is that the player is in no clan.
    return clan != nullptr && clan->m_inClan;
}

void CGameState::ResetWindowValues() {
    m_guildId = 0;
    m_isShowWhisperWnd = 0;
    m_isShowWhisperWnd_Friend = 0;
    m_isPlayWhisperOpenSound = 0;
    m_shortCutKeyOption = 0;
    m_shortCutKeySuppress = 0;
    m_listedNames.clear();
    ClearShortCutSlots();
}
