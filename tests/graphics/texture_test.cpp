// CTexture: creation under the device's size rules, packing per pixel kind, image
// sizes of large pictures, palette images, mipmaps, bump maps and screen quads.
#include <gtest/gtest.h>

#include <vector>

#include "app/setup_settings.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "platform/win32/win_time.h"
#include "support/device_fixture.h"

namespace {

using testsupport::DeviceTest;

// Starts each test on a device whose largest texture is 256 x 256, so that pictures of 300 and 600
// columns have to be reduced. Texel and FillRaw work on raw surface values, past the packing that
// the tests check.
class TextureTest : public DeviceTest {
protected:
    void SetUp() override {
        // The override has to be in place before StartWithRenderer, so that the device is started
        // with these limits.
        platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& d) {
            d.dwMaxTextureWidth = 256;
            d.dwMaxTextureHeight = 256;
        });
        StartWithRenderer(256, 256);
    }

    // The value comes back in the texture's own pixel format, so a 16-bit texture gives a 16-bit
    // number and not an ARGB colour.
    static DWORD Texel(CTexture& texture, int x, int y) { return RawPixel(texture.GetSurface(), x, y); }

    // Fills a 16-bit texture with one raw value.
    static void FillRaw(CTexture& texture, DWORD value) {
        DDBLTFX fx = {};
        // DirectDraw uses dwSize to recognise the structure, so it must be set before Blt.
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = value;
        texture.GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }
};

