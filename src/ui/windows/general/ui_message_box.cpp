/*
 * Runs a titled box whose text can count down whole seconds. Setup does the building in an order
 * that matters: clock values and first text, the frame, the picture, the text view beside it, then
 * the buttons along the bottom edge. After that OnProcess rewrites the text when the remaining
 * seconds change and answers CMD_YES past the end, while SendMsg turns a button's command into the
 * modal result or a delayed close. m_textFormat keeps the unfilled text that each step is
 * formatted from, m_shownText the text last put on show.
 */
#include "ui/windows/general/ui_message_box.h"

#include "app/mode.h"
#include "platform/win32/win_time.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kLayoutLeft = 185;
constexpr int kLayoutTop = 180;
constexpr int kLayoutWidth = 640;
constexpr int kLayoutHeight = 480;
constexpr DWORD kMsPerSecond = 1000;
constexpr int kContentTop = 22;
constexpr int kPictureLeft = 10;
constexpr int kTextMargin = 10;
constexpr int kBottomSpace = 55;
constexpr int kBodyTop = 17;
constexpr int kStepWrapChars = 38;
constexpr int kTextChip[2] = {2, 2};
constexpr int kButtonRowFromBottom = 24;
constexpr int kRightButtonFromRight = 46;
constexpr int kLeftButtonFromRight = 91;

// Rounds up, so a started second counts as a whole one: 1 ms and 1000 ms give 1, 1001 ms gives 2,
// and 0 stays 0.
int CeilSeconds(DWORD ms) { return static_cast<int>((ms + kMsPerSecond - 1) / kMsPerSecond); }

// ⌊w / 7.5⌋ characters.
int WrapCharsForWidth(int width) { return width * 2 / 15; }

} // namespace

// Replaces the placeholder by hand instead of using the text as a printf format, so "%d of %s"
// with 5 becomes "5 of %s". Without a placeholder the number is dropped and just the cut applies.
std::string FormatCountDownText(const std::string& format, int seconds, std::size_t maxBytes) {
    std::string text = format;
    const std::size_t at = format.find("%d");
    if (at != std::string::npos) {
        text = format.substr(0, at) + std::to_string(seconds) + format.substr(at + 2);
    }
    if (text.size() > maxBytes) {
        text.resize(maxBytes);
    }
    return text;
}

// Each call makes a new text view and new buttons without removing earlier ones, so a box is set
// up once.
void UIMessageBox::Setup(const char* text, int kind, int defaultYes, int timeOutMs, const char* caption, int width,
                         int height, int resultMode, const char* picture) {
    m_caption = caption != nullptr ? caption : "";
    m_textFormat = text != nullptr ? text : "";
    m_shownText = m_textFormat;
    m_startTime = timeGetTime();
    // Zero and negative time-outs both mean no count-down.
    const DWORD timeOut = timeOutMs > 0 ? static_cast<DWORD>(timeOutMs) : 0;
    // The end may lie past the clock's wrap; every comparison below is made on the
    // difference, so it still holds there.
    m_endTime = m_startTime + timeOut;
    m_secondsLeft = CeilSeconds(timeOut);
    m_counting = timeOut != 0 ? 1 : 0;
    if (m_counting != 0) {
        m_shownText = FormatCountDownText(m_textFormat, m_secondsLeft, kMaxStepText);
    }
    m_resultMode = resultMode;
    Create(width, height);
    // The spare screen space is split evenly around the layout: at 1024 x 768 the box lands at
    // (192 + 185, 144 + 180) = (377, 324).
    Move((ModeScreenWidth() - kLayoutWidth) / 2 + kLayoutLeft, (ModeScreenHeight() - kLayoutHeight) / 2 + kLayoutTop);
    int left = 0;
    if (picture != nullptr && picture[0] != '\0') {
        m_picture = new UIStaticBitmap();
        // The bitmap is set first because Create below takes its size from the control's own width
        // and height.
        m_picture->SetBitmap(picture);
        m_picture->Create(m_picture->GetWidth(), m_picture->GetHeight());
        m_picture->Move(kPictureLeft, kContentTop);
        AddChild(m_picture);
        left = m_picture->GetX() + m_picture->GetWidth();
    }
    m_textView = new UITextViewer();
    // The text gets what the picture leaves: a box of 280 x 120 without a picture has a view of
    // 260 x 65 at (10, 22).
    m_textView->Setup(left + kTextMargin, kContentTop, width - left - 2 * kTextMargin, height - kBottomSpace, 0);
    m_textView->m_textColor = SkinChipColor(kTextChip[0], kTextChip[1]) | 0xFF000000;
    AddChild(m_textView);
    ShowText(m_shownText, WrapCharsForWidth(width));
    MakeButtons(kind, defaultYes);
}

