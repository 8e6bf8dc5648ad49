/*
 * Brings up DirectDraw 7 and Direct3D 7 for a window and owns the surfaces drawn to. Init creates
 * DirectDraw, the colour buffers, the device and the z-buffer in that order, since each step uses
 * what earlier ones stored in the members; a failure on the way ends in Shutdown. CreateRenderer
 * needs the finished device: it reads the colour masks and the card's texture limits, on which
 * texture sizing and backdrops then depend. Drawing goes to the render target, and Present copies
 * the back buffer to the primary surface.
 */
#include "graphics/3d_device.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "app/setup_settings.h"
#include "foundation/error_msg.h"
#include "graphics/renderer.h"
#include "graphics/surface.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/d3d/d3d_window.h"

STexelOffset g_TexelOffset = {0.5f, 0.5f};
BYTE g_TwoStageAdd = 1;
// The first entry holds surface description flags, the second surface caps. Both 0 means textures
// without mip levels.
DWORD g_TextureMipFlags[2] = {0, 0};
DWORD g_PaletteKeyColor = 0x0421;

C3dDevice g_3dDevice;

namespace {

constexpr DWORD kLinearMipLinear = 0x20;
constexpr DWORD kTextureOpModulateAlphaAddColor = 0x20000;

template <class T> void ReleaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Shift: zero bits below the lowest set bit; loss: 8 minus the span of the mask.
void ChannelOf(DWORD mask, int* shift, int* loss) {
    // An absent channel gets loss 8, so shifting an 8-bit value right by it leaves nothing. For a
    // present one, 0x07E0 has its lowest bit at 5 and its highest at 10, which gives shift 5 and
    // loss 8 - 6 = 2.
    if (mask == 0) {
        *shift = 0;
        *loss = 8;
        return;
    }
    int low = std::countr_zero(mask);
    int high = 31 - std::countl_zero(mask);
    *shift = low;
    *loss = 8 - (high - low + 1);
}

// Running out of video memory is passed on as it is, so a caller can tell it from other failures,
// which take the code of the failed step.
HRESULT FailureOr(HRESULT hr, HRESULT code) { return hr == DDERR_OUTOFVIDEOMEMORY ? hr : code; }

struct ZFormatSearch {
    DDPIXELFORMAT* format;
    DWORD wantedFlags;
};

HRESULT ChooseZBufferFormat(DDPIXELFORMAT* offered, void* context) {
    auto* search = static_cast<ZFormatSearch*>(context);
    // The flags must match exactly, so a stencil format is not taken when only depth was asked
    // for. Each match overwrites the one before and a 16-bit match ends the search: offered 24, 16
    // and 32 bits, it settles on 16. Without a 16-bit match, the last one stays.
    if (offered->dwFlags == search->wantedFlags) {
        *search->format = *offered;
        if (offered->dwZBufferBitDepth == 16) {
            return D3DENUMRET_CANCEL;
        }
    }
    return D3DENUMRET_OK;
}

} // namespace

C3dDevice::C3dDevice() { Reset(); }

// Clears the members without releasing anything, so it is only fit for a device that holds no
// objects; Shutdown is what lets go of them.
void C3dDevice::Reset() {
    m_window = nullptr;
    m_width = 0;
    m_height = 0;
    m_screenRect = {};
    m_viewportRect = {};
    m_primary = nullptr;
    m_backBuffer = nullptr;
    m_renderTarget = nullptr;
    m_zBuffer = nullptr;
    m_directDraw = nullptr;
    m_direct3D = nullptr;
    m_device = nullptr;
    m_deviceDesc = {};
    m_resourceMemory = 0;
    m_zBufferFormat = {};
    m_primaryDesc = {};
    m_fullScreen = 0;
    m_systemCopy = nullptr;
    m_redShift = m_greenShift = m_blueShift = m_alphaShift = 0;
    m_redLoss = m_greenLoss = m_blueLoss = m_alphaLoss = 8;
    m_bitsPerPixel = 0;
    m_redMask = m_greenMask = m_blueMask = m_alphaMask = 0;
    m_minTextureWidth = m_minTextureHeight = 0;
    m_maxTextureWidth = m_maxTextureHeight = 0;
    m_maxAspectRatio = 0;
}

