// Filing a burst of chat lines into the chat window: seven tabs and three separate
// windows (the limit of ten), each taking a few of the 22 kinds, lines of every kind, a
// tenth of them long enough to wrap.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "device_scope.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/hud_windows.h"

namespace {

constexpr int kBurst = 200;

void FillTabs() {
    g_gameState.m_chatTabs.Clear();
    for (int i = 0; i < 10; ++i) {
        ChatTabInfo info;
        info.TabName = "Tab" + std::to_string(i);
        // Each tab takes every third kind, starting at its number % 3. With 22 kinds, tab 1 takes
        // 1, 4, 7 up to 19, and a line of kind 4 lands in tabs 1, 4 and 7.
        for (int kind = i % 3; kind < ChatTabInfo::kOptionCount; kind += 3) {
            info.options[kind] = 1;
        }
        info.Width = 300;
        info.Height = 95;
        // The first seven become tabs, the last three separate windows.
        g_gameState.m_chatTabs.Add(i < 7, info);
    }
}

void BM_ChatWindowLineBurst(benchmark::State& state) {
    DeviceScope scope(1024, 768);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    g_windowMgr.Reset();
    RegisterHudWindowClasses();
    FillTabs();
    UIWindow* chat = g_windowMgr.MakeWindow(WID_NEWCHATWND);
    // The load is right only if all three separate windows opened, so the benchmark is skipped
    // otherwise.
    if (chat == nullptr || g_windowMgr.GetSubChatWindows().size() != 3) {
        state.SkipWithError("no chat window");
        return;
    }
    // Built before the timed loop, which then measures only the filing; the vector also keeps the
    // text alive behind the raw pointers passed below.
    std::vector<std::string> lines;
    for (int i = 0; i < kBurst; ++i) {
        std::string text = "Speaker" + std::to_string(i % 17) + " : a line of the burst, number " + std::to_string(i);
        if (i % 10 == 0) {
            text += std::string(120, 'w');
        }
        lines.push_back(text);
    }
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(lines[i].c_str()), 0xFFFFFF, i % 23,
                          reinterpret_cast<std::intptr_t>("Speaker"));
        }
    }
    // Gives the rate per line: each iteration files 200.
    state.SetItemsProcessed(state.iterations() * kBurst);
    // Windows go before the classes they were made from.
    g_windowMgr.Reset();
    g_gameState.m_chatTabs.Clear();
    ClearWindowClasses();
}
BENCHMARK(BM_ChatWindowLineBurst)->Unit(benchmark::kMicrosecond);

} // namespace
