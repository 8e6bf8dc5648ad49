// The game mode: one frame on testmap without drawing (no device), a logic tick per
// frame, the packet dispatch with nothing waiting; the mouse step's object and ground
// parts with the HUD for a frame with 200 actors.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "actors/game_actor.h"
#include "app/frame_timer.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "bench_data_folder.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "platform/win32/path_map.h"
#include "support/map_generator.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

// The mode factory receives only a type number, so the benchmark state reaches BenchGameMode::Run
// through this pointer. RunOnTestmap sets it just before the mode manager runs and clears it
// afterwards.
benchmark::State* g_state = nullptr;
// The body of the mode's run loop (null: one frame per iteration).
std::function<void(CGameMode&)> g_loop;

// Runs the benchmark's loop in place of the mode's own run loop.
class BenchGameMode : public CGameMode {
public:
    int Run() override {
        if (g_loop) {
            g_loop(*this);
        } else {
            for (auto _ : *g_state) {
                OnUpdate();
            }
        }
        // Run is entered once and holds the whole timed loop, so the manager is told to quit as
        // soon as the loop ends and control can return to RunOnTestmap.
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeBenchMode(int type) { return type == MODE_GAME ? new BenchGameMode() : nullptr; }

// Runs the game mode on testmap in a fresh folder.
void RunOnTestmap(benchmark::State& state) {
    const std::string folder = benchdata::MakeTempFolder("game");
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no folder");
        return;
    }
    // The generated paths are relative to the data folder and use Windows separators; MapPath
    // turns them into host paths. The change of directory above has to come first so that the
    // files land in the fresh folder.
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        const std::string hostPath = platform::MapPath("data\\" + path);
        std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
        std::ofstream out(hostPath, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    InitTrigTables();
    SetFrameRate(60);
    g_optSkip = 0;
    g_state = &state;
    g_modeMgr.Reset();
    // The factory has to be in place before Run, which asks for MODE_GAME and so gets a
    // BenchGameMode.
    g_modeMgr.SetModeFactory(MakeBenchMode);
    g_modeMgr.Run(MODE_GAME, "testmap.rsw");
    g_modeMgr.Reset();
    g_state = nullptr;
    g_optSkip = 1;
    // The old directory is restored before the folder is deleted, so the process isn't left
    // standing in a removed directory.
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("no way back");
    }
    std::filesystem::remove_all(folder);
}

void BM_GameModeFrame(benchmark::State& state) { RunOnTestmap(state); }
BENCHMARK(BM_GameModeFrame)->Unit(benchmark::kMicrosecond);

// The mouse over one of 200 picked actors with a minimap dot each, then the HUD.
void BM_GameModeMouseAndHud(benchmark::State& state) {
    CRenderer renderer;
    renderer.SetScreenSize(1024, 768);
    // The global points at a local object, so it has to be cleared before this function returns.
    // The loop below also captures the renderer by reference.
    g_renderer = &renderer;
    g_windowMgr.SetScreenSize(1024, 768);
    g_loop = [&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        g_windowMgr.MakeWindow(WID_MINIMAPZOOMWND);
        g_windowMgr.MakeWindow(WID_MINIMAPWND);
        for (int i = 0; i < 200; ++i) {
            auto* actor = new CGameActor;
            actor->m_id = 5000 + i;
            actor->m_job = 1002 + i % 3;
            // Lays the actors out 40 to a row in five rows from cell (20, 20): actor 45 stands at
            // (25, 21). Its minimap dot uses the same cell.
            mode.CellToWorld(20 + i % 40, 20 + i / 40, &actor->m_pos.x, &actor->m_pos.z);
            mode.GetWorld()->objects.push_back(actor);
            mode.GetWorld()->actors.push_back(actor);
            mode.m_minimapDotsA[actor->m_id] = SMinimapDot{20 + i % 40, 20 + i / 40, 0xFF00FF00};
        }
        // The point lies inside several of the overlapping rectangles built below. Actor 95, for
        // example, covers x 475 to 515 and y 285 to 345, so the pick has to choose between
        // candidates of different depth.
        g_mouse.SetRawPosition(500, 300);
        g_mouse.Update();
        for (auto _ : *g_state) {
            // Emptied on every pass, or the node would gain another 200 entries each time.
            // Refilling it is part of the measured time.
            g_actorPickNode.Clear();
            for (int i = 0; i < 200; ++i) {
                auto entry = std::make_unique<PickingInfo>();
                entry->left = static_cast<float>(i * 5);
                entry->top = static_cast<float>(i * 3);
                entry->right = entry->left + 40.0f;
                entry->bottom = entry->top + 60.0f;
                entry->depthA = entry->depthB = static_cast<float>(i);
                // Id and job repeat the values given to the actors above, so a picked entry can be
                // matched to an actor in the world.
                entry->id = 5000 + i;
                entry->job = 1002 + i % 3;
                g_actorPickNode.Insert(std::move(entry));
            }
            mode.UpdateOverlays();
            const CGameMode::SPickRecord pick = mode.PickUnderMouse();
            mode.SnapAimCursor(pick, 0);
            benchmark::DoNotOptimize(mode.HandleGroundClick(mode.HandleObjectUnderMouse(0, pick)));
            mode.ShowPointerTarget();
            mode.DrawMinimap();
            mode.DrawRankCounters();
            mode.DrawHeldItem();
            mode.DrawAimedSkillLevel();
            // Drops what the drawing steps queued, so the lists don't grow from one pass to the
            // next.
            renderer.ClearLists();
        }
    };
    RunOnTestmap(state);
    // An empty loop makes BenchGameMode fall back to OnUpdate for benchmarks that run later. The
    // library may also call this function several times, so each call must undo its own setup.
    g_loop = nullptr;
    g_windowMgr.Reset();
    g_renderer = nullptr;
}
BENCHMARK(BM_GameModeMouseAndHud)->Unit(benchmark::kMicrosecond);

} // namespace
