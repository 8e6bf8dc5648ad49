#include "state/game_state.h"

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
    m_achievements.clear();
}
