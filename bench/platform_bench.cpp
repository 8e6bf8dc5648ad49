/*
 * Times three calls of the platform layer separately: reading the clock, mapping a Windows-style
 * path to a file that does not exist, and converting code page 949 text to wide characters.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/win32/win32.h"

namespace {

void BM_TimeGetTime(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(timeGetTime());
    }
}
BENCHMARK(BM_TimeGetTime);

// A miss of a loose file costs a few stat calls thanks to the cached listings.
void BM_MapPathMiss(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tessaran-bench-map";
    std::filesystem::create_directories(dir / "Data" / "Sprite");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // timing starts.
    std::ofstream(dir / "Data" / "Sprite" / "a.spr") << "x";
    std::string base = dir.string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::MapPath(base + "\\data\\sprite\\missing.spr"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MapPathMiss);

void BM_ToWide949(benchmark::State& state) {
    // Mixes bytes above 0x7F with ASCII, so both kinds are converted.
    std::string text = "\xC7\xD1\xB1\xDB text \xC7\xD1\xB1\xDB";
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ToWide(text, 949));
    }
}
BENCHMARK(BM_ToWide949);

} // namespace
