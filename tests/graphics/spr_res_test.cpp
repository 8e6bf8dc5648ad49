// CSprRes and CPaletteRes: every sprite version through our writer, the stored and
// encoded palette images, halving at load, 32-bit images as textures, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "data_folder.h"
#include "graphics/3d_device.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/formats/spr_rle.h"
#include "graphics/texture.h"
#include "sprite_writer.h"
#include "support/device_fixture.h"
#include "support/message_box_recorder.h"

namespace {

using Bytes = std::vector<BYTE>;
using testsupport::DataFolder;
using testsupport::MessageBoxRecorder;

// Checks that sprite and palette files load into the expected images, colours, flags and message
// boxes. The sprite tests build a file's bytes with CSprWriter, put them in the data folder, call
// Load and compare the result with the indices they started from, which Decoded unpacks from the
// run-length stream. The globals g_halveSpriteWidth and g_halveSpriteHeight steer the halving and
// must be set before Load. SprResTest covers palette images and palette files without starting a
// device, while Spr32BitTest starts one first because its images end up as textures.
RawPalette TestPalette() {
    RawPalette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<std::size_t>(i) * 4] = static_cast<BYTE>(i);
        palette[static_cast<std::size_t>(i) * 4 + 1] = static_cast<BYTE>(255 - i);
        // The cast wraps: entry 100 gives 300, stored as 44. The fourth byte of the record stays
        // 0.
        palette[static_cast<std::size_t>(i) * 4 + 2] = static_cast<BYTE>(i * 3);
    }
    palette[7 * 4] = 255; // entry 7 is magenta
    palette[7 * 4 + 1] = 0;
    palette[7 * 4 + 2] = 255;
    return palette;
}

struct Image {
    int width;
    int height;
    Bytes indices;
};

