// Resource formats and 2D drawing: decoding a 256 x 256 run-length sprite image,
// decoding a 1024 x 1024 JPEG, and drawing a large sprite motion into a bitmap context.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/formats/spr_rle.h"
#include "platform/jpeg/jpeg_file.h"

namespace {

// A figure-like index image: a filled ellipse of varied colours on a transparent field.
std::vector<BYTE> Figure(int width, int height) {
    std::mt19937 random(1);
    std::vector<BYTE> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Scales the position to -1..1 around the centre: at width 256, x = 0 gives -1 and x =
            // 128 gives 0.
            const float dx = (x - width / 2.0f) / (width / 2.0f);
            const float dy = (y - height / 2.0f) / (height / 2.0f);
            if (dx * dx + dy * dy < 0.8f) {
                // The result stays within 1..200, so index 0 occurs only outside the ellipse. At x
                // = 128, y = 128 it is 1 + (42 + 25) % 200 = 68. Dividing x by 3 gives short runs
                // of equal pixels.
                pixels[static_cast<std::size_t>(y * width + x)] = static_cast<BYTE>(1 + (x / 3 + y / 5) % 200);
            }
        }
    }
    return pixels;
}

void BM_DecodeSprite256(benchmark::State& state) {
    const std::vector<BYTE> figure = Figure(256, 256);
    const std::vector<BYTE> stream = EncodeSprRle(figure.data(), figure.size());
    std::vector<BYTE> out(figure.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeSprRle(stream.data(), stream.size(), out.data(), out.size()));
    }
    // Counts decoded pixels, 65,536 per iteration, not the bytes of the compressed stream.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_DecodeSprite256);

void BM_EncodeSprite256(benchmark::State& state) {
    const std::vector<BYTE> figure = Figure(256, 256);
    for (auto _ : state) {
        // The result is a new vector on each pass, so its allocation is timed too, while the
        // decoding benchmark reuses one output buffer.
        benchmark::DoNotOptimize(EncodeSprRle(figure.data(), figure.size()));
    }
}
BENCHMARK(BM_EncodeSprite256);

void BM_DecodeJpeg1024(benchmark::State& state) {
    std::vector<BYTE> bgr(1024 * 1024 * 3);
    for (std::size_t i = 0; i < bgr.size(); ++i) {
        // A repeatable pattern: the low byte of i * 7, altered every 2048 bytes by the shifted
        // term. For i = 2048 the product's low byte is 0 and the shift gives 1, so the byte is 1.
        bgr[i] = static_cast<BYTE>((i * 7) ^ (i >> 11));
    }
    const std::string path = (std::filesystem::temp_directory_path() / "tessaran-bench-1024.jpg").string();
    if (!platform::jpeg::WriteBgrFile(path, bgr.data(), 1024, 1024, 1024 * 3, 90)) {
        state.SkipWithError("cannot write the JPEG");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The encoded bytes are already in memory, so the file can go and the loop measures no disk
    // access.
    std::filesystem::remove(path);
    for (auto _ : state) {
        // A fresh object each time, so no pass starts with an image already loaded; creating and
        // destroying it is timed as well.
        CBitmapRes bitmap;
        benchmark::DoNotOptimize(
            bitmap.LoadFromMemory("bench.jpg", file.data(), static_cast<DWORD>(file.size()), false));
    }
}
BENCHMARK(BM_DecodeJpeg1024)->Unit(benchmark::kMillisecond);

} // namespace
