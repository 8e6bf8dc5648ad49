// The text state of GDI device contexts (selected font, text and background colours,
// background mode) and the pixels a DC draws into. A DC is any handle a pixel source
// knows: the DCs of DirectDraw surfaces are known from the start; memory DCs add their
// own source.
#pragma once

#include "platform/win32/win_types.h"

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// Text alignment flags. Text is always placed by the top-left corner of its cell;
// only the reading order is honoured: TA_RTLREADING makes the paragraph right-to-left.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RTLREADING = 256;

// Selects a font into a DC and returns the one selected before (the DC's default font
// when none was chosen); null and no change for a null font or DC.
HFONT SelectObject(HDC dc, HFONT font);
// The font selected in a DC (its default font when none was chosen).
HFONT GetCurrentFont(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
// Returns the previous mode; 0 for a mode other than TRANSPARENT and OPAQUE.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
// Returns the previous flags; GDI_ERROR for no DC.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

namespace platform::gdi {

// The memory of a DC: rows `pitch` bytes apart, top row first, 16, 24 or 32 bits per
// pixel with the channel masks (all zero for 32 bits means 0x00RRGGBB).
struct DcPixels {
    void* bits = nullptr;
    LONG pitch = 0;
    DWORD width = 0;
    DWORD height = 0;
    DWORD bitsPerPixel = 0;
    DWORD redMask = 0;
    DWORD greenMask = 0;
    DWORD blueMask = 0;
};

// A source answers for the DCs it made; the first source that answers wins.
using DcPixelSource = bool (*)(HDC dc, DcPixels* pixels);
void AddDcPixelSource(DcPixelSource source);
bool GetDcPixels(HDC dc, DcPixels* pixels);

// Forgets the text state of a DC that went away (a later DC with the same handle
// starts with the default state).
void ForgetDc(HDC dc);

// Every DC that has the font selected goes back to its default font.
void DeselectFont(HFONT font);
// Forgets the state of every DC and the pixel sources (each adds itself again with its next DC).
void ResetDcStates();

// The font every DC starts with: the default face, cell height 16, DEFAULT_CHARSET.
HFONT GetDefaultFont();

} // namespace platform::gdi
