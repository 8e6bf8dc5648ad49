/*
 * Gathers a frame's primitives in lists and draws them in one scene. Callers take records and
 * vertices from the pools, fill them in and pass them to an Add method, which stores pointers in a
 * list chosen by the flags. DrawFrame finishes the waiting fog, calls the frame listener, draws
 * the lists and has ClearLists empty them and rewind the pools, so nothing taken from a pool may
 * be used after that. Present is a separate step that shows the target and counts frames. The
 * sprite-image methods pass straight through to the cache.
 */
#include "graphics/renderer.h"

#include <cstdio>

#include "effects/particles/effect_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/draw_2d.h"
#include "graphics/screen_capture.h"
#include "graphics/sprite_image_cache.h"
#include "platform/win32/win_time.h"

CRenderer* g_renderer = nullptr;

namespace {

constexpr std::size_t kPrimitivePool = 1024;
constexpr std::size_t kScreenQuadPool = 512;
constexpr std::size_t kMultiTexQuadPool = 8192;
constexpr std::size_t kPoolGrowth = 256;
constexpr std::size_t kPrefetchAhead = 6; // records
constexpr std::size_t kListReserve = 1000;
constexpr std::size_t kVertexArenaBlock = 10240;
constexpr DWORD kOneSecond = 1000;
// Direct3D 7 takes the vertex fog factor from the specular colour's alpha byte, where 0xFF means
// no fog.
constexpr DWORD kDefaultSpecular = 0xFF000000;

// Null selects the built-in SaveScreen.
ScreenCaptureFn g_screenCapture = nullptr;

// Run by the pool once for each record of a new block, not when a record is reused.
void InitQuad(CScreenQuad& quad) {
    quad.vertices = quad.quad;
    quad.vertexCount = 4;
    quad.primitiveType = 5;
    for (CScreenVertex& v : quad.quad) {
        v = CScreenVertex{0, 0, 0, 0, 0, kDefaultSpecular, 0, 0};
    }
}

void InitMultiTexQuad(CMultiTexQuad& quad) {
    quad.vertices = quad.quad;
    quad.vertexCount = 4;
    quad.primitiveType = 5;
    for (CScreenVertex2& v : quad.quad) {
        v = CScreenVertex2{0, 0, 0, 0, 0, kDefaultSpecular, 0, 0, 0, 0};
    }
}

// (rhw of vertex 0 - rhw of vertex 1) x 0.5 + rhw of vertex 1; records with fewer
// vertices take what they have.
float MeanRhw(const CRenderPrim* prim) {
    if (prim->vertices == nullptr || prim->vertexCount < 1) {
        return 0.0f;
    }
    if (prim->vertexCount < 2) {
        return prim->vertices[0].rhw;
    }
    return (prim->vertices[0].rhw - prim->vertices[1].rhw) * 0.5f + prim->vertices[1].rhw;
}

// The sort key of a record queued into the list: the first vertex's rhw in the
// translucent list, the mean of the first two in the lists from the overlay on, else 0.
float KeyFor(CRenderer::List list, const CRenderPrim* prim) {
    if (list == CRenderer::kTranslucent) {
        return prim->vertices != nullptr && prim->vertexCount > 0 ? prim->vertices[0].rhw : 0.0f;
    }
    // Depends on the order of the List enum: moving a list across kOverlay changes how it is
    // keyed.
    return list >= CRenderer::kOverlay ? MeanRhw(prim) : 0.0f;
}

} // namespace

CFogParams g_fogParams;
float g_uiScale = 1.34f;
float g_spriteDepthSlant = 0.0f;
float g_spriteDepthSlant2 = 0.0f;

void CRenderPrim::DrawNow(IDirect3DDevice7* device) const {
    if (device == nullptr || vertices == nullptr || vertexCount <= 0) {
        return;
    }
    const auto type = static_cast<D3DPRIMITIVETYPE>(primitiveType);
    const auto count = static_cast<DWORD>(vertexCount);
    // The count decides, not the pointer, so a stale indices pointer does no harm while indexCount
    // is 0.
    if (indexCount != 0) {
        device->DrawIndexedPrimitive(type, kScreenVertexFormat, vertices, count, indices,
                                     static_cast<DWORD>(indexCount), 0);
    } else {
        device->DrawPrimitive(type, kScreenVertexFormat, vertices, count, 0);
    }
}

