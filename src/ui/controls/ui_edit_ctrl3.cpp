/*
 * Lays the edit's single string out as wrapped lines with a scroll bar and a caret that moves
 * between lines. DrawText pulls in the buffer, rebuilds the lines, draws the visible ones and then
 * records the caret's line, column, pixel position and neighbouring lines. MoveUp, MoveDown and
 * the Home and End keys work from these records of the last draw and turn a line move into a byte
 * count for the language's buffer. While focused, the drawn text starts with a language prefix
 * that the buffer's offsets do not include, so the two are converted by its length.
 */
#include "ui/controls/ui_edit_ctrl3.h"

#include <algorithm>

#include "locale/language.h"
#include "platform/ime/input_language.h"
#include "platform/win32/char_step.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_item_tag_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kTextLeft = 3;
constexpr int kWrapMargin = 6;
constexpr int kBarMargin = 3;
constexpr int kBarOffset = 10;
constexpr int kTsdexBarOffset = 5;
constexpr int kBlinkPhaseMs = 500;
constexpr int kWheelLines = 3;
constexpr int kMaxReflowedLines = 41;
constexpr int kSelectionHeight = 14;
constexpr int kShiftKey = 0x10;
// In edits with these ids DrawText puts the text one pixel lower; selection and buttons keep the
// plain line position.
constexpr int kMailBodyIds[] = {480, 493};

// The phase comes from the clock alone, so no state is kept: 1200 ms gives phase 2, caret shown,
// and 1700 ms gives phase 3, caret hidden.
bool BlinkOn() { return (timeGetTime() / kBlinkPhaseMs) % 2 == 0; }

int Size(const std::string& text) { return static_cast<int>(text.size()); }

int PixelWidth(const std::string& text, int bytes) {
    bytes = std::min(bytes, Size(text));
    return bytes > 0 ? UIWindow::GetTextWidth(text.c_str(), bytes, 0, kFontSize) : 0;
}

// The bytes of a line without its line break.
int ContentLength(const std::string& line) {
    // "ab\r\n" has 2 content bytes but a size of 4. Drawing and measuring use the first, while
    // offsets into the whole text must add up the second.
    const std::size_t cr = line.find('\r');
    return cr == std::string::npos ? Size(line) : static_cast<int>(cr);
}

bool EndsWithBreak(const std::string& line) { return line.find('\r') != std::string::npos; }

} // namespace

UIEditCtrl3::UIEditCtrl3() = default;

// The bar and the link buttons are children.
UIEditCtrl3::~UIEditCtrl3() { ClearLines(); }

// Only whole lines count: a height of 100 with lines of 16 gives 6. The lower bound of 1 prevents
// a division by zero.
int UIEditCtrl3::VisibleLines() const { return m_h / std::max(m_lineHeight, 1); }

void UIEditCtrl3::OnCreate(int width, int height) {
    auto* bar = new UIScrollBar3();
    bar->Setup(width - kBarOffset, 0, UIScrollBar::kVertical, height);
    // The bar belongs to the child list from here on. m_scrollBar is a plain pointer to it and is
    // null until this method has run, which is why its users test it.
    AddChild(bar);
    m_scrollBar = bar;
}

void UITsdexEditCtrl3::OnCreate(int width, int height) {
    auto* bar = new UITsdexScrollBar();
    bar->Setup(width - kTsdexBarOffset, 0, UIScrollBar::kVertical, height);
    AddChild(bar);
    m_scrollBar = bar;
}

void UIEditCtrl3::Resize(int width, int height) {
    UIWindow::Resize(width, height);
    if (m_scrollBar != nullptr) {
        m_scrollBar->Move(width - kBarOffset, 0);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height);
    }
    // This works with the line count of the last draw; the text is wrapped to the new width only
    // when DrawText runs again.
    UpdateScrollBar();
}

void UIEditCtrl3::ClearLines() {
    m_lines.clear();
    m_hardBreaks.clear();
    m_prevLine.clear();
    m_nextLine.clear();
}

