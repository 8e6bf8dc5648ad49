// CSurface and CSurfaceWallpaper: creation, keyed pixel uploads, fills, blits onto the
// render target and JPEG files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/surface.h"
#include "platform/jpeg/jpeg_file.h"
#include "support/device_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::d3d::DisplayFormat;
using testsupport::DeviceTest;

TEST_F(DeviceTest, SurfaceSizesRoundUpToFourAndKeyOnMagenta) {
    // The key expected below is magenta in 5-6-5: red 31 << 11 is 0xF800, blue 31 is 0x1F and
    // green is 0. Equal low and high values make it a single colour, not a range.
    ASSERT_EQ(StartDevice(64, 64, DisplayFormat::R5G6B5), 0);
    CSurface surface(30, 30);
    EXPECT_EQ(surface.GetWidth(), 32);
    EXPECT_EQ(surface.GetHeight(), 32);
    ASSERT_NE(surface.GetSurface(), nullptr);
    DDCOLORKEY key = {};
    ASSERT_EQ(surface.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0xF81Fu);
    EXPECT_EQ(key.dwColorSpaceHighValue, 0xF81Fu);
}

TEST_F(DeviceTest, UpdatePixelsLeavesMagentaOutInBothDepths) {
    for (DisplayFormat format : {DisplayFormat::X8R8G8B8, DisplayFormat::R5G6B5}) {
        ASSERT_EQ(StartDevice(16, 16, format), 0);
        {
            CSurface surface(4, 1);
            // Filling with 0 first gives the skipped pixels a known value, so a written magenta
            // would show up as non-zero.
            surface.ClearColor(nullptr, 0x00000000);
            // The two magentas differ only in their alpha byte, and both must be skipped. The
            // half-transparent red keeps its 0x80 in 32 bits, while 5-6-5 has no room for alpha.
            const DWORD pixels[4] = {0x00FF00FF, 0xFFFF00FF, 0xFF00FF00, 0x80FF0000};
            surface.UpdatePixels(0, 0, 4, 1, pixels, false, 0);
            bool sixteen = format == DisplayFormat::R5G6B5;
            EXPECT_EQ(RawPixel(surface.GetSurface(), 0, 0), 0u);
            EXPECT_EQ(RawPixel(surface.GetSurface(), 1, 0), 0u);
            EXPECT_EQ(RawPixel(surface.GetSurface(), 2, 0), sixteen ? 0x07E0u : 0xFF00FF00u);
            EXPECT_EQ(RawPixel(surface.GetSurface(), 3, 0), sixteen ? 0xF800u : 0x80FF0000u);
            // A stride wider than the block.
            const DWORD two[4] = {0xFF0000FF, 0xDEADBEEF, 0xFF0000FF, 0xDEADBEEF};
            CSurface tall(4, 4);
            // With a stride of 2 pixels, row 1 of the block starts at two[2]. Rows read as packed
            // would take the 0xDEADBEEF filler at two[1] instead.
            tall.UpdatePixels(1, 1, 1, 2, two, false, 2);
            EXPECT_EQ(RawPixel(tall.GetSurface(), 1, 2), sixteen ? 0x001Fu : 0xFF0000FFu);
        }
        // The inner block has closed, so both surfaces are destroyed before their device stops and
        // the next format starts.
        EXPECT_EQ(StopDevice(), 0);
    }
}

TEST_F(DeviceTest, ClearColorTakesRedInTheLowByte) {
    ASSERT_EQ(StartDevice(16, 16, DisplayFormat::R5G6B5), 0);
    CSurface surface(8, 8);
    surface.ClearColor(nullptr, 0x000000FF);
    EXPECT_EQ(RawPixel(surface.GetSurface(), 7, 7), 0xF800u);
    // Right and bottom are exclusive: pixel (1, 1) turns blue, while (2, 2) keeps the red of the
    // full fill.
    RECT corner = {0, 0, 2, 2};
    surface.ClearColor(&corner, 0x00FF0000);
    EXPECT_EQ(RawPixel(surface.GetSurface(), 1, 1), 0x001Fu);
    EXPECT_EQ(RawPixel(surface.GetSurface(), 2, 2), 0xF800u);
}

TEST_F(DeviceTest, DrawCopiesOntoTheRenderTargetClippedAndKeyed) {
    ASSERT_EQ(StartDevice(32, 16, DisplayFormat::R5G6B5), 0);
    CSurface surface(30, 8);
    // Rows are 32 pixels long because the surface's width of 30 rounds up to 32. Stride 0 in the
    // upload reads them as packed at the block width.
    std::vector<DWORD> pixels(32 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            pixels[static_cast<std::size_t>(y * 32 + x)] = 0xFF000000u | static_cast<DWORD>(x << 3);
        }
    }
    pixels[12] = 0xFFFF00FF; // left out by the upload: stays the magenta fill, the key
    surface.ClearColor(nullptr, 0x00FF00FF);
    surface.UpdatePixels(0, 0, 32, 8, pixels.data(), false, 0);
    ASSERT_EQ(g_3dDevice.ClearTarget(0xFF00FF00), 0);
    // Screen x is the source column minus 10, so the keyed column 12 lands on x = 2 and the last
    // column, 31, on x = 21. Row 3 and column 22 stay green, just outside the copy.
    surface.Draw(-10, 4, 32, 8);
    IDirectDrawSurface7* target = g_3dDevice.GetRenderTarget();
    EXPECT_EQ(RawPixel(target, 0, 4), static_cast<DWORD>(10)); // source column 10: blue 80 >> 3
    EXPECT_EQ(RawPixel(target, 1, 4), 11u);
    EXPECT_EQ(RawPixel(target, 2, 4), 0x07E0u); // the keyed pixel shows the green below
    EXPECT_EQ(RawPixel(target, 21, 5), 31u);
    EXPECT_EQ(RawPixel(target, 22, 5), 0x07E0u);
    EXPECT_EQ(RawPixel(target, 0, 3), 0x07E0u);
    // Past the right and bottom edges the copy is cut at the screen.
    surface.Draw(28, 12, 32, 8);
    // Screen column 31 shows source column 31 - 28 = 3.
    EXPECT_EQ(RawPixel(target, 31, 15), 3u);
    // Stretched over a rectangle.
    surface.DrawStretched(0, 0, 16, 4);
    EXPECT_EQ(RawPixel(target, 0, 0), 1u); // pixel centres sample columns 1, 3, ... 31
    EXPECT_EQ(RawPixel(target, 15, 3), 31u);
}

TEST_F(DeviceTest, WallpaperStretchesThePictureOverItself) {
    ASSERT_EQ(StartDevice(16, 16), 0);
    CSurfaceWallpaper wallpaper(8, 8);
    // A 3 x 3 picture: the temporary surface is 4 x 4, only the picture is stretched.
    const DWORD picture[9] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00,
                              0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    // The position, flag and stride must have no effect here: 99 lies outside the 8 x 8 surface,
    // and a stride of 77 would run past the nine pixels.
    wallpaper.UpdatePixels(99, 99, 3, 3, picture, true, 77);
    EXPECT_EQ(RawPixel(wallpaper.GetSurface(), 0, 0) & 0xFFFFFF, 0x0000FFu);
    // Pixel centre 4.5 * 3 / 8 falls at 1.69, the green column. Stretching all 4 columns of the
    // temporary surface would give 2.25, the red one.
    EXPECT_EQ(RawPixel(wallpaper.GetSurface(), 4, 4) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(RawPixel(wallpaper.GetSurface(), 7, 7) & 0xFFFFFF, 0xFF0000u);
}

} // namespace
