// Item names drawn in their coloured pieces: one line shortened to the window, or a box
// of two lines.
#include "ui/windows/general/item_name_drawing.h"

#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "graphics/text_dc.h"
#include "locale/client_info.h"
#include "platform/win32/char_step.h"
#include "platform/win32/code_page.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window.h"
#include "ui/windows/general/item_name_pieces.h"

namespace {

// Measuring and drawing share this font and size. If they differed, the running offset would drift
// and the pieces would overlap or leave gaps.
constexpr int kNameFont = 0;
constexpr int kNameSize = 12;
// Room kept free at the window's right edge by a one-line name.
constexpr int kRightMargin = 10;
constexpr char kEllipsis[] = "...";
// Both values are packed as 0xRRGGBB. ExtraCardTextColour swaps the first for the second, which is
// darker.
constexpr std::uint32_t kOneExtraCard = 0xADFF2F;
constexpr std::uint32_t kOneExtraCardShown = 0x669900;

// A name's pieces with every piece cut to its whole characters.
struct WholeName {
    std::string text;
    // End offsets into text, one for each source piece, each piece starting where the previous one
    // ended. crafterStart is an offset into the same text, or -1 when no piece starts at the
    // crafter's name.
    std::vector<int> ends;
    int crafterStart = -1;
};

WholeName MakeWhole(const char* text, const std::vector<int>& ends, int crafterStart) {
    WholeName whole;
    whole.ends.reserve(ends.size());
    int start = 0;
    for (int end : ends) {
        // An end lying before its start is raised to it, which gives an empty piece instead of a
        // negative length.
        end = end < start ? start : end;
        // Compared with the source offset but stored as an offset into the trimmed text. The test
        // for < 0 keeps the first match, as an empty piece can share its start with the next one.
        if (start == crafterStart && whole.crafterStart < 0) {
            whole.crafterStart = static_cast<int>(whole.text.size());
        }
        // Trimming shifts all that follows: a piece of 5 bytes that ends in half a character adds
        // only 4, so the ends are recorded anew from the growing text.
        whole.text.append(text + start, static_cast<std::size_t>(WholeNameBytes(text + start, end - start)));
        whole.ends.push_back(static_cast<int>(whole.text.size()));
        // The next piece starts at the source end, so the bytes trimmed off are skipped and not
        // carried into it.
        start = end;
    }
    return whole;
}

WholeName ComposeWhole(UIWindow* window, const SItemRecord& item, bool extraSplit, bool withSlots,
                       COLORREF& crafterColour) {
    std::string text;
    std::vector<int> ends;
    int writePos = 0;
    int crafterStart = -1;
    ComposeItemName(window, item, crafterColour, ends, text, writePos, crafterStart, extraSplit, withSlots);
    return MakeWhole(text.c_str(), ends, crafterStart);
}

int NameWidth(const char* text, int length) {
    // An empty piece measures 0 without asking GetTextWidth.
    return length > 0 ? UIWindow::GetTextWidth(text, length, kNameFont, kNameSize) : 0;
}

struct PieceColours {
    COLORREF text;
    COLORREF shadow;
};

// One line of pieces: the rest of the name (or, piecewise, each piece on its own) is
// shortened to the room left; the first shortened text ends the line.
int DrawNameLine(UIWindow& window, int x, int y, const SItemRecord& item, COLORREF damagedColour, bool withSlots,
                 bool piecewise) {
    COLORREF crafterColour = 0;
    const WholeName name = ComposeWhole(&window, item, false, withSlots, crafterColour);
    const COLORREF cardColour = ExtraCardTextColour(item);
    int drawn = 0;
    int start = 0;
    for (int end : name.ends) {
        const int pieceStart = start;
        start = end;
        // The crafter's colour comes first, then the damaged colour, then the colour chosen by the
        // extra cards.
        PieceColours colours{cardColour, kNamePlainShadow};
        if (pieceStart == name.crafterStart) {
            colours = {crafterColour, kNameCrafterShadow};
        } else if (item.damaged != 0) {
            colours = {damagedColour, kNameDamagedShadow};
        }
        // Not piecewise, the whole remainder must fit, so a name that is too long is shortened at
        // the first piece where this fails and the rest takes that piece's colour. Piecewise,
        // earlier pieces keep their own colours and the cut falls in the piece that runs out of
        // room.
        const std::size_t restEnd = piecewise ? static_cast<std::size_t>(end) : name.text.size();
        const std::string rest = name.text.substr(static_cast<std::size_t>(pieceStart), restEnd - pieceStart);
        if (rest.empty()) {
            continue;
        }
        // With a window 280 wide, x 40 and 100 already drawn, 280 - 140 - 10 leaves 130.
        const int room = window.GetWidth() - (x + drawn) - kRightMargin;
        const std::string shown = UIWindow::EllipsizeWide(rest, room, kNameFont, kNameSize, false);
        // A changed text means it was shortened, so the line ends here and the returned width
        // covers the shortened text.
        if (shown != rest) {
            window.TextOutShadow(x + drawn, y, shown.c_str(), 0, colours.text, colours.shadow, kNameFont, kNameSize);
            return drawn + NameWidth(shown.c_str(), static_cast<int>(shown.size()));
        }
        // When not piecewise, rest can hold text although this piece is empty. Passing length 0 on
        // would not mean "nothing": other calls here pass 0 to draw a whole string.
        if (end == pieceStart) {
            continue;
        }
        const char* piece = name.text.c_str() + pieceStart;
        window.TextOutShadow(x + drawn, y, piece, end - pieceStart, colours.text, colours.shadow, kNameFont, kNameSize);
        drawn += NameWidth(piece, end - pieceStart);
    }
    return drawn;
}

} // namespace

