// CBitmapRes: BMP, TGA and JPEG files made by ImageMagick compared pixel by pixel with
// ImageMagick's own decode; our writer's files for the layout rules and refusals;
// tinting, the alpha mask and the disguised layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_folder.h"
#include "graphics/formats/bitmap_res.h"
#include "image_writer.h"
#include "platform/jpeg/jpeg_file.h"
#include "support/image_fixtures.h"
#include "support/message_box_recorder.h"
#include "support/sound_fixtures.h"

namespace {

using testsupport::DataFolder;
using testsupport::MagickImage;
using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

// A picture with gradients and a flat block (so that run-length files get runs).
const char kPicture[] = "-seed 5 -size 37x23 plasma:fractal -fill '#20C040' -draw 'rectangle 3,4 20,12'";
// Added after kPicture: the rotated gradient runs from left to right, and CopyOpacity turns its
// brightness into the picture's alpha. The "!" forces 37x23 whatever the aspect ratio, so that
// both layers match.
const char kAlpha[] =
    "\\( -size 37x23 gradient: -rotate 90 -resize '37x23!' \\) -alpha off -compose CopyOpacity -composite";

// Opaque test pixels, top row first. The channels are OR-ed together without a mask, so they stay
// separate only in small pictures: x = 6 gives red 240, but x = 7 gives 280 and runs into the
// alpha bits. The 24 x 24 pictures below overflow this way, and their tests check success, not
// colours.
std::vector<DWORD> Pattern(int width, int height) {
    std::vector<DWORD> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(0xFF000000u | static_cast<DWORD>(x * 40) << 16 | static_cast<DWORD>(y * 30) << 8 |
                             static_cast<DWORD>((x + y) * 7));
        }
    }
    return pixels;
}

class BitmapResTest : public ::testing::Test {
protected:
    // Decodes from memory into the shared m_bitmap, so a test that calls this several times also
    // checks that a new picture, or a refusal, replaces the earlier one. No file called name need
    // exist.
    bool Decode(const char* name, const std::string& bytes, bool square24 = false) {
        return m_bitmap.LoadFromMemory(name, reinterpret_cast<const BYTE*>(bytes.data()),
                                       static_cast<DWORD>(bytes.size()), square24);
    }
    // Returns a copy, which stays valid when the next Decode changes the bitmap.
    std::vector<DWORD> Pixels() const { return m_bitmap.m_data; }

    DataFolder m_data;
    TempDir m_tools;
    MessageBoxRecorder m_boxes;
    CBitmapRes m_bitmap;
};

