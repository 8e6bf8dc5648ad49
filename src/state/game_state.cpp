#include "state/game_state.h"

#include <cstdlib>

#include "gamedata/item_text_tables.h"
#include "locale/ui_path.h"
#include "platform/win32/code_page.h"

CGameState g_gameState;

CGameState::CGameState() = default;

int CGameState::GetOptionValue(const char* key, int defaultValue) const {
    if (key == nullptr) {
        return defaultValue;
    }
    auto it = m_options.find(key);
    return it != m_options.end() ? it->second : defaultValue;
}

void CGameState::SetOptionValue(const char* key, int value) {
    if (key != nullptr) {
        m_options[key] = value;
    }
}

std::string CGameState::UnderscoreToBlank(const std::string& text) const {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(out[i])) && i + 1 < out.size()) {
            ++i;
        } else if (out[i] == '_') {
            out[i] = ' ';
        }
    }
    return out;
}

std::string CGameState::GetItemBmpPath(const char* itemIdText, bool identified) const {
    constexpr std::size_t kPathMax = 127;
    const int itemId = itemIdText != nullptr ? static_cast<int>(std::strtol(itemIdText, nullptr, 10)) : 0;
    const ITEM_DESC& desc = GetItemDescById(itemId);
    const ItemText& name = identified ? desc.identifiedResourceName : desc.unidentifiedResourceName;
    std::string path = std::string(kUIFolder) + "item\\" + name.value_or("") + ".bmp";
    if (path.size() > kPathMax) {
        path.resize(kPathMax);
    }
    return path;
}

SHotKey CGameState::GetHotKey(int, int index) const {
    return index >= 0 && index < GetOriginalHotKeyListSize() ? m_defaultHotKeys[static_cast<std::size_t>(index)]
                                                             : SHotKey();
}

bool CGameState::IsFriend(const std::string& name) const {
    for (const SFriendInfo& entry : m_friendList) {
        if (entry.name == name) {
            return true;
        }
    }
    return false;
}

void CGameState::RegisterMiniPartyFriend(const std::string& name) {
    for (SFriendInfo& entry : m_friendList) {
        if (entry.name == name && entry.miniSlot < 0) {
            entry.miniSlot = 0;
        }
    }
}

void CGameState::ResetMiniSlotTable() {
    for (SFriendInfo& entry : m_friendList) {
        entry.miniSlot = -1;
    }
}

void CGameState::RecordMiniSlot(const std::string& name, int slot) {
    for (SFriendInfo& entry : m_friendList) {
        if (entry.name == name) {
            entry.miniSlot = slot;
        }
    }
}

namespace {

bool ContainsAny(const char* text, const std::vector<std::string>& words) {
    if (text == nullptr) {
        return false;
    }
    const std::string haystack = text;
    for (const std::string& word : words) {
        if (!word.empty() && haystack.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

bool CGameState::ContainsListedName(const char* text) const { return ContainsAny(text, m_listedNames); }

bool CGameState::ContainsFilteredWord(const char* text) const { return ContainsAny(text, m_filteredWords); }

bool CGameState::HandleLocalCommand(const char*) const { return false; }

int CGameState::ParseChatCommand(const char* text, int& code, std::string parts[3]) const {
    for (int i = 0; i < 3; ++i) {
        parts[i].clear();
    }
    if (text == nullptr) {
        code = 3;
        return -1;
    }
    if (text[0] != '/') {
        code = 0;
        return 0;
    }
    // No slash command is known yet.
    code = 0;
    return -1;
}

void CGameState::ClearShortCutSlots() {
    for (SShortCutSlot& slot : m_shortCutSlots) {
        slot = SShortCutSlot();
    }
}

bool CGameState::IsPetEggItem(int itemId) { return itemId >= 9001 && itemId <= 9499; }

void CGameState::ReturnPendingItems() {
    m_returnedMailItems.insert(m_returnedMailItems.end(), m_pendingMailItems.begin(), m_pendingMailItems.end());
    m_pendingMailItems.clear();
}

SAchievementState CGameState::GetIdRecord(int achievementId) const {
    auto it = m_achievements.find(achievementId);
    return it != m_achievements.end() ? it->second : SAchievementState{};
}

namespace {

// The three tables of skill-use levels: {first id, last id}.
constexpr int kSkillUseTables[][2] = {{1, 5394}, {8000, 8060}, {8200, 8457}};

} // namespace

int CGameState::SkillUseLevelSlot(int skillId) {
    int base = 0;
    for (const auto& table : kSkillUseTables) {
        if (skillId >= table[0] && skillId <= table[1]) {
            return base + skillId - table[0];
        }
        base += table[1] - table[0] + 1;
    }
    return -1;
}

int CGameState::GetSkillUseLevel(int skillId) const {
    const int slot = SkillUseLevelSlot(skillId);
    return slot >= 0 && static_cast<std::size_t>(slot) < m_skillUseLevels.size() ? m_skillUseLevels[slot] : 0;
}

void CGameState::SetSkillUseLevel(int skillId, int level) {
    const int slot = SkillUseLevelSlot(skillId);
    if (slot < 0) {
        return;
    }
    if (static_cast<std::size_t>(slot) >= m_skillUseLevels.size()) {
        m_skillUseLevels.resize(static_cast<std::size_t>(slot) + 1, 0);
    }
    m_skillUseLevels[slot] = level;
}

void CGameState::Reset() {
    m_options.clear();
    m_accountId = 0;
    m_serverName.clear();
    m_isBattleMode = 0;
    m_isBattleChat = 0;
    m_worldKind = 0;
    TeamScoreA = -1;
    TeamScoreB = -1;
    m_memorialDunName.clear();
    m_isMemorialDunWndOpen = 0;
    m_memorialDunWndX = -1;
    m_memorialDunWndY = -1;
    m_isStoreSearchOpen = 0;
    m_isPartyBookingOpen = 0;
    m_petId = -1;
    m_homunId = -1;
    m_mercId = -1;
    m_partyCount = 0;
    m_selectedCharSlot = 0;
    m_itemSet = 0;
    m_savedItemSet = 0;
    m_achTrackingList.clear();
    m_curMapId = 0;
    m_pendingMailItems.clear();
    m_returnedMailItems.clear();
    m_skillUseLevels.clear();
    m_playerName.clear();
    m_guildId = 0;
    m_clanId = 0;
    for (std::string& macro : m_chatMacros) {
        macro.clear();
    }
    m_canOpenMinimapWnd = 1;
    m_whisperWndForOthers = 0;
    m_whisperWndForFriends = 0;
    m_whisperSound = 0;
    m_shortCutKeyOption = 0;
    m_shortCutKeySuppress = 0;
    m_defaultHotKeys.clear();
    m_friendList.clear();
    m_miniPartySaves = 0;
    m_listedNames.clear();
    m_filteredWords.clear();
    m_vitalsClearedA = 0;
    m_vitalsClearedB = 0;
    ClearShortCutSlots();
    m_shortCutRowLoading = 0;
    m_achievements.clear();
}
