// The quest notice icon: a click opens the quest window; the icon stays.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UINotifyQuestWnd : public UIFrameWnd {
public:
    static constexpr int kCmdOpen = 181;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};
