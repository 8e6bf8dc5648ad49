/*
 * Plays a sprite animation whose motion 0 is the idle machine and motion 1 the spinning one.
 * OnDraw shows the current frame and lets Step advance it, while OnProcess watches for the stop
 * frame and later closes the window. UIM_SETRESULTMSG serves twice: first to set the value the
 * click will send, then to bring the result. Until then m_stopFrame is -1, which no frame equals,
 * so the spin goes on.
 */
#include "ui/windows/hud/ui_collection_system_wnd.h"

#include <algorithm>

#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/win32/win_time.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr char kActionName[] = "collection_slotmachine.act";
constexpr char kSpriteName[] = "collection_slotmachine.spr";

} // namespace

CUICollectionSystemWnd::CUICollectionSystemWnd()
    : m_action(CResMgr::GetInstance().GetAs<CActRes>(kActionName)),
      m_sprite(CResMgr::GetInstance().GetAs<CSprRes>(kSpriteName)) {}

int CUICollectionSystemWnd::MotionCount() const {
    return m_action != nullptr ? m_action->GetMotionCount(m_clicked ? 1 : 0) : 0;
}

void CUICollectionSystemWnd::OnLBtnDown(int, int) {
    // Further clicks are ignored, so a window sends one request at most.
    if (m_clicked) {
        return;
    }
    m_clicked = true;
    SendGameModeRequest(gamemsg::MM_COLLECTION_REQ, m_requestValue);
}

int CUICollectionSystemWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t,
                                    std::intptr_t) {
    if (message != UIM_SETRESULTMSG) {
        return 0;
    }
    if (a == 0) {
        m_requestValue = static_cast<int>(b);
        return 0;
    }
    // A frame the machine never shows would keep it spinning: it stops on its last one.
    const int last = std::max(MotionCount() - 1, 0);
    // With 10 frames a result of 12 becomes 9. The max above keeps the upper bound at 0 when there
    // is no action.
    m_stopFrame = static_cast<int>(std::clamp<std::intptr_t>(b, 0, last));
    // Restarting at 0 makes the slow run pass every frame up to the stop: frame 5 takes about a
    // second.
    m_frame = 0;
    m_frameDelay = kSlowDelay;
    return 0;
}

void CUICollectionSystemWnd::OnProcess() {
    Invalidate();
    if (m_frame != m_stopFrame) {
        return;
    }
    const DWORD now = timeGetTime();
    if (!m_stopped) {
        m_stopped = true;
        // Restarts the clock, so the closing delay counts from the stop; m_stopped keeps Step from
        // touching it again.
        m_lastTime = now;
    } else if (now - m_lastTime > kCloseAfter) {
        g_windowMgr.DeleteWindow(WID_COLLECTIONSYSTEMWND);
    }
}

void CUICollectionSystemWnd::Step() {
    const DWORD now = timeGetTime();
    // The unsigned difference stays right when timeGetTime wraps.
    if (m_stopped || static_cast<int>(now - m_lastTime) <= m_frameDelay) {
        return;
    }
    ++m_frame;
    if (m_frame >= MotionCount()) {
        m_frame = 0;
    }
    m_lastTime = now;
}

void CUICollectionSystemWnd::OnDraw() {
    const CActMotion* motion = m_action != nullptr ? m_action->GetMotion(m_clicked ? 1 : 0, m_frame) : nullptr;
    if (motion != nullptr && m_sprite != nullptr) {
        for (int layer = 0; layer < motion->clipCount; ++layer) {
            const CActClip& clip = motion->GetClip(layer);
            // Index -1 marks a layer without a sprite in this frame.
            if (clip.spriteIndex == -1) {
                continue;
            }
            DrawTexturedRect(m_w / 2, m_h / 2, nullptr, nullptr, m_sprite->GetSprite(clip.spriteType, clip.spriteIndex),
                             clip, 1.0f, 0.0f, clip.GetColor(), m_sprite->m_palette);
        }
    }
    Step();
}
