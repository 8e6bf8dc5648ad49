/*
 * Builds the application shell before each test and takes it apart afterwards. SetUp installs the
 * test doubles first (registry file, clock, address opener, capture writer), resets the globals,
 * and then starts the device and hangs a hand-made renderer on it. What the doubles record lands
 * in the function-local logs and in the recording device, where the tests read it. TearDown undoes
 * this and puts the platform hooks back to null.
 */
#include "shell_fixture.h"

#include "app/bgm_ramp.h"
#include "app/sound_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/client_info.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_shell.h"
#include "support/message_box_recorder.h"

namespace shelltest {

DWORD ShellTest::s_now = 0;
DWORD ShellTest::s_step = 0;

std::vector<std::string>& OpenedAddresses() {
    static std::vector<std::string> addresses;
    return addresses;
}

namespace {

bool RecordAddress(const std::string& address) {
    OpenedAddresses().push_back(address);
    return true;
}

// Logs the request before trying the file, so a capture whose file cannot be created still appears
// in the log although it returns false.
bool RecordCapture(const std::string& path, CBitmapRes*, bool jpeg) {
    Captures().savedPaths.push_back(path);
    Captures().savedAsJpeg.push_back(jpeg);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

} // namespace

CaptureLog& Captures() {
    static CaptureLog log;
    return log;
}

void ShellTest::SetUp() {
    m_dir = std::make_unique<testsupport::TempDir>();
    platform::SetRegistryFile(m_dir->File("registry.ini"));
    s_now = 100000;
    s_step = 0;
    // Returns the time before adding the step: with a step of 10 the reads give 100000, 100010,
    // 100020. With the step of 0 set above, time stands still until a test moves it.
    platform::SetMillisecondClock([] {
        DWORD value = s_now;
        s_now += s_step;
        return value;
    });
    OpenedAddresses().clear();
    platform::SetUrlOpener(RecordAddress);
    // The service type and the rest of the client information an earlier test chose.
    ResetClientInfo();
    ResetSetupSettings();
    ResetMainWindowState();
    ResetScreenShotCounter();
    g_modeMgr.Reset();
    g_windowMgr.Reset();
    g_gameState.Reset();
    g_mouse.Reset();
    Captures() = CaptureLog{};
    CRenderer::SetScreenCapture(RecordCapture);
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    m_deviceWindow = platform::d3d::DeviceWindow::Create(800, 600);
    ASSERT_NE(m_deviceWindow, nullptr);
    // In place before Init so that a box shown while the device starts is recorded; the last check
    // of SetUp expects none.
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(g_3dDevice.Init(m_deviceWindow->Handle(), nullptr, &IID_IDirect3DHALDevice, nullptr, 6), 0);
    // The renderer as the device makes it, without the texel calibration (tens of
    // thousands of recorded draws) and so without the texture limits: the shell's tests
    // need the renderer's lists and caches, not texture pixels.
    auto* renderer = new CRenderer();
    renderer->SetPixelKind(4);
    renderer->SetDevice(g_3dDevice.GetDevice());
    renderer->SetScreenSize(g_3dDevice.GetWidth(), g_3dDevice.GetHeight());
    g_renderer = renderer;
    EXPECT_TRUE(boxes.Boxes().empty());
}

// TearDown calls this again after a test that has already stopped the device, so every step has to
// bear a second run. The renderer goes first because it was given the device's pointer.
void ShellTest::StopDevice() {
    if (g_renderer != nullptr) {
        g_3dDevice.DeleteRenderer(g_renderer);
    }
    g_TexMgr.ReleaseAll();
    g_3dDevice.Shutdown();
    g_3dDevice.Reset();
    ResetTextureFormats();
    g_TexelOffset = {0.5f, 0.5f};
    g_TwoStageAdd = 1;
    platform::d3d::ResetLayer();
    m_deviceWindow.reset();
}

const std::vector<platform::d3d::RecordedCall>& ShellTest::DeviceCalls() const {
    // Gives the returned reference something that outlives the call when there is no recording to
    // point to.
    static const std::vector<platform::d3d::RecordedCall> none;
    const auto* calls = platform::d3d::GetRecordedCalls(g_3dDevice.GetDevice());
    return calls != nullptr ? *calls : none;
}

void ShellTest::ClearDeviceCalls() { platform::d3d::ClearRecordedCalls(g_3dDevice.GetDevice()); }

int ShellTest::CountDeviceCalls(platform::d3d::RecordedCall::Kind kind) const {
    int count = 0;
    for (const auto& call : DeviceCalls()) {
        count += call.kind == kind ? 1 : 0;
    }
    return count;
}

void ShellTest::TearDown() {
    if (CSoundMgr::GetInstance() != nullptr) {
        CSoundMgr::DestroyInstance();
    }
    StopBgmRamps();
    StopDevice();
    CRenderer::SetScreenCapture(nullptr);
    g_windowMgr.Reset();
    g_modeMgr.Reset();
    ResetMainWindowState();
    platform::ResetWindowLayer();
    platform::SetMessageTrace(nullptr);
    platform::SetUrlOpener(nullptr);
    platform::SetMillisecondClock(nullptr);
    // The folder goes last because the registry file lies in it.
    m_dir.reset();
}

} // namespace shelltest
