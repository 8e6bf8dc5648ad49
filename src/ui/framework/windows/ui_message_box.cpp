/*
 * Runs a message box from its set-up to its answer. Setup fixes the texts, the end time and the
 * commands for default and cancel; OnProcess then refreshes the seconds until the time is up.
 * Default and cancel messages are turned into a command message to the box itself, so they share
 * one path that records the command and then sets the modal result or closes the box. A time-out
 * sets the modal result directly.
 */
#include "ui/framework/windows/ui_message_box.h"

#include "app/mode.h"
#include "platform/win32/win_time.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kLayoutLeft = 185;
constexpr int kLayoutTop = 180;
constexpr int kLayoutWidth = 640;
constexpr int kLayoutHeight = 480;
constexpr DWORD kMsPerSecond = 1000;
constexpr DWORD kBodyColour = 0x00F0F0F0;
constexpr DWORD kEdgeColour = 0x00808080;
constexpr int kKindOk = 0;
constexpr int kKindYesNo = 2;
constexpr int kKindCancel = 4;

// Rounds up: 1 ms gives 1, 1000 gives 1, 1001 gives 2, and 0 stays 0.
int CeilSeconds(DWORD ms) { return static_cast<int>((ms + kMsPerSecond - 1) / kMsPerSecond); }

} // namespace

std::string FormatCountDownText(const std::string& format, int seconds) {
    const std::size_t at = format.find("%d");
    if (at == std::string::npos) {
        return format;
    }
    // Skips the two characters of "%d": "Wait %d s" with 5 becomes "Wait 5 s".
    return format.substr(0, at) + std::to_string(seconds) + format.substr(at + 2);
}

void UIMessageBox::Setup(const char* text, int kind, int defaultYes, int timeOutMs, const char* caption, int width,
                         int height, int resultMode, const char*) {
    m_caption = caption != nullptr ? caption : "";
    m_textFormat = text != nullptr ? text : "";
    m_shownText = m_textFormat;
    m_startTime = timeGetTime();
    // A negative time-out counts as none, so the box then waits without a count-down.
    const DWORD timeOut = timeOutMs > 0 ? static_cast<DWORD>(timeOutMs) : 0;
    m_endTime = m_startTime + timeOut;
    m_secondsLeft = CeilSeconds(timeOut);
    m_counting = timeOut != 0 ? 1 : 0;
    if (m_counting != 0) {
        m_shownText = FormatCountDownText(m_textFormat, m_secondsLeft);
    }
    m_resultMode = resultMode;
    Create(width, height);
    // On a 1024 x 768 screen this gives x = 192 + 185 = 377 and y = 144 + 180 = 324.
    Move((ModeScreenWidth() - kLayoutWidth) / 2 + kLayoutLeft, (ModeScreenHeight() - kLayoutHeight) / 2 + kLayoutTop);
    switch (kind) {
    case kKindOk:
        m_defaultCommand = CMD_OK;
        m_cancelCommand = WID_NONE;
        break;
    // The one kind that heeds defaultYes; cancelling answers No either way.
    case kKindYesNo:
        m_defaultCommand = defaultYes != 0 ? CMD_YES : CMD_NO;
        m_cancelCommand = CMD_NO;
        break;
    case kKindCancel:
        m_defaultCommand = CMD_CANCEL;
        m_cancelCommand = WID_NONE;
        break;
    default:
        m_defaultCommand = CMD_CANCEL;
        m_cancelCommand = WID_NONE;
        break;
    }
}

void UIMessageBox::ShowSecondsLeft() {
    m_shownText = FormatCountDownText(m_textFormat, m_secondsLeft);
    Invalidate();
}

void UIMessageBox::OnProcess() {
    if (m_counting == 0) {
        return;
    }
    const DWORD now = timeGetTime();
    // The signed difference stays right when the millisecond clock wraps past its 32-bit end,
    // where comparing the two times directly would fail.
    if (static_cast<int>(now - m_endTime) > 0) {
        g_windowMgr.SetModalResult(CMD_YES);
        // Ends the count-down so that later calls don't set the result again.
        m_counting = 0;
        return;
    }
    const int seconds = CeilSeconds(m_endTime - now);
    // Redraws just when the whole second changes: with 2500 ms the text starts at 3 and turns to 2
    // once 2000 ms are left.
    if (seconds != m_secondsLeft) {
        m_secondsLeft = seconds;
        ShowSecondsLeft();
    }
}

void UIMessageBox::OnDraw() {
    ClearDC(kBodyColour);
    DrawBox(0, 0, m_w, m_h, kEdgeColour);
}

int UIMessageBox::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: {
        const int command = message == UIM_DEFAULT ? m_defaultCommand : m_cancelCommand;
        if (command != 0) {
            SendMsg(this, UIM_COMMAND, command, 0, 0, 0);
        }
        return 0;
    }
    case UIM_COMMAND:
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        if (m_resultMode == 1) {
            g_windowMgr.SetModalResult(static_cast<int>(a));
        } else if (a == CMD_OK || a == CMD_YES || a == CMD_NO) {
            // The box is still running its own method here, so its deletion is left to the
            // manager.
            g_windowMgr.DestroyWindowLater(this);
        }
        return 0;
    case UIM_REPLACETEXT:
        // The message carries a text pointer, 0 meaning empty. The text is copied, but
        // m_textFormat stays, so a running count-down overwrites it at the next second.
        m_shownText = a != 0 ? reinterpret_cast<const char*>(a) : "";
        Invalidate();
        return 0;
    case UIM_SETRESULTMODE: m_resultMode = static_cast<int>(a); return 0;
    case UIM_LOCKTEXT: m_textLocked = static_cast<int>(a); return 0;
    case UIM_ISTEXTLOCKED: return m_textLocked;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
