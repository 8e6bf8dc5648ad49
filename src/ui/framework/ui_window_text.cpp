// UIWindow: measuring, colour codes, message text tags, line breaking and shortening.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/dc_bitmap.h"
#include "graphics/text_dc.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/win32/char_step.h"
#include "platform/win32/code_page.h"
#include "ui/framework/ui_text_probe.h"
#include "ui/framework/ui_text_walk.h"
#include "ui/framework/ui_window.h"

namespace uitext {

// Steps one character with the current language's own rule, or with the system ANSI code page (0)
// when no language is set. The result is at least one byte further on, so loops built on it end.
// At a terminating null it still moves on by one, so callers test for the end first or clamp the
// result.
const char* NextChar(const char* position) {
    CLanguage* language = g_clientInfo.CurrentLanguage;
    const char* next = language != nullptr ? language->CharNext(position) : CharNextExA(0, position, 0);
    // CharNextExA gives back the same pointer at the terminating null, and a caller's loop would
    // hang there without this fallback.
    return next > position ? next : position + 1;
}

bool IsColorCodeAt(const char* position, const char* end) { return IsColourTag(position, end); }

// Reads the digit pairs at offsets 1, 3 and 5 as red, green and blue. Nothing is checked here, so
// IsColorCodeAt must have accepted the position first, as ParseColorCode makes sure.
COLORREF ColorOfCode(const char* position) {
    return RGB(static_cast<BYTE>(HexTagValue(position + 1)), static_cast<BYTE>(HexTagValue(position + 3)),
               static_cast<BYTE>(HexTagValue(position + 5)));
}

// Returns the bytes the code takes up: 2 for ^b, 3 for ^/b, kColorCodeBytes for a colour, 0 for
// ordinary text. The references change only when a code is accepted, so a caller can pass its
// running state.
int ReadRichCode(const char* position, bool& bold, COLORREF& colour) {
    if (position[0] != '^') {
        return 0;
    }
    if (position[1] == 'b') {
        bold = true;
        return 2;
    }
    if (position[1] == '/' && position[2] == 'b') {
        bold = false;
        return 3;
    }
    // Fewer than six bytes before the terminator cannot be a colour, and the copy below would read
    // past the end of the string.
    if (strnlen(position + 1, 6) < 6) {
        return 0;
    }
    // Six bytes that read completely as a hexadecimal number.
    char digits[7] = {};
    std::memcpy(digits, position + 1, 6);
    char* stop = nullptr;
    const long value = std::strtol(digits, &stop, 16);
    // strtol stops at the first byte it cannot use, so a stop short of the sixth digit means
    // ordinary text that starts with a caret.
    if (stop != digits + 6) {
        return 0;
    }
    // The digits are in red, green, blue order, while a COLORREF keeps red in its lowest byte.
    // ^FF8000 gives the value 0xFF8000 and so RGB(255, 128, 0).
    colour = RGB(static_cast<BYTE>(value >> 16 & 0xFF), static_cast<BYTE>(value >> 8 & 0xFF),
                 static_cast<BYTE>(value & 0xFF));
    return kColorCodeBytes;
}

// Walks by whole characters, because the second byte of a double-byte character can equal a caret
// (0x5E is a valid trail byte in Shift-JIS). Without a code the result is end, not null, so
// callers can use it directly as the end of a stretch.
const char* FindColorCode(const char* start, const char* end) {
    const WORD codePage = static_cast<WORD>(g_clientInfo.CodePage);
    for (const char* c = start; c < end;) {
        if (IsColorCodeAt(c, end)) {
            return c;
        }
        const char* next = CharNextExA(codePage, c, 0);
        c = next > c ? next : c + 1;
    }
    return end;
}

} // namespace uitext

namespace {

constexpr const char kBlackCode[] = "^000000";
constexpr int kSplitFontSize = 12;

// Measures with a device context but no pixels of the window.
SIZE Measure(const char* text, int length, int fontKind, int size, bool bold, bool italic) {
    const int n = uitext::TextLength(text, length);
    if (n == 0) {
        return SIZE{0, 0};
    }
    // Made at the first measurement and kept from then on. One pixel is enough, since the context
    // is only asked for sizes.
    static CDCBitmap* target = new CDCBitmap(1, 1);
    CTextDC context;
    // Without a context the size is zero. The wrapping code then sees characters of no width and
    // breaks only at line ends.
    if (!context.Acquire(target)) {
        return SIZE{0, 0};
    }
    context.SetFont(fontKind, size, bold, italic);
    return context.MeasureTaggedText(text, n);
}

int CharWidth(const char* c, int bytes, int fontKind, int size, bool bold) {
    return Measure(c, bytes, fontKind, size, bold, false).cx;
}

// Removes every opening tag with all up to and including the next closing tag; an
// opening tag without a closing one keeps the rest as it is.
std::string RemoveSections(const std::string& text, const std::string& open, const std::string& close) {
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t start = text.find(open, from);
        // The closing tag is looked for behind the opening one, so a stray closing tag earlier in
        // the text is not paired. "a<INFO>b</INFO>c" becomes "ac".
        const std::size_t stop = start == std::string::npos ? start : text.find(close, start + open.size());
        if (start == std::string::npos || stop == std::string::npos) {
            out.append(text, from, std::string::npos);
            return out;
        }
        out.append(text, from, start - from);
        from = stop + close.size();
    }
}