TEST_F(BitmapResTest, ImageMagickFilesDecodeAsImageMagickDecodesThem) {
    struct Case {
        const char* name;
        std::string arguments;
        const char* format;
        int alpha;
        // Largest difference accepted in a channel. The lossless formats must match exactly; JPEG
        // decoders may round differently, so those cases allow 3.
        int tolerance;
    };
    const std::string picture = kPicture;
    const Case cases[] = {
        {"palette.bmp", picture + " -colors 200 -type Palette -compress None", "BMP3", 0, 0},
        {"truecolour.bmp", picture + " -type TrueColor -compress None", "BMP3", 0, 0},
        {"plain24.tga", picture + " -type TrueColor -compress None", "", 1, 0},
        {"plain32.tga", picture + " " + kAlpha + " -compress None", "", 1, 0},
        {"packed24.tga", picture + " -type TrueColor -compress RLE", "", 1, 0},
        {"packed32.tga", picture + " " + kAlpha + " -compress RLE", "", 1, 0},
        {"photo.jpg", picture + " -quality 92", "", 0, 3},
        {"grey.jpg", picture + " -colorspace Gray -quality 80", "", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testsupport::MagickMake(m_tools, c.arguments, c.name, c.format);
        ASSERT_FALSE(path.empty()) << "convert " << c.arguments;
        MagickImage expected;
        ASSERT_TRUE(testsupport::MagickDecode(m_tools, path, &expected));
        // The file is written under texture/ but requested by its bare name, so this also covers
        // the manager's search for the folder.
        m_data.Write(std::string("texture/") + c.name, testsupport::ReadHostFile(path));
        // The cast gives null both when loading failed and when the manager made another resource
        // type, so one assertion covers both.
        auto* bitmap = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(c.name));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->m_width, 37);
        EXPECT_EQ(bitmap->m_height, 23);
        EXPECT_EQ(bitmap->m_isAlpha, c.alpha);
        EXPECT_LE(testsupport::MaxChannelDifference(bitmap->m_data, expected.pixels, true), c.tolerance);
    }
    // The 32-bit files carry real alpha: the gradient runs from transparent to opaque.
    auto* faded = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get("packed32.tga"));
    ASSERT_NE(faded, nullptr);
    // Compares the alpha bytes at the two ends of the top row; a decoder that forced alpha to a
    // constant would make them equal.
    EXPECT_NE(faded->GetPixel(0, 0) >> 24, faded->GetPixel(36, 0) >> 24);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(BitmapResTest, BmpRowsPaletteAndOrder) {
    // A 24-bit bitmap 5 pixels wide has rows of 16 bytes; top-down and bottom-up read alike.
    const std::vector<DWORD> pattern = Pattern(5, 3);
    const std::string bottomUp = WriteBmp24(5, 3, pattern);
    // Five pixels take 15 bytes, padded to 16 because BMP rows are a multiple of 4 bytes long; 54
    // is the size of the two headers.
    EXPECT_EQ(bottomUp.size(), 54u + 16 * 3);
    ASSERT_TRUE(Decode("a.bmp", bottomUp));
    EXPECT_EQ(Pixels(), pattern);
    CBmpWriterOptions topDown;
    topDown.topDown = true;
    // The writer now stores the top row first, yet the decoded pixels must come out in the same
    // order as before.
    ASSERT_TRUE(Decode("a.bmp", WriteBmp24(5, 3, pattern, topDown)));
    EXPECT_EQ(Pixels(), pattern);
    EXPECT_EQ(m_bitmap.m_isAlpha, 0);

    // 16 colours: a 64-byte palette; index 20 lies past it and reads black.
    CBmpWriterOptions sixteen;
    sixteen.coloursUsed = 16;
    std::vector<DWORD> palette(16);
    for (int i = 0; i < 16; ++i) {
        // Entry i is the grey i * 17 in each channel, up to white at i = 15, so a wrong index
        // shows up as a wrong shade.
        palette[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<DWORD>(i * 0x111111);
    }
    palette[5] = 0xFFFF00FF; // the colour key passes as it is
    const std::string eightBit = WriteBmp8(3, 2, {1, 5, 20, 15, 0, 2}, palette, sixteen);
    // Byte 10 is the low byte of the pixel data offset: 54 header bytes plus 16 palette entries of
    // 4 bytes make 118.
    EXPECT_EQ(eightBit[10], 118);
    ASSERT_TRUE(Decode("a.bmp", eightBit));
    EXPECT_EQ(Pixels(), (std::vector<DWORD>{palette[1], 0xFFFF00FF, 0xFF000000, palette[15], palette[0], palette[2]}));
    std::string pastPalette = eightBit;
    // One byte past the end of the palette is already refused, and the refusal must also drop the
    // pixels of the picture decoded just before.
    pastPalette[10] = 119;
    EXPECT_FALSE(Decode("a.bmp", pastPalette));
    EXPECT_EQ(m_bitmap.GetData(), nullptr);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(BitmapResTest, BmpFilesThatDoNotFitAreRefused) {
    const std::string good = WriteBmp24(5, 3, Pattern(5, 3));
    std::string magic = good;
    magic[0] = 'P';
    std::string bits16 = good;
    // Byte 28 holds the low byte of the bits per pixel.
    bits16[28] = 16;
    std::string offset = good;
    offset[10] = 55;
    std::string tall = good;
    tall[22] = 4; // four rows where three are stored
    std::string negativeWidth = good;
    // Byte 21 is the top byte of the little-endian width, so 0x80 sets its sign bit.
    negativeWidth[21] = static_cast<char>(0x80);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"magic", magic},
        {"16 bits", bits16},
        {"24-bit pixel offset above 54", offset},
        {"rows past the data", tall},
        {"cut short", good.substr(0, good.size() - 1)},
        {"headers only", good.substr(0, 40)},
        {"negative width", negativeWidth},
    };
    // Each case changes one thing in a file that is otherwise good, so the refusal can be put down
    // to that change. The byte missing from "cut short" is just the padding of the last stored
    // row, which shows that the padding must be there too.
    for (const auto& c : cases) {
        EXPECT_FALSE(Decode("bad.bmp", c.bytes)) << c.what;
        EXPECT_EQ(m_bitmap.m_width, 0) << c.what;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty()); // bitmaps fail without a message
}