void UIEditCtrl3::SplitLines(const std::string& text, std::vector<std::string>& lines, std::vector<bool>& hardBreaks) {
    int width = m_w - kWrapMargin;
    // A visible bar takes its width from the text: an edit 200 wide wraps at 194 without a bar and
    // at 185 with a bar 12 wide. m_barShown dates from the last update, so a bar that has just
    // appeared counts from the next split on.
    if (m_barShown != 0 && m_scrollBar != nullptr) {
        width = m_w - kBarMargin - m_scrollBar->GetWidth();
    }
    SplitLinesByWidth(text, lines, hardBreaks, width);
}

void UIEditCtrl3::ReflowLines(std::vector<std::string>& lines, std::vector<bool>& hardBreaks) {
    const int width = m_w - kWrapMargin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines past this limit are no longer split, which bounds the measuring work for long
        // texts.
        if (static_cast<int>(i) < kMaxReflowedLines) {
            std::vector<std::string> pieces;
            std::vector<bool> breaks;
            SplitLinesByWidth(lines[i], pieces, breaks, width);
            if (pieces.size() > 1) {
                std::string rest;
                for (std::size_t k = 1; k < pieces.size(); ++k) {
                    rest += pieces[k];
                }
                lines[i] = pieces[0];
                if (i + 1 < lines.size()) {
                    // The overflow goes in front of the next line, which the loop then checks in
                    // its turn. Wrapping thus ripples downwards without the bytes changing their
                    // order.
                    lines[i + 1] = rest + lines[i + 1];
                } else {
                    lines.push_back(rest);
                }
            }
        }
        // A label cut in two moves whole to the next line.
        if (i + 1 < lines.size() && !EndsWithBreak(lines[i])) {
            const std::size_t close = lines[i].rfind('>');
            const std::size_t open = lines[i].find('<', close == std::string::npos ? 0 : close + 1);
            // For example "abc <it" and "em> x" become "abc " and "<item> x". A label that already
            // starts its line stays, because moving it would leave an empty line behind.
            if (open != std::string::npos && open > 0 && lines[i + 1].find('>') != std::string::npos) {
                lines[i + 1] = lines[i].substr(open) + lines[i + 1];
                lines[i].resize(open);
            }
        }
    }
    // Text has moved between lines, so the flags from the first split no longer match and are
    // derived anew from the breaks.
    hardBreaks.assign(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        hardBreaks[i] = EndsWithBreak(lines[i]);
    }
}

int UIEditCtrl3::GetTextHeight() {
    std::string shown = m_text;
    if (CLanguage* language = Language()) {
        // The prefix is counted here with or without the focus. The lines are local, so measuring
        // leaves the layout of the last draw untouched.
        shown = language->GetLangCodePrefix(false) + shown;
    }
    std::vector<std::string> lines;
    std::vector<bool> breaks;
    SplitLines(shown, lines, breaks);
    ReflowLines(lines, breaks);
    return static_cast<int>(lines.size()) * m_lineHeight;
}

void UIEditCtrl3::OnDraw() {
    ClearDC(BackColour());
    DrawText();
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

void UIEditCtrl3::UpdateScrollBar() {
    const int visible = VisibleLines();
    const int extra = m_lineCount - visible;
    // A single surplus line shows the bar only if the view is already scrolled. With 8 visible
    // lines, 10 lines show it, while 9 do so only when the first visible line is not 0.
    m_barShown = (extra > 1 || (extra == 1 && m_firstVisibleLine != 0)) ? 1 : 0;
    if (m_scrollBar == nullptr) {
        if (m_barShown == 0) {
            m_firstVisibleLine = 0;
        }
        return;
    }
    if (m_barShown != 0) {
        m_scrollBar->SetRange(extra, visible, m_lineCount);
        m_scrollBar->SetPos(m_firstVisibleLine);
    } else {
        m_scrollBar->SetRange(0, visible, m_lineCount);
        // Without a bar the player could not scroll back, so the view returns to the top.
        m_firstVisibleLine = 0;
    }
    m_scrollBar->Invalidate();
}

int UIEditCtrl3::Scroll(int change) {
    // This stops DrawText from pulling the view back to the caret until a key is pressed or the
    // length of the caret's line changes.
    m_userScrolled = 1;
    const int old = m_firstVisibleLine;
    // The outer maximum comes last because the line count minus the visible lines is negative for
    // a short text. With 20 lines, 8 visible and the view at 10, a change of 3 stops at 12, and
    // the method returns 2.
    m_firstVisibleLine = std::max(0, std::min(m_firstVisibleLine + change, m_lineCount - VisibleLines()));
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetPos(m_firstVisibleLine);
        m_scrollBar->Invalidate();
    }
    Invalidate();
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
    return m_firstVisibleLine - old;
}

