// The footprints a player character leaves while it walks: every half stride of drawn
// frames in which a logic tick passed, a left or a right footprint effect where it stood
// at the previous one, turned the way it walked.
#include <cstdint>

#include "actors/pc.h"
#include "effects/primitives/prim_geometry.h"
#include "modes/game/game_mode.h"

namespace {

// The two kinds: the half stride in counted frames, the left and right footprint effects,
// and the level the character must pass for the kind to show (-1: always).
struct FootprintKind {
    int halfStride;
    int leftEffect;
    int rightEffect;
    int levelAbove;
};
constexpr FootprintKind kWalkPrints{12, 326, 327, -1};
constexpr FootprintKind kLevelPrints{7, 447, 448, 7};

// The launcher's value that hands the angle on to the footprint effect.
constexpr int kAngleCarrier = 333;
constexpr int kFootprintTurn = 135;

} // namespace

void CPc::UpdateFootprints(int kind) {
    CGameMode* mode = GetCurGameMode();
    if (mode == nullptr || static_cast<int>(mode->GetElapsedTicks()) <= 0) {
        return;
    }
    const FootprintKind& prints = kind == 1 ? kWalkPrints : kLevelPrints;
    const int c = prints.halfStride;
    ++m_footstepCount;
    if (m_footstepCount > 2 * c) {
        m_footstepCount = 1;
    }
    if (m_footstepCount < 0) {
        m_footstepCount = 0;
    }
    if (m_footstepCount == 0) {
        m_lastFootstepPos = m_pos;
    }
    if (m_footstepCount != c && m_footstepCount != 2 * c) {
        return;
    }
    const float dx = m_pos.x - m_lastFootstepPos.x;
    const float dz = m_pos.z - m_lastFootstepPos.z;
    m_lastFootstepPos = m_pos;
    if (dx == 0.0f && dz == 0.0f) {
        return;
    }
    std::int16_t heading = 0;
    AngleFromVectorByTable(dx, dz, &heading);
    int angle = heading + kFootprintTurn;
    if (angle >= 360) {
        angle -= 360;
    }
    if (m_footprintLevel <= prints.levelAbove) {
        return;
    }
    const int effectId = m_footstepCount == c ? prints.leftEffect : prints.rightEffect;
    mode->LaunchEffectAt(&m_lastFootstepPos, effectId, kAngleCarrier, angle);
}
