// C3dDevice: start-up results, buffers and channel shifts, shut-down, presenting,
// clears, the texture-size rules and the palette, projection and trace helpers.
#include <gtest/gtest.h>

#include <cmath>

#include <SDL2/SDL.h>

#include "app/setup_settings.h"
#include "graphics/renderer.h"
#include "graphics/surface.h"
#include "graphics/texture.h"
#include "support/device_fixture.h"

namespace {

using platform::d3d::DisplayFormat;
using testsupport::DeviceTest;

// A windowed start has to leave primary, back buffer, z buffer and device all in place at once,
// with the size taken from the 64 x 48 passed in. Later tests build on this state, so a failure
// here usually explains failures further down.
TEST_F(DeviceTest, StartsInAWindowWithBackBufferZBufferAndSystemCopy) {
    ASSERT_EQ(StartDevice(64, 48), 0);
    EXPECT_EQ(g_3dDevice.GetWidth(), 64);
    EXPECT_EQ(g_3dDevice.GetHeight(), 48);
    EXPECT_NE(g_3dDevice.GetPrimary(), nullptr);
    EXPECT_NE(g_3dDevice.GetBackBuffer(), nullptr);
    // Drawing goes to the back buffer whenever there is one.
    // WithoutBackBufferThePrimaryIsTheTarget covers the other case.
    EXPECT_EQ(g_3dDevice.GetRenderTarget(), g_3dDevice.GetBackBuffer());
    EXPECT_NE(g_3dDevice.GetZBuffer(), nullptr);
    EXPECT_NE(g_3dDevice.GetDevice(), nullptr);
    EXPECT_EQ(g_3dDevice.GetResourceMemory(), static_cast<DWORD>(DDSCAPS_VIDEOMEMORY));
    // The 16-bit z format is preferred.
    EXPECT_EQ(g_3dDevice.GetZBufferFormat().dwZBufferBitDepth, 16u);
    const RECT& viewport = g_3dDevice.GetViewportRect();
    EXPECT_EQ(viewport.right, 64);
    EXPECT_EQ(viewport.bottom, 48);
    // The client origin is converted to screen coordinates to get the expected rectangle, so the
    // check holds wherever the window was placed. The bottom edge is exclusive: origin.y + 48 is
    // the first row below the client area.
    POINT origin = {0, 0};
    platform::d3d::WindowClientToScreen(window->Handle(), &origin);
    EXPECT_EQ(g_3dDevice.GetScreenRect().left, origin.x);
    EXPECT_EQ(g_3dDevice.GetScreenRect().bottom, origin.y + 48);
    // 32-bit desktop: X8R8G8B8.
    EXPECT_EQ(g_3dDevice.GetBitsPerPixel(), 32);
    // Red occupies bits 16 to 23, so its shift is 16, and with a full 8 bits nothing is lost. The
    // format has no alpha bits, which shows as a loss of 8: any 8-bit alpha shifted right by 8
    // packs as 0.
    EXPECT_EQ(g_3dDevice.GetRedShift(), 16);
    EXPECT_EQ(g_3dDevice.GetRedLoss(), 0);
    EXPECT_EQ(g_3dDevice.GetBlueShift(), 0);
    EXPECT_EQ(g_3dDevice.GetAlphaShift(), 0);
    EXPECT_EQ(g_3dDevice.GetAlphaLoss(), 8);
    // A result of 0 also means that nothing still holds DirectDraw.
    // ShutdownReportsDirectDrawStillReferenced shows the code returned otherwise.
    EXPECT_EQ(StopDevice(), 0);
}

// The shift is the position of a channel's lowest bit and the loss is 8 minus its width. In R5G6B5
// red has 5 bits starting at bit 11, giving shift 11 and loss 3, while green has 6 bits, giving
// loss 2. B5G6R5 swaps the shifts of red and blue and leaves green alone.
TEST_F(DeviceTest, ChannelShiftsAndLossesOfSixteenBitDisplays) {
    struct {
        DisplayFormat format;
        int redShift, redLoss, greenShift, greenLoss, blueShift, blueLoss;
    } cases[] = {
        {DisplayFormat::R5G6B5, 11, 3, 5, 2, 0, 3},
        {DisplayFormat::X1R5G5B5, 10, 3, 5, 3, 0, 3},
        {DisplayFormat::B5G6R5, 0, 3, 5, 2, 11, 3},
    };
    for (const auto& c : cases) {
        // Each round brings the one global device up again, so the StopDevice at the end of the
        // loop body has to succeed before the next format can start cleanly.
        ASSERT_EQ(StartDevice(16, 16, c.format), 0);
        EXPECT_EQ(g_3dDevice.GetBitsPerPixel(), 16);
        EXPECT_EQ(g_3dDevice.GetRedShift(), c.redShift);
        EXPECT_EQ(g_3dDevice.GetRedLoss(), c.redLoss);
        EXPECT_EQ(g_3dDevice.GetGreenShift(), c.greenShift);
        EXPECT_EQ(g_3dDevice.GetGreenLoss(), c.greenLoss);
        EXPECT_EQ(g_3dDevice.GetBlueShift(), c.blueShift);
        EXPECT_EQ(g_3dDevice.GetBlueLoss(), c.blueLoss);
        // A channel packs as (c >> loss) << shift and reads back as ((p & mask) >> shift) << loss.
        DWORD pixel = g_3dDevice.PackColor(0xFF, 0x80, 0x10);
        // Red shows the rounding down: 0xFF >> 3 is 0x1F, and 0x1F << 3 is 0xF8. The values 0x80
        // and 0x10 have zeros in the bits that are dropped, so they come back unchanged in all
        // three formats.
        EXPECT_EQ(g_3dDevice.UnpackRed(pixel), 0xF8);
        EXPECT_EQ(g_3dDevice.UnpackGreen(pixel), 0x80);
        EXPECT_EQ(g_3dDevice.UnpackBlue(pixel), 0x10);
        EXPECT_EQ(StopDevice(), 0);
    }
}

// The three calls lack, in turn, the window, the device GUID and a display mode. The last one
// matters because 7 adds the full-screen bit to 6, and a full-screen start needs a mode to switch
// to.
TEST_F(DeviceTest, InitRefusesMissingArgumentsAtOnce) {
    window = platform::d3d::DeviceWindow::Create(16, 16);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_3dDevice.Init(nullptr, nullptr, &IID_IDirect3DHALDevice, nullptr, 6), E_INVALIDARG);
    EXPECT_EQ(g_3dDevice.Init(window->Handle(), nullptr, nullptr, nullptr, 6), E_INVALIDARG);
    EXPECT_EQ(g_3dDevice.Init(window->Handle(), nullptr, &IID_IDirect3DHALDevice, nullptr, 7), E_INVALIDARG);
    // A refused call must leave no DirectDraw object behind, since the caller has no reason to
    // shut down a device that never started.
    EXPECT_EQ(g_3dDevice.GetDirectDraw(), nullptr);
}

