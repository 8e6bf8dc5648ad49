// The editor of the away reply: one input line holding the reply whispers get while the
// away switch is on.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIEditCtrl;

class UIAutoMessageWnd : public UIFrameWnd {
public:
    static constexpr int kMaxText = 100;

    UIAutoMessageWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetEdit() const { return m_edit; }

private:
    UIEditCtrl* m_edit = nullptr;
};