CRenderer::CRenderer()
    : m_primPool(kPrimitivePool, kPoolGrowth, nullptr), m_quadPool(kScreenQuadPool, kPoolGrowth, InitQuad),
      m_multiQuadPool(kMultiTexQuadPool, kPoolGrowth, InitMultiTexQuad), m_vertexArena(kVertexArenaBlock),
      m_spriteCache(std::make_unique<CSpriteImageCache>()) {
    // The lists are emptied with clear, which keeps this capacity, so later frames rarely need to
    // allocate.
    for (auto& list : m_lists) {
        list.reserve(kListReserve);
    }
    for (auto& list : m_twoTexLists) {
        list.reserve(kListReserve);
    }
    for (auto& list : m_modelLists) {
        list.reserve(kListReserve);
    }
    m_spriteCache->CreateSpareTextures(CSpriteImageCache::kSparePageCount);
    m_secondStart = timeGetTime();
}

CRenderer::~CRenderer() {
    ReleaseSpriteCache();
    ReleaseSpareTextures();
}

void CRenderer::SetGuardBand(float left, float right, float top, float bottom) {
    m_guardLeft = left;
    m_guardRight = right;
    m_guardTop = top;
    m_guardBottom = bottom;
}

// ---- queueing ----

CRenderPrim* CRenderer::AllocPrimitive() {
    // The pool has no initialiser and a reused record keeps its old contents. Only indexCount and
    // flag are reset here; the caller has to set the vertices, vertex count, texture, blend fields
    // and primitive type.
    CRenderPrim* prim = m_primPool.Alloc();
    // The records are taken in order: ask for the ones a few ahead before they are written.
    __builtin_prefetch(reinterpret_cast<const char*>(prim) + kPrefetchAhead * sizeof(CRenderPrim), 1);
    prim->indexCount = 0;
    prim->flag = 0;
    return prim;
}

CScreenQuad* CRenderer::AllocScreenQuad() {
    CScreenQuad* quad = m_quadPool.Alloc();
    // Set again on each use, since an earlier user may have changed these fields. The texture and
    // the contents of the four vertices are left as they were, so the caller fills them in.
    quad->vertices = quad->quad;
    quad->vertexCount = 4;
    quad->primitiveType = 5;
    quad->flag = 0;
    return quad;
}

CMultiTexQuad* CRenderer::AllocMultiTexQuad() {
    CMultiTexQuad* quad = m_multiQuadPool.Alloc();
    quad->vertices = quad->quad;
    quad->vertexCount = 4;
    quad->primitiveType = 5;
    return quad;
}

CScreenVertex* CRenderer::AllocVertices(int count) { return m_vertexArena.Alloc(count); }

// The tests run in order and the first match wins. Without bit 0x1 only the ground, ground light
// and opaque lists can be chosen. With it, 0x4 beats 0x2, and 0x2 beats the plain 0x100 and 0x200
// cases: 0x201 gives kScreen, 0x209 kOverlay, 0x203 kAdditiveScreen and 0x205 kBlended.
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

// Stores the pointer, not a copy, so the record and its vertices must last until the frame is
// drawn. The vertices must be filled in beforehand, because the fog is written and the sort key
// taken now; a later change of rhw does not move the entry.
void CRenderer::AddPrimitive(CRenderPrim* prim, int flags) {
    if (prim == nullptr) {
        return;
    }
    if (m_vertexFog) {
        WriteVertexFog(prim->vertices, prim->vertexCount);
    }
    const List list = ListForFlags(flags);
    m_lists[list].push_back({KeyFor(list, prim), prim});
}

void CRenderer::AddTriangle(CRenderTriangle* triangle, int flags) { AddTriangles(triangle, 1, flags); }

