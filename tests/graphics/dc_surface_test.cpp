// CDCSurface: the drawing context over a DirectDraw surface, on a 16-bit display.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/dc_surface.h"
#include "graphics/surface.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text_state.h"
#include "support/device_fixture.h"

namespace {

using platform::d3d::DisplayFormat;

class DCSurfaceTest : public testsupport::DeviceTest {
protected:
    // The backend is chosen before the renderer starts, so the device is created on the recording
    // one. The 5-6-5 format fixes the raw values the tests compare: pure red is 0xF800, green
    // 0x07E0, blue 0x001F and white 0xFFFF.
    void SetUp() override {
        platform::d3d::SetBackend(platform::d3d::Backend::Recording);
        StartWithRenderer(64, 64, DisplayFormat::R5G6B5);
    }

    static DWORD Pixel(const CDCSurface& dc, int x, int y) { return RawPixel(dc.GetSurface()->GetSurface(), x, y); }
};

// A context over a surface of its own, handed over with a reference as the renderer hands
// over the render target.
std::unique_ptr<CDCSurface> MakeContext(int width, int height) {
    CSurface made(width, height);
    IDirectDrawSurface7* surface = made.GetSurface();
    // The local wrapper is destroyed on return, so the context needs a reference of its own to
    // keep the surface. A failed creation passes null on, which the caller has to check.
    if (surface != nullptr) {
        surface->AddRef();
    }
    // The size comes from the wrapper, not the arguments, since it may have been rounded up: a
    // width of 6 becomes 8.
    return std::make_unique<CDCSurface>(made.GetWidth(), made.GetHeight(), surface);
}

TEST_F(DCSurfaceTest, PutsClearsAndHandsOutItsDeviceContext) {
    const std::unique_ptr<CDCSurface> dcContext = MakeContext(6, 3);
    CDCSurface& dc = *dcContext;
    ASSERT_NE(dc.GetSurface()->GetSurface(), nullptr);
    EXPECT_EQ(dc.GetSurface()->GetWidth(), 8); // surfaces round to 4
    dc.Clear(nullptr, 0x0000FF);               // red in the low byte
    EXPECT_EQ(Pixel(dc, 5, 2), 0xF800u);
    const std::vector<DWORD> block = {0xFF00FF00, 0xFFFF00FF};
    // The last argument turns the colour key on: the magenta texel meant for (2, 1) is skipped, so
    // the red of the clear stays there.
    dc.PutPixels(1, 1, 2, 1, block.data(), true);
    EXPECT_EQ(Pixel(dc, 1, 1), 0x07E0u);
    EXPECT_EQ(Pixel(dc, 2, 1), 0xF800u);                      // the key is left out
    // Stretched to 8 wide, each texel would cover four columns and (1, 0) would be green. It stays
    // red because the second texel, the key, falls there unscaled.
    dc.PutPixelsScaled(0, 0, 2, 1, 8, 4, block.data(), true); // put as it is, unscaled
    EXPECT_EQ(Pixel(dc, 0, 0), 0x07E0u);
    EXPECT_EQ(Pixel(dc, 1, 0), 0xF800u);

    HDC hdc = nullptr;
    ASSERT_TRUE(dc.GetDC(&hdc));
    platform::gdi::DcPixels view;
    ASSERT_TRUE(platform::gdi::GetDcPixels(hdc, &view));
    EXPECT_EQ(view.bitsPerPixel, 16u);
    EXPECT_EQ(view.width, 8u);
    EXPECT_EQ(static_cast<const WORD*>(view.bits)[0], 0x07E0);
    dc.ReleaseDC(hdc);
    // The handle no longer leads to any pixels once it is released.
    EXPECT_FALSE(platform::gdi::GetDcPixels(hdc, &view));
}

TEST_F(DCSurfaceTest, DrawDCCopiesTheSourceSurfaceLeavingItsKeyOut) {
    const std::unique_ptr<CDCSurface> targetContext = MakeContext(4, 4);
    CDCSurface& target = *targetContext;
    target.Clear(nullptr, 0xFF0000); // blue
    const std::unique_ptr<CDCSurface> sourceContext = MakeContext(4, 4);
    CDCSurface& source = *sourceContext;
    source.Clear(nullptr, 0xFF00FF); // the colour key
    source.PutPixels(0, 0, 1, 1, std::vector<DWORD>{0xFFFFFFFF}.data(), false);
    // Source (0, 0) lands on (2, 1) and source (1, 0), still the key, on (3, 1). Target (0, 0)
    // lies outside the rectangle and keeps its blue.
    target.DrawDC(2, 1, 2, 2, &source);
    EXPECT_EQ(Pixel(target, 2, 1), 0xFFFFu);
    EXPECT_EQ(Pixel(target, 3, 1), 0x001Fu); // keyed: the target shows through
    EXPECT_EQ(Pixel(target, 0, 0), 0x001Fu);
}

TEST_F(DCSurfaceTest, DrawSprImagePacksKind0TexelsWithTheDisplayShifts) {
    std::unique_ptr<CTexture> texture(g_TexMgr.CreateTexture(2, 1, 0));
    ASSERT_NE(texture->GetSurface(), nullptr);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(texture->GetSurface()->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), 0);
    // The top bit marks a texel as drawn and five bits each of red, green and blue follow, so
    // 0xFC00 becomes 0xF800 on the display.
    static_cast<WORD*>(desc.lpSurface)[0] = 0xFC00; // red
    static_cast<WORD*>(desc.lpSurface)[1] = 0x7FFF; // bit 15 clear: skipped
    texture->GetSurface()->Unlock(nullptr);
    const std::unique_ptr<CDCSurface> dcContext = MakeContext(4, 4);
    CDCSurface& dc = *dcContext;
    dc.Clear(nullptr, 0);
    // Mirroring puts texel 0 on the right, over columns 2 to 3 and rows 1 to 2. The skipped texel
    // 1 would have covered columns 0 to 1.
    dc.DrawSprImage(0, 1, texture.get(), 0, 0, 2, 1, true, 2, 2); // mirrored, each texel 2 x 2
    EXPECT_EQ(Pixel(dc, 2, 1), 0xF800u);
    EXPECT_EQ(Pixel(dc, 3, 2), 0xF800u);
    EXPECT_EQ(Pixel(dc, 1, 1), 0u);
    EXPECT_EQ(Pixel(dc, 2, 0), 0u);

