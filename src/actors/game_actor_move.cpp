// Actor walking: the path over the attribute grid stamped with server ticks, the step
// that keeps the actor on time between its points, and the walk frame by distance.
#include <algorithm>
#include <cmath>

#include "actors/game_actor.h"
#include "foundation/lua_host.h"
#include "graphics/formats/act_res.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "state/game_state.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace {

// Frames per unit of world distance at frame delay 1, over 4.
constexpr float kWalkFrameRate = 0.37f;

} // namespace

bool CGameActor::FindPathTo(int fromX, int fromY, int fromSubX, int fromSubY, int toX, int toY, int msPerCell) {
    // A replay played faster walks its actors faster: 2x halves the time per cell.
    float value = static_cast<float>(msPerCell);
    const CReplayMgr* replay = GetReplayMgr();
    if (g_isReplayPlayback != 0 && replay != nullptr) {
        value *= replay->GetInverseSpeed();
    }
    // A speed of 0 or below would stamp every point with the same tick.
    const int speed = std::max(static_cast<int>(value), 1);
    if (!g_pathFinder.FindPath(m_moveStartTick, fromX, fromY, fromSubX, fromSubY, toX, toY, speed, m_path)) {
        return false;
    }
    const DWORD now = g_gameState.GetServerTick();
    if (static_cast<int>(m_path.GetEndTime() - now) > 0) {
        return true;
    }
    // The walk would be over already (a late packet): again from now, a little faster.
    m_moveStartTick = now;
    const int faster = std::max(static_cast<int>(10.0f * value / 13.0f), 1);
    return g_pathFinder.FindPath(m_moveStartTick, fromX, fromY, fromSubX, fromSubY, toX, toY, faster, m_path);
}

void CGameActor::AddWalkDistance(const C3dVector& previous) {
    const float dx = m_pos.x - previous.x;
    const float dz = m_pos.z - previous.z;
    m_walkDistance += std::sqrt(dx * dx + dz * dz);
}

void CGameActor::UpdateLoopFrame() {
    if (m_actRes == nullptr) {
        return;
    }
    const int count = m_actRes->GetMotionCount(m_curAction);
    const float delay = m_frameDelay > 0.0f ? m_frameDelay : 1.0f;
    m_curFrame = static_cast<int>(m_walkDistance * kWalkFrameRate * 4.0f / delay) % count;
}

void CGameActor::StepWalk(DWORD tick) {
    CGameMode* mode = GetCurGameMode();
    if (m_path.GetCells().empty() || mode == nullptr || mode->GetWorld() == nullptr) {
        return;
    }
    DWORD targetTick = 0;
    float cellX = 0.0f;
    float cellY = 0.0f;
    const int index = m_path.GetNextCell(tick, targetTick, cellX, cellY);
    m_pathCellIndex = index;
    float wx = 0.0f;
    float wz = 0.0f;
    mode->CellToWorld(static_cast<int>(cellX), static_cast<int>(cellY), &wx, &wz);

    const C3dVector old = m_pos;
    const int toTarget = static_cast<int>(targetTick - m_lastServerTick);
    const int passed = static_cast<int>(tick - m_lastServerTick);
    if (toTarget >= 1 && passed >= 1) {
        const float fraction = static_cast<float>(passed) / static_cast<float>(toTarget);
        m_pos.x += (wx - m_pos.x) * fraction;
        m_pos.z += (wz - m_pos.z) * fraction;
    }
    const bool moved = m_pos.x != old.x || m_pos.z != old.z;
    if (m_keepAngle == 0 && moved) {
        m_angle = GetAngleBetween(old.x, old.z, m_pos.x, m_pos.z);
        m_curAction = m_baseAction + GetDirIndex(m_angle);
    }
    AddWalkDistance(old);
    if (m_keepAngle == 0) {
        UpdateLoopFrame();
    }
    if (index == -1 && static_cast<int>(tick - targetTick) >= 0) {
        m_pos.x = wx;
        m_pos.z = wz;
        SetState(ACTOR_STAND, 1);
        m_keepAngle = 0;
        m_isMotionFrozen = 0;
        if (m_isSliding != 0) {
            m_isSliding = 0;
            PlaySpecialMotion(96, 2, 2, 96, 2, 1, 3000, 0);
        }
        mode->SetFollowTimers(0, 0);
    }
}

int CGameActor::GetLocationRadius() const {
    int radius = 0;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        lua->CallFunction("GetNpcLocationRadius", "d>d", GetDisplayJob(), &radius);
    }
    return radius;
}
