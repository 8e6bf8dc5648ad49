// A drawing context over a DirectDraw surface; the renderer makes one on the render
// target to measure and draw text through its GDI device context.
#pragma once

#include "graphics/dc.h"

class CSurface;
class IDirectDrawSurface7;

class CDCSurface : public CDC {
public:
    // Wraps an existing surface, which the context then owns (one reference).
    CDCSurface(int width, int height, IDirectDrawSurface7* surface);
    ~CDCSurface() override;
    CDCSurface(const CDCSurface&) = delete;
    CDCSurface& operator=(const CDCSurface&) = delete;

    bool GetDC(HDC* dc) override;
    void ReleaseDC(HDC dc) override;
    void PutPixels(int x, int y, int width, int height, const DWORD* pixels, bool keyed) override;
    // No scaling: the source block is put as it is.
    void PutPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                         const DWORD* pixels, bool keyed) override;
    void DrawDC(int x, int y, int width, int height, CDC* source) override;
    // Kind-0 textures onto 16-bit surfaces only.
    void DrawSprImage(int x, int y, CTexture* texture, int sourceX, int sourceY, int width, int height, bool mirror,
                      int repeatX, int repeatY) override;
    void Clear(const RECT* rect, DWORD colour) override;
    void DrawToScreen(int x, int y, int width, int height, DWORD colour) override;
    void DrawMotionScaled(int, int, int, int, const CSprRes*, const CActMotion*, int, int, float,
                          const DWORD*) override {}
    void DrawSprImageScaled(int, int, int, int, CTexture*, int, int, float, float, DWORD, bool, int, int, int,
                            int) override {}
    void AdjustBrightness(int, int, int, int, int) override {}

    CSurface* GetSurface() const { return m_surface; }

private:
    CSurface* m_surface = nullptr;
};