// Line breaking shared by the rich and the plain wrap: codes only when `rich`.
void Wrap(const std::string& text, int width, int fontKind, int size, bool bold, bool rich,
          std::vector<std::string>& lines) {
    // Without a limit the width of the whole text becomes the limit, so that newlines decide where
    // lines end.
    if (width < 1) {
        width = rich ? UIWindow::MeasureRichLine(text.c_str(), fontKind, size, bold)
                     : UIWindow::GetTextWidth(text.c_str(), 0, fontKind, size, bold);
    }
    std::string line;
    std::string lastCode;
    int lineWidth = 0;
    // An empty line string would not serve as the test, because a continued line already begins
    // with lastCode before it holds a character.
    bool lineHasChar = false;
    bool endedWithNewline = false;
    COLORREF colour = 0;
    const char* c = text.c_str();
    while (*c != '\0') {
        endedWithNewline = false;
        if (*c == '\n') {
            lines.push_back(line);
            line = lastCode;
            lineWidth = 0;
            lineHasChar = false;
            endedWithNewline = true;
            ++c;
            continue;
        }
        const int code = rich ? uitext::ReadRichCode(c, bold, colour) : 0;
        if (code > 0) {
            // Remembered so that the next line can begin with the same code and be drawn in the
            // right colour on its own.
            if (code == uitext::kColorCodeBytes) {
                lastCode.assign(c, static_cast<std::size_t>(code));
            }
            line.append(c, static_cast<std::size_t>(code));
            c += code;
            continue;
        }
        const int bytes = uitext::RichCharBytes(c);
        const int charWidth = CharWidth(c, bytes, fontKind, size, bold);
        // A character wider than the whole line still starts a line of its own.
        if (lineHasChar && lineWidth + charWidth > width) {
            // Lines break between characters, not words. With a width of 20 and characters of 8,
            // two fit (16); the third would reach 24, so it opens the next line, whose width is
            // then 8.
            lines.push_back(line);
            line = lastCode;
            lineWidth = 0;
        }
        line.append(c, static_cast<std::size_t>(bytes));
        lineWidth += charWidth;
        lineHasChar = true;
        c += bytes;
    }
    // A final newline adds no empty line: "a\n" gives one line, "a\n\nb" gives three. Empty text
    // gives one empty line.
    if (!endedWithNewline) {
        lines.push_back(line);
    }
}

} // namespace

int UIWindow::GetTextWidth(const char* text, int length, int fontKind, int size, bool bold, bool italic) {
    return Measure(text, length, fontKind, size, bold, italic).cx;
}

int UIWindow::GetTextHeight(const char* text, int length, int fontKind, int size, bool bold, bool italic) {
    return Measure(text, length, fontKind, size, bold, italic).cy;
}

void UIWindow::GetTextExtent(SIZE& extent, const char* text, int length, int fontKind, int size, bool bold,
                             bool italic) {
    extent = Measure(text, length, fontKind, size, bold, italic);
}

// Only the first colour code is looked at, and black or no code leaves the plain width. The
// correction is measured in font kind 0 at size 12, whatever font the caller passes.
int UIWindow::GetColorTextWidth(const char* text, int length, int fontKind, int size, bool bold) {
    const int n = uitext::TextLength(text, length);
    const int width = GetTextWidth(text, n, fontKind, size, bold);
    const char* code = FindColorCode(text, text + n);
    COLORREF colour = 0;
    if (code != nullptr && code < text + n && ParseColorCode(code, &colour) != code && colour != 0) {
        return width - 2 * GetTextWidth(kBlackCode, 0, 0, 12) + 6;
    }
    return width;
}

// Adds up the heights of the characters as if stacked one below the other. When FindTextTag finds
// a tag, counting starts three bytes after its position, so text before the tag is left out too.
int UIWindow::GetVerticalTextHeight(const char* text, int length, int fontKind, int size, bool bold) {
    const int n = uitext::TextLength(text, length);
    if (n == 0) {
        return 0;
    }
    const int tag = FindTextTag(text, n);
    const int start = tag < n ? tag + 3 : 0;
    int height = 0;
    uitext::ForEachChar(text + start, n - start,
                        [&](const char* c, int bytes) { height += GetTextHeight(c, bytes, fontKind, size, bold); });
    return height;
}