COLORREF ExtraCardTextColour(const SItemRecord& item) {
    // Despite its name, the result is used as a packed 0xRRGGBB colour. It is taken apart for RGB
    // because a COLORREF stores red in the low byte.
    std::uint32_t rgb = item.CountExtraCards();
    if (rgb == kOneExtraCard) {
        rgb = kOneExtraCardShown;
    }
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// Measures the unit at pos without reading past end as part of it: a colour tag of '|' and two hex
// digits, or one character. A result of 0 bytes means that nothing whole is left, and callers must
// stop there or they would loop for ever.
NameCharStep NameCharAt(const char* text, int pos, int end) {
    const char* c = text + pos;
    const int left = end - pos;
    if (left <= 0) {
        return {0, false};
    }
    if (g_clientInfo.UseCharsetTags && *c == '|') {
        if (left >= 3 && IsHexDigit(static_cast<BYTE>(c[1])) && IsHexDigit(static_cast<BYTE>(c[2]))) {
            return {3, true};
        }
        // A '|' near the end may be a tag cut in half: "|" or "|0" as the last bytes gives 0,
        // while "|z" is an ordinary one-byte '|'.
        bool cutTag = true;
        for (int i = 1; i < left && i < 3; ++i) {
            cutTag = cutTag && IsHexDigit(static_cast<BYTE>(c[i]));
        }
        return {cutTag && left < 3 ? 0 : 1, false};
    }
    if (left == 1) {
        // The trail byte of a lead byte here lies past the end.
        return {IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(*c)) ? 0 : 1, false};
    }
    const char* next = CharNextExA(0, c, 0);
    // CharNextExA does not move past a null byte; counting 1 there keeps the callers' loops
    // advancing.
    return {next > c ? static_cast<int>(next - c) : 1, false};
}

// The length of the longest leading part that ends on a whole character or tag. It never exceeds
// length, and a lone lead byte or a cut tag at the end is left out.
int WholeNameBytes(const char* text, int length) {
    if (text == nullptr) {
        return 0;
    }
    int pos = 0;
    while (pos < length) {
        const NameCharStep step = NameCharAt(text, pos, length);
        if (step.bytes == 0) {
            break;
        }
        pos += step.bytes;
    }
    return pos;
}