// The order matters: the halving test picks the 5 x 3 image by index 2. The static vector lives to
// the end of the program, so references to its images stay valid after the call.
const std::vector<Image>& TestImages() {
    static const std::vector<Image> images = {
        {3, 2, {4, 0, 0, 0, 0, 6}}, // a run over the row end
        {4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {5, 3, {0, 0, 0, 0, 0, 9, 0, 9, 0, 9, 0, 0, 0, 0, 0}},
        {0, 0, {}},
    };
    return images;
}

Bytes Decoded(const CSprImage& image) {
    Bytes out(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // EXPECT rather than ASSERT, since the function returns a value. DecodeSprRle reports true
    // only when the stream fills the image exactly, so this check also proves that the loaded
    // stream fits the loaded size.
    EXPECT_TRUE(DecodeSprRle(image.pixels.data(), image.pixels.size(), out.data(), out.size()));
    return out;
}

class SprResTest : public ::testing::Test {
protected:
    CSprRes* Get(const char* name) { return dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get(name)); }

    DataFolder m_data;
    MessageBoxRecorder m_boxes;
};

TEST_F(SprResTest, EveryVersionRoundTripsItsPaletteImages) {
    const RawPalette palette = TestPalette();
    DWORD converted[256];
    ConvertPalette(converted, palette.data(), 256);
    for (WORD version : {WORD{0x100}, WORD{0x101}, WORD{0x200}, WORD{0x201}}) {
        SCOPED_TRACE(version);
        CSprWriter writer(version);
        writer.SetPalette(palette);
        for (const Image& image : TestImages()) {
            writer.AddPaletteImage(image.width, image.height, image.indices);
        }
        m_data.Write("sprite/figure.spr", writer.Write());
        CSprRes spr;
        ASSERT_TRUE(spr.Load("sprite\\figure.spr"));
        EXPECT_EQ(spr.m_paletteImageCount, 4);
        ASSERT_EQ(spr.m_images[CSprRes::SPRITE_PALETTE].size(), 4u);
        EXPECT_TRUE(spr.m_images[CSprRes::SPRITE_32BIT].empty());
        for (std::size_t i = 0; i < TestImages().size(); ++i) {
            const CSprImage& image = *spr.m_images[0][i];
            EXPECT_EQ(image.width, TestImages()[i].width);
            EXPECT_EQ(image.height, TestImages()[i].height);
            EXPECT_EQ(image.halfWidth, 0);
            EXPECT_EQ(image.texture, nullptr);
            EXPECT_EQ(Decoded(image), TestImages()[i].indices);
            // Raw images are encoded at load exactly as the encoder does.
            EXPECT_EQ(image.pixels, EncodeSprRle(TestImages()[i].indices.data(), TestImages()[i].indices.size()));
        }
        for (int e = 0; e < 256; ++e) {
            // Version 0x100 carries no palette, so its entries stay 0. A converted black is
            // 0x8000, so 0 shows that nothing was converted.
            EXPECT_EQ(spr.m_palette[e], version >= 0x101 ? converted[e] : 0u) << e;
        }
    }
    EXPECT_EQ(converted[7], g_PaletteKeyColor);
    // Bit 15 is set and each channel keeps its top five bits. Entry 1 is red 1, green 254, blue 3,
    // which reduces to 0, 31, 0 and gives 0x83E0.
    EXPECT_EQ(converted[1], 0x8000u | (1u >> 3) << 10 | (254u >> 3) << 5 | (3u >> 3));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(SprResTest, AVersion201StreamIsKeptAsStored) {
    CSprWriter writer(0x201);
    // A zero followed by a zero count is one pixel, so the five bytes are three pixels: 0, 0, 5.
    // The encoder would write 0, 2, 5, so the equal bytes below show that a stream that fits is
    // not encoded anew.
    writer.AddEncodedImage(3, 1, {0, 0, 0, 0, 5}); // zero counts, which the encoder never writes
    m_data.Write("sprite/kept.spr", writer.Write());
    CSprRes spr;
    ASSERT_TRUE(spr.Load("sprite\\kept.spr"));
    EXPECT_EQ(spr.m_images[0][0]->pixels, (Bytes{0, 0, 0, 0, 5}));
    EXPECT_EQ(Decoded(*spr.m_images[0][0]), (Bytes{0, 0, 5}));
}

TEST_F(SprResTest, HalvingAtLoadKeepsEvenRowsAndColumnsAndSetsTheFlags) {
    struct Case {
        bool halfWidth;
        bool halfHeight;
        int width;
        int height;
        Bytes pixels;
    };
    const Image& image = TestImages()[2]; // 5 x 3
    // The rows are all 0, then 9 0 9 0 9, then all 0. Keeping columns 0 and 2 leaves 0 0, 9 9, 0
    // 0; halving the height keeps row 0 alone, as 3 / 2 = 1.
    const Case cases[] = {
        {true, true, 2, 1, {0, 0}},
        {true, false, 2, 3, {0, 0, 9, 9, 0, 0}},
        {false, true, 5, 1, {0, 0, 0, 0, 0}},
    };
    for (WORD version : {WORD{0x200}, WORD{0x201}}) {
        CSprWriter writer(version);
        writer.AddPaletteImage(image.width, image.height, image.indices);
        writer.AddPaletteImage(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        m_data.Write("sprite/half.spr", writer.Write());
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << version << " " << c.halfWidth << c.halfHeight);
            g_halveSpriteWidth = c.halfWidth;
            g_halveSpriteHeight = c.halfHeight;
            CSprRes spr;
            ASSERT_TRUE(spr.Load("sprite\\half.spr"));
            const CSprImage& kept = *spr.m_images[0][0];
            EXPECT_EQ(kept.width, c.width);
            EXPECT_EQ(kept.height, c.height);
            EXPECT_EQ(kept.halfWidth, c.halfWidth ? 1 : 0);
            EXPECT_EQ(kept.halfHeight, c.halfHeight ? 1 : 0);
            // The full width is the halved width doubled, 2 * 2 = 4, so the odd fifth column is
            // not recovered.
            EXPECT_EQ(kept.GetFullWidth(), c.halfWidth ? 4 : 5);
            EXPECT_EQ(Decoded(kept), c.pixels);
            if (c.halfWidth && c.halfHeight) {
                EXPECT_EQ(Decoded(*spr.m_images[0][1]), (Bytes{1})); // 3 x 3 becomes its top-left pixel
            }
        }
    }
}

TEST_F(SprResTest, ARawImageWhoseStreamPasses65535BytesKeepsItAll) {
    std::mt19937 random(3);
    Bytes noise(300 * 300);
    for (BYTE& b : noise) {
        // No pixel is 0, so there are no runs and each pixel takes one byte: 300 * 300 = 90000
        // bytes, more than a 16-bit length can express.
        b = static_cast<BYTE>(1 + random() % 255);
    }
    CSprWriter writer(0x200);
    writer.AddPaletteImage(300, 300, noise);
    m_data.Write("sprite/noise.spr", writer.Write());
    CSprRes spr;
    ASSERT_TRUE(spr.Load("sprite\\noise.spr"));
    EXPECT_EQ(spr.m_images[0][0]->pixels.size(), 90000u);
    EXPECT_EQ(Decoded(*spr.m_images[0][0]), noise);
}

TEST_F(SprResTest, BadHeadersFailWithTheirMessages) {
    CSprWriter good(0x201);
    good.SetPalette(TestPalette());
    good.AddPaletteImage(2, 2, {1, 0, 0, 2});
    const std::string bytes = good.Write();
    std::string badMagic = bytes;
    badMagic[1] = 'Q';
    std::string newer = bytes;
    // Bytes 2 and 3 hold the version, low byte first; this makes it 0x202, one past the newest
    // version these tests load.
    newer[2] = 0x02;
    newer[3] = 0x02;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> messages;
    };
    const std::string path = "sprite\\bad.spr";
    // Each message is one box, in the order shown. Four bytes hold the magic and the version but
    // no image count, which is reported as an illegal format.
    const Case cases[] = {
        {"magic", badMagic, {"Illegal File Format", path}},
        {"version 0x202", newer, {"Unsupported Version. Content may be corrupted"}},
        {"header only", bytes.substr(0, 4), {"Illegal File Format", path}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder gathers boxes across loads, so it is emptied to count only those of this
        // case.
        m_boxes.Clear();
        m_data.Write("sprite/bad.spr", c.bytes);
        CSprRes spr;
        EXPECT_FALSE(spr.Load(path.c_str()));
        EXPECT_TRUE(spr.m_images[0].empty());
        ASSERT_EQ(m_boxes.Boxes().size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(m_boxes.Boxes()[i].text, c.messages[i]);
        }
    }
    m_boxes.Clear();
    CSprRes missing;
    EXPECT_FALSE(missing.Load("sprite\\none.spr"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Spr :: Cannot find File : sprite\\none.spr");
}

TEST_F(SprResTest, StreamsThatMissPixelsLeaveThemTransparentAndStreamsThatOverrunAreCut) {
    struct Case {
        const char* what;
        Bytes stream; // of a 2 x 2 image
        Bytes pixels; // as loaded
        Bytes halved; // the 1 x 1 image with both switches on
    };
    // Missing pixels become 0 and surplus is dropped: in 6, 0, 9 the run asks for nine zeros where
    // three pixels are left, so it is cut to three. Halving a 2 x 2 image leaves its top left
    // pixel.
    const Case cases[] = {
        {"ends early", {1, 0, 2}, {1, 0, 0, 0}, {1}},
        {"empty", {}, {0, 0, 0, 0}, {0}},
        {"zero without its count", {3, 4, 0}, {3, 4, 0, 0}, {3}},
        {"bytes left over", {1, 2, 3, 4, 5}, {1, 2, 3, 4}, {1}},
        {"run past the end", {6, 0, 9}, {6, 0, 0, 0}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSprWriter writer(0x201);
        writer.SetPalette(TestPalette());
        writer.AddEncodedImage(2, 2, c.stream);
        // A second image after the loose one shows that the reader stays in step whatever the
        // first stream decodes to. Halved, its width of 1 becomes 0 and no pixels remain.
        writer.AddPaletteImage(1, 2, {7, 8});
        m_data.Write("sprite/loose.spr", writer.Write());
        for (bool halve : {false, true}) {
            g_halveSpriteWidth = halve;
            g_halveSpriteHeight = halve;
            CSprRes spr;
            ASSERT_TRUE(spr.Load("sprite\\loose.spr"));
            ASSERT_EQ(spr.m_images[0].size(), 2u);
            const CSprImage& image = *spr.m_images[0][0];
            EXPECT_EQ(image.GetFullWidth(), 2);
            EXPECT_EQ(image.GetFullHeight(), 2);
            // The kept stream fills the image exactly, as the encoder writes it.
            const Bytes& expected = halve ? c.halved : c.pixels;
            EXPECT_EQ(image.pixels, EncodeSprRle(expected.data(), expected.size()));
            EXPECT_EQ(Decoded(image), expected);
            EXPECT_EQ(Decoded(*spr.m_images[0][1]), halve ? Bytes{} : Bytes({7, 8}));
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(SprResTest, OnlyTheImagesThatCannotBeReadAreLost) {
    CSprWriter wide(0x200);
    // Read as a signed 16-bit value, 0x8000 is -32768. With height 0 no pixel bytes follow, so the
    // next image starts right after the size.
    wide.AddPaletteImage(0x8000, 0, {}); // a width past the 16-bit signed field
    wide.AddPaletteImage(2, 1, {4, 5});
    CSprWriter vast(0x201);
    // That is 16000000 pixels, while kMaxSprRlePixels is 32767 * 255 + 1 = 8355586.
    vast.AddEncodedImage(4000, 4000, {0, 255}); // more pixels than any stream can fill
    vast.AddPaletteImage(2, 1, {4, 5});
    CSprWriter cut(0x100);
    cut.AddPaletteImage(2, 1, {4, 5});
    cut.AddPaletteImage(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t paletteImages;
        // An unusable image with a readable one after it keeps an empty place, so later images do
        // not change index; a last image cut short adds no entry.
        int emptyAt; // the index of the palette image kept empty, or -1
    };
    // The cut keeps 6 header bytes, the first image's 4 size bytes and 2 pixels, then the second's
    // size and only 5 of its 9 pixels.
    const Case cases[] = {
        {"width past 16 bits signed", wide.Write(), 2, 0},
        {"image larger than any stream", vast.Write(), 2, 0},
        {"last palette image cut short", cut.Write().substr(0, 6 + 6 + 4 + 5), 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_data.Write("sprite/lost.spr", c.bytes);
        CSprRes spr;
        ASSERT_TRUE(spr.Load("sprite\\lost.spr"));
        ASSERT_EQ(spr.m_images[0].size(), c.paletteImages);
        for (std::size_t i = 0; i < c.paletteImages; ++i) {
            const CSprImage& image = *spr.m_images[0][i];
            if (static_cast<int>(i) == c.emptyAt) {
                EXPECT_EQ(image.width, 0);
                EXPECT_EQ(image.height, 0);
                EXPECT_TRUE(image.pixels.empty());
            } else {
                EXPECT_EQ(Decoded(image), (Bytes{4, 5}));
            }
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(SprResTest, AFileTooShortForItsPaletteKeepsAnEmptyPaletteAndItsImages) {
    CSprWriter writer(0x201);
    writer.SetPalette(TestPalette());
    writer.AddPaletteImage(2, 2, {1, 0, 0, 2});
    const std::string bytes = writer.Write();
    // The palette's 256 records of 4 bytes make the 1024 removed. What is left is shorter than a
    // palette, so none can be taken from the end of the file; the entries stay 0 and the load
    // still succeeds.
    m_data.Write("sprite/short.spr", bytes.substr(0, bytes.size() - 1024)); // the palette cut off
    CSprRes spr;
    ASSERT_TRUE(spr.Load("sprite\\short.spr"));
    for (int e = 0; e < 256; ++e) {
        EXPECT_EQ(spr.m_palette[e], 0u) << e;
    }
    ASSERT_EQ(spr.m_images[0].size(), 1u);
    EXPECT_EQ(Decoded(*spr.m_images[0][0]), (Bytes{1, 0, 0, 2}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(SprResTest, TheResourceManagerGivesSpritesFromTheSpriteFolder) {
    CSprWriter writer(0x201);
    writer.AddPaletteImage(1, 1, {3});
    m_data.Write("sprite/slime.spr", writer.Write());
    CSprRes* spr = Get("Slime.spr");
    ASSERT_NE(spr, nullptr);
    // The same pointer for both spellings shows that the manager ignores case and hands out the
    // object it has already loaded.
    EXPECT_EQ(spr, Get("slime.spr"));
    EXPECT_EQ(spr->GetSprite(0, 0)->width, 1);
    // An index past the end, a kind beyond the two lists and a negative index each give null
    // instead of reading outside the lists.
    EXPECT_EQ(spr->GetSprite(0, 1), nullptr);
    EXPECT_EQ(spr->GetSprite(2, 0), nullptr);
    EXPECT_EQ(spr->GetSprite(0, -1), nullptr);
    spr->Reset();
    EXPECT_TRUE(spr->m_images[0].empty());
    EXPECT_EQ(spr->m_paletteImageCount, 1); // stays
}

TEST_F(SprResTest, PaletteFilesConvertTheirRecords) {
    const RawPalette palette = TestPalette();
    m_data.Write("palette/body_1.pal", WritePal(palette) + "trailing bytes are ignored");
    CPaletteRes* pal = dynamic_cast<CPaletteRes*>(CResMgr::GetInstance().Get("body_1.pal"));
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(std::memcmp(pal->m_rawPalette, palette.data(), 1024), 0);
    DWORD converted[256];
    ConvertPalette(converted, palette.data(), 256);
    EXPECT_EQ(std::memcmp(pal->m_palette, converted, sizeof(converted)), 0);
    EXPECT_EQ(pal->m_palette[7], g_PaletteKeyColor);

    m_boxes.Clear();
    CPaletteRes missing;
    EXPECT_FALSE(missing.Load("palette\\none.pal"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "CPaletteRes :: Cannot find File : palette\\none.pal");
}

TEST_F(SprResTest, AShortPaletteFileReadsNothingAndStillLoads) {
    const RawPalette palette = TestPalette();
    // A length of 1023 is one byte short of a whole palette: the records are then not read even in
    // part, and the load still succeeds. Converting the zeroed records gives 0x8000, black with
    // bit 15 set, in each entry.
    for (std::size_t length : {std::size_t{0}, std::size_t{4}, std::size_t{1023}}) {
        SCOPED_TRACE(length);
        m_data.Write("palette/short.pal", WritePal(palette).substr(0, length));
        CPaletteRes shortPal;
        ASSERT_TRUE(shortPal.Load("palette\\short.pal"));
        for (int e = 0; e < 256; ++e) {
            EXPECT_EQ(shortPal.m_rawPalette[e * 4], 0) << e;
            EXPECT_EQ(shortPal.m_palette[e], 0x8000u) << e;
        }
        // A palette read before keeps its records.
        CPaletteRes reused;
        m_data.Write("palette/full.pal", WritePal(palette));
        ASSERT_TRUE(reused.Load("palette\\full.pal"));
        ASSERT_TRUE(reused.Load("palette\\short.pal"));
        EXPECT_EQ(std::memcmp(reused.m_rawPalette, palette.data(), 1024), 0);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// 32-bit images become kind-1 textures, which need the device.
class Spr32BitTest : public testsupport::DeviceTest {
protected:
    // The device has to run before a 32-bit image is loaded, since Load makes the texture at once.
    void SetUp() override { StartWithRenderer(64, 64); }

    DataFolder m_data;
};

TEST_F(Spr32BitTest, ImagesAreFlippedTopDownAndUploadedAsKind1Textures) {
    // 3 x 2: top row red, green, blue; bottom row transparent, half white, black.
    const std::vector<DWORD> pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000, 0x80FFFFFF, 0xFF000000};
    CSprWriter writer(0x201);
    writer.AddPaletteImage(1, 1, {2});
    writer.Add32BitImage(3, 2, pixels);
    m_data.Write("sprite/glow.spr", writer.Write());
    CSprRes spr;
    ASSERT_TRUE(spr.Load("sprite\\glow.spr"));
    ASSERT_EQ(spr.m_images[CSprRes::SPRITE_32BIT].size(), 1u);
    const CSprImage& image = *spr.m_images[1][0];
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_TRUE(image.pixels.empty());
    ASSERT_NE(image.texture, nullptr);
    EXPECT_EQ(image.texture->GetPixelKind(), 1);
    IDirectDrawSurface7* surface = image.texture->GetSurface();
    ASSERT_NE(surface, nullptr);
    // Each channel keeps its top four bits, alpha first: 0xFFFF0000 becomes 0xFF00 and the half
    // transparent 0x80FFFFFF becomes 0x8FFF. Red at (0, 0) also shows that the top row of the
    // picture is the top row of the surface.
    EXPECT_EQ(RawPixel(surface, 0, 0), 0xFF00u); // 4-4-4-4: red
    EXPECT_EQ(RawPixel(surface, 1, 0), 0xF0F0u);
    EXPECT_EQ(RawPixel(surface, 2, 0), 0xF00Fu);
    EXPECT_EQ(RawPixel(surface, 1, 1), 0x8FFFu);
    EXPECT_EQ(RawPixel(surface, 2, 1), 0xF000u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Spr32BitTest, HalfWidthKeepsTheTruncatedWidthAndDoublesItAsTheFullWidth) {
    CSprWriter writer(0x201);
    writer.Add32BitImage(7, 2, std::vector<DWORD>(14, 0xFF123456));
    writer.Add32BitImage(1, 0, {});
    m_data.Write("sprite/wide.spr", writer.Write());
    g_halveSpriteWidth = true;
    CSprRes spr;
    ASSERT_TRUE(spr.Load("sprite\\wide.spr"));
    const CSprImage& image = *spr.m_images[1][0];
    // The division 7 / 2 truncates to 3, and doubling that gives a full width of 6, not 7.
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.halfWidth, 1);
    EXPECT_EQ(image.halfHeight, 0);
    EXPECT_EQ(image.GetFullWidth(), 6);
    ASSERT_NE(image.texture, nullptr);
    EXPECT_EQ(spr.m_images[1][1]->texture, nullptr); // an empty image has no texture
}

TEST_F(Spr32BitTest, AnImageCutShortIsLostWithTheImagesBeforeItKept) {
    CSprWriter writer(0x200);
    writer.AddPaletteImage(2, 1, {4, 5});
    writer.Add32BitImage(2, 1, {0xFF000000, 0xFFFFFFFF});
    writer.Add32BitImage(40, 40, std::vector<DWORD>(1600, 0xFF808080));
    // Removing the palette and 100 more bytes leaves the 40 x 40 image 100 short of its 1600 * 4 =
    // 6400 pixel bytes, so it gets no entry.
    const std::string bytes = writer.Write();
    // Cut inside the last image: the file's last 1024 bytes are taken as the palette.
    m_data.Write("sprite/cut.spr", bytes.substr(0, bytes.size() - 1024 - 100));
    CSprRes spr;
    ASSERT_TRUE(spr.Load("sprite\\cut.spr"));
    ASSERT_EQ(spr.m_images[CSprRes::SPRITE_PALETTE].size(), 1u);
    ASSERT_EQ(spr.m_images[CSprRes::SPRITE_32BIT].size(), 1u);
    EXPECT_EQ(spr.m_images[1][0]->width, 2);
    EXPECT_NE(spr.m_images[1][0]->texture, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
