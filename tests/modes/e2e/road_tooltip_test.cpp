// The login window's replay button shows its tooltip in the mode's balloon while the mouse
// rests on it; a click leaves the login window for the replay list, and the window manager
// deletes every window with it, the balloon too. The mode lets go of the balloon then, and
// the balloon's expiry later touches nothing that is gone.
#include <gtest/gtest.h>

#include <vector>

#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "foundation/res_mgr.h"
#include "locale/ui_path.h"
#include "modes/login/login_mode.h"
#include "platform/win32/code_page.h"
#include "platform/win32/path_map.h"
#include "road_fixture.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace e2etest {
namespace {

// The replay button's place in the login window: 10 from the left, 24 above the bottom.
constexpr int kReplayButtonX = 10;
constexpr int kReplayButtonFromBottom = 24;

using RoadTooltip = RoadTest;

TEST_F(RoadTooltip, TheReplayButtonsTooltipGoesWithTheLoginWindowAndItsExpiryFindsNothingFreed) {
    // The button takes the size of its pictures, named in the code page of the servers'
    // service (the usual settings' service is America's).
    platform::SetServiceCodePage(1252);
    for (const char* state : {"", "_a", "_b"}) {
        WriteBitmap(std::string(kUIFolder) + "replay_interface\\btn_replay" + state + ".bmp", 40, 20,
                    std::vector<DWORD>(40 * 20, 0xFF808060));
    }
    platform::ClearPathCache();
    CResMgr::GetInstance().UnloadType("bmp");
    StartServers(UsualSettings());
    enum { kHover, kShown, kClicked, kExpired } phase = kHover;
    UITransBalloonText* shown = nullptr;
    int framesInList = 0;
    Run([&](CLoginMode& mode) {
        if (phase == kHover && mode.m_subState == LS_LOGIN_INPUT) {
            UIWindow* login = g_windowMgr.GetWindow(WID_LOGINWND);
            ASSERT_NE(login, nullptr);
            g_mouse.SetRawPosition(login->GetX() + kReplayButtonX + 4,
                                   login->GetY() + login->GetHeight() - kReplayButtonFromBottom + 4);
            phase = kShown;
        } else if (phase == kShown && mode.m_balloon != nullptr) {
            shown = mode.m_balloon;
            ASSERT_TRUE(g_windowMgr.IsInZList(shown));
            g_mouse.OnMessage(nullptr, WM_LBUTTONDOWN, 0, 0);
            g_mouse.OnMessage(nullptr, WM_LBUTTONUP, 0, 0);
            phase = kClicked;
        } else if (phase == kClicked && mode.m_subState == LS_REPLAY_SELECT) {
            EXPECT_TRUE(mode.m_balloon == nullptr || g_windowMgr.IsInZList(mode.m_balloon))
                << "the mode still points at a balloon the window manager deleted";
            // Long past the balloon's life: its expiry runs on the frames that follow.
            Advance(500);
            if (++framesInList == 5) {
                phase = kExpired;
                g_modeMgr.Quit();
            }
        }
    });
    EXPECT_NE(shown, nullptr) << "the tooltip never showed. " << Trace();
    EXPECT_EQ(phase, kExpired) << Trace();
}

} // namespace
} // namespace e2etest
