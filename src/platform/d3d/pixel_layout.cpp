/*
 * Describes pixel layouts by their channel masks and converts between layouts, DirectDraw pixel
 * formats and 32-bit ARGB colours. One constant table drives most of it: LayoutFromPixelFormat
 * searches it for matching masks, FillPixelFormat copies masks out of it, and RawToArgb and
 * ArgbToRaw shift channels by them through Extract and Insert. Depth and bump formats have their
 * own branches in the format functions, since their descriptions use other fields.
 */
#include "platform/d3d/pixel_layout.h"

#include <bit>

namespace platform::d3d {

namespace {

// A layout's enum value is its row number, so rows must stay in the enum's order. The colour
// layouts also have to remain in one run from row 1 to A8R8G8B8, the range LayoutFromPixelFormat
// searches.
constexpr LayoutInfo kInfos[] = {
    {0, 0, 0, 0, 0, false},                                     // Unknown
    {2, 0xF800, 0x07E0, 0x001F, 0, false},                      // R5G6B5
    {2, 0x7C00, 0x03E0, 0x001F, 0, false},                      // X1R5G5B5
    {2, 0x001F, 0x07E0, 0xF800, 0, false},                      // B5G6R5
    {4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, false},          // X8R8G8B8
    {2, 0x7C00, 0x03E0, 0x001F, 0x8000, false},                 // A1R5G5B5
    {2, 0x0F00, 0x00F0, 0x000F, 0xF000, false},                 // A4R4G4B4
    {4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false}, // A8R8G8B8
    {2, 0x00FF, 0xFF00, 0, 0, false},                           // BumpDuDv16
    {2, 0, 0, 0, 0, true},                                      // Depth16
    {4, 0, 0, 0, 0, true},                                      // Depth24
    {4, 0, 0, 0, 0, true},                                      // Depth24Stencil8
};

// Widens a channel value of `bits` bits to 8 bits by repeating its top bits.
std::uint32_t Widen(std::uint32_t value, int bits) {
    if (bits >= 8) {
        return value >> (bits - 8);
    }
    std::uint32_t result = value << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits) {
        // Each pass places another copy of the value below the bits already filled. The 5-bit
        // value 22 (10110) starts as 176, then gains (22 << 8) >> 10 = 5, making 181 (10110101).
        // Full intensity thus becomes 255, not 248.
        result |= (value << 8) >> (filled + bits);
    }
    return result & 0xFF;
}

std::uint32_t Extract(std::uint32_t raw, DWORD mask) {
    // countr_zero of an empty mask is 32, and shifting a 32-bit value that far is undefined, so
    // absent channels leave early.
    if (mask == 0) {
        return 0;
    }
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    return Widen((raw & mask) >> shift, bits);
}

std::uint32_t Insert(std::uint32_t channel, DWORD mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    // Drops the low bits without rounding, which undoes Widen: 181 >> 3 is 22 again. The shift
    // needs a mask of at most 8 bits, as in the table.
    return ((channel >> (8 - bits)) << shift) & mask;
}

} // namespace

const LayoutInfo& InfoOf(PixelLayout layout) { return kInfos[static_cast<int>(layout)]; }

PixelLayout LayoutFromPixelFormat(const DDPIXELFORMAT& f) {
    if (f.dwFlags & DDPF_ZBUFFER) {
        // Any depth format with stencil maps to this one layout, whatever its bit depths.
        if (f.dwFlags & DDPF_STENCILBUFFER) {
            return PixelLayout::Depth24Stencil8;
        }
        return f.dwZBufferBitDepth == 16 ? PixelLayout::Depth16 : PixelLayout::Depth24;
    }
    if (f.dwFlags & DDPF_BUMPDUDV) {
        return f.dwBumpBitCount == 16 ? PixelLayout::BumpDuDv16 : PixelLayout::Unknown;
    }
    bool alpha = (f.dwFlags & DDPF_ALPHAPIXELS) != 0;
    for (int i = 1; i <= static_cast<int>(PixelLayout::A8R8G8B8); ++i) {
        const LayoutInfo& info = kInfos[i];
        // The alpha mask counts only when DDPF_ALPHAPIXELS is set, so X1R5G5B5 and A1R5G5B5, which
        // share their colour masks, are told apart by that flag.
        if (info.bytesPerPixel * 8 == f.dwRGBBitCount && info.redMask == f.dwRBitMask &&
            info.greenMask == f.dwGBitMask && info.blueMask == f.dwBBitMask && (info.alphaMask != 0) == alpha &&
            (!alpha || info.alphaMask == f.dwRGBAlphaBitMask)) {
            return static_cast<PixelLayout>(i);
        }
    }
    return PixelLayout::Unknown;
}