// Init can fail at different depths, and each failing step has its own code. Whatever earlier
// steps created has to be released before Init returns, so the getters must give null again and
// the same global object can be used for another attempt, as the second half does.
TEST_F(DeviceTest, FailedStepsReturnTheirCodesAndReleaseEverything) {
    // A window the layer does not know: the cooperative level fails.
    EXPECT_EQ(g_3dDevice.Init(reinterpret_cast<HWND>(0x99), nullptr, &IID_IDirect3DHALDevice, nullptr, 6),
              kDeviceNoCooperativeLevel);
    EXPECT_EQ(g_3dDevice.GetDirectDraw(), nullptr);
    EXPECT_EQ(g_3dDevice.GetPrimary(), nullptr);
    // An unknown device: creating the Direct3D device fails.
    window = platform::d3d::DeviceWindow::Create(16, 16);
    // The GUID is made up and names no Direct3D device, while the window is valid this time, so
    // Init gets past the cooperative level before it fails.
    GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(g_3dDevice.Init(window->Handle(), nullptr, &unknown, nullptr, 6), kDeviceNoDevice);
    EXPECT_EQ(g_3dDevice.GetDirectDraw(), nullptr);
    EXPECT_EQ(g_3dDevice.GetBackBuffer(), nullptr);
    EXPECT_EQ(g_3dDevice.GetRenderTarget(), nullptr);
}

