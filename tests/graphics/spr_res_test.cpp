// CSprRes and CPaletteRes: every sprite version through our writer, the stored and
// encoded palette images, halving at load, 32-bit images as textures, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "data_folder.h"
#include "device_fixture.h"
#include "graphics/3d_device.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/formats/spr_rle.h"
#include "graphics/texture.h"
#include "sprite_writer.h"
#include "support/message_box_recorder.h"

namespace {

using Bytes = std::vector<BYTE>;
using testsupport::DataFolder;
using testsupport::MessageBoxRecorder;

RawPalette TestPalette() {
    RawPalette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<std::size_t>(i) * 4] = static_cast<BYTE>(i);
        palette[static_cast<std::size_t>(i) * 4 + 1] = static_cast<BYTE>(255 - i);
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
            EXPECT_EQ(spr.m_palette[e], version >= 0x101 ? converted[e] : 0u) << e;
        }
    }
    EXPECT_EQ(converted[7], g_PaletteKeyColor);
    EXPECT_EQ(converted[1], 0x8000u | (1u >> 3) << 10 | (254u >> 3) << 5 | (3u >> 3));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(SprResTest, AVersion201StreamIsKeptAsStored) {
    CSprWriter writer(0x201);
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

TEST_F(SprResTest, DamagedFilesFailWithTheirMessages) {
    CSprWriter good(0x201);
    good.SetPalette(TestPalette());
    good.AddPaletteImage(2, 2, {1, 0, 0, 2});
    const std::string bytes = good.Write();

    CSprWriter shortStream(0x201);
    shortStream.AddEncodedImage(2, 2, {1, 0, 2});
    CSprWriter longStream(0x201);
    longStream.AddEncodedImage(2, 2, {1, 2, 3, 4, 5});
    CSprWriter wide(0x200);
    wide.AddPaletteImage(0x8000, 0, {});
    std::string badMagic = bytes;
    badMagic[1] = 'Q';
    std::string newer = bytes;
    newer[2] = 0x02;
    newer[3] = 0x02;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> messages;
    };
    const std::string path = "sprite\\bad.spr";
    const Case cases[] = {
        {"magic", badMagic, {"Illegal File Format", path}},
        {"version 0x202", newer, {"Unsupported Version. Content may be corrupted"}},
        {"header only", bytes.substr(0, 4), {"Illegal File Format", path}},
        {"no room for the palette", bytes.substr(0, 600), {"Spr :: Broken File : " + path}},
        {"image cut short", bytes.substr(0, 11) + std::string(1024, '\0'), {"Spr :: Broken File : " + path}},
        {"stream shorter than the image", shortStream.Write(), {"Spr :: Broken File : " + path}},
        {"stream longer than the image", longStream.Write(), {"Spr :: Broken File : " + path}},
        {"width past 16 bits signed", wide.Write(), {"Spr :: Broken File : " + path}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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

TEST_F(SprResTest, TheResourceManagerGivesSpritesFromTheSpriteFolder) {
    CSprWriter writer(0x201);
    writer.AddPaletteImage(1, 1, {3});
    m_data.Write("sprite/slime.spr", writer.Write());
    CSprRes* spr = Get("Slime.spr");
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(spr, Get("slime.spr"));
    EXPECT_EQ(spr->GetSprite(0, 0)->width, 1);
    EXPECT_EQ(spr->GetSprite(0, 1), nullptr);
    EXPECT_EQ(spr->GetSprite(2, 0), nullptr);
    EXPECT_EQ(spr->GetSprite(0, -1), nullptr);
    spr->Reset();
    EXPECT_TRUE(spr->m_images[0].empty());
    EXPECT_EQ(spr->m_paletteImageCount, 1); // stays
}

TEST_F(SprResTest, PaletteFilesConvertTheirRecordsAndRefuseShortFiles) {
    const RawPalette palette = TestPalette();
    m_data.Write("palette/body_1.pal", WritePal(palette) + "trailing bytes are ignored");
    CPaletteRes* pal = dynamic_cast<CPaletteRes*>(CResMgr::GetInstance().Get("body_1.pal"));
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(std::memcmp(pal->m_rawPalette, palette.data(), 1024), 0);
    DWORD converted[256];
    ConvertPalette(converted, palette.data(), 256);
    EXPECT_EQ(std::memcmp(pal->m_palette, converted, sizeof(converted)), 0);
    EXPECT_EQ(pal->m_palette[7], g_PaletteKeyColor);
    BYTE copy[1024];
    pal->GetRawPalette(copy);
    EXPECT_EQ(std::memcmp(copy, palette.data(), 1024), 0);

    m_data.Write("palette/short.pal", WritePal(palette).substr(0, 1023));
    CPaletteRes shortPal;
    EXPECT_FALSE(shortPal.Load("palette\\short.pal"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "CPaletteRes :: Broken File : palette\\short.pal");
    m_boxes.Clear();
    EXPECT_FALSE(shortPal.Load("palette\\none.pal"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "CPaletteRes :: Cannot find File : palette\\none.pal");
}

// 32-bit images become kind-1 textures, which need the device.
class Spr32BitTest : public testsupport::DeviceTest {
protected:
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
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.halfWidth, 1);
    EXPECT_EQ(image.halfHeight, 0);
    EXPECT_EQ(image.GetFullWidth(), 6);
    ASSERT_NE(image.texture, nullptr);
    EXPECT_EQ(spr.m_images[1][1]->texture, nullptr); // an empty image has no texture
}

} // namespace
