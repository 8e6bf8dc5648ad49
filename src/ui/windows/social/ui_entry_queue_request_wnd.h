// The battleground ready check: accept or decline the match found within 20 seconds; the
// window declines by itself when the time runs out.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIStaticText;
class UITextViewer;

class UIEntryQueueRequestWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 250;
    static constexpr int kTitleMsg = 2133;
    static constexpr int kOkCommand = 0;
    static constexpr int kCancelCommand = 1;
    static constexpr DWORD kIntervalMs = 1000;
    static constexpr int kAnswerSeconds = 20;

    void LayoutSelf() override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Whole seconds counted so far, as the countdown shows them (0 to 59).
    int GetSeconds() const;
    UITextViewer* GetViewer() const { return m_viewer; }
    UIStaticText* GetCountdown() const { return m_countdown; }

private:
    void Answer(int command);
    void ShowCountdown();
    void CloseQueueWindows();

    UITextViewer* m_viewer = nullptr;
    UIStaticText* m_countdown = nullptr;
    DWORD m_accumulatedMs = 0;
    DWORD m_lastStep = 0;
    bool m_answered = false;
    // Answered, but the windows could not close yet.
    bool m_closePending = false;
};
