#include "shell_fixture.h"

#include "app/bgm_ramp.h"
#include "app/sound_mgr.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_shell.h"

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

} // namespace

bool RecordingBackend::SaveScreen(const std::string& path, CBitmapRes*, bool jpeg) {
    savedPaths.push_back(path);
    savedAsJpeg.push_back(jpeg);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

void ShellTest::SetUp() {
    m_dir = std::make_unique<testsupport::TempDir>();
    platform::SetRegistryFile(m_dir->File("registry.ini"));
    s_now = 100000;
    s_step = 0;
    platform::SetMillisecondClock([] {
        DWORD value = s_now;
        s_now += s_step;
        return value;
    });
    OpenedAddresses().clear();
    platform::SetUrlOpener(RecordAddress);
    ResetShellHooks();
    ResetSetupSettings();
    ResetMainWindowState();
    ResetScreenShotCounter();
    g_modeMgr.Reset();
    g_windowMgr.Reset();
    g_gameState.Reset();
    g_mouse.Reset();
    m_renderer = std::make_unique<CRenderer>();
    m_renderer->SetScreenSize(800, 600);
    m_renderer->SetBackend(&m_backend);
    g_renderer = m_renderer.get();
}

void ShellTest::TearDown() {
    if (CSoundMgr::GetInstance() != nullptr) {
        CSoundMgr::DestroyInstance();
    }
    StopBgmRamps();
    g_renderer = nullptr;
    m_renderer.reset();
    g_windowMgr.Reset();
    g_modeMgr.Reset();
    ResetMainWindowState();
    platform::ResetWindowLayer();
    platform::SetMessageTrace(nullptr);
    platform::SetUrlOpener(nullptr);
    platform::SetMillisecondClock(nullptr);
    ResetShellHooks();
    m_dir.reset();
}

} // namespace shelltest
