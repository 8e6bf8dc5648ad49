// The mercenary window: its place, its title by job, the expiry text and its buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_mer_info_wnd.h"

namespace {

// Opens the mercenary window through the window manager and drives it with messages, then reads
// the result back from the bound layout entry, the manager and the shared game state. The
// mercenary id is set before each test and put back to -1 afterwards, because g_gameState outlives
// the fixture.
class MerInfoWndTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        g_gameState.m_mercId = 9;
    }
    void TearDown() override {
        g_gameState.m_mercId = -1;
        WindowMgrTest::TearDown();
    }
};

TEST_F(MerInfoWndTest, TheFactoryMakesItAndABadRectangleGetsTheDefaultPlace) {
    auto* window = dynamic_cast<UIMerInfoWnd*>(g_windowMgr.MakeWindow(WID_MERINFOWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 280);
    EXPECT_EQ(window->GetHeight(), 180);
    UIWindowRect& entry = g_windowMgr.GetRectInfo()[RECT_MERINFO];
    EXPECT_EQ(window->GetBoundRect(), &entry) << "the factory binds the layout's entry";
    // The bound entry is reset in place, so the pointer the window holds stays valid; the zero
    // width is what makes the rectangle bad, and the defaults are written back into the entry
    // itself.
    entry = UIWindowRect();
    entry.w = 0;
    window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&entry), 0, 0, 0);
    EXPECT_EQ(entry.x, 150);
    EXPECT_EQ(entry.y, 100);
    EXPECT_EQ(entry.h, 180);
    EXPECT_EQ(window->GetX(), 150);

    // A rectangle outside the layout is neither applied nor written back.
    UIWindowRect stranger;
    // The size is a good one, so only the address, which is not an element of the layout, can be
    // the reason for refusing it.
    stranger.x = 40;
    stranger.y = 50;
    stranger.w = 280;
    stranger.h = 180;
    window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&stranger), 0, 0, 0);
    EXPECT_EQ(window->GetBoundRect(), &entry);
    EXPECT_EQ(window->GetX(), 150);
    window->Move(170, 120);
    window->StoreInfo();
    EXPECT_EQ(entry.x, 170);
    EXPECT_EQ(stranger.x, 40);

    // Nothing is expected of the picture here: the drawing only has to run through with a job that
    // has a title.
    g_gameState.m_mercJob = 6030;
    window->Invalidate();
    window->UpdateSurface(1);
}

TEST_F(MerInfoWndTest, TheTitleFollowsTheJobRange) {
    struct Case {
        int job, message;
    };
    // Both 6017 and 6026 give 1181, while 6047 and -1 lie outside the ranges and share the
    // fallback 1367.
    for (const Case& c :
         {Case{6017, 1181}, Case{6026, 1181}, Case{6030, 1183}, Case{6040, 1182}, Case{6047, 1367}, Case{-1, 1367}}) {
        EXPECT_EQ(UIMerInfoWnd::TitleMessage(c.job), c.message) << c.job;
    }
}

TEST_F(MerInfoWndTest, AnExpiryTheClockCannotShowGivesNoText) {
    LoadMessages({{1260, "%Y-%m-%d"}});
    // Ten characters fit in every time zone: time 0 is 1970-01-01 or, west of Greenwich,
    // 1969-12-31.
    EXPECT_EQ(UIMerInfoWnd::ExpiryText(0).size(), 10u);
    EXPECT_EQ(UIMerInfoWnd::ExpiryText(std::numeric_limits<std::int64_t>::max()), "");
}

TEST_F(MerInfoWndTest, TheSkillButtonTogglesTheSkillWindowAndReleaseNeedsAnAnswer) {
    UIWindow* window = g_windowMgr.MakeWindow(WID_MERINFOWND);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_COMMAND, 338, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(WID_SKILLLISTWND2), nullptr);
    window->SendMsg(nullptr, UIM_COMMAND, 338, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SKILLLISTWND2), nullptr);

    // Set to 1 so that a release would show as a change.
    g_gameState.m_mercPresent = 1;
    window->SendMsg(nullptr, UIM_COMMAND, 339, 0, 0, 0);
    EXPECT_EQ(g_gameState.m_mercPresent, 1) << "no mode answered the box: nothing is released";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MERINFOWND), window);
    window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MERINFOWND), window) << "Enter is ignored";
}

} // namespace
