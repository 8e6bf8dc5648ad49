// CDCBitmap: pixel-exact drawing on the CPU; the texture operations are checked against
// the blending rules with known texels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/formats/spr_rle.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_text_state.h"
#include "platform/win32/win_window.h"
#include "support/device_fixture.h"

namespace {

// Opaque magenta, the colour key. Its red and blue are equal, so it reads the same in either
// channel order.
constexpr DWORD kKey = 0xFFFF00FF;

// A palette picture as plain indices, one byte for a pixel, top row first; indices must hold width
// * height entries.
struct Picture {
    int width;
    int height;
    std::vector<BYTE> indices;
};

CSprImage* AddPicture(CSprRes& spr, const Picture& p) {
    CSprImage* image = spr.AddImage(CSprRes::SPRITE_PALETTE);
    image->width = static_cast<SHORT>(p.width);
    image->height = static_cast<SHORT>(p.height);
    // The indices are encoded as one stream over the whole picture, with no break between rows.
    image->pixels = EncodeSprRle(p.indices.data(), p.indices.size());
    return image;
}

// Builds a motion of a single clip. clipCount is kept apart from the vector's own size, so code
// that adds clips has to update it as well.
CActMotion OneClip(int index, DWORD mirror = 0, int type = 0) {
    CActMotion motion;
    CActClip clip;
    clip.spriteIndex = index;
    clip.mirror = mirror;
    clip.spriteType = type;
    motion.clips = {clip};
    motion.clipCount = 1;
    return motion;
}

// Copies the pixels row by row. Rows follow one another without padding, so width * height pixels
// cover the context, and the copy stays as it was when the context is drawn on later.
std::vector<DWORD> Contents(const CDCBitmap& dc) {
    return {dc.GetPixels(), dc.GetPixels() + static_cast<std::size_t>(dc.GetWidth()) * dc.GetHeight()};
}

TEST(DCBitmap, AFreshContextFromTheDeviceHoldsTheColourKey) {
    std::unique_ptr<CDCBitmap> dc(g_3dDevice.CreateDCBitmap(100, 50));
    ASSERT_NE(dc->GetPixels(), nullptr);
    EXPECT_EQ(Contents(*dc), std::vector<DWORD>(5000, kKey));
    // A new context counts as changed, so that its first draw to the screen uploads it; the tiles
    // do not exist until then.
    EXPECT_TRUE(dc->IsChanged());
    EXPECT_TRUE(dc->GetTiles().empty());
}

TEST(DCBitmap, ClearSwapsRedAndBlueAndClipsItsRectangle) {
    CDCBitmap dc(4, 3);
    dc.Clear(nullptr, 0x800000FF); // red at alpha 0x80, red in the low byte
    EXPECT_EQ(Contents(dc), std::vector<DWORD>(12, 0x80FF0000));
    // Clipped to the 4 x 3 context, this covers columns 0 and 1 of rows 1 and 2. The colour
    // 0xFF332211 has its red in the low byte and is stored as 0xFF112233.
    RECT rect{-2, 1, 2, 9};
    dc.Clear(&rect, 0xFF332211);
    const std::vector<DWORD> expected = {0x80FF0000, 0x80FF0000, 0x80FF0000, 0x80FF0000, 0xFF112233, 0xFF112233,
                                         0x80FF0000, 0x80FF0000, 0xFF112233, 0xFF112233, 0x80FF0000, 0x80FF0000};
    EXPECT_EQ(Contents(dc), expected);
}

TEST(DCBitmap, TheGdiContextDrawsIntoThePixels) {
    // GDI objects are counted before and after the inner scope, so a handle the destructor failed
    // to free would show.
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    {
        CDCBitmap dc(5, 3);
        HDC hdc = nullptr;
        ASSERT_TRUE(dc.GetDC(&hdc));
        // Asking for the device context is enough to mark the bitmap as changed, since GDI then
        // writes to the pixels directly.
        EXPECT_TRUE(dc.IsChanged());
        platform::gdi::DcPixels view;
        ASSERT_TRUE(platform::gdi::GetDcPixels(hdc, &view));
        EXPECT_EQ(view.bits, dc.GetPixels());
        // 5 pixels of 4 bytes.
        EXPECT_EQ(view.pitch, 20);
        EXPECT_EQ(view.width, 5u);
        EXPECT_EQ(view.height, 3u);
        EXPECT_EQ(view.bitsPerPixel, 32u);
        dc.ReleaseDC(hdc);
        // ReleaseDC keeps both objects alive for the next GetDC; they go when the context is
        // destroyed.
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before + 2); // the memory DC and its DIB
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

TEST(DCBitmap, TextDrawnThroughItsDeviceContextLandsInThePixels) {
    CDCBitmap dc(40, 24);
    dc.Clear(nullptr, 0xFFFFFFFF);
    HDC hdc = nullptr;
    ASSERT_TRUE(dc.GetDC(&hdc));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 0, 0));
    ASSERT_TRUE(TextOutA(hdc, 2, 2, "W", 1));
    dc.ReleaseDC(hdc);
    // Alpha is masked off when counting red, because GDI text drawing need not keep it. A pixel
    // that is neither red nor untouched white would be a blended edge, and none may appear.
    int red = 0;
    int other = 0;
    for (DWORD pixel : Contents(dc)) {
        red += (pixel & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
        other += (pixel & 0xFFFFFF) != 0xFF0000 && pixel != 0xFFFFFFFF ? 1 : 0;
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(dc.IsChanged());
}

TEST(DCBitmap, PutPixelsClipsAndKeys) {
    CDCBitmap dc(3, 2);
    dc.Clear(nullptr, 0);
    const std::vector<DWORD> block = {1, kKey, 3, 4, 5, 6};
    // The block's first column falls off the left edge and its second row off the bottom. That
    // leaves the key, which is skipped, and the 3, which lands in column 1 of row 1.
    dc.PutPixels(-1, 1, 3, 2, block.data(), true);
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0, 0, 0, 0, 3, 0}));
    // Without keying the magenta pixel is copied like the others, and the block's third column is
    // cut off at the right.
    dc.PutPixels(1, 0, 3, 2, block.data(), false);
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0, 1, kKey, 0, 4, 5}));
    dc.PutPixels(5, 5, 3, 2, block.data(), false); // wholly outside
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0, 1, kKey, 0, 4, 5}));
}

