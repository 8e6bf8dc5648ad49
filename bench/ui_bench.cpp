// The window manager's per-frame cost with a busy interface: 40 frame windows of 10
// controls each. An idle frame (input pass, processing, drawing) redraws nothing and
// uploads no surface; input routing moves the mouse across the windows every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/mouse.h"
#include "device_scope.h"
#include "graphics/renderer.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kWindows = 40;
constexpr int kControls = 10;

class BenchControl : public UIWindow {
public:
    void OnDraw() override { ClearDC(0x00405060); }
};

class BenchWindow : public UIFrameWnd {
public:
    void OnDraw() override { ClearDC(0x00202020); }
};

void BuildInterface() {
    g_windowMgr.Reset();
    g_windowMgr.SetScreenSize(640, 480);
    for (int w = 0; w < kWindows; ++w) {
        auto* window = new BenchWindow();
        window->Create(120, 90);
        window->UIWindow::Move((w % 8) * 80, (w / 8) * 90);
        for (int c = 0; c < kControls; ++c) {
            auto* control = new BenchControl();
            control->Create(20, 12);
            control->Move(4 + (c % 5) * 22, 10 + (c / 5) * 30);
            window->AddChild(control);
        }
        g_windowMgr.AddWindow(window);
    }
}

void Frame() {
    g_windowMgr.ProcessInput();
    g_windowMgr.OnProcess();
    g_windowMgr.RenderWindows();
    g_windowMgr.EndFrame();
    g_renderer->ClearLists();
}

void BM_IdleUIFrame(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    BuildInterface();
    Frame(); // the first frame draws and uploads every surface
    for (auto _ : state) {
        Frame();
    }
    g_windowMgr.Reset();
}
BENCHMARK(BM_IdleUIFrame)->Unit(benchmark::kMicrosecond);

void BM_InputRouting(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    BuildInterface();
    int step = 0;
    for (auto _ : state) {
        g_mouse.SetRawPosition((step * 37) % 640, (step * 53) % 480);
        g_mouse.Update();
        benchmark::DoNotOptimize(g_windowMgr.ProcessInput());
        ++step;
    }
    g_windowMgr.Reset();
}
BENCHMARK(BM_InputRouting)->Unit(benchmark::kMicrosecond);

} // namespace