TEST_F(TextureTest, APictureLargerThanTheTextureIsSampledByADivisor) {
    std::vector<DWORD> picture(300 * 200);
    for (int i = 0; i < 300 * 200; ++i) {
        // Each pixel carries its own index below a full alpha, so a texel's value tells which
        // source pixel it came from.
        picture[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<DWORD>(i);
    }
    CTexture texture(300, 200, 4);
    EXPECT_EQ(texture.GetWidth(), 256); // 300 rounds to 512, clamped
    EXPECT_EQ(texture.GetHeight(), 256);
    // The width exceeds 256, so its divisor is 2 and 300 columns become 150. The height fits and
    // keeps all 200 rows. Texel column x therefore reads source column 2 * x: column 149 reads
    // 298.
    texture.UpdatePixels(0, 0, 300, 200, picture.data(), false, 0);
    EXPECT_EQ(texture.GetImageWidth(), 150);
    EXPECT_EQ(texture.GetImageHeight(), 200);
    EXPECT_EQ(Texel(texture, 0, 0), picture[0]);
    EXPECT_EQ(Texel(texture, 1, 0), picture[2]);
    EXPECT_EQ(Texel(texture, 149, 199), picture[199 * 300 + 298]);
    EXPECT_EQ(Texel(texture, 150, 0), 0u); // nothing written beyond the image
}

TEST_F(TextureTest, TheImageSizeFollowsTheSameDivisorAsTheWrittenColumns) {
    std::vector<DWORD> picture(600 * 4);
    for (int i = 0; i < 600 * 4; ++i) {
        // The colour holds the source column, which makes the divisor visible: texel 199 must read
        // column 199 * 3 = 597.
        picture[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<DWORD>(i % 600);
    }
    CTexture texture(600, 4, 4);
    texture.UpdatePixels(0, 0, 600, 4, picture.data(), false, 0);
    // Divisor 3: 200 columns written, and the image is those 200 columns (not 150).
    EXPECT_EQ(texture.GetImageWidth(), 200);
    EXPECT_EQ(Texel(texture, 199, 0), 0xFF000000u | 597u);
    EXPECT_EQ(Texel(texture, 200, 0), 0u);
}

// One packing test: the pixel kind, an ARGB source colour, the key flag passed to UpdatePixels,
// and the raw texel expected.
struct PackCase {
    int kind;
    DWORD source;
    bool keyFlag;
    DWORD texel;
};

TEST_F(TextureTest, PacksEachPixelKindWithItsKeying) {
    // The layouts seen here are 1555 for kind 0, 4444 for kind 1, 565 for kind 2 and plain 32 bits
    // for kind 4. In kind 0, 0xFF8040C0 gives the alpha bit 0x8000, red 16 << 10, green 8 << 5 and
    // blue 24, together 0xC118. Magenta becomes 0 in kinds 0 and 1 even without the key flag, and
    // the flag makes black 0 there as well.
    const PackCase cases[] = {
        {0, 0xFF000000, true, 0x0000},     {0, 0xFF000000, false, 0x8000}, {0, 0xFFFF00FF, false, 0x0000},
        {0, 0xFFFF00FF, true, 0x0000},     {0, 0x7FFFFFFF, false, 0x7FFF}, {0, 0xFF8040C0, false, 0xC118},
        {1, 0x80FF00FF, false, 0x0000},    {1, 0x80102030, false, 0x8123}, {1, 0xF0000000, true, 0x0000},
        {1, 0xF0000000, false, 0xF000},    {2, 0xFFFF00FF, false, 0xF81F}, {2, 0xFF00FF00, true, 0x07E0},
        {4, 0x12345678, true, 0x12345678},
    };
    for (const PackCase& c : cases) {
        CTexture texture(2, 2, c.kind);
        ASSERT_NE(texture.GetSurface(), nullptr) << c.kind;
        // A filler unlike the expected texels shows that the value was really written, above all
        // where 0 is expected.
        FillRaw(texture, 0x5555);
        DWORD pixels[4] = {c.source, c.source, c.source, c.source};
        texture.UpdatePixels(0, 0, 2, 2, pixels, c.keyFlag, 0);
        EXPECT_EQ(Texel(texture, 1, 1), c.texel) << "kind " << c.kind << std::hex << " source " << c.source;
        EXPECT_EQ(texture.GetKeyFlag(), c.keyFlag);
    }
    // Kind 2 with the key flag leaves magenta texels as they were.
    CTexture rgb(2, 2, 2);
    FillRaw(rgb, 0x5555);
    DWORD magenta[4] = {0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF};
    rgb.UpdatePixels(0, 0, 2, 2, magenta, true, 0);
    // The filler survives, so the texel was skipped. Writing a 0 instead, as kinds 0 and 1 do,
    // would show as black in a format without alpha.
    EXPECT_EQ(Texel(rgb, 0, 0), 0x5555u);
}

TEST_F(TextureTest, UnsupportedKindsShowTheirMessagesAndMakeNoSurface) {
    CTexture never(8, 8, 3);
    EXPECT_EQ(never.GetSurface(), nullptr);
    // Stops the test if a box is missing, because the lines below index both of them.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Create Texture::Unsupported pixelformat");
    EXPECT_EQ(boxes.Boxes()[1].text, "VXC \xb8\xa6 \xb1\xb8\xb5\xbf\xc7\xd2 \xbc\xf6 \xbe\xf8\xb4\xc2 "
                                     "\xba\xf1\xb5\xf0\xbf\xc0\xbd\xc3\xbd\xba\xc5\xdb\xc0\xd4\xb4\xcf\xb4\xd9");
    // Without this the two boxes above would be counted in the check for a single one.
    boxes.Clear();
    CTexture outside(8, 8, 9); // beyond the format table: the first message only
    EXPECT_EQ(outside.GetSurface(), nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // Pixel operations of a texture without surface do nothing.
    DWORD pixel = 0xFFFFFFFF;
    outside.UpdatePixels(0, 0, 1, 1, &pixel, false, 0);
    outside.ClearColor(nullptr, 0);
    EXPECT_FALSE(outside.BltFrom(nullptr, nullptr));
}

TEST_F(TextureTest, TexturesGetMipLevelsThatUploadsRefresh) {
    g_setup.trilinearFilter = 1;
    // Carries the changed setting into the device. It has to run before the texture is created,
    // since the levels are made with the surface.
    g_3dDevice.UpdateMipmapSetting();
    CTexture texture(64, 64, 0);
    ASSERT_NE(texture.GetSurface(), nullptr);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    texture.GetSurface()->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwMipMapCount, 6u); // 64 down to 2
    std::vector<DWORD> picture(64 * 64, 0xFFFF0000);
    // Paints the upper left quarter blue over a red picture, so each smaller level should show the
    // same quarter at its own scale.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            picture[static_cast<std::size_t>(y * 64 + x)] = 0xFF0000FF;
        }
    }
    texture.UpdatePixels(0, 0, 64, 64, picture.data(), false, 0);
    DDSCAPS2 caps = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0};
    IDirectDrawSurface7* level = nullptr;
    // GetAttachedSurface adds a reference to the surface it returns, which is why both levels are
    // released at the end.
    ASSERT_EQ(texture.GetSurface()->GetAttachedSurface(&caps, &level), DD_OK);
    // This level is 32 x 32. Blue is the alpha bit plus 31, 0x801F, and red is the alpha bit plus
    // 31 << 10, 0xFC00.
    EXPECT_EQ(RawPixel(level, 0, 0), 0x801Fu);   // blue quarter
    EXPECT_EQ(RawPixel(level, 31, 31), 0xFC00u); // red
    IDirectDrawSurface7* next = nullptr;
    ASSERT_EQ(level->GetAttachedSurface(&caps, &next), DD_OK);
    // The second level is 16 x 16 with blue in columns 0 to 7, so column 15 of the first row must
    // be red.
    EXPECT_EQ(RawPixel(next, 15, 0), 0xFC00u);
    next->Release();
    level->Release();
}