// The flags are compared for equality, so the chosen format must have both depth and stencil and
// no other flag bit. The size check makes sure the stored DDPIXELFORMAT is a complete structure
// that can be passed on to DirectDraw.
TEST_F(DeviceTest, StencilFlagPicksADepthStencilFormat) {
    ASSERT_EQ(StartDevice(16, 16, DisplayFormat::X8R8G8B8, 6 | kDeviceStencil), 0);
    EXPECT_EQ(g_3dDevice.GetZBufferFormat().dwFlags, static_cast<DWORD>(DDPF_ZBUFFER | DDPF_STENCILBUFFER));
    EXPECT_EQ(g_3dDevice.GetZBufferFormat().dwSize, sizeof(DDPIXELFORMAT));
}

TEST_F(DeviceTest, ADeviceWithoutNeedOfAZBufferStartsWithoutOne) {
    // The override has to be in place before StartDevice, because the decision to create a z
    // buffer is made during start-up from these caps. The raster cap says that the device removes
    // hidden surfaces without a z buffer.
    platform::d3d::SetCapsOverride(
        [](D3DDEVICEDESC7& d) { d.dpcTriCaps.dwRasterCaps |= D3DPRASTERCAPS_ZBUFFERLESSHSR; });
    ASSERT_EQ(StartDevice(16, 16), 0);
    EXPECT_EQ(g_3dDevice.GetZBuffer(), nullptr);
    EXPECT_NE(g_3dDevice.GetDevice(), nullptr);
}

TEST_F(DeviceTest, WithoutBackBufferThePrimaryIsTheTarget) {
    // Flags of 4 leave out the bit with value 2, which is what asks for a back buffer.
    ASSERT_EQ(StartDevice(16, 16, DisplayFormat::X8R8G8B8, 4), 0);
    EXPECT_EQ(g_3dDevice.GetBackBuffer(), nullptr);
    EXPECT_EQ(g_3dDevice.GetRenderTarget(), g_3dDevice.GetPrimary());
    // The viewport rectangle is in screen coordinates then, and presenting only reports IsLost.
    EXPECT_EQ(g_3dDevice.GetViewportRect().left, g_3dDevice.GetScreenRect().left);
    EXPECT_EQ(g_3dDevice.Present(true), 0);
}

// The window is 32 x 32 on a 32-bit desktop, but in full screen the mode wins: width, height and
// depth all come from the DDSURFACEDESC2, giving 320 x 240 at 16 bits.
TEST_F(DeviceTest, FullScreenTakesTheModeAndAFlipChain) {
    DDSURFACEDESC2 mode = {};
    mode.dwSize = sizeof(mode);
    mode.dwWidth = 320;
    mode.dwHeight = 240;
    mode.ddpfPixelFormat.dwRGBBitCount = 16;
    ASSERT_EQ(StartDevice(32, 32, DisplayFormat::X8R8G8B8, 7, &mode), 0);
    EXPECT_EQ(g_3dDevice.GetWidth(), 320);
    EXPECT_EQ(g_3dDevice.GetHeight(), 240);
    EXPECT_TRUE(g_3dDevice.IsFullScreen());
    EXPECT_EQ(g_3dDevice.GetBitsPerPixel(), 16);
    EXPECT_EQ(g_3dDevice.GetRedMask(), 0xF800u);
    ASSERT_NE(g_3dDevice.GetBackBuffer(), nullptr);
    EXPECT_EQ(g_3dDevice.ClearTarget(0xFFFF0000), 0);
    EXPECT_EQ(g_3dDevice.Present(true), 0);
    // Full red packs as (0xFF >> 3) << 11, which is 0xF800. Finding it on the primary proves that
    // Present moved the cleared back buffer to the front.
    EXPECT_EQ(RawPixel(g_3dDevice.GetPrimary(), 10, 10), 0xF800u);
    // The back buffer belongs to the flip chain: nothing keeps DirectDraw alive.
    EXPECT_EQ(StopDevice(), 0);
}

// A surface that outlives the device keeps DirectDraw referenced, and shutting down reports this
// instead of returning 0. The surface is deleted after StopDevice on purpose, so its destructor
// must also work once the device is gone.
TEST_F(DeviceTest, ShutdownReportsDirectDrawStillReferenced) {
    ASSERT_EQ(StartDevice(16, 16), 0);
    auto* leftOver = new CSurface(8, 8);
    EXPECT_EQ(StopDevice(), kDeviceStillReferenced);
    delete leftOver;
}

