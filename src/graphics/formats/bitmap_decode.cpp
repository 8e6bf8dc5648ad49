/*
 * Turns the bytes of a bitmap, Targa or JPEG file into one CDecodedImage. The public decoders
 * first empty the image and fill it after their checks, so a false result leaves it 0 x 0 without
 * pixels. DecodeBmp hands data that opens with the disguised marker to DecodeDisguised and reads
 * other data as a plain Windows bitmap. In these paths and in DecodeTga, sizes from the file are
 * compared with the bytes present before pixel memory is taken; the JPEG path passes a pixel limit
 * to its decoder instead.
 */
#include "graphics/formats/bitmap_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/io/byte_reader.h"
#include "platform/jpeg/jpeg_file.h"

namespace {

constexpr std::size_t kBmpHeadersSize = 54; // file header and information header

DWORD Opaque(DWORD red, DWORD green, DWORD blue) { return 0xFF000000u | red << 16 | green << 8 | blue; }

// Callers check the size against their data first, since the product goes straight into the
// allocation.
void Allocate(CDecodedImage* image, std::int64_t width, std::int64_t height) {
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->pixels.assign(static_cast<std::size_t>(width * height), 0);
}

// The marker, the masked size and the kind take 12 + 4 + 1 bytes. Kind is the bits per pixel: 8
// with a palette, 24 without. Colours lie in separate planes, with rows top first and unpadded, so
// one pixel number indexes source and target alike.
bool DecodeDisguised(const BYTE* data, std::size_t size, bool square24, CDecodedImage* image) {
    CByteReader reader(data, size);
    reader.Skip(12);
    const DWORD sizeField = reader.U32() ^ kDisguisedSizeMask;
    const BYTE kind = reader.U8();
    if (!reader.Ok() || (kind != 8 && kind != 24)) {
        return false;
    }
    // Unmasked, 0x00180018 means 24 x 24: width in the high half, height in the low half. Neither
    // can pass 65535, so their product still fits 32 bits.
    const int width = static_cast<int>(sizeField >> 16);
    const int height = static_cast<int>(sizeField & 0xFFFF);
    if (square24 && (width != 24 || height != 24)) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (kind == 8) {
        // Planes: 256 reds, 256 greens, 256 blues, then the indices.
        const BYTE* palette = reader.Current();
        if (!reader.Skip(768)) {
            return false;
        }
        const BYTE* indices = reader.Current();
        if (!reader.Skip(count)) {
            return false;
        }
        Allocate(image, width, height);
        for (std::size_t i = 0; i < count; ++i) {
            // A byte index is at most 255, so the furthest palette byte read is 512 + 255 = 767,
            // inside the 768 skipped above.
            const BYTE e = indices[i];
            image->pixels[i] = Opaque(palette[e], palette[256 + e], palette[512 + e]);
        }
        return true;
    }
    // Planes: reds, greens, blues.
    const BYTE* planes = reader.Current();
    // Dividing the bytes left, rather than tripling count, keeps the test free of overflow.
    if (count > reader.Remaining() / 3) {
        return false;
    }
    Allocate(image, width, height);
    for (std::size_t i = 0; i < count; ++i) {
        image->pixels[i] = Opaque(planes[i], planes[count + i], planes[2 * count + i]);
    }
    return true;
}

} // namespace

