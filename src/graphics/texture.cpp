/*
 * Creates DirectDraw 7 texture surfaces, fills them and queues them as screen quads. Create looks
 * up a pixel format per kind in g_TextureFormats, asking the device only while the entry is
 * unfilled. Pixels then arrive as ARGB words in UpdatePixels, as run-length coded palette indices
 * in UploadPalImage, or as computed offsets in the bump-map makers; the first two rebuild the
 * smaller mip levels after unlocking. An image larger than its texture is thinned by an integer
 * divisor, and the drawing methods derive their texture coordinates from the reduced image size or
 * the requested size, over the texture size.
 */
#include "graphics/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/error_msg.h"
#include "graphics/3d_device.h"
#include "graphics/formats/spr_rle.h"
#include "graphics/renderer.h"
#include "platform/win32/win_time.h"

// Indexed by pixel kind. An entry counts as filled once its dwSize equals the structure's size, so
// a zeroed entry means the device hasn't been asked successfully yet.
DDPIXELFORMAT g_TextureFormats[kPixelKindCount] = {};

namespace {

static_assert(sizeof(DDPIXELFORMAT) == 32, "a valid texture format entry has size 32");

// "VXC 를 구동할 수 없는 비디오시스템입니다" in code page 949.
const char kNoTextureFormat[] = "VXC \xb8\xa6 \xb1\xb8\xb5\xbf\xc7\xd2 \xbc\xf6 \xbe\xf8\xb4\xc2 "
                                "\xba\xf1\xb5\xf0\xbf\xc0\xbd\xc3\xbd\xba\xc5\xdb\xc0\xd4\xb4\xcf\xb4\xd9";

constexpr DWORD kTextureSurfaceFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
constexpr DWORD kMipLevelCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;

// The integer divisor that fits `size` into `textureSize`: the smallest d >= 1 with
// size div d <= textureSize. Both the image size and the sampled columns use it.
int FitDivisor(int size, int textureSize) {
    if (textureSize <= 0) {
        // Makes the quotient size / (size + 1) = 0, so a texture without extent yields an empty
        // image instead of one that doesn't fit.
        return size + 1;
    }
    // For 300 in 256 this is 300 / 257 + 1 = 2, giving 150. For 512 it is also 2, giving exactly
    // 256; dividing by textureSize itself would give 3 there.
    return size <= textureSize ? 1 : size / (textureSize + 1) + 1;
}

int FitSize(int size, int textureSize) { return size / FitDivisor(size, textureSize); }

// A 16-bit texel of kind 0, 1 or 2 (or the 32-bit value of kind 4) for an ARGB word,
// with the kind's keying; false when the texel is to be left as it is.
bool PackTexel(int kind, DWORD v, bool keyFlag, DWORD* texel) {
    DWORD t;
    switch (kind) {
    case 0:
        // One alpha bit and five bits per colour. The key test runs on the reduced value, so
        // opaque 0xFFFF00FF becomes 0xFC1F and then 0, and so does the near shade 0xFFF807F8. With
        // keyFlag, black of either alpha becomes 0 too.
        t = (v >> 16 & 0x8000) | (v >> 9 & 0x7C00) | (v >> 6 & 0x3E0) | (v >> 3 & 0x1F);
        if (t == 0xFC1F || (keyFlag && (t & 0x7FFF) == 0)) {
            t = 0;
        }
        break;
    case 1:
        // Four bits per channel. Here the key compares the colour bits alone, so magenta turns
        // into 0 whatever its alpha.
        t = (v >> 16 & 0xF000) | (v >> 12 & 0xF00) | (v >> 8 & 0xF0) | (v >> 4 & 0xF);
        if ((t & 0xFFF) == 0xF0F || (keyFlag && (t & 0xFFF) == 0)) {
            t = 0;
        }
        break;
    case 2:
        // This layout has no alpha bit to clear. With keyFlag a magenta texel is skipped and the
        // old one stays; without it 0xF81F is written, the value Create sets as the surface's
        // colour key.
        t = (v >> 8 & 0xF800) | (v >> 5 & 0x7E0) | (v >> 3 & 0x1F);
        if (keyFlag && t == 0xF81F) {
            return false;
        }
        break;
    case 4: t = v; break;
    default: return false;
    }
    *texel = t;
    return true;
}

// GetAttachedSurface adds a reference, so the caller has to release the returned level. Null marks
// the end of the chain.
IDirectDrawSurface7* NextLevel(IDirectDrawSurface7* surface) {
    DDSCAPS2 caps = {kMipLevelCaps, 0, 0, 0};
    IDirectDrawSurface7* next = nullptr;
    if (FAILED(surface->GetAttachedSurface(&caps, &next))) {
        return nullptr;
    }
    return next;
}

// Repeats the lock for as long as the surface is busy drawing; other errors go back to the caller.
// desc->dwSize must be set beforehand.
HRESULT LockWhileDrawing(IDirectDrawSurface7* surface, DDSURFACEDESC2* desc) {
    HRESULT hr;
    do {
        hr = surface->Lock(nullptr, desc, 0, nullptr);
    } while (hr == DDERR_WASSTILLDRAWING);
    return hr;
}

// Only informs: the message boxes block until closed, and the bump map is then made regardless. A
// zeroed description, if the query leaves it so, brings up both.
void WarnMissingBumpCaps() {
    D3DDEVICEDESC7 caps = {};
    g_3dDevice.GetDeviceDesc(&caps);
    if ((caps.dwTextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP) == 0) {
        MessageBoxA(nullptr, "D3DTEXOPCAPS_BUMPENVMAP", "notsuppot", MB_OK);
    }
    if ((caps.dwTextureOpCaps & D3DTEXOPCAPS_BUMPENVMAPLUMINANCE) == 0) {
        MessageBoxA(nullptr, "D3DTEXOPCAPS_BUMPENVMAPLUMINANCE", "notsuppot", MB_OK);
    }
}

} // namespace