// The two unnamed int parameters are ignored. The return value is the width drawn, not an x
// position.
int UIFrameWnd::DrawItemName(int x, int y, const SItemRecord& item, COLORREF damagedColour, int, int, bool withSlots) {
    return DrawNameLine(*this, x, y, item, damagedColour, withSlots, false);
}

int UIWindow::DrawItemNameFitted(int x, int y, const SItemRecord& item, COLORREF damagedColour, int, int,
                                 bool withSlots) {
    // Differs from UIFrameWnd::DrawItemName only in fitting each piece on its own.
    return DrawNameLine(*this, x, y, item, damagedColour, withSlots, true);
}

int UIFrameWnd::DrawItemNameWrapped(int x, int y, int width, const SItemRecord& item, int lineHeight) {
    COLORREF crafterColour = 0;
    std::string text;
    std::vector<int> ends;
    int writePos = 0;
    int crafterStart = -1;
    // The pieces are handed on untrimmed, as DrawNamePieces cuts them to whole characters itself.
    ComposeItemName(this, item, crafterColour, ends, text, writePos, crafterStart, true, false);
    return DrawNamePieces(x, y, width, ends, text.c_str(), crafterStart, crafterColour, ExtraCardTextColour(item),
                          lineHeight);
}

int UIWindow::DrawNamePieces(int x, int y, int width, const std::vector<int>& ends, const char* text, int crafterStart,
                             COLORREF crafterColour, COLORREF colour, int lineHeight) {
    if (text == nullptr || ends.empty()) {
        return x;
    }
    const WholeName name = MakeWhole(text, ends, crafterStart);
    // The name must be narrower than the width: one that matches it exactly already goes to the
    // two-line layout.
    if (NameWidth(name.text.c_str(), static_cast<int>(name.text.size())) < width) {
        int drawn = 0;
        int start = 0;
        for (int end : name.ends) {
            if (end > start) {
                const char* piece = name.text.c_str() + start;
                const COLORREF pieceColour = start == name.crafterStart ? crafterColour : colour;
                TextOutShadow(x + drawn, y, piece, end - start, pieceColour, kNameCrafterShadow, kNameFont, kNameSize);
                drawn += NameWidth(piece, end - start);
            }
            start = end;
        }
        return x;
    }
    // The two lines are spread around y: with a lineHeight of 14 they start at y - 7 and y + 8.
    int lineY = y - lineHeight / 2;
    bool firstLine = true;
    int drawn = 0;
    int start = 0;
    for (int end : name.ends) {
        const bool crafter = start == name.crafterStart;
        const COLORREF pieceColour = crafter ? crafterColour : colour;
        for (int pos = start; pos < end;) {
            const NameCharStep step = NameCharAt(name.text.c_str(), pos, end);
            if (step.bytes == 0) {
                break;
            }
            // Characters are drawn one at a time here, so a tag is stepped over; otherwise its
            // three bytes would appear as text.
            if (step.tag) {
                pos += step.bytes;
                continue;
            }
            const char* c = name.text.c_str() + pos;
            const int charWidth = NameWidth(c, step.bytes);
            // The second line ends in "..." where the next character would pass the width:
            // near its end for any character of the name's size, and a box never takes a
            // third line.
            if (!firstLine && drawn + charWidth > width) {
                TextOutShadow(x + drawn + step.bytes, lineY - (crafter ? 0 : 1), kEllipsis, 0, pieceColour,
                              kNameCrafterShadow, kNameFont, kNameSize);
                return x;
            }
            TextOutShadow(x + drawn, lineY, c, step.bytes, pieceColour, kNameCrafterShadow, kNameFont, kNameSize);
            drawn += charWidth;
            // Tested after drawing, so the last character of the first line may overhang: at 96 of
            // 100, a character 7 wide is still drawn and the next starts the second line. On the
            // second line the check above keeps drawn within the width, so this break happens only
            // once.
            if (drawn > width) {
                drawn = 0;
                lineY += lineHeight + 1;
                firstLine = false;
            }
            pos += step.bytes;
        }
        start = end;
    }
    return x;
}
