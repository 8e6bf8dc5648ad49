// The per-frame work of the shell: one message pump with nothing waiting and one
// frame-timing call. Both must allocate nothing; the "allocs" counter shows the
// operator new calls made per iteration (expected 0).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mouse.h"
#include "app/wnd_proc.h"
#include "platform/win32/win_window.h"

namespace {

void BM_PumpMessagesWithNothingWaiting(benchmark::State& state) {
    if (CreateMainWindow(nullptr, SW_SHOW) == 0) {
        state.SkipWithError("no window");
        return;
    }
    PumpMessages(); // whatever the window's creation queued
    SetCountAllocations(true);
    const long before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PumpMessages());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    DestroyMainWindow();
    platform::ResetWindowLayer();
}
BENCHMARK(BM_PumpMessagesWithNothingWaiting);

void BM_FrameTiming(benchmark::State& state) {
    SetFrameRate(60);
    SetCountAllocations(true);
    const long before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetElapsedFrames());
        benchmark::DoNotOptimize(IsRenderFrame());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameTiming);

void BM_MouseUpdate(benchmark::State& state) {
    SetCountAllocations(true);
    const long before = AllocationCount();
    for (auto _ : state) {
        g_mouse.Update();
        benchmark::DoNotOptimize(g_mouse.GetLBtn());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MouseUpdate);

} // namespace
