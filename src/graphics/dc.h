// 2D drawing targets: put and copy 32-bit pixels, draw sprite motions and texture
// images, fill, brighten, hand out a GDI device context for text, and show themselves.
// Colours are ARGB words (0xAARRGGBB) except for Clear, which takes red in the low
// byte (0xAABBGGRR). The colour key is opaque magenta 0xFFFF00FF.
#pragma once

#include "platform/win32/win_types.h"

class CSprRes;
class CTexture;
struct CActMotion;

constexpr DWORD kDCColorKey = 0xFFFF00FF;

class CDC {
public:
    virtual ~CDC() = default;

    virtual bool GetDC(HDC* dc) = 0;
    virtual void ReleaseDC(HDC dc) = 0;
    // Pixels are rows of `width` ARGB words; keyed leaves 0xFFFF00FF out.
    virtual void PutPixels(int x, int y, int width, int height, const DWORD* pixels, bool keyed) = 0;
    virtual void PutPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                                 const DWORD* pixels, bool keyed) = 0;
    virtual void DrawDC(int x, int y, int width, int height, CDC* source) = 0;
    virtual void DrawSprImage(int x, int y, CTexture* texture, int sourceX, int sourceY, int width, int height,
                              bool mirror, int repeatX, int repeatY) = 0;
    // rect null = all; colour 0xAABBGGRR.
    virtual void Clear(const RECT* rect, DWORD colour) = 0;
    virtual void DrawToScreen(int x, int y, int width, int height, DWORD colour) = 0;
    virtual void DrawMotionScaled(int clipX, int clipY, int clipWidth, int clipHeight, const CSprRes* sprite,
                                  const CActMotion* motion, int x, int y, float zoom, const DWORD* palette) = 0;
    virtual void DrawSprImageScaled(int clipX, int clipY, int clipWidth, int clipHeight, CTexture* texture,
                                    int imageWidth, int imageHeight, float xZoom, float yZoom, DWORD colour,
                                    bool mirror, int x, int y, int textureX, int textureY) = 0;
    virtual void AdjustBrightness(int x, int y, int width, int height, int delta) = 0;
};
