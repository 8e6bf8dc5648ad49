/*
 * Builds a window's list of screen quads and renders such a list into a texture. The Add methods
 * turn pixel rectangles into pooled quads and append them, so later quads are drawn over earlier
 * ones. RenderQuadsToTexture draws the list onto a separate target surface, copies that into the
 * texture and gives the device back its former target and states. Texture and target are made on
 * first use and handed out through the caller's pointers, to be kept for the next call.
 */
#include "ui/framework/ui_rp_data.h"

#include <algorithm>

#include "graphics/3d_device.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"

namespace {

constexpr int kRenderTexturePixelKind = 4;
constexpr DWORD kTargetDescFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
constexpr DWORD kTargetCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
constexpr float kQuadDepth = 0.000001f;
constexpr float kQuadRhw = 0.999999f;
// In Direct3D 7 the alpha byte of the specular colour carries the vertex fog factor; 0xFF means no
// fog.
constexpr DWORD kQuadSpecular = 0xFF000000;

// Owns one DirectDraw surface reference for the length of a render.
class SurfaceAdapter {
public:
    SurfaceAdapter() = default;
    ~SurfaceAdapter() {
        // GetRenderTarget adds a reference to the surface it returns, so every way out of the
        // render has to release it.
        if (surface != nullptr) {
            surface->Release();
        }
    }
    // A copy would release the same reference a second time.
    SurfaceAdapter(const SurfaceAdapter&) = delete;
    SurfaceAdapter& operator=(const SurfaceAdapter&) = delete;

    IDirectDrawSurface7* surface = nullptr;
};

DDSURFACEDESC2 DescribeTarget(int width, int height) {
    DDSURFACEDESC2 desc = {};
    // DirectDraw rejects a description whose dwSize is not filled in; the nested pixel format
    // needs its own size too.
    desc.dwSize = sizeof(desc);
    desc.dwFlags = kTargetDescFlags;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    desc.ddpfPixelFormat.dwRGBBitCount = 32;
    desc.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
    desc.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
    desc.ddpfPixelFormat.dwBBitMask = 0x000000FF;
    desc.ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
    desc.ddsCaps.dwCaps = kTargetCaps;
    return desc;
}

// A surface that cannot be described counts as not fitting, so KeptTarget replaces it.
bool TargetFits(IDirectDrawSurface7* target, int width, int height) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    return SUCCEEDED(target->GetSurfaceDesc(&desc)) && desc.dwWidth == static_cast<DWORD>(width) &&
           desc.dwHeight == static_cast<DWORD>(height);
}

// The window's target, made when it has none or one of another size.
IDirectDrawSurface7* KeptTarget(IDirectDraw7* directDraw, int width, int height, IDirectDrawSurface7** target) {
    // The pointer is cleared along with the release, so if making the new surface fails, the
    // caller holds null and the next call tries again.
    if (*target != nullptr && !TargetFits(*target, width, height)) {
        (*target)->Release();
        *target = nullptr;
    }
    if (*target == nullptr) {
        DDSURFACEDESC2 desc = DescribeTarget(width, height);
        IDirectDrawSurface7* made = nullptr;
        if (FAILED(directDraw->CreateSurface(&desc, &made, nullptr)) || made == nullptr) {
            return nullptr;
        }
        *target = made;
    }
    // The reference stays with *target; the caller of this function must not release the result.
    return *target;
}

void DrawQuads(IDirect3DDevice7* device, const std::list<CRenderPrim*>& quads) {
    for (const CRenderPrim* quad : quads) {
        if (quad == nullptr) {
            continue;
        }
        // A quad without a texture must unbind the stage explicitly, or it would be drawn with the
        // texture of the quad before it.
        device->SetTexture(0, quad->texture != nullptr ? quad->texture->GetSurface() : nullptr);
        quad->DrawNow(device);
    }
}

// A pooled quad from (left, top) to (right, bottom) with the texture coordinates of its
// corners; null without a renderer.
CScreenQuad* MakeQuad(CTexture* texture, float left, float top, float right, float bottom, DWORD colour, float u0,
                      float v0, float u1, float v1) {
    if (g_renderer == nullptr) {
        return nullptr;
    }
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    quad->texture = texture;
    // Corners run left to right, top row first, and each takes the texture coordinates of its own
    // side.
    quad->quad[0].Set(left, top, kQuadDepth, kQuadRhw, colour, kQuadSpecular, u0, v0);
    quad->quad[1].Set(right, top, kQuadDepth, kQuadRhw, colour, kQuadSpecular, u1, v0);
    quad->quad[2].Set(left, bottom, kQuadDepth, kQuadRhw, colour, kQuadSpecular, u0, v1);
    quad->quad[3].Set(right, bottom, kQuadDepth, kQuadRhw, colour, kQuadSpecular, u1, v1);
    return quad;
}

// Turns texels into a 0 to 1 texture coordinate: 100 texels of a 128 wide texture give 0.78125. A
// size of 0 gives 0 instead of a division by zero.
float Ratio(float texels, int size) { return size > 0 ? texels / static_cast<float>(size) : 0.0f; }

} // namespace

UIRPData::~UIRPData() {
    delete m_renderTexture;
    m_renderTexture = nullptr;
    if (m_renderTarget != nullptr) {
        m_renderTarget->Release();
        m_renderTarget = nullptr;
    }
}