TEST(DCBitmap, PutPixelsScaledSamplesTheNearestSourcePixels) {
    struct Case {
        int sw, sh, tw, th;
        std::vector<DWORD> source;
        std::vector<DWORD> target; // the top-left tw x th of a 4 x 4 context
    };
    // Shrinking 4 to 2 keeps source columns 0 and 2. Stretching 2 to 3 puts target column 1 at 1 *
    // 2 / 3 = 0.67, which is nearest to source column 1, so the row reads 1, 2, 2.
    const Case cases[] = {
        {4, 1, 2, 1, {1, 2, 3, 4}, {1, 3}},
        {2, 1, 4, 1, {1, 2}, {1, 1, 2, 2}},
        {1, 2, 1, 4, {1, 2}, {1, 1, 2, 2}},
        {2, 2, 3, 3, {1, 2, 3, 4}, {1, 2, 2, 3, 4, 4, 3, 4, 4}},
        {3, 3, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 3, 7, 9}},
        {1, 1, 1, 1, {kKey}, {kKey}}, // no colour key
    };
    for (const Case& c : cases) {
        CDCBitmap dc(4, 4);
        dc.Clear(nullptr, 0);
        dc.PutPixelsScaled(0, 0, c.sw, c.sh, c.tw, c.th, c.source.data(), true);
        std::vector<DWORD> got;
        for (int y = 0; y < c.th; ++y) {
            for (int x = 0; x < c.tw; ++x) {
                // The context stays 4 pixels wide whatever the target size, hence the step of 4.
                got.push_back(dc.GetPixels()[y * 4 + x]);
            }
        }
        EXPECT_EQ(got, c.target) << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th;
    }
    CDCBitmap dc(2, 2);
    dc.Clear(nullptr, 0);
    const std::vector<DWORD> source = {7, 8};
    // Stretched to 7, 7, 8, 8, the row loses its first pixel at the left and its last at the
    // right; the second target row lies below the context.
    dc.PutPixelsScaled(-1, 1, 2, 1, 4, 2, source.data(), false); // clipped at the left and the bottom
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0, 0, 7, 8}));
}

