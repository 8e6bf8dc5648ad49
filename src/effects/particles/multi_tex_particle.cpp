/*
 * Projects the four corners of a ground cell to the screen and submits them as one quad with two
 * textures. AllocVertices must have provided at least four vertices before RenderOnCell, which
 * refills them on each call from the current camera and the texture coordinates.
 */
#include "effects/particles/multi_tex_particle.h"

#include "effects/particles/effect_camera.h"
#include "graphics/renderer.h"
#include "world/3d_ground15.h"
#include "world/view.h"

namespace {

// The decal sits this much in front of the ground it lies on.
constexpr float kDecalDepthBias = 1.0f / 32768.0f;

} // namespace

// Reset resolves to this class's version here and runs the base reset itself.
CMultiTexParticle::CMultiTexParticle(const C3dVector& pos, int renderFlags) : CParticle(pos, renderFlags) { Reset(); }

CMultiTexParticle::~CMultiTexParticle() = default;

void CMultiTexParticle::Reset() {
    CParticle::Reset();
    m_tex0 = nullptr;
    m_tex1 = nullptr;
    m_scrollU = 0.0f;
    m_scrollV = 0.0f;
}

void CMultiTexParticle::AllocVertices(int n) {
    m_groundVertices.assign(static_cast<std::size_t>(n > 0 ? n : 0),
                            CScreenVertex2{0.0f, 0.0f, 0.0f, 0.0f, 0xFFFFFFFF, 0xFFFFFFFF, 0.0f, 0.0f, 0.0f, 0.0f});
    // The assignment may move the array, so the primitive's pointer is refreshed. A count of zero
    // or less leaves it null.
    m_groundPrim.vertices = m_groundVertices.empty() ? nullptr : m_groundVertices.data();
    m_groundPrim.vertexCount = static_cast<int>(m_groundVertices.size());
    m_groundPrim.primitiveType = 5;
}

void CMultiTexParticle::RenderOnCell(int cellX, int cellY) {
    const C3dGround15* ground = GetEffectGround();
    const CView* camera = GetEffectCamera();
    if (ground == nullptr || camera == nullptr || g_renderer == nullptr || m_groundVertices.size() < 4) {
        return;
    }
    C3dVector corners[4];
    if (!ground->GetCellCorners(cellX, cellY, corners)) {
        return;
    }
    m_groundPrim.texture0 = m_tex0;
    m_groundPrim.texture1 = m_tex1;
    m_groundPrim.vertices = m_groundVertices.data();
    m_groundPrim.vertexCount = 4;
    m_groundPrim.primitiveType = 5;
    for (int k = 0; k < 4; ++k) {
        CScreenVertex out{};
        g_renderer->ProjectVertex(corners[k], camera->viewMatrix, &out);
        CScreenVertex2& vertex = m_groundVertices[k];
        vertex.x = out.x;
        vertex.y = out.y;
        // A smaller z is nearer to the viewer, so the decal wins the depth test against the ground
        // it covers.
        vertex.z = out.z - kDecalDepthBias;
        vertex.rhw = out.rhw;
        vertex.diffuse = 0xFFFFFFFF;
        // The scroll is added to the first layer alone; the second stays fixed to the cell.
        vertex.u0 = m_uv0[k].u + m_scrollU;
        vertex.v0 = m_uv0[k].v + m_scrollV;
        vertex.u1 = m_uv1[k].u;
        vertex.v1 = m_uv1[k].v;
    }
    g_renderer->AddTwoTexPrim(&m_groundPrim);
}
