// Walking window texts: characters in the client's code page, colour-code segments and
// the characters of rich lines ("^b", "^/b" and colour codes).
#pragma once

#include <cstring>

#include "platform/win32/win_types.h"

namespace uitext {

constexpr int kAlignRight = 2;
constexpr int kAlignCentre = 6;
constexpr int kColorCodeBytes = 7;

// Bytes of a text: the whole zero-terminated text for a length of 0 or less, never past
// its terminator. 0 for null.
inline int TextLength(const char* text, int length) {
    if (text == nullptr) {
        return 0;
    }
    return static_cast<int>(length > 0 ? strnlen(text, static_cast<std::size_t>(length)) : std::strlen(text));
}

// The next character as the current language steps (one or two bytes); always moves.
const char* NextChar(const char* position);

// True for '^' and six hexadecimal digits, all before `end`.
bool IsColorCodeAt(const char* position, const char* end);
// RGB of a colour code's digits as a GDI colour (0x00BBGGRR).
COLORREF ColorOfCode(const char* position);

// Rich-line code at `position`: 0 none, else its byte count; sets bold or colour.
int ReadRichCode(const char* position, bool& bold, COLORREF& colour);
// Bytes of the rich-line character at `position`: two when it and the next byte both
// have the high bit set.
inline int RichCharBytes(const char* position) {
    return (static_cast<BYTE>(position[0]) & 0x80) != 0 && (static_cast<BYTE>(position[1]) & 0x80) != 0 ? 2 : 1;
}

template <class Visit> void ForEachChar(const char* text, int length, Visit visit) {
    const char* end = text + length;
    for (const char* c = text; c < end;) {
        const char* next = NextChar(c);
        if (next > end) {
            next = end;
        }
        visit(c, static_cast<int>(next - c));
        c = next;
    }
}

// Cuts the text at its colour codes; each non-empty segment is visited with the colour in
// force. `colour` holds the colour in force at the end.
template <class Visit> void ForEachColorSegment(const char* text, int length, COLORREF& colour, Visit visit);

// Visits the characters of a rich line with the colour and bold state in force until
// the visitor answers false.
template <class Visit> void ForEachRichChar(const char* line, COLORREF colour, bool bold, Visit visit) {
    for (const char* c = line; *c != '\0';) {
        const int code = ReadRichCode(c, bold, colour);
        if (code > 0) {
            c += code;
            continue;
        }
        const int bytes = RichCharBytes(c);
        if (!visit(c, bytes, colour, bold)) {
            return;
        }
        c += bytes;
    }
}

// The first colour code in [start, end), stepping by characters; end when none.
const char* FindColorCode(const char* start, const char* end);

template <class Visit> void ForEachColorSegment(const char* text, int length, COLORREF& colour, Visit visit) {
    const char* end = text + length;
    for (const char* c = text; c < end;) {
        if (IsColorCodeAt(c, end)) {
            colour = ColorOfCode(c);
            c += kColorCodeBytes;
        }
        const char* next = FindColorCode(c, end);
        if (next == c) {
            continue; // another code follows at once
        }
        visit(c, static_cast<int>(next - c), colour);
        c = next;
    }
}

} // namespace uitext
