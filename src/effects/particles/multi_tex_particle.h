// A particle that lays two texture layers on one attribute cell of the ground (decals
// that follow the terrain).
#pragma once

#include <vector>

#include "effects/particles/particle.h"

class CMultiTexParticle : public CParticle {
public:
    CMultiTexParticle(const C3dVector& pos, int renderFlags);
    ~CMultiTexParticle() override;

    // CParticle::Reset, then no textures and no scroll.
    void Reset();
    // Replaces the vertex array by n vertices, each zero with diffuse and specular 0xFFFFFFFF.
    void AllocVertices(int n);
    // Draws attribute cell (cellX, cellY) of the current map; nothing without a ground,
    // outside the grid or with fewer than 4 vertices allocated.
    void RenderOnCell(int cellX, int cellY);

    CMultiTexPrim m_groundPrim;
    CTexture* m_tex0 = nullptr;
    CTexture* m_tex1 = nullptr;
    CTexCoord m_uv0[4] = {};
    CTexCoord m_uv1[4] = {};
    float m_scrollU = 0.0f;
    float m_scrollV = 0.0f;

private:
    std::vector<CScreenVertex2> m_groundVertices;
};
