/*
 * Keeps timed gauges by key and turns them into render primitives in two queues. DrawGauge
 * rebuilds a gauge's triangles for the current clock, copies them into renderer memory and queues
 * the result by the gauge's direction. The flush calls later pass a queue to the renderer and
 * empty it, so drawing a gauge shows nothing until its queue is flushed. The queues hold bare
 * pointers obtained from the renderer, and emptying them frees nothing.
 */
#include "ui/windows/hud/cooltimer_mgr.h"

#include "foundation/singleton_instance.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"

namespace {

CCooltimerMgr* g_instance = nullptr;

constexpr int kFlushFlags = 0x201;
// Window gauges are placed from the slot's corner to its centre.
constexpr int kSlotCentre = 12;
// The visible height of a bar that gives none.
constexpr int kDefaultVisibleHeight = 6;

void Flush(std::vector<CRenderPrim*>& prims) {
    if (g_renderer != nullptr) {
        for (CRenderPrim* prim : prims) {
            g_renderer->AddPrimitive(prim, kFlushFlags);
        }
    }
    // The queue is emptied even without a renderer, so stale pointers do not carry over to the
    // next flush.
    prims.clear();
}

} // namespace

CCooltimerMgr::CCooltimerMgr() : m_ready(true) {
    // Reserving avoids early reallocation; it is no limit, and the queues can grow past 64.
    m_windowPrims.reserve(64);
    m_worldPrims.reserve(64);
}

CCooltimerMgr::~CCooltimerMgr() = default;

bool CCooltimerMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CCooltimerMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CCooltimerMgr* CCooltimerMgr::GetInstance() { return g_instance; }

std::uint32_t CCooltimerMgr::Now() {
    // Gauge start times must come from the same clock as this one, or the elapsed time is
    // meaningless.
    if (g_isReplayPlayback != 0) {
        const CReplayMgr* replay = GetReplayMgr();
        return replay != nullptr ? replay->m_playClock : 0;
    }
    return timeGetTime();
}

void CCooltimerMgr::AddCooltime(int key, std::uint32_t duration, int startTime, int elapsedOffset) {
    // emplace would keep an existing entry, so the old gauge has to go first. Pointers that
    // FindGauge returned for this key become invalid.
    m_gauges.erase(key);
    // Both offsets start at 0, which DrawGauge refuses, so the gauge stays undrawn until they are
    // set to positive values.
    m_gauges.emplace(key, CCooltimeGauge(0, 0, 0, duration, startTime, elapsedOffset, 1));
}

CCooltimeGauge* CCooltimerMgr::FindGauge(int key) {
    const auto found = m_gauges.find(key);
    return found != m_gauges.end() ? &found->second : nullptr;
}

CRenderPrim* CCooltimerMgr::MakePrimitive(const CCooltimeGauge& gauge, float dx, float dy) {
    if (g_renderer == nullptr) {
        return nullptr;
    }
    CRenderPrim* prim = g_renderer->AllocPrimitive();
    CScreenVertex* vertices = g_renderer->AllocVertices(CCooltimeGauge::kVertexCount);
    // Copying lets the gauge be rebuilt without disturbing a queued primitive. All 24 vertices are
    // copied, but vertexCount limits drawing to the current part.
    for (int i = 0; i < CCooltimeGauge::kVertexCount; ++i) {
        vertices[i] = gauge.m_vertices[i];
        vertices[i].x += dx;
        vertices[i].y += dy;
    }
    prim->vertices = vertices;
    prim->vertexCount = gauge.m_vertexCount;
    prim->primitiveType = 4;
    prim->texture = nullptr;
    prim->srcBlend = 0;
    prim->destBlend = 0;
    prim->blendMode = 0;
    return prim;
}

int CCooltimerMgr::DrawGauge(float cx, float cy, float hw, float hh, std::uint32_t color, CCooltimeGauge* gauge,
                             int visibleHeight, int offsetX, int offsetY) {
    // A colour with zero alpha is skipped before any triangles are built.
    if (gauge == nullptr || gauge->m_xOffset <= 0 || gauge->m_yOffset <= 0 || (color >> 24) == 0) {
        return 0;
    }
    if (!gauge->Build(cx, cy, hw, hh, color, Now())) {
        return 0;
    }
    // The offsets are applied to the copied vertices in MakePrimitive, so the gauge's own
    // triangles stay around (cx, cy).
    if (gauge->m_direction == 1) {
        CRenderPrim* prim =
            MakePrimitive(*gauge, static_cast<float>(gauge->m_xOffset), static_cast<float>(gauge->m_yOffset));
        if (prim == nullptr) {
            return 0;
        }
        m_worldPrims.push_back(prim);
        return 1;
    }
    const int limit = visibleHeight != 0 ? visibleHeight : kDefaultVisibleHeight;
    // A visibleHeight of 0 means a limit of 6, yet the value returned is still 0. With 40, a gauge
    // at offset 40 is left out and 40 is returned, while one at 39 is queued.
    if (gauge->m_yOffset >= limit) {
        return visibleHeight;
    }
    // With an x offset of 5 and offsetX of 10, the triangles shift right by 27, including the 12
    // to the slot's centre.
    CRenderPrim* prim = MakePrimitive(*gauge, static_cast<float>(gauge->m_xOffset + offsetX + kSlotCentre),
                                      static_cast<float>(gauge->m_yOffset + offsetY + kSlotCentre));
    if (prim == nullptr) {
        return 0;
    }
    m_windowPrims.push_back(prim);
    return 1;
}

void CCooltimerMgr::FlushWindowPrimitives() { Flush(m_windowPrims); }

void CCooltimerMgr::FlushWorldPrimitives() { Flush(m_worldPrims); }

void CCooltimerMgr::DropWorldPrimitives() { m_worldPrims.clear(); }