TEST_F(TextureTest, PaletteImagesFillTheirCellAndClearTheRest) {
    // The entries are texels already packed for the 16-bit texture and are written as they are.
    // Index 0 marks transparency and starts a run.
    DWORD palette[256] = {};
    palette[1] = 0x8421;
    palette[5] = 0x8005;
    palette[6] = 0x8006;
    palette[7] = 0x8007;
    palette[9] = 0x8009;
    CTexture page(64, 64, 0);
    // A filler other than 0 separates the cleared part of a cell from texels that were not
    // touched.
    FillRaw(page, 0xFFFF);
    // A 4 x 4 image of index 1 in a 32 x 32 cell.
    const BYTE solid[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The arguments are the cell's position and size, the image's size, the data with its length,
    // and the palette.
    page.UploadPalImage(0, 0, 32, 32, 4, 4, solid, 16, palette);
    EXPECT_EQ(Texel(page, 3, 3), 0x8421u);
    EXPECT_EQ(Texel(page, 4, 0), 0u);
    EXPECT_EQ(Texel(page, 31, 3), 0u);
    EXPECT_EQ(Texel(page, 0, 4), 0u);
    EXPECT_EQ(Texel(page, 31, 31), 0u);
    EXPECT_EQ(Texel(page, 32, 0), 0xFFFFu); // outside the cell
    // A run of transparent texels continues into the next row.
    const BYTE run[5] = {5, 0, 3, 6, 7};
    page.UploadPalImage(32, 0, 8, 8, 3, 2, run, 5, palette);
    EXPECT_EQ(Texel(page, 32, 0), 0x8005u);
    EXPECT_EQ(Texel(page, 33, 0), 0u);
    EXPECT_EQ(Texel(page, 34, 0), 0u);
    EXPECT_EQ(Texel(page, 32, 1), 0u);
    EXPECT_EQ(Texel(page, 33, 1), 0x8006u);
    EXPECT_EQ(Texel(page, 34, 1), 0x8007u);
}

TEST_F(TextureTest, PaletteImageZeroCountIsOnePixelAndTheStreamEndsAtItsLength) {
    DWORD palette[256] = {};
    palette[9] = 0x8009;
    palette[1] = 0x8001;
    CTexture page(16, 16, 0);
    // The zero with count 0 stands for one transparent pixel, then come two of index 9. That is
    // three of four pixels, and the last one stays transparent.
    const BYTE zeroCount[4] = {0, 0, 9, 9};
    page.UploadPalImage(0, 0, 4, 1, 4, 1, zeroCount, 4, palette);
    EXPECT_EQ(Texel(page, 0, 0), 0u);
    EXPECT_EQ(Texel(page, 1, 0), 0x8009u);
    EXPECT_EQ(Texel(page, 2, 0), 0x8009u);
    EXPECT_EQ(Texel(page, 3, 0), 0u);
    // Only the stored bytes are read: the rest of the image is transparent.
    const BYTE longer[4] = {1, 1, 1, 1};
    // The length given is 2 although the array has four bytes, so pixels 2 and 3 must stay clear.
    page.UploadPalImage(0, 2, 4, 1, 4, 1, longer, 2, palette);
    EXPECT_EQ(Texel(page, 1, 2), 0x8001u);
    EXPECT_EQ(Texel(page, 2, 2), 0u);
    EXPECT_EQ(Texel(page, 3, 2), 0u);
    // A cell reaching past the texture writes only what lies inside.
    const BYTE many[64] = {1};
    // The cell would span 12 to 19 in both directions, while the texture ends at 15.
    page.UploadPalImage(12, 12, 8, 8, 8, 8, many, 64, palette);
    EXPECT_EQ(Texel(page, 12, 12), 0x8001u);
    EXPECT_EQ(Texel(page, 15, 15), 0u);
}

TEST_F(TextureTest, BumpMapsReportMissingCapsAndFollowTheRowFormula) {
    CTexture bump(16, 16, 5);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "D3DTEXOPCAPS_BUMPENVMAP");
    EXPECT_EQ(boxes.Boxes()[0].caption, "notsuppot");
    EXPECT_EQ(boxes.Boxes()[1].text, "D3DTEXOPCAPS_BUMPENVMAPLUMINANCE");
    // The missing capabilities are reported, yet the surface is still made.
    ASSERT_NE(bump.GetSurface(), nullptr);
    EXPECT_STREQ(bump.GetName(), "WATERBUMPMAP");
    EXPECT_EQ(bump.GetPixelKind(), 5);
    // Row 8 of 16: f = 0, so du = 32 + 16 + 7 and dv = 0.
    EXPECT_EQ(Texel(bump, 0, 8), 55u);
    EXPECT_EQ(Texel(bump, 15, 8), 55u);
}

