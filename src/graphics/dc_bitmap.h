// A drawing context whose pixels live in a 32-bit top-down DIB section selected into
// a memory DC; it reaches the screen through 256 x 256 texture tiles uploaded only
// when something changed.
#pragma once

#include <vector>

#include "graphics/dc.h"


class CDCBitmap : public CDC {
public:
    static constexpr int kTileSize = 256;

    CDCBitmap(int width, int height);
    ~CDCBitmap() override;
    CDCBitmap(const CDCBitmap&) = delete;
    CDCBitmap& operator=(const CDCBitmap&) = delete;

    bool GetDC(HDC* dc) override;
    void ReleaseDC(HDC dc) override;
    void PutPixels(int x, int y, int width, int height, const DWORD* pixels, bool keyed) override;
    void PutPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                         const DWORD* pixels, bool keyed) override;
    void DrawDC(int x, int y, int width, int height, CDC* source) override;
    void DrawSprImage(int x, int y, CTexture* texture, int sourceX, int sourceY, int width, int height, bool mirror,
                      int repeatX, int repeatY) override;
    void Clear(const RECT* rect, DWORD colour) override;
    void DrawToScreen(int x, int y, int width, int height, DWORD colour) override;
    void DrawMotionScaled(int clipX, int clipY, int clipWidth, int clipHeight, const CSprRes* sprite,
                          const CActMotion* motion, int x, int y, float zoom, const DWORD* palette) override;
    void DrawSprImageScaled(int clipX, int clipY, int clipWidth, int clipHeight, CTexture* texture, int imageWidth,
                            int imageHeight, float xZoom, float yZoom, DWORD colour, bool mirror, int x, int y,
                            int textureX, int textureY) override;
    void AdjustBrightness(int x, int y, int width, int height, int delta) override;

    void CreateDib(int width, int height);
    // Copies a rectangle of another bitmap context, leaving 0xFFFF00FF out.
    void CopyRect(int x, int y, int sourceX, int sourceY, int width, int height, const CDCBitmap* source);
    // Sets every alpha byte to 255 and puts the pixels into the texture in the slot,
    // making one when the slot is empty.
    void UploadToTexture(CTexture** slot);
    void UpdateTiles();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Pixel (x, y) is word y x width + x; null when the DIB could not be made.
    DWORD* GetPixels() { return m_pixels; }
    const DWORD* GetPixels() const { return m_pixels; }
    bool IsChanged() const { return m_changed; }
    const std::vector<CTexture*>& GetTiles() const { return m_tiles; }

private:
    void DeleteTiles();
    void FreeDib();
    void SetAlphaOpaque();

    int m_width = 0;
    int m_height = 0;
    HDC m_memoryDC = nullptr;
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    DWORD* m_pixels = nullptr;
    bool m_changed = false;
    std::vector<CTexture*> m_tiles;
};
