/*
 * Draws a turning, pulsing target picture over a square of ground cells until its end time.
 * Messages fill in the cell, the end time and the skill, whose number sets the side of the square.
 * Render both draws and moves the angle, which drives the turn and the pulse alike.
 */
#include "actors/ground_scope.h"

#include <cmath>
#include <initializer_list>

#include "graphics/screen_vertex.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "world/3d_ground15.h"

namespace {

constexpr const char* kTargetTexture = "effect\\magic_target.tga";

struct ScopeRow {
    int n;
    std::initializer_list<int> skills;
};

const ScopeRow kScopes[] = {
    {3, {11, 25, 47, 69, 80, 86, 88, 110, 129, 130, 137, 140, 381, 483, 2261}},
    {5, {17, 21, 70, 91, 92, 484, 2005, 2032, 2044}},
    {7, {79, 478, 733, 739, 2237, 2450, 2452, 2453, 2454, 5006, 5013, 5028, 5042}},
    {9, {83, 89, 723, 731, 2008, 2260, 2446, 2447, 5004}},
    {11, {85, 736, 2449}},
    {18, {708, 2213}},
};

} // namespace

// Returns the row's n plus 2, so skill 79 gives 9 cells a side; a skill in no row gives 2.
int CGroundScope::GetScopeSize(int skillId) {
    for (const ScopeRow& row : kScopes) {
        for (int skill : row.skills) {
            if (skill == skillId) {
                return row.n + 2;
            }
        }
    }
    return 2;
}

int CGroundScope::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t a4) {
    switch (message) {
    case AM_SET_OWNER: m_ownerId = static_cast<int>(a1); return 0;
    case AM_LAUNCH_EFFECT:
        m_cellX = static_cast<int>(a1);
        m_cellY = static_cast<int>(a2);
        return 0;
    case AM_SET_VALUE: m_endTime = static_cast<DWORD>(a1); return 0;
    case AM_SET_CONTENT:
        m_skillId = static_cast<int>(a1);
        m_size = GetScopeSize(m_skillId);
        // Larger squares turn more slowly: 0.1 radians a step at size 5, 0.025 at size 20. The
        // size is at least 2, so this never divides by zero.
        m_thetaStep = 0.5f / static_cast<float>(m_size);
        return 0;
    default: return CAbleToMakeEffect::SendMsg(sender, message, a1, a2, a3, a4);
    }
}

// The signed difference keeps working when timeGetTime wraps to 0, as long as the two times lie
// less than 2^31 ms apart.
bool CGroundScope::OnProcess() { return static_cast<int>(m_endTime - timeGetTime()) >= 0; }

// Swings between 88 and 168.
int CGroundScope::GetAlpha() const { return 128 + static_cast<int>(40.0f * std::sin(m_theta)); }

void CGroundScope::Render(const C3dMatrix& view) {
    CGameMode* mode = GetCurGameMode();
    C3dGround15* ground = mode != nullptr ? mode->GetGround() : nullptr;
    if (ground != nullptr) {
        CTexture* texture = g_TexMgr.GetTexture(kTargetTexture, 0);
        const int half = m_size / 2;
        const float o = static_cast<float>(m_size) * 0.5f;
        const float c = std::cos(m_theta);
        const float s = std::sin(m_theta);
        const float size = static_cast<float>(m_size);
        const DWORD color = static_cast<DWORD>(GetAlpha()) << 24 | 0x00FFFFFF;
        // Turns the corner about the middle of the square and scales it to the texture; at angle 0
        // the far corner (m_size, m_size) gives (1, 1).
        const auto corner = [&](float x, float y) {
            CTexCoord uv{};
            uv.Set(((x - o) * c + (y - o) * s + o) / size, ((y - o) * c - (x - o) * s + o) / size);
            return uv;
        };
        for (int i = 0; i < m_size; ++i) {
            for (int j = 0; j < m_size; ++j) {
                const float x = static_cast<float>(j);
                const float y = static_cast<float>(i);
                const CTexCoord uv[4] = {corner(x, y), corner(x + 1, y), corner(x, y + 1), corner(x + 1, y + 1)};
                ground->DrawCellDecal(view, m_cellX - half + j, m_cellY - half + i, color, texture, uv);
            }
        }
    }
    // Frames drawn between logic ticks do not move the angle.
    if (g_logicTicksDue != 0) {
        m_theta += m_thetaStep;
    }
}
