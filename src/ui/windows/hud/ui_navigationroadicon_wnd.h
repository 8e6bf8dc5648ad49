// The road-icon picker: eight icons in two rows; a click on one has the navigation window
// take it as the guide's road icon, and the highlight frame moves onto it.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIStaticBitmap;

class UINavigationroadiconWnd : public UIFrameWnd {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The icon (1 to 8) under a point of the window; -1 for none.
    static int HitTestIcon(int x, int y);
    // Where the highlight stands for an icon.
    static int IconX(int icon);
    static int IconY(int icon);

    UIStaticBitmap* GetHighlight() const { return m_highlight; }

private:
    UIStaticBitmap* m_highlight = nullptr;
};
