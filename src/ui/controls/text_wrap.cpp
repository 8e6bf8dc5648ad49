/*
 * Cuts text into display lines by stepping a byte offset through it. Both budgeted wraps share
 * Wrapper: Next moves p one character, SkipSpaces records a break point behind spaces, and CutAt
 * closes the line there or, without one, at p. WrapTextByWidth first handles carriage returns,
 * colour codes and item-id tokens, moving its limit along with them. Both add what is left after
 * the loop and then repeat the charset tag, so a tag comes on top of the budget. WrapTextEveryN is
 * a separate, plainer loop.
 */
#include "ui/controls/text_wrap.h"

#include <cstring>

#include "gamedata/item_record.h"
#include "graphics/text_dc.h"
#include "ui/framework/ui_text_walk.h"

namespace {

constexpr char kItemIdToken[] = "^nItemID^";
constexpr int kItemIdTokenBytes = sizeof(kItemIdToken) - 1;
constexpr int kColorCodeBytes = 7;
constexpr int kTagBytes = 3;
// An item id is read from at most this many digits.
constexpr int kItemIdDigits = 9;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The character after `p`, never past `end`.
int Next(const char* text, int p, int end) {
    const char* next = uitext::NextChar(text + p);
    const int at = static_cast<int>(next - text);
    // Moves on by at least one byte even if NextChar stays put, so the loops that call it end.
    return at > end ? end : (at <= p ? p + 1 : at);
}

// The line state shared by both wraps: the current line's start, the last break point
// after a run of spaces, and the stepping position.
struct Wrapper {
    const char* text;
    int end;
    std::vector<std::string>& lines;
    int start = 0;
    // Counts as a break point only while it is greater than start; moving start past it retires
    // it.
    int breakAt = 0;
    int p = 0;

    void Append(int from, int to) { lines.emplace_back(text + from, static_cast<std::size_t>(to - from)); }

    // The break lies behind the spaces, so they stay at the end of the old line and the next one
    // starts with a word.
    void SkipSpaces() {
        while (p < end && text[p] == ' ') {
            ++p;
            breakAt = p;
        }
    }

    // Cuts when the position reached the limit or stands on a newline; true after a cut.
    bool CutAt(int limit) {
        const bool newline = p < end && text[p] == '\n';
        if (p < limit && !newline) {
            return false;
        }
        if (newline) {
            // The line ends before the newline, which becomes the first byte of the next line:
            // "ab\ncd" gives "ab" and "\ncd".
            breakAt = p;
            ++p;
        }
        // p stays ahead of the new start, so the begun word moves down whole: "ab cde" with n = 4
        // is cut at p = 4 into "ab " and "cde".
        if (breakAt > start) {
            Append(start, breakAt);
            start = breakAt;
        } else {
            Append(start, p);
            start = p;
        }
        return true;
    }
};

// The first inline charset tag of the text goes in front of every line after the first,
// behind a colour code that starts the line when `behindColour` is set.
void RepeatCharsetTag(const char* text, int end, std::vector<std::string>& lines, std::size_t first,
                      bool behindColour) {
    const int at = FindTextTag(text, end);
    if (at >= end) {
        return;
    }
    const std::string tag(text + at, kTagBytes);
    // Lines the caller already had, and the first new one, stay as they are.
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        std::string& line = lines[i];
        const bool colour = behindColour && StartsWithColorCode(line.c_str(), line.c_str() + line.size());
        line.insert(colour ? kColorCodeBytes : 0, tag);
    }
}

// The identified name of an item id, " " when the item table lacks it.
std::string ItemBaseName(int itemId) {
    SItemRecord item;
    item.SetItemId(itemId);
    std::string name;
    item.GetBaseName(name);
    return name;
}

} // namespace

bool StartsWithColorCode(const char* begin, const char* end) {
    return begin != nullptr && end - begin >= kColorCodeBytes && uitext::IsColorCodeAt(begin, end);
}

