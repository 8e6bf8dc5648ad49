// Screen capture: BMP header and row padding, 16- and 32-bit pixel conversion, the stamp
// clipped and keyed, and the BMP and JPEG files read back by ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/screen_capture.h"
#include "platform/io/byte_reader.h"
#include "support/temp_dir.h"

namespace {

// A screen of 32-bit pixels 0x00RRGGBB (or 16-bit raw values), with a pitch wider than its rows.
struct FakeScreen {
    // Checks screen capture from row sizes and header bytes up to finished files decoded by
    // another program. FakeScreen owns a pixel buffer and exposes it through a CScreenImage that
    // points into it, so it must outlive the conversions and writes that read the image. The
    // conversion tests look pixels up with OutPixel, which must be told the same row order as was
    // asked of ConvertScreenRows. The file tests write into a temporary folder and compare what
    // ReadWithImageMagick returns with the source buffer.
    FakeScreen(int w, int h, int bpp, DWORD red = 0, DWORD green = 0, DWORD blue = 0)
        : pitch(w * bpp / 8 + 8), bytes(static_cast<std::size_t>(pitch) * h, 0xEE) {
        image.bits = bytes.data();
        image.pitch = pitch;
        image.width = w;
        image.height = h;
        image.bitsPerPixel = bpp;
        image.redMask = red;
        image.greenMask = green;
        image.blueMask = blue;
    }
    // Writes the value low byte first, as many bytes as the depth has. A 32-bit pixel thus lies in
    // memory as blue, green, red, unused, and a 16-bit one drops the upper half of the value. The
    // coordinates are not checked.
    void Set(int x, int y, DWORD value) {
        BYTE* p = bytes.data() + static_cast<std::size_t>(y) * pitch + x * image.bitsPerPixel / 8;
        for (int i = 0; i < image.bitsPerPixel / 8; ++i) {
            p[i] = static_cast<BYTE>(value >> (8 * i));
        }
    }
    void FillAll(DWORD value) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                Set(x, y, value);
            }
        }
    }
    // Declared before bytes because members are initialised in declaration order and the size of
    // bytes is computed from pitch. The 8 spare bytes per row stay 0xEE, so a reader that steps by
    // row width picks up filler.
    int pitch;
    std::vector<BYTE> bytes;
    // Its bits member points into bytes. Moving a FakeScreen keeps the vector's buffer and so the
    // pointer, but a copy would still point at the buffer of the object it was copied from.
    CScreenImage image;
};

// Blue, green, red of output pixel (x, y) counted from the top of the screen.
DWORD OutPixel(const std::vector<BYTE>& rows, int width, int height, int x, int y, bool bottomUp) {
    // Bottom-up rows hold the last screen line first: with a height of 4, y = 3 is row 0 and y = 0
    // is row 3.
    const std::size_t row = bottomUp ? height - 1 - y : y;
    const BYTE* p = rows.data() + row * ScreenRowSize(width) + x * 3;
    return static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[0];
}

// Three bytes per pixel are rounded up to a multiple of four: 1366 * 3 = 4098 gives 4100, while 4
// * 3 = 12 needs no padding.
TEST(ScreenCapture, RowsArePaddedToFourBytes) {
    struct Case {
        int width;
        std::size_t row;
    } cases[] = {{1366, 4100}, {1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {640, 1920}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenRowSize(c.width), c.row) << c.width;
    }
}

