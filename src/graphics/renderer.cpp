#include "graphics/renderer.h"

CRenderer* g_renderer = nullptr;

namespace {

constexpr std::size_t kScreenQuadPool = 512;
constexpr std::size_t kListReserve = 1000;

float MeanRhw(const CRenderPrim* prim) {
    if (prim->vertices == nullptr || prim->vertexCount < 2) {
        return prim->vertices != nullptr && prim->vertexCount > 0 ? prim->vertices[0].rhw : 0.0f;
    }
    return (prim->vertices[0].rhw - prim->vertices[1].rhw) * 0.5f + prim->vertices[1].rhw;
}

void InitQuad(CScreenQuad& quad) {
    quad.vertices = quad.quad;
    quad.vertexCount = 4;
    quad.primitiveType = 5;
    for (CScreenVertex& v : quad.quad) {
        v = CScreenVertex{0, 0, 0, 0, 0, 0xFF000000, 0, 0};
    }
}

} // namespace

CRenderer::CRenderer() : m_quadPool(kScreenQuadPool) {
    for (CScreenQuad& quad : m_quadPool) {
        InitQuad(quad);
    }
    for (auto& list : m_lists) {
        list.reserve(kListReserve);
    }
}

CRenderer::~CRenderer() = default;

void CRenderer::SetScreenSize(int width, int height) {
    m_width = width;
    m_height = height;
}

CScreenQuad* CRenderer::AllocScreenQuad() {
    if (m_quadCursor == m_quadPool.size()) {
        m_quadPool.emplace_back();
        InitQuad(m_quadPool.back());
    }
    CScreenQuad* quad = &m_quadPool[m_quadCursor++];
    quad->vertices = quad->quad;
    quad->vertexCount = 4;
    quad->primitiveType = 5;
    return quad;
}

CRenderer::FrameList CRenderer::ListForFlags(int flags) {
    if ((flags & 0x1) == 0) {
        if ((flags & 0x800) != 0)
            return LIST_GROUND;
        if ((flags & 0x1000) != 0)
            return LIST_GROUND_LIGHT;
        return LIST_OPAQUE;
    }
    if ((flags & 0x4) != 0) {
        return (flags & 0x8) != 0 ? LIST_BLENDED_GLOW : LIST_BLENDED;
    }
    if ((flags & 0x2) != 0) {
        if ((flags & 0x100) != 0)
            return LIST_ADDITIVE_SPRITES;
        if ((flags & 0x200) != 0)
            return LIST_ADDITIVE_SCREEN;
        return LIST_ADDITIVE;
    }
    if ((flags & 0x100) != 0)
        return LIST_CUTOUT_SPRITES;
    if ((flags & 0x200) != 0)
        return (flags & 0x8) != 0 ? LIST_OVERLAY : LIST_SCREEN;
    return LIST_TRANSLUCENT;
}

void CRenderer::AddPrimitive(CRenderPrim* prim, int flags) {
    if (prim == nullptr) {
        return;
    }
    FrameList list = ListForFlags(flags);
    float key = 0.0f;
    if (list == LIST_TRANSLUCENT) {
        key = prim->vertices != nullptr && prim->vertexCount > 0 ? prim->vertices[0].rhw : 0.0f;
    } else if (list >= LIST_OVERLAY) {
        key = MeanRhw(prim);
    }
    m_lists[list].push_back({key, prim});
}

bool CRenderer::DrawFrame() {
    if (m_backend != nullptr && !m_backend->BeginScene()) {
        ClearLists();
        return false;
    }
    if (m_backend != nullptr) {
        m_backend->DrawLists(*this);
    }
    ClearLists();
    if (m_backend != nullptr) {
        m_backend->EndScene();
    }
    return true;
}

void CRenderer::ClearLists() {
    for (auto& list : m_lists) {
        list.clear();
    }
    m_quadCursor = 0;
}

void CRenderer::Present(bool waitForVerticalBlank) {
    ++m_frameCount;
    if (m_backend != nullptr && m_backend->Present(waitForVerticalBlank) < 0) {
        m_backend->RestoreTarget();
    }
}

void CRenderer::SaveTarget() {
    if (m_backend != nullptr) {
        m_backend->SaveTarget();
    }
}

void CRenderer::RestoreFromCopy() {
    if (m_backend != nullptr) {
        m_backend->RestoreTarget();
    }
}

CTexture* CRenderer::CacheSpriteImage(const CSprImage* image, const DWORD* palette, CTexRect* rect) {
    if (m_backend == nullptr) {
        return nullptr;
    }
    return m_backend->CacheSpriteImage(image, palette, rect);
}

bool CRenderer::SaveScreenBmp(const std::string& path, CBitmapRes* overlay) {
    return m_backend != nullptr && m_backend->SaveScreen(path, overlay, false);
}

bool CRenderer::SaveScreenJpg(const std::string& path, CBitmapRes* overlay) {
    return m_backend != nullptr && m_backend->SaveScreen(path, overlay, true);
}

float ComputeDepthFromRhw(float rhw) { return (1.0f / rhw - 10.0f) * 1.0067114f * rhw; }
