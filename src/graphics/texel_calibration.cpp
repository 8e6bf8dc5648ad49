// C3dDevice::CalibrateTexelOffset: draws a 4 x 4 checker texture texel for pixel at
// every sub-texel offset (1/256 steps in u and v) and keeps the offset whose picture
// has the most contrast between its bright and dark texels.
#include <memory>

#include "graphics/3d_device.h"
#include "graphics/screen_vertex.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

namespace {

// The pattern is a checker of 2 x 2 blocks, with eight white and eight zero texels.
constexpr DWORD W = 0xFFFFFFFF;
constexpr DWORD kPattern[16] = {0, 0, W, W, 0, 0, W, W, W, W, 0, 0, W, W, 0, 0};
constexpr int kOffsets = 0x10000;
// Both limits are sums over eight pixels of three channels: 5760 / 24 is an average of at least
// 240 for the bright ones, and 384 / 24 at most 16 for the dark ones.
constexpr int kMinLit = 5760;
constexpr int kMaxDark = 384;

} // namespace

// Each pass draws as many 4 x 4 cells as fit the screen, one offset per cell, then reads them back
// and scores them. An 800 x 600 screen holds 30,000 cells, so 65,536 offsets take three passes. On
// failure g_TexelOffset is left as it was.
bool C3dDevice::CalibrateTexelOffset() {
    if (m_device == nullptr || m_renderTarget == nullptr) {
        return false;
    }
    auto texture = std::make_unique<CTexture>(4, 4, 0);
    texture->UpdatePixels(0, 0, 4, 4, kPattern, false, 0);
    auto probe = std::make_unique<CSurface>(m_width, m_height);

    IDirect3DDevice7* d = m_device;
    // Tests and blending are off so that the zero texels are drawn too. Linear filtering is what
    // makes an offset measurable: a sample between texels mixes bright with dark and lowers the
    // contrast.
    d->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    d->SetTexture(0, texture->GetSurface());

    const int columns = m_width / 4;
    const int rows = m_height / 4;
    const int cells = columns * rows;
    // With no cells the pass loop would never advance.
    if (cells == 0 || probe->GetSurface() == nullptr) {
        d->SetTexture(0, nullptr);
        return false;
    }
    const float textureWidth = static_cast<float>(texture->GetWidth());
    const float textureHeight = static_cast<float>(texture->GetHeight());
    // A cell that meets both limits scores at least 5376, so the first one replaces this start
    // value. If none does, 0x8080 stays, which decodes to half a texel both ways.
    int bestScore = -1024;
    int bestOffset = 0x8080;
    bool ok = true;
    for (int base = 0; base < kOffsets && ok; base += cells) {
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        if (FAILED(d->BeginScene())) {
            ok = false;
            break;
        }
        // The second condition ends the last pass at offset 0xFFFF, usually before the screen is
        // full.
        for (int i = 0; i < cells && base + i <= 0xFFFF; ++i) {
            int o = base + i;
            // The low byte is the u step and the high byte the v step: 0x0180 gives du = 0.5 and
            // dv = 1/256.
            float du = static_cast<float>(o % 256) / 256.0f;
            float dv = static_cast<float>(o / 256) / 256.0f;
            float x = static_cast<float>((i % columns) * 4);
            float y = static_cast<float>((i / columns) * 4);
            // Four texels span four pixels, so neighbouring pixels sample exactly one texel apart
            // and only the offset varies.
            float u0 = du / textureWidth;
            float u1 = (du + 4) / textureWidth;
            float v0 = dv / textureHeight;
            float v1 = (dv + 4) / textureHeight;
            CScreenVertex quad[4];
            quad[0].Set(x, y, 0.00001f, 0.99999f, W, W, u0, v0);
            quad[1].Set(x, y + 4, 0.00001f, 0.99999f, W, W, u0, v1);
            quad[2].Set(x + 4, y, 0.00001f, 0.99999f, W, W, u1, v0);
            quad[3].Set(x + 4, y + 4, 0.00001f, 0.99999f, W, W, u1, v1);
            d->DrawPrimitive(D3DPT_TRIANGLESTRIP, kScreenVertexFormat, quad, 4, 0);
        }
        d->EndScene();
        // The probe may be wider than the screen (sizes round up to 4): copy one to one.
        RECT screen = {0, 0, m_width, m_height};
        // The probe lies in system memory, where the CPU can read the drawn pixels back.
        probe->GetSurface()->Blt(&screen, m_renderTarget, &screen, DDBLT_WAIT, nullptr);
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        if (FAILED(probe->GetSurface()->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
            ok = false;
            break;
        }
        const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
        for (int i = 0; i < cells && base + i <= 0xFFFF; ++i) {
            int x = (i % columns) * 4;
            int y = (i / columns) * 4;
            int lit = 0;
            int dark = 0;
            // k walks the cell row by row in the order of kPattern: k = 6 is row 1, column 2, a
            // bright texel.
            for (int k = 0; k < 16; ++k) {
                const BYTE* p =
                    static_cast<const BYTE*>(desc.lpSurface) + (y + k / 4) * desc.lPitch + (x + k % 4) * bytes;
                DWORD pixel = bytes == 2 ? static_cast<DWORD>(p[0] | (p[1] << 8))
                                         : static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                                               (static_cast<DWORD>(p[3]) << 24);
                int sum = UnpackRed(pixel) + UnpackGreen(pixel) + UnpackBlue(pixel);
                (kPattern[k] != 0 ? lit : dark) += sum;
            }
            // The strict comparison keeps the lowest offset among equal scores.
            if (lit >= kMinLit && dark <= kMaxDark && lit - dark > bestScore) {
                bestScore = lit - dark;
                bestOffset = base + i;
            }
        }
        // The probe must be unlocked before the next pass can blit into it.
        probe->GetSurface()->Unlock(nullptr);
    }
    // Unbinds the texture before its owner deletes it on return.
    d->SetTexture(0, nullptr);
    if (!ok) {
        return false;
    }
    g_TexelOffset = {static_cast<float>(bestOffset % 256) / 256.0f, static_cast<float>(bestOffset / 256) / 256.0f};
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    return true;
}