HRESULT C3dDevice::Init(HWND window, const GUID* driverGuid, const GUID* deviceGuid, const DDSURFACEDESC2* mode,
                        DWORD flags) {
    m_window = window;
    if (window == nullptr || deviceGuid == nullptr || ((flags & kDeviceFullScreen) && mode == nullptr)) {
        return E_INVALIDARG;
    }
    // In full screen the window is taken over by the display mode (SetDisplayMode).
    m_fullScreen = static_cast<int>(flags & kDeviceFullScreen);
    HRESULT hr = CreateObjects(driverGuid, *deviceGuid, mode, flags);
    if (FAILED(hr)) {
        // Shutdown copes with a half-built device, since it tests each pointer, so one call cleans
        // up after a failure at any step.
        Shutdown();
        return hr == E_FAIL ? kDeviceFailed : hr;
    }
    if (m_device != nullptr) {
        SetFixedStates();
    }
    return hr;
}

void C3dDevice::SetFixedStates() {
    IDirect3DDevice7* d = m_device;
    d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    d->SetRenderState(D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE);
    d->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // With the comparison above, a pixel passes the alpha test from alpha 240 upwards. The test
    // itself is not switched on here.
    d->SetRenderState(D3DRENDERSTATE_ALPHAREF, 240);
    d->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, TRUE);
    d->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    d->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);

    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    // Stage 0 multiplies the texture by the vertex diffuse colour, for colour and alpha alike.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Stage 1 adds its texture's colour to the stage 0 result multiplied by the texture's alpha.
    // Alpha itself passes through from stage 0.
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR);
    d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    d->SetTextureStageState(1, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    d->SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    // D3DTSS_ADDRESS sets both directions at once, so stage 0 ends up clamped in U and V, whatever
    // ADDRESSV was given before.
    d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    d->SetTextureStageState(1, D3DTSS_ADDRESS, D3DTADDRESS_BORDER);
    // Opaque black is the neutral border for the stage 1 operation: outside the texture the result
    // is 0 + 1 * current, so the stage 0 colour stays unchanged.
    d->SetTextureStageState(1, D3DTSS_BORDERCOLOR, 0xFF000000);
}

HRESULT C3dDevice::CreateObjects(const GUID* driverGuid, const GUID& deviceGuid, const DDSURFACEDESC2* mode,
                                 DWORD flags) {
    // The z-buffer must lie where the device can reach it: in video memory for the two hardware
    // devices, in system memory for the software ones.
    m_resourceMemory = (deviceGuid == IID_IDirect3DHALDevice || deviceGuid == IID_IDirect3DTnLHalDevice)
                           ? DDSCAPS_VIDEOMEMORY
                           : DDSCAPS_SYSTEMMEMORY;
    HRESULT hr = CreateDirectDraw(driverGuid, flags);
    if (SUCCEEDED(hr)) {
        hr = CreateBuffers(mode, flags);
    }
    if (SUCCEEDED(hr)) {
        hr = CreateDirect3D(deviceGuid, flags);
    }
    if (SUCCEEDED(hr)) {
        hr = CreateZBuffer();
    }
    return FAILED(hr) ? hr : 0;
}