// Clearing dwSize makes the next Create of a kind enumerate the device's formats again.
void ResetTextureFormats() {
    for (DDPIXELFORMAT& format : g_TextureFormats) {
        format = {};
    }
}

// Enumeration callback; `context` points to the int kind being sought. The first match is copied
// and ends the enumeration. Kinds without a case don't match, so g_TextureFormats is written at 0,
// 1, 2 or 4 only.
HRESULT MatchTextureFormat(DDPIXELFORMAT* f, void* context) {
    int kind = *static_cast<int*>(context);
    bool alpha = (f->dwFlags & DDPF_ALPHAPIXELS) != 0;
    bool match = false;
    switch (kind) {
    case 0: match = alpha && f->dwRGBBitCount == 16 && f->dwRGBAlphaBitMask == 0x8000; break;
    case 1: match = alpha && f->dwRGBBitCount == 16 && f->dwRGBAlphaBitMask == 0xF000; break;
    case 2: match = !alpha && f->dwRGBBitCount == 16 && f->dwRBitMask == 0xF800; break;
    case 4: match = alpha && f->dwRGBBitCount == 32 && f->dwRGBAlphaBitMask == 0xFF000000; break;
    default: break;
    }
    if (!match) {
        return D3DENUMRET_OK;
    }
    g_TextureFormats[kind] = *f;
    return D3DENUMRET_CANCEL;
}

CTexture::CTexture(int width, int height, int pixelKind) {
    if (pixelKind == 5) {
        CreateBumpMap(width, height);
    } else {
        Create(width, height, pixelKind);
    }
    // Has to follow the creation, which sets m_width and m_height to the size adjusted by the
    // device; the image size is fitted into those.
    SetImageSize(width, height);
}