bool ParseItemIdToken(const char* text, const char* end, int& length, int& itemId) {
    if (text == nullptr || end - text < kItemIdTokenBytes || std::strncmp(text, kItemIdToken, kItemIdTokenBytes) != 0) {
        return false;
    }
    const char* digits = text + kItemIdTokenBytes;
    int count = 0;
    // Hexadecimal letters right behind the id belong to the token too: "^nItemID^501be" gives
    // length 14 and id 501.
    while (digits + count < end && IsHex(digits[count])) {
        ++count;
    }
    if (count == 0) {
        return false;
    }
    length = kItemIdTokenBytes + count;
    itemId = 0;
    // Nine digits make at most 999999999, which fits an int.
    for (int i = 0; i < count && i < kItemIdDigits && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        itemId = itemId * 10 + (digits[i] - '0');
    }
    return true;
}

void WrapTextByLength(const char* text, std::vector<std::string>& lines, int n) {
    if (text == nullptr) {
        return;
    }
    const std::size_t first = lines.size();
    Wrapper w{text, static_cast<int>(std::strlen(text)), lines};
    while (w.p < w.end) {
        w.p = Next(text, w.p, w.end);
        w.SkipSpaces();
        w.CutAt(w.start + n);
    }
    if (w.start < w.p) {
        w.Append(w.start, w.p);
    }
    RepeatCharsetTag(text, w.end, lines, first, false);
}

void WrapTextByWidth(const char* text, std::vector<std::string>& lines, int n, bool cutAtCarriageReturn) {
    if (text == nullptr) {
        return;
    }
    const std::size_t first = lines.size();
    Wrapper w{text, static_cast<int>(std::strlen(text)), lines};
    // An offset into the text, not a width: what takes no room pushes it on by its own length.
    int limit = n;
    while (w.p < w.end) {
        if (cutAtCarriageReturn && text[w.p] == '\r') {
            w.Append(w.start, w.p);
            ++w.p;
            // Newlines after the carriage return are swallowed with it, so "\r\n" makes one cut.
            while (w.p < w.end && text[w.p] == '\n') {
                ++w.p;
            }
            w.start = w.p;
            limit = w.p + n;
            continue;
        }
        int tokenLength = 0;
        int itemId = 0;
        if (StartsWithColorCode(text + w.p, text + w.end)) {
            w.p += kColorCodeBytes;
            limit += kColorCodeBytes;
        } else if (ParseItemIdToken(text + w.p, text + w.end, tokenLength, itemId)) {
            // The text before the token is closed as a line of its own. What follows starts a new
            // line but has only the budget left over, since the limit grows by just the token's
            // length.
            w.Append(w.start, w.p);
            w.p += tokenLength;
            limit += tokenLength;
            // A token with id 0 vanishes without a name line.
            if (itemId != 0) {
                lines.push_back(ItemBaseName(itemId));
            }
            w.start = w.p;
        } else {
            w.p = Next(text, w.p, w.end);
        }
        w.SkipSpaces();
        if (w.CutAt(limit)) {
            limit = w.start + n;
        }
    }
    if (w.start < w.p) {
        w.Append(w.start, w.p);
    }
    RepeatCharsetTag(text, w.end, lines, first, true);
}

void WrapTextEveryN(const char* text, std::vector<std::string>& lines, int n) {
    if (text == nullptr) {
        return;
    }
    const int end = static_cast<int>(std::strlen(text));
    int start = 0;
    int p = 0;
    while (p < end) {
        p = Next(text, p, end);
        // The newline opens the next line and counts towards its n bytes. Cutting "abcde" with n =
        // 2 gives "ab", "cd" and "e".
        if (p < end && (p >= start + n || text[p] == '\n')) {
            lines.emplace_back(text + start, static_cast<std::size_t>(p - start));
            start = p;
        }
    }
    if (start < end) {
        lines.emplace_back(text + start, static_cast<std::size_t>(end - start));
    }
}

int NextSerialNumber() {
    static int serial = 0;
    return ++serial;
}