int UIWindow::MeasureRichLine(const char* line, int fontKind, int size, bool bold) {
    if (line == nullptr) {
        return 0;
    }
    int sum = 0;
    // Each character is measured with the bold state in force at its place, so ^b in mid-line
    // widens only what follows it.
    uitext::ForEachRichChar(line, 0, bold, [&](const char* c, int bytes, COLORREF, bool isBold) {
        sum += CharWidth(c, bytes, fontKind, size, isBold);
        return true;
    });
    return sum;
}

const char* UIWindow::FindColorCode(const char* start, const char* end) {
    return start == nullptr ? nullptr : uitext::FindColorCode(start, end);
}

// Returns the position unchanged when no whole code stands there, so callers compare the result
// with what they passed in. The colour pointer may be null when only the skip is wanted.
const char* UIWindow::ParseColorCode(const char* position, COLORREF* colour) {
    // Only a whole code is read: a caret before the end of the text is not one.
    if (position == nullptr || !uitext::IsColorCodeAt(position, position + strnlen(position, 7))) {
        return position;
    }
    if (colour != nullptr) {
        *colour = uitext::ColorOfCode(position);
    }
    return position + uitext::kColorCodeBytes;
}

std::string UIWindow::StripColorCodes(const std::string& text) {
    std::string out;
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* c = begin; c < end;) {
        // The search returns end when no code is left, so the same append also copies the tail.
        // "^FF0000Hi^000000" becomes "Hi".
        const char* code = uitext::FindColorCode(c, end);
        out.append(c, static_cast<std::size_t>(code - c));
        c = code < end ? code + uitext::kColorCodeBytes : end;
    }
    return out;
}

// One tag of a pair is enough for true, and the match is case-sensitive.
bool UIWindow::HasTextTag(const std::string& text) {
    static const char* const kTags[] = {"<URL>",  "</URL>",  "<ITEM>",  "</ITEM>",
                                        "<NAVI>", "</NAVI>", "<ITEML>", "</ITEML>"};
    return std::any_of(std::begin(kTags), std::end(kTags),
                       [&](const char* tag) { return text.find(tag) != std::string::npos; });
}

std::string UIWindow::StripTagPair(const std::string& text, const char* openTag, const char* closeTag) {
    const std::string open = openTag != nullptr ? openTag : "";
    const std::string close = closeTag != nullptr ? closeTag : "";
    // With both tags empty, each search would match at the same place and the loop would never
    // end.
    if (open.empty() || close.empty()) {
        return text;
    }
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t start = text.find(open, from);
        const std::size_t stop = start == std::string::npos ? start : text.find(close, start + open.size());
        if (start == std::string::npos || stop == std::string::npos) {
            out.append(text, from, std::string::npos);
            return out;
        }
        out.append(text, from, start - from);
        // Unlike RemoveSections, the text between the tags is kept: "a<URL>b</URL>c" becomes
        // "abc".
        out.append(text, start + open.size(), stop - start - open.size());
        from = stop + close.size();
    }
}

std::string UIWindow::StripItemTags(const std::string& text) { return StripTagPair(text, "<ITEM>", "</ITEM>"); }

std::string UIWindow::StripNaviTags(const std::string& text) { return StripTagPair(text, "<NAVI>", "</NAVI>"); }

std::string UIWindow::StripUrlTags(const std::string& text) { return StripTagPair(text, "<URL>", "</URL>"); }

std::string UIWindow::RemoveInfoSections(const std::string& text) { return RemoveSections(text, "<INFO>", "</INFO>"); }

std::vector<std::string>& UIWindow::WrapTextLines(const std::string& text, int width, int fontKind, int size, bool bold,
                                                  std::vector<std::string>& lines) {
    // Lines are appended, so a vector that already holds text keeps it in front.
    Wrap(text, width, fontKind, size, bold, true, lines);
    return lines;
}

