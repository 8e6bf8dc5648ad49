// The playback controls of the game mode while a replay is played: play and pause (one
// place, swapped), back to the start, leave, faster and slower, a progress bar that seeks
// forward, and the played time, speed and place.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIReplayBarGraph;
class UIReplayButton;
class UIStaticText;

class UIReplayControlWnd : public UIFrameWnd {
public:
    static constexpr int kLabels = 4;
    // Seeking goes at most this far, in per mille of the whole length.
    static constexpr int kMaxSeekPerMille = 990;

    UIReplayControlWnd() = default;

    bool NeedsFrameRefresh() override { return true; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The played time, speed and place from the replay manager and the game mode.
    void RebuildLabels();

    UIReplayButton* GetPlayButton() const { return m_playButton; }
    UIReplayButton* GetPauseButton() const { return m_pauseButton; }
    UIReplayBarGraph* GetProgressBar() const { return m_progress; }
    int GetPlayedValue() const { return m_played; }
    int GetTotalValue() const { return m_total; }

private:
    void SwapPlayPause();
    void Seek(int target, int played);

    UIReplayButton* m_playButton = nullptr;
    UIReplayButton* m_pauseButton = nullptr;
    BYTE m_running = 0;
    UIBitmapButton* m_stopButton = nullptr;
    UIBitmapButton* m_leaveButton = nullptr;
    UIBitmapButton* m_fasterButton = nullptr;
    UIBitmapButton* m_slowerButton = nullptr;
    UIReplayBarGraph* m_progress = nullptr;
    UIStaticText* m_labels[kLabels] = {};
    // The bar's value and maximum: the played time and the whole length (ms).
    int m_played = 0;
    int m_total = 0;
};

// The message that names a replay speed (1956 for 0.25 ... 1962 for 16, else 1963).
int ReplaySpeedMessage(float speed);
