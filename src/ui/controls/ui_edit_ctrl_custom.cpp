/*
 * Draws a single-line edit with optional mask, alignment and outline, limits its length, and
 * builds on it a number field that regroups its digits and a minutes and seconds pair. While an
 * edit has the focus, the text and selection being edited live in the shared CLanguage input
 * buffer; otherwise the edit's own members hold them. Drawing therefore pulls from the buffer
 * first, and code that rewrites a focused text must put the result back and then restore the
 * selection. The time control leaves editing to its two child fields and corrects their values
 * when they report back.
 */
#include "ui/controls/ui_edit_ctrl_custom.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/win32/win_time.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kBaseMargin = 3;
constexpr int kBlinkPhaseMs = 500;
constexpr int kVirtualBack = 0x08;
constexpr int kVirtualDelete = 0x2E;
constexpr std::size_t kNumberBuffer = 260;

// The phase comes from the system clock, so no state is kept. At 1200 ms the quotient is 2 and the
// caret shows; at 1700 ms it is 3 and the caret is off.
bool BlinkOn() { return (timeGetTime() / kBlinkPhaseMs) % 2 == 0; }

int Size(const std::string& text) { return static_cast<int>(text.size()); }

int PlainWidth(const std::string& text, int bytes) {
    bytes = std::min(bytes, Size(text));
    // Zero bytes must not reach GetTextWidth, because StyledWidth passes 0 there to measure the
    // whole string.
    return bytes > 0 ? UIWindow::GetTextWidth(text.c_str(), bytes, 0, kFontSize) : 0;
}

// The input buffer holds exactly the text.
void ResetInput(const std::string& text) {
    if (CLanguage* language = g_clientInfo.CurrentLanguage) {
        language->ClearInput();
        language->ClearInput();
        language->InsertText(text);
    }
}

} // namespace

int UIEditCtrl_Custom::StyledWidth(const std::string& text) const {
    return text.empty() ? 0 : GetTextWidth(text.c_str(), 0, 0, kFontSize, m_style != 0);
}

// An outline colour of -1 means no outline. m_style takes effect in that case alone; the outlined
// call does not receive it.
void UIEditCtrl_Custom::DrawTextOutlined(int x, int y, const std::string& text) {
    if (m_outlineColor == -1) {
        TextOut(x, y, text.c_str(), 0, 0, kFontSize, m_textColor, m_style != 0);
    } else {
        TextOutBold(x, y, text.c_str(), m_textColor, static_cast<COLORREF>(m_outlineColor), 0, 0, kFontSize);
    }
}