HRESULT C3dDevice::CreateDirectDraw(const GUID* driverGuid, DWORD flags) {
    void* object = nullptr;
    if (FAILED(DirectDrawCreateEx(driverGuid, &object, IID_IDirectDraw7, nullptr))) {
        return kDeviceNoDirectDraw;
    }
    m_directDraw = static_cast<IDirectDraw7*>(object);
    // Full screen needs exclusive access, without which SetDisplayMode in the next step would be
    // refused.
    DWORD level = m_fullScreen ? (DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE) : DDSCL_NORMAL;
    // Unless the caller wants the floating-point unit left alone, DirectDraw may assume it stays
    // set up for Direct3D, which saves switching its state back and forth.
    if ((flags & kDeviceKeepFpu) == 0) {
        level |= DDSCL_FPUSETUP;
    }
    level |= DDSCL_MULTITHREADED;
    if (FAILED(m_directDraw->SetCooperativeLevel(m_window, level))) {
        return kDeviceNoCooperativeLevel;
    }
    return 0;
}

HRESULT C3dDevice::AttachClipper() {
    IDirectDrawClipper* clipper = nullptr;
    if (FAILED(m_directDraw->CreateClipper(0, &clipper, nullptr))) {
        return kDeviceNoClipper;
    }
    clipper->SetHWnd(0, m_window);
    m_primary->SetClipper(clipper);
    // The primary surface holds its own reference to the clipper, so the local one is given up and
    // the clipper goes away with the surface. It keeps blits inside the visible part of the
    // window.
    clipper->Release();
    return 0;
}

HRESULT C3dDevice::CreateBuffers(const DDSURFACEDESC2* mode, DWORD flags) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    HRESULT hr;
    if (m_fullScreen) {
        m_viewportRect = {0, 0, static_cast<LONG>(mode->dwWidth), static_cast<LONG>(mode->dwHeight)};
        m_screenRect = m_viewportRect;
        m_width = static_cast<int>(mode->dwWidth);
        m_height = static_cast<int>(mode->dwHeight);
        DWORD bits = mode->ddpfPixelFormat.dwRGBBitCount;
        // Only 320 x 200 in 8 bits has two variants, and the flag asks for the standard VGA one.
        DWORD vga = (m_width == 320 && m_height == 200 && bits == 8) ? DDSDM_STANDARDVGAMODE : 0;
        if (FAILED(m_directDraw->SetDisplayMode(mode->dwWidth, mode->dwHeight, bits, mode->dwRefreshRate, vga))) {
            return kDeviceNoDisplayMode;
        }
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
        // In full screen the back buffer is created together with the primary as a flipping chain
        // and then fetched from it as an attached surface.
        if (flags & kDeviceBackBuffer) {
            desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
            desc.dwBackBufferCount = 1;
            desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        }
        hr = m_directDraw->CreateSurface(&desc, &m_primary, nullptr);
        if (FAILED(hr)) {
            return FailureOr(hr, kDeviceNoPrimary);
        }
        if (flags & kDeviceBackBuffer) {
            DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
            hr = m_primary->GetAttachedSurface(&caps, &m_backBuffer);
            if (FAILED(hr)) {
                return FailureOr(hr, kDeviceNoBackBuffer);
            }
        }
        hr = AttachClipper();
        if (FAILED(hr)) {
            return hr;
        }
    } else {
        platform::d3d::GetWindowClientRect(m_window, &m_viewportRect);
        // A client rectangle starts at 0,0, so its right and bottom edges are the width and
        // height.
        m_width = m_viewportRect.right;
        m_height = m_viewportRect.bottom;
        RefreshScreenRect();
        desc.dwFlags = DDSD_CAPS;
        // Only the surface that is rendered to needs the 3D capability. With a back buffer that is
        // not the primary.
        desc.ddsCaps.dwCaps =
            (flags & kDeviceBackBuffer) ? DDSCAPS_PRIMARYSURFACE : (DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE);
        hr = m_directDraw->CreateSurface(&desc, &m_primary, nullptr);
        if (FAILED(hr)) {
            return FailureOr(hr, kDeviceNoPrimary);
        }
        hr = AttachClipper();
        if (FAILED(hr)) {
            return hr;
        }
        if (flags & kDeviceBackBuffer) {
            // A window cannot flip the desktop surface, so the back buffer is a separate surface
            // of the client size, which Present copies over.
            DDSURFACEDESC2 back = {};
            back.dwSize = sizeof(back);
            back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
            back.dwWidth = static_cast<DWORD>(m_width);
            back.dwHeight = static_cast<DWORD>(m_height);
            back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
            hr = m_directDraw->CreateSurface(&back, &m_backBuffer, nullptr);
            if (FAILED(hr)) {
                return FailureOr(hr, kDeviceNoBackBuffer);
            }
        } else {
            // Without a back buffer, drawing goes straight to the desktop surface, so the
            // rectangle has to be in screen coordinates.
            m_viewportRect = m_screenRect;
        }
    }
    ReadChannels();
    m_renderTarget = m_backBuffer != nullptr ? m_backBuffer : m_primary;
    // The render target is a second pointer to one of the two surfaces. Its own reference lets
    // Shutdown release it separately.
    m_renderTarget->AddRef();

    // A system memory copy of the same size, used by SaveTarget and RestoreTarget.
    DDSURFACEDESC2 copy = {};
    copy.dwSize = sizeof(copy);
    copy.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    copy.dwWidth = static_cast<DWORD>(m_width);
    copy.dwHeight = static_cast<DWORD>(m_height);
    copy.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (FAILED(m_directDraw->CreateSurface(&copy, &m_systemCopy, nullptr))) {
        return E_OUTOFMEMORY;
    }
    return 0;
}