bool DecodeBmp(const BYTE* data, std::size_t size, bool square24, CDecodedImage* image) {
    *image = CDecodedImage{};
    if (size >= 12 && std::memcmp(data, kDisguisedBmpMarker, 12) == 0) {
        return DecodeDisguised(data, size, square24, image);
    }
    CByteReader reader(data, size);
    // The last header field read below ends at byte 50, so this size test covers them all and no
    // Ok check follows.
    if (size < kBmpHeadersSize || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    reader.Seek(10);
    const std::uint64_t pixelOffset = reader.U32();
    reader.Seek(18);
    // Held in 64 bits so that negating the height and multiplying it by the width cannot overflow.
    const std::int64_t width = reader.I32();
    const std::int64_t storedHeight = reader.I32();
    reader.Seek(28);
    const WORD bits = reader.U16();
    reader.Seek(46);
    std::uint64_t colours = reader.U32();
    if (bits != 8 && bits != 24) {
        std::fputs("Only 16M or 8bit color format supported\n", stderr);
        return false;
    }
    // A negative height marks rows stored top to bottom.
    const bool topDown = storedHeight < 0;
    const std::int64_t height = topDown ? -storedHeight : storedHeight;
    if (square24 && (width != 24 || height != width)) {
        return false;
    }
    if (width < 0) {
        return false;
    }
    // An empty image succeeds here, before the pixel offset is looked at, and its pixels stay
    // empty.
    if (width == 0 || height == 0) {
        image->width = static_cast<int>(width);
        image->height = static_cast<int>(height);
        return true;
    }
    // Stored rows are padded to a multiple of 4 bytes: 5 pixels take 8 bytes at 8 bits, and 15
    // rounded up to 16 at 24 bits.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * (bits / 8) + 3) & ~std::uint64_t{3};
    // Zero stands for the full 256 entries, which puts the palette's end at 54 + 1024 = 1078.
    if (colours == 0) {
        colours = 256;
    }
    const std::uint64_t paletteEnd = kBmpHeadersSize + colours * 4;
    if (bits == 8 ? pixelOffset > paletteEnd : pixelOffset > kBmpHeadersSize) {
        return false;
    }
    // Every row must lie inside the data.
    if (pixelOffset > size || static_cast<std::uint64_t>(height) > (size - pixelOffset) / (rowBytes ? rowBytes : 1)) {
        return false;
    }
    Allocate(image, width, height);
    const BYTE* palette = data + kBmpHeadersSize;
    // Indices past the stored palette (or past the data) read black.
    const std::uint64_t stored = std::min<std::uint64_t>(colours, (size - kBmpHeadersSize) / 4);
    for (std::int64_t r = 0; r < height; ++r) {
        const BYTE* row = data + pixelOffset + static_cast<std::uint64_t>(r) * rowBytes;
        // Bottom-up rows are turned over here: with a height of 3, stored row 0 lands in row 2.
        DWORD* target = image->pixels.data() + (topDown ? r : height - 1 - r) * width;
        for (std::int64_t c = 0; c < width; ++c) {
            if (bits == 8) {
                const BYTE e = row[c];
                // An entry is 4 bytes: blue, green, red and one that is ignored. The test against
                // stored comes before p is read, so an entry beyond the data is not touched.
                const BYTE* p = palette + e * 4;
                target[c] = e < stored ? Opaque(p[2], p[1], p[0]) : 0xFF000000u;
            } else {
                const BYTE* p = row + c * 3;
                target[c] = Opaque(p[2], p[1], p[0]);
            }
        }
    }
    return true;
}

bool DecodeTga(const BYTE* data, std::size_t size, CDecodedImage* image) {
    *image = CDecodedImage{};
    CByteReader reader(data, size);
    const BYTE idLength = reader.U8();
    const BYTE mapType = reader.U8();
    const BYTE type = reader.U8();
    reader.Seek(12);
    const int width = reader.U16();
    const int height = reader.U16();
    const BYTE depth = reader.U8();
    reader.Skip(1 + idLength); // the descriptor, then the id field
    if (!reader.Ok() || mapType != 0 || (type != 2 && type != 10) || (depth != 24 && depth != 32)) {
        return false;
    }
    const std::size_t bytesPerPixel = depth / 8;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (count == 0) {
        image->width = width;
        image->height = height;
        return true;
    }
    // The smallest data that can fill the image, checked before the pixels are made.
    const std::size_t least = type == 2 ? count * bytesPerPixel : (count + 127) / 128 * (1 + bytesPerPixel);
    // A packet covers at most 128 pixels and takes at least 1 + bytesPerPixel bytes, so 300
    // run-length pixels at 24 bits need 3 packets, or 12 bytes.
    if (least > reader.Remaining()) {
        return false;
    }
    // A packet may run across a row's end, so pixels are first laid out in file order and the rows
    // are turned over afterwards.
    std::vector<DWORD> stored(count);
    // Bytes come as blue, green, red and, at 32 bits, alpha; a 24-bit pixel gets alpha 255. When
    // the data runs out, out is left unwritten.
    auto readPixel = [&](DWORD* out) {
        const BYTE* p = reader.Current();
        if (!reader.Skip(bytesPerPixel)) {
            return false;
        }
        const DWORD alpha = bytesPerPixel == 4 ? p[3] : 0xFFu;
        *out = alpha << 24 | static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[0];
        return true;
    };
    std::size_t at = 0;
    while (at < count) {
        if (type == 2) {
            if (!readPixel(&stored[at++])) {
                return false;
            }
            continue;
        }
        const BYTE packet = reader.U8();
        if (!reader.Ok()) {
            return false;
        }
        // Packets are bounded by the image: what would run past its end is dropped.
        const std::size_t length = packet >= 128 ? packet - 127u : packet + 1u;
        // From 128 up the packet repeats one pixel: 128 gives 1, 255 gives 128. Below that it
        // counts literal pixels: 0 gives 1, 127 gives 128. With 10 pixels left, a run of 128 fills
        // just 10.
        const std::size_t fits = std::min(length, count - at);
        if (packet >= 128) {
            DWORD value = 0;
            if (!readPixel(&value)) {
                return false;
            }
            std::fill_n(stored.begin() + static_cast<std::ptrdiff_t>(at), fits, value);
        } else {
            for (std::size_t k = 0; k < fits; ++k) {
                if (!readPixel(&stored[at + k])) {
                    return false;
                }
            }
            reader.Skip((length - fits) * bytesPerPixel);
        }
        at += fits;
    }
    // The first stored row is the bottom one, whatever origin the descriptor gives:
    // the game's files were made to look right read that way.
    Allocate(image, width, height);
    for (int r = 0; r < height; ++r) {
        const int targetRow = height - 1 - r;
        std::memcpy(image->pixels.data() + static_cast<std::size_t>(targetRow) * width,
                    stored.data() + static_cast<std::size_t>(r) * width, static_cast<std::size_t>(width) * 4);
    }
    return true;
}

bool DecodeJpg(const BYTE* data, std::size_t size, CDecodedImage* image) {
    *image = CDecodedImage{};
    platform::jpeg::Image decoded;
    if (!platform::jpeg::Decode(data, size, &decoded, kMaxJpegPixels)) {
        return false;
    }
    image->width = decoded.width;
    image->height = decoded.height;
    image->pixels = std::move(decoded.pixels);
    // JPEG loss shifts colours slightly, hence a range and not one exact value: 0xFFFE02FF is
    // replaced and loses its alpha, while 0xFFFD02FF stays as it is.
    for (DWORD& pixel : image->pixels) {
        const DWORD red = pixel >> 16 & 0xFF;
        const DWORD green = pixel >> 8 & 0xFF;
        const DWORD blue = pixel & 0xFF;
        if (red >= 254 && green <= 3 && blue >= 254) {
            pixel = 0x000A0A0Au;
        }
    }
    return true;
}
