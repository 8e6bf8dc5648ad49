// The main button bar under the basic information window: one icon button per main game
// window, laid out in rows; a click opens the window, or closes it when it is open. The
// manager draws the buttons' own images in place of the bar's surface.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIBitmapButton;

// Deletes the window of the id; makes it when there was none.
void ToggleWindow(int id);

class UIButtonsOfBasicWnd : public UIFrameWnd, public UIWindowHooks {
public:
    // The commands of the buttons, in the order they are made.
    enum Command {
        kInfo = 184,
        kSkill = 185,
        kItem = 183,
        kMap = 208,
        kParty = 188,
        kGuild = 362,
        kQuest = 350,
        kOption = 182,
        kBooking = 368,
        kReplayRec = 388,
        kBattleField = 365,
        kNavigation = 419,
        kStatus = 181,
        kMail = 465,
        kAchievement = 462,
        kUnmadeWindow = 401,
    };
    static constexpr DWORD kStartAlpha = 128;

    UIButtonsOfBasicWnd() = default;

    void OnCreate(int width, int height) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void DrawOwnButtons() override;

    // Places the buttons left to right in rows and grows the bar to hold them.
    void LayoutButtons();
    // The button of a command, or null.
    UIBitmapButton* GetButton(int command) const;

private:
    // Whether a replay being played back lets the command act.
    static bool IsAllowedInPlayback(int command);
    void OnCommand(int command);
    void ToggleEntryQueue();
    void ToggleNavigation();
    void ToggleReplayRecording();
    void ToggleInbox();

    std::vector<UIBitmapButton*> m_buttons;
};
