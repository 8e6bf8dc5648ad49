// Screen capture: the back buffer written to a 24-bit BMP or a JPEG file, with a stamp
// picture copied into the bottom-right corner (its magenta pixels left out).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/d3d/d3d_interfaces.h"
#include "platform/win32/win_types.h"

// A locked screen: rows `pitch` bytes apart, top row first; 16 bits with the channel
// masks, or 32 bits (the three low bytes blue, green, red).
struct CScreenImage {
    const BYTE* bits = nullptr;
    LONG pitch = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    DWORD redMask = 0;
    DWORD greenMask = 0;
    DWORD blueMask = 0;
};

// The picture of a locked surface, as its description gives it.
CScreenImage ScreenImageOf(const DDSURFACEDESC2& desc);

// The stamp: pixels 0xAARRGGBB, rows top to bottom.
struct CScreenStamp {
    const DWORD* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Bytes of one 24-bit row: width × 3 padded with zeros to a multiple of 4.
std::size_t ScreenRowSize(int width);

// The screen as 24-bit rows (blue, green, red; each ScreenRowSize bytes) with the stamp in
// the bottom-right corner, clipped to the screen; rows bottom-up for a BMP, else top-down.
std::vector<BYTE> ConvertScreenRows(const CScreenImage& screen, const CScreenStamp& stamp, bool bottomUp);

// The 14-byte file header and 40-byte information header of a 24-bit bottom-up BMP.
std::string MakeBmpHeader(int width, int height);

// Write the picture to a game path; false when the file cannot be written.
bool WriteScreenBmp(const std::string& path, const CScreenImage& screen, const CScreenStamp& stamp);
bool WriteScreenJpg(const std::string& path, const CScreenImage& screen, const CScreenStamp& stamp);

class CBitmapRes;

// Locks the device's back buffer (waiting), writes it as a JPEG or a BMP with the overlay
// (may be null) in the bottom-right corner and unlocks it; false when it cannot be locked
// or the file cannot be written.
bool SaveScreen(const std::string& path, CBitmapRes* overlay, bool jpeg);
