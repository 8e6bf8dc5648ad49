// The restart choice after death: save point, character selection, quit, or cancel.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIRestartWnd : public UIFrameWnd {
public:
    static constexpr int kSavePointCmd = 209;
    static constexpr int kCharSelectCmd = 241;
    static constexpr int kQuitCmd = 240;

    UIRestartWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};
