/*
 * Runs the renderer on a device that records its calls, so that tests can compare what was drawn
 * as text. A test calls StartRecording first, then queues records, draws a frame and reads the log
 * through Calls, Log or Draws. Global fog and lightmap settings are reset on both sides of a test,
 * so none leaks into the next.
 */
#include "renderer_fixture.h"

#include <cstring>

#include "graphics/tex_mgr.h"
#include "graphics/texture.h"

namespace testsupport {

void RendererTest::SetUp() {
    DeviceTest::SetUp();
    g_fogParams = CFogParams{};
    g_LightmapOn = 1;
}

void RendererTest::TearDown() {
    DeviceTest::TearDown();
    g_fogParams = CFogParams{};
    g_LightmapOn = 1;
}

void RendererTest::StartRecording(int width, int height) {
    // The backend must be chosen before the device is started on it.
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    ASSERT_EQ(StartDevice(width, height), 0);
    ASSERT_NE(g_3dDevice.CreateRenderer(), nullptr);
    // Drops the calls made while starting, so the log begins with the test's own.
    ClearCalls();
}

const std::vector<platform::d3d::RecordedCall> &RendererTest::Calls() const {
    return *platform::d3d::GetRecordedCalls(Device());
}

void RendererTest::ClearCalls() { platform::d3d::ClearRecordedCalls(Device()); }

std::vector<std::string> RendererTest::Log() const {
    std::vector<std::string> text;
    for (const auto &call : Calls()) {
        text.push_back(call.ToString());
    }
    return text;
}

std::vector<std::string> RendererTest::Draws() const {
    using Kind = platform::d3d::RecordedCall::Kind;
    std::vector<std::string> text;
    for (const auto &call : Calls()) {
        if (call.kind != Kind::DrawPrimitive && call.kind != Kind::DrawIndexedPrimitive) {
            continue;
        }
        float x = 0.0f;
        if (call.vertices.size() >= sizeof(float)) {
            // The vertices are raw bytes that begin with the first vertex's x. It is cut to an
            // int, so quads need different whole numbers to be told apart.
            std::memcpy(&x, call.vertices.data(), sizeof(x));
        }
        text.push_back(call.ToString() + " x" + std::to_string(static_cast<int>(x)));
    }
    return text;
}

CScreenQuad *RendererTest::Quad(float x, float rhw, CTexture *texture) {
    // The record comes from the renderer's pool and is not queued yet; the caller passes it to
    // AddPrimitive.
    CScreenQuad *quad = g_renderer->AllocScreenQuad();
    for (int i = 0; i < 4; ++i) {
        quad->quad[i] = CScreenVertex{x, static_cast<float>(i), 0.5f, rhw, 0xFFFFFFFF, 0xFF000000, 0, 0};
    }
    quad->texture = texture;
    quad->blendMode = 0;
    return quad;
}

} // namespace testsupport
