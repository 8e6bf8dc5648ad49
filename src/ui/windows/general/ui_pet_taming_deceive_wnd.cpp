/*
 * Plays the slot machine animation of a pet taming attempt and closes the window after it has
 * rested on its stop frame for a while. One form of its message supplies the request value; a
 * click switches to motion 1 and sends that value to the game mode, and the other form of the
 * message sets the stop frame and the pace. Each draw ends in Step, which advances the animation,
 * while OnProcess asks for the redraws and times the closing.
 */
#include "ui/windows/general/ui_pet_taming_deceive_wnd.h"

#include <algorithm>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/res_mgr.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/win32/win_time.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr char kActName[] = "SlotMachine.act";
constexpr char kSprName[] = "SlotMachine.spr";
constexpr float kTexelsPerUnit = 256.0f;
constexpr int kClickStopFrame = 7;
constexpr int kSlowDivisor = 7;

} // namespace

void UIPetTamingDeceiveWnd::OnCreate(int, int) {}

const CActRes* UIPetTamingDeceiveWnd::Action() const { return CResMgr::GetInstance().GetAs<CActRes>(kActName); }

// Keeps the stop frame within the motion: frame 7 in a motion of 5 frames becomes 4, since a frame
// past the end could not be rested on. A negative value, meaning that no stop is set, passes
// unchanged.
int UIPetTamingDeceiveWnd::EffectiveStopFrame() const {
    if (m_stopFrame < 0) {
        return m_stopFrame;
    }
    const CActRes* act = Action();
    const int motions = act != nullptr ? act->GetMotionCount(m_motionIndex) : 0;
    return motions > 0 ? std::min(m_stopFrame, motions - 1) : m_stopFrame;
}

void UIPetTamingDeceiveWnd::OnDraw() {
    const CActRes* act = Action();
    const CSprRes* sprite = CResMgr::GetInstance().GetAs<CSprRes>(kSprName);
    if (act != nullptr && sprite != nullptr && m_dc != nullptr) {
        if (const CActMotion* motion = act->GetMotion(m_motionIndex, GetFrame())) {
            for (int i = 0; i < motion->clipCount; ++i) {
                const CActClip& clip = motion->GetClip(i);
                const CSprImage* image =
                    clip.spriteIndex >= 0 ? sprite->GetSprite(clip.spriteType, clip.spriteIndex) : nullptr;
                if (image == nullptr) {
                    continue;
                }
                CTexRect place{0.0f, 0.0f, 0.0f, 0.0f};
                CTexture* texture = image->texture;
                // A palette image is looked up in the renderer's cache and added on a miss; place
                // then tells where it lies in the texture, so a u0 of 0.5 becomes texel 128. Other
                // images use their own texture from its corner.
                if (clip.spriteType == CSprRes::SPRITE_PALETTE && g_renderer != nullptr) {
                    texture = g_renderer->FindCachedSpriteImage(image, sprite->m_palette, &place);
                    if (texture == nullptr) {
                        texture = g_renderer->CacheSpriteImage(image, sprite->m_palette, &place);
                    }
                }
                if (texture == nullptr) {
                    continue;
                }
                m_dc->DrawSprImageScaled(0, 0, m_w, m_h, texture, image->width, image->height, 1.0f, 1.0f,
                                         clip.GetColor(), false, m_w / 2 + clip.x, m_h / 2 + clip.y,
                                         static_cast<int>(place.u0 * kTexelsPerUnit),
                                         static_cast<int>(place.v0 * kTexelsPerUnit));
            }
        }
    }
    // Runs even when the resources did not load and nothing was drawn.
    Step();
}

void UIPetTamingDeceiveWnd::Step() {
    const int frame = GetFrame();
    // The count stands still only when the stop frame is reached and the divisor has not passed
    // its limit; each wrap below with a stop set raises the divisor by one.
    if (frame != EffectiveStopFrame() || m_divisorLimit < m_stepDivisor) {
        ++m_tickCount;
    }
    const CActRes* act = Action();
    const int motions = act != nullptr ? act->GetMotionCount(m_motionIndex) : 0;
    if (motions > 0 && GetFrame() >= motions) {
        m_tickCount = 0;
        if (m_stopFrame >= 0) {
            ++m_stepDivisor;
        }
    }
}

void UIPetTamingDeceiveWnd::OnProcess() {
    Invalidate();
    if (m_stopFrame < 0 || GetFrame() != EffectiveStopFrame() || m_stepDivisor > m_divisorLimit) {
        return;
    }
    const DWORD now = timeGetTime();
    // The largest DWORD marks that no rest has been timed yet. The unsigned subtraction stays
    // right when the millisecond clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (m_stoppedAt == static_cast<DWORD>(-1)) {
        m_stoppedAt = now;
    } else if (now - m_stoppedAt > kCloseDelayMs) {
        g_windowMgr.DeleteWindow(WID_PETTAMINGDECEIVEWND);
    }
}

void UIPetTamingDeceiveWnd::OnLBtnDown(int, int) {
    if (IsReplayPlayingBack() || m_clicked != 0) {
        return;
    }
    m_motionIndex = 1;
    m_stopFrame = kClickStopFrame;
    m_clicked = 1;
    if (CMode* mode = g_modeMgr.GetGameMode()) {
        mode->SendMsg(gamemsg::MM_PET_CATCH, m_requestValue, 0, 0, 0);
    }
}

int UIPetTamingDeceiveWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t,
                                   std::intptr_t) {
    if (message == kMsgSlotMachine) {
        // With a at 0, b is the request value, which must arrive before the click that sends it;
        // otherwise b is the stop frame and replaces the 7 set by the click.
        if (a != 0) {
            m_stopFrame = static_cast<int>(b);
            m_stepDivisor = kSlowDivisor;
            m_divisorLimit = kSlowDivisor;
        } else {
            m_requestValue = static_cast<int>(b);
        }
    }
    return 0;
}
