// The replay selection of the login mode: the replay files, the facts of the selected
// one (server kind, player, map, date and length), playback of it, or a normal login.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIReplayListBox;
class UIStaticText;

class UISelectReplayDataWnd : public UIFrameWnd {
public:
    static constexpr int kLabels = 5;

    UISelectReplayDataWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDestroy() override {}
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Shows the facts of the list's selected file; false when there is none to show.
    bool RebuildInfo();

    UIReplayListBox* GetList() const { return m_list; }
    UIBitmapButton* GetExitButton() const { return m_exitButton; }

private:
    void ClearLabels();
    void Play();
    void LeaveReplay();

    UIReplayListBox* m_list = nullptr;
    UIBitmapButton* m_exitButton = nullptr;
    UIStaticText* m_labels[kLabels] = {};
};

// The name of a recording's server kind; null outside 0 to 5.
const char* ReplayServerKindName(unsigned kind);
