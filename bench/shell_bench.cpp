// The per-frame work of the shell: one message pump with nothing waiting and one
// frame-timing call. Both must allocate nothing; the "allocs" counter shows the
// operator new calls made per iteration (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mouse.h"
#include "app/wnd_proc.h"
#include "platform/win32/win_window.h"

namespace {

std::atomic<long> g_allocations{0};

} // namespace

// The replacement pair allocates with malloc and frees with free; GCC cannot see
// that the two belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_PumpMessagesWithNothingWaiting(benchmark::State& state) {
    if (CreateMainWindow(nullptr, SW_SHOW) == 0) {
        state.SkipWithError("no window");
        return;
    }
    PumpMessages(); // whatever the window's creation queued
    const long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PumpMessages());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    DestroyMainWindow();
    platform::ResetWindowLayer();
}
BENCHMARK(BM_PumpMessagesWithNothingWaiting);

void BM_FrameTiming(benchmark::State& state) {
    SetFrameRate(60);
    const long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetElapsedFrames());
        benchmark::DoNotOptimize(IsRenderFrame());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameTiming);

void BM_MouseUpdate(benchmark::State& state) {
    const long before = g_allocations.load();
    for (auto _ : state) {
        g_mouse.Update();
        benchmark::DoNotOptimize(g_mouse.GetLBtn());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MouseUpdate);

} // namespace
