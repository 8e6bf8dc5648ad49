// The windows inside the modes' frames: real SDL events reach the windows through the
// frame's input pass, queued windows go at the start of a frame, every window runs and is
// drawn, and key presses of the main window reach the manager's key handling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/wnd_proc.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "shell_fixture.h"
#include "support/sdl_events.h"
#include "support/window_families.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace {

using namespace testsupport;

// The running test's script, called with the frame number after the input pass and before the
// drawing. RunFrames sets it and TearDown empties it, because the lambdas capture locals of the
// test by reference.
std::function<void(int)> g_frame;
// Written before the script of the same frame runs, so a script reads the answer for its own
// frame; -1 means no frame has run yet.
int g_overInterface = -1;

// The frame steps around the windows: messages, surfaces restored after an activation,
// the mouse routed to the windows and their per-frame run. The result tells whether the
// mouse is over the interface.
int BeginTestFrame() {
    // Messages are pumped before the mouse is updated and the windows get their input, so what a
    // script pushes in frame 0 takes effect in frame 1.
    PumpMessages();
    if (g_restoreSurfaces != 0) {
        g_3dDevice.RestoreSurfaces();
        g_restoreSurfaces = 0;
        g_windowMgr.InvalidateAll();
    }
    g_mouse.Update();
    const int overInterface = g_windowMgr.ProcessInput();
    g_windowMgr.OnProcess();
    return overInterface;
}

// Draws the windows and presents the frame while the application is active.
void RenderTestFrame(CMode& mode) {
    if (IsAppActive()) {
        g_windowMgr.RenderWindows();
        g_windowMgr.EndFrame();
        mode.FadeIn();
        mode.DrawCursor();
        if (g_renderer != nullptr && g_renderer->DrawFrame()) {
            mode.TakeScreenShot();
            g_renderer->Present(true);
        }
    }
    mode.ExpireBalloonText();
}

// A game mode whose frames run the frame steps above around the test's script.
class FrameGameMode : public CGameMode {
public:
    // From frame 61 on the loop itself asks the manager to quit, so a script that never quits ends
    // its test instead of looping on.
    int Run() override {
        for (int frame = 0; m_isRunning != 0 && g_sysQuit == 0; ++frame) {
            ApplyPendingState();
            g_overInterface = BeginTestFrame();
            g_frame(frame);
            RenderTestFrame(*this);
            if (frame > 60) {
                g_modeMgr.Quit();
            }
        }
        return 1;
    }
    void OnInit(const char*) override {}
    void OnExit() override {}
    // Keeps the message number and its first argument and answers 0, so the game mode's own
    // message handling does not run.
    int SendMsg(int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) override {
        messages.emplace_back(message, a);
        return 0;
    }
    // Static, because the manager makes the mode through the factory and the test holds no pointer
    // to it; SetUp empties it so that one test does not see another's messages.
    static std::vector<std::pair<int, std::intptr_t>> messages;
};
std::vector<std::pair<int, std::intptr_t>> FrameGameMode::messages;

// A frame window that notes the mouse events and frames it gets.
class NotingWindow : public UIFrameWnd {
public:
    // Notes the point before the base class handles the press. The point is relative to the
    // window: a press at 220,160 on a window at 200,150 is noted as "down 20,10".
    void OnLBtnDown(int x, int y) override {
        events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        UIFrameWnd::OnLBtnDown(x, y);
    }
    void OnLBtnUp(int x, int y) override {
        events.push_back("up");
        UIFrameWnd::OnLBtnUp(x, y);
    }
    // The two counters replace the base class's work, so a count shows only that the manager made
    // the call.
    void OnProcess() override { ++processed; }
    void OnPostRender() override { ++rendered; }
    std::vector<std::string> events;
    int processed = 0;
    int rendered = 0;
};

class UIFrameInputTest : public shelltest::ShellTest {
protected:
    // The factory ignores the requested type, so the manager gets a FrameGameMode whichever mode
    // is started.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
        g_isAppActive = 1;
        g_windowMgr.SetScreenSize(640, 480);
        RegisterGameWindowFamilies();
        FrameGameMode::messages.clear();
        g_modeMgr.SetModeFactory([](int) -> CMode* { return new FrameGameMode(); });
    }
    void TearDown() override {
        g_frame = nullptr;
        g_windowMgr.Reset();
        ClearWindowClasses();
        ShellTest::TearDown();
    }
    // Returns after the manager's run has ended, so a script may capture the test's locals by
    // reference and the checks can follow the call.
    void RunFrames(std::function<void(int)> frame) {
        g_frame = std::move(frame);
        g_modeMgr.Run(MODE_GAME, "test.rsw");
    }
};

