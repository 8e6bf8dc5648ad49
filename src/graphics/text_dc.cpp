/*
 * Draws and measures multibyte text on a borrowed GDI device context, where the charset can change
 * inside a string. Acquire comes first and Release hands the context back; in between, SetFont
 * only stores the choice, while the measuring and drawing calls fetch the matching font from the
 * cache and select it. Tagged text is cut into parts by ForEachTaggedPart, a part is split at its
 * tag by FindTextTag, and both pieces end in DrawText or MeasureText, which convert through
 * WideText. Drawing advances by measured widths, so both paths must cut a text in the same way.
 */
#include "graphics/text_dc.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/dc.h"
#include "graphics/dc_bitmap.h"
#include "graphics/font_cache.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_text_state.h"
#include "platform/win32/code_page.h"

namespace {

// Texts up to this many characters are converted on the stack.
constexpr int kStackChars = 256;

// Wide characters of multibyte text in a charset's code page.
class WideText {
public:
    // Tries the stack buffer first. MultiByteToWideChar returns 0 when the buffer is too small, so
    // a zero leads to a second call that asks for the needed count and a third that fills the heap
    // buffer. If that count is 0 as well, the text stays empty. No terminator is added, so Text()
    // has to be used together with Length().
    WideText(const char* text, int length, int charset) {
        const UINT codePage = CharsetToCodePage(charset);
        m_length = MultiByteToWideChar(codePage, 0, text, length, m_stack, kStackChars);
        m_text = m_stack;
        if (m_length == 0) {
            const int needed = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
            if (needed > 0) {
                m_heap.resize(static_cast<std::size_t>(needed));
                m_length = MultiByteToWideChar(codePage, 0, text, length, m_heap.data(), needed);
                m_text = m_heap.data();
            }
        }
    }
    const WCHAR* Text() const { return m_text; }
    int Length() const { return m_length; }

private:
    WCHAR m_stack[kStackChars];
    std::vector<WCHAR> m_heap;
    // Points into this object's own m_stack or m_heap, so a copied WideText would still point at
    // the buffer of its source.
    const WCHAR* m_text = nullptr;
    int m_length = 0;
};

int UserLanguage() { return g_clientInfo.CurrentLanguage != nullptr ? g_clientInfo.CurrentLanguage->UiLangId : 0; }

// Face kind 0 follows the service's language: its face kind and the size added.
void AdjustDefaultFace(int* faceKind, int* size) {
    const DWORD service = g_clientInfo.ServiceType;
    // A language type without a case below keeps kind 0 and adds nothing. Language type 1 with
    // service 6 turns kind 0, size 12 into kind 8, size 14.
    int kind = 0;
    int extra = 0;
    switch (g_clientInfo.LanguageType) {
    case 1:
        if (service == 6) {
            kind = 8, extra = 2;
        } else if (service == 14) {
            kind = 9, extra = 3;
        } else if (UserLanguage() == 31) {
            kind = 6, extra = 3;
        } else {
            kind = 1, extra = 3;
        }
        break;
    case 2: kind = 2; break;
    case 3: kind = 3; break;
    case 4: kind = 4; break;
    case 5: kind = 5, extra = 3; break;
    case 6:
        if (service == 12) {
            kind = 7, extra = 1;
        } else if (service == 18) {
            if (UserLanguage() == 31) {
                kind = 6, extra = 3;
            } else {
                kind = 7, extra = 1;
            }
        } else {
            kind = 7, extra = 3;
        }
        break;
    case 7: kind = 10, extra = 3; break;
    case 11: kind = 11, extra = 3; break;
    default: break;
    }
    *faceKind = kind;
    *size += extra;
}

// The && chain stops at the first mismatch, and a terminating zero is no hexadecimal digit, so
// nothing behind it is read. Without a terminator the caller must provide three readable
// characters.
bool TagAt(const char* text) { return text[0] == '|' && IsHexDigit(text[1]) && IsHexDigit(text[2]); }

// Bytes before the terminating zero, at most `length`. A negative length yields 0 here instead of
// becoming a huge size_t.
int Clamp(int length, const char* text) {
    return length > 0 ? static_cast<int>(strnlen(text, static_cast<std::size_t>(length))) : 0;
}

// Calls visit(part, part length) for each part of a tagged text of `length` bytes (no
// terminating zero inside): the text before the first tag, when there is any, then each
// tag with the text up to the next tag or the end. A part holds at most one tag, at its
// start.
template <typename Visit> void ForEachTaggedPart(const char* text, int length, Visit visit) {
    // With tags on, "ab|80cd|00" (length 10) has its first tag at 2, so "ab" is visited, then
    // "|80cd" from 2 to 7, then "|00" from 7 to 10. A text that begins with a tag has end == start
    // at first, which skips the empty leading part.
    int start = 0;
    int end = FindTextTag(text, length);
    while (start < length) {
        if (end > start) {
            visit(text + start, end - start);
        }
        start = end;
        if (start < length) {
            // A tag starts here: the part runs past it to the next tag or the end.
            end = start + 3 + FindTextTag(text + start + 3, length - start - 3);
        }
    }
}

} // namespace

