/*
 * Draws values as filled bars and explains them in tooltips. The value is either stored in the
 * bar, followed by Invalidate, or read through two bound pointers at each draw and hover.
 * DrawPieces builds a fill from skin bitmaps and DrawChipBar one from skin colours; both switch to
 * a low look under 25 percent, which DrawChipBar can be told to leave out. The pointer-bound and
 * 64-bit bars draw nothing while the value exceeds the maximum. The replay bar inherits its
 * drawing and adds its own hover text and clicks.
 */
#include "ui/controls/ui_bar_graph.h"

#include <string>

#include "foundation/text_utils.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr float kLowPercent = 25.0f;
constexpr int kPieceInset = 4;
constexpr COLORREF kLowRed = 0x0000FF;
constexpr COLORREF kFrameColour = 0x00FFFF00;
constexpr COLORREF kPercentColour = 0x0000FFFF;
constexpr int kTooltipY = -16;
constexpr int kTimeMessage = 1975;
constexpr int kPercentMessage = 1976;

std::string Piece(const char* name) { return std::string(kUIFolder) + "basic_interface\\" + name; }

// The left, middle and right skin pieces of a bar filled over n middle columns.
void DrawPieces(UIWindow& window, bool low, int n) {
    const std::string colour = low ? "red" : "blue";
    CBitmapRes* left = LoadUIBitmap(Piece(("gze" + colour + "_left.bmp").c_str()));
    CBitmapRes* middle = LoadUIBitmap(Piece(("gze" + colour + "_mid.bmp").c_str()));
    CBitmapRes* right = LoadUIBitmap(Piece(("gze" + colour + "_right.bmp").c_str()));
    // The left cap sits at 0, the middle columns at 4 to n + 3 and the right cap at n + 4, so
    // callers pass at most the width less 8.
    window.DrawBitmap(0, 0, left, true);
    for (int i = 0; i < n; ++i) {
        window.DrawBitmap(kPieceInset + i, 0, middle, true);
    }
    window.DrawBitmap(n + kPieceInset, 0, right, true);
}

// The chip-coloured bar of a fraction f.
void DrawChipBar(UIWindow& window, double f, bool noLowColour) {
    // The clear colour stays visible as a one-pixel frame, because both fills start at (1, 1) and
    // are 2 smaller than the window.
    window.ClearDC(SkinChipColor(26, 2));
    window.FillRect(1, 1, window.GetWidth() - 2, window.GetHeight() - 2, SkinChipColor(30, 2));
    if (f == 0) {
        return;
    }
    // Exactly 25 percent already has the normal colour.
    const COLORREF colour = !noLowColour && f * 100 < kLowPercent ? kLowRed : SkinChipColor(2, 6);
    window.FillRect(1, 1, static_cast<int>((window.GetWidth() - 2) * f), window.GetHeight() - 2, colour);
}

void ShowPercent(UIWindow& window, double value, double maximum) {
    std::string text;
    // Cuts to tenths instead of rounding: 2 of 3 gives 666 and shows 66.6, and a bar just short of
    // full never reads 100.0. Callers rule out a maximum of 0 first.
    FormatString(text, "%.1f %%", static_cast<double>(static_cast<std::int64_t>(value / maximum * 1000)) * 0.1);
    ShowToolTipAt(window, text, 0, kTooltipY);
}

} // namespace

void UIBarGraph::SetValue(float percentage) {
    m_value = percentage;
    Invalidate();
}

void UIBarGraph::OnDraw() {
    DrawBitmap(0, 0, LoadUIBitmap(Piece("gze_bg.bmp")), false);
    if (m_value == 0) {
        return;
    }
    // The percentage loses its fraction before the multiplication: 33.9 on a bar 128 wide gives 33
    // * 120 / 100 = 39 columns. A value between 0 and 1 still draws both caps.
    DrawPieces(*this, m_value < kLowPercent, static_cast<int>(m_value) * (m_w - 8) / 100);
}

void UIBarGraph2::OnDraw() {
    const COLORREF back = RgbColorWord(m_backRed, m_backGreen, m_backBlue);
    const COLORREF fill = RgbColorWord(m_fillRed, m_fillGreen, m_fillBlue);
    if (m_vertical != 0) {
        ClearDC(back);
        if (m_value != 0) {
            const int c = static_cast<int>(m_h * m_value / 100);
            // Grows from the bottom: 25 percent of a height of 60 fills 15 rows from y = 45. The
            // vertical form has no frame and no number.
            FillRect(0, m_h - c, m_w, c, fill);
        }
        return;
    }
    FillRect(0, 0, m_w, m_h, kFrameColour);
    FillRect(1, 1, m_w - 2, m_h - 2, back);
    if (m_value != 0) {
        FillRect(1, 1, static_cast<int>((m_w - 2) * m_value / 100), m_h - 2, fill);
    }
    std::string text;
    // The cast drops the fraction, so 99.9 reads 99%.
    FormatString(text, "%3ld%%", static_cast<long>(m_value));
    TextOut(m_w / 2 - 20, m_h / 2 - 7, text.c_str(), 0, 1, 16, kPercentColour);
}

// Keeps the addresses, not the numbers, so both ints must outlive the bar or be unbound with null.
void UIBarGraph4::SetValueSource(const int* value, const int* maximum) {
    m_valueSource = value;
    m_maxSource = maximum;
}

