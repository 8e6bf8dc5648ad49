/*
 * Sets up a DirectDraw 7 and Direct3D 7 device on a test window, draws screen-space quads with it
 * and reads pixels back as ARGB words. Start has to succeed first, because the drawing, texture
 * and read-back methods use dd, device and target without checking them. Colours go in through
 * MakeTexture, which packs ARGB into a surface's raw format, or through a quad's diffuse value,
 * and come out through PixelOf, which unpacks them again. The harness owns the objects in its
 * members and releases them on destruction, while a texture from MakeTexture belongs to the
 * caller.
 */
#include "d3d_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/d3d/pixel_layout.h"

namespace testsupport {

using namespace platform::d3d;

// Start can stop halfway, so each pointer is tested before its release. The device goes first and
// dd last, the reverse of how they depend on each other. The window member is destroyed after this
// body, so it still exists while ResetLayer runs.
D3DHarness::~D3DHarness() {
    if (device != nullptr) {
        device->Release();
    }
    if (zbuffer != nullptr) {
        zbuffer->Release();
    }
    if (target != nullptr) {
        target->Release();
    }
    if (primary != nullptr) {
        primary->Release();
    }
    if (d3d != nullptr) {
        d3d->Release();
    }
    if (dd != nullptr) {
        dd->Release();
    }
    ResetLayer();
}

// Stops at the first step that fails, reports it and leaves what was already created in the
// members for the destructor. Call it once per harness, since it overwrites the pointers.
bool D3DHarness::Start(int w, int h, DisplayFormat format, bool withZ) {
    width = w;
    height = h;
    // Comes before any surface exists: the primary and the target name no pixel format of their
    // own and so take that of the display.
    SetDesktopFormat(format);
    window = DeviceWindow::Create(w, h);
    if (window == nullptr) {
        ADD_FAILURE() << "no window";
        return false;
    }
    void* object = nullptr;
    if (FAILED(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr))) {
        ADD_FAILURE() << "DirectDrawCreateEx";
        return false;
    }
    dd = static_cast<IDirectDraw7*>(object);
    if (FAILED(dd->SetCooperativeLevel(window->Handle(), DDSCL_NORMAL))) {
        ADD_FAILURE() << "SetCooperativeLevel";
        return false;
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(dd->CreateSurface(&desc, &primary, nullptr))) {
        ADD_FAILURE() << "primary";
        return false;
    }
    desc = {};
    desc.dwSize = sizeof(desc);
    // Without DDSD_PIXELFORMAT the target follows the display format, which is how a 16-bit format
    // passed to Start yields a 16-bit target.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    if (FAILED(dd->CreateSurface(&desc, &target, nullptr))) {
        ADD_FAILURE() << "back buffer";
        return false;
    }
    if (FAILED(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)))) {
        ADD_FAILURE() << "Direct3D";
        return false;
    }
    if (withZ) {
        desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = static_cast<DWORD>(w);
        desc.dwHeight = static_cast<DWORD>(h);
        desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
        FillPixelFormat(PixelLayout::Depth24, &desc.ddpfPixelFormat);
        // The z-buffer has the target's size and is attached before CreateDevice, because the
        // device takes its depth buffer from the target it is created on.
        if (FAILED(dd->CreateSurface(&desc, &zbuffer, nullptr)) || FAILED(target->AddAttachedSurface(zbuffer))) {
            ADD_FAILURE() << "z-buffer";
            return false;
        }
    }
    if (FAILED(d3d->CreateDevice(IID_IDirect3DHALDevice, target, &device))) {
        ADD_FAILURE() << "CreateDevice";
        return false;
    }
    PlainStates();
    return true;
}

// Stage 0 multiplies texture by diffuse and stage 1 ends the chain. Address modes, filters, blend
// factors, the depth function and the viewport are not touched here.
void D3DHarness::PlainStates() {
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_FOGENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
}

// The old contents are not copied, so clear after the call. No z-buffer is attached to the new
// surface.
void D3DHarness::UseAlphaTarget() {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE;
    FillPixelFormat(PixelLayout::A8R8G8B8, &desc.ddpfPixelFormat);
    IDirectDrawSurface7* surface = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    ASSERT_EQ(device->SetRenderTarget(surface, 0), D3D_OK);
    // Released only after the device has switched to the new surface; the member then takes over
    // the new reference.
    target->Release();
    target = surface;
}

