// Light spheres in a busy frame: a dozen spheres of 640 rays each alone, and with rising
// walls, whirlwind kicks, blossom petals and ring columns around the player of a running
// game mode; one logic tick and one drawn frame of the effect manager per iteration, the
// frame lists emptied at the end. The spheres' rays are to stay well within the 4 ms of a
// busy frame; allocations per frame after launch are counted (target 0). Types without a
// registry row launch nothing.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "bench_data_folder.h"
#include "effect_frame_bench.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

constexpr int kSpheres = 12;
constexpr int kWarmup = 60;
// Frames timed: with the warm-up they end before the first column (350 ticks) or sphere
// (about 555) does.
constexpr int kTimedFrames = 240;

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("spheres");
    benchdata::SaveMap(folder, testsupport::MakeHillMap("fxspheres", 4, 4));
    const std::string tga = WriteTga(8, 8, std::vector<DWORD>(64, 0xFFC0C0FF));
    for (const char* name : {"storm2.tga", "cloud11.tga"}) {
        benchdata::Save(folder, std::string("texture/effect/") + name, tga);
    }
    const std::string bmp = WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFFFFFFFF));
    for (const char* name : {"thunder_center.bmp", "white02.bmp", "cherry_circle.bmp"}) {
        benchdata::Save(folder, std::string("texture/effect/") + name, bmp);
    }
    return folder;
}

C3dVector Centre(const CGameMode& mode) {
    const CWorld& world = *mode.GetWorld();
    return world.player != nullptr ? world.player->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
}

void LaunchSpheres(const CGameMode& mode) {
    const C3dVector centre = Centre(mode);
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    for (int i = 0; i < kSpheres; ++i) {
        const float x = centre.x + static_cast<float>(i % 4) * 12.0f - 18.0f;
        const float z = centre.z + static_cast<float>(i / 4) * 12.0f - 12.0f;
        mgr.LaunchEffect(0, 1197 + i % 3, x, centre.y, z, 0, -1);
    }
}

// Rising walls, whirlwind kicks, petals and ring columns in a ring about the spheres.
void LaunchCompany(const CGameMode& mode) {
    const C3dVector centre = Centre(mode);
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    const int types[] = {1088, 435, 1223, 1013, 1059};
    for (int i = 0; i < 30; ++i) {
        const float x = centre.x + static_cast<float>(i % 10) * 8.0f - 36.0f;
        const float z = centre.z + static_cast<float>(i / 10) * 30.0f - 30.0f;
        if (CEffect* effect = mgr.LaunchEffect(0, types[i % 5], x, centre.y, z, 0, -1)) {
            // The kicks stay in every timed frame (their quads are drawn faded out).
            if (effect->m_type == 435 || effect->m_type == 1223) {
                effect->m_duration = kWarmup + kTimedFrames + 10;
            }
        }
    }
}

void BM_LightSphereFrame(benchmark::State& state) {
    static const std::string folder = MakeDataFolder();
    benchfx::RunInEffectGameMode(state, folder, "fxspheres.rsw", [&](CGameMode& mode) {
        LaunchSpheres(mode);
        benchfx::TimeEffectFrames(state, kWarmup);
        CEffectMgr::GetInstance()->RemoveAllEffects();
    });
}
BENCHMARK(BM_LightSphereFrame)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames);

void BM_LightSpheresWithWhirlwindsFrame(benchmark::State& state) {
    static const std::string folder = MakeDataFolder();
    benchfx::RunInEffectGameMode(state, folder, "fxspheres.rsw", [&](CGameMode& mode) {
        LaunchSpheres(mode);
        LaunchCompany(mode);
        benchfx::TimeEffectFrames(state, kWarmup);
        CEffectMgr::GetInstance()->RemoveAllEffects();
    });
}
BENCHMARK(BM_LightSpheresWithWhirlwindsFrame)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames);

} // namespace