// Both sides must be 24: a smaller square and a picture one row short are refused. The last call
// repeats the 16 x 16 size without the flag, to show that the flag alone caused the refusal.
TEST_F(BitmapResTest, TheSquare24FlagTakesOnly24By24) {
    EXPECT_TRUE(Decode("e.bmp", WriteBmp24(24, 24, Pattern(24, 24)), true));
    EXPECT_FALSE(Decode("e.bmp", WriteBmp24(16, 16, Pattern(16, 16)), true));
    EXPECT_FALSE(Decode("e.bmp", WriteBmp24(24, 23, Pattern(24, 23)), true));
    EXPECT_TRUE(Decode("e.bmp", WriteBmp24(16, 16, Pattern(16, 16)), false));
}

TEST_F(BitmapResTest, TheDisguisedLayoutRoundTrips) {
    const std::vector<DWORD> pattern = Pattern(6, 4);
    // The name ends in .bmp as for a plain bitmap, so the decoder has to tell the two layouts
    // apart by their contents.
    ASSERT_TRUE(Decode("d.bmp", WriteDisguisedBmp24(6, 4, pattern)));
    EXPECT_EQ(m_bitmap.m_width, 6);
    EXPECT_EQ(m_bitmap.m_height, 4);
    EXPECT_EQ(Pixels(), pattern);
    std::vector<DWORD> palette = {0xFF102030, 0xFFFFFFFF, 0xFF00FF00};
    ASSERT_TRUE(Decode("d.bmp", WriteDisguisedBmp8(2, 2, {2, 1, 0, 2}, palette)));
    EXPECT_EQ(Pixels(), (std::vector<DWORD>{0xFF00FF00, 0xFFFFFFFF, 0xFF102030, 0xFF00FF00}));
    EXPECT_FALSE(Decode("d.bmp", WriteDisguisedBmp24(6, 4, pattern).substr(0, 60)));
    // The 24 by 24 rule holds for this layout as well; the next line gives it a picture that fits.
    EXPECT_FALSE(Decode("d.bmp", WriteDisguisedBmp24(6, 4, pattern), true));
    EXPECT_TRUE(Decode("d.bmp", WriteDisguisedBmp24(24, 24, Pattern(24, 24)), true));
}

