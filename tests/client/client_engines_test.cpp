// The client's start-up installs the real browser engine and movie decoder: the intro movie
// plays, and a browser window asks the engine's toolkit for a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/intro_movie.h"
#include "app/main_window.h"
#include "client_engines.h"
#include "platform/browser/browser_engine.h"
#include "platform/browser/webkit_engine.h"
#include "platform/browser/webkit_host.h"
#include "platform/movie/movie.h"
#include "platform/movie/movie_player.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/message_box_recorder.h"
#include "support/movie_fixture.h"
#include "support/temp_dir.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Checks that start-up swaps in working engines by looking at behaviour before and after
// InstallClientEngines. One test plays the same intro movie twice and counts frames through a
// presenter callback that shares this counter. The other creates a web host, then removes the
// display variables and opens browser windows that must fail cleanly. The installed engine and
// movie maker are process-wide, so the fixture clears both around each test.
int g_presented = 0;

// Stands in for the screen: each presented frame must be 64 by 48 and adds one to the counter, so
// eight frames leave it at 8.
bool CountFrame(const BYTE*, int width, int height, int) {
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    ++g_presented;
    return true;
}

class ClientEnginesTest : public ::testing::Test {
protected:
    // Clearing here as well as in the destructor keeps an engine installed earlier in the process
    // from spoiling the check that nothing plays before start-up.
    ClientEnginesTest() {
        platform::browser::SetBrowserEngine(nullptr);
        platform::SetMovieMaker(nullptr);
    }
    ~ClientEnginesTest() override {
        platform::browser::SetBrowserEngine(nullptr);
        platform::SetMovieMaker(nullptr);
    }
};

TEST_F(ClientEnginesTest, StartUpInstallsTheMovieDecoderAndTheIntroMoviePlays) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd(dir.Path());
    testsupport::MessageBoxRecorder boxes;
    ASSERT_NE(testsupport::MakeTestMovie(dir, "intro.bik", 8), "");
    platform::ClearPathCache();
    platform::SetRegistryFile(dir.File("registry.ini"));
    ResetIntroMovie();
    SetIntroMoviePresenter(CountFrame);
    g_presented = 0;

    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 0) << "no decoder before start-up";

    InstallClientEngines();
    std::unique_ptr<platform::Movie> movie = platform::CreateMovie();
    // The cast yields null both for a missing movie and for another player type, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<platform::MoviePlayer*>(movie.get()), nullptr) << "the FFmpeg player";
    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 8);
    EXPECT_TRUE(boxes.Boxes().empty());
    ResetIntroMovie();
}

TEST_F(ClientEnginesTest, StartUpInstallsTheBrowserEngine) {
    InstallClientEngines();
    std::unique_ptr<platform::browser::WebHost> host = platform::browser::CreateWebHost();
    EXPECT_NE(dynamic_cast<platform::browser::WebKitHost*>(host.get()), nullptr) << "the WebKit engine's host";
    host.reset();

    // No X server and no Wayland compositor: the engine's toolkit can't start, says so once,
    // and the client goes on without the browser.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "ClientEnginesMain";
    RegisterClassA(&windowClass);
    g_hMainWnd = CreateWindowExA(0, "ClientEnginesMain", "main", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    // Set to nonzero beforehand, so that the later check for 1 fails if a failed open leaves the
    // flag cleared.
    g_gameState.m_isMouseExclusive = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(g_windowMgr.OpenWebBrowser(800, 600), nullptr);
    EXPECT_EQ(g_windowMgr.GetMainWebBrowser(800, 600), nullptr);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no display"), std::string::npos) << "the engine tried its toolkit: " << said;
    // First and last position agree only for a single occurrence. They also agree when the text is
    // absent, as both are then npos, hence the check before.
    EXPECT_EQ(said.find("no display"), said.rfind("no display")) << "said once: " << said;
    EXPECT_EQ(g_windowMgr.GetWebBrowserCount(), 0u);
    EXPECT_EQ(g_gameState.m_isMouseExclusive, 1) << "the confinement is back";
    g_windowMgr.UpdateWebBrowsers();

    g_windowMgr.CloseAllWebBrowsers();
    g_windowMgr.Reset();
    platform::ResetWindowLayer();
    g_hMainWnd = nullptr;
    g_gameState.m_isMouseExclusive = 0;
}

} // namespace
