// A clean application shell for each test: fake clock, registry in a temporary
// folder, the 3D device on the recording backend (800 x 600) with its renderer, every
// global reset.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/setup_settings.h"
#include "app/shell_info.h"
#include "device_window.h"
#include "graphics/renderer.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/temp_dir.h"
#include "ui/framework/ui_window_mgr.h"

namespace shelltest {

// The screenshots the renderer was asked to write (the capture writer records them and
// creates an empty file of that name).
struct CaptureLog {
    std::vector<std::string> savedPaths;
    std::vector<bool> savedAsJpeg;
};
CaptureLog& Captures();

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the fake millisecond clock.
    void SetNow(DWORD ms) { s_now = ms; }
    DWORD Now() const { return s_now; }
    void Advance(DWORD ms) { s_now += ms; }

    static DWORD s_now;
    static DWORD s_step; // added after every read of the clock (for blocking loops)
    // Shuts the device down and drops the renderer (tests that start a device of their own).
    void StopDevice();
    // The recording device's calls since the last ClearDeviceCalls.
    const std::vector<platform::d3d::RecordedCall>& DeviceCalls() const;
    void ClearDeviceCalls();
    int CountDeviceCalls(platform::d3d::RecordedCall::Kind kind) const;

    std::unique_ptr<testsupport::TempDir> m_dir;
    std::unique_ptr<platform::d3d::DeviceWindow> m_deviceWindow;
};

// Addresses handed to the web-address opener.
std::vector<std::string>& OpenedAddresses();

} // namespace shelltest