TEST_F(BitmapResTest, TgaPacketsRowsAndRefusals) {
    // A header of a 4 x 2 run-length image of 24 bits, bottom row first.
    std::string header(18, '\0');
    // Byte 2 is the image type, where 10 means run-length true colour. Bytes 12 and 14 are the low
    // bytes of width and height, and byte 16 is the bits per pixel.
    header[2] = 10;
    header[12] = 4;
    header[14] = 2;
    header[16] = 24;
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // TGA stores blue first, so red is 00 00 FF.
    const std::string red("\x00\x00\xFF", 3);
    const std::string green("\x00\xFF\x00", 3);
    const std::string blue("\xFF\x00\x00", 3);
    // The top bit of a packet byte marks a run and the low seven bits hold the count less one:
    // 0x83 repeats one pixel 3 + 1 = 4 times, while 0x03 announces four separate pixels.
    const std::string repeat = "\x83" + red;                      // four reds
    const std::string raw = "\x03" + green + blue + green + blue; // four given
    ASSERT_TRUE(Decode("t.tga", header + repeat + raw));
    const DWORD r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF;
    EXPECT_EQ(Pixels(), (std::vector<DWORD>{g, b, g, b, r, r, r, r})); // the first stored row is the bottom one
    EXPECT_EQ(m_bitmap.m_isAlpha, 1);

    // A packet running past the image's end is cut at the end.
    ASSERT_TRUE(Decode("t.tga", header + "\xFF" + red));
    EXPECT_EQ(Pixels(), std::vector<DWORD>(8, r));
    EXPECT_FALSE(Decode("t.tga", header + repeat)); // data ends before the image is full

    // The descriptor's origin bits change nothing: the first stored row is the bottom one.
    for (char descriptor : {'\x20', '\x28', '\x10', '\x30'}) {
        std::string marked = header;
        marked[17] = descriptor;
        ASSERT_TRUE(Decode("t.tga", marked + repeat + raw));
        // The cast prints the descriptor as a number; a char would be printed as a control
        // character or a symbol.
        EXPECT_EQ(Pixels(), (std::vector<DWORD>{g, b, g, b, r, r, r, r})) << int(descriptor);
    }

    // Height 0: no pixels, success.
    std::string empty = header;
    // No pixel data follows the header here, and that must not count as data ending early. The
    // width is still taken from the header.
    empty[14] = 0;
    EXPECT_TRUE(Decode("t.tga", empty));
    EXPECT_EQ(m_bitmap.GetData(), nullptr);
    EXPECT_EQ(m_bitmap.m_width, 4);

    // These three differ from the good header in one field: the depth, the colour map flag, or the
    // image type (3 is uncompressed grey). The pixel data appended below is the stream that
    // decoded before.
    std::string depth16 = header;
    depth16[16] = 16;
    std::string mapped = header;
    mapped[1] = 1;
    std::string grey = header;
    grey[2] = 3;
    for (const std::string& bad : {depth16, mapped, grey}) {
        EXPECT_FALSE(Decode("t.tga", bad + repeat + raw));
        EXPECT_EQ(m_bitmap.GetData(), nullptr);
    }
    // One byte short of the 18-byte header.
    EXPECT_FALSE(Decode("t.tga", header.substr(0, 17)));
    // Our own writer's files, with and without runs; one stored top row first (and
    // marked so) reads upside down.
    const std::vector<DWORD> pattern = {0x80112233, 0x80112233, 0x80112233, 0x00FFFFFF, 0xFF000000, 0x10203040};
    const std::vector<DWORD> flipped = {0x00FFFFFF, 0xFF000000, 0x10203040, 0x80112233, 0x80112233, 0x80112233};
    for (bool runLength : {false, true}) {
        for (bool topDown : {false, true}) {
            CTgaWriterOptions options;
            options.runLength = runLength;
            options.topDown = topDown;
            // The three equal pixels in the first row give the run-length writer a run to pack,
            // and the other row differs from pixel to pixel. The alpha values vary, so they must
            // survive too, even the white pixel with alpha 0.
            ASSERT_TRUE(Decode("w.tga", WriteTga(3, 2, pattern, options)));
            EXPECT_EQ(Pixels(), topDown ? flipped : pattern) << runLength << topDown;
        }
    }
}

TEST_F(BitmapResTest, JpegNearMagentaBecomesTransparentNearBlack) {
    struct Case {
        BYTE blue;
        BYTE green;
        BYTE red;
        // The exact pixel wanted, or 0 as a marker that the colour must stay opaque and close to
        // what was written.
        DWORD expected;
    };
    // Pure magenta becomes the key. Blue 5 lower, or green at 40, is already too far away and must
    // be left alone.
    const Case cases[] = {
        {255, 0, 255, 0x000A0A0A},
        {250, 0, 255, 0},
        {255, 40, 255, 0},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bgr(16 * 16 * 3);
        for (std::size_t i = 0; i < bgr.size(); i += 3) {
            bgr[i] = c.blue;
            bgr[i + 1] = c.green;
            bgr[i + 2] = c.red;
        }
        const std::string path = m_tools.File("solid.jpg");
        // 48 is the length of a row in bytes, 16 pixels of 3 bytes without padding.
        ASSERT_TRUE(platform::jpeg::WriteBgrFile(path, bgr.data(), 16, 16, 48, 100));
        ASSERT_TRUE(Decode("solid.jpg", testsupport::ReadHostFile(path)));
        const DWORD pixel = m_bitmap.GetPixel(8, 8);
        if (c.expected != 0) {
            EXPECT_EQ(pixel, c.expected);
        } else {
            EXPECT_EQ(pixel >> 24, 0xFFu);
            EXPECT_NEAR(static_cast<int>(pixel & 0xFF), c.blue, 3);
        }
    }
    EXPECT_FALSE(Decode("bad.jpg", "not a picture"));
}

