// The device on the offscreen window with Mesa's software renderer: presenting a frame,
// and 10,000 textured screen quads with a handful of state changes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "device_scope.h"
#include "device_stats.h"
#include "graphics/3d_device.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "graphics/screen_vertex.h"
#include "graphics/texture.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/d3d/d3d_window.h"

namespace {

void BM_PresentFrame(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        g_3dDevice.ClearTarget(0xFF203040);
        benchmark::DoNotOptimize(g_3dDevice.Present(true));
    }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond);

void BM_TenThousandTexturedQuads(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    // Four 32 x 32 textures; quads come in runs of one texture, as the renderer sorts them.
    std::vector<std::unique_ptr<CTexture>> textures;
    std::vector<DWORD> pixels(32 * 32);
    for (int t = 0; t < 4; ++t) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = 0xFF000000u | static_cast<DWORD>((i * 2654435761u) >> (t * 4));
        }
        textures.push_back(std::make_unique<CTexture>(32, 32, 0));
        textures.back()->UpdatePixels(0, 0, 32, 32, pixels.data(), false, 0);
    }
    // Quads of side state.range(0): 4 pixels is about one screen of pixels in all, 32 about 30.
    const float side = static_cast<float>(state.range(0));
    std::vector<CScreenVertex> quads(10000 * 4);
    for (int q = 0; q < 10000; ++q) {
        float x = static_cast<float>((q * 37) % 608);
        float y = static_cast<float>((q * 53) % 448);
        CScreenVertex* v = &quads[static_cast<std::size_t>(q) * 4];
        v[0].Set(x, y, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 0, 0);
        v[1].Set(x + side, y, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 1, 0);
        v[2].Set(x, y + side, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 0, 1);
        v[3].Set(x + side, y + side, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 1, 1);
    }
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    platform::d3d::DeviceStats before = platform::d3d::GetDeviceStats(device);
    double layerSeconds = 0;
    for (auto _ : state) {
        device->BeginScene();
        for (int run = 0; run < 4; ++run) {
            // A state change hands the previous run to OpenGL (not counted as the layer's work).
            device->SetTexture(0, textures[static_cast<std::size_t>(run)]->GetSurface());
            device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, run % 2);
            auto start = std::chrono::steady_clock::now();
            for (int q = run * 2500; q < (run + 1) * 2500; ++q) {
                device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kScreenVertexFormat, &quads[static_cast<std::size_t>(q) * 4],
                                      4, 0);
            }
            layerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        device->EndScene();
    }
    platform::d3d::DeviceStats after = platform::d3d::GetDeviceStats(device);
    state.counters["glDrawsPerFrame"] =
        static_cast<double>(after.glDraws - before.glDraws) / static_cast<double>(state.iterations());
    state.counters["layerMsPerFrame"] = layerSeconds * 1000.0 / static_cast<double>(state.iterations());
    device->SetTexture(0, nullptr);
}
BENCHMARK(BM_TenThousandTexturedQuads)->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// Main-thread CPU time in seconds (the software rasterizer's own threads not counted).
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A frame of 10,000 screen quads queued into mixed lists and drawn by the renderer:
// opaque records in runs of eight textures, translucent and cut-out sprites of a hundred
// objects on four page textures, each object at its own depth, and window quads on the
// screen list in texture runs. queueMs: queueing; drawCpuMs: the main thread's CPU in
// DrawFrame (the renderer, the device layer and the driver's submission).
void BM_RendererFrameOfTenThousandQuads(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    std::vector<std::unique_ptr<CTexture>> textures;
    for (int t = 0; t < 12; ++t) {
        textures.push_back(std::make_unique<CTexture>(64, 64, 0));
    }
    struct Item {
        float x, y, rhw;
        int flags;
        CTexture* texture;
    };
    std::vector<Item> items;
    for (int q = 0; q < 10000; ++q) {
        Item item{static_cast<float>((q * 37) % 600), static_cast<float>((q * 53) % 440), 0.0f, 0, nullptr};
        const int kind = q % 10;
        const int object = q / 100; // a hundred quads make one object of one texture
        if (kind < 4) {
            item.flags = 0;
            item.texture = textures[static_cast<std::size_t>(object % 8)].get();
            item.rhw = 0.5f;
        } else if (kind < 8) {
            item.flags = kind < 6 ? 0x1 : 0x101;
            item.texture = textures[8 + static_cast<std::size_t>(object % 4)].get();
            item.rhw = 0.002f + 0.001f * static_cast<float>(object % 97); // one depth per object
        } else {
            item.flags = 0x201;
            item.texture = textures[static_cast<std::size_t>(object % 4)].get();
            item.rhw = 0.99999f;
        }
        items.push_back(item);
    }
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    platform::d3d::DeviceStats before = platform::d3d::GetDeviceStats(device);
    double queueSeconds = 0;
    double drawSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (const Item& item : items) {
            CScreenQuad* quad = g_renderer->AllocScreenQuad();
            quad->quad[0].Set(item.x, item.y, 0.5f, item.rhw, 0xFFFFFFFF, 0xFF000000, 0, 0);
            quad->quad[1].Set(item.x + 8, item.y, 0.5f, item.rhw, 0xFFFFFFFF, 0xFF000000, 1, 0);
            quad->quad[2].Set(item.x, item.y + 8, 0.5f, item.rhw, 0xFFFFFFFF, 0xFF000000, 0, 1);
            quad->quad[3].Set(item.x + 8, item.y + 8, 0.5f, item.rhw, 0xFFFFFFFF, 0xFF000000, 1, 1);
            quad->texture = item.texture;
            g_renderer->AddPrimitive(quad, item.flags);
        }
        queueSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = ThreadCpuSeconds();
        benchmark::DoNotOptimize(g_renderer->DrawFrame());
        drawSeconds += ThreadCpuSeconds() - cpu;
    }
    platform::d3d::DeviceStats after = platform::d3d::GetDeviceStats(device);
    const double frames = static_cast<double>(state.iterations());
    state.counters["glDrawsPerFrame"] = static_cast<double>(after.glDraws - before.glDraws) / frames;
    state.counters["drawCallsPerFrame"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
    state.counters["queueMs"] = queueSeconds * 1000.0 / frames;
    state.counters["drawCpuMs"] = drawSeconds * 1000.0 / frames;
}
BENCHMARK(BM_RendererFrameOfTenThousandQuads)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A hit in the sprite-image cache among 400 cached (image, palette) pairs.
void BM_SpriteCacheHit(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    std::vector<std::unique_ptr<CSprImage>> images;
    static DWORD palettes[2][256];
    for (int i = 0; i < 200; ++i) {
        auto image = std::make_unique<CSprImage>();
        image->width = static_cast<SHORT>(8 + i % 100);
        image->height = static_cast<SHORT>(8 + (i * 7) % 100);
        images.push_back(std::move(image));
    }
    CTexRect rect{};
    for (const auto& image : images) {
        for (auto& palette : palettes) {
            g_renderer->CacheSpriteImage(image.get(), palette, &rect);
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const CSprImage* image = images[i % images.size()].get();
        benchmark::DoNotOptimize(g_renderer->FindCachedSpriteImage(image, palettes[i & 1], &rect));
        ++i;
    }
}
BENCHMARK(BM_SpriteCacheHit);

} // namespace