// Each step shows one frame after it is pushed. The press of frame 0 lands in frame 1, the motion
// from 220 to 260 moves the window from 200 to 240, and the release ends the drag, so the last
// motion to 600,450 leaves the window at 240 and the mouse outside it. Frames 0 to 4 give the five
// runs and drawings.
TEST_F(UIFrameInputTest, ClicksReachTheWindowUnderTheMouseAndDragIt) {
    auto* window = new NotingWindow();
    window->Create(100, 80);
    window->Move(200, 150);
    g_windowMgr.AddWindow(window);
    std::vector<int> over;
    RunFrames([&](int frame) {
        over.push_back(g_overInterface);
        switch (frame) {
        case 0:
            PushMotion(g_hMainWnd, 220, 160);
            PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, 220, 160);
            break;
        case 1: PushMotion(g_hMainWnd, 260, 160); break;
        case 2: PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, 260, 160); break;
        case 3: PushMotion(g_hMainWnd, 600, 450); break;
        default: g_modeMgr.Quit(); break;
        }
    });
    EXPECT_EQ(window->events, (std::vector<std::string>{"down 20,10", "up"}));
    EXPECT_EQ(window->GetX(), 240) << "dragged 40 pixels to the right";
    EXPECT_EQ(window->GetTargetAlpha(), 255u);
    EXPECT_GE(window->processed, 5) << "every frame runs the windows";
    EXPECT_GE(window->rendered, 5) << "and draws them";
    EXPECT_EQ(over[1], 1) << "the mouse was over the window";
    EXPECT_EQ(over.back(), 0) << "and then over the world";
}

// Both requests are made in frame 0, after its input pass, and are served at the start of frame 1.
// The doomed window is then looked up by its address alone, since the object may be gone.
TEST_F(UIFrameInputTest, QueuedWindowsGoAtTheStartOfTheNextFrameAndRestoredSurfacesRedrawAll) {
    auto* doomed = new NotingWindow();
    doomed->Create(10, 10);
    g_windowMgr.AddWindow(doomed);
    auto* kept = new NotingWindow();
    kept->Create(10, 10);
    g_windowMgr.AddWindow(kept);
    bool goneNextFrame = false;
    bool redrawn = false;
    RunFrames([&](int frame) {
        if (frame == 0) {
            g_windowMgr.DestroyWindowLater(doomed);
            // Without this the flag read in frame 1 could be left over from the window's creation.
            kept->ClearInvalidated();
            g_restoreSurfaces = 1;
        } else if (frame == 1) {
            goneNextFrame = !g_windowMgr.IsInZList(doomed);
            redrawn = kept->IsInvalidated();
            g_modeMgr.Quit();
        }
    });
    EXPECT_TRUE(goneNextFrame);
    EXPECT_TRUE(redrawn) << "after the surfaces came back every window draws again";
}

// A key pushed in one frame is handled by the message pump of the next, so each case checks the
// keys of the case before it.
TEST_F(UIFrameInputTest, KeysOfTheMainWindowCloseWindowsAndTranslateModifiers) {
    RunFrames([&](int frame) {
        switch (frame) {
        case 0:
            g_windowMgr.MakeWindow(WID_ITEMWND);
            PushKey(g_hMainWnd, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
            break;
        case 1:
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr) << "Escape closed the newest window";
            PushKey(g_hMainWnd, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
            // Alt pressed while Shift is held: the two change places.
            PushKey(g_hMainWnd, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, KMOD_LSHIFT);
            PushKey(g_hMainWnd, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LSHIFT | KMOD_LALT);
            break;
        case 2:
            EXPECT_EQ(g_windowMgr.m_lastKey, VK_SHIFT);
            EXPECT_EQ(g_windowMgr.m_lastModifier, VK_MENU);
            PushKey(g_hMainWnd, SDL_SCANCODE_LALT, SDLK_LALT, false, KMOD_LSHIFT);
            PushKey(g_hMainWnd, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
            g_modeMgr.Quit();
            break;
        default: break;
        }
    });
    bool closed = false;
    // Message 40 may stand anywhere among the recorded ones, so the whole list is searched.
    for (const auto& message : FrameGameMode::messages) {
        closed = closed || message.first == 40;
    }
    EXPECT_TRUE(closed) << "the game mode heard of the closed window";
}

} // namespace
