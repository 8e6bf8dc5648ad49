// The death choices with the quit choices: revive on the spot, restart at the save point
// or at character selection, quit, or close.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIRebirthWnd : public UIFrameWnd {
public:
    enum Command { kRevive = 342, kSavePoint = 209, kCharSelect = 241, kQuit = 240, kClose = 174 };

    UIRebirthWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};
