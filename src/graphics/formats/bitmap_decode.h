// Decoders of the image files a bitmap resource reads: Windows bitmaps (8 and 24
// bits, and the disguised layout), Targa images (24 and 32 bits, plain or
// run-length) and JPEG images. Each gives 32-bit ARGB pixels, top row first.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win32/win_types.h"

struct CDecodedImage {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

// The 12 bytes that open a bitmap stored in the disguised layout, in place of the file header.
constexpr char kDisguisedBmpMarker[13] = "DisguisedBMP";
// The transform of the disguised layout's size field: (width << 16 | height) XOR this.
constexpr DWORD kDisguisedSizeMask = 0x5A3CC3A5u;
// Largest JPEG (in pixels) decoded; a larger one is refused before its pixels are made.
constexpr std::size_t kMaxJpegPixels = std::size_t{8192} * 8192;

// A Windows bitmap or the disguised layout; with square24 anything but 24 x 24 is refused.
bool DecodeBmp(const BYTE* data, std::size_t size, bool square24, CDecodedImage* image);
// A Targa image; its first stored row is always taken as the bottom one.
bool DecodeTga(const BYTE* data, std::size_t size, CDecodedImage* image);
// Near-magenta pixels (red >= 254, green <= 3, blue >= 254) become 0x000A0A0A.
bool DecodeJpg(const BYTE* data, std::size_t size, CDecodedImage* image);
