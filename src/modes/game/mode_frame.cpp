/*
 * Splits a frame into an input half, which ends with the windows' own processing, and a drawing
 * half, which ends with the balloon's expiry.
 */
#include "modes/game/mode_frame.h"

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mouse.h"
#include "app/wnd_proc.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "ui/framework/ui_window_mgr.h"

int BeginModeFrame() {
    PumpMessages();
    if (g_restoreSurfaces != 0) {
        g_3dDevice.RestoreSurfaces();
        g_restoreSurfaces = 0;
        // The windows' textures went with the surfaces.
        g_windowMgr.InvalidateAll();
    }
    g_mouse.Update();
    const int overInterface = g_windowMgr.ProcessInput();
    g_windowMgr.OnProcess();
    return overInterface;
}

void RenderModeFrame(CMode& mode) {
    if (IsAppActive()) {
        g_windowMgr.RenderWindows();
        g_windowMgr.EndFrame();
        mode.FadeIn();
        mode.DrawCursor();
        // The screenshot comes after drawing and before presenting. A failed draw skips both, but
        // the balloon text below still expires, even while the application is inactive.
        if (g_renderer != nullptr && g_renderer->DrawFrame()) {
            mode.TakeScreenShot();
            g_renderer->Present(true);
        }
    }
    mode.ExpireBalloonText();
}