void UIEditCtrl3::OnWheel(int delta) {
    if (m_barShown != 0) {
        SendMsg(this, UIM_VSCROLL, delta < 0 ? kWheelLines : -kWheelLines, 0, 0, 0);
    }
}

int UIEditCtrl3::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
        // This calls UIWindow directly and skips UIEditCtrl's handling, so the input buffer is not
        // emptied here. With Shift held, or without m_enterForwards, the message breaks the line
        // instead.
        if (m_enterForwards != 0 && !platform::ime::IsModifierKeyHeld(kShiftKey)) {
            UIWindow::SendMsg(sender, message, a, b, c, d);
        } else if (CLanguage* language = Language(); language != nullptr && IsFocused()) {
            language->InsertText("\r\n");
        }
        return 0;
    case UIM_VSCROLL: return Scroll(static_cast<int>(a));
    // A page is one line less than the view, so one line of the old page stays visible for
    // orientation.
    case UIM_PAGEUP: return Scroll(-(VisibleLines() - 1));
    case UIM_PAGEDOWN: return Scroll(VisibleLines() - 1);
    case UIM_SELECTPREV: MoveUp(); return 0;
    case UIM_SELECTNEXT: MoveDown(); return 0;
    case UIM_KEYDOWN:
        m_userScrolled = 0;
        OnKeyDown(static_cast<int>(a), static_cast<int>(b));
        return kUIKeyTaken;
    default: return UIEditCtrl::SendMsg(sender, message, a, b, c, d);
    }
}

// The buffer follows the cut text only while it holds this edit's text.
void UIEditCtrl3::ClampTextLength() {
    const int limit = std::max(m_maxLength, 0);
    if (Size(m_text) <= limit) {
        return;
    }
    m_text.resize(FitToCharBoundary(m_text, static_cast<std::size_t>(limit), 0));
    if (IsFocused()) {
        CLanguage* language = Language();
        language->ClearInput();
        language->ClearInput();
        // The buffer gets the cut text before the blanks are added, so the padding exists only in
        // m_text.
        language->InsertText(m_text);
    }
    m_text.append(static_cast<std::size_t>(limit) - m_text.size(), ' ');
}

// ---- drawing ----

void UIEditCtrl3::DrawLineSelection(const std::string& line, std::size_t lineStart, int markerLength, int x0, int y) {
    // The selection counts from the start of the buffer's text and lineStart from the start of the
    // prefix. With a 4-byte prefix, a selection from 10 to 16 becomes 14 to 20; in a line starting
    // at 12 the bar begins after its first 2 bytes.
    const int low = markerLength + std::min(m_anchor, m_caret);
    const int high = markerLength + std::max(m_anchor, m_caret);
    const int start = static_cast<int>(lineStart);
    const int content = ContentLength(line);
    if (high <= start || low >= start + Size(line)) {
        return;
    }
    const int from = low > start ? PixelWidth(line, low - start) : 0;
    // A selection that runs through the break ends at the last visible character.
    const int to = high < start + content ? PixelWidth(line, high - start) : PixelWidth(line, content);
    const int left = std::max(x0 + from, kTextLeft);
    const int right = std::min(x0 + to, m_w);
    if (right > left) {
        FillRect(left, y, right - left, kSelectionHeight, SkinChipColor(6, 2));
    }
}

