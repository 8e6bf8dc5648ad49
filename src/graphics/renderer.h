// The frame renderer: pooled primitive records queued into fixed lists by how they
// blend, drawn once per frame through the 3D device in a fixed order. Drawing the
// lists, presenting, the back buffer and the sprite-image page textures are reached
// through CRendererBackend.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "graphics/render_prim.h"

class IDirect3DDevice7;
class CTexture;
class CBitmapRes;
struct CSprImage;

// Texture rectangle of a cached sprite image.
struct CTexRect {
    float u0;
    float v0;
    float u1;
    float v1;
};

class CRenderer;

class CRendererBackend {
public:
    virtual ~CRendererBackend() = default;
    virtual bool BeginScene() = 0;
    virtual void DrawLists(const CRenderer& renderer) = 0;
    virtual void EndScene() = 0;
    virtual long Present(bool waitForVerticalBlank) = 0;
    virtual void SaveTarget() = 0;
    virtual void RestoreTarget() = 0;
    // The page texture that holds the palette image drawn with the palette; fills the rectangle.
    virtual CTexture* CacheSpriteImage(const CSprImage* image, const DWORD* palette, CTexRect* rect) = 0;
    virtual bool SaveScreen(const std::string& path, CBitmapRes* overlay, bool jpeg) = 0;
};

class CRenderer {
public:
    // The frame lists, in the order they are drawn.
    enum List {
        kOpaque,
        kGround,
        kGroundLight,
        kBlended,
        kBlendedGlow,
        kOverlay,
        kCutOutSprites,
        kAdditiveSprites,
        kTranslucent,
        kAdditive,
        kScreen,
        kAdditiveScreen,
        kListCount
    };

    // A list entry: the key the list sorts by (a reciprocal depth, 0 for unsorted lists) and the record.
    struct Entry {
        float key;
        CRenderPrim* prim;
    };

    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    void SetBackend(CRendererBackend* backend) { m_backend = backend; }
    void SetScreenSize(int width, int height);
    void SetPixelKind(int kind) { m_pixelKind = kind; }
    void SetDevice(IDirect3DDevice7* device) { m_device = device; }
    void SetGuardBand(float left, float right, float top, float bottom);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPixelKind() const { return m_pixelKind; }
    IDirect3DDevice7* GetDevice() const { return m_device; }
    float GetGuardBandLeft() const { return m_guardLeft; }
    float GetGuardBandRight() const { return m_guardRight; }
    float GetGuardBandTop() const { return m_guardTop; }
    float GetGuardBandBottom() const { return m_guardBottom; }

    // The next pooled screen quad; a reused record keeps its old contents.
    CScreenQuad* AllocScreenQuad();
    // Queues the record into one frame list by its flags.
    void AddPrimitive(CRenderPrim* prim, int flags);
    static List ListForFlags(int flags);

    // Begins the scene; draws, empties the lists and ends the scene. When the scene
    // cannot begin, the lists are emptied and false returned.
    bool DrawFrame();
    // Empties the lists and rewinds the quad pool.
    void ClearLists();
    void Present(bool waitForVerticalBlank);
    void SaveTarget();
    void RestoreFromCopy();

    CTexture* CacheSpriteImage(const CSprImage* image, const DWORD* palette, CTexRect* rect);
    bool SaveScreenBmp(const std::string& path, CBitmapRes* overlay);
    bool SaveScreenJpg(const std::string& path, CBitmapRes* overlay);

    const std::vector<Entry>& GetList(List list) const { return m_lists[list]; }
    int GetFrameCount() const { return m_frameCount; }

private:
    CRendererBackend* m_backend = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_halfWidth = 0;
    int m_halfHeight = 0;
    float m_aspect = 0;
    float m_focalX = 0;
    float m_focalY = 0;
    float m_xScale = 0;
    float m_yScale = 0;
    int m_pixelKind = 0;
    int m_frameCount = 0;
    IDirect3DDevice7* m_device = nullptr;
    float m_guardLeft = 0;
    float m_guardRight = 0;
    float m_guardTop = 0;
    float m_guardBottom = 0;
    std::deque<CScreenQuad> m_quadPool; // records never move
    std::size_t m_quadCursor = 0;
    std::vector<Entry> m_lists[kListCount];
};

// Depth-buffer value of a vertex from its rhw: 0 at the near plane, 1 at the far plane.
float ComputeDepthFromRhw(float rhw);

// The one renderer, made by C3dDevice::CreateRenderer; null before.
extern CRenderer* g_renderer;
