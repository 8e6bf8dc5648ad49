// The busy frame as a player meets it: the game mode on a generated 300 x 300 map with
// 120 placed models; 200 actors entered and walking by the server's own packets (player
// characters with body and head, monsters and NPCs, drawn with the demo's figures); 100
// effects on them (cast circles, heal columns, hit sprays, bolt volleys and particle
// ".str" effects), launched again when they end; the HUD windows the map entry opens. One
// whole frame of the mode per iteration: dispatch, logic tick, drawing and present.
// Arg 0 draws through OpenGL (Mesa's software renderer), Arg 1 on the recording device,
// which hands nothing to a driver: the difference between the two is the driver's share.
// Reported per frame: allocations, draw calls and the OpenGL draws issued for them.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "alloc_counter.h"
#include "app/frame_timer.h"
#include "app/mode_mgr.h"
#include "app/win_main.h"
#include "bench_data_folder.h"
#include "demo/demo_catalog.h"
#include "demo/demo_world.h"
#include "demo/demo_world_packets.h"
#include "device_scope.h"
#include "device_stats.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/file_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/3d_device.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "platform/d3d/d3d_layer.h"
#include "state/game_state.h"
#include "support/effect_count.h"
#include "support/map_generator.h"
#include "support/str_writer.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

using namespace testsupport;

constexpr const char* kMapName = "busyfield";
constexpr int kMapCells = 300;
constexpr int kModelFiles = 12;
constexpr int kPlacedModels = 120;
constexpr int kActors = 200;
constexpr int kSkillEffects = 80;
constexpr int kParticleEffects = 20;
constexpr int kStrParticle = 998; // a particle effect drawing "red_cross.str"
// Cast circle, heal column, bolt volley and hit spray.
constexpr int kSkillEffectIds[] = {54, 14, 31, 2};
constexpr int kEffectFrames = 90;
constexpr int kWalkEvery = 60;
// Two walk periods of 60 frames, and longer than the 90 given to a skill effect, so walks both
// ways and relaunches are meant to happen before timing starts.
constexpr int kWarmup = 120;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

using benchdata::Numbered;

// Starts from the generated hill map and swaps its models, textures and placed models for its own.
// The names must agree in three places: the model files, the placed objects that use them, and the
// images written at the end.
MapFiles MakeBusyMap() {
    MapFiles map = MakeHillMap(kMapName, kMapCells, kMapCells);
    // Only the placed models (type 1) are dropped; objects of other types stay as generated.
    std::erase_if(map.world.objects, [](const RswObject& object) { return object.type != 1; });
    map.models.clear();
    map.ground.textures = {"busy\\grass.bmp", "busy\\sand.bmp"};
    for (int r = 0; r < kMapCells; ++r) {
        for (int c = 0; c < kMapCells; ++c) {
            // A checkerboard of 12 x 12 cell squares: cell (0, 0) gives 0, (12, 0) gives 1, and
            // (12, 12) gives 2 % 2 = 0.
            map.ground.surfaces[static_cast<std::size_t>(c + r * kMapCells)].texture =
                static_cast<std::int16_t>((c / 12 + r / 12) % 2);
        }
    }
    for (int i = 0; i < kModelFiles; ++i) {
        // Even files are grids, odd ones boxes whose middle size grows with the number, from 11
        // for file 1 to 21 for file 11.
        RsmFile model = i % 2 == 0 ? MakeGridRsm(6, 5) : MakeBoxRsm("", 6.0f, 10.0f + i, 6.0f);
        model.textures[0] = Numbered("busy\\model%02d.bmp", i);
        map.models.emplace_back(Numbered("model\\busy\\m%02d.rsm", i), model);
    }
    // Half of them round the start in the middle, the rest over the whole ground.
    for (int i = 0; i < kPlacedModels; ++i) {
        RswObject object;
        object.type = 1;
        object.model.name = Numbered("prop%03d", i);
        object.model.modelName = Numbered("busy\\m%02d.rsm", i % kModelFiles);
        object.model.nodeName = "root";
        // Even props spread over 160 units, odd ones over 3000. Prop 0 lands at x = -80 and prop 8
        // at about 62, while prop 1 lands at about -1167 and prop 9 at 1500; z steps once every
        // ten props.
        const float spread = i % 2 == 0 ? 160.0f : static_cast<float>(kMapCells) * 10.0f;
        object.model.position[0] = (static_cast<float>(i % 10) / 9.0f - 0.5f) * spread;
        object.model.position[2] = (static_cast<float>(i / 10 % 12) / 11.0f - 0.5f) * spread;
        // Turns the props unevenly but the same in every run: prop 13 gets 377 % 360 = 17.
        object.model.rotation[1] = static_cast<float>(i * 29 % 360);
        map.world.objects.push_back(object);
    }
    std::vector<DWORD> pixels(32 * 32);
    // Images 0 and 1 are the ground textures; image i from 2 on is the texture of model i - 2, so
    // 14 images cover all twelve models.
    for (int i = 0; i < kModelFiles + 2; ++i) {
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            // Opaque noise that is the same in every run: the image number shifts the pattern, and
            // the mask keeps the sum within the 24 colour bits.
            pixels[p] = 0xFF000000u | static_cast<DWORD>((i * 2654435761u + p * 40503u) & 0xFFFFFF);
        }
        const std::string name = i == 0   ? std::string("busy\\grass.bmp")
                                 : i == 1 ? std::string("busy\\sand.bmp")
                                          : Numbered("busy\\model%02d.bmp", i - 2);
        map.images.emplace_back(name, WriteBmp24(32, 32, pixels));
    }
    return map;
}