void UIEditCtrl3::DrawText() {
    int x0 = kTextLeft;
    if (m_fixedText == 0 && m_scroll != 0) {
        x0 = kTextLeft - PixelWidth(m_text, m_scroll);
    }
    // A true result also means that the language is not null; the uses of it below depend on this
    // flag.
    const bool focused = IsFocused();
    if (focused) {
        SyncFromInput();
    }
    CLanguage* language = Language();
    const std::string marker = focused ? language->GetLangCodePrefix(false) : std::string();
    const std::string shown = marker + m_text;
    ClearLines();
    SplitLines(shown, m_lines, m_hardBreaks);
    ReflowLines(m_lines, m_hardBreaks);
    const int lineTotal = static_cast<int>(m_lines.size());
    // An edit that forwards Enter counts one line more than it has, which affects scrolling and
    // the bar but not the line vector.
    m_lineCount = lineTotal + (m_enterForwards != 0 ? 1 : 0);
    if (lineTotal == 0) {
        m_visualLine = 0;
        m_visualLineCount = 0;
        m_caretColumn = 0;
        m_bytesAfterCaret = 0;
        if (BlinkOn() && CanShowCaret()) {
            TextOut(1, 0, "|", 0, 0, kFontSize, m_textColor);
        }
        UpdateScrollBar();
        return;
    }
    const int visible = VisibleLines();
    const int first = m_firstVisibleLine;
    const int last = std::min(first + visible, m_lineCount);
    const bool mailBody = std::find(std::begin(kMailBodyIds), std::end(kMailBodyIds), m_id) != std::end(kMailBodyIds);
    m_lineLinkTexts.assign(m_lines.size(), std::string());
    std::size_t lineStart = 0;
    for (int i = 0; i < lineTotal; ++i) {
        const std::string& line = m_lines[static_cast<std::size_t>(i)];
        // The entry starts as the plain line. The entries are joined into m_linkText below only if
        // m_naviLines has something in it.
        m_lineLinkTexts[static_cast<std::size_t>(i)] = line;
        if (i >= first && i < last) {
            const int y = (i - first) * m_lineHeight;
            // The selection is filled before the text so that the characters are drawn on top of
            // it.
            if (focused && language->Caret != language->Anchor) {
                DrawLineSelection(line, lineStart, Size(marker), x0, y);
            }
            PlaceLineLinkButtons(line, lineStart, x0, y, i, first, last);
            const std::string content = line.substr(0, static_cast<std::size_t>(ContentLength(line)));
            TextOut(x0, y + (mailBody ? 1 : 0), content.c_str(), 0, 0, kFontSize, m_textColor);
            PlaceLineTagButtons(x0, y, first, last, i);
        }
        // Lines outside the view are added too; otherwise the offsets of the visible lines would
        // be wrong after scrolling.
        lineStart += line.size();
    }
    if (!m_naviLines.empty()) {
        m_linkText.clear();
        for (const std::string& text : m_lineLinkTexts) {
            m_linkText += text;
        }
    }

    // The caret's line: a caret at a line's end belongs to the next line unless it was
    // put there by End or Up.
    const int caretOffset = Size(marker) + m_caret;
    int caretLine = -1;
    int before = 0;
    for (int i = 0; i < lineTotal; ++i) {
        const int length = Size(m_lines[static_cast<std::size_t>(i)]);
        const int rest = caretOffset - before - length;
        // With lines of 10 and 8 bytes, a caret offset of 10 lands at column 0 of the second line,
        // or at column 10 of the first if m_caretAtLineEnd is set.
        if (rest < 0 || (m_caretAtLineEnd != 0 && rest == 0)) {
            caretLine = i;
            break;
        }
        before += length;
    }
    if (caretLine < 0) {
        caretLine = lineTotal - 1;
        // The loop has passed all lines, so the last one's size is taken off again and the column
        // counts from its start.
        before -= Size(m_lines.back());
    }
    m_textY = caretLine;
    const std::string& caretText = m_lines[static_cast<std::size_t>(caretLine)];
    bool shifted = false;
    int visualLine = caretLine;
    if (focused) {
        // A changed length of the caret's line is taken as typing or a move to another line, and
        // the view may follow the caret again.
        if (Size(caretText) != m_caretLineLength) {
            m_userScrolled = 0;
            m_caretLineLength = Size(caretText);
        }
        m_caretColumn = std::clamp(caretOffset - before, 0, Size(caretText));
        const std::string* columnLine = &caretText;
        static const std::string kEmpty;
        if (m_caretColumn == Size(caretText) && m_hardBreaks[static_cast<std::size_t>(caretLine)]) {
            shifted = true;
            visualLine = caretLine + 1;
            m_caretColumn = 0;
            columnLine = visualLine < lineTotal ? &m_lines[static_cast<std::size_t>(visualLine)] : &kEmpty;
        }
        m_bytesAfterCaret = Size(*columnLine) - m_caretColumn;
        m_caretX = PixelWidth(*columnLine, m_caretColumn);
        if (!language->CompositionText.empty()) {
            const int composedEnd = m_caretColumn + Size(language->CompositionText);
            const int xe = PixelWidth(*columnLine, composedEnd);
            // The caret is drawn behind the composed text: from 40 with the composition ending at
            // 64 it goes to 66. The minimum of 2 covers a composition without measurable width.
            m_caretX = m_caretX + std::max(2, xe - m_caretX) + 2;
            PlaceCandidateWnd(m_caretX);
            PlaceKeyStrokeWnd(xe);
        }
        if (BlinkOn() && CanShowCaret()) {
            TextOut(x0 + m_caretX - 2, (visualLine - first) * m_lineHeight, "|", 0, 0, kFontSize, m_textColor);
            if (m_userScrolled == 0) {
                // The lines are already drawn, so a new first line takes effect with the next
                // draw.
                FollowCaret(visualLine, shifted, visible);
            }
        }
    }
    // Copies of the lines around the caret for Up and Down.
    m_visualLine = visualLine;
    // A final break opens one more line for the caret; without counting it MoveDown could not get
    // there.
    m_visualLineCount = lineTotal + (m_hardBreaks.back() ? 1 : 0);
    m_prevLine = visualLine > 0 ? m_lines[static_cast<std::size_t>(visualLine - 1)] : std::string();
    m_nextLine = visualLine + 1 < lineTotal ? m_lines[static_cast<std::size_t>(visualLine + 1)] : std::string();
    UpdateScrollBar();
}

