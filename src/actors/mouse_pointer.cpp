/*
 * Keeps a ground marker whose frame comes from the time since construction, so showing it again
 * does not restart the animation. A show message places it and cancels a running countdown; a
 * hover message starts a countdown or hides it at once, and OnProcess counts down one step per
 * call.
 */
#include "actors/mouse_pointer.h"

#include "graphics/formats/3d_attr.h"
#include "graphics/formats/act_res.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "world/world.h"

namespace {

constexpr int kPointerAction = 3;

} // namespace

CMousePointer::CMousePointer() {
    m_isOnTop = 1;
    m_isVisible = 0;
    m_motionStartTime = timeGetTime();
    SetSprite("cursors.spr");
    SetAction("cursors.act");
    SetActIndex(kPointerAction, 2, 0);
}

bool CMousePointer::OnProcess() {
    m_curAction = m_baseAction;
    const int count = m_actRes != nullptr ? m_actRes->GetMotionCount(m_curAction) : 1;
    const float delay = m_frameDelay > 0.0f ? m_frameDelay : 1.0f;
    // With a delay of 2 and 4 motions, 240 ms gives 240 / 24 / 2 = 5, and 5 % 4 shows frame 1.
    m_curFrame = static_cast<int>(static_cast<float>(timeGetTime() - m_motionStartTime) / 24.0f / delay) % count;
    if (m_hideCountdown != 0) {
        // The step that finds 1 hides the marker, so a countdown of 3 hides it on the third call.
        if (m_hideCountdown == 1) {
            m_isVisible = 0;
        }
        --m_hideCountdown;
    }
    return true;
}

int CMousePointer::SendMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t,
                           std::int64_t) {
    // Pointer messages keep their 64-bit number's high half 0.
    if ((static_cast<std::uint64_t>(message) >> 32) != 0) {
        return 0;
    }
    if (message == AM_POINTER_SHOW) {
        if (a1 == 0) {
            return 0;
        }
        // a1 carries the address of two floats, x then z; the height is looked up here.
        const float* point = reinterpret_cast<const float*>(static_cast<std::intptr_t>(a1));
        m_pos.x = point[0];
        m_pos.z = point[1];
        const CGameMode* mode = GetCurGameMode();
        const CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
        m_pos.y = world != nullptr && world->attr != nullptr ? world->attr->GetHeight(m_pos.x, m_pos.z) : 0.0f;
        m_isVisible = 1;
        m_hideCountdown = 0;
        m_color = a2 != 0 ? 0xFFFF0000 : 0xFFFFFFFF;
    } else if (message == AM_POINTER_HOVER) {
        if (a1 != 0) {
            m_hideCountdown = static_cast<int>(a1);
        } else {
            m_isVisible = 0;
        }
    }
    return 0;
}
