// The right-button camera through real SDL events (limits by map kind, keys and camera
// lock, double clicks) and the input upkeep: balloons that were not shown again, timed
// windows, the spaced emblem requests and the flush of queued window redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/actor_name_card_holder.h"
#include "app/mouse.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "mouse_world_fixture.h"
#include "state/game_state.h"
#include "support/camera_defaults.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/view.h"

namespace {

// Drives the right-button camera and the per-frame upkeep of the mode with simulated input and a
// test clock. Drags and double clicks go through mouse and key events and frames, and the result
// is read from the destination values of the view. The upkeep tests set a start time in the mode,
// advance the clock by exact steps and look on both sides of a limit. Camera settings are globals
// that outlive a mode, so they are restored around tests and between the drag cases.
class GameModeCameraDrag : public gamemodetest::MouseWorldTest {
protected:
    // The defaults come after the base set-up, so a test starts from known camera values whatever
    // ran before.
    void SetUp() override {
        MouseWorldTest::SetUp();
        testsupport::RestoreCameraDefaults();
    }
    // Restores the settings first, since leaving a map writes the camera back into the globals.
    void TearDown() override {
        testsupport::RestoreCameraDefaults();
        MouseWorldTest::TearDown();
    }
    // Holds the keys, presses the right button at (300, 200), drags by (dx, dy) and lets go.
    void Drag(CGameMode& mode, int dx, int dy, const std::vector<std::pair<SDL_Scancode, SDL_Keycode>>& keys) {
        // The keys go down before the button and come up after it, so the whole drag, release
        // included, sees the same modifiers. Two frames pass at the start point before the move,
        // so the distance counts from (300, 200). The last frame lets the mode see the keys
        // released, which matters where a test drags several times in a row.
        for (const auto& [scancode, keycode] : keys) {
            Key(scancode, keycode, true);
        }
        Move(300, 200);
        Button(SDL_BUTTON_RIGHT, true, 300, 200);
        Frame(mode);
        Frame(mode);
        Move(300 + dx, 200 + dy);
        Frame(mode);
        Button(SDL_BUTTON_RIGHT, false, 300 + dx, 200 + dy);
        Frame(mode);
        for (const auto& [scancode, keycode] : keys) {
            Key(scancode, keycode, false);
        }
        Frame(mode);
    }
};

constexpr std::pair<SDL_Scancode, SDL_Keycode> kShift{SDL_SCANCODE_LSHIFT, SDLK_LSHIFT};
constexpr std::pair<SDL_Scancode, SDL_Keycode> kCtrl{SDL_SCANCODE_LCTRL, SDLK_LCTRL};

TEST_F(GameModeCameraDrag, DraggingKeepsTheCameraWithinTheLimitsOfTheMapKindAndKeys) {
    // The values index the array read after the drag, so their order must match longitude,
    // latitude, distance there.
    enum What { kLongitude, kLatitude, kDistance };
    // A plain sideways drag turns, Shift tilts and Ctrl zooms. Indoors the turn starts at 45: 10
    // pixels give 55, while 60 would give 105 and stops at 65. Outdoors a tilt up ends at -50, and
    // at -25 with Ctrl held as well. Dragging up by 21 pixels moves the distance from 300 to 310;
    // the indoor zoom out stays at 300, since that is already the limit.
    const struct {
        const char* name;
        bool indoor, shift, ctrl;
        int dx, dy;
        What what;
        float expected;
    } cases[] = {
        {"indoor turn right", true, false, false, 60, 0, kLongitude, 65.0f},
        {"indoor turn left", true, false, false, -60, 0, kLongitude, 25.0f},
        {"indoor small turn", true, false, false, 10, 0, kLongitude, 55.0f},
        {"outdoor tilt down", false, true, false, 0, 100, kLatitude, -65.0f},
        {"outdoor tilt up", false, true, false, 0, -100, kLatitude, -50.0f},
        {"outdoor tilt up with ctrl", false, true, true, 0, -100, kLatitude, -25.0f},
        {"indoor tilt up", true, true, false, 0, -100, kLatitude, -60.0f},
        {"outdoor zoom out", false, false, true, 0, -400, kDistance, 400.0f},
        {"outdoor zoom in", false, false, true, 0, 400, kDistance, 230.0f},
        {"indoor zoom out", true, false, true, 0, -400, kDistance, 300.0f},
        {"outdoor small zoom", false, false, true, 0, -21, kDistance, 310.0f},
    };
    for (const auto& c : cases) {
        // Listed before Run, because the map kind is settled at map entry.
        g_gameState.m_indoorMaps = c.indoor ? std::vector<std::string>{"testmap.rsw"} : std::vector<std::string>{};
        // Needed per case: the previous run stored its dragged camera on leaving, and the next one
        // would start from there.
        testsupport::RestoreCameraDefaults();
        Run([&](CGameMode& mode) {
            AddPlayer(mode, 40, 40);
            Frame(mode);
            std::vector<std::pair<SDL_Scancode, SDL_Keycode>> keys;
            if (c.shift) {
                keys.push_back(kShift);
            }
            if (c.ctrl) {
                keys.push_back(kCtrl);
            }
            Drag(mode, c.dx, c.dy, keys);
            const CView* view = mode.GetView();
            const float values[] = {view->destLongitude, view->destLatitude, view->destDistance};
            EXPECT_FLOAT_EQ(values[c.what], c.expected) << c.name;
        });
    }
}

TEST_F(GameModeCameraDrag, ARightDoubleClickResetsTheCameraUnlessTheMapLocksIt) {
    // Start values are distance 260, latitude -45 and longitude 30. Ctrl resets just the distance
    // to 300, Shift just the latitude to -50, and no key just the longitude to 0. Under the lock
    // the three stay as they were, even with both keys held.
    const struct {
        bool ctrl, shift, locked;
        float distance, latitude, longitude;
    } cases[] = {
        {true, false, false, 300.0f, -45.0f, 30.0f},
        {false, true, false, 260.0f, -50.0f, 30.0f},
        {false, false, false, 260.0f, -45.0f, 0.0f},
        {true, true, true, 260.0f, -45.0f, 30.0f},
    };
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            AddPlayer(mode, 40, 40);
            Frame(mode);
            mode.m_cameraLock = c.locked ? 1 : 0;
            // The lock's limits hold the values below: the held button of the frames' second
            // input step keeps them where they are.
            const std::int16_t limits[9] = {250, 20, 0, 20, 40, 0, -40, -50, 0};
            std::copy(std::begin(limits), std::end(limits), mode.m_cameraLimits);
            CView* view = mode.GetView();
            view->destDistance = 260.0f;
            view->destLatitude = -45.0f;
            view->destLongitude = 30.0f;
            if (c.ctrl) {
                Key(kCtrl.first, kCtrl.second, true);
            }
            if (c.shift) {
                Key(kShift.first, kShift.second, true);
            }
            Move(300, 200);
            // Two presses at the same point with 50 ms per frame: the second press is seen 100 ms
            // after the first, close enough to count as a double click.
            for (int i = 0; i < 2; ++i) {
                Button(SDL_BUTTON_RIGHT, true, 300, 200);
                Frame(mode, 50);
                Button(SDL_BUTTON_RIGHT, false, 300, 200);
                Frame(mode, 50);
            }
            // Both keys are released whichever the case pressed, which saves a second pair of
            // conditions.
            Key(kCtrl.first, kCtrl.second, false);
            Key(kShift.first, kShift.second, false);
            Frame(mode);
            EXPECT_FLOAT_EQ(view->destDistance, c.distance) << c.ctrl << c.shift << c.locked;
            EXPECT_FLOAT_EQ(view->destLatitude, c.latitude) << c.ctrl << c.shift << c.locked;
            EXPECT_FLOAT_EQ(view->destLongitude, c.longitude) << c.ctrl << c.shift << c.locked;
        });
    }
}

