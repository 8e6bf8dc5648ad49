// Effects no effect type creates, constructed directly in a running game mode: the fireworks'
// 640 rockets with their trails and the star field's 260 sprites; one logic tick and one drawn
// frame of both per iteration, the frame lists emptied at the end. Allocations per frame
// after Init are counted (target 0).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "actors/player.h"
#include "bench_data_folder.h"
#include "effect_frame_bench.h"
#include "effects/particles/pok_juk_effect.h"
#include "effects/particles/star_effect.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

// The rockets wait 300 to 350 ticks and rise for 155 before they burst and show.
constexpr int kWarmup = 480;
// Timed frames: the bursts, before the last rocket has faded.
constexpr int kTimedFrames = 120;

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("untyped");
    benchdata::SaveMap(folder, testsupport::MakeHillMap("fxuntyped", 4, 4));
    const std::string tga = WriteTga(8, 8, std::vector<DWORD>(64, 0xFFFFD080));
    for (const char* name : {"pok1.tga", "pok2.tga", "pok3.tga"}) {
        benchdata::Save(folder, std::string("texture/effect/") + name, tga);
    }
    const std::string bmp = WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFFFFFFFF));
    for (int picture = 1; picture <= 6; ++picture) {
        char name[32];
        std::snprintf(name, sizeof(name), "texture/effect/star%02d.bmp", picture);
        benchdata::Save(folder, name, bmp);
    }
    return folder;
}

// Launched as the effect manager launches a registered type.
void LaunchAt(CEffect& effect, const CGameMode& mode, int type) {
    const CWorld& world = *mode.GetWorld();
    effect.m_pos = world.player != nullptr ? world.player->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
    effect.m_type = type;
    effect.Init();
    effect.ScheduleSounds();
}

void BM_FireworksAndStarFieldFrame(benchmark::State& state) {
    static const std::string folder = MakeDataFolder();
    benchfx::RunInEffectGameMode(state, folder, "fxuntyped.rsw", [&](CGameMode& mode) {
        CPokJukEffect fireworks;
        CStarEffect stars;
        LaunchAt(fireworks, mode, 297);
        LaunchAt(stars, mode, 945);
        benchfx::TimeFrames(state, kWarmup, [&] {
            fireworks.Update(0);
            stars.Update(0);
            fireworks.RenderIfVisible();
            stars.RenderIfVisible();
            g_renderer->ClearLists();
        });
        // What one more frame draws, to show the frames above drew the rockets and stars.
        fireworks.Update(0);
        stars.Update(0);
        fireworks.RenderIfVisible();
        stars.RenderIfVisible();
        std::size_t drawn = 0;
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            drawn += g_renderer->GetLists()[static_cast<CRenderer::List>(list)].size();
        }
        g_renderer->ClearLists();
        state.counters["drawn"] = static_cast<double>(drawn);
        fireworks.ReleaseParticles();
        stars.ReleaseParticles();
    });
}
BENCHMARK(BM_FireworksAndStarFieldFrame)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames);

} // namespace
