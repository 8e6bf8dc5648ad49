// The device on the offscreen window with Mesa's software renderer: presenting a frame,
// and 10,000 textured screen quads with a handful of state changes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/screen_vertex.h"
#include "graphics/texture.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/d3d/d3d_window.h"
#include "platform/win32/message_box.h"

namespace {

// Starts the device (and its renderer) for one benchmark and shuts it down after.
class DeviceScope {
  public:
    DeviceScope(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SetMessageBoxHandler([](HWND, const std::string &, const std::string &, UINT) { return IDOK; });
        m_window = platform::d3d::DeviceWindow::Create(width, height);
        m_ok = m_window != nullptr &&
               g_3dDevice.Init(m_window->Handle(), nullptr, &IID_IDirect3DHALDevice, nullptr, 6) == 0 &&
               g_3dDevice.CreateRenderer() != nullptr;
    }
    ~DeviceScope() {
        g_3dDevice.DeleteRenderer(g_renderer);
        g_3dDevice.Shutdown();
        g_3dDevice.Reset();
        ResetTextureFormats();
        m_window.reset();
    }
    bool Ok() const { return m_ok; }

  private:
    std::unique_ptr<platform::d3d::DeviceWindow> m_window;
    bool m_ok = false;
};

void BM_PresentFrame(benchmark::State &state) {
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

void BM_TenThousandTexturedQuads(benchmark::State &state) {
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
        CScreenVertex *v = &quads[static_cast<std::size_t>(q) * 4];
        v[0].Set(x, y, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 0, 0);
        v[1].Set(x + side, y, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 1, 0);
        v[2].Set(x, y + side, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 0, 1);
        v[3].Set(x + side, y + side, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 1, 1);
    }
    IDirect3DDevice7 *device = g_3dDevice.GetDevice();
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

} // namespace