TEST_F(TextureTest, BumpMapFromAHeightSurface) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = 3;
    desc.dwHeight = 3;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = {sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_ALPHAPIXELS, 0, {32}, {0xFF0000}, {0xFF00}, {0xFF},
                            {0xFF000000}};
    IDirectDrawSurface7* heights = nullptr;
    ASSERT_EQ(g_3dDevice.GetDirectDraw()->CreateSurface(&desc, &heights, nullptr), DD_OK);
    const BYTE values[9] = {10, 20, 30, 40, 5, 60, 70, 80, 90}; // rows top to bottom
    DDSURFACEDESC2 locked = {};
    ASSERT_EQ(heights->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    for (int i = 0; i < 9; ++i) {
        // Rows are stepped by the pitch, which may be larger than 3 * 4 bytes. The height goes
        // into the lowest byte of each pixel, the blue one under the masks above.
        static_cast<BYTE*>(locked.lpSurface)[(i / 3) * locked.lPitch + (i % 3) * 4] = values[i];
    }
    heights->Unlock(nullptr);
    CTexture bump(3, 3, 5, heights);
    ASSERT_NE(bump.GetSurface(), nullptr);
    // Centre: C = 5 lies below L = 40 and R = 60: du = max(40 - 5, 5 - 60) = 35; dv = 20 - 80.
    DWORD centre = Texel(bump, 1, 1);
    EXPECT_EQ(centre & 0xFF, 35u);
    // dv is the texel above minus the one below, kept as a signed byte: -60 is stored as 196.
    EXPECT_EQ(centre >> 8, static_cast<DWORD>(static_cast<BYTE>(20 - 80)));
    // Left edge: L is clamped to the texel itself (40): du = 40 - 5; dv = 10 - 70.
    DWORD left = Texel(bump, 0, 1);
    EXPECT_EQ(left & 0xFF, 35u);
    EXPECT_EQ(left >> 8, static_cast<DWORD>(static_cast<BYTE>(10 - 70)));
    heights->Release();
}

TEST_F(TextureTest, DrawQueuesAScreenQuadWithTheTexelOffset) {
    CTexture texture(64, 32, 0);
    DWORD pixels[40 * 20] = {};
    // The pixels' colour does not matter. The upload sets the image size to 40 x 20, which
    // DrawStretched uses for its texture coordinates.
    texture.UpdatePixels(0, 0, 40, 20, pixels, false, 0);
    g_TexelOffset = {0.5f, 0.25f};
    // The corners come in strip order: upper left, upper right, lower left, lower right. The quad
    // thus runs from 10, 20 to 10 + 30 = 40 and 20 + 16 = 36.
    texture.Draw(10, 20, 30, 16, 0x80FFFFFF);
    texture.DrawStretched(0, 0, 100, 50);
    const auto& screen = g_renderer->GetLists()[CRenderer::kScreen];
    ASSERT_EQ(screen.size(), 2u);
    const CRenderPrim* prim = screen[0].prim;
    EXPECT_EQ(prim->texture, &texture);
    EXPECT_EQ(prim->vertexCount, 4);
    EXPECT_EQ(prim->primitiveType, 5);
    const CScreenVertex* v = prim->vertices;
    EXPECT_EQ(v[0].x, 10.0f);
    EXPECT_EQ(v[0].y, 20.0f);
    EXPECT_EQ(v[3].x, 40.0f);
    EXPECT_EQ(v[3].y, 36.0f);
    EXPECT_EQ(v[1].x, 40.0f);
    EXPECT_EQ(v[2].y, 36.0f);
    EXPECT_EQ(v[0].z, 0.00001f);
    EXPECT_EQ(v[0].rhw, 0.99999f);
    EXPECT_EQ(v[0].diffuse, 0x80FFFFFFu);
    EXPECT_EQ(v[0].specular, 0xFFFFFFFFu);
    EXPECT_EQ(v[0].u, 0.5f / 64);
    EXPECT_EQ(v[0].v, 0.25f / 32);
    // Coordinates are texels plus the offset over the texture's size, not the image's: (30 + 0.5)
    // / 64 across and (16 + 0.25) / 32 down.
    EXPECT_EQ(v[3].u, 30.5f / 64);
    EXPECT_EQ(v[3].v, 16.25f / 32);
    // Stretched: the image part (40 x 20) over the rectangle, white.
    const CScreenVertex* s = screen[1].prim->vertices;
    EXPECT_EQ(s[3].u, 40.5f / 64);
    EXPECT_EQ(s[3].v, 20.25f / 32);
    EXPECT_EQ(s[0].diffuse, 0xFFFFFFFFu);
}

