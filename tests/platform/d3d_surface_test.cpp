// DirectDraw surfaces: creation, locks, blits, fills, colour keys, device contexts,
// attachments and the primary surface.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "d3d_harness.h"
#include "platform/d3d/pixel_layout.h"

namespace {

using testsupport::D3DHarness;
using namespace platform::d3d;

// Drives DirectDraw surfaces through a harness that starts a device with a given target size and
// display format, and checks result codes and raw pixel values. Most tests build small
// system-memory surfaces, fill them with values in the surface's own format, blit between them or
// to the render target, and read single pixels back through a lock. Because a readback is itself a
// lock, a surface must be unlocked, and its device context released, before a pixel is read. Tests
// give up the references they obtain themselves, while the target, depth buffer and primary belong
// to the harness.
IDirectDrawSurface7* SystemSurface(IDirectDraw7* dd, DWORD width, DWORD height, const DDPIXELFORMAT* format = nullptr,
                                   bool keyed = false, DWORD key = 0) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    // Only fields named here count, so a call without a format leaves the choice to the display,
    // and a call without a key ignores ddckCKSrcBlt.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | (format ? DDSD_PIXELFORMAT : 0) | (keyed ? DDSD_CKSRCBLT : 0);
    desc.dwWidth = width;
    desc.dwHeight = height;
    if (format != nullptr) {
        desc.ddpfPixelFormat = *format;
    }
    // Equal low and high ends make the key a single colour instead of a range.
    desc.ddckCKSrcBlt = {key, key};
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* surface = nullptr;
    // A function that returns a value can't use ASSERT, so a failed creation is reported and null
    // goes back to the caller.
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return surface;
}