std::string MakeFolder() {
    const std::string folder = benchdata::MakeTempFolder("busy");
    std::string error;
    // A failure is only printed, and the run goes on with whatever was written.
    if (!demo::WriteDemoFolder(folder, &error)) {
        std::fprintf(stderr, "demo folder: %s\n", error.c_str());
    }
    // Saved after the demo folder, so where both have a file of the same path, the one from here
    // stays.
    benchdata::SaveMap(folder, MakeBusyMap());
    benchdata::Save(folder, "texture/effect/dot.bmp", WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFFFFC040)));
    StrFile str;
    // Three equal layers, each with one texture and two keys, the last at frame 50.
    for (int layer = 0; layer < 3; ++layer) {
        StrLayer l;
        l.textures = {"dot.bmp"};
        StrKey first;
        StrKey last;
        last.frame = 50;
        l.keys = {first, last};
        str.layers.push_back(l);
    }
    benchdata::Save(folder, "texture/effect/red_cross.str", WriteStr(str));
    return folder;
}

// The static makes the folder once, on first use, so both arguments of the benchmark share it and
// the cost of writing it is paid a single time.
const std::string& Folder() {
    static const std::string folder = MakeFolder();
    return folder;
}

// Puts the bytes into the connection's incoming queue, so the mode's next dispatch reads them as
// if the server had sent them.
void Receive(const std::string& bytes) {
    GetConnection().Unreceive(static_cast<int>(bytes.size()), reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

// 200 actors round the start cell: every other one a player character, then monsters and
// NPCs of the demo's kinds.
std::vector<demo::DemoEntry> Crowd(int startX, int startY) {
    const demo::DemoActorKind others[] = {demo::kSlimelingKind, demo::kBurrowerKind, demo::kTalkerKind,
                                          demo::kSellerKind, demo::kStorageKind};
    std::vector<demo::DemoEntry> crowd;
    for (int i = 0; i < kActors; ++i) {
        demo::DemoEntry entry;
        entry.id = 120000 + static_cast<std::uint32_t>(i);
        // Relaunch depends on this order: it puts skill effects on even indexes only, which are
        // the player characters.
        if (i % 2 == 0) {
            entry.charId = 160000 + static_cast<std::uint32_t>(i);
            entry.objectType = 0;
            entry.job = static_cast<std::int16_t>(demo::kCharJob);
            entry.head = static_cast<std::int16_t>(demo::kCharHead);
            entry.sex = static_cast<std::uint8_t>(demo::kCharSex);
            entry.name = Numbered("Walker%03d", i);
        } else {
            // Halving the odd index steps through the five kinds in turn: actor 1 takes the first,
            // actor 9 the last, and actor 11 the first again.
            const demo::DemoActorKind& kind = others[(i / 2) % std::size(others)];
            entry.objectType = kind.job >= 1000 ? 5 : 6;
            entry.job = kind.job;
            entry.name = kind.name;
        }
        // Twenty actors to a row, two cells apart: actor 0 stands at (-20, -10) from the start
        // cell and actor 199 at (18, 8).
        entry.x = startX - 20 + i % 20 * 2;
        entry.y = startY - 10 + i / 20 * 2;
        entry.hp = entry.maxHp = 100;
        crowd.push_back(entry);
    }
    return crowd;
}

// Keeps the load of the scene steady from frame to frame. The constructor only queues the actors'
// packets, so the actors appear when the mode first dispatches; QueueWalks and Relaunch are called
// before each OnUpdate, which then handles what they queued or launched. The mode must outlive the
// scene, which holds a reference to it.
class BusyScene {
public:
    explicit BusyScene(CGameMode& mode) : m_mode(mode) {
        m_crowd = Crowd(mode.m_startCellX, mode.m_startCellY);
        // Drops bytes left over from an earlier run, so the first dispatch starts with this crowd.
        GetConnection().ResetQueues();
        for (const demo::DemoEntry& entry : m_crowd) {
            Receive(demo::ActorStand(entry));
        }
    }

    // Walks queued for the next frame's dispatch, every kWalkEvery frames, back and forth.
    void QueueWalks() {
        if (m_frame++ % kWalkEvery != 0) {
            return;
        }
        // The counter has already moved on by one here: call 0 sees 1 / 60 = 0 and walks out, call
        // 60 sees 61 / 60 = 1 and walks back, call 120 walks out again.
        const bool out = m_frame / kWalkEvery % 2 == 0;
        for (const demo::DemoEntry& entry : m_crowd) {
            // An actor at x = 100 goes from 100 to 103, then from 103 to 100, so each walk starts
            // where the last one ended and the crowd never drifts away.
            const int x0 = out ? entry.x : entry.x + 3;
            Receive(
                demo::ActorMove(entry.id, x0, entry.y, out ? x0 + 3 : entry.x, entry.y, g_gameState.GetServerTick()));
        }
    }

    // The effects that ended, launched again on their actors.
    void Relaunch() {
        CWorld& world = *m_mode.GetWorld();
        for (int i = 0; i < kSkillEffects; ++i) {
            // The four ids take turns, so each is worn by 20 of the 80 actors.
            const int id = kSkillEffectIds[i % std::size(kSkillEffectIds)];
            CGameActor* actor = world.FindActor(static_cast<int>(m_crowd[static_cast<std::size_t>(i * 2)].id));
            // On the first call the actors' packets are still queued, so an actor may be missing.
            // The effect check keeps a second copy from stacking on one that still runs.
            if (actor != nullptr && !actor->HasEffect(id)) {
                if (CTesEffect* effect = actor->LaunchEffect(id, 0, 0, 0, 0)) {
                    effect->HandleMsg(nullptr, EM_SET_DURATION, kEffectFrames, 0, 0);
                }
            }
        }
        CEffectMgr& particles = *CEffectMgr::GetInstance();
        if (testsupport::LaunchedEffectCount(particles) < kParticleEffects) {
            // Refills from the live count up to 20: with 17 left, i runs over 17, 18 and 19 and
            // picks actors 119, 126 and 133. Which effects ended is not looked at, so an actor can
            // carry two.
            for (int i = static_cast<int>(testsupport::LaunchedEffectCount(particles)); i < kParticleEffects; ++i) {
                const demo::DemoEntry& owner = m_crowd[static_cast<std::size_t>(i * 7 % kActors)];
                if (const CGameActor* actor = world.FindActor(static_cast<int>(owner.id))) {
                    particles.LaunchEffect(static_cast<int>(owner.id), kStrParticle, actor->m_pos.x, actor->m_pos.y,
                                           actor->m_pos.z, 0, -1);
                }
            }
        }
    }

private:
    CGameMode& m_mode;
    std::vector<demo::DemoEntry> m_crowd;
    int m_frame = 0;
};

// The highest object serial in the world (objects take rising serials when made).
std::uint64_t LastSerial(const CWorld& world) {
    // Stays 0 for an empty world, so any object with a serial above 0 then counts as new.
    std::uint64_t last = 0;
    for (const CGameObject* object : world.objects) {
        if (object != nullptr && object->m_serial > last) {
            last = object->m_serial;
        }
    }
    return last;
}

// Whether the world holds an object made after the serial (an actor, effect or primitive).
bool MadeSince(const CWorld& world, std::uint64_t serial) {
    for (const CGameObject* object : world.objects) {
        if (object != nullptr && object->m_serial > serial) {
            return true;
        }
    }
    return false;
}

// The factory gets only a mode type, so the benchmark state reaches Run through this pointer. It
// is set just before the manager runs and cleared right after.
benchmark::State* g_state = nullptr;
bool g_recording = false;

// Runs the measurement in place of the mode's own loop, calling OnUpdate once per iteration. Only
// OnUpdate is meant to be timed and counted; queuing, relaunching and reading the statistics
// happen while the timer is paused.
class BusyFrameMode : public CGameMode {
public:
    int Run() override {
        benchmark::State& state = *g_state;
        BusyScene scene(*this);
        IDirect3DDevice7* device = g_3dDevice.GetDevice();
        for (int i = 0; i < kWarmup; ++i) {
            scene.QueueWalks();
            scene.Relaunch();
            OnUpdate();
            // Cleared in every frame, so recorded calls do not pile up over the run and weigh on
            // later frames.
            platform::d3d::ClearRecordedCalls(device);
        }
        long allocations = 0;
        long quietAllocations = 0; // in the frames that made no object
        long quietFrames = 0;
        std::uint64_t drawCalls = 0;
        std::uint64_t glDraws = 0;
        for (auto _ : state) {
            state.PauseTiming();
            scene.QueueWalks();
            scene.Relaunch();
            platform::d3d::ClearRecordedCalls(device);
            const platform::d3d::DeviceStats before = platform::d3d::GetDeviceStats(device);
            // Both marks are taken after Relaunch, so what it launched does not make the frame
            // count as busy. Particle effects are counted apart from the world's objects.
            const std::uint64_t serial = LastSerial(*GetWorld());
            const std::size_t particles = testsupport::LaunchedEffectCount(*CEffectMgr::GetInstance());
            // The count is read as a difference, so allocations counted in earlier frames do not
            // matter.
            const long allocationsBefore = AllocationCount();
            SetCountAllocations(true);
            state.ResumeTiming();
            OnUpdate();
            state.PauseTiming();
            SetCountAllocations(false);
            const long made = AllocationCount() - allocationsBefore;
            allocations += made;
            // A quiet frame has no object above the old serial and no more particle effects than
            // before. Objects made and removed within the same frame are not noticed.
            if (!MadeSince(*GetWorld(), serial) &&
                testsupport::LaunchedEffectCount(*CEffectMgr::GetInstance()) <= particles) {
                quietAllocations += made;
                ++quietFrames;
            }
            // The device's counters keep running, so the frame's share is the difference between
            // the two readings.
            const platform::d3d::DeviceStats after = platform::d3d::GetDeviceStats(device);
            drawCalls += after.drawCalls - before.drawCalls;
            glDraws += after.glDraws - before.glDraws;
            state.ResumeTiming();
        }
        // Falls back to 1 so the averages below never divide by zero.
        const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["quiet_frames"] = static_cast<double>(quietFrames);
        // With no quiet frame at all this reports 0, so read it together with quiet_frames.
        state.counters["allocs_per_quiet_frame"] =
            quietFrames > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
        state.counters["draw_calls"] = static_cast<double>(drawCalls) / frames;
        state.counters["gl_draws"] = static_cast<double>(glDraws) / frames;
        state.counters["actors"] = static_cast<double>(GetWorld()->actors.size());
        state.counters["objects"] = static_cast<double>(GetWorld()->objects.size());
        state.counters["models"] = static_cast<double>(GetWorld()->models.size());
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeBusyFrameMode(int type) { return type == MODE_GAME ? new BusyFrameMode() : nullptr; }

void BM_BusyFrame(benchmark::State& state) {
    const std::string& folder = Folder();
    const std::string previous = std::filesystem::current_path().string();
    // Returning here is harmless to later benchmarks, as no global setting has been changed yet.
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    InitTrigTables();
    SetFrameRate(60);
    g_FileMgr.Clear();
    g_FileMgr.AddPak(demo::kArchiveName);
    RegisterWindowClasses();
    const int skip = g_optSkip;
    g_optSkip = 0; // one logic tick a frame
    // The start cell and the skip option are global, so the old values are kept and put back at
    // the end.
    const int startX = g_gameState.m_startCellX;
    const int startY = g_gameState.m_startCellY;
    g_gameState.m_startCellX = kMapCells;
    g_gameState.m_startCellY = kMapCells;
    {
        g_recording = state.range(0) != 0;
        DeviceScope device(kScreenWidth, kScreenHeight, g_recording);
        // The tests stop at the first failure, so the manager and pools are not created without a
        // device.
        if (!device.Ok() || !CEffectMgr::CreateInstance() || !CEffectMemoryMgr::CreateInstance()) {
            state.SkipWithError("no device, manager or pools");
        } else {
            g_windowMgr.SetScreenSize(kScreenWidth, kScreenHeight);
            g_gameState.m_isEffectOn = 1;
            g_state = &state;
            g_modeMgr.Reset();
            g_modeMgr.SetModeFactory(MakeBusyFrameMode);
            g_modeMgr.Run(MODE_GAME, (std::string(kMapName) + ".rsw").c_str());
            g_modeMgr.Reset();
            g_state = nullptr;
            g_windowMgr.Reset();
        }
        // Resources, pools and manager go while the device scope is still open; the device itself
        // goes at the end of this block.
        CResMgr::GetInstance().UnloadAll();
        CEffectMemoryMgr::DestroyInstance();
        CEffectMgr::DestroyInstance();
    }
    // Throws away packets still queued, so they cannot reach the next benchmark or the second
    // argument's run.
    GetConnection().ResetQueues();
    g_gameState.m_startCellX = startX;
    g_gameState.m_startCellY = startY;
    g_optSkip = skip;
    g_FileMgr.Clear();
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
}
BENCHMARK(BM_BusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
