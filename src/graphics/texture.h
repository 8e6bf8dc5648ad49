// Direct3D textures in one of the fixed pixel kinds: creation with the device's size
// rules, packing of 32-bit pictures and run-length palette images, mipmap refresh,
// bump maps, and the screen quads that show a texture.
#pragma once

#include "graphics/surface.h"

// Pixel kinds: 0 ARGB 1-5-5-5, 1 ARGB 4-4-4-4, 2 RGB 5-6-5, 3 RGB 5-5-5 (never made),
// 4 ARGB 8-8-8-8, 5 bump map.
constexpr int kPixelKindCount = 5;

// The device's texture format of each kind 0..4, filled on first use; valid when its
// size field is that of the record.
extern DDPIXELFORMAT g_TextureFormats[kPixelKindCount];
// Forgets the formats (a new device may offer others).
void ResetTextureFormats();
// The EnumTextureFormats callback; `context` points at the wanted kind (int).
HRESULT MatchTextureFormat(DDPIXELFORMAT* format, void* context);

class CTexture : public CSurface {
public:
    CTexture(int width, int height, int pixelKind);
    // Takes the given surface (may be null) at the given size; kind 5 builds a bump map from it.
    CTexture(int width, int height, int pixelKind, IDirectDrawSurface7* surface);

    bool Create(int width, int height, int pixelKind);
    // Packs ARGB words by pixel kind; pictures larger than the texture are sampled by an
    // integer divisor, and the image size follows the same divisor.
    void UpdatePixels(int x, int y, int width, int height, const DWORD* pixels, bool keyFlag, int stride) override;
    void ClearColor(const RECT* rect, DWORD color) override;
    // One screen quad, texel for pixel, of the top-left width x height of the texture.
    void Draw(int x, int y, int width, int height, DWORD color) override;
    // One white screen quad showing the image part stretched over the rectangle.
    void DrawStretched(int x, int y, int width, int height) override;
    void DrawImageColored(int x, int y, int width, int height, DWORD color);
    // A run-length palette image (index bytes, a zero byte and a count for a run of
    // transparent pixels) put into the cell at (x, y); texels come from the palette's low
    // 16 bits, index 0 is transparent. Reading stops at the stored byte count.
    void UploadPalImage(int x, int y, int cellWidth, int cellHeight, int imageWidth, int imageHeight,
                        const BYTE* encoded, DWORD encodedLength, const DWORD* palette);
    bool BltFrom(IDirectDrawSurface7* source, const RECT* rect);
    void SetImageSize(int width, int height);
    void GenerateMipmaps(const RECT& rect);
    void AddLock();
    void ReleaseLock() { --m_lockCount; }
    void Touch();
    bool CreateBumpMap(int width, int height);
    bool CreateBumpFromSurface(int width, int height, IDirectDrawSurface7* source);

    int GetPixelKind() const { return m_pixelKind; }
    bool GetKeyFlag() const { return m_keyFlag != 0; }
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    const char* GetName() const { return m_name; }
    void SetName(const char* name);
    int GetLockCount() const { return m_lockCount; }
    DWORD GetLastUse() const { return m_lastUse; }

private:
    void QueueQuad(int x, int y, int width, int height, DWORD color, float u1, float v1);
    void StartBumpMap(int width, int height);
    bool CreateBumpSurface(int width, int height, const DDSURFACEDESC2* base);

    int m_pixelKind = 0;
    BYTE m_keyFlag = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    char m_name[256] = {};
    int m_lockCount = 0;
    DWORD m_lastUse = 0;
};
