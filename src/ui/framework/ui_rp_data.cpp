#include "ui/framework/ui_rp_data.h"

#include "graphics/3d_device.h"
#include "graphics/render_prim.h"
#include "graphics/texture.h"

namespace {

constexpr int kRenderTexturePixelKind = 4;
constexpr DWORD kTargetDescFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
constexpr DWORD kTargetCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;

// Owns one DirectDraw surface reference for the length of a render.
class SurfaceAdapter {
public:
    SurfaceAdapter() = default;
    ~SurfaceAdapter() {
        if (surface != nullptr) {
            surface->Release();
        }
    }
    SurfaceAdapter(const SurfaceAdapter&) = delete;
    SurfaceAdapter& operator=(const SurfaceAdapter&) = delete;

    IDirectDrawSurface7* surface = nullptr;
};

DDSURFACEDESC2 DescribeTarget(int width, int height) {
    DDSURFACEDESC2 desc = {};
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

void DrawQuads(IDirect3DDevice7* device, const std::list<CRenderPrim*>& quads) {
    for (const CRenderPrim* quad : quads) {
        if (quad == nullptr) {
            continue;
        }
        device->SetTexture(0, quad->texture != nullptr ? quad->texture->GetSurface() : nullptr);
        quad->DrawNow(device);
    }
}

} // namespace

UIRPData::~UIRPData() {
    delete m_renderTexture;
    m_renderTexture = nullptr;
}

bool RenderQuadsToTexture(int width, int height, const std::list<CRenderPrim*>& quads, CTexture** texture) {
    IDirectDraw7* directDraw = g_3dDevice.GetDirectDraw();
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    if (texture == nullptr || directDraw == nullptr || device == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    if (*texture == nullptr) {
        auto* made = new CTexture(width, height, kRenderTexturePixelKind);
        if (made->GetSurface() == nullptr) {
            delete made;
            return false;
        }
        *texture = made;
    }
    DDSURFACEDESC2 desc = DescribeTarget(width, height);
    SurfaceAdapter target;
    if (FAILED(directDraw->CreateSurface(&desc, &target.surface, nullptr)) || target.surface == nullptr) {
        return false;
    }
    SurfaceAdapter previous;
    DWORD zEnable = 0;
    DWORD fogEnable = 0;
    if (FAILED(device->GetRenderTarget(&previous.surface)) ||
        FAILED(device->GetRenderState(D3DRENDERSTATE_ZENABLE, &zEnable)) ||
        FAILED(device->GetRenderState(D3DRENDERSTATE_FOGENABLE, &fogEnable))) {
        return false;
    }
    if (SUCCEEDED(device->SetRenderTarget(target.surface, 0))) {
        device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
        device->SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0);
        if (SUCCEEDED(device->BeginScene())) {
            DrawQuads(device, quads);
            device->EndScene();
            RECT area = {0, 0, width, height};
            (*texture)->BltFrom(target.surface, &area);
        }
        device->SetRenderTarget(previous.surface, 0);
        device->SetRenderState(D3DRENDERSTATE_ZENABLE, zEnable);
        device->SetRenderState(D3DRENDERSTATE_FOGENABLE, fogEnable);
    }
    return true;
}