void C3dDevice::ReadChannels() {
    m_primaryDesc = {};
    m_primaryDesc.dwSize = sizeof(m_primaryDesc);
    m_primary->GetSurfaceDesc(&m_primaryDesc);
    const DDPIXELFORMAT& f = m_primaryDesc.ddpfPixelFormat;
    m_bitsPerPixel = static_cast<int>(f.dwRGBBitCount);
    m_redMask = f.dwRBitMask;
    m_greenMask = f.dwGBitMask;
    m_blueMask = f.dwBBitMask;
    m_alphaMask = f.dwRGBAlphaBitMask;
    ChannelOf(m_redMask, &m_redShift, &m_redLoss);
    ChannelOf(m_greenMask, &m_greenShift, &m_greenLoss);
    ChannelOf(m_blueMask, &m_blueShift, &m_blueLoss);
    ChannelOf(m_alphaMask, &m_alphaShift, &m_alphaLoss);
}

HRESULT C3dDevice::CreateDirect3D(const GUID& deviceGuid, DWORD flags) {
    if (FAILED(m_directDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&m_direct3D)))) {
        return kDeviceNoDirect3D;
    }
    if (FAILED(m_direct3D->CreateDevice(deviceGuid, m_renderTarget, &m_device))) {
        return kDeviceNoDevice;
    }
    D3DVIEWPORT7 viewport = {0, 0, static_cast<DWORD>(m_width), static_cast<DWORD>(m_height), 0.0f, 1.0f};
    if (FAILED(m_device->SetViewport(&viewport))) {
        return kDeviceNoViewport;
    }
    // The cleared dwSize doubles as the "found" mark: it becomes nonzero only when the callback
    // copies a format, so the check after the enumeration catches a card with no match.
    m_zBufferFormat = {};
    ZFormatSearch search = {&m_zBufferFormat, DDPF_ZBUFFER | ((flags & kDeviceStencil) ? DDPF_STENCILBUFFER : 0)};
    m_direct3D->EnumZBufferFormats(deviceGuid, ChooseZBufferFormat, &search);
    if (m_zBufferFormat.dwSize != sizeof(DDPIXELFORMAT)) {
        return kDeviceNoZBuffer;
    }
    return 0;
}

