// The new-mail icon near the top right of the screen, shown while the server reports
// unread mail; a click opens or closes the mail inbox.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;

class UIOpenMailBoxWnd : public UIFrameWnd {
public:
    static constexpr int kCmdToggleInbox = 181;

    UIOpenMailBoxWnd();
    ~UIOpenMailBoxWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIBitmapButton* GetButton() const { return m_button; }

private:
    UIBitmapButton* m_button = nullptr;
};