TEST(DCBitmap, DrawDCCopiesWithinBothContextsAndLeavesTheKeyOut) {
    CDCBitmap source(2, 2);
    const std::vector<DWORD> pixels = {1, kKey, 3, 4};
    source.PutPixels(0, 0, 2, 2, pixels.data(), false);
    CDCBitmap target(3, 3);
    target.Clear(nullptr, 0);
    // Asked for 3 x 3: only the source's own 2 x 2 is read.
    target.DrawDC(1, 0, 3, 3, &source);
    EXPECT_EQ(Contents(target), (std::vector<DWORD>{0, 1, 0, 0, 3, 4, 0, 0, 0}));
    target.DrawDC(-1, 0, 2, 2, &source); // negative positions draw nothing
    target.DrawDC(3, 0, 2, 2, &source);
    EXPECT_EQ(Contents(target), (std::vector<DWORD>{0, 1, 0, 0, 3, 4, 0, 0, 0}));
    // Just the source's top-left pixel fits in the last corner of the target.
    target.DrawDC(2, 2, 2, 2, &source);
    EXPECT_EQ(target.GetPixels()[8], 1u);

    CDCBitmap copy(2, 2);
    copy.Clear(nullptr, 0);
    // CopyRect clips a negative position where DrawDC gives up. Source column 1 lands in column 0:
    // its key pixel is left out and the 4 below it is copied.
    copy.CopyRect(-1, 0, 0, 0, 3, 3, &source);
    EXPECT_EQ(Contents(copy), (std::vector<DWORD>{0, 0, 4, 0}));
}

struct MotionCase {
    int x;
    int y;
};

TEST(DCBitmap, BrightnessAddsAndClampsAndLeavesTheKey) {
    CDCBitmap dc(3, 2);
    const std::vector<DWORD> pixels = {0x10203040, kKey, 0xFFF0F0F0, 0x00000000, 0x7F808080, 0xFFFFFFFF};
    dc.PutPixels(0, 0, 3, 2, pixels.data(), false);
    // The last numbers are a width and a height, cut to the context, so columns 0 and 1 change.
    // Subtracting 300 clamps each channel at 0, and a changed pixel gets alpha 255 whatever it
    // had.
    dc.AdjustBrightness(0, 0, 2, 9, -300);
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0xFF000000, kKey, 0xFFF0F0F0, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));
    dc.PutPixels(0, 0, 3, 2, pixels.data(), false);
    // 0xF0 + 20 would be 260 and stops at 255, while 0x80 + 20 gives 0x94. Column 0 lies outside
    // the rectangle and keeps its alpha.
    dc.AdjustBrightness(1, 0, 5, 5, 20);
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0x10203040, kKey, 0xFFFFFFFF, 0x00000000, 0xFF949494, 0xFFFFFFFF}));
    const std::vector<DWORD> after = Contents(dc);
    // RECT just carries four numbers here: right and bottom are passed as width and height. A
    // negative corner, a start past the right edge and an empty size must all change nothing.
    for (const RECT& r : {RECT{-1, 0, 2, 2}, RECT{0, -1, 2, 2}, RECT{4, 0, 2, 2}, RECT{0, 0, 0, 2}, RECT{0, 0, 2, 0}}) {
        dc.AdjustBrightness(r.left, r.top, r.right, r.bottom, 50);
    }
    EXPECT_EQ(Contents(dc), after);
}

// Operations that need textures: the device on the recording backend (surfaces on the CPU).
class DCBitmapDeviceTest : public testsupport::DeviceTest {
protected:
    void SetUp() override {
        // The backend has to be chosen before the device is started.
        platform::d3d::SetBackend(platform::d3d::Backend::Recording);
        StartWithRenderer(640, 480);
    }

    // A texture of the kind with the texels given row by row.
    std::unique_ptr<CTexture> MakeTexture(int kind, int width, int height, const std::vector<WORD>& texels) {
        std::unique_ptr<CTexture> texture(g_TexMgr.CreateTexture(width, height, kind));
        DDSURFACEDESC2 desc = {};
        // DirectDraw expects the structure's size to be filled in before the call.
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(texture->GetSurface()->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The pitch is in bytes and may be larger than the width needs, so the row address
                // is worked out in bytes before the cast to 16-bit texels.
                reinterpret_cast<WORD*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch)[x] =
                    texels[static_cast<std::size_t>(y * width + x)];
            }
        }
        texture->GetSurface()->Unlock(nullptr);
        return texture;
    }
};

