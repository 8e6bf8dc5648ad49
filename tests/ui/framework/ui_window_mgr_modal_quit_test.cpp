// A quit request by signal ends every modal loop, nested ones too, before any window has
// heard of it; a box asked for afterwards runs no frame at all.
#include <gtest/gtest.h>

#include <signal.h>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "platform/win32/quit_request.h"
#include "support/fake_mode.h"
#include "ui/framework/ui_messages.h"
#include "window_mgr_fixture.h"

namespace {

using testsupport::FakeMode;

class ModalQuitTest : public windowtest::WindowMgrTest {
protected:
    void TearDown() override {
        platform::RemoveQuitSignals();
        platform::ClearQuitRequest();
        g_sysQuit = 0;
        WindowMgrTest::TearDown();
    }

    static int Ask(const char* text) { return g_windowMgr.ShowMessageBox(text, 0, 1, 0, 0, "message", 280, 120, 0); }
};

TEST_F(ModalQuitTest, ASignalInsideNestedBoxesEndsEveryLoopAndTheRun) {
    ASSERT_TRUE(platform::InstallQuitSignals());
    int frames = 0;
    int outer = 0;
    int inner = -1;
    int afterwards = -1;
    int framesAfterwards = -1;
    testsupport::FakeModeScript script;
    script.body = [&](FakeMode&) {
        outer = Ask("outer");
        framesAfterwards = frames;
        afterwards = Ask("after the request");
        framesAfterwards = frames - framesAfterwards;
    };
    // The outer box's first frame runs a second modal window; a signal arrives in that
    // window's third frame. Nothing here answers a box.
    script.update = [&](FakeMode&) {
        ++frames;
        if (frames == 1) {
            auto* window = new UIWindow();
            g_windowMgr.AddWindow(window);
            inner = g_windowMgr.RunModal(window);
        } else if (frames == 4) {
            raise(SIGTERM);
        } else if (frames > 50) {
            g_sysQuit = 1; // a loop that does not end stops the test
        }
    };
    g_modeMgr.Reset();
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_GAME, "test.rsw");
    testsupport::ClearFakeModes();
    EXPECT_EQ(frames, 4) << "both loops end in the frame of the signal";
    EXPECT_EQ(inner, CMD_OK);
    EXPECT_EQ(outer, CMD_OK);
    EXPECT_EQ(afterwards, CMD_OK);
    EXPECT_EQ(framesAfterwards, 0) << "a box asked for after the request runs no frame";
    EXPECT_EQ(g_sysQuit, 0) << "the modal loops ended on the request itself";
}

} // namespace