// The value is written as it stands in the surface's own format, so red is 0xF800 on a 16-bit
// surface. A null rectangle fills the whole surface. A failed ASSERT leaves only this helper, and
// the calling test goes on.
void Fill(IDirectDrawSurface7* surface, RECT* rect, DWORD raw) {
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = raw;
    ASSERT_EQ(surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
}

// Locks the whole surface, so it fails if a lock or device context is still out. The result is in
// the surface's own format, and expected values have to be written for that format.
DWORD Raw(IDirectDrawSurface7* surface, int x, int y) {
    DDSURFACEDESC2 desc = {};
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    PixelLayout layout = LayoutFromPixelFormat(desc.ddpfPixelFormat);
    DWORD bytes = InfoOf(layout).bytesPerPixel;
    // Rows are lPitch bytes apart, which may exceed width times pixel size. Pixel (2, 1) at two
    // bytes per pixel lies at lPitch + 4.
    DWORD raw = ReadRaw(static_cast<const std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes);
    surface->Unlock(nullptr);
    return raw;
}

TEST(D3DSurface, DescriptionsLocksAndTheirErrors) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8, DisplayFormat::R5G6B5));
    IDirectDrawSurface7* surface = SystemSurface(h.dd, 5, 3);
    DDSURFACEDESC2 desc = {};
    ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 5u);
    EXPECT_EQ(desc.dwHeight, 3u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u); // the display's format
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    // Five pixels of two bytes need 10 bytes, and a row may be padded beyond that.
    EXPECT_GE(desc.lPitch, 10);

    // Right and bottom are exclusive, so this covers columns 2 and 3 of rows 1 and 2.
    RECT r = {2, 1, 4, 3};
    DDSURFACEDESC2 locked = {};
    ASSERT_EQ(surface->Lock(&r, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    DDSURFACEDESC2 again = {};
    // One lock at a time: even a second lock by the same caller is refused until the first is
    // undone.
    EXPECT_EQ(surface->Lock(nullptr, &again, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    // The returned pointer is the corner of the locked rectangle, not of the surface, hence index
    // 0.
    static_cast<std::uint16_t*>(locked.lpSurface)[0] = 0x1234; // pixel (2, 1)
    ASSERT_EQ(surface->Unlock(&r), DD_OK);
    EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_EQ(Raw(surface, 2, 1), 0x1234u);
    // The left neighbour still being zero shows that the write hit the right column and that a new
    // surface starts cleared.
    EXPECT_EQ(Raw(surface, 1, 1), 0u);
    // Columns 4 and 5 of a surface whose last column is 4: one column too far is enough for a
    // refusal.
    RECT outside = {4, 0, 6, 1};
    EXPECT_EQ(surface->Lock(&outside, &locked, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
    surface->Release();

    DDSURFACEDESC2 bad = {};
    bad.dwSize = sizeof(bad);
    bad.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    bad.dwWidth = 4;
    bad.dwHeight = 4;
    bad.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    bad.ddpfPixelFormat.dwFlags = DDPF_RGB;
    bad.ddpfPixelFormat.dwRGBBitCount = 24;
    bad.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    IDirectDrawSurface7* none = nullptr;
    EXPECT_EQ(h.dd->CreateSurface(&bad, &none, nullptr), DDERR_INVALIDPIXELFORMAT);
    // Width, height and format still hold values, but without their flags they count as not given,
    // and the error changes accordingly.
    bad.dwFlags = DDSD_CAPS;
    EXPECT_EQ(h.dd->CreateSurface(&bad, &none, nullptr), DDERR_INVALIDPARAMS);
}

TEST(D3DSurface, BltStretchesFillsAndConvertsOnTheCpu) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8, DisplayFormat::R5G6B5));
    IDirectDrawSurface7* small = SystemSurface(h.dd, 2, 2);
    RECT left = {0, 0, 1, 2};
    RECT right = {1, 0, 2, 2};
    Fill(small, &left, 0xF800);
    Fill(small, &right, 0x001F);
    IDirectDrawSurface7* large = SystemSurface(h.dd, 4, 4);
    // Null rectangles mean both whole surfaces, so 2x2 becomes 4x4 and every source pixel covers a
    // 2x2 block. Columns 0 and 1 are red, 2 and 3 blue, with no blending at the border.
    ASSERT_EQ(large->Blt(nullptr, small, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Raw(large, 0, 0), 0xF800u);
    EXPECT_EQ(Raw(large, 1, 3), 0xF800u);
    EXPECT_EQ(Raw(large, 2, 0), 0x001Fu);
    EXPECT_EQ(Raw(large, 3, 3), 0x001Fu);
    // Into a 32-bit surface: converted through the channels.
    DDPIXELFORMAT argb = D3DHarness::Format(4);
    IDirectDrawSurface7* wide = SystemSurface(h.dd, 2, 2, &argb);
    ASSERT_EQ(wide->BltFast(0, 0, small, nullptr, DDBLTFAST_WAIT), DD_OK);
    // The five red bits are all set and widen to 0xFF. The source has no alpha, so the result is
    // opaque.
    EXPECT_EQ(Raw(wide, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Raw(wide, 1, 1), 0xFF0000FFu);
    // Rectangles outside a surface without clipper are refused.
    RECT outside = {3, 3, 5, 5};
    // The rectangle ends at 5 on a 4x4 surface. It is refused whole, not cut to the part that
    // fits.
    EXPECT_EQ(large->Blt(&outside, small, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    // BltFast takes its size from the source, so 2x2 pixels placed at (3, 3) also reach 5.
    EXPECT_EQ(large->BltFast(3, 3, small, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    small->Release();
    large->Release();
    wide->Release();
}

TEST(D3DSurface, SourceColourKeySkipsMatchingPixels) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8, DisplayFormat::R5G6B5));
    IDirectDrawSurface7* sprite = SystemSurface(h.dd, 2, 1, nullptr, true, 0xF81F);
    RECT first = {0, 0, 1, 1};
    // The whole sprite gets the key colour first, then its left pixel turns green. The other order
    // would wipe out the green.
    Fill(sprite, nullptr, 0xF81F);
    Fill(sprite, &first, 0x07E0);
    // On the CPU, into a system-memory surface.
    IDirectDrawSurface7* canvas = SystemSurface(h.dd, 2, 1);
    Fill(canvas, nullptr, 0x001F);
    // The key stored at creation applies only because the flag asks for it. The magenta pixel is
    // skipped and the canvas keeps its blue there.
    ASSERT_EQ(canvas->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Raw(canvas, 0, 0), 0x07E0u);
    EXPECT_EQ(Raw(canvas, 1, 0), 0x001Fu);
    // Without the key the same blit copies magenta too, which proves the skip above came from the
    // flag.
    ASSERT_EQ(canvas->BltFast(0, 0, sprite, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Raw(canvas, 1, 0), 0xF81Fu);
    // On the GPU, into the render target.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(h.target->BltFast(3, 3, sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    // Locking the target has to bring the GPU's result back to the CPU. The clear colour, opaque
    // blue, reads as 0x001F in this format.
    EXPECT_EQ(Raw(h.target, 3, 3), 0x07E0u);
    EXPECT_EQ(Raw(h.target, 4, 3), 0x001Fu);
    // A key given with the blit overrides the surface's own.
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.ddckSrcColorkey = {0x07E0, 0x07E0};
    RECT to = {0, 0, 2, 1};
    // The previous blit left magenta in pixel 1, so the canvas is made blue again before the next
    // check.
    Fill(canvas, nullptr, 0x001F);
    ASSERT_EQ(canvas->Blt(&to, sprite, nullptr, DDBLT_KEYSRCOVERRIDE | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(Raw(canvas, 0, 0), 0x001Fu); // the green pixel is keyed out
    EXPECT_EQ(Raw(canvas, 1, 0), 0xF81Fu); // magenta is not the key this time
    sprite->Release();
    canvas->Release();
}

TEST(D3DSurface, RenderTargetContentMovesBetweenCpuAndGpu) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    // Write some pixels on the CPU, then draw elsewhere on the GPU: both stay.
    DDSURFACEDESC2 desc = {};
    RECT r = {0, 0, 2, 1};
    ASSERT_EQ(h.target->Lock(&r, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    // The top byte is written as zero, yet the pixels read back below as opaque.
    static_cast<std::uint32_t*>(desc.lpSurface)[0] = 0x00123456;
    static_cast<std::uint32_t*>(desc.lpSurface)[1] = 0x00654321;
    h.target->Unlock(&r);
    // Drawing after the lock forces the CPU's pixels up to the GPU first. If that upload were
    // missed or came late, either the two written pixels or the quad would be lost.
    h.DrawQuad(4, 4, 8, 8, 0xFFFF0000);
    EXPECT_EQ(h.Pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(h.Pixel(1, 0), 0xFF654321u);
    EXPECT_EQ(h.Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(2, 2), 0xFF000000u);
    // Copy it out to system memory (read back) and back in (upload).
    IDirectDrawSurface7* copy = SystemSurface(h.dd, 8, 8);
    ASSERT_EQ(copy->Blt(nullptr, h.target, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Only the colour channels are compared; the top byte of the copy is left open.
    EXPECT_EQ(Raw(copy, 5, 5) & 0xFFFFFF, 0xFF0000u);
    // Everything turns white, so the colours checked next can only have come from the copy.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(h.target->Blt(nullptr, copy, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(h.Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(0, 0), 0xFF123456u);
    // Fills of a render target go to the GPU copy.
    RECT fill = {6, 0, 8, 2};
    Fill(h.target, &fill, 0x0000FF00);
    // (7, 1) is the last pixel inside the exclusive rectangle {6, 0, 8, 2}.
    EXPECT_EQ(h.Pixel(7, 1), 0xFF00FF00u);
    EXPECT_EQ(h.Pixel(5, 5), 0xFFFF0000u);
    copy->Release();
}

TEST(D3DSurface, DeviceContextsExposeTheLockedPixels) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8, DisplayFormat::R5G6B5));
    IDirectDrawSurface7* surface = SystemSurface(h.dd, 4, 2);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    SurfaceMemory memory;
    ASSERT_TRUE(GetSurfaceDcMemory(dc, &memory));
    EXPECT_EQ(memory.width, 4u);
    EXPECT_EQ(memory.height, 2u);
    EXPECT_EQ(memory.bitsPerPixel, 16u);
    EXPECT_EQ(memory.redMask, 0xF800u);
    // The pitch is in bytes and the pointer steps by two, so pitch / 2 moves down one row and 3
    // picks the column.
    static_cast<std::uint16_t*>(memory.bits)[memory.pitch / 2 + 3] = 0xABCD; // pixel (3, 1)
    DDSURFACEDESC2 desc = {};
    EXPECT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACEBUSY); // locked while the DC is out
    ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
    // Once released, the handle no longer leads to the pixels, and releasing it again is an error.
    EXPECT_FALSE(GetSurfaceDcMemory(dc, &memory));
    EXPECT_EQ(surface->ReleaseDC(dc), DDERR_INVALIDPARAMS);
    EXPECT_EQ(Raw(surface, 3, 1), 0xABCDu);
    surface->Release();
}

TEST(D3DSurface, AttachmentsOfFlipChainsTargetsAndMipChains) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    DDSCAPS2 caps = {DDSCAPS_ZBUFFER, 0, 0, 0};
    IDirectDrawSurface7* found = nullptr;
    ASSERT_EQ(h.target->GetAttachedSurface(&caps, &found), DD_OK);
    EXPECT_EQ(found, h.zbuffer);
    // GetAttachedSurface hands out a reference of its own, which the caller has to give back.
    found->Release();
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    EXPECT_EQ(h.target->GetAttachedSurface(&caps, &found), DDERR_NOTFOUND);
    // The variable still held the depth buffer's pointer, so null shows that a failed lookup
    // clears it.
    EXPECT_EQ(found, nullptr);

    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT;
    desc.dwWidth = 256;
    desc.dwHeight = 256;
    // Eight levels from 256 end at 2, one short of the full chain down to 1.
    desc.dwMipMapCount = 8;
    desc.ddpfPixelFormat = D3DHarness::Format(0);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    IDirectDrawSurface7* texture = nullptr;
    ASSERT_EQ(h.dd->CreateSurface(&desc, &texture, nullptr), DD_OK);
    ASSERT_EQ(texture->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwMipMapCount, 8u);
    std::vector<DWORD> widths;
    IDirectDrawSurface7* level = texture;
    // The loop releases each level it leaves, so the first one needs an extra reference to keep
    // the texture's own intact.
    level->AddRef();
    while (level != nullptr) {
        DDSURFACEDESC2 levelDesc = {};
        level->GetSurfaceDesc(&levelDesc);
        widths.push_back(levelDesc.dwWidth);
        DDSCAPS2 mip = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0};
        // Stays null at the last level, where nothing more is attached, and that ends the loop.
        IDirectDrawSurface7* next = nullptr;
        level->GetAttachedSurface(&mip, &next);
        level->Release();
        level = next;
    }
    EXPECT_EQ(widths, (std::vector<DWORD>{256, 128, 64, 32, 16, 8, 4, 2}));
    texture->Release();
}

TEST(D3DSurface, PresentingCopiesTheBackBufferOntoThePrimaryAtTheWindow) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    h.window->Move(100, 50);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(h.dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    clipper->SetHWnd(0, h.window->Handle());
    h.primary->SetClipper(clipper);
    // The test drops its reference at once; the blits below rely on the one the primary keeps.
    clipper->Release();
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    RECT client = {0, 0, 0, 0};
    POINT origin = {0, 0};
    ASSERT_TRUE(GetWindowClientRect(h.window->Handle(), &client));
    ASSERT_TRUE(WindowClientToScreen(h.window->Handle(), &origin));
    // The primary spans the desktop, so the client area is moved to screen coordinates before it
    // can serve as a destination.
    RECT screen = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    RECT viewport = {0, 0, 8, 8};
    ASSERT_EQ(h.primary->Blt(&screen, h.target, &viewport, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(h.PixelOf(h.primary, origin.x + 3, origin.y + 3), 0xFF00FF00u);
    // One pixel left of the client area is still black, so the copy did not spill over.
    EXPECT_EQ(h.PixelOf(h.primary, origin.x - 1, origin.y), 0xFF000000u);
    // With the clipper, a window partly off the desktop is clipped, not refused.
    DDSURFACEDESC2 desc = {};
    h.primary->GetSurfaceDesc(&desc);
    LONG right = static_cast<LONG>(desc.dwWidth);
    // Eight pixels wide with four beyond the right edge, so columns right - 4 to right - 1 should
    // still be drawn.
    RECT partly = {right - 4, 0, right + 4, 8};
    EXPECT_EQ(h.primary->Blt(&partly, h.target, &viewport, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(h.PixelOf(h.primary, right - 1, 0), 0xFF00FF00u);
}

// Waiting for the vertical blank makes the next swap of the window wait for it where the
// display has one; the offscreen driver has none, so there it changes nothing.
TEST(D3DSurface, WaitingForTheVerticalBlankSyncsTheNextSwap) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    POINT origin = {0, 0};
    ASSERT_TRUE(WindowClientToScreen(h.window->Handle(), &origin));
    RECT screen = {origin.x, origin.y, origin.x + 8, origin.y + 8};
    RECT viewport = {0, 0, 8, 8};
    // Presents one frame, asking for the vertical blank first if told to. The swap interval is
    // read after each call to see what that swap used.
    auto show = [&](bool wait) {
        if (wait) {
            ASSERT_EQ(h.dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
        }
        ASSERT_EQ(h.primary->Blt(&screen, h.target, &viewport, DDBLT_WAIT, nullptr), DD_OK);
    };
    ASSERT_EQ(GetVerticalSync(), VerticalSync::Auto);
    show(true);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);

    SetVerticalSync(VerticalSync::On);
    show(true);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    // The wait has to be requested again for each swap; the next call shows that it does not carry
    // over.
    show(true);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    show(false); // a swap nobody asked to wait does not
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    // A call without the block-begin flag succeeds but does not make the next swap wait.
    ASSERT_EQ(h.dd->WaitForVerticalBlank(0, nullptr), DD_OK);
    show(false);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    // With the setting off, even a requested wait leaves the interval at zero.
    SetVerticalSync(VerticalSync::Off);
    show(true);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}

} // namespace
