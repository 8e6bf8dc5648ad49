// The route guide's help window: a title bar and a read-only view of the guide's
// instructions, built from the message table each time the window opens.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UITextViewer;

class UINavigationHelpWnd : public UIFrameWnd {
public:
    UINavigationHelpWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UITextViewer* GetTextViewer() const { return m_viewer; }

private:
    UITextViewer* m_viewer = nullptr;
};
