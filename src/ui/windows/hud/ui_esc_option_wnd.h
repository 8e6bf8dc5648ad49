// The Esc menu: back to character selection, the detail and sound option windows, the
// hot-key window, quit and close. After the player's character died it offers the death
// choices instead: restart at the save point, and revival on the spot when possible.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;

class UIEscOptionWnd : public UIFrameWnd {
public:
    enum Mode { kAlive = 0, kDead = 1, kDeadRevivable = 2 };
    enum Command {
        kCharSelect = 360,
        kDetailLevel = 357,
        kSoundOption = 358,
        kHotKeys = 359,
        kQuit = 240,
        kClose = 174,
        kRevive = 342,
        kSavePoint = 361,
        kUnmadeWindow = 446,
    };
    static constexpr int kButtonCount = 8;

    // The mode follows the game mode's death flag and the revival check.
    UIEscOptionWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Layout();
    int GetMode() const { return m_mode; }

    // True when state 580 is on, or the map lets items revive and one is held.
    static bool CanRevive();

private:
    void OnCommand(int command);

    UIBitmapButton* m_buttons[kButtonCount] = {};
    int m_mode = kAlive;
    int m_titleHeight = 17;
};
