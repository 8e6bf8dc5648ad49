// The texel-offset calibration: on the real offscreen device it finds the offset that
// shows a texture texel for pixel; on a device whose frame stays dark it keeps 0.5.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "graphics/renderer.h"

namespace {

using testsupport::DeviceTest;
using platform::d3d::DisplayFormat;

TEST_F(DeviceTest, CalibrationFindsTheHalfTexelOffsetOnTheRealDevice) {
    for (DisplayFormat format : {DisplayFormat::X8R8G8B8, DisplayFormat::R5G6B5}) {
        ASSERT_EQ(StartDevice(256, 256, format), 0);
        g_TexelOffset = {0.0f, 0.0f};
        EXPECT_TRUE(g_3dDevice.CalibrateTexelOffset());
        EXPECT_NEAR(g_TexelOffset.u, 0.5f, 1.0f / 64) << static_cast<int>(format);
        EXPECT_NEAR(g_TexelOffset.v, 0.5f, 1.0f / 64) << static_cast<int>(format);
        EXPECT_EQ(StopDevice(), 0);
    }
}

TEST_F(DeviceTest, CalibrationOfADarkFrameKeepsHalfATexelAndPassesLikeThePart) {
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
