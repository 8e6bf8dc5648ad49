// The recording controls of the game mode: start and stop, an elapsed-time clock with a
// running marker, the recording options (which parts of the screen a replay shows) and
// the optional name of the next recording.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIReplayButton;
class UIStaticBitmap;
class UIStaticText;
struct UIWindowRect;

class UIReplayRECControlWnd : public UIFrameWnd {
public:
    enum { MODE_READY = 0, MODE_RECORDING = 1, MODE_OPTIONS = 2, MODE_FILE_NAME = 3 };
    static constexpr int kOptions = 10;
    static constexpr int kMarkers = 5;
    static constexpr int kFileFlags = 2;

    explicit UIReplayRECControlWnd(int mode = MODE_READY) : m_mode(mode) {}

    bool NeedsFrameRefresh() override { return true; }
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Places the children of the current mode.
    void Layout();

    int GetMode() const { return m_mode; }
    const BYTE* GetOptions() const { return m_options; }
    const BYTE* GetFileFlags() const { return m_fileFlags; }
    UIEditCtrl* GetNameInput() const { return m_nameInput; }
    UIStaticText* GetClock() const { return m_clock; }

private:
    void HideAll();
    void UpdateClock();
    void ConfirmName();
    void OnCheckBox(UIWindow* sender, int state);
    void StoreOptions();

    int m_mode;
    UIReplayButton* m_startButton = nullptr;
    UIReplayButton* m_stopButton = nullptr;
    UIBitmapButton* m_nameButton = nullptr;
    UIBitmapButton* m_optionsButton = nullptr;
    UIBitmapButton* m_backButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIStaticBitmap* m_markers[kMarkers] = {};
    UIStaticText* m_clock = nullptr;
    UIStaticText* m_optionsTitle = nullptr;
    DWORD m_lastClockUpdate = 0;
    UICheckBox* m_optionBoxes[kOptions] = {};
    BYTE m_options[kOptions] = {};
    UICheckBox* m_fileBoxes[kFileFlags] = {};
    BYTE m_fileFlags[kFileFlags] = {};
    UIEditCtrl* m_nameInput = nullptr;
    UIWindowRect* m_rect = nullptr;
};

// The clock text of an elapsed time: "%03d:%02d:%02d" hours, minutes, seconds.
std::string ReplayClockText(DWORD elapsedMs);
