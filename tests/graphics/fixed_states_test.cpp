// The device's start-up sequence as the recording device sees it: the viewport, the
// z-buffer as render target, then the fixed render and texture-stage states in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/device_vertex_buffer.h"
#include "graphics/renderer.h"
#include "support/device_fixture.h"
#include "support/message_box_recorder.h"

namespace {

using platform::d3d::RecordedCall;
using testsupport::DeviceTest;

// Turns the device's recorded calls into text in the order they were made, so that a whole
// sequence can be compared at once and a mismatch prints as readable lines. The result of
// GetRecordedCalls is dereferenced without a check, so the tests choose the recording backend
// before they start the device.
std::vector<std::string> Log(IDirect3DDevice7* device) {
    std::vector<std::string> text;
    for (const RecordedCall& call : *platform::d3d::GetRecordedCalls(device)) {
        text.push_back(call.ToString());
    }
    return text;
}

TEST_F(DeviceTest, StartUpSetsTheFixedStatesInOrder) {
    // The backend is chosen before StartDevice, because the device made there is the one whose
    // calls are read back.
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    ASSERT_EQ(StartDevice(40, 30), 0);
    // The comparison covers order and length as well as values: a state set twice, left out or
    // moved fails the test. Values are printed in decimal, so the last one, 4278190080, is
    // 0xFF000000.
    const std::vector<std::string> expected = {
        "SetViewport 0 0 40 30",       "SetRenderTarget",
        "SetRenderState 22 1",         "SetRenderState 23 4",
        "SetRenderState 4 1",          "SetRenderState 25 7",
        "SetRenderState 24 240",       "SetRenderState 41 1",
        "SetRenderState 7 1",          "SetRenderState 14 1",
        "SetRenderState 19 5",         "SetRenderState 20 6",
        "SetTextureStageState 0 11 0", "SetTextureStageState 0 1 4",
        "SetTextureStageState 0 2 2",  "SetTextureStageState 0 3 0",
        "SetTextureStageState 0 4 4",  "SetTextureStageState 0 5 2",
        "SetTextureStageState 0 6 0",  "SetTextureStageState 1 11 1",
        "SetTextureStageState 1 2 2",  "SetTextureStageState 1 1 18",
        "SetTextureStageState 1 3 1",  "SetTextureStageState 1 4 1",
        "SetTextureStageState 2 1 1",  "SetTextureStageState 2 4 1",
        "SetTextureStageState 0 14 1", "SetTextureStageState 0 17 2",
        "SetTextureStageState 0 16 2", "SetTextureStageState 1 17 2",
        "SetTextureStageState 1 16 2", "SetTextureStageState 0 12 3",
        "SetTextureStageState 1 12 4", "SetTextureStageState 1 15 4278190080",
    };
    EXPECT_EQ(Log(g_3dDevice.GetDevice()), expected);
    // The later ADDRESS of stage 0 overrides its earlier ADDRESSV.
    DWORD addressV = 0;
    // The log shows only that the calls were made. Reading the state back shows that the device
    // also applies them, one on top of the other.
    g_3dDevice.GetDevice()->GetTextureStageState(0, D3DTSS_ADDRESSV, &addressV);
    EXPECT_EQ(addressV, static_cast<DWORD>(D3DTADDRESS_CLAMP));
}

TEST_F(DeviceTest, ClearsAreOneRectangleOfTheScreen) {
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    ASSERT_EQ(StartDevice(40, 30), 0);
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    // Drops the start-up calls; without this the count of one below would include them.
    platform::d3d::ClearRecordedCalls(device);
    g_3dDevice.ClearTarget(0xFF102030);
    const auto& calls = *platform::d3d::GetRecordedCalls(device);
    ASSERT_EQ(calls.size(), 1u);
    // A single call has to clear colour and depth together. A clear with just one of the two flags
    // would not equal the combined value.
    EXPECT_EQ(calls[0].a, static_cast<DWORD>(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
    EXPECT_EQ(calls[0].b, 0xFF102030u);
    EXPECT_EQ(calls[0].c, 1u); // one rectangle
}

TEST_F(DeviceTest, VertexBufferHolderMakesAndReleasesItsBuffer) {
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    ASSERT_EQ(StartDevice(16, 16), 0);
    CDeviceVertexBuffer holder;
    // Asks for 8 vertices of 32 bytes. The capacity read back is 8 and not 256, so it counts
    // vertices, and a new buffer starts with none used.
    ASSERT_TRUE(holder.Create(0x1C4, 8, 32));
    EXPECT_EQ(holder.GetCapacity(), 8);
    EXPECT_EQ(holder.GetStride(), 32);
    EXPECT_EQ(holder.GetUsed(), 0);
    EXPECT_NE(holder.GetBuffer(), nullptr);
    holder.Release();
    EXPECT_EQ(holder.GetBuffer(), nullptr);
}

// Checks that the list follows from the combination of flag bits and not from one bit: 0x1 alone
// is kTranslucent, 0x201 is kScreen, and 0x209 is kOverlay. It then follows one pooled quad
// through a list and back.
TEST(RendererQueue, FlagsChooseTheList) {
    struct {
        int flags;
        CRenderer::List list;
    } cases[] = {
        {0x0, CRenderer::kOpaque},
        {0x800, CRenderer::kGround},
        {0x1000, CRenderer::kGroundLight},
        {0x1 | 0x4, CRenderer::kBlended},
        {0x1 | 0x4 | 0x200, CRenderer::kBlended},
        {0x1 | 0x4 | 0x8, CRenderer::kBlendedGlow},
        {0x1 | 0x2 | 0x100, CRenderer::kAdditiveSprites},
        {0x1 | 0x200 | 0x8 | 0x2, CRenderer::kAdditiveScreen},
        {0x1 | 0x2, CRenderer::kAdditive},
        {0x1 | 0x100, CRenderer::kCutOutSprites},
        {0x1 | 0x200 | 0x8, CRenderer::kOverlay},
        {0x201, CRenderer::kScreen},
        {0x1, CRenderer::kTranslucent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRenderer::ListForFlags(c.flags), c.list) << std::hex << c.flags;
    }
    CRenderer renderer;
    CScreenQuad* quad = renderer.AllocScreenQuad();
    // The quad's vertex pointer refers to its own array, so corners written to the array are the
    // ones the primitive uses.
    EXPECT_EQ(quad->vertices, quad->quad);
    EXPECT_EQ(quad->vertexCount, 4);
    EXPECT_EQ(quad->primitiveType, 5);
    // (0.75 + 0.25) / 2 is 0.5, which a float holds exactly, so the key can be compared without a
    // tolerance.
    quad->quad[0].rhw = 0.75f;
    quad->quad[1].rhw = 0.25f;
    renderer.AddPrimitive(quad, 0x201);
    ASSERT_EQ(renderer.GetLists()[CRenderer::kScreen].size(), 1u);
    EXPECT_EQ(renderer.GetLists()[CRenderer::kScreen][0].key, 0.5f); // mean rhw
    // Clearing the lists also rewinds the pool: the next quad handed out has the same address as
    // the first. A quad must therefore not be kept for use after this call.
    renderer.ClearLists();
    EXPECT_TRUE(renderer.GetLists()[CRenderer::kScreen].empty());
    EXPECT_EQ(renderer.AllocScreenQuad(), quad); // the pool starts over
}

} // namespace