HRESULT C3dDevice::CreateZBuffer() {
    m_deviceDesc = {};
    m_device->GetCaps(&m_deviceDesc);
    // Such hardware removes hidden surfaces without a z-buffer. Success is returned with m_zBuffer
    // left null.
    if (m_deviceDesc.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR) {
        return 0;
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(m_width);
    desc.dwHeight = static_cast<DWORD>(m_height);
    desc.ddpfPixelFormat = m_zBufferFormat;
    desc.ddsCaps.dwCaps = m_resourceMemory | DDSCAPS_ZBUFFER;
    HRESULT hr = m_directDraw->CreateSurface(&desc, &m_zBuffer, nullptr);
    if (FAILED(hr)) {
        return FailureOr(hr, kDeviceNoZBuffer);
    }
    // The z-buffer is attached after the device was created, so the render target is set again to
    // make the device take notice of it.
    if (FAILED(m_renderTarget->AddAttachedSurface(m_zBuffer)) || FAILED(m_device->SetRenderTarget(m_renderTarget, 0))) {
        return kDeviceNoZBuffer;
    }
    return 0;
}

HRESULT C3dDevice::Shutdown() {
    if (m_device != nullptr) {
        // Releases until the count is 0, so the device is gone before its surfaces even if other
        // references to it remain.
        while (m_device->Release() > 0) {
        }
        m_device = nullptr;
    }
    if (!m_fullScreen) {
        ReleaseAndClear(m_backBuffer);
    }
    m_backBuffer = nullptr;
    ReleaseAndClear(m_zBuffer);
    ReleaseAndClear(m_renderTarget);
    ReleaseAndClear(m_primary);
    ReleaseAndClear(m_direct3D);
    ReleaseAndClear(m_systemCopy);
    HRESULT result = 0;
    if (m_directDraw != nullptr) {
        // Exclusive mode is given up while the DirectDraw object still exists.
        m_directDraw->SetCooperativeLevel(m_window, DDSCL_NORMAL);
        // A count above 0 means some object still holds DirectDraw. The pointer is dropped all the
        // same, and only the return code tells.
        if (m_directDraw->Release() > 0) {
            result = kDeviceStillReferenced;
        }
        m_directDraw = nullptr;
    }
    return result;
}

CRenderer* C3dDevice::CreateRenderer() {
    int kind;
    // The red mask separates the 16-bit layouts: 0xF800 is red in the top five bits of 5-6-5,
    // 0x7C00 is red in 5-5-5. A 32-bit mode has a red mask matching none of these and is
    // recognised by its depth.
    if (m_redMask == 0xF800) {
        kind = 2;
    } else if (m_redMask == 0x7C00) {
        kind = 3;
    } else if (m_redMask == 0x001F) {
        kind = 2;
        ErrorMsg("BGR 565 MODE. NOT SUPPORTED", MB_OK);
    } else if (m_bitsPerPixel == 32) {
        kind = 4;
    } else {
        kind = -1;
        ErrorMsg("NOT SUPPORTED MODE", MB_OK);
    }
    D3DDEVICEDESC7 desc = {};
    if (m_device != nullptr && SUCCEEDED(m_device->GetCaps(&desc))) {
        // Stored before UpdateMipmapSetting runs, because that method reads the filter caps from
        // here.
        m_deviceDesc = desc;
        m_minTextureWidth = desc.dwMinTextureWidth;
        m_minTextureHeight = desc.dwMinTextureHeight;
        m_maxTextureWidth = desc.dwMaxTextureWidth;
        m_maxTextureHeight = desc.dwMaxTextureHeight;
        m_maxAspectRatio = desc.dwMaxTextureAspectRatio;
        g_TwoStageAdd =
            (desc.wMaxTextureBlendStages >= 2 && (desc.dwTextureOpCaps & kTextureOpModulateAlphaAddColor)) ? 1 : 0;
        UpdateMipmapSetting();
    }
    auto* renderer = new CRenderer();
    renderer->SetPixelKind(kind);
    renderer->SetDevice(m_device);
    renderer->SetScreenSize(m_width, m_height);
    // The guard band reaches 640 beyond the screen on the left and right and 480 above and below:
    // a 800 x 600 screen gets -640 to 1440 and -480 to 1080.
    renderer->SetGuardBand(-640.0f, static_cast<float>(m_width + 640), -480.0f, static_cast<float>(m_height + 480));
    g_renderer = renderer;
    CalibrateTexelOffset();
    return renderer;
}

void C3dDevice::DeleteRenderer(CRenderer* renderer) {
    // Deleting a renderer that is not the current one leaves the global pointer alone.
    if (renderer == g_renderer) {
        g_renderer = nullptr;
    }
    delete renderer;
}

void C3dDevice::UpdateMipmapSetting() {
    // Mip levels need both the user's setting and a card that filters between them. The new flags
    // affect only surfaces created from them later.
    if (g_setup.trilinearFilter != 0 && (m_deviceDesc.dpcTriCaps.dwTextureFilterCaps & kLinearMipLinear)) {
        g_TextureMipFlags[0] = DDSD_MIPMAPCOUNT;
        g_TextureMipFlags[1] = DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    } else {
        g_TextureMipFlags[0] = 0;
        g_TextureMipFlags[1] = 0;
    }
}

bool C3dDevice::RefreshScreenRect() {
    RECT client = {};
    if (!platform::d3d::GetWindowClientRect(m_window, &client)) {
        return false;
    }
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    platform::d3d::WindowClientToScreen(m_window, &topLeft);
    platform::d3d::WindowClientToScreen(m_window, &bottomRight);
    // The client corners are converted to desktop positions. If the client rectangle cannot be
    // read, the last known one is kept.
    m_screenRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return true;
}

HRESULT C3dDevice::Present(bool waitForVerticalBlank) {
    if (m_primary == nullptr) {
        return kDeviceNoPrimarySurface;
    }
    // Without a back buffer the picture is already on the primary, so there is nothing to copy and
    // only a lost surface is reported.
    if (m_backBuffer == nullptr) {
        return m_primary->IsLost();
    }
    // The window may have moved since the last frame, so the target position is read anew each
    // time.
    RefreshScreenRect();
    if (waitForVerticalBlank) {
        m_directDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        if (m_fullScreen) {
            return m_primary->Blt(nullptr, m_backBuffer, nullptr, DDBLT_WAIT, nullptr);
        }
    }
    return m_primary->Blt(&m_screenRect, m_backBuffer, &m_viewportRect, DDBLT_WAIT, nullptr);
}

HRESULT C3dDevice::ClearTarget(DWORD color) {
    if (m_device == nullptr) {
        return E_FAIL;
    }
    D3DRECT rect = {0, 0, m_width, m_height};
    // Depth 1.0 is the far end of the viewport range, so with the LESSEQUAL test anything drawn
    // next within the range passes.
    return m_device->Clear(1, &rect, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0);
}

void C3dDevice::SaveTarget() {
    if (m_systemCopy != nullptr && m_renderTarget != nullptr) {
        // The asynchronous copy is tried first. It can be refused, for instance while the blitter
        // is busy, and the second try then waits.
        if (FAILED(m_systemCopy->Blt(nullptr, m_renderTarget, nullptr, DDBLT_ASYNC, nullptr))) {
            m_systemCopy->Blt(nullptr, m_renderTarget, nullptr, DDBLT_WAIT, nullptr);
        }
    }
}

void C3dDevice::RestoreTarget() {
    if (m_systemCopy != nullptr && m_renderTarget != nullptr) {
        if (FAILED(m_renderTarget->Blt(nullptr, m_systemCopy, nullptr, DDBLT_ASYNC, nullptr))) {
            m_renderTarget->Blt(nullptr, m_systemCopy, nullptr, DDBLT_WAIT, nullptr);
        }
    }
}

HRESULT C3dDevice::RestoreSurfaces() { return m_directDraw != nullptr ? m_directDraw->RestoreAllSurfaces() : E_FAIL; }

void C3dDevice::ShowGdiSurface() {
    if (m_directDraw == nullptr) {
        return;
    }
    // DirectDraw refuses work on a locked surface, so locks that may still be held are let go
    // before the switch to the surface GDI draws on.
    if (m_backBuffer != nullptr) {
        m_backBuffer->Unlock(nullptr);
    }
    if (m_primary != nullptr) {
        m_primary->Unlock(nullptr);
    }
    m_directDraw->FlipToGDISurface();
}

void C3dDevice::AdjustTextureSize(DWORD* width, DWORD* height) const {
    DWORD w = std::bit_ceil(std::max<DWORD>(*width, 1));
    DWORD h = std::bit_ceil(std::max<DWORD>(*height, 1));
    // The limits are 0 until CreateRenderer has read the caps; a call before that gives size 0,
    // and the check below then avoids dividing by it.
    w = std::min(std::max(w, m_minTextureWidth), m_maxTextureWidth);
    h = std::min(std::max(h, m_minTextureHeight), m_maxTextureHeight);
    DWORD a = m_maxAspectRatio;
    if (a != 0 && w != 0 && h != 0) {
        // The shorter side is raised, never the longer one cut. With limits 1 to 2048 and ratio 8,
        // 300 x 20 rounds up to 512 x 32; 512 / 32 = 16 is too much, so the height becomes 512 / 8
        // = 64.
        if (w / h > a) {
            h = w / a;
        }
        if (h / w > a) {
            w = h / a;
        }
    }
    *width = w;
    *height = h;
}

CSurface* C3dDevice::CreateBackdrop(int width, int height) {
    // The cast turns a negative size into a huge one, which fails the test. The wallpaper surface
    // takes the screen size, not the size asked for.
    if (static_cast<DWORD>(width) <= m_maxTextureWidth && static_cast<DWORD>(height) <= m_maxTextureHeight) {
        return g_TexMgr.CreateTexture(width, height, 0);
    }
    return new CSurfaceWallpaper(m_width, m_height);
}

void ConvertPalette(DWORD* output, const BYTE* input, int count) {
    for (int i = 0; i < count; ++i) {
        DWORD r = input[i * 4];
        DWORD g = input[i * 4 + 1];
        DWORD b = input[i * 4 + 2];
        // Each entry takes four bytes, the fourth unread. Near-magenta counts as the colour key,
        // with a small tolerance.
        if (r >= 254 && g <= 3 && b >= 254) {
            output[i] = g_PaletteKeyColor;
        } else {
            // Bit 15 is set on every ordinary colour, so none can equal the initial key value
            // 0x0421. Red 255, green 128, blue 0 gives 0x8000 + 0x7C00 + 0x0200 = 0xFE00.
            output[i] = 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        }
    }
}

HRESULT MakeProjectionMatrix(float* matrix, float fieldOfView, float aspect, float nearPlane, float farPlane) {
    // Both early returns guard a division below and leave the matrix untouched. The field of view
    // is the full vertical angle in radians.
    if (std::fabs(farPlane - nearPlane) < 0.01f) {
        return E_INVALIDARG;
    }
    float h = fieldOfView * 0.5f;
    float sine = static_cast<float>(std::sin(static_cast<double>(h)));
    float cosine = static_cast<float>(std::cos(static_cast<double>(h)));
    if (std::fabs(sine) < 0.01f) {
        return E_INVALIDARG;
    }
    for (int i = 0; i < 16; ++i) {
        matrix[i] = 0.0f;
    }
    // Maps the near plane to depth 0 and the far plane to 1. With near 10 and far 110, q is 1.1
    // and the offset -11: z = 10 gives (11 - 11) / 10 = 0, z = 110 gives (121 - 11) / 110 = 1.
    float q = farPlane / (farPlane - nearPlane);
    // The aspect multiplies the horizontal scale, so it is height divided by width: 0.75 for 640 x
    // 480.
    matrix[0] = aspect * cosine / sine; // (1,1)
    matrix[5] = cosine / sine;          // (2,2)
    matrix[10] = q;                     // (3,3)
    matrix[11] = 1.0f;                  // (3,4)
    matrix[14] = -q * nearPlane;        // (4,3)
    return 0;
}