TEST_F(GameModeCameraDrag, ACameraLockKeepsTheDragWithinTheLocksOwnLimits) {
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        Frame(mode);
        mode.m_cameraLock = 1;
        // Minimum distance, range, -, longitude minimum and maximum, -, latitude maximum and minimum.
        const std::int16_t limits[9] = {250, 20, 0, 10, 20, 0, -40, -44, 0};
        std::copy(std::begin(limits), std::end(limits), mode.m_cameraLimits);
        // Starts inside the three ranges, so a drag has to move the value first and is then
        // stopped at the border: 15 + 50 would be 65 but ends at 20.
        mode.GetView()->destLongitude = 15.0f;
        mode.GetView()->destLatitude = -42.0f;
        mode.GetView()->destDistance = 260.0f;
        Drag(mode, 50, 0, {});
        EXPECT_FLOAT_EQ(mode.GetView()->destLongitude, 20.0f);
        Drag(mode, 0, -100, {kShift});
        EXPECT_FLOAT_EQ(mode.GetView()->destLatitude, -40.0f);
        // Without the lock this drag would zoom far past 270, as the outdoor limit is 400.
        Drag(mode, 0, -100, {kCtrl});
        EXPECT_FLOAT_EQ(mode.GetView()->destDistance, 270.0f);
    });
}

TEST_F(GameModeCameraDrag, AHoverBalloonIsGoneInTheFrameTheMouseLeavesItsActor) {
    constexpr RECT kBox{400, 100, 440, 160};
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        AddPickable(mode, 9001, 0, kBox);
        CActorNameCard card;
        card.SetName("Ria");
        card.SetResolved(true);
        mode.GetNameCardHolder().SetNameCard(9001, card);
        Move(420, 130);
        Frame(mode);
        Frame(mode);
        // Kept to compare identity: the next frame must show the same window, not a new one at
        // each frame.
        UIWindow* balloon = mode.m_hoverBalloon;
        ASSERT_NE(balloon, nullptr);
        Frame(mode);
        EXPECT_EQ(mode.m_hoverBalloon, balloon) << "shown again every frame";
        // The frame's first input step marks the balloon stale, its second removes it.
        Move(100, 400);
        Frame(mode);
        EXPECT_EQ(mode.m_hoverBalloon, nullptr) << "the frame the mouse leaves";
        // The removal may still be queued or already be carried out, so either sign is accepted.
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(balloon) || !g_windowMgr.IsInZList(balloon));
    });
}

