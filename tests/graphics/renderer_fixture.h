// The renderer on the recording device: the device started on an offscreen window with
// its renderer, and helpers to read the device's call log.
#pragma once

#include <string>
#include <vector>

#include "graphics/renderer.h"
#include "support/device_fixture.h"

namespace testsupport {

class RendererTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Device of the given size on the recording backend with the renderer.
    void StartRecording(int width = 640, int height = 480);

    IDirect3DDevice7* Device() const { return g_3dDevice.GetDevice(); }
    const std::vector<platform::d3d::RecordedCall>& Calls() const;
    void ClearCalls();
    // The calls as text ("SetRenderState 28 0"...), draws without their vertex bytes.
    std::vector<std::string> Log() const;
    // Only the draws, as "DrawPrimitive 5 452 4" with the x of the first vertex appended.
    std::vector<std::string> Draws() const;

    // A screen quad of the renderer with every vertex at the given rhw and an x position
    // that tells the quads apart in the call log.
    CScreenQuad* Quad(float x, float rhw, CTexture* texture = nullptr);
};

} // namespace testsupport
