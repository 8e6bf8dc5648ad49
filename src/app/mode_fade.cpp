/*
 * Draws the fades between modes as a full-screen black rectangle whose alpha follows the clock.
 * FadeIn draws one step per call and returns, while FadeOut stays in its own loop until the fade
 * is over. Both time themselves from g_fadeStart and pass a music volume to StartBgmRamp.
 */
#include "app/bgm_ramp.h"
#include "app/mode.h"
#include "app/sound_mgr.h"
#include "foundation/res_mgr.h"
#include "graphics/draw_2d.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/renderer.h"
#include "platform/win32/win_time.h"
#include "ui/framework/ui_window_mgr.h"

DWORD g_fadeStart = 0;

namespace {

// The length doubles as the alpha range, so milliseconds serve directly as alpha: 100 ms into a
// fade-in leaves 155, drawn as 0x9B000000.
constexpr DWORD kFadeMs = 255;

} // namespace

void CMode::FadeIn() {
    if (m_fadeInPending != 0) {
        g_fadeStart = timeGetTime();
        CSoundMgr* sound = CSoundMgr::GetInstance();
        StartBgmRamp(sound != nullptr ? sound->GetSavedStreamVolume() : 0);
        m_fadeInPending = 0;
    }
    const DWORD elapsed = timeGetTime() - g_fadeStart;
    if (elapsed < kFadeMs) {
        FillRect2D(0, 0, ModeScreenWidth(), ModeScreenHeight(), (kFadeMs - elapsed) << 24);
    }
}

void CMode::FadeOut(int logo) {
    StartBgmRamp(0);
    g_fadeStart = timeGetTime();
    if (g_renderer == nullptr) {
        return;
    }
    g_renderer->SaveTarget();
    const int width = ModeScreenWidth();
    const int height = ModeScreenHeight();
    for (DWORD elapsed = timeGetTime() - g_fadeStart; elapsed < kFadeMs; elapsed = timeGetTime() - g_fadeStart) {
        FillRect2D(0, 0, width, height, elapsed << 24);
        if (logo != 0) {
            g_windowMgr.DrawBitmapAt(width - 192, height - 122,
                                     CResMgr::GetInstance().GetAs<CBitmapRes>("tes_logo.bmp"));
        }
        if (g_renderer->DrawFrame()) {
            g_renderer->Present(true);
        }
        // Each pass starts again from the saved picture; otherwise the translucent rectangles
        // would pile up and darken it too fast.
        g_renderer->RestoreFromCopy();
    }
}
