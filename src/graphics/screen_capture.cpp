/*
 * Turns a locked screen of 16 or 32 bits per pixel into 24-bit rows and writes them as a BMP or a
 * JPEG. ScreenImageOf takes the layout from the surface description, and both writers hand it to
 * ConvertScreenRows, which picks each pixel from the stamp or reads it through PixelReader. The
 * screen memory is borrowed, not copied, so the surface has to stay locked until the conversion is
 * done. The two formats differ in row order: the BMP is stored bottom-up after its header, the
 * JPEG encoder gets the rows top-down.
 */
#include "graphics/screen_capture.h"

#include <cstdio>
#include <cstring>

#include "platform/io/byte_writer.h"
#include "platform/jpeg/jpeg_file.h"
#include "platform/win32/path_map.h"

namespace {

constexpr DWORD kMagenta = 0xFF00FF;
constexpr DWORD kBmpHeaderSize = 54;

struct Channel {
    DWORD mask;
    int shift;
    int loss; // 8 - channel width
};

// Finds the position and width of a mask whose bits are contiguous. 0xF800 gives shift 11 and loss
// 3, 0x07E0 gives shift 5 and loss 2; an empty mask gives shift 0 and loss 8.
Channel MakeChannel(DWORD mask) {
    Channel channel{mask, 0, 8};
    while (channel.shift < 32 && mask != 0 && (mask & (1u << channel.shift)) == 0) {
        ++channel.shift;
    }
    // Each step clears the lowest set bit, so the loop runs once per bit of the mask.
    for (DWORD bits = mask; bits != 0; bits &= bits - 1) {
        --channel.loss;
    }
    return channel;
}

// Scales a channel to 8 bits by shifting, leaving the new low bits zero: a full 5-bit value of 31
// becomes 248. A channel wider than 8 bits has a negative loss and drops its low bits instead.
BYTE Expand(DWORD pixel, const Channel& channel) {
    if (channel.loss < 0) {
        return static_cast<BYTE>(((pixel & channel.mask) >> channel.shift) >> -channel.loss);
    }
    return static_cast<BYTE>(((pixel & channel.mask) >> channel.shift) << channel.loss);
}

// The reverse of Expand for one byte of a 0xRRGGBB colour: red 255 with mask 0xF800 becomes 31,
// then 0xF800.
DWORD Reduce(DWORD rgb, int byteShift, const Channel& channel) {
    const DWORD value = (rgb >> byteShift) & 0xFF;
    const DWORD reduced = channel.loss >= 0 ? value >> channel.loss : value << -channel.loss;
    return (reduced << channel.shift) & channel.mask;
}

// Keeps a reference to the screen description, which must outlive the reader.
class PixelReader {
public:
    explicit PixelReader(const CScreenImage& screen)
        : m_screen(screen), m_red(MakeChannel(screen.redMask)), m_green(MakeChannel(screen.greenMask)),
          m_blue(MakeChannel(screen.blueMask)) {}

    bool IsSixteen() const { return m_screen.bitsPerPixel == 16; }

    void Read(int x, int y, BYTE* out) const {
        // Rows are stepped by the pitch, which can be larger than the visible width; the signed,
        // widened product also allows a negative pitch.
        const BYTE* row = m_screen.bits + static_cast<std::ptrdiff_t>(y) * m_screen.pitch;
        if (IsSixteen()) {
            const DWORD pixel = static_cast<DWORD>(row[x * 2] | (row[x * 2 + 1] << 8));
            out[0] = Expand(pixel, m_blue);
            out[1] = Expand(pixel, m_green);
            out[2] = Expand(pixel, m_red);
        } else {
            out[0] = row[x * 4];
            out[1] = row[x * 4 + 1];
            out[2] = row[x * 4 + 2];
        }
    }

    // A stamp pixel is transparent when it is magenta; on a 16-bit screen, when it is
    // magenta once reduced to the screen's format.
    bool IsKey(DWORD argb) const {
        if (!IsSixteen()) {
            return (argb & 0xFFFFFF) == kMagenta;
        }
        // Colours close to magenta count as transparent too: with 5-6-5 masks 0xF800F8 packs to
        // 0xF81F, just as 0xFF00FF does.
        return Pack(argb) == Pack(kMagenta);
    }

private:
    DWORD Pack(DWORD rgb) const { return Reduce(rgb, 16, m_red) | Reduce(rgb, 8, m_green) | Reduce(rgb, 0, m_blue); }

    const CScreenImage& m_screen;
    Channel m_red;
    Channel m_green;
    Channel m_blue;
};

} // namespace