void UIBarGraph4::OnDraw() {
    if (m_valueSource == nullptr || m_maxSource == nullptr || *m_maxSource < *m_valueSource) {
        return;
    }
    // The cast to float keeps the division from being an integer one, and a maximum of 0 shows the
    // empty bar.
    DrawChipBar(*this, *m_maxSource != 0 ? static_cast<double>(static_cast<float>(*m_valueSource) / *m_maxSource) : 0,
                m_noLowColor != 0);
}

void UIBarGraph4::OnMouseHover(int, int) {
    if (m_valueSource == nullptr || m_maxSource == nullptr || *m_maxSource == 0 || *m_maxSource < *m_valueSource) {
        return;
    }
    ShowPercent(*this, *m_valueSource, *m_maxSource);
}

void UIReplayBarGraph::OnMouseHover(int x, int) {
    if (m_valueSource == nullptr || m_maxSource == nullptr || *m_maxSource == 0 || *m_maxSource < *m_valueSource ||
        m_w <= 0) {
        return;
    }
    // frac is the place under the mouse, cur the place reached in the replay.
    const double frac = static_cast<double>(x) / m_w;
    const double cur = static_cast<double>(*m_valueSource) / *m_maxSource;
    const auto t = static_cast<std::int64_t>(*m_maxSource * frac);
    // Thousandths of a second become hours, minutes and seconds: half of 7530000 is 3765000, so
    // 3765 seconds, 62 minutes and the parts 1, 2 and 45.
    const std::int64_t s = t / 1000;
    const std::int64_t minutes = s / 60;
    std::string text;
    // The time under the mouse appears only ahead of the current position and in a replay longer
    // than m_minSeekLength; otherwise the text carries just the percentage reached.
    if (m_minSeekLength < static_cast<unsigned>(*m_maxSource) && frac > cur) {
        FormatString(text, MsgStr(kTimeMessage), cur * 100, static_cast<int>(minutes / 60),
                     static_cast<int>(minutes % 60), static_cast<int>(s - minutes * 60));
    } else {
        FormatString(text, MsgStr(kPercentMessage), cur * 100);
    }
    ShowToolTipAt(*this, text, 0, kTooltipY);
}

// A click before the sources are bound, or with a length of 0, asks for nothing.
void UIReplayBarGraph::OnLBtnUp(int x, int) {
    // The test for a maximum of 0 or less comes before the unsigned cast, which would turn a
    // negative length into a huge one.
    if (m_valueSource == nullptr || m_maxSource == nullptr || *m_maxSource <= 0 || m_w <= 2 ||
        m_minSeekLength > static_cast<unsigned>(*m_maxSource)) {
        return;
    }
    if (m_parent != nullptr) {
        // Both places go to the parent in thousandths: x = 150 on a bar 302 wide gives 500. The
        // bar itself moves nothing.
        const auto a = static_cast<int>(static_cast<float>(x) / (m_w - 2) * 1000);
        const auto b = static_cast<int>(static_cast<float>(*m_valueSource) / *m_maxSource * 1000);
        m_parent->SendMsg(nullptr, UIM_REPLAYSEEK, a, b, 0, 0);
    }
}

void UIBarGraphPlayer::SetValueSource(const int* value, const int* maximum) {
    m_valueSource = value;
    m_maxSource = maximum;
}

void UIBarGraphPlayer::OnDraw() {
    if (m_valueSource == nullptr || m_maxSource == nullptr) {
        return;
    }
    // Negative numbers count as 0, in the bar and in the text alike.
    const int v = *m_valueSource < 0 ? 0 : *m_valueSource;
    const int m = *m_maxSource < 0 ? 0 : *m_maxSource;
    if (m < v) {
        return;
    }
    DrawBitmap(0, 0, LoadUIBitmap(Piece("gze_bg1.bmp")), false);
    // Without a positive maximum the division is skipped, leaving the background and the two
    // numbers.
    if (*m_maxSource > 0) {
        const double f = static_cast<double>(v) / m;
        DrawPieces(*this, f < 0.25, static_cast<int>((m_w - 8) * f));
    }
    std::string text;
    FormatString(text, "%3d  /  %3d", v, m);
    TextOutCentered(0, -2, text.c_str(), m_w, 1, 13, 0);
}

void UIINT64BarGraph::SetValues(std::uint32_t valueLow, std::int32_t valueHigh, std::uint32_t maxLow,
                                std::int32_t maxHigh) {
    // The high half goes through unsigned types so that its sign does not disturb the shift:
    // halves 1 and 5 give 4294967301, and -1 with 0xFFFFFFFF gives -1.
    m_value =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(valueHigh)) << 32 | valueLow);
    m_max = static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(maxHigh)) << 32 | maxLow);
    Invalidate();
}

void UIINT64BarGraph::OnDraw() {
    if (m_max < m_value) {
        return;
    }
    DrawChipBar(*this, m_max != 0 ? static_cast<double>(m_value) / static_cast<double>(m_max) : 0, m_noLowColor != 0);
}

void UIINT64BarGraph::OnMouseHover(int, int) {
    if (m_max == 0 || m_max < m_value) {
        return;
    }
    ShowPercent(*this, static_cast<double>(m_value), static_cast<double>(m_max));
}
