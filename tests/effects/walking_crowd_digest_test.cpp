// A fixed crowd scene stepped through the game mode for a number of ticks: walkers on
// circles keep their carried effects going (thrown items, falling leaves, ivy fans) and
// leave footprints, while other characters walk queued paths across the map. After every
// tick a digest folds in the whole state the tick left (each object in the world's order:
// the actors' cells, places, states, actions, frames and path steps, the effects' ids,
// counters and places, the primitives' counters, places, sizes, colours and parts), so
// that a change to the tick's speed that alters one value, or the order of the objects,
// fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "actors/game_actor.h"
#include "actors/pc.h"
#include "app/frame_timer.h"
#include "effects/effect_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

constexpr int kCircleWalkers = 12;
constexpr int kPathWalkers = 4;
constexpr DWORD kWalkPrintBit = 1u << 14;
constexpr int kCarried[] = {298, 333, 346};
constexpr int kTicks = 150;
// The path walkers are sent off again this often, back and forth.
constexpr int kLegTicks = 40;

class Fnv1a {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash = (m_hash ^ bytes[i]) * 0x100000001B3ull;
        }
    }
    template <class T> void Add(const T& value) { Add(&value, sizeof(value)); }
    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

struct Census {
    int actors = 0;
    int walking = 0; // actors in the walking state
    int effects = 0;
    int prims = 0;
};

void AddVector(Fnv1a& fnv, const C3dVector& v) {
    fnv.Add(v.x);
    fnv.Add(v.y);
    fnv.Add(v.z);
}

void AddActor(Fnv1a& fnv, const CGameActor& actor, Census& census) {
    ++census.actors;
    census.walking += actor.m_state == 1 ? 1 : 0;
    fnv.Add('A');
    fnv.Add(actor.m_id);
    AddVector(fnv, actor.m_pos);
    fnv.Add(actor.m_cellX);
    fnv.Add(actor.m_cellY);
    fnv.Add(actor.m_state);
    fnv.Add(actor.m_curAction);
    fnv.Add(actor.m_curFrame);
    fnv.Add(actor.m_motionMode);
    fnv.Add(actor.m_pathCellIndex);
    fnv.Add(actor.m_path.GetIndex());
    fnv.Add(actor.m_path.GetCells().size());
}

void AddEffect(Fnv1a& fnv, const CTesEffect& effect, Census& census) {
    ++census.effects;
    fnv.Add('E');
    fnv.Add(effect.m_effectId);
    fnv.Add(effect.m_stateCnt);
    fnv.Add(effect.m_duration);
    AddVector(fnv, effect.m_pos);
    fnv.Add(effect.m_primList.size());
}

void AddPrim(Fnv1a& fnv, const CEffectPrim& prim, Census& census) {
    ++census.prims;
    fnv.Add('P');
    fnv.Add(prim.m_primId);
    fnv.Add(prim.m_stateCnt);
    fnv.Add(prim.m_duration);
    AddVector(fnv, prim.m_pos);
    fnv.Add(prim.m_alpha);
    fnv.Add(prim.m_curSize);
    fnv.Add(prim.m_color);
    fnv.Add(prim.m_curFrame);
    fnv.Add(prim.m_isVisible);
    fnv.Add(prim.m_scratch[0].kind);
    fnv.Add(prim.m_scratch[0].alpha);
    fnv.Add(prim.m_scratch[0].tick);
    const int parts = std::min(prim.m_partCount, CEffectPrim::kMaxParts);
    for (int i = 0; i < parts; ++i) {
        AddVector(fnv, prim.m_parts[i].pos);
        fnv.Add(prim.m_parts[i].alpha);
        fnv.Add(prim.m_parts[i].color);
    }
}

// Folds the state of every object of the world, in the world's order, into the digest.
Census AddWorld(Fnv1a& fnv, const CWorld& world) {
    Census census;
    fnv.Add(world.objects.size());
    for (const CGameObject* object : world.objects) {
        if (const auto* actor = dynamic_cast<const CGameActor*>(object)) {
            AddActor(fnv, *actor, census);
        } else if (const auto* effect = dynamic_cast<const CTesEffect*>(object)) {
            AddEffect(fnv, *effect, census);
        } else if (const auto* prim = dynamic_cast<const CEffectPrim*>(object)) {
            AddPrim(fnv, *prim, census);
        } else {
            fnv.Add(object != nullptr ? 'O' : '0');
        }
    }
    return census;
}

