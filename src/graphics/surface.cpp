/*
 * Holds one off-screen DirectDraw surface in system memory, fills it from ARGB words or with a
 * flat colour, and blits it onto the device's render target. Creation sets the source colour key
 * to the display's magenta, and the pixel upload leaves magenta source pixels unwritten. The
 * object owns its surface, and a failed creation leaves the pointer null, which the upload, fill
 * and draw methods check before doing anything. The wallpaper form goes through a temporary plain
 * surface so that a blit can do the scaling.
 */
#include "graphics/surface.h"

#include <vector>

#include "graphics/3d_device.h"
#include "graphics/screen_capture.h"

CSurface::CSurface(int width, int height) { Create(width, height); }

// The reference passes to this object without an AddRef, so the destructor's Release uses up the
// caller's. The size is kept as given, not rounded as in Create.
CSurface::CSurface(int width, int height, IDirectDrawSurface7* surface)
    : m_width(width), m_height(height), m_surface(surface) {}

CSurface::~CSurface() { ReleaseSurface(); }

// Clearing the pointer makes a second call harmless; Create relies on this when it replaces a
// surface.
void CSurface::ReleaseSurface() {
    if (m_surface != nullptr) {
        m_surface->Release();
        m_surface = nullptr;
    }
}

bool CSurface::Create(int width, int height) {
    // Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8. The members take the new size
    // even when creation fails below.
    m_width = (width + 3) & ~3;
    m_height = (height + 3) & ~3;
    ReleaseSurface();
    IDirectDraw7* directDraw = g_3dDevice.GetDirectDraw();
    if (directDraw == nullptr) {
        return false;
    }
    // Full red and full blue without green is magenta in the display's own format, which is the
    // form the blitter compares pixels with.
    DWORD key = g_3dDevice.GetRedMask() | g_3dDevice.GetBlueMask();
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_CKSRCBLT;
    desc.dwWidth = static_cast<DWORD>(m_width);
    desc.dwHeight = static_cast<DWORD>(m_height);
    desc.ddckCKSrcBlt = {key, key};
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return SUCCEEDED(directDraw->CreateSurface(&desc, &m_surface, nullptr));
}

void CSurface::UpdatePixels(int x, int y, int width, int height, const DWORD* pixels, bool keyFlag, int stride) {
    (void)keyFlag;
    if (m_surface == nullptr || width == 0 || height == 0 || pixels == nullptr) {
        return;
    }
    // Rows are counted in source pixels, so a caller can upload part of a wider picture by passing
    // that picture's width.
    if (stride == 0) {
        stride = width;
    }
    RECT rect = {x, y, x + width, y + height};
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(m_surface->Lock(&rect, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr))) {
        return;
    }
    // A lock with a rectangle returns the address of its top-left pixel, so x and y must not be
    // added again. The pitch is in bytes, hence the arithmetic on BYTE pointers.
    auto* target = static_cast<BYTE*>(desc.lpSurface);
    if (desc.ddpfPixelFormat.dwRGBBitCount == 16) {
        const DWORD key = g_3dDevice.PackColor(255, 0, 255);
        for (int r = 0; r < height; ++r) {
            auto* row = reinterpret_cast<WORD*>(target + r * desc.lPitch);
            const DWORD* source = pixels + r * stride;
            for (int c = 0; c < width; ++c) {
                const DWORD v = source[c];
                const DWORD t = g_3dDevice.PackColor(static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
                                                     static_cast<int>(v & 0xFF));
                // The comparison is made after packing, so a colour that packs to the same 16-bit
                // value as magenta is skipped too. Skipped pixels keep what the surface held
                // before.
                if (t != key) {
                    row[c] = static_cast<WORD>(t);
                }
            }
        }
    } else {
        for (int r = 0; r < height; ++r) {
            auto* row = reinterpret_cast<DWORD*>(target + r * desc.lPitch);
            const DWORD* source = pixels + r * stride;
            for (int c = 0; c < width; ++c) {
                if ((source[c] & 0xFFFFFF) != 0xFF00FF) {
                    row[c] = source[c];
                }
            }
        }
    }
    m_surface->Unlock(&rect);
}

DWORD CSurface::DisplayFill(DWORD color) {
    // The low byte is red here, the reverse of the ARGB words in UpdatePixels: 0x00FF8040 gives
    // red 0x40, green 0x80, blue 0xFF.
    return g_3dDevice.PackColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                                static_cast<int>(color >> 16 & 0xFF));
}

void CSurface::ClearColor(const RECT* rect, DWORD color) {
    if (m_surface == nullptr) {
        return;
    }
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = DisplayFill(color);
    // Blt takes a non-const rectangle, so it gets a local copy.
    RECT area = rect != nullptr ? *rect : RECT{};
    m_surface->Blt(rect != nullptr ? &area : nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

void CSurface::Draw(int x, int y, int width, int height, DWORD unused) {
    (void)unused;
    IDirectDrawSurface7* target = g_3dDevice.GetRenderTarget();
    if (m_surface == nullptr || target == nullptr) {
        return;
    }
    RECT source = {0, 0, width, height};
    // BltFast does no clipping, so the source is trimmed by hand. Right and bottom come first
    // because they need the original x and y: with x = -10, width 900 and an 800 pixel screen,
    // right is 810 and left 10, exactly 800 columns.
    if (x + width > g_3dDevice.GetWidth()) {
        source.right = g_3dDevice.GetWidth() - x;
    }
    if (y + height > g_3dDevice.GetHeight()) {
        source.bottom = g_3dDevice.GetHeight() - y;
    }
    if (x < 0) {
        source.left = -x;
        x = 0;
    }
    if (y < 0) {
        source.top = -y;
        y = 0;
    }
    // A picture wholly off screen ends up with an empty or reversed source, as with x = 850 on an
    // 800 pixel screen, where right is -50.
    if (source.right > source.left && source.bottom > source.top) {
        target->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), m_surface, &source,
                        DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
}

void CSurface::DrawStretched(int x, int y, int width, int height) {
    IDirectDrawSurface7* target = g_3dDevice.GetRenderTarget();
    if (m_surface == nullptr || target == nullptr) {
        return;
    }
    RECT rect = {x, y, x + width, y + height};
    // No colour-key flag is passed, so the copy is opaque.
    target->Blt(&rect, m_surface, nullptr, DDBLT_WAIT, nullptr);
}

void CSurfaceWallpaper::UpdatePixels(int x, int y, int width, int height, const DWORD* pixels, bool keyFlag,
                                     int stride) {
    (void)x;
    (void)y;
    (void)keyFlag;
    (void)stride;
    if (m_surface == nullptr) {
        return;
    }
    // The pixels are taken as tightly packed rows of the given width. The temporary surface is
    // released when this method returns.
    CSurface picture(width, height);
    picture.CSurface::UpdatePixels(0, 0, width, height, pixels, false, width);
    if (picture.GetSurface() == nullptr) {
        return;
    }
    // Only the picture itself: the temporary surface is rounded up to a multiple of 4.
    RECT source = {0, 0, width, height};
    m_surface->Blt(nullptr, picture.GetSurface(), &source, DDBLT_WAIT, nullptr);
}
