// The message box: a titled frame with a text, the buttons of its kind and an optional
// count-down inside its text. The window manager runs it modally: in result mode the box's
// command becomes the manager's modal result; otherwise the box closes itself.
// So far the box keeps its texts and commands and draws a plain frame; its text view,
// buttons and title bar come with the login-side windows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_frame_wnd.h"

class UIMessageBox : public UIFrameWnd {
public:
    UIMessageBox() = default;

    // Sizes the box to width x height and places it at (185, 180) of the 640 x 480 layout,
    // centred on the screen. A non-zero time-out counts down the seconds in the text's
    // "%d" and answers CMD_YES when it runs out.
    void Setup(const char* text, int kind, int defaultYes, int timeOutMs, const char* caption, int width, int height,
               int resultMode, const char* picture);

    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const std::string& GetShownText() const { return m_shownText; }
    const std::string& GetCaption() const { return m_caption; }
    int GetDefaultCommand() const { return m_defaultCommand; }
    int GetCancelCommand() const { return m_cancelCommand; }
    int GetResultMode() const { return m_resultMode; }
    int IsTextLocked() const { return m_textLocked; }

private:
    void ShowSecondsLeft();

    int m_counting = 0;
    DWORD m_startTime = 0;
    DWORD m_endTime = 0;
    int m_secondsLeft = 0;
    std::string m_textFormat;
    std::string m_shownText;
    std::string m_caption;
    int m_resultMode = 0;
    int m_textLocked = 0;
    int m_defaultCommand = 0;
    int m_cancelCommand = 0;
};

// The text format with its first "%d" replaced by the number; other characters, a
// second "%d" included, are kept as they are.
std::string FormatCountDownText(const std::string& format, int seconds);