struct CircleWalker {
    CPc* pc;
    float cx, cz;
};

class WalkingCrowdDigest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        AllowUnscriptedDraws();
    }

    CPc* AddPc(CGameMode& mode, int id, float x, float z) {
        auto* pc = new CPc;
        pc->m_id = id;
        pc->m_pos = C3dVector{x, 0.0f, z};
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        return pc;
    }
};

TEST_F(WalkingCrowdDigest, AFixedCrowdSteppedThroughTheGameModeEndsInTheSameState) {
    // 8 x 8 ground cells, 16 x 16 attribute cells: room for the path walkers.
    testsupport::MapFiles map = testsupport::MakeHillMap("crowd", 8, 8);
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    RunOnMap(
        map, "crowd.rsw",
        [this](CGameMode& mode) {
            mode.GetView()->longitude = 30.0f;
            mode.GetView()->latitude = 40.0f;
            CWorld& world = *mode.GetWorld();
            std::vector<CircleWalker> circlers;
            for (int i = 0; i < kCircleWalkers; ++i) {
                const float cx = static_cast<float>(i % 4 * 10 - 15);
                const float cz = static_cast<float>(i / 4 * 10 - 10);
                CPc* pc = AddPc(mode, 3000 + i, cx, cz);
                pc->m_effectState = kWalkPrintBit;
                circlers.push_back(CircleWalker{pc, cx, cz});
            }
            std::vector<CPc*> pathers;
            for (int i = 0; i < kPathWalkers; ++i) {
                pathers.push_back(AddPc(mode, 4000 + i, 0.0f, 0.0f));
            }
            // The attribute cell of the world's origin.
            const int originX = world.attr != nullptr ? world.attr->GetGridWidth() / 2 : 0;
            const int originY = world.attr != nullptr ? world.attr->GetGridHeight() / 2 : 0;

            Fnv1a fnv;
            Census most;
            for (int tick = 0; tick < kTicks; ++tick) {
                for (std::size_t i = 0; i < circlers.size(); ++i) {
                    CircleWalker& w = circlers[i];
                    const float a = static_cast<float>(tick + static_cast<int>(i) * 7) * 0.15f;
                    w.pc->m_pos = C3dVector{w.cx + 5.0f * std::cos(a), 0.0f, w.cz + 5.0f * std::sin(a)};
                    for (int id : kCarried) {
                        if (!w.pc->HasEffect(id)) {
                            CTesEffect* effect = w.pc->LaunchEffect(id, w.cx, -10.0f, w.cz, 0.0f);
                            if (effect != nullptr) {
                                effect->HandleMsg(nullptr, EM_SET_DURATION, 30, 0, 0);
                            }
                        }
                    }
                }
                if (tick % kLegTicks == 0) {
                    const int leg = tick / kLegTicks;
                    for (int i = 0; i < kPathWalkers; ++i) {
                        const int row = originY - 3 + 2 * i;
                        const int from = originX + (leg % 2 == 0 ? -5 : 5);
                        const int to = originX + (leg % 2 == 0 ? 5 : -5);
                        SActorMoveRecord move{
                            static_cast<std::int32_t>(g_gameState.GetServerTick()), from, row, 8, 8, to, row};
                        pathers[i]->SendMsg(nullptr, AM_MOVE, reinterpret_cast<std::intptr_t>(&move), 0, 0, 0);
                    }
                }
                g_renderer->ClearLists();
                m_now += kTickMs;
                mode.OnUpdate();
                const Census census = AddWorld(fnv, world);
                most.walking = std::max(most.walking, census.walking);
                most.effects = std::max(most.effects, census.effects);
                most.prims = std::max(most.prims, census.prims);
                most.actors = std::max(most.actors, census.actors);
            }
            // The scene is what it says: every walker listed, the path walkers on their
            // way, the carried effects and their primitives alive.
            EXPECT_EQ(most.actors, kCircleWalkers + kPathWalkers + 1) << "the walkers and the player";
            EXPECT_EQ(most.walking, kPathWalkers);
            EXPECT_GE(most.effects, kCircleWalkers * 3);
            EXPECT_GT(most.prims, most.effects);
            EXPECT_EQ(fnv.Value(), 5326955627618670618ull);
        },
        8, 8);
}

} // namespace
} // namespace fxtest