TEST_F(BitmapResTest, TheExtensionPicksTheDecoder) {
    const std::string bmp = WriteBmp24(2, 2, Pattern(2, 2));
    EXPECT_TRUE(Decode("UPPER.BMP", bmp));
    // The dot in the folder name must not be taken for the start of the extension, and letter case
    // must not matter.
    EXPECT_TRUE(Decode("dir.v2\\Mixed.Bmp", bmp));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_FALSE(Decode("picture.gif", bmp));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Unsupport fileformat!");
    EXPECT_FALSE(Decode("no_extension", bmp));
    EXPECT_EQ(m_boxes.Boxes().size(), 1u); // silently
    EXPECT_FALSE(Decode("a.tga", bmp));    // the wrong decoder refuses
    CBitmapRes missing;
    // A file that does not exist fails quietly too, so the count of boxes stays at 1.
    EXPECT_FALSE(missing.Load("texture\\none.bmp"));
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(BitmapResTest, TintedCopiesGreyAndColourEveryPixelButTheKey) {
    m_bitmap.Create(2, 1);
    EXPECT_EQ(m_bitmap.GetPixel(0, 0), 0xFFFFFFFFu);
    // The first pixel has a mean of (16 + 32 + 48) / 3 = 32, well below the grey floor, and comes
    // out as 0x78 = 120 for kind 0. The second is the colour key with another alpha, so the
    // comparison with the key has to ignore alpha.
    m_bitmap.m_data = {0xFF102030, 0x80FF00FF};
    const struct {
        int kind;
        DWORD tinted;
    } cases[] = {{0, 0xFF787878}, {1, 0xFFC86464}, {2, 0xFF64C864}, {3, 0xFF6464C8}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_bitmap.MakeTinted(c.kind));
        // The second call must fail and leave the first copy alone; FreeTinted has to come before
        // the next kind can be made.
        EXPECT_FALSE(m_bitmap.MakeTinted(c.kind)); // a copy exists
        EXPECT_EQ(m_bitmap.GetTinted()[0], c.tinted) << c.kind;
        EXPECT_EQ(m_bitmap.GetTinted()[1], 0x80FF00FFu); // the key, alpha and all
        m_bitmap.FreeTinted();
        EXPECT_EQ(m_bitmap.GetTinted(), nullptr);
    }
    m_bitmap.m_data = {0x40C8D2DC};
    ASSERT_TRUE(m_bitmap.MakeTinted(0));
    EXPECT_EQ(m_bitmap.GetTinted()[0], 0x40D2D2D2u); // grey 210 stays above the floor, alpha kept
    m_bitmap.Reset();
    // After Reset there are no pixels to tint, and every coordinate counts as outside.
    EXPECT_FALSE(m_bitmap.MakeTinted(1));
    EXPECT_EQ(m_bitmap.GetPixel(0, 0), CBitmapRes::kOutsidePixel);
}

TEST_F(BitmapResTest, GetPixelOutsideAndCreate) {
    // Set by hand to stand for an earlier picture with alpha; Create must clear it.
    m_bitmap.m_isAlpha = 1;
    m_bitmap.Create(3, 2);
    EXPECT_EQ(m_bitmap.m_isAlpha, 0);
    EXPECT_EQ(m_bitmap.m_data.size(), 6u);
    // One step beyond the left, right, bottom and top edges in turn. The last valid pixel, (2, 1),
    // is read afterwards.
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        EXPECT_EQ(m_bitmap.GetPixel(x, y), 0x00FF0000u);
    }
    EXPECT_EQ(m_bitmap.GetPixel(2, 1), 0xFFFFFFFFu);
}

TEST_F(BitmapResTest, TheAlphaMaskTakesTheMeanOfTheSecondImage) {
    m_data.Write("texture/mask.bmp", WriteBmp24(1, 1, {0xFF306090}));
    // The bitmap is one pixel wider than the mask, so its second pixel has no mask pixel of its
    // own. It reads the outside value 0x00FF0000, whose mean is (255 + 0 + 0) / 3 = 85, or 0x55.
    m_bitmap.Create(2, 1);
    ASSERT_TRUE(m_bitmap.ApplyAlphaMask("texture\\mask.bmp"));
    EXPECT_EQ(m_bitmap.GetPixel(0, 0), 0x60FFFFFFu); // (0x30 + 0x60 + 0x90) / 3
    EXPECT_EQ(m_bitmap.GetPixel(1, 0), 0x55FFFFFFu); // outside the mask: 85
    // Unlike a plain Load of a missing file, a missing mask reports a message box.
    EXPECT_FALSE(m_bitmap.ApplyAlphaMask("texture\\none.bmp"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Error reading alpha bitmap");
}

} // namespace
