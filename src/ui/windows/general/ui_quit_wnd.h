// The quit choice of the game: go back to character selection, quit, or cancel.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIQuitWnd : public UIFrameWnd {
public:
    static constexpr int kCharSelectCmd = 209;
    static constexpr int kQuitCmd = 210;

    UIQuitWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};
