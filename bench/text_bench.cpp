// GDI text with a warm glyph cache: measuring and drawing a short label, Latin, Hangul,
// Arabic and Thai, as the windows and name cards do every frame (target: microseconds).
// The "Fresh" cases measure a text the layer has not seen before (a new chat line).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_text_state.h"

namespace {

// A memory DC over a 256 x 64 32-bit DIB section with a font selected, for one benchmark
// (the GDI reset at its end forgets the DC's pixel source, so every benchmark makes its own).
class BenchDc {
public:
    BenchDc(const char* face, int charset) {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{40, 256, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_bitmap = reinterpret_cast<HGDIOBJ>(CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_previous = SelectObject(m_dc, m_bitmap);
        HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, face);
        SelectObject(m_dc, font);
        SetBkMode(m_dc, TRANSPARENT);
    }
    ~BenchDc() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        platform::gdi::ResetGdi();
    }
    BenchDc(const BenchDc&) = delete;
    BenchDc& operator=(const BenchDc&) = delete;
    HDC Handle() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

const std::u16string kLatinLabel = u"Harbortown guard";
const std::u16string kHangulLabel = u"\uD56D\uAD6C \uACBD\uBE44\uBCD1";
// "حارس الميناء" (harbour guard): joined letters, one right-to-left run.
const std::u16string kArabicLabel = u"\u062D\u0627\u0631\u0633 \u0627\u0644\u0645\u064A\u0646\u0627\u0621";
// "ยามท่าเรือ" (harbour guard): a tone mark and an upper vowel on their consonants.
const std::u16string kThaiLabel = u"\u0E22\u0E32\u0E21\u0E17\u0E48\u0E32\u0E40\u0E23\u0E37\u0E2D";

void MeasureLabel(benchmark::State& state, const char* face, int charset, const std::u16string& label) {
    const BenchDc target(face, charset);
    HDC dc = target.Handle();
    SIZE size{};
    GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &size); // warm the cache
    for (auto _ : state) {
        GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &size);
        benchmark::DoNotOptimize(size);
    }
}

void DrawLabel(benchmark::State& state, const char* face, int charset, const std::u16string& label) {
    const BenchDc target(face, charset);
    HDC dc = target.Handle();
    if (!TextOutW(dc, 2, 2, label.data(), static_cast<int>(label.size()))) {
        state.SkipWithError("the DC takes no text");
        return;
    }
    for (auto _ : state) {
        TextOutW(dc, 2, 2, label.data(), static_cast<int>(label.size()));
        benchmark::ClobberMemory();
    }
}

void BM_MeasureLatinLabel(benchmark::State& state) { MeasureLabel(state, "DejaVu Sans", 0, kLatinLabel); }
void BM_MeasureHangulLabel(benchmark::State& state) { MeasureLabel(state, "Gulim", 129, kHangulLabel); }
void BM_DrawLatinLabel(benchmark::State& state) { DrawLabel(state, "DejaVu Sans", 0, kLatinLabel); }
void BM_DrawHangulLabel(benchmark::State& state) { DrawLabel(state, "Gulim", 129, kHangulLabel); }
void BM_MeasureArabicLabel(benchmark::State& state) { MeasureLabel(state, "Tahoma", 178, kArabicLabel); }
void BM_MeasureThaiLabel(benchmark::State& state) { MeasureLabel(state, "Tahoma", 222, kThaiLabel); }
void BM_DrawArabicLabel(benchmark::State& state) { DrawLabel(state, "Tahoma", 178, kArabicLabel); }
void BM_DrawThaiLabel(benchmark::State& state) { DrawLabel(state, "Tahoma", 222, kThaiLabel); }

// A label the layer has not measured yet: the number at its end changes every time.
void MeasureFreshLabel(benchmark::State& state, const char* face, int charset, const std::u16string& label) {
    const BenchDc target(face, charset);
    HDC dc = target.Handle();
    std::u16string text = label + u" 000000";
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    unsigned counter = 0;
    for (auto _ : state) {
        ++counter;
        for (int digit = 0; digit < 6; ++digit) {
            text[text.size() - 1 - digit] = static_cast<char16_t>(u'0' + (counter >> (digit * 3)) % 8);
        }
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        benchmark::DoNotOptimize(size);
    }
}

void BM_MeasureFreshLatinLabel(benchmark::State& state) { MeasureFreshLabel(state, "DejaVu Sans", 0, kLatinLabel); }
void BM_MeasureFreshHangulLabel(benchmark::State& state) { MeasureFreshLabel(state, "Gulim", 129, kHangulLabel); }
void BM_MeasureFreshArabicLabel(benchmark::State& state) { MeasureFreshLabel(state, "Tahoma", 178, kArabicLabel); }
void BM_MeasureFreshThaiLabel(benchmark::State& state) { MeasureFreshLabel(state, "Tahoma", 222, kThaiLabel); }

// Measuring through the A form converts from the code page first.
void BM_MeasureHangulLabelFromCodePage(benchmark::State& state) {
    const BenchDc target("Gulim", 129);
    HDC dc = target.Handle();
    const char label[] = "\xC7\xD7\xB1\xB8 \xB0\xE6\xBA\xF1\xBA\xB4";
    SIZE size{};
    GetTextExtentPoint32A(dc, label, sizeof(label) - 1, &size);
    for (auto _ : state) {
        GetTextExtentPoint32A(dc, label, sizeof(label) - 1, &size);
        benchmark::DoNotOptimize(size);
    }
}

} // namespace

BENCHMARK(BM_MeasureLatinLabel);
BENCHMARK(BM_MeasureHangulLabel);
BENCHMARK(BM_MeasureHangulLabelFromCodePage);
BENCHMARK(BM_DrawLatinLabel);
BENCHMARK(BM_DrawHangulLabel);
BENCHMARK(BM_MeasureArabicLabel);
BENCHMARK(BM_MeasureThaiLabel);
BENCHMARK(BM_DrawArabicLabel);
BENCHMARK(BM_DrawThaiLabel);
BENCHMARK(BM_MeasureFreshLatinLabel);
BENCHMARK(BM_MeasureFreshHangulLabel);
BENCHMARK(BM_MeasureFreshArabicLabel);
BENCHMARK(BM_MeasureFreshThaiLabel);