// While the player types the view shows the last lines; after Up or Down it follows the
// caret. The caret never ends up outside the view.
void UIEditCtrl3::FollowCaret(int caretLine, bool shifted, int visible) {
    if (m_movingUp != 0 && caretLine < m_firstVisibleLine) {
        m_firstVisibleLine = caretLine < m_lineCount - visible ? caretLine : m_lineCount - visible;
    } else if (m_movingDown != 0 && caretLine > m_firstVisibleLine + visible - 1) {
        m_firstVisibleLine = caretLine < visible ? 0 : caretLine - visible + 1;
    } else if (m_movingUp == 0 && m_movingDown == 0) {
        const int lines = m_lineCount + (shifted && caretLine >= static_cast<int>(m_lines.size()) ? 1 : 0);
        // With 20 lines and 8 visible the view starts at 12, or at 11 if Enter is forwarded,
        // because that count includes the extra line. If all lines fit, the value set here is
        // temporary: UpdateScrollBar, called at the end of DrawText, puts it back to 0.
        m_firstVisibleLine = lines > visible ? lines - visible : caretLine;
        if (m_enterForwards != 0 && m_firstVisibleLine > 0) {
            --m_firstVisibleLine;
        }
    }
    if (caretLine < m_firstVisibleLine) {
        m_firstVisibleLine = caretLine;
    } else if (visible > 0 && caretLine > m_firstVisibleLine + visible - 1) {
        m_firstVisibleLine = caretLine - visible + 1;
    }
    m_firstVisibleLine = std::max(0, m_firstVisibleLine);
}

// ---- the caret over lines ----

int UIEditCtrl3::NearestOffset(const std::string& line, int x) {
    const int content = ContentLength(line);
    int best = 0;
    int bestDistance = std::abs(x);
    const char* begin = line.c_str();
    for (const char* c = begin; c < begin + content;) {
        const char* next = CharNextExA(0, c, 0);
        // Whole characters are stepped over, so the result cannot fall inside a double-byte
        // character.
        c = next > c ? std::min(next, begin + content) : c + 1;
        const int offset = static_cast<int>(c - begin);
        const int distance = std::abs(PixelWidth(line, offset) - x);
        // On a tie the earlier offset stays. If characters end at 6 and 12 pixels, an x of 8 picks
        // offset 1, and so does 9.
        if (distance < bestDistance) {
            best = offset;
            bestDistance = distance;
        }
    }
    return best;
}