TEST_F(DeviceTest, PresentShowsTheBackBufferAtTheCurrentClientPosition) {
    ASSERT_EQ(StartDevice(16, 16), 0);
    ASSERT_EQ(g_3dDevice.ClearTarget(0xFF00FF00), 0);
    // The window moves after the clear and nothing tells the device about it, so Present has to
    // look up the client position itself.
    window->Move(40, 30);
    ASSERT_EQ(g_3dDevice.Present(false), 0);
    // The 16 x 16 picture at (40, 30) covers x 40 to 55 and y 30 to 45. The second check reads its
    // last pixel and the third the first one to its right, which must still be black. The mask
    // removes the unused top byte of X8R8G8B8.
    EXPECT_EQ(RawPixel(g_3dDevice.GetPrimary(), 40, 30) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(RawPixel(g_3dDevice.GetPrimary(), 55, 45) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(RawPixel(g_3dDevice.GetPrimary(), 56, 45) & 0xFFFFFF, 0u);
    // Moved again: the next present draws at the new place without further calls.
    window->Move(200, 100);
    ASSERT_EQ(g_3dDevice.ClearTarget(0xFF0000FF), 0);
    ASSERT_EQ(g_3dDevice.Present(true), 0);
    EXPECT_EQ(RawPixel(g_3dDevice.GetPrimary(), 200, 100) & 0xFFFFFF, 0x0000FFu);
    // Presenting also refreshes the stored screen rectangle, so callers that read it afterwards
    // see the new position.
    EXPECT_EQ(g_3dDevice.GetScreenRect().left, 200);
}

TEST_F(DeviceTest, PresentWaitsForTheVerticalBlankOnlyWhenAsked) {
    ASSERT_EQ(StartDevice(16, 16), 0);
    // The swap interval in force is the device context's: it stays current on this thread.
    // The offscreen driver shows no display: its swaps never wait.
    ASSERT_EQ(g_3dDevice.Present(true), 0);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    // Where there is a display.
    platform::d3d::SetVerticalSync(platform::d3d::VerticalSync::On);
    ASSERT_EQ(g_3dDevice.Present(true), 0);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    // The interval is set again on each change of the argument: it drops to 0 for a present that
    // does not wait and returns to 1 for the next one that does.
    ASSERT_EQ(g_3dDevice.Present(false), 0);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    ASSERT_EQ(g_3dDevice.Present(true), 0);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
}

TEST_F(DeviceTest, ClearsAndTheSystemMemoryCopy) {
    ASSERT_EQ(StartDevice(8, 8, DisplayFormat::R5G6B5), 0);
    ASSERT_EQ(g_3dDevice.ClearTarget(0xFFFF0000), 0);
    EXPECT_EQ(RawPixel(g_3dDevice.GetRenderTarget(), 7, 7), 0xF800u);
    // The order matters: red is saved, blue overwrites the target, and restoring brings red back.
    // Without the blue clear in between, a RestoreTarget that did nothing would pass too.
    g_3dDevice.SaveTarget();
    ASSERT_EQ(g_3dDevice.ClearTarget(0xFF0000FF), 0);
    EXPECT_EQ(RawPixel(g_3dDevice.GetRenderTarget(), 0, 0), 0x001Fu);
    g_3dDevice.RestoreTarget();
    EXPECT_EQ(RawPixel(g_3dDevice.GetRenderTarget(), 0, 0), 0xF800u);
    EXPECT_EQ(RawPixel(g_3dDevice.GetRenderTarget(), 4, 4), 0xF800u);
    EXPECT_EQ(g_3dDevice.RestoreSurfaces(), 0);
    // There is no result to check here; the call only has to get through in windowed mode.
    g_3dDevice.ShowGdiSurface();
}

// The pixel kind depends on the display format: 2 for 565, 3 for 555 and 4 for 32 bits. B5G6R5 is
// the odd case: it reports an error in a message box, yet a renderer of kind 2 is still returned.
TEST_F(DeviceTest, CreateRendererChoosesThePixelKindAndCopiesCaps) {
    struct {
        DisplayFormat format;
        int kind;
        const char* message;
    } cases[] = {
        {DisplayFormat::R5G6B5, 2, nullptr},
        {DisplayFormat::X1R5G5B5, 3, nullptr},
        {DisplayFormat::B5G6R5, 2, "BGR 565 MODE. NOT SUPPORTED"},
        {DisplayFormat::X8R8G8B8, 4, nullptr},
    };
    for (const auto& c : cases) {
        // Boxes from the round before would spoil the count, which must be exactly one or none for
        // each format.
        boxes.Clear();
        platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& d) {
            d.dwMaxTextureWidth = 512;
            d.dwMaxTextureHeight = 256;
        });
        ASSERT_EQ(StartDevice(256, 256, c.format), 0);
        // This setting has to be made before CreateRenderer, which fills in the mip flags checked
        // below.
        g_setup.trilinearFilter = 1;
        CRenderer* renderer = g_3dDevice.CreateRenderer();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer, g_renderer);
        EXPECT_EQ(renderer->GetPixelKind(), c.kind);
        EXPECT_EQ(renderer->GetWidth(), 256);
        EXPECT_EQ(renderer->GetDevice(), g_3dDevice.GetDevice());
        // The guard band reaches 640 pixels past the left and right edges and 480 past the bottom.
        // For a 256 x 256 target that gives -640, 896 and 736.
        EXPECT_EQ(renderer->GetGuardBandLeft(), -640.0f);
        EXPECT_EQ(renderer->GetGuardBandRight(), 256.0f + 640.0f);
        EXPECT_EQ(renderer->GetGuardBandBottom(), 256.0f + 480.0f);
        EXPECT_EQ(g_3dDevice.GetMaxTextureWidth(), 512u);
        EXPECT_EQ(g_3dDevice.GetMaxTextureHeight(), 256u);
        EXPECT_EQ(g_TwoStageAdd, 1);
        EXPECT_EQ(g_TextureMipFlags[0], 0x20000u);
        EXPECT_EQ(g_TextureMipFlags[1], 0x400008u);
        if (c.message != nullptr) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, c.message);
            EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        EXPECT_EQ(StopDevice(), 0);
    }
}

