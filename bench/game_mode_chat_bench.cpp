// One public chat line through the flood guard into its packet (the connection has no
// socket, so the packet is built and dropped).
#include <benchmark/benchmark.h>

#include <string>

#include "modes/game/game_mode.h"
#include "modes/game/game_mode_chat_ids.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

void BM_PublicChatLine(benchmark::State& state) {
    g_gameState.Reset();
    char name[CGameState::kNameBufferSize] = "tove";
    g_gameState.SetPlayerName(name);
    CGameMode mode;
    const std::string lines[2] = {"a line of ordinary chat in the plaza of velmora",
                                  "another line that differs from the first one"};
    int i = 0;
    for (auto _ : state) {
        g_windowMgr.SetChatText(lines[i++ & 1]);
        mode.SendMsg(gamechat::MM_CHAT_SEND, 0, 0, 0, 0);
        benchmark::DoNotOptimize(mode.m_chatHistoryCount);
    }
    g_gameState.Reset();
}
BENCHMARK(BM_PublicChatLine)->Unit(benchmark::kMicrosecond);

} // namespace
