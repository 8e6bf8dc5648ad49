// Text on a drawing target: a scoped text context that picks a font from the font cache
// by face kind, size, charset and style, converts multibyte text of a charset to wide
// characters and draws or measures it. Text may switch charset in mid-string through
// charset tags, '|' and two hexadecimal digits, honoured while the client information's
// UseCharsetTags switch is on.
#pragma once

#include "platform/win32/win_types.h"

class CDC;

class CTextDC {
public:
    CTextDC() = default;
    // Releases a context still held.
    ~CTextDC();
    CTextDC(const CTextDC&) = delete;
    CTextDC& operator=(const CTextDC&) = delete;

    // Takes the target's device context, remembers its font and sets the background mode
    // to TRANSPARENT; false (nothing held) when the target has no device context.
    bool Acquire(CDC* target);
    // Selects the remembered font again and gives the context back.
    void Release();

    // Stores the font choice; face kind 0 is adjusted to the service's language.
    void SetFont(int faceKind, int size, bool bold, bool italic);
    void SetTextColor(COLORREF colour);
    void SetBkColor(COLORREF colour);
    void SetBkMode(int mode);

    // (0, 0) for no text or a length <= 0.
    SIZE MeasureText(const char* text, int length, int charset);
    void DrawText(int x, int y, const char* text, int length, int charset);
    // Draws each part of a text in the charset of the tag it starts with (the part before
    // the first tag in the context's charset), side by side.
    void DrawTaggedText(int x, int y, const char* text, int length);
    // Draws the text up to its first tag in the context's charset, the rest in the tag's.
    void DrawTaggedSegment(int x, int y, const char* text, int length);
    // The extent of the text as DrawTaggedText draws it.
    SIZE MeasureTaggedText(const char* text, int length);

    HDC GetHDC() const { return m_dc; }
    int GetFaceKind() const { return m_faceKind; }
    int GetSize() const { return m_size; }
    int GetCharset() const { return m_charset; }
    bool IsBold() const { return m_bold != 0; }
    bool IsItalic() const { return m_italic != 0; }

private:
    // The extent of the text as DrawTaggedSegment draws it.
    SIZE MeasureTaggedSegment(const char* text, int length);

    HDC m_dc = nullptr;
    HFONT m_previousFont = nullptr;
    CDC* m_owner = nullptr;
    int m_faceKind = 0;
    int m_size = 0;
    int m_charset = 0;
    BYTE m_bold = 0;
    BYTE m_italic = 0;
};

// The position of the first charset tag within the first `length` bytes (and before the
// terminating zero); `length` when there is none or tags are off.
int FindTextTag(const char* text, int length);
// True only while tags are off, for a text of at least 3 characters that begins with a tag.
bool IsCharsetTagStart(const char* text);
// True when the text begins with '^' and six hexadecimal digits, all before `end`.
bool IsColourTag(const char* text, const char* end);
bool IsHexDigit(BYTE c);
// The value of the two hexadecimal digits at `digits`.
int HexTagValue(const char* digits);