TEST_F(DCBitmapDeviceTest, TilesCoverTheContextRowByRow) {
    std::unique_ptr<CDCBitmap> dc(g_3dDevice.CreateDCBitmap(600, 300));
    dc->DrawToScreen(10, 20, 600, 300, 0xFFFFFFFF);
    ASSERT_EQ(dc->GetTiles().size(), 6u);
    // Tiles are at most 256 on a side, and the last column and row take what is left: 600 - 512 =
    // 88 and 300 - 256 = 44.
    const int sizes[6][2] = {{256, 256}, {256, 256}, {88, 256}, {256, 44}, {256, 44}, {88, 44}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dc->GetTiles()[static_cast<std::size_t>(i)]->GetImageWidth(), sizes[i][0]) << i;
        EXPECT_EQ(dc->GetTiles()[static_cast<std::size_t>(i)]->GetImageHeight(), sizes[i][1]) << i;
    }
    EXPECT_FALSE(dc->IsChanged());
    const auto& screen = g_renderer->GetLists()[CRenderer::kScreen];
    ASSERT_EQ(screen.size(), 6u);
    // The sixth tile starts after two full columns and one full row, counted from the screen
    // position (10, 20). Its vertex 3 lies on the right edge of the whole picture.
    EXPECT_FLOAT_EQ(screen[5].prim->vertices[0].x, 10.0f + 512);
    EXPECT_FLOAT_EQ(screen[5].prim->vertices[0].y, 20.0f + 256);
    EXPECT_FLOAT_EQ(screen[5].prim->vertices[3].x, 10.0f + 600);
}

TEST_F(DCBitmapDeviceTest, AKeyFilledContextUploadsOneTransparentTile) {
    std::unique_ptr<CDCBitmap> dc(g_3dDevice.CreateDCBitmap(100, 50));
    // One pixel in the far corner differs from the key and has alpha 0. The temporary vector lives
    // until the call returns, so its pointer holds long enough.
    dc->PutPixels(99, 49, 1, 1, std::vector<DWORD>{0x00102030}.data(), false);
    dc->DrawToScreen(0, 0, 100, 50, 0xFFFFFFFF);
    ASSERT_EQ(dc->GetTiles().size(), 1u);
    CTexture* tile = dc->GetTiles()[0];
    EXPECT_EQ(tile->GetImageWidth(), 100);
    EXPECT_EQ(tile->GetImageHeight(), 50);
    EXPECT_EQ(RawPixel(tile->GetSurface(), 0, 0), 0u);        // the key: transparent
    // In a texel of one alpha bit and 5 bits a colour, 0x10, 0x20 and 0x30 become 2, 4 and 6:
    // 0x8000 + (2 << 10) + (4 << 5) + 6 = 0x8886.
    EXPECT_EQ(RawPixel(tile->GetSurface(), 99, 49), 0x8886u); // alpha set to 255 first: opaque
    EXPECT_EQ(dc->GetPixels()[0], kKey);
    // The alpha is raised in the context's own pixels as well, not just in the texture, while the
    // key above keeps its value.
    EXPECT_EQ(dc->GetPixels()[99 + 49 * 100], 0xFF102030u);
    // Nothing changed: no upload and the same tiles.
    dc->DrawToScreen(0, 0, 100, 50, 0xFFFFFFFF);
    EXPECT_EQ(dc->GetTiles()[0], tile);

    CTexture* slot = nullptr;
    // The slot starts empty, so it has to be filled although nothing changed since the last draw.
    // The texture belongs to the caller, who deletes it below.
    dc->UploadToTexture(&slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(RawPixel(slot->GetSurface(), 99, 49), 0x8886u);
    // Red sits in the low byte of this colour, so the texel has full red and the alpha bit: 0x8000
    // + (31 << 10) = 0xFC00.
    dc->Clear(nullptr, 0xFF0000FF);
    dc->UploadToTexture(&slot);
    EXPECT_EQ(RawPixel(slot->GetSurface(), 0, 0), 0xFC00u);
    delete slot;
}

TEST_F(DCBitmapDeviceTest, DrawSprImageBlendsKind1AndCopiesKind0) {
    // Kind 1: red at alpha 15, red at alpha 7, alpha 0 (skipped), green at alpha 15.
    auto kind1 = MakeTexture(1, 4, 1, {0xFF00, 0x7F00, 0x0FFF, 0xF0F0});
    CDCBitmap dc(4, 1);
    const std::vector<DWORD> before = {0xFF0000C8, 0xFF0000C8, 0xFF0000C8, 0xFF0000C8};
    dc.PutPixels(0, 0, 4, 1, before.data(), false);
    dc.DrawSprImage(0, 0, kind1.get(), 0, 0, 4, 1, false, 1, 1);
    // a = 1 stores the texel exactly; a = 7 x 0.06666667 blends (red 240 x a = 112, blue 200 x (1 - a) = 106).
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0x00F00000, 0x0070006A, 0xFF0000C8, 0x0000F000}));

    // Kind 0, mirrored and repeated 2 x 2, clipped at the context's edge; bit 15 clear is skipped.
    auto kind0 = MakeTexture(0, 2, 1, {0xFC00, 0x03E0});
    CDCBitmap big(5, 3);
    big.Clear(nullptr, 0);
    // Mirroring puts the skipped texel on the left and the red one on the right. Doubled, they
    // cover columns 1 to 4 of rows 1 and 2, so red shows in columns 3 and 4.
    big.DrawSprImage(1, 1, kind0.get(), 0, 0, 2, 1, true, 2, 2);
    const DWORD r = 0xFFF80000;
    EXPECT_EQ(Contents(big), (std::vector<DWORD>{0, 0, 0, 0, 0, 0, 0, 0, r, r, 0, 0, 0, r, r}));
    // A region reaching past the texture reads only the texture.
    big.Clear(nullptr, 0);
    // Starting at texel 1, the region finds one texel inside the texture, and its bit 15 is clear,
    // so nothing is drawn.
    big.DrawSprImage(0, 0, kind0.get(), 1, 0, 4, 2, false, 1, 1);
    EXPECT_EQ(Contents(big), std::vector<DWORD>(15, 0));
    // Texel -1 does not exist and is passed over, but it still takes up a column: the red texel 0
    // lands in column 1.
    big.DrawSprImage(0, 0, kind0.get(), -1, 0, 2, 1, false, 1, 1);
    EXPECT_EQ(big.GetPixels()[1], r);
}

