// Level auras in a crowd: two hundred characters' level-99 auras (the rings and the orbs)
// and fifty level-150 ring effects launched through the effect manager around the player
// of a running game mode; one logic tick and one drawn frame of the manager per
// iteration, the frame lists emptied at the end. Counts heap allocations per frame after
// a warm-up second (target 0).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/player.h"
#include "alloc_counter.h"
#include "bench_data_folder.h"
#include "bench_game_mode.h"
#include "effect_frame_bench.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

constexpr int kCharacters = 200;
constexpr int kLevel150 = 50;

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("auras");
    benchdata::SaveMap(folder, testsupport::MakeHillMap("fxauras", 4, 4));
    const std::string tga = WriteTga(8, 8, std::vector<DWORD>(64, 0xFFC0C0FF));
    for (const char* name : {"ring_blue.tga", "whitelight.tga", "emp shock.tga", "cir0002.tga"}) {
        benchdata::Save(folder, std::string("texture/effect/") + name, tga);
    }
    benchdata::Save(folder, "texture/effect/pikapika2.bmp", WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFFFFFFFF)));
    for (int frame = 1; frame <= 27; ++frame) {
        char name[48];
        std::snprintf(name, sizeof name, "texture/effect/W_bubble%02d.tga", frame);
        benchdata::Save(folder, name, tga);
    }
    return folder;
}

void LaunchAll(const CGameMode& mode) {
    const CWorld& world = *mode.GetWorld();
    const C3dVector centre = world.player != nullptr ? world.player->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    for (int i = 0; i < kCharacters; ++i) {
        const float x = centre.x + static_cast<float>(i % 20) * 4.0f - 40.0f;
        const float z = centre.z + static_cast<float>(i / 20) * 4.0f - 20.0f;
        mgr.LaunchEffect(0, 200, x, centre.y, z, 0, -1);
        mgr.LaunchEffect(0, 976, x, centre.y, z, 0, -1);
    }
    for (int i = 0; i < kLevel150; ++i) {
        const float x = centre.x + static_cast<float>(i % 10) * 8.0f - 40.0f;
        const float z = centre.z + static_cast<float>(i / 10) * 8.0f + 25.0f;
        mgr.LaunchEffect(0, 978, x, centre.y, z, 0, -1);
    }
}

void BM_LevelAuraFrame(benchmark::State& state) {
    static const std::string folder = MakeDataFolder();
    benchfx::RunInEffectGameMode(state, folder, "fxauras.rsw", [&](CGameMode& mode) {
        LaunchAll(mode);
        benchfx::TimeEffectFrames(state, 60);
        CEffectMgr::GetInstance()->RemoveAllEffects();
    });
}
BENCHMARK(BM_LevelAuraFrame)->Unit(benchmark::kMillisecond);

} // namespace
