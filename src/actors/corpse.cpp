/*
 * Shows a dead actor's body as the last frame of its action, turned for the current angle, and
 * takes one from its alpha per motion tick until OnProcess returns false at 255.
 */
#include "actors/corpse.h"

#include <algorithm>

#include "graphics/formats/act_res.h"
#include "platform/win32/win_time.h"

CCorpse::CCorpse() {
    m_isVisible = 1;
    m_isLying = 1;
    m_motionStartTime = timeGetTime();
}

int CCorpse::SendMsg(CGameObject*, std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t) { return 0; }

bool CCorpse::OnProcess() {
    const float t = GetMotionTicks();
    m_curAction = m_baseAction + GetDirIndex(m_angle);
    m_curFrame = m_actRes != nullptr ? std::max(0, m_actRes->GetMotionCount(m_curAction) - 1) : 0;
    SetColor(static_cast<int>(std::max(0.0f, 255.0f - t)), -1, -1, -1);
    return t < kFadeTicks;
}
