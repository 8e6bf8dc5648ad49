// The game mode: one frame on testmap without drawing (no device), a logic tick per
// frame, the packet dispatch with nothing waiting.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/frame_timer.h"
#include "app/mode_mgr.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "platform/win32/path_map.h"
#include "support/map_generator.h"

namespace {

benchmark::State* g_state = nullptr;

// Runs the benchmark's loop in place of the mode's own run loop.
class BenchGameMode : public CGameMode {
public:
    int Run() override {
        for (auto _ : *g_state) {
            OnUpdate();
        }
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeBenchMode(int type) { return type == MODE_GAME ? new BenchGameMode() : nullptr; }

void BM_GameModeFrame(benchmark::State& state) {
    char pattern[] = "/tmp/tessaran-bench-game-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no folder");
        return;
    }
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
    g_modeMgr.SetModeFactory(MakeBenchMode);
    g_modeMgr.Run(MODE_GAME, "testmap.rsw");
    g_modeMgr.Reset();
    g_state = nullptr;
    g_optSkip = 1;
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("no way back");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameModeFrame)->Unit(benchmark::kMicrosecond);

} // namespace
