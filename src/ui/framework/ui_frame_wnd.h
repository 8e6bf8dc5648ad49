// The base of movable top-level windows. So far what the window manager and the small
// frame windows ask of it: a frame window answers IsFrameWnd and draws the system box.
#pragma once

#include "ui/framework/ui_window.h"

class UIFrameWnd : public UIWindow {
public:
    UIFrameWnd() = default;
    bool IsFrameWnd() override;

    // The system box frame of 14-pixel tiles; a width or height of 0 is the window's own.
    // A bitmap that cannot be loaded is skipped.
    void DrawSysBox(int x, int y, int width, int height);
};