TEST_F(DeviceTest, MipFlagsAndTwoStageFlagFollowTheCaps) {
    platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& d) {
        // One blend stage is too few for the two-stage add, so that flag goes to 0. Without filter
        // bit 0x20 both mip flags become 0, even though trilinear filtering is switched on in the
        // settings.
        d.wMaxTextureBlendStages = 1;
        d.dpcTriCaps.dwTextureFilterCaps &= ~0x20u;
    });
    ASSERT_EQ(StartDevice(256, 256), 0);
    g_setup.trilinearFilter = 1;
    ASSERT_NE(g_3dDevice.CreateRenderer(), nullptr);
    EXPECT_EQ(g_TwoStageAdd, 0);
    EXPECT_EQ(g_TextureMipFlags[0], 0u);
    EXPECT_EQ(g_TextureMipFlags[1], 0u);
}

TEST_F(DeviceTest, TextureSizeRulesUnderFakeCaps) {
    struct {
        // Sides are rounded up to a power of two, then kept between minimum and maximum, and then
        // the shorter side is raised until the aspect limit holds; 0 means no limit. For 100 x 20
        // this gives 128 x 32, and a limit of 2 raises the height to 64. A width of 300 would
        // round to 512 but stops at the maximum of 256, and 1 x 0 rises to the minimum of 8 x 8.
        DWORD minSide, maxSide, aspect;
        DWORD width, height;
        DWORD expectedWidth, expectedHeight;
    } cases[] = {
        {8, 256, 8, 100, 20, 128, 32},     {8, 256, 2, 100, 20, 128, 64}, {1, 256, 0, 300, 200, 256, 256},
        {8, 256, 0, 1, 0, 8, 8},           {1, 2048, 0, 33, 1, 64, 1},    {1, 256, 4, 2, 256, 64, 256},
        {16, 1024, 0, 1000, 17, 1024, 32},
    };
    ASSERT_EQ(StartDevice(256, 256), 0);
    for (const auto& c : cases) {
        platform::d3d::SetCapsOverride([&c](D3DDEVICEDESC7& d) {
            d.dwMinTextureWidth = c.minSide;
            d.dwMinTextureHeight = c.minSide;
            d.dwMaxTextureWidth = c.maxSide;
            d.dwMaxTextureHeight = c.maxSide;
            d.dwMaxTextureAspectRatio = c.aspect;
        });
        // The texture limits are taken over when a renderer is created, so a changed override has
        // no effect on AdjustTextureSize until the renderer is made anew.
        g_3dDevice.DeleteRenderer(g_renderer);
        ASSERT_NE(g_3dDevice.CreateRenderer(), nullptr);
        DWORD w = c.width;
        DWORD h = c.height;
        g_3dDevice.AdjustTextureSize(&w, &h);
        EXPECT_EQ(w, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(h, c.expectedHeight) << c.width << " x " << c.height;
    }
}

TEST_F(DeviceTest, BackdropIsATextureWhenItFitsElseAScreenWallpaper) {
    platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& d) {
        d.dwMaxTextureWidth = 64;
        d.dwMaxTextureHeight = 64;
    });
    // The override comes first because CreateBackdrop compares the asked size with the limits that
    // were read along with the renderer.
    StartWithRenderer(256, 192);
    CSurface* fits = g_3dDevice.CreateBackdrop(64, 40);
    auto* texture = dynamic_cast<CTexture*>(fits);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPixelKind(), 0);
    EXPECT_EQ(texture->GetWidth(), 64);
    // One pixel more than the maximum width of 64 is enough to switch to the wallpaper, although
    // the height would still fit.
    CSurface* wide = g_3dDevice.CreateBackdrop(65, 40);
    ASSERT_NE(dynamic_cast<CSurfaceWallpaper*>(wide), nullptr);
    EXPECT_EQ(wide->GetWidth(), 256); // the screen's size, not the asked one
    EXPECT_EQ(wide->GetHeight(), 192);
    // The caller owns both backdrops. They go before the device does, since a surface left over
    // would keep DirectDraw referenced.
    delete fits;
    delete wide;
}