CTexture::CTexture(int width, int height, int pixelKind, IDirectDrawSurface7* surface) {
    m_pixelKind = pixelKind;
    m_width = width;
    m_height = height;
    if (pixelKind == 5) {
        // For a bump map the given surface is only read, and a new one is made from it. For other
        // kinds the pointer itself is stored, without AddRef.
        CreateBumpFromSurface(width, height, surface);
    } else {
        m_surface = surface;
    }
}

bool CTexture::Create(int width, int height, int pixelKind) {
    DWORD w = static_cast<DWORD>(width);
    DWORD h = static_cast<DWORD>(height);
    g_3dDevice.AdjustTextureSize(&w, &h);
    m_width = static_cast<int>(w);
    m_height = static_cast<int>(h);
    m_pixelKind = pixelKind;
    // CreateSurface overwrites m_surface, so the old surface has to be let go first. The size and
    // kind fields are already set by now and keep the new values even if creation fails.
    ReleaseSurface();
    if (pixelKind != 0 && pixelKind != 1 && pixelKind != 2 && pixelKind != 4) {
        ErrorMsg("Create Texture::Unsupported pixelformat", MB_OK);
        if (pixelKind < 0 || pixelKind >= kPixelKindCount) {
            return false; // no format entry exists for it
        }
    }
    DDPIXELFORMAT& format = g_TextureFormats[pixelKind];
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    // The device is asked just while the entry is unfilled, so a kind once found costs no further
    // enumeration until ResetTextureFormats.
    if (format.dwSize != sizeof(DDPIXELFORMAT) && device != nullptr) {
        int kind = pixelKind;
        device->EnumTextureFormats(MatchTextureFormat, &kind);
    }
    if (format.dwSize != sizeof(DDPIXELFORMAT)) {
        ErrorMsg(kNoTextureFormat, MB_OK);
    }
    IDirectDraw7* directDraw = g_3dDevice.GetDirectDraw();
    if (directDraw == nullptr) {
        return false;
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    // The colour key is filled in for other kinds as well, but DirectDraw heeds it only with
    // DDSD_CKSRCBLT, hence for kind 2 alone.
    desc.dwFlags = kTextureSurfaceFlags | (pixelKind == 2 ? DDSD_CKSRCBLT : 0) | g_TextureMipFlags[0];
    desc.dwWidth = w;
    desc.dwHeight = h;
    desc.ddpfPixelFormat = format;
    // Full red plus full blue, which is magenta in the format's own bits. Low and high end are
    // equal, so the key is a single colour.
    DWORD key = format.dwRBitMask | format.dwBBitMask;
    desc.ddckCKSrcBlt = {key, key};
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | g_TextureMipFlags[1];
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    desc.dwTextureStage = 0;
    // Counts levels until 2^levels reaches the smaller side. A 256 x 64 texture runs through e =
    // 4, 8, 16, 32, 64 and ends at 6 levels, the last one 8 x 2. A side of 2 or less leaves a
    // single level.
    DWORD levels = 1;
    if (w > 2) {
        for (DWORD e = 2; e < h;) {
            ++levels;
            e = 1u << levels;
            if (e >= w) {
                break;
            }
        }
    }
    desc.dwMipMapCount = levels;
    return SUCCEEDED(directDraw->CreateSurface(&desc, &m_surface, nullptr));
}

// The axes are fitted independently: a 300 x 200 image on a 256 x 256 texture is recorded as 150 x
// 200.
void CTexture::SetImageSize(int width, int height) {
    m_imageWidth = FitSize(width, m_width);
    m_imageHeight = FitSize(height, m_height);
}

void CTexture::SetName(const char* name) {
    std::strncpy(m_name, name != nullptr ? name : "", sizeof(m_name) - 1);
    // strncpy writes no terminator when the name fills the buffer, so the last byte is set here
    // and longer names are cut.
    m_name[sizeof(m_name) - 1] = '\0';
}

void CTexture::AddLock() {
    m_lastUse = timeGetTime();
    ++m_lockCount;
}

// Refreshes the time of last use without raising the lock count, unlike AddLock.
void CTexture::Touch() { m_lastUse = timeGetTime(); }

void CTexture::UpdatePixels(int x, int y, int width, int height, const DWORD* pixels, bool keyFlag, int stride) {
    // The key flag and the image size are recorded even when there is no surface or no pixel data
    // to copy.
    m_keyFlag = keyFlag ? 1 : 0;
    SetImageSize(width, height);
    if (m_surface == nullptr || pixels == nullptr) {
        return;
    }
    // The stride counts DWORDs, not bytes; 0 stands for rows packed at `width`.
    if (stride == 0) {
        stride = width;
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(m_surface->GetSurfaceDesc(&desc))) {
        return;
    }
    // Picks every dx-th column and dy-th row without averaging. A width of 300 on a 256 surface
    // gives dx = 2 and tw = 150, reading columns 0, 2, up to 298. The target position shrinks by
    // the same divisor.
    const int dx = FitDivisor(width, static_cast<int>(desc.dwWidth));
    const int dy = FitDivisor(height, static_cast<int>(desc.dwHeight));
    const int tx = x / dx;
    const int ty = y / dy;
    const int tw = width / dx;
    const int th = height / dy;
    if (tw == 0 || th == 0) {
        return;
    }
    // Locking a rectangle makes lpSurface point at its top left texel, so the loops below count
    // from 0 and don't add tx or ty.
    RECT rect = {tx, ty, tx + tw, ty + th};
    if (FAILED(m_surface->Lock(&rect, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr))) {
        return;
    }
    const bool wide = m_pixelKind == 4;
    for (int r = 0; r < th; ++r) {
        BYTE* row = static_cast<BYTE*>(desc.lpSurface) + r * desc.lPitch;
        const DWORD* source = pixels + static_cast<std::ptrdiff_t>(r * dy) * stride;
        for (int c = 0; c < tw; ++c) {
            DWORD texel;
            if (!PackTexel(m_pixelKind, source[c * dx], keyFlag, &texel)) {
                // A skipped texel keeps what the surface held before.
                continue;
            }
            if (wide) {
                reinterpret_cast<DWORD*>(row)[c] = texel;
            } else {
                reinterpret_cast<WORD*>(row)[c] = static_cast<WORD>(texel);
            }
        }
    }
    m_surface->Unlock(&rect);
    // Comes after Unlock because a locked surface can't be blitted. The levels are rebuilt for the
    // whole texture, not just the updated rectangle.
    GenerateMipmaps({0, 0, m_width, m_height});
}

void CTexture::ClearColor(const RECT* rect, DWORD color) { CSurface::ClearColor(rect, color); }

void CTexture::GenerateMipmaps(const RECT& rect) {
    if (m_surface == nullptr) {
        return;
    }
    // Blt takes non-const rectangles, hence the copy. `source` stays at full size, so each level
    // is scaled from the top surface and not from the level before it.
    RECT source = rect;
    RECT level = rect;
    IDirectDrawSurface7* current = NextLevel(m_surface);
    while (current != nullptr) {
        level = {level.left >> 1, level.top >> 1, level.right >> 1, level.bottom >> 1};
        // Halving can empty a small rectangle: left 10, right 13 becomes 5 to 6, then 2 to 3, then
        // 1 to 1. From there on nothing is copied, but the walk continues to the end of the chain.
        if (level.left != level.right && level.top != level.bottom) {
            // Tries a queued blit first and repeats it with waiting if that is refused.
            if (FAILED(current->Blt(&level, m_surface, &source, DDBLT_ASYNC, nullptr))) {
                current->Blt(&level, m_surface, &source, DDBLT_WAIT, nullptr);
            }
        }
        // The next level is fetched through the current one, so the current reference may be
        // released only afterwards.
        IDirectDrawSurface7* next = NextLevel(current);
        current->Release();
        current = next;
    }
}

void CTexture::UploadPalImage(int x, int y, int cellWidth, int cellHeight, int imageWidth, int imageHeight,
                              const BYTE* encoded, DWORD encodedLength, const DWORD* palette) {
    if (m_surface == nullptr || palette == nullptr || (encoded == nullptr && encodedLength > 0)) {
        return;
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(m_surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
        return;
    }
    // The texels below are written as WORDs, so a surface of another depth is unlocked again and
    // left unchanged.
    if (desc.ddpfPixelFormat.dwRGBBitCount != 16) {
        m_surface->Unlock(nullptr);
        return;
    }
    const int surfaceWidth = static_cast<int>(desc.dwWidth);
    const int surfaceHeight = static_cast<int>(desc.dwHeight);
    // Writes stay inside the cell and the texture.
    auto put = [&](int column, int row, WORD texel) {
        int tx = x + column;
        int ty = y + row;
        // Clipping happens here and not in the loops, because the cursor must advance for clipped
        // pixels too; otherwise the following rows would be read out of step.
        if (column < cellWidth && row < cellHeight && tx >= 0 && ty >= 0 && tx < surfaceWidth && ty < surfaceHeight) {
            reinterpret_cast<WORD*>(static_cast<BYTE*>(desc.lpSurface) + ty * desc.lPitch)[tx] = texel;
        }
    };
    // Runs of transparent texels carry on from row to row.
    CSprRleCursor cursor(encoded, encodedLength);
    for (int row = 0; row < imageHeight; ++row) {
        for (int column = 0; column < imageWidth; ++column) {
            const BYTE b = cursor.Next();
            // Index 0 is written as texel 0 without a palette lookup. Other entries must already
            // be in the surface's 16-bit layout, since just their low word is used.
            put(column, row, b != 0 ? static_cast<WORD>(palette[b]) : 0);
        }
        // The rest of the cell is cleared, so no texels of an earlier image remain. A 5 x 6 image
        // in an 8 x 8 cell clears columns 5 to 7 of rows 0 to 5 here, and rows 6 and 7 in the loop
        // after this one.
        for (int column = imageWidth; column < cellWidth; ++column) {
            put(column, row, 0);
        }
    }
    for (int row = imageHeight; row < cellHeight; ++row) {
        for (int column = 0; column < cellWidth; ++column) {
            put(column, row, 0);
        }
    }
    m_surface->Unlock(nullptr);
    GenerateMipmaps({x, y, x + cellWidth, y + cellHeight});
}

// Source and target use the same rectangle; null means the whole surface. The smaller mip levels
// aren't rebuilt here.
bool CTexture::BltFrom(IDirectDrawSurface7* source, const RECT* rect) {
    if (m_surface == nullptr) {
        return false;
    }
    RECT area = rect != nullptr ? *rect : RECT{};
    RECT* r = rect != nullptr ? &area : nullptr;
    return SUCCEEDED(m_surface->Blt(r, source, r, DDBLT_WAIT, nullptr));
}

void CTexture::QueueQuad(int x, int y, int width, int height, DWORD color, float u1, float v1) {
    if (g_renderer == nullptr) {
        return;
    }
    const float ou = g_TexelOffset.u;
    const float ov = g_TexelOffset.v;
    const float u0 = ou / static_cast<float>(m_width);
    const float v0 = ov / static_cast<float>(m_height);
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float right = static_cast<float>(x + width);
    const float bottom = static_cast<float>(y + height);
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    // The quad holds a bare pointer, so the texture has to exist until the renderer is done with
    // the quad.
    quad->texture = this;
    // Corners go top left, top right, bottom left, bottom right. u0 and v0 carry the texel offset,
    // and callers add the same offset to u1 and v1, so it shifts the sampled area without resizing
    // it.
    quad->quad[0].Set(left, top, 0.00001f, 0.99999f, color, 0xFFFFFFFF, u0, v0);
    quad->quad[1].Set(right, top, 0.00001f, 0.99999f, color, 0xFFFFFFFF, u1, v0);
    quad->quad[2].Set(left, bottom, 0.00001f, 0.99999f, color, 0xFFFFFFFF, u0, v1);
    quad->quad[3].Set(right, bottom, 0.00001f, 0.99999f, color, 0xFFFFFFFF, u1, v1);
    g_renderer->AddPrimitive(quad, 0x201);
}

void CTexture::Draw(int x, int y, int width, int height, DWORD color) {
    // Maps one texel to one pixel: a width of 64 on a 256 texture spans 64 / 256 = 0.25 in u,
    // whatever the offset.
    QueueQuad(x, y, width, height, color, (static_cast<float>(width) + g_TexelOffset.u) / static_cast<float>(m_width),
              (static_cast<float>(height) + g_TexelOffset.v) / static_cast<float>(m_height));
}

void CTexture::DrawStretched(int x, int y, int width, int height) { DrawImageColored(x, y, width, height, 0xFFFFFFFF); }

void CTexture::DrawImageColored(int x, int y, int width, int height, DWORD color) {
    // Spans the stored image instead of the requested size, so the image is stretched over the
    // quad. An image 150 texels wide on a 256 texture covers 150 / 256 in u at whatever width it
    // is drawn.
    QueueQuad(x, y, width, height, color,
              (static_cast<float>(m_imageWidth) + g_TexelOffset.u) / static_cast<float>(m_width),
              (static_cast<float>(m_imageHeight) + g_TexelOffset.v) / static_cast<float>(m_height));
}

bool CTexture::CreateBumpSurface(int width, int height, const DDSURFACEDESC2* base) {
    IDirectDraw7* directDraw = g_3dDevice.GetDirectDraw();
    if (directDraw == nullptr) {
        return false;
    }
    DDSURFACEDESC2 desc = {};
    if (base != nullptr) {
        // With a base the size comes from it, and `width` and `height` are ignored. The flags are
        // set anew below, so other copied fields without a flag don't count.
        desc = *base;
    } else {
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
    }
    desc.dwSize = sizeof(desc);
    desc.dwFlags = kTextureSurfaceFlags;
    desc.ddsCaps = {DDSCAPS_TEXTURE, DDSCAPS2_TEXTUREMANAGE, 0, 0};
    desc.dwTextureStage = 0;
    // Wipes the base's RGB masks and bit count before the bump layout goes in: du in the low byte,
    // dv in the high byte.
    desc.ddpfPixelFormat = {};
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_BUMPDUDV;
    desc.ddpfPixelFormat.dwBumpBitCount = 16;
    desc.ddpfPixelFormat.dwBumpDuBitMask = 0xFF;
    desc.ddpfPixelFormat.dwBumpDvBitMask = 0xFF00;
    desc.ddpfPixelFormat.dwBumpLuminanceBitMask = 0;
    return SUCCEEDED(directDraw->CreateSurface(&desc, &m_surface, nullptr));
}

// Both bump-map makers: the device's warnings, the adjusted size and no surface yet.
void CTexture::StartBumpMap(int width, int height) {
    WarnMissingBumpCaps();
    DWORD w = static_cast<DWORD>(width);
    DWORD h = static_cast<DWORD>(height);
    g_3dDevice.AdjustTextureSize(&w, &h);
    m_width = static_cast<int>(w);
    m_height = static_cast<int>(h);
    m_pixelKind = 5;
    ReleaseSurface();
}

bool CTexture::CreateBumpMap(int width, int height) {
    StartBumpMap(width, height);
    if (!CreateBumpSurface(m_width, m_height, nullptr)) {
        return false;
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(LockWhileDrawing(m_surface, &desc))) {
        return false;
    }
    const int rows = static_cast<int>(desc.dwHeight);
    for (int r = 0; r < rows; ++r) {
        // f runs from -0.5 to just below 0.5 over the rows, and d is the distance from the middle.
        // e fades the first wave from 1 in the middle to about 0.08 at the edge.
        double f = static_cast<double>(r) / rows - 0.5;
        double d = std::fabs(f);
        double e = std::exp(-5.0 * d);
        // The amplitudes sum to 32 + 16 + 7 = 55, which fits a signed byte. In the middle row f =
        // 0, so du = 55, dv = 0 and the texel is 0x0037.
        int du = static_cast<int>(std::cos(300.0 * d) * 32.0 * e) + static_cast<int>(std::cos(150.0 * f) * 16.0) +
                 static_cast<int>(std::cos(-140.0 * f) * 7.0);
        int dv = static_cast<int>(std::sin(300.0 * d) * 32.0 * e) + static_cast<int>(std::sin(150.0 * f) * 16.0) +
                 static_cast<int>(std::sin(-140.0 * f) * 7.0);
        // The cast to BYTE keeps the sign bits of a negative du out of the dv byte. A row gets a
        // single value, so the pattern changes from top to bottom only.
        WORD texel = static_cast<WORD>((static_cast<BYTE>(du)) | (static_cast<BYTE>(dv) << 8));
        auto* row = reinterpret_cast<WORD*>(static_cast<BYTE*>(desc.lpSurface) + r * desc.lPitch);
        for (DWORD c = 0; c < desc.dwWidth; ++c) {
            row[c] = texel;
        }
    }
    m_surface->Unlock(nullptr);
    SetName("WATERBUMPMAP");
    return true;
}

bool CTexture::CreateBumpFromSurface(int width, int height, IDirectDrawSurface7* source) {
    StartBumpMap(width, height);
    if (source == nullptr) {
        return false;
    }
    DDSURFACEDESC2 base = {};
    base.dwSize = sizeof(base);
    // The order matters: the new surface is created only once the source's description is read and
    // shows 32 bits, because heightAt steps four bytes per texel.
    if (FAILED(source->GetSurfaceDesc(&base)) || base.ddpfPixelFormat.dwRGBBitCount != 32 ||
        !CreateBumpSurface(0, 0, &base)) {
        return false;
    }
    DDSURFACEDESC2 from = {};
    from.dwSize = sizeof(from);
    DDSURFACEDESC2 to = {};
    to.dwSize = sizeof(to);
    if (FAILED(LockWhileDrawing(source, &from))) {
        return false;
    }
    if (FAILED(LockWhileDrawing(m_surface, &to))) {
        // The source is already locked at this point and has to be unlocked before leaving.
        source->Unlock(nullptr);
        return false;
    }
    const int cols = static_cast<int>(from.dwWidth);
    const int rows = static_cast<int>(from.dwHeight);
    auto heightAt = [&](int px, int py) {
        // Neighbours beyond the border fall back to the edge texel, so at px = 0 the left height
        // equals the centre's. The height is the first byte of the 32-bit texel.
        px = std::clamp(px, 0, cols - 1);
        py = std::clamp(py, 0, rows - 1);
        return static_cast<int>(static_cast<const BYTE*>(from.lpSurface)[py * from.lPitch + px * 4]);
    };
    for (int py = 0; py < rows; ++py) {
        auto* row = reinterpret_cast<WORD*>(static_cast<BYTE*>(to.lpSurface) + py * to.lPitch);
        for (int px = 0; px < cols; ++px) {
            int l = heightAt(px - 1, py);
            int c = heightAt(px, py);
            int r = heightAt(px + 1, py);
            // Normally the slope from left to right. In a dip the plain difference could cancel
            // out: l = r = 50 with c = 10 would give 0, while this yields max(40, -40) = 40.
            int du = (c < l && c < r) ? std::max(l - c, c - r) : l - r;
            int dv = heightAt(px, py - 1) - heightAt(px, py + 1);
            row[px] = static_cast<WORD>(static_cast<BYTE>(du) | (static_cast<BYTE>(dv) << 8));
        }
    }
    m_surface->Unlock(nullptr);
    source->Unlock(nullptr);
    SetName("WATERBUMPMAP");
    return true;
}