TEST_F(TextureTest, LocksAndUseTimes) {
    DWORD now = 1000;
    // The clock reads now by reference, so changing the variable moves the time.
    platform::SetMillisecondClock([&now] { return now; });
    CTexture texture(8, 8, 0);
    texture.AddLock();
    EXPECT_EQ(texture.GetLockCount(), 1);
    EXPECT_EQ(texture.GetLastUse(), 1000u);
    now = 2500;
    texture.Touch();
    EXPECT_EQ(texture.GetLastUse(), 2500u);
    texture.ReleaseLock();
    EXPECT_EQ(texture.GetLockCount(), 0);
    // The clock must go back before now leaves its scope, or later calls would read a dead
    // variable.
    platform::SetMillisecondClock(nullptr);
}

TEST_F(TextureTest, BltFromCopiesTheRectangle) {
    CTexture source(4, 4, 4);
    DWORD pixels[16];
    for (DWORD i = 0; i < 16; ++i) {
        pixels[i] = 0xFF000000 | i;
    }
    source.UpdatePixels(0, 0, 4, 4, pixels, false, 0);
    CTexture target(8, 8, 4);
    // Right and bottom are exclusive, so this is the lower right 2 x 2 block. It lands at the same
    // position in the target, where 3, 3 holds source pixel 3 * 4 + 3 = 15.
    RECT corner = {2, 2, 4, 4};
    EXPECT_TRUE(target.BltFrom(source.GetSurface(), &corner));
    EXPECT_EQ(Texel(target, 3, 3), 0xFF00000Fu);
}

// A texture drawn texel for pixel with the calibrated offset and linear filtering
// shows exactly its texels on the real device.
TEST_F(TextureTest, ScreenQuadShowsTheTextureTexelForPixel) {
    const DWORD W = 0xFFFFFFFF;
    const DWORD B = 0xFF000000;
    // Black and white come through the 16-bit format without loss, and the many changes between
    // neighbours would turn any blending between texels into grey.
    const DWORD pattern[16] = {W, B, W, B, B, W, B, W, W, W, B, B, B, B, W, W};
    CTexture texture(4, 4, 0);
    texture.UpdatePixels(0, 0, 4, 4, pattern, false, 0);
    texture.Draw(5, 7, 4, 4, 0xFFFFFFFF);
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    // With depth test and blending off, the quad's pixels replace the target whatever the depth
    // buffer or the alpha holds.
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetTexture(0, texture.GetSurface());
    // Grey differs from both pattern colours, so a pixel that was not drawn is noticed.
    g_3dDevice.ClearTarget(0xFF808080);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    const CRenderPrim* quad = g_renderer->GetLists()[CRenderer::kScreen][0].prim;
    // 0x1C4 describes the vertex layout: a transformed position with rhw, diffuse and specular
    // colour, and one pair of texture coordinates. It has to match CScreenVertex.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0x1C4, quad->vertices, 4, 0);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Takes the surface off the device's texture stage before the local texture is destroyed.
    device->SetTexture(0, nullptr);
    for (int i = 0; i < 16; ++i) {
        DWORD pixel = RawPixel(g_3dDevice.GetRenderTarget(), 5 + i % 4, 7 + i / 4) & 0xFFFFFF;
        EXPECT_EQ(pixel, pattern[i] & 0xFFFFFF) << "texel " << i;
    }
    // The pixel just left of the quad must keep the clear colour, so the quad does not spill over
    // its edge.
    EXPECT_EQ(RawPixel(g_3dDevice.GetRenderTarget(), 4, 7) & 0xFFFFFF, 0x808080u);
}

} // namespace