void UIRPData::AddColorQuad(int x, int y, int width, int height, DWORD colour) {
    if (CScreenQuad* quad =
            MakeQuad(nullptr, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                     static_cast<float>(y + height), colour, 0.0f, 0.0f, 0.0f, 0.0f)) {
        m_quadList.push_back(quad);
    }
}

void UIRPData::SetColorBackground(int width, int height, DWORD colour) {
    // Drops only the pointers; the quads themselves come from the renderer's pool and are not
    // deleted here.
    m_quadList.clear();
    AddColorQuad(0, 0, width, height, colour);
}

// With wholePicture the full image is scaled to width x height. Otherwise a size of 0 means the
// image's own, a smaller size crops and a larger one stretches. For an image 100 wide in a 128
// wide texture, width 60 shows 60 texels (60 / 128 = 0.46875), while width 200 spreads all 100
// over 200 pixels. With wholePicture, width 60 squeezes all 100 into 60.
void UIRPData::AddTextureQuad(int x, int y, CTexture* texture, DWORD colour, int width, int height, bool wholePicture) {
    if (texture == nullptr) {
        return;
    }
    const int imageWidth = texture->GetImageWidth();
    const int imageHeight = texture->GetImageHeight();
    if (!wholePicture) {
        width = width != 0 ? width : imageWidth;
        height = height != 0 ? height : imageHeight;
    }
    const int shownWidth = wholePicture ? imageWidth : std::min(imageWidth, width);
    const int shownHeight = wholePicture ? imageHeight : std::min(imageHeight, height);
    // The offset is added to both ends of each range, so it shifts the sampled area without
    // changing its size.
    const float du = g_TexelOffset.u;
    const float dv = g_TexelOffset.v;
    const int textureWidth = texture->GetWidth();
    const int textureHeight = texture->GetHeight();
    if (CScreenQuad* quad =
            MakeQuad(texture, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                     static_cast<float>(y + height), colour, Ratio(du, textureWidth), Ratio(dv, textureHeight),
                     Ratio(static_cast<float>(shownWidth) + du, textureWidth),
                     Ratio(static_cast<float>(shownHeight) + dv, textureHeight))) {
        m_quadList.push_back(quad);
    }
}

void DrawUITexture(UIRPData& window, const SUITexture& picture) {
    // GetTexture is never handed a null name, and AddTextureQuad ignores a null texture, so a
    // picture that yields none adds no quad.
    CTexture* texture = g_TexMgr.GetTexture(picture.fileName != nullptr ? picture.fileName : "", 0);
    window.AddTextureQuad(picture.x, picture.y, texture, picture.colour, picture.width, picture.height, false);
}

// Returns true only when the quads were drawn and copied into the texture. A texture or target
// made before a later step fails stays with the caller and is used by the next call.
bool RenderQuadsToTexture(int width, int height, const std::list<CRenderPrim*>& quads, CTexture** texture,
                          IDirectDrawSurface7** target) {
    IDirectDraw7* directDraw = g_3dDevice.GetDirectDraw();
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    if (texture == nullptr || target == nullptr || directDraw == nullptr || device == nullptr || width <= 0 ||
        height <= 0) {
        return false;
    }
    if (*texture == nullptr) {
        auto* made = new CTexture(width, height, kRenderTexturePixelKind);
        // The new texture is handed to the caller only once it is known to have a surface; from
        // then on the caller owns it.
        if (made->GetSurface() == nullptr) {
            delete made;
            return false;
        }
        *texture = made;
    }
    IDirectDrawSurface7* surface = KeptTarget(directDraw, width, height, target);
    if (surface == nullptr) {
        return false;
    }
    SurfaceAdapter previous;
    // Depth and fog go off; the quads blend by their alpha as window quads do on the
    // screen, whatever the last frame left set.
    struct SavedState {
        DWORD state;
        DWORD value;
        DWORD saved;
    } states[] = {
        {D3DRENDERSTATE_ZENABLE, 0, 0},
        {D3DRENDERSTATE_FOGENABLE, 0, 0},
        {D3DRENDERSTATE_ALPHABLENDENABLE, 1, 0},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA, 0},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA, 0},
    };
    if (FAILED(device->GetRenderTarget(&previous.surface))) {
        return false;
    }
    // All old values are read before anything is changed, so a failure here can return without
    // having to restore the device.
    for (SavedState& s : states) {
        if (FAILED(device->GetRenderState(s.state, &s.saved))) {
            return false;
        }
    }
    if (FAILED(device->SetRenderTarget(surface, 0))) {
        // A refused target leaves the device on the one it had.
        device->SetRenderTarget(previous.surface, 0);
        return false;
    }
    for (const SavedState& s : states) {
        device->SetRenderState(s.state, s.value);
    }
    // Colour 0 has alpha 0 as well, so texels no quad covers stay fully transparent. Only the
    // colour target is cleared, as depth testing is off.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0);
    bool drawn = false;
    if (SUCCEEDED(device->BeginScene())) {
        DrawQuads(device, quads);
        device->EndScene();
        RECT area = {0, 0, width, height};
        // The copy comes after EndScene, when the scene's drawing has been submitted to the
        // surface.
        drawn = (*texture)->BltFrom(surface, &area);
    }
    // Reached also when BeginScene or the copy failed, so the device gets its target and states
    // back either way. The reference held in previous keeps the old surface alive until the
    // function returns.
    device->SetRenderTarget(previous.surface, 0);
    for (const SavedState& s : states) {
        device->SetRenderState(s.state, s.saved);
    }
    return drawn;
}