TEST(ScreenCapture, BmpHeaderFields) {
    const std::string header = MakeBmpHeader(1366, 768);
    ASSERT_EQ(header.size(), 54u);
    CByteReader in(header.data(), header.size());
    // Each call moves the reader on, so the expectations below must keep the order of the header
    // fields. EXPECT is used because gtest's ASSERT macros do not compile in a lambda that returns
    // a value.
    auto u32 = [&in] {
        std::uint32_t v = 0;
        EXPECT_TRUE(in.U32(v));
        return v;
    };
    auto u16 = [&in] {
        std::uint16_t v = 0;
        EXPECT_TRUE(in.U16(v));
        return v;
    };
    EXPECT_EQ(header.substr(0, 2), "BM");
    in.Skip(2);
    EXPECT_EQ(u32(), 54u + 4100u * 768u);
    EXPECT_EQ(u32(), 0u);
    EXPECT_EQ(u32(), 54u);
    EXPECT_EQ(u32(), 40u);
    EXPECT_EQ(u32(), 1366u);
    // A positive height declares rows stored bottom-up, the order that ConvertScreenRows gives
    // when its last argument is true.
    EXPECT_EQ(u32(), 768u);
    EXPECT_EQ(u16(), 1u);
    EXPECT_EQ(u16(), 24u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(u32(), 0u) << "field " << i;
    }
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ScreenCapture, ThirtyTwoBitRowsGoBottomUpWithZeroPadding) {
    FakeScreen screen(3, 2, 32);
    screen.Set(0, 0, 0xAA112233);
    screen.Set(1, 0, 0x00445566);
    screen.Set(2, 0, 0x00778899);
    screen.Set(0, 1, 0x00ABCDEF);
    screen.Set(1, 1, 0x00000001);
    screen.Set(2, 1, 0x00FFFFFF);
    const std::vector<BYTE> bmp = ConvertScreenRows(screen.image, CScreenStamp{}, true);
    const std::vector<BYTE> expected = {
        0xEF, 0xCD, 0xAB, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0, // row 1 first
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0,
    };
    EXPECT_EQ(bmp, expected);
    // Top-down order puts row 0 first, so its 12 bytes equal the second half of the bottom-up
    // result.
    const std::vector<BYTE> jpg = ConvertScreenRows(screen.image, CScreenStamp{}, false);
    EXPECT_EQ(std::vector<BYTE>(jpg.begin(), jpg.begin() + 12),
              std::vector<BYTE>(expected.begin() + 12, expected.end()));
}

TEST(ScreenCapture, SixteenBitPixelsAreWidenedByTheirLoss) {
    struct Case {
        DWORD red, green, blue;
        DWORD pixel;
        DWORD rgb;
    } cases[] = {
        {0xF800, 0x07E0, 0x001F, 0xF800, 0xF80000}, // 565: red 248
        {0xF800, 0x07E0, 0x001F, 0x07E0, 0x00FC00}, {0xF800, 0x07E0, 0x001F, 0x001F, 0x0000F8},
        {0xF800, 0x07E0, 0x001F, 0xFFFF, 0xF8FCF8}, {0x7C00, 0x03E0, 0x001F, 0x7C00, 0xF80000}, // 555
        {0x7C00, 0x03E0, 0x001F, 0x0421, 0x080808},
    };
    // A channel is shifted up by the bits it lacks to eight. In 565, red 31 becomes 31 << 3 = 248
    // and green 63 becomes 63 << 2 = 252; the low bits stay zero, so full white is 0xF8FCF8. In
    // 555, 0x0421 holds 1 in each channel and gives 8 three times.
    for (const Case& c : cases) {
        FakeScreen screen(1, 1, 16, c.red, c.green, c.blue);
        screen.Set(0, 0, c.pixel);
        EXPECT_EQ(OutPixel(ConvertScreenRows(screen.image, CScreenStamp{}, true), 1, 1, 0, 0, true), c.rgb)
            << std::hex << c.pixel;
    }
}

TEST(ScreenCapture, TheStampSitsBottomRightAndLeavesMagentaOut) {
    FakeScreen screen(5, 4, 32);
    screen.FillAll(0x00101010);
    const DWORD stampPixels[] = {
        0xFF0000FF, 0xFFFF00FF, // top row: blue, key
        0x00FF00FF, 0xFF00FF00, // bottom row: key (alpha ignored), green
    };
    // On the 5 x 4 screen the 2 x 2 stamp starts at column 5 - 2 = 3 and row 4 - 2 = 2. Blue lands
    // on (3, 2) and green on (4, 3), while the two key pixels let the background show.
    const CScreenStamp stamp{stampPixels, 2, 2};
    const std::vector<BYTE> rows = ConvertScreenRows(screen.image, stamp, true);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            DWORD expected = 0x101010;
            if (x == 3 && y == 2) {
                expected = 0x0000FF;
            } else if (x == 4 && y == 3) {
                expected = 0x00FF00;
            }
            EXPECT_EQ(OutPixel(rows, 5, 4, x, y, true), expected) << x << "," << y;
        }
    }
}