CScreenImage ScreenImageOf(const DDSURFACEDESC2& desc) {
    CScreenImage screen;
    screen.bits = static_cast<const BYTE*>(desc.lpSurface);
    screen.pitch = desc.lPitch;
    screen.width = static_cast<int>(desc.dwWidth);
    screen.height = static_cast<int>(desc.dwHeight);
    screen.bitsPerPixel = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
    screen.redMask = desc.ddpfPixelFormat.dwRBitMask;
    screen.greenMask = desc.ddpfPixelFormat.dwGBitMask;
    screen.blueMask = desc.ddpfPixelFormat.dwBBitMask;
    return screen;
}

std::size_t ScreenRowSize(int width) {
    // Adding 3 and clearing the two low bits rounds up: width 5 is 15 bytes, 18 after the
    // addition, 16 after the mask. A negative width counts as 0.
    return (static_cast<std::size_t>(width > 0 ? width : 0) * 3 + 3) & ~static_cast<std::size_t>(3);
}

std::vector<BYTE> ConvertScreenRows(const CScreenImage& screen, const CScreenStamp& stamp, bool bottomUp) {
    const std::size_t rowSize = ScreenRowSize(screen.width);
    // The zero fill supplies the row padding, and a black picture of the full size when the screen
    // cannot be read.
    std::vector<BYTE> rows(rowSize * static_cast<std::size_t>(screen.height > 0 ? screen.height : 0), 0);
    if (screen.bits == nullptr || (screen.bitsPerPixel != 16 && screen.bitsPerPixel != 32)) {
        return rows;
    }
    const PixelReader reader(screen);
    // Stamp column c, row r lands on screen column width - stamp width + c, row height - stamp height + r.
    const int stampLeft = screen.width - stamp.width;
    // Negative when the stamp is taller than the screen, which cuts off its top rows: 100 rows on
    // a screen of 80 give -20, so screen row 0 shows stamp row 20.
    const int stampTop = screen.height - stamp.height;
    for (int y = 0; y < screen.height; ++y) {
        BYTE* out = rows.data() + rowSize * static_cast<std::size_t>(bottomUp ? screen.height - 1 - y : y);
        for (int x = 0; x < screen.width; ++x, out += 3) {
            const int c = x - stampLeft;
            const int r = y - stampTop;
            if (stamp.pixels != nullptr && c >= 0 && r >= 0 && c < stamp.width && r < stamp.height) {
                const DWORD argb = stamp.pixels[static_cast<std::size_t>(r) * stamp.width + c];
                if (!reader.IsKey(argb)) {
                    // The stamp's alpha is dropped: a pixel replaces the screen or, when it is the
                    // key colour, lets it show through.
                    out[0] = static_cast<BYTE>(argb);
                    out[1] = static_cast<BYTE>(argb >> 8);
                    out[2] = static_cast<BYTE>(argb >> 16);
                    continue;
                }
            }
            reader.Read(x, y, out);
        }
    }
    return rows;
}

std::string MakeBmpHeader(int width, int height) {
    CByteWriter header;
    header.Bytes("BM", 2);
    // The whole file's size, padding included: 640 x 480 gives 54 + 1920 * 480 = 921,654.
    header.U32(static_cast<std::uint32_t>(kBmpHeaderSize + ScreenRowSize(width) * static_cast<std::size_t>(height)));
    header.U32(0);
    header.U32(kBmpHeaderSize);
    header.U32(40);
    header.I32(width);
    // A positive height marks the rows as bottom-up, so they must come from ConvertScreenRows with
    // bottomUp set.
    header.I32(height);
    header.U16(1);
    header.U16(24);
    for (int field = 0; field < 6; ++field) {
        header.U32(0); // compression, image size, resolutions, colours used, important colours
    }
    return header.Data();
}

bool WriteScreenBmp(const std::string& path, const CScreenImage& screen, const CScreenStamp& stamp) {
    FILE* file = std::fopen(platform::MapPath(path).c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const std::string header = MakeBmpHeader(screen.width, screen.height);
    const std::vector<BYTE> rows = ConvertScreenRows(screen, stamp, true);
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    written = written && std::fwrite(rows.data(), 1, rows.size(), file) == rows.size();
    // fclose stands first so that the file is closed even after a failed write; its own result
    // counts because buffered data may reach the disk only then.
    written = std::fclose(file) == 0 && written;
    return written;
}

bool WriteScreenJpg(const std::string& path, const CScreenImage& screen, const CScreenStamp& stamp) {
    const std::vector<BYTE> rows = ConvertScreenRows(screen, stamp, false);
    // The row size is passed along because the rows are padded and can be longer than width * 3.
    return platform::jpeg::WriteBgrFile(platform::MapPath(path), rows.data(), screen.width, screen.height,
                                        ScreenRowSize(screen.width));
}
