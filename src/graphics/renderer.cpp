#include "graphics/renderer.h"

CRenderer *g_Renderer = nullptr;

namespace {

constexpr std::size_t kInitialQuads = 512;
constexpr std::size_t kListReserve = 1000;

float MeanRhw(const CRenderPrim *prim) {
    if (prim->vertexCount < 2 || prim->vertices == nullptr) {
        return prim->vertexCount > 0 && prim->vertices != nullptr ? prim->vertices[0].rhw : 0.0f;
    }
    return (prim->vertices[0].rhw - prim->vertices[1].rhw) * 0.5f + prim->vertices[1].rhw;
}

} // namespace

CRenderer::CRenderer() {
    m_quadPool.resize(kInitialQuads);
    for (auto &list : m_lists) {
        list.reserve(kListReserve);
    }
}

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

CScreenQuad *CRenderer::AllocScreenQuad() {
    if (m_quadCursor == m_quadPool.size()) {
        m_quadPool.emplace_back();
    }
    CScreenQuad *quad = &m_quadPool[m_quadCursor++];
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

void CRenderer::AddPrimitive(CRenderPrim *prim, int flags) {
    List list = ListForFlags(flags);
    float key = 0.0f;
    switch (list) {
    case kTranslucent: key = prim->vertexCount > 0 && prim->vertices ? prim->vertices[0].rhw : 0.0f; break;
    case kOverlay:
    case kCutOutSprites:
    case kAdditiveSprites:
    case kAdditive:
    case kScreen:
    case kAdditiveScreen: key = MeanRhw(prim); break;
    default: break;
    }
    m_lists[list].emplace_back(key, prim);
}

void CRenderer::ClearLists() {
    for (auto &list : m_lists) {
        list.clear();
    }
    m_quadCursor = 0;
}
