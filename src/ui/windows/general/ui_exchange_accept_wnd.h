// The accept-or-refuse dialog: a text view over an accept (CMD_OK) and a refuse
// (CMD_CANCEL) button, Enter accepting. Windows that ask such a question derive from it
// and keep the subject of the question in its value.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UITextViewer;

class UIExchangeAcceptWnd : public UIFrameWnd {
public:
    UIExchangeAcceptWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;

    UITextViewer* GetTextView() const { return m_textView; }
    int GetValue() const { return m_value; }

protected:
    // The subject of the question (an account id, a trade partner).
    int m_value = 0;
    UITextViewer* m_textView = nullptr;
};
