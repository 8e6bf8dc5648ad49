// The camera's set-up at map entry by map kind and view-point entry, and the wheel.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/mouse.h"
#include "game_mode_fixture.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/camera_defaults.h"
#include "support/client_env.h"
#include "world/view.h"

namespace {

// Checks the camera at map entry, on leaving and under the wheel. Runs start a mode on a named
// map: the map kind selects a saved latitude and distance pair and its limits, the current values
// live in a shared global pair, and leaving writes them back to the saved pair. A view-point entry
// for the map replaces both the start values and the limits. Saved values and the map tables must
// therefore be set before a run, and what leaving stored can be checked after it returns.
class GameModeCamera : public gamemodetest::GameModeTest {
protected:
    // Puts the saved pairs back to their defaults, latitude -45 and distance 300, on which the
    // expected values below rest.
    void SetUp() override {
        GameModeTest::SetUp();
        testsupport::RestoreCameraDefaults();
    }
    // The mouse is a global as well and is reset along with the camera settings before the base
    // fixture goes down.
    void TearDown() override {
        testsupport::RestoreCameraDefaults();
        g_mouse.Reset();
        GameModeTest::TearDown();
    }
    // One wheel step on the camera, with the keys held.
    static void Wheel(CGameMode& mode, int delta, SDL_Keymod keys, int ui = 0) {
        // Calls the mode directly instead of sending a wheel event. The masks accept the left or
        // the right key, and a non-zero ui stands for a pointer over a window.
        mode.WheelCamera(ui, delta, (keys & KMOD_SHIFT) != 0, (keys & KMOD_CTRL) != 0);
    }
};

TEST_F(GameModeCamera, MapEntryStartsFromTheSavedPairOfItsKindWithinItsLimits) {
    g_gameState.m_indoorMaps = {"inside.rsw"};
    // Outdoors the saved values are held within -65 for the steepest tilt and 230 to 400 for the
    // distance; indoors within -55 to -35 and at most 300. So -80 and 500 become -65 and 400
    // outside but -55 and 300 inside, while an indoor distance of 250 is kept.
    const struct {
        const char* world;
        float savedLatitude, savedDistance;
        int outdoor;
        float latitude, distance, longitude;
    } cases[] = {
        {"outside.rsw", -80.0f, 500.0f, 1, -65.0f, 400.0f, 0.0f},
        {"outside.rsw", -30.0f, 100.0f, 1, -30.0f, 230.0f, 0.0f},
        {"inside.rsw", -80.0f, 500.0f, 0, -55.0f, 300.0f, 45.0f},
        {"inside.rsw", -20.0f, 250.0f, 0, -35.0f, 250.0f, 45.0f},
    };
    for (const auto& c : cases) {
        // Both pairs get the same values, so differing results come from the limits of the map
        // kind.
        g_outdoorViewLatitude = g_indoorViewLatitude = c.savedLatitude;
        g_outdoorViewDistance = g_indoorViewDistance = c.savedDistance;
        gamemodetest::RunInGameMode(
            [&](CGameMode& mode) {
                EXPECT_EQ(mode.m_isOutdoorView, c.outdoor) << c.world;
                EXPECT_FLOAT_EQ(mode.GetView()->destLatitude, c.latitude) << c.world;
                EXPECT_FLOAT_EQ(mode.GetView()->destDistance, c.distance) << c.world;
                EXPECT_FLOAT_EQ(mode.GetView()->destLongitude, c.longitude) << c.world;
                EXPECT_FLOAT_EQ(g_viewLatitude, c.latitude);
                EXPECT_FLOAT_EQ(g_viewDistance, c.distance);
            },
            c.world);
    }
}

TEST_F(GameModeCamera, LeavingStoresTheCameraIntoThePairOfTheMapKindLeft) {
    g_gameState.m_indoorMaps = {"inside.rsw"};
    for (const char* world : {"inside.rsw", "outside.rsw"}) {
        // Without this the second round would find the pair of the first map changed instead of at
        // its default.
        testsupport::RestoreCameraDefaults();
        gamemodetest::RunInGameMode(
            [&](CGameMode&) {
                // Values unlike the defaults, so the pair that was written can be told from the
                // untouched one. Also, -33 lies above the indoor entry limit of -35 and is stored
                // as it is: the limits act on entry, not on leaving.
                g_viewLatitude = -33.0f;
                g_viewDistance = 260.0f;
            },
            world);
        // Checked after the run has returned, because the store happens while the mode is left.
        const bool indoor = std::string(world) == "inside.rsw";
        EXPECT_FLOAT_EQ(g_indoorViewLatitude, indoor ? -33.0f : -45.0f) << world;
        EXPECT_FLOAT_EQ(g_indoorViewDistance, indoor ? 260.0f : 300.0f) << world;
        EXPECT_FLOAT_EQ(g_outdoorViewLatitude, indoor ? -45.0f : -33.0f) << world;
        EXPECT_FLOAT_EQ(g_outdoorViewDistance, indoor ? 300.0f : 260.0f) << world;
    }
}

TEST_F(GameModeCamera, AViewPointEntryFixesTheStartAndTheWheelLimits) {
    // Three groups of three. Distance: minimum 250, width 50 (so at most 300), start 280.
    // Longitude: -10 to 10, start 30, which is taken although it lies outside. Latitude: maximum
    // -20, minimum -60, start -40.
    g_gameState.m_viewPointTable = {{"fixed.rsw", {"250", "50", "280", "-10", "10", "30", "-20", "-60", "-40"}}};
    // Saved values that differ from the entry's start, which shows that the entry wins over them.
    g_outdoorViewLatitude = -25.0f;
    g_outdoorViewDistance = 400.0f;
    gamemodetest::RunInGameMode(
        [&](CGameMode& mode) {
            CView* view = mode.GetView();
            EXPECT_EQ(mode.m_cameraLock, 1);
            EXPECT_FLOAT_EQ(view->destDistance, 280.0f);
            EXPECT_FLOAT_EQ(view->destLongitude, 30.0f);
            EXPECT_FLOAT_EQ(view->destLatitude, -40.0f);
            // Ten steps are more than enough to cross the range, so the loops test the borders and
            // not the step size.
            for (int i = 0; i < 10; ++i) {
                Wheel(mode, 1, KMOD_NONE);
            }
            EXPECT_FLOAT_EQ(view->destDistance, 300.0f);
            for (int i = 0; i < 10; ++i) {
                Wheel(mode, -1, KMOD_NONE);
            }
            EXPECT_FLOAT_EQ(view->destDistance, 250.0f);
            for (int i = 0; i < 10; ++i) {
                Wheel(mode, 1, KMOD_LSHIFT);
            }
            EXPECT_FLOAT_EQ(view->destLatitude, -20.0f);
            for (int i = 0; i < 10; ++i) {
                Wheel(mode, -1, KMOD_LSHIFT);
            }
            EXPECT_FLOAT_EQ(view->destLatitude, -60.0f);
        },
        "fixed.rsw");
}

TEST_F(GameModeCamera, TheWheelTiltsAndZoomsWithinTheMapKindsLimits) {
    g_gameState.m_indoorMaps = {"inside.rsw"};
    gamemodetest::RunInGameMode(
        [&](CGameMode& mode) {
            CView* view = mode.GetView();
            // The rows build on one another, as the view is not reset between them. The first
            // starts at -45 and ends at -50 although the wheel goes up, because -50 is the upper
            // limit with Shift alone. Adding Ctrl raises it to -25, and from there the last row
            // goes down to -65.
            const struct {
                int delta;
                SDL_Keymod keys;
                float latitude; // after many steps
            } tilts[] = {{1, KMOD_LSHIFT, -50.0f},
                         {1, static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_LCTRL), -25.0f},
                         {-1, KMOD_LSHIFT, -65.0f}};
            for (const auto& t : tilts) {
                for (int i = 0; i < 20; ++i) {
                    Wheel(mode, t.delta, t.keys);
                }
                EXPECT_FLOAT_EQ(view->destLatitude, t.latitude) << t.delta << " keys " << t.keys;
                EXPECT_FLOAT_EQ(g_viewLatitude, t.latitude);
            }
            Wheel(mode, 1, KMOD_NONE);
            // One step is 24.3, so 300 becomes 324.3; the comparison has a tolerance because the
            // sum is not exact in float.
            EXPECT_NEAR(view->destDistance, 324.3f, 1e-3);
            // Over a window the wheel acts only with Ctrl.
            Wheel(mode, 1, KMOD_NONE, 1);
            EXPECT_NEAR(view->destDistance, 324.3f, 1e-3);
            Wheel(mode, 1, KMOD_LCTRL, 1);
            EXPECT_NEAR(view->destDistance, 348.6f, 1e-3);
            // While a skill is aimed nothing moves.
            mode.m_skillTargetKind = 1;
            Wheel(mode, 1, KMOD_NONE);
            EXPECT_NEAR(view->destDistance, 348.6f, 1e-3);
            // Cleared again, so the next check fails or passes on the quick-spell option alone.
            mode.m_skillTargetKind = 0;
            // With the quick-spell wheel the wheel never zooms.
            g_gameState.m_optQuickSpell2 = 1;
            Wheel(mode, 1, KMOD_NONE);
            EXPECT_NEAR(view->destDistance, 348.6f, 1e-3);
            // The wheel step is marked as taken even though the camera did not move.
            EXPECT_EQ(g_gameState.m_wheelTakenMark, 1);
            g_gameState.m_optQuickSpell2 = 0;
        },
        "outside.rsw");
    gamemodetest::RunInGameMode(
        [&](CGameMode& mode) {
            // The distance starts at 300 here, as the outdoor run stored its zoom in the other
            // pair. That is the indoor maximum, so turning up changes nothing; turning down passes
            // 230 on the third step (300 - 72.9 = 227.1) and is held there.
            for (int i = 0; i < 10; ++i) {
                Wheel(mode, 1, KMOD_NONE);
            }
            EXPECT_FLOAT_EQ(mode.GetView()->destDistance, 300.0f);
            for (int i = 0; i < 10; ++i) {
                Wheel(mode, -1, KMOD_NONE);
            }
            EXPECT_FLOAT_EQ(mode.GetView()->destDistance, 230.0f);
        },
        "inside.rsw");
}

} // namespace