void CRenderer::AddTriangles(CRenderTriangle* triangles, int count, int flags) {
    if (triangles == nullptr || count <= 0) {
        return;
    }
    if (m_vertexFog) {
        // One entry per call, whatever its triangle count. The fog is written in batches, when
        // kFogBatchRuns entries have gathered or at the start of DrawFrame, so the triangles must
        // still exist then.
        m_pendingFog.push_back({triangles, count});
        if (m_pendingFog.size() >= kFogBatchRuns) {
            WritePendingFog();
        }
    }
    const List list = ListForFlags(flags);
    std::vector<Entry>& entries = m_lists[list];
    for (int t = 0; t < count; ++t) {
        CRenderTriangle& triangle = triangles[t];
        CRenderPrim* prim = AllocPrimitive();
        // Points into the caller's block instead of copying, so each triangle costs one record and
        // no arena vertices.
        prim->vertices = triangle.vertices;
        prim->vertexCount = 3;
        prim->primitiveType = 4;
        prim->texture = triangle.texture;
        prim->srcBlend = triangle.srcBlend;
        prim->destBlend = triangle.destBlend;
        // AllocPrimitive leaves this field as the record's last user set it.
        prim->blendMode = 0;
        entries.push_back({KeyFor(list, prim), prim});
    }
}

void CRenderer::AddTwoTexPrim(CMultiTexPrim* prim) {
    if (prim == nullptr) {
        return;
    }
    if (m_vertexFog) {
        WriteVertexFog(prim->vertices, prim->vertexCount);
    }
    m_twoTexLists[kTwoTex].push_back(prim);
}

void CRenderer::AddTwoTexAlphaPrim(CMultiTexPrim* prim) {
    if (prim == nullptr) {
        return;
    }
    WriteVertexFog(prim->vertices, prim->vertexCount);
    m_twoTexLists[kTwoTexTranslucent].push_back(prim);
}

// Bit 0x1 is tested first, so flags 0x3 go to the translucent list.
void CRenderer::AddModelPrim(CModelPrim* prim, int flags) {
    if (prim == nullptr) {
        return;
    }
    if (flags & 0x1) {
        m_modelLists[kModelTranslucent].push_back(prim);
    } else if (flags & 0x2) {
        m_modelLists[kModelUndrawn].push_back(prim);
    } else {
        m_modelLists[kModelOpaque].push_back(prim);
    }
}

// ---- the frame ----

namespace {

// Held outside the class, so there is one listener for the whole program and setting another
// replaces it. The context is kept as a bare pointer and must live as long as the listener is set.
CRenderer::FrameListener g_frameListener = nullptr;
void* g_frameListenerContext = nullptr;

} // namespace

void CRenderer::SetFrameListener(FrameListener listener, void* context) {
    g_frameListener = listener;
    g_frameListenerContext = context;
}

void CRenderer::WritePendingFog() {
    WriteTriangleFog(m_pendingFog.data(), m_pendingFog.size());
    m_pendingFog.clear();
}

bool CRenderer::DrawFrame() {
    // Comes before the listener, so that it finds the fog of the triangles queued so far already
    // written.
    WritePendingFog();
    if (g_frameListener != nullptr) {
        g_frameListener(*this, g_frameListenerContext);
    }
    m_deviceWidth = g_3dDevice.GetWidth();
    m_deviceHeight = g_3dDevice.GetHeight();
    // Without a scene the frame is dropped, but the lists are still cleared; otherwise the records
    // would pile up and be drawn with a later frame. EndScene is left out because no scene was
    // begun.
    if (m_device == nullptr || FAILED(m_device->BeginScene())) {
        ClearLists();
        return false;
    }
    DrawAllLists();
    ClearLists();
    m_device->EndScene();
    return true;
}

void CRenderer::ClearLists() {
    if (CEffectMgr* effects = CEffectMgr::GetInstance()) {
        effects->FlushDeleted();
    }
    m_pendingFog.clear();
    for (auto& list : m_lists) {
        list.clear();
    }
    for (auto& list : m_twoTexLists) {
        list.clear();
    }
    for (auto& list : m_modelLists) {
        list.clear();
    }
    // From here on the pools hand out the same memory again. The lists are emptied first because
    // their entries point into it.
    m_vertexArena.Rewind();
    m_primPool.Rewind();
    m_quadPool.Rewind();
    m_multiQuadPool.Rewind();
}

void CRenderer::Present(bool waitForVerticalBlank) {
    ++m_frameCount;
    const DWORD now = timeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512.
    if (now - m_secondStart >= kOneSecond) {
        m_secondStart = now;
        m_framesPerSecond = m_framesThisSecond;
        m_framesThisSecond = 0;
    } else {
        ++m_framesThisSecond;
    }
    RefreshBackBufferDesc();
    if (FAILED(g_3dDevice.Present(waitForVerticalBlank))) {
        // The frame that failed is not presented again here.
        g_3dDevice.RestoreTarget();
    }
}

