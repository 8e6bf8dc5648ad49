// Baseline JPEG files through libjpeg-turbo: writing a 24-bit picture and reading one back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::jpeg {

// The quality the writer uses unless told otherwise (the library's default).
constexpr int kDefaultQuality = 75;

// Encodes rows of blue, green, red bytes (rows `rowBytes` apart, top row first) as a
// baseline JPEG file in memory. False for an empty picture or rows too short.
bool EncodeBgr(const std::uint8_t* bgr, int width, int height, std::size_t rowBytes, std::string* out,
               int quality = kDefaultQuality);

// Writes rows of blue, green, red bytes (rows `rowBytes` apart, top row first) as a
// baseline JPEG file at a host path. False when the file cannot be written.
bool WriteBgrFile(const std::string& hostPath, const std::uint8_t* bgr, int width, int height, std::size_t rowBytes,
                  int quality = kDefaultQuality);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xFFRRGGBB, rows top to bottom
};

// Decodes a JPEG held in memory; false on a damaged or unsupported file, or (when
// maxPixels is not 0) on one of more than maxPixels pixels, refused before decoding.
bool Decode(const std::uint8_t* data, std::size_t size, Image* image, std::size_t maxPixels = 0);

} // namespace platform::jpeg
