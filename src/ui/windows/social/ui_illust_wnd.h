// One large picture a dialog puts on screen (window 78), sized to the picture. The game
// mode places it every frame by a position kind; the window loads and draws the picture,
// with a title bar and a close button for the kinds that ask for them.
#pragma once

#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIIllustWnd : public UIFrameWnd {
public:
    // Window messages: the picture (a: file name), and the mode (a: -1 reset, -2 title
    // bar, anything else a close button).
    static constexpr int UIM_SETPICTURE = 78;
    static constexpr int UIM_SETMODE = 34;

    UIIllustWnd() = default;
    ~UIIllustWnd() override = default;

    bool IsHitTestable() override;
    void OnCreate(int width, int height) override;
    void OnDestroy() override;
    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    bool HasTitle() const { return m_hasTitle; }
    bool IsMovable() const { return m_movable; }
    const std::string& GetPicturePath() const { return m_path; }

private:
    void SetPicture(const char* name);
    void SetMode(int mode);

    bool m_hasTitle = false;
    bool m_movable = false;
    std::string m_path;
};
