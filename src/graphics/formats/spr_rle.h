// Run-length coding of palette sprite images: one byte stream for the whole image,
// rows top to bottom; a non-zero byte is one pixel of that index, a zero byte and a
// count n stand for n pixels of index 0 (a count of 0 stands for one). Runs carry on
// from one row into the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/win_types.h"

// Encodes `count` index bytes; runs hold at most 255 pixels. The stream may be longer
// than 65,535 bytes (its length is the vector's).
std::vector<BYTE> EncodeSprRle(const BYTE* indices, std::size_t count);

// The most pixels a stored stream (a 16-bit byte count) can describe: runs of 255
// in two bytes each, and one byte more.
constexpr std::size_t kMaxSprRlePixels = 65534 / 2 * 255 + 1;

// Decodes a stream into exactly `count` indices: pixels the stream does not reach are
// 0 (transparent) and a run or bytes passing the image are cut at its end. True when
// the stream filled the image exactly.
bool DecodeSprRle(const BYTE* stream, std::size_t length, BYTE* out, std::size_t count);

// True when the stream decodes to exactly `count` pixels, nothing missing or left over.
bool CheckSprRle(const BYTE* stream, std::size_t length, std::size_t count);

// The stream made to fill exactly `count` pixels by the rule of DecodeSprRle, encoded
// anew; the image is never held whole.
std::vector<BYTE> FitSprRle(const BYTE* stream, std::size_t length, std::size_t count);

// Reads a stream pixel by pixel without checking it: a zero count stands for one pixel,
// and a stream that ends early gives index 0 and is never read past.
class CSprRleCursor {
public:
    CSprRleCursor(const BYTE* stream, std::size_t length) : m_stream(stream), m_length(length) {}

    // The next pixel's index; 0 is transparent.
    BYTE Next();

private:
    std::size_t ReadCount();

    const BYTE* m_stream;
    std::size_t m_length;
    std::size_t m_pos = 0;
    std::size_t m_run = 0; // pixels of index 0 still to come
};

// Halves an index image by point sampling: with halfWidth the width becomes width / 2
// and column j takes source column 2j; with halfHeight likewise for rows.
std::vector<BYTE> HalveSprImage(const BYTE* indices, int width, int height, bool halfWidth, bool halfHeight,
                                int* newWidth, int* newHeight);
