// Starts the client's one 3D device on an offscreen window for a test and puts every
// device global back afterwards. Message boxes are recorded, never shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "device_window.h"
#include "graphics/3d_device.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/d3d/d3d_window.h"
#include "support/message_box_recorder.h"

namespace testsupport {

class DeviceTest : public ::testing::Test {
public:
    // A pixel of a surface as read through a lock, raw.
    static DWORD RawPixel(IDirectDrawSurface7* surface, int x, int y);

protected:
    void TearDown() override { StopDevice(); }

    // Init with flags 6 (window, back buffer) on a window of that client size.
    HRESULT StartDevice(int width, int height,
                        platform::d3d::DisplayFormat format = platform::d3d::DisplayFormat::X8R8G8B8, DWORD flags = 6,
                        const DDSURFACEDESC2* mode = nullptr);
    // StartDevice, then CreateRenderer (which also calibrates the texel offset).
    void StartWithRenderer(int width, int height,
                           platform::d3d::DisplayFormat format = platform::d3d::DisplayFormat::X8R8G8B8);
    // Shuts the device down and resets every global it touched; the Shutdown result.
    HRESULT StopDevice();

    std::unique_ptr<platform::d3d::DeviceWindow> window;
    MessageBoxRecorder boxes;
};

} // namespace testsupport
