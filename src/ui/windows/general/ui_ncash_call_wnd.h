// The cash-shop call button: asks the server to open the cash shop while no shop window
// is open. It keeps its place in the saved layout and is dragged by its rim.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

struct UIWindowRect;

class UInCash_CallWnd : public UIFrameWnd {
public:
    static constexpr int kCmdCall = 181;
    static constexpr int kDefaultRight = 187;
    static constexpr int kDefaultY = 16;
    static constexpr int kDefaultSize = 50;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const UIWindowRect* GetRect() const { return m_rect; }

private:
    void Bind(UIWindowRect* rect);
    void Call();

    UIWindowRect* m_rect = nullptr;
};