void FillPixelFormat(PixelLayout layout, DDPIXELFORMAT* f) {
    *f = {};
    f->dwSize = sizeof(DDPIXELFORMAT);
    const LayoutInfo& info = InfoOf(layout);
    switch (layout) {
    // Unknown yields a cleared structure with only its size set.
    case PixelLayout::Unknown: return;
    case PixelLayout::BumpDuDv16:
        f->dwFlags = DDPF_BUMPDUDV;
        f->dwBumpBitCount = 16;
        f->dwBumpDuBitMask = 0xFF;
        f->dwBumpDvBitMask = 0xFF00;
        return;
    case PixelLayout::Depth16:
        f->dwFlags = DDPF_ZBUFFER;
        f->dwZBufferBitDepth = 16;
        f->dwZBitMask = 0xFFFF;
        return;
    case PixelLayout::Depth24:
        f->dwFlags = DDPF_ZBUFFER;
        // The depth is given as 32, the whole pixel including unused bits. LayoutFromPixelFormat
        // reads anything but 16 as Depth24, so the description maps back to the same layout.
        f->dwZBufferBitDepth = 32;
        f->dwZBitMask = 0xFFFFFF00;
        return;
    case PixelLayout::Depth24Stencil8:
        f->dwFlags = DDPF_ZBUFFER | DDPF_STENCILBUFFER;
        f->dwZBufferBitDepth = 32;
        f->dwStencilBitDepth = 8;
        f->dwZBitMask = 0xFFFFFF00;
        f->dwStencilBitMask = 0xFF;
        return;
    default: break;
    }
    f->dwFlags = DDPF_RGB | (info.alphaMask != 0 ? DDPF_ALPHAPIXELS : 0);
    f->dwRGBBitCount = info.bytesPerPixel * 8;
    f->dwRBitMask = info.redMask;
    f->dwGBitMask = info.greenMask;
    f->dwBBitMask = info.blueMask;
    f->dwRGBAlphaBitMask = info.alphaMask;
}

std::uint32_t RawToArgb(PixelLayout layout, std::uint32_t raw) {
    const LayoutInfo& info = InfoOf(layout);
    if (layout == PixelLayout::A8R8G8B8) {
        return raw;
    }
    if (layout == PixelLayout::X8R8G8B8) {
        // The top byte of an X8R8G8B8 pixel carries no meaning, so it is replaced to make the
        // colour opaque.
        return raw | 0xFF000000u;
    }
    // Layouts without alpha come out opaque: R5G6B5 0xF800 becomes 0xFFFF0000. A layout with no
    // masks at all gives 0xFF000000 for any input.
    std::uint32_t alpha = info.alphaMask != 0 ? Extract(raw, info.alphaMask) : 0xFF;
    return (alpha << 24) | (Extract(raw, info.redMask) << 16) | (Extract(raw, info.greenMask) << 8) |
           Extract(raw, info.blueMask);
}

std::uint32_t ArgbToRaw(PixelLayout layout, std::uint32_t argb) {
    const LayoutInfo& info = InfoOf(layout);
    // For X8R8G8B8 the alpha byte stays in the unused bits, so equal colours may differ in raw
    // form unless those bits are masked.
    if (layout == PixelLayout::A8R8G8B8 || layout == PixelLayout::X8R8G8B8) {
        return argb;
    }
    return Insert(argb >> 24, info.alphaMask) | Insert((argb >> 16) & 0xFF, info.redMask) |
           Insert((argb >> 8) & 0xFF, info.greenMask) | Insert(argb & 0xFF, info.blueMask);
}

} // namespace platform::d3d
