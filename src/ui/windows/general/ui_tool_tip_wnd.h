// A small test list: two rows, OK and Cancel; either button closes it.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIListBox;

class UIToolTipWnd : public UIFrameWnd {
public:
    UIToolTipWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIListBox* GetList() const { return m_list; }

private:
    UIListBox* m_list = nullptr;
};
