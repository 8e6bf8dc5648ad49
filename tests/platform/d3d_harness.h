// A small Direct3D set-up on the offscreen OpenGL window for image tests of the layer:
// a back buffer with a z-buffer as render target, helpers to draw quads, make
// textures and read pixels back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device_window.h"
#include "platform/d3d/d3d_interfaces.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/d3d/d3d_window.h"

namespace testsupport {

struct TlVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;
};

struct TlVertex2 {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u0, v0, u1, v1;
};

class D3DHarness {
public:
    ~D3DHarness();

    // False (with a test failure) when the device cannot start.
    bool Start(int width, int height, platform::d3d::DisplayFormat format = platform::d3d::DisplayFormat::X8R8G8B8,
               bool zbuffer = true);

    IDirectDraw7* dd = nullptr;
    IDirect3D7* d3d = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* target = nullptr;
    IDirectDrawSurface7* zbuffer = nullptr;
    IDirect3DDevice7* device = nullptr;
    std::unique_ptr<platform::d3d::DeviceWindow> window;
    int width = 0;
    int height = 0;

    // The render target's pixel as 0xAARRGGBB (alpha 0xFF for formats without alpha).
    std::uint32_t Pixel(int x, int y);
    std::uint32_t PixelOf(IDirectDrawSurface7* surface, int x, int y);

    // An axis-aligned quad as a triangle strip; texture coordinates span (u0, v0)-(u1, v1).
    void Quad(float x0, float y0, float x1, float y1, std::uint32_t diffuse, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1, float z = 0.5f, float rhw = 1.0f, std::uint32_t specular = 0xFF000000);
    // Draws inside BeginScene / EndScene.
    void DrawQuad(float x0, float y0, float x1, float y1, std::uint32_t diffuse, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1);

    // A texture of the given format (one of the four texture formats) filled from ARGB words,
    // optionally with a source colour key (raw value, low = high).
    IDirectDrawSurface7* MakeTexture(int width, int height, const DDPIXELFORMAT& format,
                                     const std::vector<std::uint32_t>& argb, bool keyed = false,
                                     std::uint32_t keyValue = 0);
    static DDPIXELFORMAT Format(int kind); // 0 ARGB1555, 1 ARGB4444, 2 RGB565, 4 ARGB8888

    // Resets the states a test may have changed to a plain pass-through pipeline.
    void PlainStates();

    // Makes a 32-bit render target with alpha (A8R8G8B8) of the same size the device's
    // target, so that tests can read the alpha a draw produced.
    void UseAlphaTarget();
};

// Channel-wise comparison with a tolerance.
bool ColorNear(std::uint32_t a, std::uint32_t b, int tolerance);

} // namespace testsupport