TEST(ConvertPalette, NearMagentaRecordsBecomeTheKeyColour) {
    // Each record is red, green, blue and a fourth byte that does not affect the result. 255, 0,
    // 255 and 254, 3, 254 both count as magenta, but a red of 253 does not and is converted
    // normally to 0xFC1F. Ordinary colours get the top bit set and 5 bits per channel: 8, 16, 24
    // become 1, 2, 3. The key colour 0x0421 has the top bit clear, so it cannot equal a converted
    // colour.
    const BYTE records[] = {255, 0, 255, 0,  254, 3,   254, 9,   253, 0,  255, 0,
                            0,   0, 0,   77, 255, 255, 255, 255, 8,   16, 24,  0};
    DWORD out[6] = {};
    ConvertPalette(out, records, 6);
    EXPECT_EQ(out[0], 0x0421u);
    EXPECT_EQ(out[1], 0x0421u);
    EXPECT_EQ(out[2], 0xFC1Fu);
    EXPECT_EQ(out[3], 0x8000u);
    EXPECT_EQ(out[4], 0xFFFFu);
    EXPECT_EQ(out[5], 0x8000u | (1u << 10) | (2u << 5) | 3u);
}

TEST(MakeProjectionMatrix, BuildsTheRowVectorPerspective) {
    float m[16];
    const float fov = 0.2617994f;
    ASSERT_EQ(MakeProjectionMatrix(m, fov, 0.75f, 10.0f, 1500.0f), 0);
    // The field of view is 15 degrees, so cot is about 7.596 and m[0] about 5.697. With q near
    // 1.00671, a point at z = 10 gets depth 10q - 10q = 0, and one at z = 1500 gets 1500 after the
    // transform, which is 1 once divided by w. The 1 in m[11] is what copies z into w.
    const float cot = std::cos(fov / 2) / std::sin(fov / 2);
    const float q = 1500.0f / 1490.0f;
    EXPECT_NEAR(m[0], 0.75f * cot, 1e-4);
    EXPECT_NEAR(m[5], cot, 1e-4);
    EXPECT_NEAR(m[10], q, 1e-6);
    EXPECT_EQ(m[11], 1.0f);
    EXPECT_NEAR(m[14], -q * 10.0f, 1e-5);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) {
        EXPECT_EQ(m[i], 0.0f) << i;
    }
    // Both refusals prevent a division by almost nothing: here the planes are just 0.005 apart,
    // and in the next call the sine of half the angle is about 0.005.
    EXPECT_EQ(MakeProjectionMatrix(m, fov, 1.0f, 10.0f, 10.005f), E_INVALIDARG);
    EXPECT_EQ(MakeProjectionMatrix(m, 0.01f, 1.0f, 10.0f, 100.0f), E_INVALIDARG);
}

} // namespace
