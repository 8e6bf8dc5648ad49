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

// Every vertex zero but the specular 0xFF000000.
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
    m_halfWidth = width / 2;
    m_halfHeight = height / 2;
    m_aspect = static_cast<float>(height) / static_cast<float>(width);
    const float tan75 = 0.1316525f; // tan(7.5 degrees) in single precision
    m_focalY = static_cast<float>(height / 2) / tan75;
    m_focalX = static_cast<float>(width / 2) / tan75 * m_aspect;
    m_xScale = static_cast<float>(width) / 640.0f;
    m_yScale = static_cast<float>(height) / 480.0f;
}

void CRenderer::SetGuardBand(float left, float right, float top, float bottom) {
    m_guardLeft = left;
    m_guardRight = right;
    m_guardTop = top;
    m_guardBottom = bottom;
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

CRenderer::List CRenderer::ListForFlags(int flags) {
    if ((flags & 0x1) == 0) {
        if (flags & 0x800) {
            return kGround;
        }
        return (flags & 0x1000) ? kGroundLight : kOpaque;
    }
    if (flags & 0x4) {
        return (flags & 0x8) ? kBlendedGlow : kBlended;
    }
    if (flags & 0x2) {
        if (flags & 0x100) {
            return kAdditiveSprites;
        }
        return (flags & 0x200) ? kAdditiveScreen : kAdditive;
    }
    if (flags & 0x100) {
        return kCutOutSprites;
    }
    if (flags & 0x200) {
        return (flags & 0x8) ? kOverlay : kScreen;
    }
    return kTranslucent;
}

void CRenderer::AddPrimitive(CRenderPrim* prim, int flags) {
    if (prim == nullptr) {
        return;
    }
    List list = ListForFlags(flags);
    float key = 0.0f;
    if (list == kTranslucent) {
        key = prim->vertices != nullptr && prim->vertexCount > 0 ? prim->vertices[0].rhw : 0.0f;
    } else if (list >= kOverlay) {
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
