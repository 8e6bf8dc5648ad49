// The level-up notice icons: a click opens the status window (base level) or the skill
// list (job level).
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;

// One bitmap button of "basic_interface\" + base + "_off.bmp" (normal, hover) and "_on.bmp"
// (pressed) at (0, 0), the notice icons' only child.
UIBitmapButton* AddNoticeIconButton(UIWindow& window, const char* base);

class UINotifyLevelUpWnd : public UIFrameWnd {
public:
    static constexpr int kCmdOpen = 181;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};

class UINotifyJobLevelUpWnd : public UINotifyLevelUpWnd {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};
