// The real path of the menu-icon bar and the attendance calendar: window 0 makes the bar
// under it, an achievement completion and a new-mail notice through the game mode's
// dispatch mark its icons, clicks through the window manager open the bar and the built
// windows, the server's attendance packets make, move on and close window 328, and the
// manager draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu_bar_fixture.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_check_attendance_wnd.h"
#include "ui/windows/social/ui_menu_icon_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

namespace {

using menubartest::MenuBarTest;
using testsupport::PacketBuilder;

// The tests send packets through the harness's dispatch, or click at screen points, and then read
// the resulting windows, marks and chat lines. Arrive queues a packet and Dispatch handles what
// has arrived, so checks come after Dispatch. StartHarness has to come first, because the event
// data is written into the harness's client. The builder here fills a whole achievement packet of
// which the tests vary just the id.
std::vector<BYTE> AchievementDone(int id) {
    PacketBuilder packet(0x0A24);
    packet.U32(11).I16(2).U32(31).U32(80).U32(static_cast<std::uint32_t>(id)).U8(1);
    for (int i = 0; i < 10; ++i) {
        packet.I32(1);
    }
    return packet.I32(1000).U8(0).Build();
}

TEST_F(MenuBarTest, PacketsMarkTheBarWindowZeroMadeAndClicksOpenTheBuiltWindows) {
    StartHarness();
    UIMenuIconWnd* bar = MakeBar();
    ASSERT_NE(bar, nullptr) << "window 0 made the real bar";

    m_harness->Arrive(AchievementDone(103));
    m_harness->Arrive(PacketBuilder(0x09E7).U8(1).Build());
    m_harness->Dispatch();
    // The achievement packet gives mark 462 and the mail notice mark 465; both are handled in the
    // same Dispatch.
    EXPECT_EQ(bar->GetMarks(), (std::vector<int>{462, 465}));

    g_windowMgr.RenderWindows();
    EXPECT_TRUE(bar->GetMarkedOpenButton()->GetShow() != 0) << "the closed bar shows the marked toggle";
    ClickAt(bar->GetX() + 20, bar->GetY() + 5);
    g_windowMgr.RenderWindows();
    ASSERT_TRUE(bar->GetCloseButton()->GetShow() != 0) << "the click opened the bar";
    UIMenuIcon* achievements = NewIcon(*bar, 462);
    ASSERT_NE(achievements, nullptr);
    ASSERT_NE(achievements->GetShow(), 0);
    // Icon positions are relative to the bar, so the bar's position is added. Twelve pixels in
    // from the corner lies well inside the 36-pixel icon picture.
    ClickAt(bar->GetX() + achievements->GetX() + 12, bar->GetY() + achievements->GetY() + 12);
    EXPECT_NE(dynamic_cast<UIAchievementWnd*>(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND)), nullptr);
    EXPECT_EQ(bar->GetMarks(), (std::vector<int>{465})) << "opening the window cleared its mark";

    // The achievement window covers the bar; the player closes it.
    g_windowMgr.DeleteWindow(WID_ACHIEVEMENTWND);
    g_windowMgr.ProcessInput();

    g_windowMgr.RenderWindows();
    UIMenuIcon* mail = NewIcon(*bar, 465);
    ASSERT_NE(mail, nullptr);
    ClickAt(bar->GetX() + mail->GetX() + 12, bar->GetY() + mail->GetY() + 12);
    EXPECT_NE(dynamic_cast<UITsdexInboxWnd*>(g_windowMgr.GetWindow(WID_TSDEXINBOXWND)), nullptr);
    EXPECT_TRUE(bar->GetMarks().empty()) << "the inbox clears the mail mark itself";
}

TEST_F(MenuBarTest, TheAttendancePacketsMakeMoveOnAndCloseTheCalendar) {
    StartHarness();
    ASSERT_TRUE(menubartest::MakeAttendanceEvent(m_harness->Env()));
    // The recording chat window has to exist before the closing packet arrives, since ChatLines
    // reads the end message from it.
    m_chat = Placeholder(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    // The value 30 stands for three attended days with today's check-in still open, as the checks
    // below show.
    m_harness->Arrive(PacketBuilder(0x0AE2).U8(7).U32(30).Build());
    m_harness->Dispatch();
    auto* window = dynamic_cast<UICheckAttendanceWnd*>(g_windowMgr.GetWindow(WID_CHECKATTENDANCEWND));
    ASSERT_NE(window, nullptr) << "the notice made the real calendar";
    EXPECT_EQ(window->GetAttendedDays(), 3);
    EXPECT_TRUE(OffersCheckIn(*window));
    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*window), 0);

    // A first field of 0 moves the calendar on: the second field, 4, becomes the attended days,
    // four slots are marked and the check-in is no longer offered. The window made by the notice
    // is updated in place, so the pointer stays good.
    m_harness->Arrive(PacketBuilder(0x0AF0).U32(0).U32(4).Build());
    m_harness->Dispatch();
    EXPECT_EQ(window->GetAttendedDays(), 4);
    EXPECT_FALSE(OffersCheckIn(*window));
    EXPECT_EQ(window->GetSlotMarks().size(), 4u);

    // A first field of 1 closes the window and writes the end message to the chat. The old window
    // pointer must not be used after this dispatch, so the check looks the window up by id.
    m_harness->Arrive(PacketBuilder(0x0AF0).U32(1).U32(0).Build());
    m_harness->Dispatch();
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CHECKATTENDANCEWND), nullptr);
    const std::vector<std::string> lines = ChatLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "The event has ended"), lines.end());
}

} // namespace
