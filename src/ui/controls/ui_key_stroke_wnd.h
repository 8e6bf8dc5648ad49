// The phonetic keys typed so far for traditional Chinese input: up to four two-byte
// symbols in a small box. Other language types draw nothing.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIKeyStrokeWnd : public UIFrameWnd {
public:
    static constexpr int kMaxSymbols = 4;

    UIKeyStrokeWnd() = default;
    ~UIKeyStrokeWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};