    std::unique_ptr<CTexture> kind1(g_TexMgr.CreateTexture(2, 1, 1));
    dc.Clear(nullptr, 0);
    dc.DrawSprImage(0, 0, kind1.get(), 0, 0, 2, 1, false, 1, 1); // other kinds draw nothing
    EXPECT_EQ(Pixel(dc, 0, 0), 0u);
}

TEST_F(DCSurfaceTest, AWrappedSurfaceIsOwnedAndAMissingOneRefusesItsContext) {
    IDirectDrawSurface7* raw = nullptr;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 4;
    desc.dwHeight = 4;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    ASSERT_EQ(g_3dDevice.GetDirectDraw()->CreateSurface(&desc, &raw, nullptr), 0);
    // The second reference belongs to the test and keeps the surface alive past the context, so
    // that the count can be read afterwards.
    raw->AddRef();
    {
        CDCSurface wrapped(4, 4, raw);
        HDC hdc = nullptr;
        EXPECT_TRUE(wrapped.GetDC(&hdc));
        wrapped.ReleaseDC(hdc);
    }
    EXPECT_EQ(raw->Release(), 0u); // the context gave back its reference

    CDCSurface none(4, 4, nullptr);
    HDC hdc = nullptr;
    EXPECT_FALSE(none.GetDC(&hdc));
    // Without a surface these calls have nothing to draw on; the test only asks that they return.
    none.Clear(nullptr, 0);
    none.DrawToScreen(0, 0, 4, 4, 0);
}

} // namespace