TEST_F(DCBitmapDeviceTest, DrawSprImageScaledTintsZoomsAndStaysInTheClipRectangle) {
    // Kind 0: 2 x 1, white and a colour; zoom 2 makes 4 x 2.
    auto texture = MakeTexture(0, 2, 1, {0xFFFF, 0x8421});
    CDCBitmap dc(6, 3);
    dc.Clear(nullptr, 0xFF646464);
    dc.DrawSprImageScaled(0, 0, 6, 3, texture.get(), 2, 1, 2.0f, 2.0f, 0xFFFFFFFF, false, 1, 1, 0, 0);
    // Five-bit channels are widened by shifting left 3, so full white reads 31 * 8 = 248 (0xF8)
    // and the darkest step reads 8.
    const DWORD g = 0xFF646464, w = 0xFFF8F8F8, c = 0xFF080808;
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{g, g, g, g, g, g, g, w, w, c, c, g, g, w, w, c, c, g}));

    // White at alpha 128: trunc(100 x (1 - 128/255) + 248 x 128/255) = 174.
    dc.Clear(nullptr, 0xFF646464);
    dc.DrawSprImageScaled(0, 0, 6, 3, texture.get(), 2, 1, 1.0f, 1.0f, 0x80FFFFFF, true, 0, 0, 0, 0);
    EXPECT_EQ(dc.GetPixels()[1], 0xFFAEAEAEu); // mirrored: the white texel lands in column 1
    EXPECT_EQ(dc.GetPixels()[0], 0xFF353535u); // trunc(100 x 0.498 + 8 x 0.502) = 53

    // Only the clip rectangle (1, 0, 2, 2) is drawn, offset by its corner.
    dc.Clear(nullptr, 0);
    // The image starts one pixel inside the clip rectangle, at column 2 of the context. The clip
    // ends after that column, so one column of the doubled white texel remains.
    dc.DrawSprImageScaled(1, 0, 2, 2, texture.get(), 2, 1, 2.0f, 2.0f, 0xFFFFFFFF, false, 1, 0, 0, 0);
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0, 0, w, 0, 0, 0, 0, 0, w, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Refused: clip outside the context, zero zoom, colour 0.
    dc.Clear(nullptr, 0);
    dc.DrawSprImageScaled(5, 0, 2, 2, texture.get(), 2, 1, 1.0f, 1.0f, 0xFFFFFFFF, false, 0, 0, 0, 0);
    dc.DrawSprImageScaled(0, 0, 2, 2, texture.get(), 2, 1, 0.0f, 1.0f, 0xFFFFFFFF, false, 0, 0, 0, 0);
    dc.DrawSprImageScaled(0, 0, 2, 2, texture.get(), 2, 1, 1.0f, 1.0f, 0, false, 0, 0, 0, 0);
    // This call is not refused: it claims 9 rows of a texture that has one, and the single real
    // row is still drawn.
    dc.DrawSprImageScaled(0, 0, 6, 3, texture.get(), 2, 9, 1.0f, 1.0f, 0xFFFFFFFF, false, 0, 0, 0, 0);
    EXPECT_EQ(dc.GetPixels()[6], 0u); // rows past the texture are not read
    EXPECT_EQ(dc.GetPixels()[0], w);
}

