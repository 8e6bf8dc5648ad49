// The quest call button: opens the quest window when it is not open.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UInQuest_CallWnd : public UIFrameWnd {
public:
    static constexpr int kCmdCall = 181;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};
