// The party booking help: the script's help text in a text viewer.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UITextViewer;

class UIPartyBookingHelpWnd : public UIFrameWnd {
public:
    static constexpr int kTitleMsg = 1716;

    UIPartyBookingHelpWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UITextViewer* GetViewer() const { return m_viewer; }

private:
    UITextViewer* m_viewer = nullptr;
};
