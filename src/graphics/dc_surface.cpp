/*
 * Carries the drawing context calls over to one DirectDraw surface held by a CSurface. Pixel
 * blocks, clears and the draw to the screen are forwarded to that holder, while GDI access,
 * context-to-context copies and sprite drawing fetch the raw surface and work on it directly.
 * Those direct paths check the raw surface for null first and then do nothing, or return false
 * from GetDC. A successful GetDC has to be paired with ReleaseDC before the surface is locked or
 * blitted again, because DirectDraw keeps it locked while the device context is out.
 */
#include "graphics/dc_surface.h"

#include <cstdint>

#include "graphics/3d_device.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

CDCSurface::CDCSurface(int width, int height, IDirectDrawSurface7* surface)
    : m_surface(new CSurface(width, height, surface)) {}

CDCSurface::~CDCSurface() { delete m_surface; }

bool CDCSurface::GetDC(HDC* dc) {
    IDirectDrawSurface7* surface = m_surface->GetSurface();
    return surface != nullptr && SUCCEEDED(surface->GetDC(dc));
}

void CDCSurface::ReleaseDC(HDC dc) {
    if (IDirectDrawSurface7* surface = m_surface->GetSurface()) {
        surface->ReleaseDC(dc);
    }
}

void CDCSurface::PutPixels(int x, int y, int width, int height, const DWORD* pixels, bool keyed) {
    m_surface->UpdatePixels(x, y, width, height, pixels, keyed, 0);
}

void CDCSurface::PutPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int, int, const DWORD* pixels,
                                 bool keyed) {
    m_surface->UpdatePixels(x, y, sourceWidth, sourceHeight, pixels, keyed, 0);
}

void CDCSurface::DrawDC(int x, int y, int width, int height, CDC* source) {
    // A source that is not a CDCSurface, such as a CDCBitmap, casts to null and nothing is copied.
    auto* from = dynamic_cast<CDCSurface*>(source);
    IDirectDrawSurface7* target = m_surface->GetSurface();
    if (from == nullptr || target == nullptr || from->m_surface->GetSurface() == nullptr) {
        return;
    }
    // The copy starts at the source's top-left corner, and pixels matching the source surface's
    // colour key are left out.
    RECT rect = {0, 0, width, height};
    target->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), from->m_surface->GetSurface(), &rect,
                    DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

void CDCSurface::DrawSprImage(int x, int y, CTexture* texture, int sourceX, int sourceY, int width, int height,
                              bool mirror, int repeatX, int repeatY) {
    IDirectDrawSurface7* target = m_surface->GetSurface();
    if (texture == nullptr || texture->GetSurface() == nullptr || target == nullptr || texture->GetPixelKind() != 0) {
        return;
    }
    DDSURFACEDESC2 to = {};
    to.dwSize = sizeof(to);
    if (FAILED(target->Lock(nullptr, &to, DDLOCK_WAIT, nullptr))) {
        return;
    }
    DDSURFACEDESC2 from = {};
    from.dwSize = sizeof(from);
    if (FAILED(texture->GetSurface()->Lock(nullptr, &from, DDLOCK_WAIT, nullptr))) {
        // The target is already locked here, so it must be unlocked before leaving.
        target->Unlock(nullptr);
        return;
    }
    if (to.ddpfPixelFormat.dwRGBBitCount == 16 && from.ddpfPixelFormat.dwRGBBitCount == 16) {
        const auto* texels = static_cast<const WORD*>(from.lpSurface);
        // lPitch counts bytes and the texels are 16 bits wide, so half of it steps one texel row.
        const std::int64_t texelPitch = from.lPitch / 2;
        const std::int64_t targetWidth = to.dwWidth;
        const std::int64_t targetHeight = to.dwHeight;
        for (int r = 0; r < height; ++r) {
            const std::int64_t ty = static_cast<std::int64_t>(sourceY) + r;
            for (int c = 0; c < width; ++c) {
                const std::int64_t tx = static_cast<std::int64_t>(sourceX) + c;
                if (ty < 0 || ty >= from.dwHeight || tx < 0 || tx >= from.dwWidth) {
                    continue;
                }
                const DWORD t = texels[ty * texelPitch + tx];
                if ((t & 0x8000) == 0) {
                    continue;
                }
                // Widens each 5-bit field to 8 bits before packing for the device: 0xFC00 has bit
                // 15 set and gives red 0xF8, green 0, blue 0. Texels with bit 15 clear were
                // skipped above.
                const WORD packed =
                    static_cast<WORD>(g_3dDevice.PackColor((t >> 7) & 0xF8, (t >> 2) & 0xF8, (t & 0x1F) << 3));
                // Each texel covers a repeatX by repeatY block. Mirrored with width 3, repeatX 2
                // and x 10, column 0 lands on 14-15 and column 2 on 10-11.
                const std::int64_t blockX = x + static_cast<std::int64_t>(mirror ? width - 1 - c : c) * repeatX;
                const std::int64_t blockY = y + static_cast<std::int64_t>(r) * repeatY;
                for (int by = 0; by < repeatY; ++by) {
                    const std::int64_t py = blockY + by;
                    if (py < 0 || py >= targetHeight) {
                        continue;
                    }
                    // Formed only after py is known to be inside the surface; the pitch is in
                    // bytes, hence the BYTE pointer.
                    auto* row = reinterpret_cast<WORD*>(static_cast<BYTE*>(to.lpSurface) + py * to.lPitch);
                    for (int bx = 0; bx < repeatX; ++bx) {
                        const std::int64_t px = blockX + bx;
                        if (px >= 0 && px < targetWidth) {
                            row[px] = packed;
                        }
                    }
                }
            }
        }
    }
    texture->GetSurface()->Unlock(nullptr);
    target->Unlock(nullptr);
}

void CDCSurface::Clear(const RECT* rect, DWORD colour) { m_surface->ClearColor(rect, colour); }

void CDCSurface::DrawToScreen(int x, int y, int width, int height, DWORD) { m_surface->Draw(x, y, width, height); }
