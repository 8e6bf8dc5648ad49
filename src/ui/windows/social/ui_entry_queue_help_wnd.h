// The battleground help: nine lines of text and a close button.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UITextViewer;

class UIEntryQueueHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 280;
    static constexpr int kTitleMsg = 2125;
    // The lines need consecutive message ids: a count of 9 reads 2116 to 2124, and a tenth line
    // would take in the title's 2125.
    static constexpr int kFirstLineMsg = 2116;
    static constexpr int kLineCount = 9;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UITextViewer* GetViewer() const { return m_viewer; }

private:
    // Null until OnCreate has run, so GetViewer can return null before that.
    UITextViewer* m_viewer = nullptr;
};
