// The wait box shown while the client connects: a text and a cancel button that stops
// the connection attempt.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UITextViewer;

class UIWaitWnd : public UIFrameWnd {
public:
    static constexpr int kDefaultTextMsg = 121;
    static constexpr int kLineChars = 38;

    UIWaitWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Replaces the shown text; null shows nothing.
    void SetText(const char* text);

    UITextViewer* GetTextViewer() const { return m_textViewer; }
    UIBitmapButton* GetCancelButton() const { return m_cancel; }

private:
    UITextViewer* m_textViewer = nullptr;
    UIBitmapButton* m_cancel = nullptr;
};
