// Text output and measurement in the DC's selected font. TextOut draws with the text
// colour, over a background box of the background colour in OPAQUE mode only; (x, y) is
// the top-left corner of the text cell. Measuring never reads pixels. Text is shaped and
// ordered as the system draws it (Arabic letters joined, right-to-left runs reversed in
// place, Thai marks on their consonants); measuring and drawing share one layout.
#pragma once

#include "platform/gdi/gdi_font.h"
#include "platform/gdi/text_layout.h"

// The A forms convert the bytes with the code page of the font's charset.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
// Width = the laid-out line's advance (the sum of the characters' advances where nothing
// is shaped), height = the font's cell height.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size);
// A, B, C widths of the characters first to last (inclusive).
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* widths);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
