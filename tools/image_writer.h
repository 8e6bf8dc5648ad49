// Writers of image files the bitmap reader takes: Windows bitmaps (8 and 24 bits,
// bottom-up or top-down), the disguised bitmap layout, Targa images, and guild emblems
// (a zlib-compressed bitmap).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

struct CBmpWriterOptions {
    bool topDown = false;  // a negative height, rows top first
    DWORD coloursUsed = 0; // 8-bit: palette entries written (0 = 256)
};

// A 24-bit bitmap of ARGB words (rows top to bottom; alpha dropped).
std::string WriteBmp24(int width, int height, const std::vector<DWORD>& pixels, const CBmpWriterOptions& options = {});
// An 8-bit bitmap: indices (rows top to bottom) and the palette as ARGB words.
std::string WriteBmp8(int width, int height, const std::vector<BYTE>& indices, const std::vector<DWORD>& palette,
                      const CBmpWriterOptions& options = {});
// The disguised layout, kind 24 (three colour planes) or kind 8 (a 256-entry palette
// of three planes, then the indices); pixels are ARGB words, indices as for WriteBmp8.
std::string WriteDisguisedBmp24(int width, int height, const std::vector<DWORD>& pixels);
std::string WriteDisguisedBmp8(int width, int height, const std::vector<BYTE>& indices,
                               const std::vector<DWORD>& palette);

struct CTgaWriterOptions {
    int depth = 32;         // 24 or 32
    bool runLength = false; // image type 10
    bool topDown = false;   // descriptor bit 5
};
// A Targa image of ARGB words, rows top to bottom.
std::string WriteTga(int width, int height, const std::vector<DWORD>& pixels, const CTgaWriterOptions& options = {});

// An emblem file: the bytes compressed with zlib.
std::string WriteEbm(const std::string& bitmap);
