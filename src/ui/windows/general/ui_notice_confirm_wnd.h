// The notice confirmation of the login screen: OK goes on with the mode message the
// opener chose, Cancel quits the program.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UITextViewer;

class UINoticeConfirmWnd : public UIFrameWnd {
public:
    static constexpr int kDefaultOkMessage = 28;

    UINoticeConfirmWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetOkMessage() const { return m_okMessage; }
    UITextViewer* GetTextViewer() const { return m_textViewer; }

private:
    int m_okMessage = kDefaultOkMessage;
    UITextViewer* m_textViewer = nullptr;
};
