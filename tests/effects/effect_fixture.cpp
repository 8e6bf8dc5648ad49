/*
 * Runs a game mode under a test clock and a scripted random source, and turns what the renderer
 * queued into data a test can compare. SetUp installs both callbacks and TearDown removes them.
 * Frame moves the clock, updates the mode and lets a listener copy the render lists into m_drawn.
 * Trace, StrayTriangles and DrawnOutsidePrims then sort those copies by asking which primitive's
 * memory held the original vertices, so they must run while the primitives drawn are still in the
 * world.
 */
#include "effects/effect_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "actors/game_actor.h"
#include "actors/render_object.h"
#include "app/frame_timer.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/world.h"

namespace fxtest {

namespace {

// The match is by dynamic_cast, so classes derived from T are found too, in the order of the
// world's list.
template <class T> std::vector<T*> ObjectsOf(const CGameMode& mode) {
    std::vector<T*> found;
    if (mode.GetWorld() == nullptr) {
        return found;
    }
    for (CGameObject* object : mode.GetWorld()->objects) {
        if (auto* typed = dynamic_cast<T*>(object)) {
            found.push_back(typed);
        }
    }
    return found;
}

// The primitive whose records hold the vertices, and the record index; -1 when the
// vertices lie in the primitive's object but outside its records, -2 when in no primitive.
int RecordOf(const std::vector<CEffectPrim*>& prims, const CScreenVertex* vertices, const CEffectPrim** owner) {
    const auto* at = reinterpret_cast<const unsigned char*>(vertices);
    for (const CEffectPrim* prim : prims) {
        const auto* begin = reinterpret_cast<const unsigned char*>(prim);
        const auto* end = begin + sizeof(CEffectPrim);
        if (at < begin || at >= end) {
            continue;
        }
        *owner = prim;
        // Only the exact start of a record's vertex array counts; an address in the middle of a
        // triangle ends in -1, with the owner already set.
        for (int i = 0; i < CEffectPrim::kTriangleCount; ++i) {
            if (prim->m_tris[i].vertices == vertices) {
                return i;
            }
        }
        return -1;
    }
    return -2;
}

} // namespace

void EffectTest::SetUp() {
    ParticleTest::SetUp();
    m_mapEffectEmitter = false;
    platform::SetMillisecondClock([this] { return m_now; });
    SetFrameRate(kFrameRate);
    CRenderObject::SetRandomSource([this] {
        if (m_draws.empty()) {
            if (m_freeDraws) {
                // Free draws run 0, 1, 2 and so on, and start again at 0 after 32767.
                return m_freeDrawCount++ % 32768;
            }
            // Only counted here, and 0 returned so that the code under test can go on; TearDown
            // turns the count into a failure.
            ++m_unexpectedDraws;
            return 0;
        }
        const int draw = m_draws.front();
        m_draws.pop_front();
        return draw;
    });
    g_gameState.m_isEffectOn = 1;
    g_gameState.m_reducedEffectMap = 0;
}

void EffectTest::TearDown() {
    EXPECT_EQ(m_unexpectedDraws, 0) << "random draws nobody scripted";
    EXPECT_TRUE(m_draws.empty()) << m_draws.size() << " scripted draws left over";
    // Both callbacks capture this fixture, so they must not outlive it.
    CRenderObject::SetRandomSource(nullptr);
    platform::SetMillisecondClock(nullptr);
    g_logicTicksDue = 0;
    ParticleTest::TearDown();
}

// The actor goes into both lists; Prims and Effects search only objects. The mode must already
// have a world, as the pointer is not checked.
CGameActor& EffectTest::AddActor(CGameMode& mode, int id, float x, float z) {
    auto* actor = new CGameActor;
    actor->m_id = id;
    actor->m_pos = C3dVector{x, 0.0f, z};
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return *actor;
}

void EffectTest::GiveBody(CGameActor& actor) {
    WriteTinySprite("fxbody", 8, 1);
    actor.SetSprite("fxbody.spr");
    actor.SetAction("fxbody.act");
}

namespace {

// Copies the vertices, since an entry only points at memory that may change or be freed after the
// frame. The original address is kept beside the copy for RecordOf. A primitive without vertices
// is still listed, with an empty copy.
void Snapshot(const CRenderer& renderer, std::vector<EffectTest::DrawnPrim>& out) {
    out.clear();
    for (int list = 0; list < CRenderer::kListCount; ++list) {
        for (const CRenderer::Entry& entry : renderer.GetLists()[static_cast<CRenderer::List>(list)]) {
            const CRenderPrim* prim = entry.prim;
            EffectTest::DrawnPrim drawn{prim->vertices, {}, prim->texture, prim->srcBlend, prim->destBlend};
            if (prim->vertices != nullptr) {
                drawn.vertices.assign(prim->vertices, prim->vertices + prim->vertexCount);
            }
            out.push_back(std::move(drawn));
        }
    }
}

} // namespace

void EffectTest::TakeQueued() { Snapshot(*g_renderer, m_drawn); }

void EffectTest::Frame(CGameMode& mode, int ticks) {
    g_renderer->ClearLists();
    m_drawn.clear();
    // Three ticks move the clock 3 * 16 = 48 ms, from 100000 to 100048; zero ticks leave it
    // standing.
    m_now += static_cast<DWORD>(ticks) * kTickMs;
    // The listener is set for this one update, so later drawing cannot overwrite m_drawn. If the
    // update draws nothing, m_drawn stays empty as cleared above.
    CRenderer::SetFrameListener(
        [](const CRenderer& renderer, void* self) { Snapshot(renderer, static_cast<EffectTest*>(self)->m_drawn); },
        this);
    mode.OnUpdate();
    CRenderer::SetFrameListener(nullptr, nullptr);
}

std::vector<CEffectPrim*> EffectTest::Prims(const CGameMode& mode) { return ObjectsOf<CEffectPrim>(mode); }

std::vector<CTesEffect*> EffectTest::Effects(const CGameMode& mode) { return ObjectsOf<CTesEffect>(mode); }

std::string EffectTest::Trace(const CGameMode& mode) const {
    const std::vector<CEffectPrim*> prims = Prims(mode);
    std::string trace;
    char line[256];
    for (const DrawnPrim& queued : m_drawn) {
        const CEffectPrim* owner = nullptr;
        const int record = RecordOf(prims, queued.at, &owner);
        if (record < 0) {
            continue;
        }
        // A line starts like "prim 3 tri 0 blend 5/2". Coordinates are rounded, so differences
        // below the printed decimals do not show in a trace.
        std::snprintf(line, sizeof(line), "prim %d tri %d blend %d/%d", owner->m_primId, record, queued.srcBlend,
                      queued.destBlend);
        trace += line;
        for (const CScreenVertex& vertex : queued.vertices) {
            std::snprintf(line, sizeof(line), " (%.1f %.1f %.3f %08X %.2f %.2f)", vertex.x, vertex.y, vertex.z,
                          static_cast<unsigned>(vertex.diffuse), vertex.u, vertex.v);
            trace += line;
        }
        trace += '\n';
    }
    return trace;
}

int EffectTest::StrayTriangles(const CGameMode& mode) const {
    const std::vector<CEffectPrim*> prims = Prims(mode);
    int stray = 0;
    for (const DrawnPrim& queued : m_drawn) {
        const CEffectPrim* owner = nullptr;
        if (RecordOf(prims, queued.at, &owner) == -1) {
            ++stray;
        }
    }
    return stray;
}

// The pointers lead into m_drawn and go stale at the next Frame or TakeQueued.
std::vector<const EffectTest::DrawnPrim*> EffectTest::DrawnOutsidePrims(const CGameMode& mode) const {
    const std::vector<CEffectPrim*> prims = Prims(mode);
    std::vector<const DrawnPrim*> found;
    for (const DrawnPrim& queued : m_drawn) {
        const CEffectPrim* owner = nullptr;
        if (RecordOf(prims, queued.at, &owner) == -2) {
            found.push_back(&queued);
        }
    }
    return found;
}

std::vector<std::string> EffectTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : m_boxes.Boxes()) {
        if (box.text.find("Cannot find File") == std::string::npos) {
            texts.push_back(box.text);
        }
    }
    return texts;
}

// Replaces draws still waiting rather than adding to them.
void EffectTest::ScriptRandom(std::vector<int> draws) { m_draws.assign(draws.begin(), draws.end()); }

} // namespace fxtest