TEST(ScreenCapture, AStampLargerThanTheScreenIsClipped) {
    FakeScreen screen(2, 2, 32);
    screen.FillAll(0x00101010);
    std::vector<DWORD> big(4 * 3, 0xFF000000);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The blue byte holds the stamp row in its high digit and the column in its low digit,
            // so the output tells which stamp pixel was drawn. Bottom right corners coincide,
            // which cuts 4 - 2 = 2 columns on the left and 3 - 2 = 1 row on top.
            big[r * 4 + c] = 0xFF000000 | static_cast<DWORD>(r * 16 + c);
        }
    }
    const std::vector<BYTE> rows = ConvertScreenRows(screen.image, CScreenStamp{big.data(), 4, 3}, false);
    // Screen (0, 0) shows stamp column 2, row 1.
    EXPECT_EQ(OutPixel(rows, 2, 2, 0, 0, false), 0x12u);
    EXPECT_EQ(OutPixel(rows, 2, 2, 1, 0, false), 0x13u);
    EXPECT_EQ(OutPixel(rows, 2, 2, 0, 1, false), 0x22u);
    EXPECT_EQ(OutPixel(rows, 2, 2, 1, 1, false), 0x23u);
}

TEST(ScreenCapture, AnAllMagentaStampLeavesThePictureUnchanged) {
    for (int bpp : {16, 32}) {
        FakeScreen screen(4, 3, bpp, bpp == 16 ? 0xF800 : 0, bpp == 16 ? 0x07E0 : 0, bpp == 16 ? 0x001F : 0);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Varied values make a changed pixel visible. At 16 bits Set keeps the low half: x
                // = 3, y = 2 gives 233215, stored as 36607.
                screen.Set(x, y, static_cast<DWORD>(x * 7919 + y * 104729));
            }
        }
        const std::vector<DWORD> magenta(3 * 2, 0xFFFF00FF);
        EXPECT_EQ(ConvertScreenRows(screen.image, CScreenStamp{magenta.data(), 3, 2}, true),
                  ConvertScreenRows(screen.image, CScreenStamp{}, true))
            << bpp;
    }
}

TEST(ScreenCapture, NearMagentaIsKeyedOnlyWhereTheScreenCannotTellItApart) {
    // In 565 this reduces to red 0xFC >> 3 = 31, green 0x02 >> 2 = 0 and blue 0xFD >> 3 = 31, the
    // same 0xF81F as true magenta, so the black screen stays. With 8 bits per channel it differs
    // from 0xFF00FF and is drawn.
    const DWORD nearMagenta[] = {0xFFFC02FD};
    FakeScreen sixteen(1, 1, 16, 0xF800, 0x07E0, 0x001F);
    sixteen.Set(0, 0, 0x0000);
    EXPECT_EQ(OutPixel(ConvertScreenRows(sixteen.image, CScreenStamp{nearMagenta, 1, 1}, true), 1, 1, 0, 0, true), 0u);
    FakeScreen thirtyTwo(1, 1, 32);
    thirtyTwo.Set(0, 0, 0);
    EXPECT_EQ(OutPixel(ConvertScreenRows(thirtyTwo.image, CScreenStamp{nearMagenta, 1, 1}, true), 1, 1, 0, 0, true),
              0xFC02FDu);
}

