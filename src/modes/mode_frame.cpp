/*
 * Brackets a mode's own drawing: input and windows are brought up to date first, then the picture
 * is finished and shown.
 */
#include "modes/mode_frame.h"

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mouse.h"
#include "app/wnd_proc.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "ui/framework/ui_window_mgr.h"

void BeginModeFrame() {
    PumpMessages();
    // Tested after the pump, so a flag raised by a message is served in this same frame.
    if (g_restoreSurfaces != 0) {
        g_3dDevice.RestoreSurfaces();
        g_restoreSurfaces = 0;
    }
    g_mouse.Update();
    g_windowMgr.OnProcess();
    g_windowMgr.UpdateWebBrowsers();
}

void RenderModeFrame(CMode& mode) {
    if (IsAppActive()) {
        mode.FadeIn();
        mode.DrawCursor();
        if (g_renderer != nullptr && g_renderer->DrawFrame()) {
            mode.TakeScreenShot();
            g_renderer->Present(true);
        }
        g_windowMgr.EndFrame();
    }
    mode.ExpireBalloonText();
}
