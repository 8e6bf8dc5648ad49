// The frame renderer, as far as the device and the textures use it: screen size and
// pixel kind, the device and guard band, pooled screen quads and the queueing of
// records into the frame's lists by their flag bits. Drawing the lists belongs with
// the rest of the renderer.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "graphics/render_prim.h"

class IDirect3DDevice7;

class CRenderer {
  public:
    // The frame lists, in the order of the renderer's description.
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

    CRenderer();
    CRenderer(const CRenderer &) = delete;
    CRenderer &operator=(const CRenderer &) = delete;

    void SetScreenSize(int width, int height);
    void SetPixelKind(int kind) { m_pixelKind = kind; }
    void SetDevice(IDirect3DDevice7 *device) { m_device = device; }
    void SetGuardBand(float left, float right, float top, float bottom);

    // The next pooled screen quad (a reused one keeps its old contents).
    CScreenQuad *AllocScreenQuad();
    // Queues a record into the list its flags choose.
    void AddPrimitive(CRenderPrim *prim, int flags);
    // Empties the lists and rewinds the quad pool.
    void ClearLists();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPixelKind() const { return m_pixelKind; }
    IDirect3DDevice7 *GetDevice() const { return m_device; }
    float GetGuardBandLeft() const { return m_guardLeft; }
    float GetGuardBandRight() const { return m_guardRight; }
    float GetGuardBandTop() const { return m_guardTop; }
    float GetGuardBandBottom() const { return m_guardBottom; }
    // Entries of a list as (key, record); the key is the rhw the list sorts by (0 for unsorted lists).
    const std::vector<std::pair<float, CRenderPrim *>> &GetList(List list) const { return m_lists[list]; }

    // The list a record with these flags goes to.
    static List ListForFlags(int flags);

  private:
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
    IDirect3DDevice7 *m_device = nullptr;
    float m_guardLeft = 0;
    float m_guardRight = 0;
    float m_guardTop = 0;
    float m_guardBottom = 0;
    std::deque<CScreenQuad> m_quadPool; // records never move
    std::size_t m_quadCursor = 0;
    std::vector<std::pair<float, CRenderPrim *>> m_lists[kListCount];
};

// The one renderer, made by C3dDevice::CreateRenderer; null before.
extern CRenderer *g_Renderer;
