/*
 * Runs a body as the whole life of a game mode: the body waits in g_body, the factory makes the
 * mode, and its Run calls the body once and then quits the manager.
 */
#include "bench_game_mode.h"

#include <utility>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"

namespace {

std::function<void(CGameMode&)> g_body;

class BenchGameMode : public CGameMode {
public:
    int Run() override {
        g_body(*this);
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeBenchMode(int type) { return type == MODE_GAME ? new BenchGameMode() : nullptr; }

} // namespace

void RunInBenchGameMode(const char* mapName, std::function<void(CGameMode&)> body) {
    g_body = std::move(body);
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(MakeBenchMode);
    g_modeMgr.Run(MODE_GAME, mapName);
    g_modeMgr.Reset();
    g_body = nullptr;
}