void UIEditCtrl_Custom::DrawText() {
    const int y = m_yOffset + m_textY;
    const bool focused = IsFocused();
    const char mask = static_cast<char>(m_passwordMask & 0xFF);
    std::string shown;
    int start = 0;
    int end = 0;
    if (focused) {
        // This has to come before the text is assembled, so that the string and offsets below
        // reflect the latest typing.
        SyncFromInput();
    }
    CLanguage* language = Language();
    if (m_passwordMask != 0) {
        // One mask character stands for each byte, so the anchor and caret offsets fit the masked
        // string without conversion.
        shown.assign(m_text.size(), mask);
        start = std::min(m_anchor, m_caret);
        end = std::max(m_anchor, m_caret);
    } else if (focused) {
        const std::string marker = language->GetLangCodePrefix(false);
        shown = marker + m_text;
        start = Size(marker) + std::min(m_anchor, m_caret);
        // Offsets shift by the marker drawn in front, and the end also spans the text being
        // composed. With a 2-byte marker, anchor and caret at 3 and a 2-byte composition, the
        // range is 5 to 7.
        end = Size(marker) + Size(language->CompositionText) + std::max(m_anchor, m_caret);
    } else {
        shown = m_text;
    }
    const int textWidth = StyledWidth(shown);
    int x = m_xMargin + kBaseMargin;
    if (m_alignment == kAlignRight) {
        // For a width of 100, no extra margin and a text of 30, right alignment gives 67 and
        // centring gives 35. A text wider than the control can get a negative x, which cuts off
        // its beginning.
        x = m_w - (m_xMargin + kBaseMargin) - textWidth;
    } else if (m_alignment == kAlignCentre) {
        x = static_cast<int>(m_w * 0.5f - textWidth * 0.5f);
    }
    if (!focused) {
        DrawTextOutlined(x, y, shown);
    } else {
        const int xs = PlainWidth(shown, start);
        const int xe = PlainWidth(shown, end);
        if (language->Caret != language->Anchor) {
            // The highlight is filled before the text is drawn, otherwise it would cover the
            // letters.
            FillSelection(x + xs, xe - xs);
            DrawTextOutlined(x, y, shown);
        } else if (!language->CompositionText.empty()) {
            PlaceCandidateWnd(xs);
            PlaceKeyStrokeWnd(xe);
            if (BlinkOn()) {
                // The minimum of 2 pixels keeps the blinking block visible when the measured range
                // has no width.
                FillSelection(x + xs, std::max(2, xe - xs));
            }
            DrawTextOutlined(x, y, shown);
        } else {
            DrawTextOutlined(x, y, shown);
            if (BlinkOn() && CanShowCaret()) {
                TextOut(x + xs - 2, y, "|", 0, 0, kFontSize, m_textColor);
            }
        }
    }
    if (m_fixedText != 0 && m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

void UIEditCtrl_Custom::ClampTextLength() {
    // A negative maximum counts as 0, which also keeps the cast to an unsigned size below from
    // becoming huge.
    const int limit = std::max(m_maxLength, 0);
    if (Size(m_text) <= limit) {
        return;
    }
    m_text.resize(FitToCharBoundary(m_text, static_cast<std::size_t>(limit), 0));
    // The buffer follows only while it holds this edit's text: another edit's text must
    // not be replaced.
    if (IsFocused()) {
        ResetInput(m_text);
    }
    // If the character boundary lies below the limit, spaces fill the gap: with a limit of 5 and a
    // boundary at 4, one space is added. The input buffer was filled before this, so it does not
    // get the padding.
    m_text.append(static_cast<std::size_t>(limit) - m_text.size(), ' ');
}

// Characters other than digits are skipped, so "1,234" gives 1234 and a minus sign has no effect.
// Without a digit the result is 0 and anyDigit is false, which tells an empty field from a typed
// zero.
std::int64_t UIEditCtrl_Currency::ParseDigits(const std::string& text, bool& anyDigit) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    anyDigit = false;
    for (char c : text) {
        if (c < '0' || c > '9') {
            continue;
        }
        anyDigit = true;
        const int digit = c - '0';
        // The bound is tested before multiplying, so the product cannot overflow. A value that
        // reaches the maximum stays there for the remaining digits.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

void UIEditCtrl_Currency::OnProcess() {
    const std::string text = GetText();
    // The length is the only sign of a change, so the text is parsed and formatted again only when
    // it differs from the length stored at the end of the last pass.
    if (Size(text) == m_lastFormattedLength) {
        return;
    }
    const bool focused = IsFocused();
    CLanguage* language = Language();
    int anchor = m_anchor;
    int caret = m_caret;
    if (focused) {
        language->GetSelection(anchor, caret);
    }
    // Counts the commas in front of the anchor in the old text; they are subtracted below because
    // formatting places commas anew. This must happen before m_text is overwritten, and the clamp
    // keeps the range inside the text.
    const int commas =
        static_cast<int>(std::count(text.begin(), text.begin() + std::clamp(anchor, 0, Size(text)), ','));
    bool anyDigit = false;
    const std::int64_t value = ParseDigits(text, anyDigit);
    char buffer[kNumberBuffer];
    FormatNumber64(value, buffer, sizeof(buffer));
    m_text = buffer;
    ClampTextLength();
    if (focused) {
        ResetInput(m_text);
    }
    const int n = Size(m_text);
    // A number of n characters grouped in threes has n / 4 commas, and (n - e) / 4 estimates those
    // behind the position. Typing 4 after "123" gives "1234" with the caret at 4; the new text
    // "1,234" has n 5, so the caret becomes 4 + 1 - 0 - 0 = 5. Without digits the caret goes
    // behind the first character.
    auto place = [&](int e) { return anyDigit ? e + n / 4 - (n - e) / 4 - commas : 1; };
    anchor = std::clamp(place(anchor), 0, n);
    caret = std::clamp(place(caret), 0, n);
    if (focused) {
        language->SetSelection(anchor, caret);
    } else {
        m_anchor = anchor;
        m_caret = caret;
    }
    // Storing the new length lets the next call return early instead of formatting again.
    m_lastFormattedLength = n;
    Invalidate();
}

// Backspace and Delete next to a comma take the digit beyond it.
int UIEditCtrl_Currency::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    CLanguage* language = Language();
    // Only a bare caret is adjusted; an existing selection goes to the base class as it is. The
    // selection must be changed before the message is passed on, since the key is handled there.
    if (message == UIM_KEYDOWN && IsFocused() && language->Anchor == language->Caret) {
        const std::string& text = language->InputText;
        const int p = language->Caret;
        const bool secondIsComma = text.size() > 1 && text[1] == ',';
        if (a == kVirtualBack) {
            if (p > 2 && p <= Size(text) && text[static_cast<std::size_t>(p - 1)] == ',') {
                // In "12,345" with the caret at 3, the caret steps to 2, so Backspace meets the 2
                // instead of the comma.
                language->SetSelection(p - 1, p - 1);
            } else if (p <= 2 && secondIsComma) {
                // In "1,234" the leading digit and its comma are selected together, so both go
                // with one key.
                language->SetSelection(0, 2);
            }
        } else if (a == kVirtualDelete) {
            if (p > 0 && p < Size(text) && text[static_cast<std::size_t>(p)] == ',') {
                // In "12,345" with the caret at 2, it steps over the comma to 3, so Delete meets
                // the 3.
                language->SetSelection(p + 1, p + 1);
            } else if (p == 0 && secondIsComma) {
                language->SetSelection(0, 2);
            }
        }
    }
    return UIEditCtrl2::SendMsg(sender, message, a, b, c, d);
}

// ---- minutes and seconds ----

namespace {

constexpr int kFieldWidth = 20;
constexpr int kFieldHeight = 18;
constexpr int kSecondsX = 38;
constexpr int kFieldBack = 232;
constexpr int kFieldBorder = 192;
constexpr int kCtrlWidth = 70;
constexpr int kCtrlHeight = 18;

UIEditCtrlVarId* MakeField(UIWindow& owner, int x) {
    auto* field = new UIEditCtrlVarId();
    field->Create(kFieldWidth, kFieldHeight);
    field->Move(x, 0);
    field->SetBackColor(kFieldBack, kFieldBack, kFieldBack);
    field->SetBorderColor(kFieldBorder, kFieldBorder, kFieldBorder);
    field->m_fillAll = 0;
    field->m_maxLength = 2;
    field->SetText("0");
    // SendMsg of the time control reacts to this id, so both fields must carry it.
    field->SetId(CMD_OK);
    owner.AddChild(field);
    return field;
}

} // namespace

void UIShowAndEditTimeCtrl::OnCreate(int, int) {
    m_minutesField = MakeField(*this, 0);
    // The minutes field covers x 0 to 20 and the seconds field 38 to 58, which leaves room for the
    // letters OnDraw puts at 22 and 60.
    m_secondsField = MakeField(*this, kSecondsX);
}

void UIShowAndEditTimeCtrl::OnDraw() {
    ClearDC(kControlColorKey);
    TextOut(22, 3, "m", 0, 0, kFontSize, 0);
    TextOut(60, 3, "s", 0, 0, kFontSize, 0);
}

int UIShowAndEditTimeCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t, std::intptr_t,
                                   std::intptr_t) {
    auto* field = dynamic_cast<UIEditCtrlVarId*>(sender);
    if (message == UIM_COMMAND && a == CMD_OK && field != nullptr &&
        (field == m_minutesField || field == m_secondsField)) {
        // The null test on the sender comes first, so a foreign sender cannot match a field that
        // has not been created. A number above kLimit is replaced by kLimit, and writing it back
        // also normalises the text. m_minutes and m_seconds are not touched here.
        const int value = std::min(ParseDecimalClamped(field->GetText().c_str()), kLimit);
        field->SetText(std::to_string(value).c_str());
    }
    return 0;
}

// Meant to run once per control: each call creates two more fields and redirects the pointers to
// them.
void UIShowAndEditTimeCtrl::Setup() {
    Resize(kCtrlWidth, kCtrlHeight);
    OnCreate(kCtrlWidth, kCtrlHeight);
    OnCreated(kCtrlWidth, kCtrlHeight);
}

// The number is stored even before the field exists, but a new field starts with "0", so call this
// after Setup for the value to show. The qualified call bypasses overrides of SetText, and kLimit
// is not applied here.
void UIShowAndEditTimeCtrl::SetSeconds(int seconds) {
    m_seconds = seconds;
    if (m_secondsField != nullptr) {
        m_secondsField->UIEditCtrl::SetText(std::to_string(seconds).c_str());
    }
}

void UIShowAndEditTimeCtrl::SetMinutes(int minutes) {
    m_minutes = minutes;
    if (m_minutesField != nullptr) {
        m_minutesField->UIEditCtrl::SetText(std::to_string(minutes).c_str());
    }
}
