// GDI memory device contexts and 32-bit DIB sections, as far as the drawing contexts
// use them. A memory DC's selected DIB section is the pixel source the text layer
// draws into (platform::gdi::GetDcPixels).
#pragma once

#include <cstddef>

#include "platform/win32/win_types.h"

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: rows top to bottom
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

// A memory DC; it starts with a 1 x 1 stock bitmap selected. The reference DC is ignored.
HDC CreateCompatibleDC(HDC dc);
// Frees a memory DC; its selected bitmap stays alive.
BOOL DeleteDC(HDC dc);
// A zero-filled 32-bit BI_RGB DIB section (other depths and compressions fail); *bits
// receives its memory.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Selects a bitmap into a memory DC; returns the one selected before, null on failure
// (unknown handles, or a bitmap selected into another DC).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a DIB section that no DC holds; FALSE for stock, selected or unknown objects.
BOOL DeleteObject(HGDIOBJ object);

constexpr DWORD GR_GDIOBJECTS = 0;
constexpr DWORD GR_USEROBJECTS = 1;
// The GDI objects the process holds: its memory DCs and DIB sections (fonts are the text
// layer's and not counted here); 0 for user objects, which this layer has none of.
DWORD GetGuiResources(HANDLE process, DWORD flags);
