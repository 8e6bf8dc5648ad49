// Entering a map from an archive: a generated 300 x 300 ground with 4,096 lightmaps, its
// 600 x 600 attribute grid, a world file placing 300 models (40 model files) and 50
// textures, all read from one archive through the game mode's own map entry. Wall time
// from the mode's start to its first frame; the far models are placed by the loader
// thread behind it (its finish is reported apart). Target: under half a second.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "bench_data_folder.h"
#include "device_scope.h"
#include "foundation/file_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/t_pak.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "t_pak_writer.h"
#include "world/world.h"

namespace {

using namespace testsupport;
using Clock = std::chrono::steady_clock;

constexpr int kMapCells = 300;
constexpr int kModelFiles = 40;
constexpr int kPlacedModels = 300;
constexpr int kGroundTextures = 10;
constexpr int kLightmaps = 4096;

using benchdata::Numbered;

MapFiles MakeBigMap() {
    MapFiles map = MakeHillMap("bigload", kMapCells, kMapCells);
    // Only our models: the sound and effect sources are other benchmarks' matter.
    map.world.objects.clear();
    map.models.clear();

    GndFile& gnd = map.ground;
    gnd.textures.clear();
    for (int i = 0; i < kGroundTextures; ++i) {
        gnd.textures.push_back(Numbered("bigload\\ground%02d.bmp", i));
    }
    for (int i = 1; i < kLightmaps; ++i) {
        GndLightmap lightmap{};
        for (int t = 0; t < 64; ++t) {
            lightmap[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(128 + (i * 7 + t) % 128);
            lightmap[static_cast<std::size_t>(64 + 3 * t)] = static_cast<std::uint8_t>((i + t) % 64);
        }
        AddGndLightmap(gnd, lightmap);
    }
    for (int r = 0; r < kMapCells; ++r) {
        for (int c = 0; c < kMapCells; ++c) {
            GndSurface& surface = gnd.surfaces[static_cast<std::size_t>(c + r * kMapCells)];
            surface.texture = static_cast<std::int16_t>((c / 16 + r / 16) % kGroundTextures);
            surface.lightmap = static_cast<std::uint16_t>((c + r * kMapCells) % kLightmaps);
        }
    }

    for (int i = 0; i < kModelFiles; ++i) {
        RsmFile model = i % 2 == 0 ? MakeGridRsm(6, 5) : MakeBoxRsm("", 8.0f, 12.0f + i, 8.0f);
        model.textures[0] = Numbered("bigload\\model%02d.bmp", i);
        map.models.emplace_back(Numbered("model\\bigload\\m%02d.rsm", i), model);
    }
    // Every tenth one near the start in the middle (loaded before the first frame), the
    // rest spread over the whole ground (left to the loader thread).
    const float span = static_cast<float>(kMapCells) * 10.0f;
    for (int i = 0; i < kPlacedModels; ++i) {
        const bool near = i % 10 == 0;
        RswObject object;
        object.type = 1;
        object.model.name = Numbered("prop%03d", i);
        object.model.modelName = Numbered("bigload\\m%02d.rsm", i % kModelFiles);
        object.model.nodeName = "root";
        object.model.position[0] = near ? static_cast<float>(i % 60 - 30) * 4.0f
                                        : (static_cast<float>(i % 20) + 0.5f) / 20.0f * span - span / 2.0f;
        object.model.position[2] = near ? static_cast<float>(i / 60 * 20 - 50)
                                        : (static_cast<float>(i / 20) + 0.5f) / 15.0f * span - span / 2.0f;
        object.model.rotation[1] = static_cast<float>(i * 37 % 360);
        map.world.objects.push_back(object);
    }

    std::vector<DWORD> pixels(64 * 64);
    for (int i = 0; i < kGroundTextures + kModelFiles; ++i) {
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            pixels[p] = 0xFF000000u | static_cast<DWORD>((i * 2654435761u + p * 40503u) & 0xFFFFFF);
        }
        const std::string name = i < kGroundTextures ? Numbered("bigload\\ground%02d.bmp", i)
                                                     : Numbered("bigload\\model%02d.bmp", i - kGroundTextures);
        map.images.emplace_back(name, WriteBmp24(64, 64, pixels));
    }
    return map;
}

// The map packed into "<folder>/bigload.tpa", written once per run.
class MapLoadData {
public:
    static MapLoadData& Get() {
        static MapLoadData data;
        return data;
    }

    std::string folder;
    std::string archive;
    int models = 0;

private:
    MapLoadData() {
        folder = benchdata::MakeTempFolder("mapload");
        archive = folder + "/bigload.tpa";
        const MapFiles map = MakeBigMap();
        models = static_cast<int>(map.world.objects.size());
        CTPakWriter writer;
        for (const auto& [path, bytes] : map.Write()) {
            writer.Add("data\\" + path, bytes, TPAK_COMPRESSED);
        }
        writer.WriteTo(archive);
        std::filesystem::create_directories(folder + "/data");
    }
};

Clock::time_point g_entered;
Clock::time_point g_farModelsPlaced;
std::size_t g_nearModels = 0;
bool g_mapEntered = false;

// Stops at its first frame, then waits for the loader thread to place the far models.
class EntryTimingMode : public CGameMode {
public:
    int Run() override {
        g_entered = Clock::now();
        if (CWorld* world = GetWorld()) {
            g_mapEntered = world->ground != nullptr;
            g_nearModels = world->models.size();
            world->WaitForModelLoader();
        }
        g_farModelsPlaced = Clock::now();
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeEntryTimingMode(int type) { return type == MODE_GAME ? new EntryTimingMode() : nullptr; }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// 0: OpenGL (the textures uploaded to the driver); 1: the recording device.
void BM_EnterMap300(benchmark::State& state) {
    MapLoadData& data = MapLoadData::Get();
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(data.folder.c_str()) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    InitTrigTables();
    g_FileMgr.Clear();
    g_FileMgr.AddPak(data.archive.c_str());
    double farReady = 0.0;
    double nearModels = 0.0;
    {
        DeviceScope device(640, 480, state.range(0) != 0);
        if (!device.Ok()) {
            state.SkipWithError("no device");
        }
        for (auto _ : state) {
            if (!device.Ok()) {
                break;
            }
            const int startCellX = g_gameState.m_startCellX;
            const int startCellY = g_gameState.m_startCellY;
            g_gameState.m_startCellX = kMapCells; // the middle of the attribute grid
            g_gameState.m_startCellY = kMapCells;
            g_mapEntered = false;
            g_modeMgr.Reset();
            g_modeMgr.SetModeFactory(MakeEntryTimingMode);
            const Clock::time_point start = Clock::now();
            g_modeMgr.Run(MODE_GAME, "bigload.rsw");
            g_modeMgr.Reset();
            g_gameState.m_startCellX = startCellX;
            g_gameState.m_startCellY = startCellY;
            if (!g_mapEntered) {
                state.SkipWithError("the map did not load");
                break;
            }
            state.SetIterationTime(Seconds(g_entered - start));
            farReady += Seconds(g_farModelsPlaced - start);
            nearModels += static_cast<double>(g_nearModels);
            CResMgr::GetInstance().UnloadAll();
            g_TexMgr.UnloadUnused();
        }
    }
    g_FileMgr.Clear();
    CResMgr::GetInstance().UnloadAll();
    const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["with_far_models_s"] = farReady / iterations;
    state.counters["near_models"] = nearModels / iterations;
    state.counters["placed_models"] = data.models;
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
}
BENCHMARK(BM_EnterMap300)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
