// The small help note (window 333): a white rounded panel with a scrolled, wrapped text
// and a close button. The note can be dragged by its text.
#pragma once

#include <string>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_scroll_wnd.h"

class UIStaticText_LF;

// The note's text area: one wrapped label as its content, the bars hidden.
class UINoteWnd_Scroll : public UIScrollWnd {
public:
    UINoteWnd_Scroll(int width, int height) : UIScrollWnd(width, height, 0) {}

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    void SetText(const std::string& text);
    UIStaticText_LF* GetLabel() const { return m_label; }

private:
    UIStaticText_LF* m_label = nullptr;
};

class UINoteWnd : public UIFrameWnd {
public:
    UINoteWnd() = default;
    ~UINoteWnd() override = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UINoteWnd_Scroll* GetScrollArea() const { return m_scroll; }

private:
    UINoteWnd_Scroll* m_scroll = nullptr;
};
