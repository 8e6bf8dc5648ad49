// The composition string of the input method in a small box. The window manager can make
// it by its id; it takes the text with UIM_SETCOMPOSITION.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UICompositionWnd : public UIFrameWnd {
public:
    UICompositionWnd() = default;
    ~UICompositionWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // UIM_SETCOMPOSITION: a = the text (null: ignored).
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const std::string& GetCompositionText() const { return m_text; }

private:
    std::string m_text;
};
