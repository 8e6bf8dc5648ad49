// The pixel formats surfaces can have, and conversions of single pixels.
#pragma once

#include <cstdint>

#include "platform/d3d/d3d_types.h"

namespace platform::d3d {

enum class PixelLayout : std::uint8_t {
    Unknown,
    R5G6B5,
    X1R5G5B5,
    B5G6R5, // red in the low bits
    X8R8G8B8,
    A1R5G5B5,
    A4R4G4B4,
    A8R8G8B8,
    BumpDuDv16,
    Depth16,
    Depth24,
    Depth24Stencil8,
};

struct LayoutInfo {
    DWORD bytesPerPixel;
    DWORD redMask;
    DWORD greenMask;
    DWORD blueMask;
    DWORD alphaMask;
    bool isDepth;
};

const LayoutInfo& InfoOf(PixelLayout layout);

// The layout a pixel-format record describes (Unknown when the layer has none like it).
PixelLayout LayoutFromPixelFormat(const DDPIXELFORMAT& format);
void FillPixelFormat(PixelLayout layout, DDPIXELFORMAT* format);

// A raw pixel of `bytes` bytes (2 or 4) read from or written to memory.
inline std::uint32_t ReadRaw(const std::uint8_t* p, DWORD bytes) {
    return bytes == 2 ? static_cast<std::uint32_t>(p[0] | (p[1] << 8))
                      : static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                            (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void WriteRaw(std::uint8_t* p, DWORD bytes, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    if (bytes == 4) {
        p[2] = static_cast<std::uint8_t>(value >> 16);
        p[3] = static_cast<std::uint8_t>(value >> 24);
    }
}

// Raw pixel to 0xAARRGGBB: narrow channels are widened by repeating their top bits;
// layouts without alpha read as opaque.
std::uint32_t RawToArgb(PixelLayout layout, std::uint32_t raw);
// 0xAARRGGBB to a raw pixel, keeping the top bits of each channel.
std::uint32_t ArgbToRaw(PixelLayout layout, std::uint32_t argb);

} // namespace platform::d3d
