// GDI text with a warm glyph cache: measuring and drawing a short label, Latin and
// Hangul, as the windows and name cards do every frame (target: microseconds).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_text_state.h"

namespace {

// A memory DC over a 256 x 64 32-bit DIB section, made once.
HDC BenchDc() {
    static HDC dc = [] {
        HDC memory = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{40, 256, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        return memory;
    }();
    return dc;
}

HDC PrepareDc(const char* face, int charset) {
    HDC dc = BenchDc();
    HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, face);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    return dc;
}

const std::u16string kLatinLabel = u"Harbortown guard";
const std::u16string kHangulLabel = u"\uD56D\uAD6C \uACBD\uBE44\uBCD1";

void MeasureLabel(benchmark::State& state, const char* face, int charset, const std::u16string& label) {
    HDC dc = PrepareDc(face, charset);
    SIZE size{};
    GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &size); // warm the cache
    for (auto _ : state) {
        GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &size);
        benchmark::DoNotOptimize(size);
    }
    platform::gdi::ResetGdi();
}

void DrawLabel(benchmark::State& state, const char* face, int charset, const std::u16string& label) {
    HDC dc = PrepareDc(face, charset);
    TextOutW(dc, 2, 2, label.data(), static_cast<int>(label.size()));
    for (auto _ : state) {
        TextOutW(dc, 2, 2, label.data(), static_cast<int>(label.size()));
        benchmark::ClobberMemory();
    }
    platform::gdi::ResetGdi();
}

void BM_MeasureLatinLabel(benchmark::State& state) { MeasureLabel(state, "DejaVu Sans", 0, kLatinLabel); }
void BM_MeasureHangulLabel(benchmark::State& state) { MeasureLabel(state, "Gulim", 129, kHangulLabel); }
void BM_DrawLatinLabel(benchmark::State& state) { DrawLabel(state, "DejaVu Sans", 0, kLatinLabel); }
void BM_DrawHangulLabel(benchmark::State& state) { DrawLabel(state, "Gulim", 129, kHangulLabel); }

// Measuring through the A form converts from the code page first.
void BM_MeasureHangulLabelFromCodePage(benchmark::State& state) {
    HDC dc = PrepareDc("Gulim", 129);
    const char label[] = "\xC7\xD7\xB1\xB8 \xB0\xE6\xBA\xF1\xBA\xB4";
    SIZE size{};
    GetTextExtentPoint32A(dc, label, sizeof(label) - 1, &size);
    for (auto _ : state) {
        GetTextExtentPoint32A(dc, label, sizeof(label) - 1, &size);
        benchmark::DoNotOptimize(size);
    }
    platform::gdi::ResetGdi();
}

} // namespace

BENCHMARK(BM_MeasureLatinLabel);
BENCHMARK(BM_MeasureHangulLabel);
BENCHMARK(BM_MeasureHangulLabelFromCodePage);
BENCHMARK(BM_DrawLatinLabel);
BENCHMARK(BM_DrawHangulLabel);