TEST_F(GameModeCameraDrag, TimedWindowsGoAtTheirTimes) {
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        // Keeps the pointer at a quiet spot, so no hover balloon mixes with the windows under
        // test.
        Move(100, 400);
        Frame(mode);
        const auto make = [] {
            auto* window = new UITransBalloonText;
            window->Create(8, 8);
            g_windowMgr.AddWindow(window);
            return window;
        };
        const DWORD start = m_clock.Now();
        mode.m_timedWindowA = make();
        // The field holds the start time, not the end: A goes once more than 20000 ms have passed
        // since it.
        mode.m_timedWindowATime = start;
        mode.m_timedWindowB = make();
        // Starts 1000 ms later than A, so it outlives A by just that much and shows that the two
        // are timed apart.
        mode.m_timedWindowBTime = start + 1000;
        mode.m_achBalloon = new UIAchBalloonText;
        mode.m_achBalloon->Create(8, 8);
        g_windowMgr.AddWindow(mode.m_achBalloon);
        mode.m_achBalloonTime = start;
        // The limits are strict. The third window lasts 10000 ms and is gone at 10001; A is still
        // there at 20000 and gone at 20001; B goes by 21001, which is 20001 after its own start.
        const struct {
            DWORD at;
            bool a, b, c;
        } steps[] = {{10000, true, true, true},
                     {10001, true, true, false},
                     {20000, true, true, false},
                     {20001, false, true, false},
                     {21001, false, false, false}};
        for (const auto& step : steps) {
            // Advances by the difference to the wanted moment, so steps are counted from the start
            // and not from the previous step.
            Frame(mode, start + step.at - m_clock.Now());
            EXPECT_EQ(mode.m_timedWindowA != nullptr, step.a) << step.at;
            EXPECT_EQ(mode.m_timedWindowB != nullptr, step.b) << step.at;
            EXPECT_EQ(mode.m_achBalloon != nullptr, step.c) << step.at;
        }
    });
}

TEST_F(GameModeCameraDrag, EmblemRequestsGoAtMostEveryFiveSeconds) {
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        Move(100, 400);
        Frame(mode);
        // Counts the recorded messages 108 for emblem 7 afresh at each call, so the numbers in the
        // steps are running totals.
        const auto requests = [] {
            const auto& messages = gamemodetest::ModeMessages();
            return std::count_if(messages.begin(), messages.end(),
                                 [](const gamemodetest::ModeMsg& m) { return m.message == 108 && m.a == 7; });
        };
        mode.m_emblemRequests = {7};
        mode.m_emblemRequestTime = m_clock.Now();
        // The waits add up: 5000 ms is not enough and 5001 sends the first request. From that
        // moment 4999 and 5000 send nothing more and 5001 sends the second.
        const struct {
            DWORD after;
            long count;
            bool askAgain;
        } steps[] = {{5000, 0, false}, {1, 1, true}, {4999, 1, false}, {1, 1, false}, {1, 2, false}};
        for (const auto& step : steps) {
            Frame(mode, step.after);
            EXPECT_EQ(requests(), step.count) << step.after;
            if (step.askAgain) {
                EXPECT_TRUE(mode.m_emblemRequests.empty()) << "a request is forgotten once sent";
                // Queues the same id again right after the send, so what holds it back is the time
                // limit and not an empty list.
                mode.SendMsg(126, 7, 0, 0, 0);
            }
        }
    });
}

TEST_F(GameModeCameraDrag, QueuedRedrawsAreFlushedEverySecondWithoutEmblemRequests) {
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        Frame(mode);
        auto* window = new UIWindow();
        window->Create(20, 20);
        g_windowMgr.AddWindow(window);
        // A precondition: the flush is checked here for the case that no emblem request is
        // waiting.
        ASSERT_TRUE(mode.m_emblemRequests.empty());
        // Restarts the interval just before queueing, so the time spent on the first frame does
        // not count.
        mode.m_windowRefreshTime = m_clock.Now();
        g_windowMgr.QueueInvalidate(window);
        // Strict like the other limits: still queued after 1000 ms, flushed after 1001.
        const struct {
            DWORD after;
            bool waiting;
        } steps[] = {{1000, true}, {1, false}};
        for (const auto& step : steps) {
            Frame(mode, step.after);
            const auto& queued = g_windowMgr.GetInvalidateRequests();
            EXPECT_EQ(std::count(queued.begin(), queued.end(), window) == 1, step.waiting) << step.after;
        }
    });
}

} // namespace
