// The start page of the quest window: a picture, an introduction text and a bouncing
// button that switches the window to the recommended quests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIBitmapButton;
class UIStaticText;
class UITextViewer;

class UIQuestFildMain : public UIWindow {
public:
    static constexpr int CMD_GO = 173;
    static constexpr int kButtonX = 500;
    static constexpr int kButtonY = 300;
    // In milliseconds. The wait must exceed it: 100 ms since the last step does nothing, 101 ms
    // moves the button.
    static constexpr DWORD kStepInterval = 100;

    UIQuestFildMain() = default;

    void OnDraw() override;
    void OnProcess() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Setup(int w, int h);

    UIBitmapButton* GetButton() const { return m_button; }
    UITextViewer* GetViewer() const { return m_viewer; }
    const std::vector<int>& GetOffsets() const { return m_offsets; }
    int GetOffsetIndex() const { return m_offsetIndex; }

private:
    std::string m_pictureName;
    std::string m_text;
    // The three child pointers are null until Setup has run, so their getters return null before
    // that.
    UIBitmapButton* m_button = nullptr;
    UIStaticText* m_label = nullptr;
    UITextViewer* m_viewer = nullptr;
    // Pixels above kButtonY, one entry per animation step.
    std::vector<int> m_offsets;
    // The entry the next step will use; the modulo in OnProcess keeps it inside the table.
    int m_offsetIndex = 0;
    DWORD m_sinceStep = 0;
    // Tick count of the last step, not a duration.
    DWORD m_lastStep = 0;
    DWORD m_stepInterval = kStepInterval;
    DWORD m_accumulated = 0;
};