// Pitch and depth come from the surface description: no lock, no read-back per frame.
// A failed query keeps the previous values.
void CRenderer::RefreshBackBufferDesc() {
    IDirectDrawSurface7* target = g_3dDevice.GetRenderTarget();
    if (target == nullptr) {
        return;
    }
    DDSURFACEDESC2 desc = {};
    // DirectDraw requires the structure's size to be filled in before the call.
    desc.dwSize = sizeof(desc);
    if (FAILED(target->GetSurfaceDesc(&desc))) {
        return;
    }
    m_backBufferPointer = desc.lpSurface;
    m_backBufferPitch = desc.lPitch;
    m_backBufferBits = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
}

void CRenderer::ClearToBackground() { g_3dDevice.ClearTarget(m_backgroundColor); }

void CRenderer::RestoreFromCopy() { g_3dDevice.RestoreTarget(); }

void CRenderer::SaveTarget() { g_3dDevice.SaveTarget(); }

void CRenderer::OnViewChanged(const C3dVector&, const C3dVector&, const C3dVector&) {}

void CRenderer::SetEyeDirection(const C3dVector& direction) {
    m_eyeDirection[0] = direction.x;
    m_eyeDirection[1] = direction.y;
    m_eyeDirection[2] = direction.z;
}

void CRenderer::DrawStats() {
    char line[64];
    std::snprintf(line, sizeof(line), "Total : %d - %d", 0, 0);
    DrawDebugText(0, 0, line, 0xFFFFFF);
    const int spares = static_cast<int>(m_spriteCache->GetSpareCount());
    std::snprintf(line, sizeof(line), "Unused : %d - %d", spares, spares * 131072);
    DrawDebugText(0, 16, line, 0xFFFFFF);
    const DWORD now = timeGetTime();
    const DWORD elapsed = now - m_secondStart;
    // The rate so far in the running second: 30 frames in 500 ms give 60.0. The test avoids
    // dividing by zero when no time has passed since the second began.
    const double rate =
        elapsed > 0 ? static_cast<double>(m_framesThisSecond) * 1000.0 / static_cast<double>(elapsed) : 0.0;
    std::snprintf(line, sizeof(line), "%.01f fps", rate);
    DrawDebugText(m_width - 40, m_height - 14, line, 0xFFFF);
    // Keeps the figures recent when Present has not yet closed the second. Halving both the frames
    // and the elapsed time leaves the rate as it was: 90 frames in 1200 ms and 45 in 600 ms are
    // both 75 a second. Waiting for an even count makes the halving exact. These are the same
    // counters Present uses, so drawing the statistics also shifts its one-second window.
    if (elapsed > kOneSecond && (m_framesThisSecond & 1) == 0) {
        m_framesThisSecond /= 2;
        m_secondStart += elapsed / 2;
    }
}

// ---- sprite-image cache and capture ----

CTexture* CRenderer::FindCachedSpriteImage(const CSprImage* image, const DWORD* palette, CTexRect* rect) {
    return m_spriteCache->Find(image, palette, rect);
}

CTexture* CRenderer::CacheSpriteImage(const CSprImage* image, const DWORD* palette, CTexRect* rect) {
    return m_spriteCache->Cache(image, palette, rect);
}

DWORD CRenderer::EvictSpriteCache() { return m_spriteCache->Evict(); }

void CRenderer::ReleaseSpriteCache() { m_spriteCache->ReleaseAll(); }

void CRenderer::ReleaseSpareTextures() { m_spriteCache->ReleaseSpares(); }

// Returns the previous function so that a caller can put it back; null goes back to SaveScreen.
ScreenCaptureFn CRenderer::SetScreenCapture(ScreenCaptureFn capture) {
    ScreenCaptureFn old = g_screenCapture;
    g_screenCapture = capture;
    return old;
}

bool CRenderer::SaveScreenBmp(const std::string& path, CBitmapRes* overlay) {
    // The last argument tells the two formats apart: false here, true for the JPEG call.
    return g_screenCapture != nullptr ? g_screenCapture(path, overlay, false) : SaveScreen(path, overlay, false);
}

bool CRenderer::SaveScreenJpg(const std::string& path, CBitmapRes* overlay) {
    return g_screenCapture != nullptr ? g_screenCapture(path, overlay, true) : SaveScreen(path, overlay, true);
}
