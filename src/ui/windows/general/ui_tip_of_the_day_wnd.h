// The tip of the day: one tip of the tip list at a time, stepped back and forth, and the
// switch that opens the window when the game starts.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UICheckBox;
class UITextViewer;

class UITipOfTheDayWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 180;
    static constexpr int CMD_NEXT = 207;
    static constexpr int CMD_BACK = 235;

    UITipOfTheDayWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Writes the show-at-startup switch to the registry; nothing when the key cannot be made.
    void SaveShowAtStartup();

    int GetTipIndex() const { return m_tipIndex; }
    int GetShowAtStartup() const { return m_showAtStartup; }
    UITextViewer* GetTextViewer() const { return m_textViewer; }
    UICheckBox* GetStartupBox() const { return m_startupBox; }

private:
    void Step(int delta);
    void ShowTip();

    UITextViewer* m_textViewer = nullptr;
    int m_tipIndex = 0;
    int m_showAtStartup = 0;
    UICheckBox* m_startupBox = nullptr;
};