std::uint32_t D3DHarness::PixelOf(IDirectDrawSurface7* surface, int x, int y) {
    DDSURFACEDESC2 desc = {};
    // Locking a 1 x 1 rectangle makes lpSurface point at the wanted pixel itself, so no pitch
    // arithmetic is needed. The point must lie inside the surface.
    RECT r = {x, y, x + 1, y + 1};
    if (FAILED(surface->Lock(&r, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) {
        ADD_FAILURE() << "lock for reading";
        return 0;
    }
    PixelLayout layout = LayoutFromPixelFormat(desc.ddpfPixelFormat);
    // Read before Unlock, as the pointer is valid only while the surface is locked.
    std::uint32_t raw = ReadRaw(static_cast<const std::uint8_t*>(desc.lpSurface), InfoOf(layout).bytesPerPixel);
    surface->Unlock(&r);
    return RawToArgb(layout, raw);
}

std::uint32_t D3DHarness::Pixel(int x, int y) { return PixelOf(target, x, y); }

void D3DHarness::Quad(float x0, float y0, float x1, float y1, std::uint32_t diffuse, float u0, float v0, float u1,
                      float v1, float z, float rhw, std::uint32_t specular) {
    // Strip order is top-left, top-right, bottom-left, bottom-right; the culling test relies on
    // this winding.
    TlVertex v[4] = {
        {x0, y0, z, rhw, diffuse, specular, u0, v0},
        {x1, y0, z, rhw, diffuse, specular, u1, v0},
        {x0, y1, z, rhw, diffuse, specular, u0, v1},
        {x1, y1, z, rhw, diffuse, specular, u1, v1},
    };
    // EXPECT rather than ASSERT lets the caller go on to its EndScene after a failed draw. The
    // caller must already have begun the scene.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX1, v, 4, 0), D3D_OK);
}

void D3DHarness::DrawQuad(float x0, float y0, float x1, float y1, std::uint32_t diffuse, float u0, float v0, float u1,
                          float v1) {
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Takes Quad's defaults: z 0.5, rhw 1 and specular 0xFF000000, whose full alpha means no fog.
    Quad(x0, y0, x1, y1, diffuse, u0, v0, u1, v1);
    ASSERT_EQ(device->EndScene(), D3D_OK);
}

DDPIXELFORMAT D3DHarness::Format(int kind) {
    DDPIXELFORMAT format;
    switch (kind) {
    case 0: FillPixelFormat(PixelLayout::A1R5G5B5, &format); break;
    case 1: FillPixelFormat(PixelLayout::A4R4G4B4, &format); break;
    case 2: FillPixelFormat(PixelLayout::R5G6B5, &format); break;
    // Any kind other than 0, 1 or 2 ends here, so both 3 and 4 give A8R8G8B8.
    default: FillPixelFormat(PixelLayout::A8R8G8B8, &format); break;
    }
    return format;
}

// The words in argb are row by row from the top and there must be at least w * h of them. The
// caller releases the result, which is null if creation failed.
IDirectDrawSurface7* D3DHarness::MakeTexture(int w, int h, const DDPIXELFORMAT& format,
                                             const std::vector<std::uint32_t>& argb, bool keyed,
                                             std::uint32_t keyValue) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (keyed ? DDSD_CKSRCBLT : 0);
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    desc.ddpfPixelFormat = format;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    // The key is compared in the texture's own raw format, not as ARGB: magenta in 5-6-5 is
    // 0xF81F. The field counts only when DDSD_CKSRCBLT is set above.
    desc.ddckCKSrcBlt = {keyValue, keyValue};
    IDirectDrawSurface7* texture = nullptr;
    if (FAILED(dd->CreateSurface(&desc, &texture, nullptr))) {
        ADD_FAILURE() << "texture";
        return nullptr;
    }
    PixelLayout layout = LayoutFromPixelFormat(format);
    DWORD bytes = InfoOf(layout).bytesPerPixel;
    DDSURFACEDESC2 locked = {};
    EXPECT_EQ(texture->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    for (int y = 0; y < h; ++y) {
        // Rows are lPitch bytes apart, which can be more than w * bytes, whereas argb is packed:
        // with w = 2, the texel at x 0, y 1 is argb[2].
        auto* row = static_cast<std::uint8_t*>(locked.lpSurface) + y * locked.lPitch;
        for (int x = 0; x < w; ++x) {
            WriteRaw(row + x * bytes, bytes, ArgbToRaw(layout, argb[static_cast<std::size_t>(y * w + x)]));
        }
    }
    texture->Unlock(nullptr);
    return texture;
}

// Alpha is compared like the colours, and each channel has to pass alone: with tolerance 2,
// 0xFF800000 matches 0xFF7E0000 but not 0xFF7D0000.
bool ColorNear(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF);
        int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace testsupport
