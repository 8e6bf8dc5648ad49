/*
 * Builds whole image files in memory, each as the byte string that would go to disk. The bitmap
 * and Targa writers lay down a header first, then the pixels in the row order that header
 * announces, all through one CByteWriter. Input rows run top to bottom, and the colour words hold
 * blue in the low byte, so shifts of 0, 8 and 16 give blue, green and red. Pixels are indexed by
 * row * width + column with no bounds check, so the vectors must cover width * height.
 */
#include "image_writer.h"

#include <zlib.h>

#include "graphics/formats/bitmap_decode.h"
#include "platform/io/byte_writer.h"

namespace {

void WriteBmpHeaders(CByteWriter& w, int width, int height, int bits, DWORD paletteEntries, DWORD rowBytes,
                     const CBmpWriterOptions& options) {
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry: 54 for 24 bits, 54 + 256 * 4 = 1078 with a full palette.
    const DWORD pixelOffset = 54 + paletteEntries * 4;
    const DWORD imageSize = rowBytes * static_cast<DWORD>(height);
    w.Bytes("BM", 2);
    w.U32(pixelOffset + imageSize);
    w.U32(0);
    w.U32(pixelOffset);
    w.U32(40);
    w.I32(width);
    // A negative height is how the format marks rows stored top first; imageSize keeps using the
    // positive one.
    w.I32(options.topDown ? -height : height);
    w.U16(1);
    w.U16(static_cast<WORD>(bits));
    w.U32(0); // BI_RGB
    w.U32(imageSize);
    w.I32(2835);
    w.I32(2835);
    // Zero here means the full 256 colours to a reader, which matches the 256 entries WriteBmp8
    // then writes.
    w.U32(bits == 8 ? options.coloursUsed : 0);
    w.U32(0);
}

// Rows in file order: bottom first unless top-down.
template <class PutRow> void WriteRows(CByteWriter& w, int height, DWORD rowBytes, bool topDown, PutRow putRow) {
    for (int i = 0; i < height; ++i) {
        const int row = topDown ? i : height - 1 - i;
        const std::size_t start = w.Size();
        putRow(row);
        // Padding is counted from the row's own start, because the 54-byte header already leaves
        // the buffer off a four-byte boundary.
        while (w.Size() - start < rowBytes) {
            w.U8(0);
        }
    }
}

} // namespace

std::string WriteBmp24(int width, int height, const std::vector<DWORD>& pixels, const CBmpWriterOptions& options) {
    CByteWriter w;
    // Rows are rounded up to four bytes: width 5 gives 15, then (15 + 3) & ~3 = 16, so one padding
    // byte.
    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    WriteBmpHeaders(w, width, height, 24, 0, rowBytes, options);
    WriteRows(w, height, rowBytes, options.topDown, [&](int row) {
        for (int c = 0; c < width; ++c) {
            const DWORD v =
                pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
            w.U8(static_cast<BYTE>(v));
            w.U8(static_cast<BYTE>(v >> 8));
            w.U8(static_cast<BYTE>(v >> 16));
        }
    });
    return w.Data();
}

std::string WriteBmp8(int width, int height, const std::vector<BYTE>& indices, const std::vector<DWORD>& palette,
                      const CBmpWriterOptions& options) {
    CByteWriter w;
    const DWORD rowBytes = (static_cast<DWORD>(width) + 3) & ~3u;
    const DWORD entries = options.coloursUsed == 0 ? 256 : options.coloursUsed;
    WriteBmpHeaders(w, width, height, 8, entries, rowBytes, options);
    for (DWORD i = 0; i < entries; ++i) {
        // A palette shorter than the count is filled up with black, so the pixel offset in the
        // header stays right.
        const DWORD v = i < palette.size() ? palette[i] : 0;
        w.U8(static_cast<BYTE>(v));
        w.U8(static_cast<BYTE>(v >> 8));
        w.U8(static_cast<BYTE>(v >> 16));
        w.U8(0);
    }
    WriteRows(w, height, rowBytes, options.topDown, [&](int row) {
        w.Bytes(indices.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                static_cast<std::size_t>(width));
    });
    return w.Data();
}

