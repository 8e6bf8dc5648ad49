// Summon circles, glow bursts and water sheets in a crowd: owners on a generated map, each
// running the summon circle (effect 853: a monster sprite a frame, fifty in all), both glow
// bursts (effect 864: two drifting quads every second frame) and the water sheet (821). One logic tick per iteration
// and one drawn frame per iteration, timed apart, with the heap allocations counted: the routines allocate only when
// they launch.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "bench_data_folder.h"
#include "effect_frame_bench.h"
#include "effects/skill/tes_effect.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "sprite_writer.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

constexpr int kOwners = 16;
constexpr int kCarried[] = {853, 864, 821};
constexpr int kLongLife = 1 << 30;
// Past the summon circle's fifty launches, with every glow quad's life (50) in its cycle.
constexpr int kWarmup = 60;
constexpr int kSteadyTicks = 200;

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("summon");
    testsupport::MapFiles map = testsupport::MakeHillMap("fxsummon", 8, 8);
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    benchdata::SaveMap(folder, map);
    const std::vector<DWORD> pixels(64, 0xC0A0C0FF);
    benchdata::Save(folder, "texture/effect/ac_center2.tga", WriteTga(8, 8, pixels));
    CSprWriter spr;
    spr.AddPaletteImage(8, 8, std::vector<BYTE>(64, 1));
    CActWriterFile act;
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteIndex = 0;
    motion.clips = {CActWriterClip{clip, 0, 0}};
    act.actions = {std::vector<CActWriterMotion>(4, motion)};
    // The monster folder's geographer, which variant 0 shows.
    const std::string base = "sprite/\xEB\xAA\xAC\xEC\x8A\xA4\xED\x84\xB0/geographer"; // on disk in UTF-8
    benchdata::Save(folder, base + ".spr", spr.Write());
    benchdata::Save(folder, base + ".act", WriteAct(act));
    return folder;
}

const std::string& DataFolder() {
    static const std::string folder = MakeDataFolder();
    return folder;
}

// The owners in a grid, each with its effects launched and made to outlive the run.
void PopulateOwners(CGameMode& mode) {
    for (int i = 0; i < kOwners; ++i) {
        const C3dVector pos{static_cast<float>(i % 4 * 15 - 30), 0.0f, static_cast<float>(i / 4 * 15 - 30)};
        benchfx::AddEffectOwner(*mode.GetWorld(), 1000 + i, pos, kCarried, kLongLife);
    }
}

void BM_SummonGlowCrowdTick(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxsummon.rsw", [&](CGameMode& mode) {
        PopulateOwners(mode);
        g_logicTicksDue = 1;
        benchfx::TimeFrames(state, kWarmup, [&] { mode.GetWorld()->OnProcess(); });
        g_logicTicksDue = 0;
        state.counters["primitives"] = benchfx::CountPrims(mode);
    });
}
BENCHMARK(BM_SummonGlowCrowdTick)->Iterations(kSteadyTicks);

void BM_SummonGlowCrowdDrawnFrame(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxsummon.rsw", [&](CGameMode& mode) {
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
BENCHMARK(BM_SummonGlowCrowdDrawnFrame);

} // namespace
