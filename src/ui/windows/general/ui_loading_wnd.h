// The loading bar of a map change. Made, it puts a loading screen behind the windows:
// the client information's screens in turn, or a random one when the player asked for
// that, or the default picture.
#pragma once

#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIBarGraph2;

class UILoadingWnd : public UIFrameWnd {
public:
    UILoadingWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIBarGraph2* GetBar() const { return m_bar; }
    // The path of the loading screen this window chose.
    const std::string& GetScreenPath() const { return m_screenPath; }

    // Puts the program-wide position in the loading-screen list back to 0 (tests).
    static void ResetNextScreen();

private:
    void ChooseScreen();

    UIBarGraph2* m_bar = nullptr;
    std::string m_screenPath;
};
