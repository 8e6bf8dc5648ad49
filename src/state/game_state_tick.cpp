// The server-tick estimate, the protected HP and SP, and the display code
// of character ids.
#include <algorithm>

#include "app/mode_mgr.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_links.h"

namespace {

// Packets carry the server's clock as it was this long before the local estimate.
constexpr DWORD kServerTickLead = 72;

// Each digit's stand-in in the display code.
constexpr char kGlyphs[10] = {'7', '3', '0', '5', '9', '1', '8', '2', '6', '4'};

} // namespace

DWORD CGameState::GetServerTick() const {
    return timeGetTime() - static_cast<DWORD>(m_serverTickBase) - kServerTickLead;
}

void CGameState::ReshuffleVitals() {
    const std::int32_t values[CProtectedVitals::KIND_COUNT] = {GetHp(), GetMaxHp(), GetSp(), GetMaxSp()};
    m_vitals.Clear();
    for (int kind = 0; kind < CProtectedVitals::KIND_COUNT; ++kind) {
        m_vitals.Set(static_cast<CProtectedVitals::Kind>(kind), values[kind]);
        if (values[kind] != 0) {
            RefreshVitalsDisplay();
        }
    }
}

void CGameState::RefreshVitalsDisplay() const {
    if (g_modeMgr.GetGameMode() == nullptr) {
        return;
    }
    CGameStateLinks& links = GetGameStateLinks();
    if (!links.HasBasicInfoWindow()) {
        links.RefreshVitalsBar();
        return;
    }
    if (GetHp() > GetMaxHp() || GetSp() > GetMaxSp()) {
        return;
    }
    links.UpdateBasicInfoWindow();
    links.RefreshVitalsBar();
}

std::string CGameState::NumberToGlyphString(std::uint32_t number) {
    std::string text;
    for (std::uint32_t power = 1000000000; power != 0; power /= 10) {
        if (power == 100 && !text.empty()) {
            text += '-';
        }
        const std::uint32_t digit = number / power;
        number %= power;
        if (digit != 0 || !text.empty()) {
            text += kGlyphs[digit];
        }
    }
    return text;
}

void CGameState::ClearStatBonuses() { std::fill(std::begin(m_statBonuses), std::end(m_statBonuses), 0); }