namespace {

void WriteDisguisedHeader(CByteWriter& w, int width, int height, BYTE kind) {
    w.Bytes(kDisguisedBmpMarker, 12);
    // Width goes in the upper 16 bits and height in the lower, so both must fit in 16 bits.
    w.U32((static_cast<DWORD>(width) << 16 | static_cast<DWORD>(height)) ^ kDisguisedSizeMask);
    w.U8(kind);
}

} // namespace

std::string WriteDisguisedBmp24(int width, int height, const std::vector<DWORD>& pixels) {
    CByteWriter w;
    WriteDisguisedHeader(w, width, height, 24);
    // Whole planes in the order red, green, blue, with no row padding or reordering.
    for (int shift = 16; shift >= 0; shift -= 8) {
        for (DWORD v : pixels) {
            w.U8(static_cast<BYTE>(v >> shift));
        }
    }
    return w.Data();
}

std::string WriteDisguisedBmp8(int width, int height, const std::vector<BYTE>& indices,
                               const std::vector<DWORD>& palette) {
    CByteWriter w;
    WriteDisguisedHeader(w, width, height, 8);
    for (int shift = 16; shift >= 0; shift -= 8) {
        for (std::size_t i = 0; i < 256; ++i) {
            w.U8(static_cast<BYTE>((i < palette.size() ? palette[i] : 0) >> shift));
        }
    }
    w.Bytes(indices.data(), indices.size());
    return w.Data();
}

std::string WriteTga(int width, int height, const std::vector<DWORD>& pixels, const CTgaWriterOptions& options) {
    CByteWriter w;
    w.U8(0);
    w.U8(0);
    w.U8(options.runLength ? 10 : 2);
    // Covers the five colour map bytes and the four origin bytes, all unused here.
    w.Bytes(std::string(9, '\0'));
    w.U16(static_cast<WORD>(width));
    w.U16(static_cast<WORD>(height));
    w.U8(static_cast<BYTE>(options.depth));
    w.U8(static_cast<BYTE>((options.depth == 32 ? 8 : 0) | (options.topDown ? 0x20 : 0)));
    // Pixels are flattened into file order first, so a run may cross the end of a row.
    std::vector<DWORD> stored;
    for (int i = 0; i < height; ++i) {
        const int row = options.topDown ? i : height - 1 - i;
        for (int c = 0; c < width; ++c) {
            stored.push_back(
                pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)]);
        }
    }
    auto putPixel = [&](DWORD v) {
        w.U8(static_cast<BYTE>(v));
        w.U8(static_cast<BYTE>(v >> 8));
        w.U8(static_cast<BYTE>(v >> 16));
        if (options.depth == 32) {
            w.U8(static_cast<BYTE>(v >> 24));
        }
    };
    if (!options.runLength) {
        for (DWORD v : stored) {
            putPixel(v);
        }
        return w.Data();
    }
    // Runs of equal pixels become repeat packets, the rest raw packets (at most 128 each).
    std::size_t i = 0;
    while (i < stored.size()) {
        std::size_t run = 1;
        while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) {
            ++run;
        }
        if (run > 1) {
            // The top bit marks a repeat packet and the rest is run - 1: a run of 2 gives 129, one
            // of 128 gives 255.
            w.U8(static_cast<BYTE>(127 + run));
            putPixel(stored[i]);
            i += run;
            continue;
        }
        // A raw packet stops before a pixel that equals its successor, leaving that one to start a
        // run. For A B C C it takes A and B (header 1), then C C follows as a repeat packet
        // (header 129).
        std::size_t raw = 1;
        while (i + raw < stored.size() && raw < 128 &&
               (i + raw + 1 >= stored.size() || stored[i + raw] != stored[i + raw + 1])) {
            ++raw;
        }
        w.U8(static_cast<BYTE>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k) {
            putPixel(stored[i + k]);
        }
        i += raw;
    }
    return w.Data();
}

std::string WriteEbm(const std::string& bitmap) {
    // compress needs the worst-case size up front and replaces length with the real one, to which
    // the buffer is cut.
    uLongf length = compressBound(static_cast<uLong>(bitmap.size()));
    std::string out(length, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bitmap.data()),
                 static_cast<uLong>(bitmap.size())) != Z_OK) {
        return "";
    }
    out.resize(length);
    return out;
}
