#include "state/game_state.h"

#include "app/mode_mgr.h"
#include "modes/game_mode.h"
#include "platform/win32/code_page.h"
#include "world/world.h"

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

SAchievementState CGameState::GetIdRecord(int achievementId) const {
    auto it = m_achievements.find(achievementId);
    return it != m_achievements.end() ? it->second : SAchievementState{};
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
    m_isMarkingActors = 0;
    m_markedCellX = 0;
    m_markedCellY = 0;
    m_achievements.clear();
}

CGameActor* CGameState::FindActor(int actorId) const {
    const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    const CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    return world != nullptr ? world->FindActor(actorId) : nullptr;
}
