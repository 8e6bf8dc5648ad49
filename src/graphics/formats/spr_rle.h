// Run-length coding of palette sprite images: one byte stream for the whole image,
// rows top to bottom; a non-zero byte is one pixel of that index, a zero byte and a
// count n stand for n pixels of index 0 (a count of 0 stands for one). Runs carry on
// from one row into the next.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win32/win_types.h"

// Encodes `count` index bytes; runs hold at most 255 pixels. The stream may be longer
// than 65,535 bytes (its length is the vector's).
std::vector<BYTE> EncodeSprRle(const BYTE* indices, std::size_t count);

// Decodes a stream into exactly `count` indices. False (output undefined) when the
// stream ends before the image is full, a run reaches past its end, or bytes are left over.
bool DecodeSprRle(const BYTE* stream, std::size_t length, BYTE* out, std::size_t count);

// True when the stream decodes to exactly `count` pixels (the rule of DecodeSprRle,
// without writing them).
bool CheckSprRle(const BYTE* stream, std::size_t length, std::size_t count);

// Halves an index image by point sampling: with halfWidth the width becomes width / 2
// and column j takes source column 2j; with halfHeight likewise for rows.
std::vector<BYTE> HalveSprImage(const BYTE* indices, int width, int height, bool halfWidth, bool halfHeight,
                                int* newWidth, int* newHeight);
