// Map-placed emitters: a map whose scene file places 300 particle emitters of forty
// particles and 100 animated emitters, entered through the game mode (which launches
// them), all within range of the player; one logic tick and one drawn frame of the
// effect manager per iteration, the frame lists emptied at the end. Counts heap
// allocations per frame after a warm-up second: the emitters recycle the particles they
// made at Init and allocate nothing themselves; what remains is the texture manager's
// key for each texture name longer than a short string (the animated emitters' set
// images, one lookup per particle and tick: 400 a frame here).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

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
#include "effects/particles/emitter_effect.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

constexpr int kEmitters = 300;
constexpr int kAnimated = 100;

testsupport::RswObject Placed(int type, int i) {
    testsupport::RswObject object;
    object.type = 4;
    object.effect.name = "placed" + std::to_string(i);
    object.effect.effectId = type;
    object.effect.position[0] = static_cast<float>(i % 20) * 2.0f - 20.0f;
    object.effect.position[2] = static_cast<float>(i / 20) * 2.0f - 20.0f;
    return object;
}

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("placed");
    testsupport::MapFiles map = testsupport::MakeHillMap("fxplaced", 4, 4);
    for (int i = 0; i < kEmitters; ++i) {
        map.world.objects.push_back(Placed(974, i));
    }
    for (int i = 0; i < kAnimated; ++i) {
        map.world.objects.push_back(Placed(1073, i));
    }
    benchdata::SaveMap(folder, map);
    const std::vector<DWORD> pixels(64, 0xFFC0C0C0);
    benchdata::Save(folder, "texture/smoke2.bmp", WriteBmp24(8, 8, pixels));
    for (const char* name : {"shockwave_a", "shockwave_b", "shockwave_c", "shockwave_d", "shockwave_e", "plazma_a",
                             "plazma_b", "plazma_c"}) {
        benchdata::Save(folder, std::string("texture/EFFECT/") + name + ".bmp", WriteBmp24(8, 8, pixels));
    }
    return folder;
}

// Every placed emitter moved next to the player, so that all are in range.
int GatherAround(const CGameMode& mode) {
    const CWorld& world = *mode.GetWorld();
    const C3dVector centre = world.player != nullptr ? world.player->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
    const CEffectMgr& mgr = *CEffectMgr::GetInstance();
    int count = 0;
    for (const int type : {974, 1073}) {
        for (unsigned i = 0; CEffect* effect = mgr.GetTypedEffect(type, i); ++i) {
            effect->m_pos = C3dVector{centre.x + static_cast<float>(i % 20) * 2.0f - 20.0f, centre.y,
                                      centre.z + static_cast<float>(i / 20) * 2.0f - 20.0f};
            ++count;
        }
    }
    return count;
}

void BM_PlacedEmitterFrame(benchmark::State& state) {
    static const std::string folder = MakeDataFolder();
    benchfx::RunInEffectGameMode(state, folder, "fxplaced.rsw", [&](CGameMode& mode) {
        const int placed = GatherAround(mode);
        // Warm-up: the emitters fill up, the lists and caches reach their size.
        benchfx::TimeEffectFrames(state, 60);
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        int particles = 0;
        for (const int type : {974, 1073}) {
            for (unsigned i = 0; CEffect* effect = mgr.GetTypedEffect(type, i); ++i) {
                particles += static_cast<int>(static_cast<CEmitterEffect*>(effect)->m_particles.size());
            }
        }
        state.counters["emitters"] = placed;
        state.counters["particles"] = particles;
        mgr.RemoveAllEffects();
    });
}
BENCHMARK(BM_PlacedEmitterFrame)->Unit(benchmark::kMillisecond);

} // namespace