CTextDC::~CTextDC() { Release(); }

bool CTextDC::Acquire(CDC* target) {
    // The fields hold one context, owner and font, so a context still held has to go back before
    // they are overwritten.
    Release();
    HDC dc = nullptr;
    if (target == nullptr || !target->GetDC(&dc) || dc == nullptr) {
        return false;
    }
    m_dc = dc;
    // Kept as a bare pointer that Release uses again, so the target must outlive the held context.
    m_owner = target;
    // Read before MeasureText or DrawText selects a font of its own; later the original would no
    // longer be known.
    m_previousFont = GetCurrentFont(dc);
    ::SetBkMode(dc, TRANSPARENT);
    return true;
}

void CTextDC::Release() {
    if (m_dc == nullptr) {
        return;
    }
    // The old font has to be selected while the context is still held, hence before ReleaseDC.
    // Clearing m_dc afterwards turns a second Release, such as the destructor's, into a no-op.
    if (m_previousFont != nullptr) {
        SelectObject(m_dc, m_previousFont);
    }
    m_owner->ReleaseDC(m_dc);
    m_dc = nullptr;
    m_owner = nullptr;
    m_previousFont = nullptr;
}

void CTextDC::SetFont(int faceKind, int size, bool bold, bool italic) {
    if (faceKind == 0) {
        AdjustDefaultFace(&faceKind, &size);
    }
    m_faceKind = faceKind;
    // Holds the size after the adjustment, so passing GetSize() back in with face kind 0 would add
    // the language's extra a second time.
    m_size = size;
    // Uses the adjusted face kind. Under language type 0, faces from kFirstEmbeddedFace on take
    // the charset of face 0 instead of their own.
    m_charset =
        g_clientInfo.LanguageType == 0 && faceKind >= kFirstEmbeddedFace ? GetFaceCharset(0) : GetFaceCharset(faceKind);
    m_bold = bold ? 1 : 0;
    m_italic = italic ? 1 : 0;
}

// The leading :: selects the GDI function; inside the class the plain name would find this member
// instead.
void CTextDC::SetTextColor(COLORREF colour) { ::SetTextColor(m_dc, colour); }

void CTextDC::SetBkColor(COLORREF colour) { ::SetBkColor(m_dc, colour); }

void CTextDC::SetBkMode(int mode) { ::SetBkMode(m_dc, mode); }

SIZE CTextDC::MeasureText(const char* text, int length, int charset) {
    SIZE size{0, 0};
    if (text == nullptr || length <= 0) {
        return size;
    }
    const WideText wide(text, length, charset);
    // Selected on each call because the charset is an argument and can differ between two pieces
    // of one tagged text. The font stays selected until another one replaces it or Release
    // restores the first.
    SelectObject(m_dc, g_fontCache.GetFont(m_faceKind, m_size, charset, m_bold != 0, m_italic != 0));
    if (!GetTextExtentPoint32W(m_dc, wide.Text(), wide.Length(), &size)) {
        return SIZE{0, 0};
    }
    if (m_italic != 0) {
        LONG width = 0;
        // For italics the width is rebuilt from the glyphs' A and B widths, leaving out C, the
        // space after the glyph. With A = 1, B = 7 and C = -2 a character counts 8, not 6. A
        // character whose widths can't be read adds nothing, and the height stays that of the
        // extent call.
        for (int i = 0; i < wide.Length(); ++i) {
            ABC abc{};
            if (GetCharABCWidthsW(m_dc, wide.Text()[i], wide.Text()[i], &abc)) {
                width += abc.abcA + static_cast<LONG>(abc.abcB);
            }
        }
        size.cx = width;
    }
    return size;
}

void CTextDC::DrawText(int x, int y, const char* text, int length, int charset) {
    if (text == nullptr || length <= 0) {
        return;
    }
    const WideText wide(text, length, charset);
    SelectObject(m_dc, g_fontCache.GetFont(m_faceKind, m_size, charset, m_bold != 0, m_italic != 0));
    TextOutW(m_dc, x, y, wide.Text(), wide.Length());
}

