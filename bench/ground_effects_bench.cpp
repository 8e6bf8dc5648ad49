// Clouds and ground areas: a dozen poison clouds with their full smoke carpets, a few
// cloud-kills, a 7 x 7 powder area and large repainted ground squares, launched through the
// effect manager on a generated map next to the player; one logic tick and one drawn frame
// per iteration, the frame lists emptied at the end. Counts heap allocations per frame after
// a warm-up: the effects take their particles from the pools and keep their own storage, so
// once the pools and lists have grown nothing is allocated per tick.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actors/player.h"
#include "alloc_counter.h"
#include "bench_data_folder.h"
#include "bench_game_mode.h"
#include "effect_frame_bench.h"
#include "effects/particles/cloud_kill_effect.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "platform/win32/path_map.h"
#include "sprite_writer.h"
#include "state/game_state.h"
#include "support/effect_count.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

constexpr int kPoisonClouds = 12;
constexpr int kCloudKills = 3;
constexpr int kEvilLands = 2;
constexpr int kEvilLandSide = 16;

// "이팩트\" (code page 949).
const std::string kSpriteFolder = "\xC0\xCC\xC6\xD1\xC6\xAE\\";

void SaveGameFile(const std::string& folder, const std::string& gamePath, const std::string& bytes) {
    const std::filesystem::path full = std::filesystem::path(folder) / platform::MapPath("data\\" + gamePath);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("ground");
    testsupport::MapFiles map = testsupport::MakeHillMap("fxground", 8, 8);
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    benchdata::SaveMap(folder, map);
    CSprWriter spr;
    spr.AddPaletteImage(8, 8, std::vector<BYTE>(64, 1));
    CActWriterFile act;
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteIndex = 0;
    motion.clips = {CActWriterClip{clip, 0, 0}};
    act.actions = {std::vector<CActWriterMotion>(4, motion)};
    for (const char* name : {"particle2", "particle3"}) {
        SaveGameFile(folder, "sprite\\" + kSpriteFolder + name + ".spr", spr.Write());
        SaveGameFile(folder, "sprite\\" + kSpriteFolder + name + ".act", WriteAct(act));
    }
    const std::vector<DWORD> pixels(64, 0xFFA0C060);
    for (const char* name : {"effect\\new_cloud_kill\\ef_cloud_circle.tga", "effect\\new_cloud_kill\\ef_cloud_kill.tga",
                             "effect\\new_cloud_kill\\ef_comm_lightning_cloud.tga", "effect\\EVILLAND\\demonground.tga",
                             "effect\\EVILLAND\\demonground_alpha_translucent.tga"}) {
        SaveGameFile(folder, std::string("texture\\") + name, WriteTga(8, 8, pixels));
    }
    SaveGameFile(folder, "texture\\smoke2.bmp", WriteBmp24(8, 8, pixels));
    return folder;
}

void BM_CloudAndGroundAreaFrame(benchmark::State& state) {
    static const std::string folder = MakeDataFolder();
    benchfx::RunInEffectGameMode(state, folder, "fxground.rsw", [&](CGameMode& mode) {
        const CWorld& world = *mode.GetWorld();
        const C3dVector at = world.player != nullptr ? world.player->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        std::vector<CCloudKillEffect*> clouds;
        for (int i = 0; i < kPoisonClouds; ++i) {
            const float dx = static_cast<float>(i % 4) * 12.0f - 18.0f;
            const float dz = static_cast<float>(i / 4) * 12.0f - 12.0f;
            clouds.push_back(
                static_cast<CCloudKillEffect*>(mgr.LaunchEffect(0, 1080, at.x + dx, at.y, at.z + dz, 0, -1)));
        }
        for (int i = 0; i < kCloudKills; ++i) {
            mgr.LaunchEffect(0, 1196, at.x + static_cast<float>(i) * 15.0f - 15.0f, at.y, at.z, 0, -1);
        }
        mgr.LaunchEffect(0, 1104, at.x, at.y, at.z, 0, 5);
        for (int i = 0; i < kEvilLands; ++i) {
            mgr.LaunchEffect(0, 1555, at.x + static_cast<float>(i) * 20.0f - 10.0f, at.y, at.z, 0, kEvilLandSide);
        }
        // Warm-up: the carpets reach their five layers, the pools and lists their size.
        benchfx::TimeEffectFrames(state, 120);
        std::size_t smoke = 0;
        for (const CCloudKillEffect* cloud : clouds) {
            smoke += cloud->m_puffs.size() + cloud->m_groundPuffs.size();
        }
        state.counters["effects"] = static_cast<double>(testsupport::LaunchedEffectCount(mgr));
        state.counters["cloud_particles"] = static_cast<double>(smoke);
        mgr.RemoveAllEffects();
    });
}
BENCHMARK(BM_CloudAndGroundAreaFrame)->Unit(benchmark::kMillisecond);

} // namespace
