// Ring routines in a crowd: a hundred owners on a generated map, each carrying a cylinder
// pair (effect 367), a ring set (effect 514) and a healing pillar (effect 312), launched
// through their routines and kept alive; one logic tick per iteration, and one drawn frame
// per iteration, timed apart. Counts heap allocations per iteration after a warm-up past
// the launches (the pillar's sparkles included): the routines allocate only when they
// launch, so a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "bench_data_folder.h"
#include "effect_frame_bench.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kOwners = 100;
// The cylinder, the ring set and the healing pillar each owner carries.
constexpr int kCarried[] = {367, 514, 312};
constexpr int kLongLife = 1 << 30;
// Past the pillar's sparkle launches (every sixth tick up to tick 50); its sparkles keep
// the effect's long life, so the crowd then holds steady.
constexpr int kWarmup = 120;

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("rings");
    testsupport::MapFiles map = testsupport::MakeHillMap("fxrings", 8, 8);
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    benchdata::SaveMap(folder, map);
    const std::vector<DWORD> pixels(64, 0xC0A0C0FF);
    for (const char* name : {"ring_white.tga", "ring_yellow.tga", "ring_blue.tga", "alpha_down.tga"}) {
        benchdata::Save(folder, std::string("texture/effect/") + name, WriteTga(8, 8, pixels));
    }
    return folder;
}

const std::string& DataFolder() {
    static const std::string folder = MakeDataFolder();
    return folder;
}

// The owners in a grid, each with its effects launched and made endless.
void PopulateOwners(CGameMode& mode) {
    for (int i = 0; i < kOwners; ++i) {
        const C3dVector pos{static_cast<float>(i % 10 * 6 - 30), 0.0f, static_cast<float>(i / 10 * 6 - 30)};
        benchfx::AddEffectOwner(*mode.GetWorld(), 1000 + i, pos, kCarried, kLongLife);
    }
}

// One logic tick of every owner, effect and primitive.
void BM_RingCrowdTick(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxrings.rsw", [&](CGameMode& mode) {
        PopulateOwners(mode);
        g_logicTicksDue = 1;
        benchfx::TimeFrames(state, kWarmup, [&] { mode.GetWorld()->OnProcess(); });
        g_logicTicksDue = 0;
        state.counters["primitives"] = benchfx::CountPrims(mode);
    });
}
BENCHMARK(BM_RingCrowdTick);

// One drawn frame of the same crowd once its bands are up.
void BM_RingCrowdDrawnFrame(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxrings.rsw", [&](CGameMode& mode) {
        PopulateOwners(mode);
        g_logicTicksDue = 1;
        for (int i = 0; i < kWarmup; ++i) {
            mode.GetWorld()->OnProcess();
        }
        g_logicTicksDue = 0;
        benchfx::TimeFrames(state, 1, [&] { benchfx::DrawWorld(mode); });
        state.counters["primitives"] = benchfx::CountPrims(mode);
    });
}
BENCHMARK(BM_RingCrowdDrawnFrame);

} // namespace