void UIEditCtrl3::MoveUp() {
    m_caretAtLineEnd = 0;
    CLanguage* language = Language();
    if (language == nullptr || !IsFocused() || m_visualLine <= 0) {
        return;
    }
    int anchor = 0;
    int caret = 0;
    language->GetSelection(anchor, caret);
    // Up directly after Down, with the caret untouched, reuses the byte count and so returns to
    // the exact starting place. Otherwise the count is worked out anew.
    if (m_verticalTarget < 1 || caret != m_caretAtLastMove || m_movingUp != 0) {
        m_movingDown = 0;
        const int c = m_caretColumn == 0 ? 0 : NearestOffset(m_prevLine, m_caretX);
        // The way left is the current column plus the part of the previous line behind the target.
        // With a previous line of 10 bytes, column 4 and target offset 5, it is 9.
        m_verticalTarget = Size(m_prevLine) + m_caretColumn - c;
    }
    language->MoveCaretLeft(m_verticalTarget);
    m_movingUp = 1;
    // Keeps a caret that lands at the end of a wrapped line on that line; otherwise DrawText would
    // show it at the start of the next.
    m_caretAtLineEnd = 1;
    language->GetSelection(m_anchor, m_caret);
    // The next Up or Down compares the buffer's caret with this to see whether it was moved in
    // between.
    m_caretAtLastMove = m_caret;
}

void UIEditCtrl3::MoveDown() {
    m_caretAtLineEnd = 0;
    CLanguage* language = Language();
    if (language == nullptr || !IsFocused() || m_lines.empty()) {
        return;
    }
    int anchor = 0;
    int caret = 0;
    language->GetSelection(anchor, caret);
    // m_visualLineCount includes the empty line after a final break, so the caret can still move
    // down onto it.
    if (m_visualLine + 1 >= m_visualLineCount) {
        return;
    }
    if (m_verticalTarget < 1 || caret != m_caretAtLastMove || m_movingDown != 0) {
        m_movingUp = 0;
        // The rest of this line, break included, plus the offset in the next: 6 bytes left and a
        // target offset of 3 make 9.
        m_verticalTarget = NearestOffset(m_nextLine, m_caretX) + m_bytesAfterCaret;
    }
    language->MoveCaretRight(m_verticalTarget);
    m_movingDown = 1;
    language->GetSelection(m_anchor, m_caret);
    m_caretAtLastMove = m_caret;
}

void UIEditCtrl3::OnKeyDown(int key, int) {
    // Any key that arrives here ends a run of Up and Down moves, so the next one measures its
    // distance again.
    m_verticalTarget = 0;
    m_caretAtLastMove = 0;
    CLanguage* language = Language();
    if (language == nullptr) {
        return;
    }
    const std::string& text = language->InputText;
    const int caret = language->Caret;
    // A break is two bytes in the buffer but one step for the player, so the keys below treat it
    // as a unit.
    const bool afterBreak =
        caret >= 2 && caret <= Size(text) && text.compare(static_cast<std::size_t>(caret - 2), 2, "\r\n") == 0;
    const bool beforeBreak = caret + 2 <= Size(text) && text.compare(static_cast<std::size_t>(caret), 2, "\r\n") == 0;
    switch (key) {
    case VK_BACK:
        // Backspace is passed on here only behind a break; elsewhere this method deletes nothing.
        if (!text.empty() && afterBreak) {
            language->OnChar(VK_BACK, 0);
        }
        break;
    case VK_END: {
        int rest = m_bytesAfterCaret;
        // Stop in front of the line's break.
        const std::size_t cr = text.find('\r', static_cast<std::size_t>(caret));
        // m_bytesAfterCaret includes the break: with 6 bytes left that end in "\r\n", the caret
        // moves 4.
        if (cr != std::string::npos && static_cast<int>(cr) - caret < rest) {
            rest = static_cast<int>(cr) - caret;
        }
        language->MoveCaretRight(rest);
        m_caretAtLineEnd = 1;
        break;
    }
    case VK_HOME: language->MoveCaretLeft(m_caretColumn); break;
    case VK_LEFT:
        // Next to a break the arrow key is sent twice, so the caret does not stop between its two
        // bytes.
        if (afterBreak) {
            language->OnKeyDown(VK_LEFT, 0);
        }
        language->OnKeyDown(VK_LEFT, 0);
        break;
    case VK_RIGHT:
        if (beforeBreak) {
            language->OnKeyDown(VK_RIGHT, 0);
        }
        language->OnKeyDown(VK_RIGHT, 0);
        break;
    case VK_INSERT:
    case VK_DELETE:
    case 'C':
    case 'V':
    case 'X': language->OnKeyDown(key, 0); break;
    // Other keys change nothing here, yet SendMsg still reports them as taken.
    default: break;
    }
}
