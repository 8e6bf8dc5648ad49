// The texel-offset calibration: on the real offscreen device it finds the offset that
// shows a texture texel for pixel; on a device whose frame stays dark it keeps 0.5.
#include <gtest/gtest.h>

#include "graphics/renderer.h"
#include "graphics/screen_vertex.h"
#include "graphics/texture.h"
#include "support/device_fixture.h"

namespace {

using platform::d3d::DisplayFormat;
using testsupport::DeviceTest;

// Draws the calibration's 4 x 4 checker at (0, 0) with the given sub-texel offset, as
// the calibration does, and returns lit - dark of its 16 pixels (-1 when the cell
// would not qualify).
int CellScore(float du, float dv) {
    const DWORD W = 0xFFFFFFFF;
    const DWORD pattern[16] = {0, 0, W, W, 0, 0, W, W, W, W, 0, 0, W, W, 0, 0};
    CTexture texture(4, 4, 0);
    texture.UpdatePixels(0, 0, 4, 4, pattern, false, 0);
    IDirect3DDevice7* d = g_3dDevice.GetDevice();
    d->SetTexture(0, texture.GetSurface());
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    d->BeginScene();
    CScreenVertex quad[4];
    quad[0].Set(0, 0, 0.00001f, 0.99999f, W, W, du / 4, dv / 4);
    quad[1].Set(0, 4, 0.00001f, 0.99999f, W, W, du / 4, (dv + 4) / 4);
    quad[2].Set(4, 0, 0.00001f, 0.99999f, W, W, (du + 4) / 4, dv / 4);
    quad[3].Set(4, 4, 0.00001f, 0.99999f, W, W, (du + 4) / 4, (dv + 4) / 4);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0x1C4, quad, 4, 0);
    d->EndScene();
    d->SetTexture(0, nullptr);
    int lit = 0;
    int dark = 0;
    for (int k = 0; k < 16; ++k) {
        DWORD pixel = DeviceTest::RawPixel(g_3dDevice.GetRenderTarget(), k % 4, k / 4);
        int sum = g_3dDevice.UnpackRed(pixel) + g_3dDevice.UnpackGreen(pixel) + g_3dDevice.UnpackBlue(pixel);
        (pattern[k] != 0 ? lit : dark) += sum;
    }
    return lit >= 5760 && dark <= 384 ? lit - dark : -1;
}

TEST_F(DeviceTest, CalibrationFindsTheHalfTexelOffsetOnTheRealDevice) {
    for (DisplayFormat format : {DisplayFormat::X8R8G8B8, DisplayFormat::R5G6B5}) {
        ASSERT_EQ(StartDevice(256, 256, format), 0);
        g_TexelOffset = {0.0f, 0.0f};
        ASSERT_NE(g_3dDevice.CreateRenderer(), nullptr); // copies the texture limits, then calibrates
        EXPECT_TRUE(g_3dDevice.CalibrateTexelOffset());
        EXPECT_NEAR(g_TexelOffset.u, 0.5f, 1.0f / 64) << static_cast<int>(format);
        EXPECT_NEAR(g_TexelOffset.v, 0.5f, 1.0f / 64) << static_cast<int>(format);
        // The offset it keeps really qualifies, with the states the calibration left
        // (stage 1 still on MODULATEALPHA_ADDCOLOR from the fixed states, without texture).
        int best = CellScore(g_TexelOffset.u, g_TexelOffset.v);
        EXPECT_GT(best, 0);
        EXPECT_LT(CellScore(0.25f, 0.5f), best);
        EXPECT_LT(CellScore(0.5f, 0.75f), best);
        EXPECT_EQ(StopDevice(), 0);
    }
}

TEST_F(DeviceTest, CalibrationOfADarkFrameKeepsHalfATexelOverFourPasses) {
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    ASSERT_EQ(StartDevice(640, 480), 0);
    g_TexelOffset = {0.125f, 0.25f};
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    platform::d3d::ClearRecordedCalls(device);
    EXPECT_TRUE(g_3dDevice.CalibrateTexelOffset());
    EXPECT_EQ(g_TexelOffset.u, 0.5f);
    EXPECT_EQ(g_TexelOffset.v, 0.5f);
    // 160 x 120 cells a pass: four passes, the last drawing 65,536 - 3 x 19,200 quads.
    std::vector<int> drawsPerPass;
    for (const auto& call : *platform::d3d::GetRecordedCalls(device)) {
        if (call.kind == platform::d3d::RecordedCall::Kind::BeginScene) {
            drawsPerPass.push_back(0);
        } else if (call.kind == platform::d3d::RecordedCall::Kind::DrawPrimitive) {
            ASSERT_FALSE(drawsPerPass.empty());
            ++drawsPerPass.back();
            EXPECT_EQ(call.a, static_cast<DWORD>(D3DPT_TRIANGLESTRIP));
            EXPECT_EQ(call.b, 0x1C4u);
            EXPECT_EQ(call.c, 4u);
        }
    }
    EXPECT_EQ(drawsPerPass, (std::vector<int>{19200, 19200, 19200, 7936}));
}

} // namespace
