// Drifting objects in a crowd: owners on a generated map, each running the rock field
// (effect 522: a hundred falling rocks and one shake of the view) and the glow circle with
// its eighty coloured-spark calls per tick (effect 348), launched through their routines.
// One logic tick per iteration, and one drawn frame per iteration, timed apart, with the
// heap allocations counted per iteration after the launch tick (the rocks and sparks
// allocate only when they launch). The
// launch tick itself is timed on its own, with its allocations per launch.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "alloc_counter.h"
#include "bench_data_folder.h"
#include "effect_frame_bench.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kOwners = 16;
// The effects each owner carries: the rock field, the glow circle with its coloured
// sparks, and the light swirl with its fan burst (1150).
constexpr int kCarried[] = {522, 348, 1150};
constexpr int kLongLife = 1 << 30;
// The launch tick and one more; the rocks live 250 ticks, so the timed ticks stay within
// their life.
constexpr int kWarmup = 2;
constexpr int kSteadyTicks = 200;
// Ticks before the drawn frame is timed: the rocks have left the ground by then.
constexpr int kDrawWarmup = 30;

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("drift");
    testsupport::MapFiles map = testsupport::MakeHillMap("fxdrift", 8, 8);
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    benchdata::SaveMap(folder, map);
    const std::vector<DWORD> pixels(64, 0xC0A0C0FF);
    benchdata::Save(folder, "texture/effect/ice.tga", WriteTga(8, 8, pixels));
    for (const char* name : {"stone.bmp", "thunder_center.bmp", "white02.bmp"}) {
        benchdata::Save(folder, std::string("texture/effect/") + name, WriteBmp24(8, 8, pixels));
    }
    return folder;
}

const std::string& DataFolder() {
    static const std::string folder = MakeDataFolder();
    return folder;
}

C3dVector OwnerPlace(int i) {
    return C3dVector{static_cast<float>(i % 4 * 15 - 30), 0.0f, static_cast<float>(i / 4 * 15 - 30)};
}

CGameActor* AddOwner(CWorld& world, int i) { return benchfx::AddEffectOwner(world, 1000 + i, OwnerPlace(i), {}, 0); }

// The owners in a grid, each with its effects launched and made to outlive the run.
void PopulateOwners(CGameMode& mode) {
    for (int i = 0; i < kOwners; ++i) {
        benchfx::AddEffectOwner(*mode.GetWorld(), 1000 + i, OwnerPlace(i), kCarried, kLongLife);
    }
}

// The launch tick of one owner's effects through their entries: the hundred rocks, the
// glow circle and the eighty sparks. The primitives are let go between iterations.
void BM_DriftingLaunchTick(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxdrift.rsw", [&](CGameMode& mode) {
        CWorld& world = *mode.GetWorld();
        CGameActor* actor = AddOwner(world, 0);
        std::vector<CTesEffect*> effects;
        for (int id : kCarried) {
            CTesEffect* effect = actor->LaunchEffect(id, 0, 0, 0, 0);
            effect->HandleMsg(nullptr, EM_SET_DURATION, kLongLife, 0, 0);
            effects.push_back(effect);
        }
        long allocations = 0;
        std::vector<long> byEffect(effects.size(), 0);
        int launched = 0;
        for (auto _ : state) {
            SetCountAllocations(true);
            for (std::size_t i = 0; i < effects.size(); ++i) {
                const long before = AllocationCount();
                effects[i]->m_stateCnt = 0;
                fx::RunEntry(*effects[i], effects[i]->m_effectId);
                byEffect[i] += AllocationCount() - before;
            }
            SetCountAllocations(false);
            state.PauseTiming();
            launched = 0;
            for (CTesEffect* effect : effects) {
                launched += static_cast<int>(effect->m_primList.size());
                effect->HandleMsg(nullptr, EM_DROP_PRIMS, 1, 0, 0);
                // Past the launch frames: the tick that ends the primitives launches nothing.
                effect->m_stateCnt = 100;
            }
            g_logicTicksDue = 1;
            world.OnProcess();
            g_logicTicksDue = 0;
            state.ResumeTiming();
        }
        const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            allocations += byEffect[i];
            state.counters["allocs_" + std::to_string(kCarried[i])] = static_cast<double>(byEffect[i]) / iterations;
        }
        state.counters["allocs_per_launch"] = static_cast<double>(allocations) / iterations;
        state.counters["primitives_per_launch"] = launched;
    });
}
BENCHMARK(BM_DriftingLaunchTick);

// One logic tick of every owner, effect and primitive once the launches are done: the
// eighty spark calls of each glow circle and a hundred rocks per owner in flight.
void BM_DriftingCrowdTick(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxdrift.rsw", [&](CGameMode& mode) {
        PopulateOwners(mode);
        g_logicTicksDue = 1;
        benchfx::TimeFrames(state, kWarmup, [&] { mode.GetWorld()->OnProcess(); });
        g_logicTicksDue = 0;
        state.counters["primitives"] = benchfx::CountPrims(mode);
    });
}
BENCHMARK(BM_DriftingCrowdTick)->Iterations(kSteadyTicks);

// One drawn frame of the same crowd with its rocks in the air.
void BM_DriftingCrowdDrawnFrame(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxdrift.rsw", [&](CGameMode& mode) {
        PopulateOwners(mode);
        g_logicTicksDue = 1;
        for (int i = 0; i < kDrawWarmup; ++i) {
            mode.GetWorld()->OnProcess();
        }
        g_logicTicksDue = 0;
        benchfx::TimeFrames(state, 1, [&] { benchfx::DrawWorld(mode); });
        state.counters["primitives"] = benchfx::CountPrims(mode);
    });
}
BENCHMARK(BM_DriftingCrowdDrawnFrame);

} // namespace
