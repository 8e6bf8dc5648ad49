// The open menu-icon bar with two marks as the window manager renders it into its texture,
// and the attendance calendar three days in, over pictures of our own, held against
// tests/fixtures/ui/menu_icon_bar_two_marks.png and attendance_calendar.png.
#include <gtest/gtest.h>

#include "app/mode_mgr.h"
#include "foundation/res_mgr.h"
#include "gamedata/check_attendance_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "menu_bar_fixture.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/device_fixture.h"
#include "support/golden_image.h"
#include "support/window_families.h"
#include "support/window_picture.h"
#include "ui/controls/control_windows.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/social/ui_check_attendance_wnd.h"
#include "ui/windows/social/ui_menu_icon_wnd.h"

namespace {

// Each test builds a window over generated pictures under fixed clocks, puts it into a state by
// messages and compares its pixels with a stored image. The fixture brings up a renderer and
// resets the managers and static state the windows rely on, so that state left by an earlier test
// does not reach the picture. The bar is read back from the texture the window manager renders
// into, while the calendar updates its own surface without the manager's render pass.
constexpr testsupport::GoldenOptions kTolerance{3, 40, false};

class MenuBarGoldenTest : public testsupport::DeviceTest {
protected:
    void SetUp() override {
        StartWithRenderer(640, 480);
        // Textures looked up by earlier tests without a device are looked up again, with
        // the standard picture reader whatever an earlier test left installed.
        g_TexMgr.ReleaseAll();
        // The reader is a static setting of the texture manager, so the previous one is kept here
        // and put back in TearDown for the tests that follow.
        m_oldReader = CTexMgr::SetImageReader(CBitmapRes::ReadTexImage);
        platform::SetMillisecondClock([] { return DWORD{100000}; });
        // Eleven days and an hour before 2026-12-31 00:00 UTC, the end in the zone below.
        platform::SetWallClock([] { return (std::int64_t{1798675200} - 11 * 86400 - 3600) * 1000; });
        g_modeMgr.Reset();
        g_windowMgr.Reset();
        g_skinMgr.Reset();
        SetReplayUILink(ReplayUILink());
        g_gameState.Reset();
        g_gameState.m_serverName = "Harbor";
        g_windowMgr.SetScreenSize(640, 480);
        ClearWindowClasses();
        RegisterGameWindowFamilies();
        RegisterControlWindowClasses();
        // Whether the bar is open is static and outlives the window, so it is closed here and
        // again in TearDown; the bar test opens it by command.
        UIMenuIconWnd::SetOpen(false);
        menubartest::WriteFixtures(m_env);
    }
    void TearDown() override {
        // Windows go before their classes and the managers, and the base teardown runs last.
        g_windowMgr.Reset();
        ClearWindowClasses();
        UIMenuIconWnd::SetOpen(false);
        CCheckAttendanceMgr::DestroyInstance();
        g_gameState.Reset();
        CResMgr::DestroyInstance();
        platform::SetWallClock(nullptr);
        platform::SetMillisecondClock(nullptr);
        CTexMgr::SetImageReader(m_oldReader);
        DeviceTest::TearDown();
    }

    testsupport::ClientEnv m_env;
    TexImageReader m_oldReader = nullptr;
};

TEST_F(MenuBarGoldenTest, TheOpenBarWithTwoMarksLooksAsItDid) {
    // The bar is not made directly: making the basic info window brings it along, and the lookup
    // by id then has to find the real class.
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
    auto* bar = dynamic_cast<UIMenuIconWnd*>(g_windowMgr.GetWindow(WID_MENUICONWND));
    ASSERT_NE(bar, nullptr);
    bar->SendMsg(nullptr, UIM_COMMAND, UIMenuIconWnd::CMD_MENU_NEWMARK, 183, 1, 0);
    bar->SendMsg(nullptr, UIM_COMMAND, UIMenuIconWnd::CMD_MENU_NEWMARK, 462, 1, 0);
    bar->SendMsg(nullptr, UIM_COMMAND, UIMenuIconWnd::CMD_MENU_OPEN, 0, 0, 0);
    for (int frame = 0; frame < 2; ++frame) {
        g_windowMgr.RenderWindows();
        ASSERT_TRUE(g_renderer->DrawFrame());
    }
    ASSERT_NE(bar->GetRenderTexture(), nullptr) << "the manager rendered the bar into its texture";
    testsupport::Picture texture;
    ASSERT_TRUE(testsupport::ReadSurface(bar->GetRenderTexture()->GetSurface(), &texture));
    testsupport::Picture part;
    // Only the bar's own width and height are copied, row by row, so whatever the texture holds
    // beyond them does not count.
    part.width = bar->GetWidth();
    part.height = bar->GetHeight();
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            part.pixels.push_back(texture.At(x, y));
        }
    }
    EXPECT_TRUE(testsupport::MatchesGolden(part, TESSARAN_FIXTURE_DIR "/ui/menu_icon_bar_two_marks.png", kTolerance));
}

TEST_F(MenuBarGoldenTest, TheCalendarThreeDaysInLooksAsItDid) {
    // The event's end is taken in the local zone, so the zone is fixed before the event is made
    // and stays until the test ends. In UTC the clock stands at 23:00 on 2026-12-19, and the 11
    // days and one hour to the end count as 11 days left.
    menubartest::ScopedZone zone("UTC0");
    ASSERT_TRUE(menubartest::MakeAttendanceEvent(m_env));
    auto* window = dynamic_cast<UICheckAttendanceWnd*>(g_windowMgr.MakeWindow(WID_CHECKATTENDANCEWND));
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UICheckAttendanceWnd::kProgressMsg, 30, 0, 0, 0);
    EXPECT_EQ(window->GetDaysLeft(), 11);
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/attendance_calendar.png", kTolerance));
}

} // namespace