TEST_F(DCBitmapDeviceTest, DrawMotionScaledDrawsEachClipThroughItsTexture) {
    CSprRes spr;
    // Palette entries are 16-bit texels held in DWORDs: an opaque red and an opaque green.
    spr.m_palette[1] = 0xFC00;
    spr.m_palette[2] = 0x83E0;
    AddPicture(spr, {2, 1, {1, 2}});
    auto full = MakeTexture(1, 1, 1, {0xF00F}); // a 32-bit image: blue
    CSprImage* image32 = spr.AddImage(CSprRes::SPRITE_32BIT);
    image32->width = 1;
    image32->height = 1;
    image32->texture = full.get();
    CActMotion motion = OneClip(0);
    CActClip second;
    second.spriteIndex = 0;
    // Clips of type 1 index the 32-bit images separately, so index 0 means image32 here and the
    // palette picture in the first clip.
    second.spriteType = 1;
    second.x = 2;
    second.a = 0x80; // half tint
    CActClip missing;
    // No picture has index 3. The clip must be passed over without harm to the two before it.
    missing.spriteIndex = 3;
    motion.clips.push_back(second);
    motion.clips.push_back(missing);
    motion.clipCount = 3;
    CDCBitmap dc(8, 2);
    dc.Clear(nullptr, 0);
    const CSprImage* image = spr.GetSprite(0, 0);
    CTexRect rect{};
    // The cache is looked up by image and palette. It has to be empty here for the check after the
    // draw to prove anything.
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(image, spr.m_palette, &rect), nullptr);
    // At zoom 2 the clip's own offset is doubled too: the second clip starts at column 1 + 2 * 2 =
    // 5. With no palette given, the sprite's own colours are used.
    dc.DrawMotionScaled(0, 0, 8, 2, &spr, &motion, 1, 0, 2.0f, nullptr);
    // The palette image went through the renderer's sprite-image cache.
    EXPECT_NE(g_renderer->FindCachedSpriteImage(image, spr.m_palette, &rect), nullptr);
    const DWORD r = 0xFFF80000, gr = 0xFF00F800, b = 0xFF000078; // 240 x 128/255 = 120
    EXPECT_EQ(Contents(dc), (std::vector<DWORD>{0, r, r, gr, gr, b, b, 0, 0, r, r, gr, gr, b, b, 0}));
    // Drawn again from the cached cell, with another palette given to the call.
    DWORD blues[256] = {};
    blues[1] = 0x801F;
    blues[2] = 0x801F;
    dc.Clear(nullptr, 0);
    dc.DrawMotionScaled(0, 0, 8, 2, &spr, &motion, 1, 0, 1.0f, blues);
    // Both palette entries now map to blue. Red or green here would mean that the cell cached for
    // the sprite's own palette had been used again.
    EXPECT_EQ(dc.GetPixels()[1], 0xFF0000F8u);
    EXPECT_EQ(dc.GetPixels()[2], 0xFF0000F8u);
    // The texture belongs to full, which is destroyed before spr, so the image must not be left
    // holding the pointer.
    image32->texture = nullptr;
}

} // namespace
