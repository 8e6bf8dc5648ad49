// A fixed frame of walking characters with their carried effects, drawn through the game
// mode with vertex fog on: a checksum over every record the frame queued (list, sort key,
// counts, blend factors and every vertex byte) holds the queue's contents, so that a change
// to how vertices are projected, fogged or queued that alters one bit of one record fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "actors/pc.h"
#include "app/frame_timer.h"
#include "effects/effect_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Runs a small, fully determined scene for a number of frames and reduces what the renderer queued
// to one hash and three counts. A listener set on the renderer sums the queue and overwrites the
// same result each time, so the final comparison sees the last sum only. Positions, clock steps
// and launches are computed from the frame number or the scene's state, which is what lets the
// result be compared with fixed values.
constexpr int kWalkers = 6;
constexpr DWORD kWalkPrintBit = 1u << 14;
constexpr int kCarried[] = {298, 333, 346};
constexpr int kFrames = 40;

// The 64-bit FNV-1a hash: each byte is mixed in by XOR before the multiplication, so the order of
// the bytes counts as well as their values.
class Fnv1a {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash = (m_hash ^ bytes[i]) * 0x100000001B3ull;
        }
    }
    // Hashes the raw bytes of the value, so its type matters too: widening a hashed field changes
    // the sum even if the number stays the same.
    template <class T> void Add(const T& value) { Add(&value, sizeof(value)); }
    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

struct QueueSum {
    std::uint64_t hash = 0;
    std::size_t records = 0;
    std::size_t vertices = 0;
    std::size_t fogged = 0; // vertices whose fog factor is neither none nor full
};

// Lists are taken by index and entries in their stored order, so the same records queued in
// another order give another hash.
QueueSum SumOf(const CRenderer& renderer) {
    Fnv1a fnv;
    QueueSum sum;
    for (int list = 0; list < CRenderer::kListCount; ++list) {
        for (const CRenderer::Entry& entry : renderer.GetLists()[static_cast<CRenderer::List>(list)]) {
            const CRenderPrim& prim = *entry.prim;
            fnv.Add(list);
            fnv.Add(entry.key);
            fnv.Add(prim.vertexCount);
            fnv.Add(prim.primitiveType);
            fnv.Add(prim.indexCount);
            fnv.Add(prim.srcBlend);
            fnv.Add(prim.destBlend);
            fnv.Add(prim.blendMode);
            // Only the presence of a texture is hashed, since its address can differ from run to
            // run.
            fnv.Add(prim.texture != nullptr);
            if (prim.vertices != nullptr && prim.vertexCount > 0) {
                fnv.Add(prim.vertices, sizeof(CScreenVertex) * static_cast<std::size_t>(prim.vertexCount));
                sum.vertices += static_cast<std::size_t>(prim.vertexCount);
                for (int i = 0; i < prim.vertexCount; ++i) {
                    // The fog factor sits in the top byte of the specular colour. A value such as
                    // 0x80 counts as partly fogged; 0 and 0xFF do not.
                    const DWORD alpha = prim.vertices[i].specular >> 24;
                    sum.fogged += alpha != 0 && alpha != 0xFF ? 1 : 0;
                }
            }
            ++sum.records;
        }
    }
    sum.hash = fnv.Value();
    return sum;
}

class QueuedRecordChecksum : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        AllowUnscriptedDraws();
    }
};

TEST_F(QueuedRecordChecksum, AFixedFrameOfWalkersAndTheirEffectsQueuesTheSameRecords) {
    RunInGame(
        [this](CGameMode& mode) {
            std::vector<CPc*> walkers;
            for (int i = 0; i < kWalkers; ++i) {
                auto* pc = new CPc;
                pc->m_id = 3000 + i;
                pc->m_effectState = kWalkPrintBit;
                mode.GetWorld()->objects.push_back(pc);
                mode.GetWorld()->actors.push_back(pc);
                walkers.push_back(pc);
            }
            g_fogParams.start = 0.1f;
            g_fogParams.end = 0.3f;
            g_renderer->SetFog(1);
            ASSERT_EQ(g_renderer->IsVertexFog(), 1) << "the frame's fog is written per vertex";
            QueueSum last;
            // The listener writes through a pointer to a local variable, so it must be removed
            // before that variable goes out of scope. An ASSERT between here and the removal would
            // return early and leave the pointer dangling.
            CRenderer::SetFrameListener(
                [](const CRenderer& renderer, void* out) { *static_cast<QueueSum*>(out) = SumOf(renderer); }, &last);
            for (int frame = 0; frame < kFrames; ++frame) {
                for (int i = 0; i < kWalkers; ++i) {
                    // Each walker runs 7 steps ahead of the one before on a circle of radius 5,
                    // with centres 6 apart from x -15 to 15, so they stand at different depths.
                    const float a = static_cast<float>(frame + i * 7) * 0.15f;
                    const float cx = static_cast<float>(i * 6 - 15);
                    walkers[i]->m_pos = C3dVector{cx + 5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a)};
                    for (int id : kCarried) {
                        // An effect is launched again only once the walker no longer has it. The
                        // duration of 30 is shorter than the 40 frames, so launches are not
                        // confined to the first frame.
                        if (!walkers[i]->HasEffect(id)) {
                            CTesEffect* effect = walkers[i]->LaunchEffect(id, cx, -10.0f, 0.0f, 0.0f);
                            if (effect != nullptr) {
                                effect->HandleMsg(nullptr, EM_SET_DURATION, 30, 0, 0);
                            }
                        }
                    }
                }
                g_renderer->ClearLists();
                m_now += kTickMs;
                mode.OnUpdate();
            }
            CRenderer::SetFrameListener(nullptr, nullptr);
            // Guards the checksum's worth: if most vertices had no fog or full fog, the hash would
            // say little about the fog arithmetic.
            EXPECT_GT(last.fogged, last.vertices / 2) << "the fog depends on each vertex's depth";
            // The counts help to read a failure: if they still match and only the hash differs,
            // the contents or order changed, not the amount queued.
            EXPECT_EQ(last.records, 5003u);
            EXPECT_EQ(last.vertices, 15018u);
            EXPECT_EQ(last.hash, 257696904481796367ull);
        },
        30.0f, 40.0f);
}

} // namespace
} // namespace fxtest