void UIMessageBox::MakeButtons(int kind, int defaultYes) {
    // The buttons hang from the bottom right corner, so Create must already have set m_w and m_h.
    const int row = m_h - kButtonRowFromBottom;
    switch (kind) {
    case KIND_OK:
        AddStateButton(*this, UIFile("btn_ok"), m_w - kRightButtonFromRight, row, CMD_OK);
        SetDefaultCommand(CMD_OK);
        SetCancelCommand(WID_NONE);
        break;
    case KIND_YESNO:
        AddStateButton(*this, UIFile("btn_ok"), m_w - kLeftButtonFromRight, row, CMD_YES);
        AddStateButton(*this, UIFile("btn_cancel"), m_w - kRightButtonFromRight, row, CMD_NO);
        SetDefaultCommand(defaultYes != 0 ? CMD_YES : CMD_NO);
        SetCancelCommand(CMD_NO);
        break;
    case KIND_CANCEL:
        AddStateButton(*this, UIFile("btn_cancel"), m_w - kRightButtonFromRight, row, CMD_CANCEL);
        SetDefaultCommand(CMD_CANCEL);
        SetCancelCommand(WID_NONE);
        break;
    default:
        SetDefaultCommand(CMD_CANCEL);
        SetCancelCommand(WID_NONE);
        break;
    }
}

void UIMessageBox::ShowText(const std::string& text, int wrapChars) {
    // A UIM_REPLACETEXT that comes before Setup finds no view yet.
    if (m_textView == nullptr) {
        return;
    }
    m_textView->ClearItems();
    m_textView->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), wrapChars, 0, 0);
    Invalidate();
}

void UIMessageBox::OnProcess() {
    if (m_counting == 0) {
        return;
    }
    const DWORD now = timeGetTime();
    // The time-out comes from an int, so it is below 2^31 ms and the signed difference can be
    // trusted to tell before from after. At exactly the end the box still shows 0; one millisecond
    // later it answers. Returning here also keeps the unsigned subtraction below from going under
    // zero.
    if (static_cast<std::int32_t>(now - m_endTime) > 0) {
        g_windowMgr.SetModalResult(CMD_YES);
        m_counting = 0;
        return;
    }
    const int seconds = CeilSeconds(m_endTime - now);
    // The text is laid out again only when the whole second changes: 2001 ms left still shows 3,
    // 2000 ms shows 2.
    if (seconds != m_secondsLeft) {
        m_secondsLeft = seconds;
        m_shownText = FormatCountDownText(m_textFormat, m_secondsLeft, kMaxStepText);
        ShowText(m_shownText, kStepWrapChars);
    }
}

void UIMessageBox::OnDraw() {
    DrawTitleBar(true, m_caption.c_str(), 0);
    DrawBackground(kBodyTop, 0, nullptr);
}

int UIMessageBox::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancelCommand(message);
    case UIM_COMMAND:
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        if (m_resultMode == 1) {
            g_windowMgr.SetModalResult(static_cast<int>(a));
        } else if (a == CMD_OK || a == CMD_YES || a == CMD_NO || a == CMD_CANCEL) {
            // A cancel box has no other button: its cancel closes it too.
            g_windowMgr.DestroyWindowLater(this);
        }
        return 0;
    case UIM_REPLACETEXT:
        // During a count-down this lasts until the next step, which formats m_textFormat again.
        m_shownText = a != 0 ? reinterpret_cast<const char*>(a) : "";
        ShowText(m_shownText, kStepWrapChars);
        return 0;
    // Nothing is redrawn here: a running count-down picks up the new format at its next step.
    case UIM_SETTEXTFORMAT: m_textFormat = a != 0 ? reinterpret_cast<const char*>(a) : ""; return 0;
    case UIM_SETRESULTMODE: m_resultMode = static_cast<int>(a); return 0;
    case UIM_LOCKTEXT: m_textLocked = a > 0 ? 1 : 0; return 0;
    case UIM_ISTEXTLOCKED: return m_textLocked == 1 ? 1 : 0;
    case UIM_LINKCLICK: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
