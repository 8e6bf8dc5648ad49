// The replay windows' own controls: a bitmap button that still works while a replay is
// played back, and the replay file list that reports every selection.
#pragma once

#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_list_box.h"

// Message the replay windows get after a replay button's command (the play and pause
// buttons swap).
constexpr int UIM_REPLAY_SWAPBUTTONS = 35;
// Message the replay file list sends its window after a click selected a row.
constexpr int UIM_REPLAY_SELCHANGE = 80;

class UIReplayButton : public UIBitmapButton {
public:
    // Inside: the command to the parent (the current mode without one), then
    // UIM_REPLAY_SWAPBUTTONS; no check of the playback's command gate, no edit texts.
    void OnLBtnUp(int x, int y) override;
};

class UIReplayListBox : public UIListBox {
public:
    void OnLBtnDown(int x, int y) override;
};

// A replay button of "<UI folder>replay_interface\" + base + "a.bmp" (normal and hover)
// and + "b.bmp" (pressed), or a plain bitmap button of those images.
UIBitmapButton* AddReplayImageButton(UIWindow& window, UIBitmapButton* button, const char* base, int x, int y, int id,
                                     const char* toolTip);