void UIWindow::SplitColorTextLines(const std::string& text, std::vector<std::string>& lines, int width) {
    const char* c = text.c_str();
    const char* end = c + text.size();
    std::string line;
    int lineWidth = 0;
    bool open = false;
    auto finish = [&] {
        // An empty line is stored as one space: "a\r\n\r\nb" gives "a", " " and "b".
        lines.push_back(line.empty() ? " " : line);
        line.clear();
        lineWidth = 0;
        open = false;
    };
    while (c < end && *c != '\0') {
        if (*c == '\r') {
            finish();
            // The byte after the carriage return is consumed with it, as the line feed of the
            // pair; at the end of the text there is none to take.
            c += c + 1 < end ? 2 : 1;
            continue;
        }
        if (uitext::IsColorCodeAt(c, end)) {
            // Colour codes take no width.
            line.append(c, uitext::kColorCodeBytes);
            c += uitext::kColorCodeBytes;
            open = true;
            continue;
        }
        const char* next = std::min(uitext::NextChar(c), end);
        const int bytes = static_cast<int>(next - c);
        const int charWidth = CharWidth(c, bytes, 0, kSplitFontSize, false);
        if (!line.empty() && lineWidth + charWidth > width) {
            finish();
        }
        line.append(c, static_cast<std::size_t>(bytes));
        lineWidth += charWidth;
        open = true;
        c = next;
    }
    if (open) {
        finish();
    }
}

// Each pushed line gets one flag in hardBreaks, so both vectors must start at the same length to
// share an index. The break bytes stay in the line: "ab\r\ncd" gives "ab\r\n" with true and "cd"
// with false. Colour codes are measured like other characters.
void UIWindow::SplitLinesByWidth(const std::string& text, std::vector<std::string>& lines,
                                 std::vector<bool>& hardBreaks, int width) {
    const char* c = text.c_str();
    const char* end = c + text.size();
    std::string line;
    int lineWidth = 0;
    while (c < end && *c != '\0') {
        if (*c == '\r') {
            const std::size_t bytes = c + 1 < end ? 2 : 1;
            line.append(c, bytes);
            lines.push_back(line);
            hardBreaks.push_back(true);
            line.clear();
            lineWidth = 0;
            c += bytes;
            continue;
        }
        const char* next = std::min(uitext::NextChar(c), end);
        const int bytes = static_cast<int>(next - c);
        const int charWidth = CharWidth(c, bytes, 0, kSplitFontSize, false);
        if (!line.empty() && lineWidth + charWidth > width) {
            lines.push_back(line);
            hardBreaks.push_back(false);
            line.clear();
            lineWidth = 0;
        }
        line.append(c, static_cast<std::size_t>(bytes));
        lineWidth += charWidth;
        c = next;
    }
    if (!line.empty()) {
        lines.push_back(line);
        hardBreaks.push_back(false);
    }
}

std::string UIWindow::EllipsizeTextW(const std::string& text, int maxWidth) {
    if (m_dc == nullptr) {
        // This can change the window: one without a device context is resized before the text is
        // shortened.
        Resize(maxWidth, 15);
    }
    return EllipsizeWide(text, maxWidth, 0, 12, false);
}

std::string UIWindow::EllipsizeWide(const std::string& text, int maxWidth, int fontKind, int size, bool bold) {
    if (GetTextWidth(text.c_str(), 0, fontKind, size, bold) <= maxWidth) {
        return text;
    }
    NotifyUITextShortened(text.c_str(), maxWidth);
    std::u16string wide = platform::ToWide(text, CP_ACP);
    while (wide.size() >= 2) {
        const std::size_t last = wide.size() - 1;
        const bool pair = (wide[last] & 0x80) != 0 && (wide[last - 1] & 0x80) != 0;
        wide.resize(wide.size() - (pair ? 2 : 1));
        const std::string candidate = platform::FromWide(wide, CP_ACP) + "...";
        if (GetTextWidth(candidate.c_str(), 0, fontKind, size, bold) <= maxWidth) {
            return candidate;
        }
    }
    // At most one unit is left here, and it is returned with the dots without another width check.
    return platform::FromWide(wide, CP_ACP) + "...";
}

// Cuts only between characters: three double-byte characters with a limit of 5 give 4 bytes. A
// negative limit means none. If not even the first character fits, the whole text is returned.
std::string UIWindow::TruncateToBytes(const std::string& text, int maxBytes) {
    if (maxBytes < 0 || text.size() <= static_cast<std::size_t>(maxBytes)) {
        return text;
    }
    const char* begin = text.c_str();
    const char* limit = begin + maxBytes;
    const char* end = begin;
    for (const char* c = begin; c < begin + text.size();) {
        const char* next = uitext::NextChar(c);
        if (next > limit) {
            break;
        }
        end = next;
        c = next;
    }
    return end == begin ? text : std::string(begin, end);
}

std::string UIWindow::ReverseText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const char* c = text.c_str();
    const char* end = c + text.size();
    while (c < end) {
        const char* next = std::min(uitext::NextChar(c), end);
        // Whole characters are put in front, so the bytes of a double-byte character keep their
        // order.
        out.insert(0, c, static_cast<std::size_t>(next - c));
        c = next;
    }
    return out;
}