// The picture as ImageMagick reads it: width, height and 8-bit RGB bytes.
bool ReadWithImageMagick(const std::string& path, int* width, int* height, std::vector<BYTE>* rgb) {
    // The path goes between single quotes, so it must not contain one itself. With error output
    // discarded, a missing tool or an unreadable file shows up as fewer than two numbers read.
    const std::string sizeCommand = "identify -format '%w %h' '" + path + "' 2>/dev/null";
    FILE* pipe = popen(sizeCommand.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    const int fields = std::fscanf(pipe, "%d %d", width, height);
    pclose(pipe);
    if (fields != 2) {
        return false;
    }
    const std::string rgbPath = path + ".rgb";
    const std::string convert = "convert '" + path + "' -depth 8 'rgb:" + rgbPath + "' 2>/dev/null";
    if (std::system(convert.c_str()) != 0) {
        return false;
    }
    std::ifstream in(rgbPath, std::ios::binary);
    rgb->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The result covers the two commands, so callers compare the size of rgb with width * height *
    // 3 before they index it.
    return true;
}

FakeScreen Picture() {
    // Four flat blocks, wide enough for a JPEG to keep their colours.
    FakeScreen screen(66, 34, 32);
    for (int y = 0; y < 34; ++y) {
        for (int x = 0; x < 66; ++x) {
            const DWORD colours[4] = {0x00C03020, 0x0020C040, 0x002040C0, 0x00F0F0F0};
            screen.Set(x, y, colours[(x >= 33 ? 1 : 0) + (y >= 17 ? 2 : 0)]);
        }
    }
    return screen;
}

TEST(ScreenCapture, BmpFilesReadBackExactly) {
    testsupport::TempDir dir;
    const std::string path = dir.Path() + "/shot.bmp";
    FakeScreen screen = Picture();
    const std::vector<DWORD> stamp(4 * 4, 0xFF000000);
    ASSERT_TRUE(WriteScreenBmp(path, screen.image, CScreenStamp{stamp.data(), 4, 4}));
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size(), 54u + ScreenRowSize(66) * 34u);
    EXPECT_EQ(ScreenRowSize(66), 200u); // 198 + 2 padding bytes

    int width = 0;
    int height = 0;
    std::vector<BYTE> rgb;
    ASSERT_TRUE(ReadWithImageMagick(path, &width, &height, &rgb));
    ASSERT_EQ(width, 66);
    ASSERT_EQ(height, 34);
    ASSERT_EQ(rgb.size(), 66u * 34u * 3u);
    for (int y = 0; y < 34; ++y) {
        for (int x = 0; x < 66; ++x) {
            const BYTE* p = rgb.data() + (y * 66 + x) * 3;
            DWORD expected = 0;
            const BYTE* source = screen.bytes.data() + y * screen.pitch + x * 4;
            // The screen buffer holds blue, green, red and the decoded file red, green, blue, so
            // both are brought to 0xRRGGBB before the comparison.
            expected = static_cast<DWORD>(source[2]) << 16 | static_cast<DWORD>(source[1]) << 8 | source[0];
            if (x >= 62 && y >= 30) {
                expected = 0; // the black stamp
            }
            ASSERT_EQ(static_cast<DWORD>(p[0]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[2], expected) << x << "," << y;
        }
    }
}

TEST(ScreenCapture, JpegFilesReadBackCloseToThePicture) {
    testsupport::TempDir dir;
    const std::string path = dir.Path() + "/shot.jpg";
    FakeScreen screen = Picture();
    ASSERT_TRUE(WriteScreenJpg(path, screen.image, CScreenStamp{}));
    int width = 0;
    int height = 0;
    std::vector<BYTE> rgb;
    ASSERT_TRUE(ReadWithImageMagick(path, &width, &height, &rgb));
    ASSERT_EQ(width, 66);
    ASSERT_EQ(height, 34);
    ASSERT_EQ(rgb.size(), 66u * 34u * 3u);
    // Block centres keep their colours within the loss of the default quality.
    const int probes[4][2] = {{8, 8}, {50, 8}, {8, 26}, {50, 26}};
    for (const auto& probe : probes) {
        const BYTE* p = rgb.data() + (probe[1] * 66 + probe[0]) * 3;
        const BYTE* source = screen.bytes.data() + probe[1] * screen.pitch + probe[0] * 4;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(p[channel], source[2 - channel], 12) << probe[0] << "," << probe[1];
        }
    }
}

TEST(ScreenCapture, AFileThatCannotBeCreatedFails) {
    testsupport::TempDir dir;
    FakeScreen screen(2, 2, 32);
    EXPECT_FALSE(WriteScreenBmp(dir.Path() + "/missing/folder/shot.bmp", screen.image, CScreenStamp{}));
    EXPECT_FALSE(WriteScreenJpg(dir.Path() + "/missing/folder/shot.jpg", screen.image, CScreenStamp{}));
}

} // namespace
