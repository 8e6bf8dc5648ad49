// The base of movable top-level windows. So far only what the window manager asks of
// it: a frame window answers IsFrameWnd.
#pragma once

#include "ui/framework/ui_window.h"

class UIFrameWnd : public UIWindow {
public:
    UIFrameWnd() = default;
    bool IsFrameWnd() override;
};