void CTextDC::DrawTaggedSegment(int x, int y, const char* text, int length) {
    if (text == nullptr || length <= 0) {
        return;
    }
    // With tags on, "ab|80cd" (length 7) gives tag = 2: "ab" is drawn in m_charset, then rest = 7
    // - 2 - 3 = 2 draws "cd" in charset 0x80 = 128, shifted by the width of "ab". With the tag at
    // 0 the first piece is empty, so it draws nothing and measures 0.
    const int tag = FindTextTag(text, length);
    DrawText(x, y, text, tag, m_charset);
    if (tag < length) {
        // The rest stops at the terminating zero even when the length runs past it.
        const int rest = Clamp(length, text) - tag - 3;
        const SIZE before = MeasureText(text, tag, m_charset);
        DrawText(x + before.cx, y, text + tag + 3, rest, HexTagValue(text + tag + 1));
    }
}

void CTextDC::DrawTaggedText(int x, int y, const char* text, int length) {
    if (text == nullptr || length <= 0) {
        return;
    }
    if (!g_clientInfo.UseCharsetTags) {
        DrawTaggedSegment(x, y, text, length);
        return;
    }
    // Clamped first because ForEachTaggedPart needs a text without a terminating zero inside.
    ForEachTaggedPart(text, Clamp(length, text), [&](const char* part, int partLength) {
        DrawTaggedSegment(x, y, part, partLength);
        // x is captured by reference, so the next part starts where this one ends. The tag itself
        // takes no width.
        x += MeasureTaggedSegment(part, partLength).cx;
    });
}

SIZE CTextDC::MeasureTaggedText(const char* text, int length) {
    if (text == nullptr || length <= 0) {
        return SIZE{0, 0};
    }
    if (!g_clientInfo.UseCharsetTags) {
        return MeasureTaggedSegment(text, length);
    }
    // Part by part, as DrawTaggedText draws it.
    SIZE size{0, 0};
    ForEachTaggedPart(text, Clamp(length, text), [&](const char* part, int partLength) {
        // Parts stand side by side, so widths add up while the height is that of the tallest part.
        const SIZE partSize = MeasureTaggedSegment(part, partLength);
        size.cx += partSize.cx;
        size.cy = std::max(size.cy, partSize.cy);
    });
    return size;
}

SIZE CTextDC::MeasureTaggedSegment(const char* text, int length) {
    const int tag = FindTextTag(text, length);
    SIZE size = MeasureText(text, tag, m_charset);
    if (tag < length) {
        const int rest = Clamp(length, text) - tag - 3;
        const SIZE after = MeasureText(text + tag + 3, rest, HexTagValue(text + tag + 1));
        size.cx += after.cx;
        size.cy = std::max(size.cy, after.cy);
    }
    return size;
}

int FindTextTag(const char* text, int length) {
    if (!g_clientInfo.UseCharsetTags || text == nullptr) {
        return length;
    }
    const int limit = Clamp(length, text);
    // The last start tried is limit - 3, so a tag cut off by the end isn't found: "ab|80" is found
    // at 2, "ab|8" not at all.
    for (int i = 0; i <= limit - 3; ++i) {
        if (TagAt(text + i)) {
            return i;
        }
    }
    // Returns the length passed in, not the clamped limit. Callers take a result below their
    // length as a tag, and the position of the terminating zero would look like one.
    return length;
}

bool IsCharsetTagStart(const char* text) {
    // strnlen looks at three characters at most, so a long text isn't scanned to its end.
    return !g_clientInfo.UseCharsetTags && text != nullptr && strnlen(text, 3) >= 3 && TagAt(text);
}

bool IsColourTag(const char* text, const char* end) {
    // `end` is exclusive, and the seven characters are '^' plus six digits. Checking the distance
    // first keeps the loop from reading at or past `end`.
    if (text == nullptr || end == nullptr || end - text < 7 || text[0] != '^') {
        return false;
    }
    for (int i = 1; i <= 6; ++i) {
        if (!IsHexDigit(static_cast<BYTE>(text[i]))) {
            return false;
        }
    }
    return true;
}

bool IsHexDigit(BYTE c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int HexTagValue(const char* digits) {
    // The digits aren't checked here, so callers test them first. Setting bit 0x20 folds 'A' to
    // 'a': "8A" gives 8, then 8 * 16 + 10 = 138.
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        const BYTE c = static_cast<BYTE>(digits[i]);
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16 + digit;
    }
    return value;
}
