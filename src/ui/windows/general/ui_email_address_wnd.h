// The modal e-mail prompt that confirms a character deletion. The window manager runs
// it (UIWindowMgr::ShowEmailAddressBox); its command ends the modal loop, and OK hands
// the typed text to the login mode first.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIEditCtrl;

class UIEmailAddressWnd : public UIFrameWnd {
public:
    static constexpr int kMaxText = 49;

    UIEmailAddressWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetEdit() const { return m_edit; }

private:
    UIEditCtrl* m_edit = nullptr;
};
