// GDI fonts on FreeType and fontconfig: logical fonts made by face name, height, weight,
// italic and charset, the face families of a charset, and what a font resolved to.
// Glyphs are always rendered without anti-aliasing.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

struct FT_FaceRec_;

constexpr int LF_FACESIZE = 32;

// Weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// Character sets.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE TURKISH_CHARSET = 162;
constexpr BYTE VIETNAMESE_CHARSET = 163;
constexpr BYTE HEBREW_CHARSET = 177;
constexpr BYTE ARABIC_CHARSET = 178;
constexpr BYTE BALTIC_CHARSET = 186;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE THAI_CHARSET = 222;
constexpr BYTE EASTEUROPE_CHARSET = 238;

// Precision, quality and font-type values (stored, not interpreted).
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr DWORD TRUETYPE_FONTTYPE = 4;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    BYTE tmItalic;
    BYTE tmCharSet;
};

// Widths of one character: A before the black box, B the box, C after it.
struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};

// Face names are bytes in the code page of the font's charset (the ANSI code page for
// DEFAULT_CHARSET). A face that is not installed falls back to an installed face of the
// charset; characters the face lacks are drawn from an installed face that has them.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
// Deletes a font; a DC that has it selected goes back to its default font.
BOOL DeleteObject(HFONT font);
// The LOGFONTA a font was made with; returns the bytes copied (0 for an unknown font).
int GetObjectA(HFONT font, int size, LOGFONTA* logFont);

// Called once per face family that has fonts for the charset asked in the LOGFONTA
// (every family for DEFAULT_CHARSET); returning 0 stops the enumeration. The face name
// is given in the charset's code page.
using FONTENUMPROCA = int (*)(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD fontType, LPARAM param);
int EnumFontFamiliesExA(HDC dc, const LOGFONTA* logFont, FONTENUMPROCA proc, LPARAM param, DWORD flags);

// number × numerator / denominator, rounded, in 64 bits; -1 when the denominator is 0.
int MulDiv(int number, int numerator, int denominator);

namespace platform::gdi {

// What a font resolved to.
struct FontFaceInfo {
    std::string file; // empty for a face of the program's own fonts
    int faceIndex = 0;
    std::string family;
    double pixelsPerEm = 0;
    int ascent = 0;
    int descent = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// The code page that the A functions use for a charset.
UINT CharsetCodePage(int charset);

// Where the text layer asks for a face by family name before the installed ones: the
// program's own embedded faces unless replaced. The faces must outlive the fonts made
// from them. Returns the previous lookup.
using ExtraFaceLookup = FT_FaceRec_* (*)(const std::string& family);
ExtraFaceLookup SetExtraFaceLookup(ExtraFaceLookup lookup);

// Deletes every font, face and cached glyph and forgets every DC's state (tests).
void ResetGdi();

} // namespace platform::gdi
