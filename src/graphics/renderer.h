// The frame renderer: pooled primitive records queued into fixed lists by how they
// blend, drawn once per frame through the 3D device in a fixed order.
// The device side (scene, drawing the lists, presenting, the back buffer, the
// sprite-image page textures) is reached through CRendererBackend.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class CTexture;
class CBitmapRes;
struct CSprImage;

// The pre-transformed screen vertex (32 bytes).
struct CScreenVertex {
    float x;
    float y;
    float z;
    float rhw;
    DWORD diffuse;
    DWORD specular;
    float u;
    float v;
};

struct CRenderPrim {
    CScreenVertex* vertices = nullptr;
    int vertexCount = 0;
    CTexture* texture = nullptr;
    WORD* indices = nullptr;
    int indexCount = 0;
    BYTE flag = 0;
    int srcBlend = 0;
    int destBlend = 0;
    DWORD blendMode = 0;
    int primitiveType = 4;
};

// A record with four vertices of its own, drawn as a triangle strip in the order
// top-left, top-right, bottom-left, bottom-right.
struct CScreenQuad : CRenderPrim {
    CScreenVertex quad[4];
};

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
    enum FrameList {
        LIST_OPAQUE,
        LIST_GROUND,
        LIST_GROUND_LIGHT,
        LIST_BLENDED,
        LIST_BLENDED_GLOW,
        LIST_OVERLAY,
        LIST_CUTOUT_SPRITES,
        LIST_ADDITIVE_SPRITES,
        LIST_TRANSLUCENT,
        LIST_ADDITIVE,
        LIST_SCREEN,
        LIST_ADDITIVE_SCREEN,
        LIST_COUNT
    };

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
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The next pooled screen quad; a reused record keeps its old contents.
    CScreenQuad* AllocScreenQuad();
    // Queues the record into one frame list by its flags.
    void AddPrimitive(CRenderPrim* prim, int flags);
    static FrameList ListForFlags(int flags);

    // Begins the scene; draws, empties the lists and ends the scene. When the scene
    // cannot begin, the lists are emptied and false returned.
    bool DrawFrame();
    void ClearLists();
    void Present(bool waitForVerticalBlank);
    void SaveTarget();
    void RestoreFromCopy();

    CTexture* CacheSpriteImage(const CSprImage* image, const DWORD* palette, CTexRect* rect);
    bool SaveScreenBmp(const std::string& path, CBitmapRes* overlay);
    bool SaveScreenJpg(const std::string& path, CBitmapRes* overlay);

    const std::vector<Entry>& GetList(FrameList list) const { return m_lists[list]; }
    int GetFrameCount() const { return m_frameCount; }

  private:
    CRendererBackend* m_backend = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_frameCount = 0;
    std::deque<CScreenQuad> m_quadPool;
    std::size_t m_quadCursor = 0;
    std::vector<Entry> m_lists[LIST_COUNT];
};

// Depth-buffer value of a vertex from its rhw: 0 at the near plane, 1 at the far plane.
float ComputeDepthFromRhw(float rhw);

// The one renderer, created with the device.
extern CRenderer* g_renderer;
