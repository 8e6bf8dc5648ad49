// The two-cell strip at the chat window's lower right corner: each cell shows and toggles
// one of the window manager's two separate-window flags (ST and BT), which the layout
// saves and restores.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UISubChatMiniWnd : public UIFrameWnd {
public:
    static constexpr int kCellCount = 2;
    static constexpr int kCellWidth = 32;
    static constexpr int kCellHeight = 32;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};
