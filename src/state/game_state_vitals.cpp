// The vital and experience setters and the parameter table of the parameter notices.
#include <algorithm>
#include <iterator>

#include "state/game_state.h"
#include "state/game_state_windows.h"

void CGameState::SetVital(CProtectedVitals::Kind kind, std::int32_t value) {
    // An unchanged value stops here, so repeated updates cause no redraw.
    if (m_vitals.Get(kind) == value) {
        return;
    }
    m_vitals.Set(kind, value);
    RefreshVitalsDisplay();
}

namespace {

std::int64_t JoinHalves(std::uint32_t low, std::uint32_t high) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Low 5 and high 1 give 4294967301.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

} // namespace

void CGameState::SetBaseExp(std::uint32_t low, std::uint32_t high) {
    m_exp = JoinHalves(low, high);
    GetGameStateWindows().RefreshDynamicWindows();
}

void CGameState::SetJobExp(std::uint32_t low, std::uint32_t high) {
    m_jobExp = JoinHalves(low, high);
    GetGameStateWindows().RefreshDynamicWindows();
}

void CGameState::ClearVitalsA() { ClearHomunculusCommand(); }

void CGameState::ClearVitalsB() { ClearMercenaryCommand(); }

namespace {

void EndMove(SCompanionCommand& command) {
    command.moveFlag = 0;
    command.cellX = 0;
    command.cellY = 0;
}

} // namespace

void CGameState::ForgetCompanionMoves() {
    // Only the move is dropped; the command's other fields keep their values.
    if (m_homunCommand.moveFlag != 0) {
        EndMove(m_homunCommand);
    }
    if (m_mercCommand.moveFlag != 0) {
        EndMove(m_mercCommand);
    }
}

// Maps a parameter number to the place where its value is stored, so a caller can read or write it
// through the pointer. Numbers with a member of their own come first, then 41 to 54 (43 is
// m_combatValues[2]), then the general array. Callers must handle null for numbers outside it.
std::int32_t* CGameState::FindParam(int number) {
    constexpr int kFirstCombatValue = 41;
    constexpr int kLastCombatValue = 54;
    switch (number) {
    case 9: return &m_statusPoints;
    case 11: return &m_baseLevel;
    case 24: return &m_weight;
    case 25: return &m_maxWeight;
    case 55: return &m_jobLevel;
    default: break;
    }
    if (number >= kFirstCombatValue && number <= kLastCombatValue) {
        return &m_combatValues[number - kFirstCombatValue];
    }
    if (number < 0 || number >= kParamCount) {
        return nullptr;
    }
    return &m_params[number];
}

void CGameState::ResetHandlerValues() {
    // Values that FindParam keeps outside this array, such as the levels and weights, are not
    // reset here.
    std::fill(std::begin(m_params), std::end(m_params), 0);
    m_overweightPercent = 50;
    m_bodyState = 0;
    m_healthState = 0;
    m_skillDelays.clear();
}
