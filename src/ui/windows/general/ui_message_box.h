// The message box: a titled frame with an optional picture, a wrapped text, the buttons of
// its kind and an optional count-down of whole seconds inside its text. The window manager
// runs it modally: in result mode 1 the box's command becomes the manager's modal result;
// in result mode 0 the box closes itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_frame_wnd.h"

class UIStaticBitmap;
class UITextViewer;

class UIMessageBox : public UIFrameWnd {
public:
    // Box kinds: 0 OK, 2 yes/no, 4 cancel; any other kind has no button.
    enum { KIND_OK = 0, KIND_YESNO = 2, KIND_CANCEL = 4 };
    // Longest text one count-down step shows (bytes, terminator not counted).
    static constexpr std::size_t kMaxStepText = 511;

    UIMessageBox() = default;

    // Sizes the box to width x height and places it at (185, 180) of the 640 x 480 layout,
    // centred on the screen. A non-zero time-out counts down the seconds in the text's
    // first "%d" and answers CMD_YES when it runs out.
    void Setup(const char* text, int kind, int defaultYes, int timeOutMs, const char* caption, int width, int height,
               int resultMode, const char* picture);

    void OnDestroy() override {}
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const std::string& GetShownText() const { return m_shownText; }
    const std::string& GetTextFormat() const { return m_textFormat; }
    const std::string& GetCaption() const { return m_caption; }
    int GetResultMode() const { return m_resultMode; }
    int IsTextLocked() const { return m_textLocked; }
    int IsCounting() const { return m_counting; }
    UITextViewer* GetTextView() const { return m_textView; }
    UIStaticBitmap* GetPicture() const { return m_picture; }

private:
    void MakeButtons(int kind, int defaultYes);
    // The text view shows the text, wrapped at `wrapChars` characters.
    void ShowText(const std::string& text, int wrapChars);

    UITextViewer* m_textView = nullptr;
    UIStaticBitmap* m_picture = nullptr;
    int m_counting = 0;
    DWORD m_startTime = 0;
    DWORD m_endTime = 0;
    int m_secondsLeft = 0;
    std::string m_textFormat;
    std::string m_shownText;
    std::string m_caption;
    int m_resultMode = 0;
    int m_textLocked = 0;
};

// The text format with its first "%d" replaced by the number; every other character, a
// second "%d" or any other conversion included, is kept as it is. Cut to `maxBytes`.
std::string FormatCountDownText(const std::string& format, int seconds, std::size_t maxBytes = 511);
