// The character status window: raise buttons that follow the points and costs, raises
// sent only when affordable, the values it draws, folding, its layout entry and the
// tooltips of its hover zones.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/mode_mgr.h"
#include "graphics/dc.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_status_wnd.h"

namespace {

// Checks the status window against values written straight into the game state: SetStat sets a
// stat and its raise cost, and the tests set points and bonuses themselves. The window does not
// follow such changes by itself; its buttons move when it is opened, told to lay out again or
// asked for a raise it accepts. Raise buttons are found by command id, and one that may not be
// used is parked at x -261 instead of being removed. Tests about requests or tooltips run the
// window in a fake game mode, which records messages and holds the balloon.
class StatusWndTest : public windowtest::WindowMgrTest {
protected:
    void TearDown() override {
        testsupport::ClearFakeModes();
        WindowMgrTest::TearDown();
    }

    static UIStatusWnd* Open() { return dynamic_cast<UIStatusWnd*>(g_windowMgr.MakeWindow(WID_STATUSWND)); }

    // For k from 0 to 5 the stat is parameter 13 + k and its raise cost parameter 32 + k, so stat
    // 2 uses 15 and 34. The pointers from FindParam are used without a check, so k must stay in
    // that range.
    static void SetStat(int k, int value, int cost) {
        *g_gameState.FindParam(13 + k) = value;
        *g_gameState.FindParam(32 + k) = cost;
    }
};

TEST_F(StatusWndTest, RaiseButtonsStandOnlyBesideStatsThePointsPayFor) {
    // Stat 0 costs 0, stat 1 costs 2, stat 2 costs more than the points, stat 3 exactly all.
    SetStat(0, 9, 0);
    SetStat(1, 9, 2);
    SetStat(2, 9, 6);
    SetStat(3, 9, 5);
    SetStat(4, 9, 2);
    SetStat(5, 9, 2);
    // With no points every button is away, even that of stat 0, whose cost of 0 the points would
    // cover. Only x changes: each button keeps the y of its row, 23 + 16 * k.
    g_gameState.m_statusPoints = 0;
    UIStatusWnd* window = Open();
    ASSERT_NE(window, nullptr);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*window, UIStatusWnd::kFirstRaiseCommand + k)->GetX(), -261)
            << "no points: stat " << k;
        EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*window, UIStatusWnd::kFirstRaiseCommand + k)->GetY(),
                  23 + 16 * k);
    }
    g_gameState.m_statusPoints = 5;
    // The points were changed behind the window's back, so it has to be told to lay out again.
    window->SendMsg(nullptr, UIStatusWnd::UIM_RELAYOUT, 0, 0, 0, 0);
    // A button shows when its cost is above 0 and no more than the points. With 5 points the costs
    // 0, 2, 6, 5, 2, 2 give away, shown, away, shown, shown, shown.
    const int expected[] = {-261, 79, -261, 79, 79, 79};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*window, UIStatusWnd::kFirstRaiseCommand + k)->GetX(),
                  expected[k])
            << "stat " << k;
    }
}

TEST_F(StatusWndTest, ARaiseIsSentOnlyWhenThePointsCoverItsCost) {
    SetStat(0, 9, 3);
    SetStat(1, 9, 8);
    g_gameState.m_statusPoints = 0;
    bool buttonsMoved = false;
    // Opened with no points, so button 0 starts at -261 and a later x of 79 can only come from the
    // raise.
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        UIStatusWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The points change without a relayout: a raise lays the buttons out again itself.
        g_gameState.m_statusPoints = 5;
        window->SendMsg(nullptr, UIM_COMMAND, 195, 0, 0, 0); // stat 1 costs 8
        EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*window, UIStatusWnd::kFirstRaiseCommand + 0)->GetX(), -261)
            << "a refused raise lays out nothing";
        window->SendMsg(nullptr, UIM_COMMAND, 194, 0, 0, 0); // stat 0 costs 3
        buttonsMoved =
            testsupport::ChildWithId<UIBitmapButton>(*window, UIStatusWnd::kFirstRaiseCommand + 0)->GetX() == 79;
        // Lowered by hand so that the same command is now refused: a cost of 3 against 2 points.
        // Of the three raises only the second, 3 against 5, may send a request.
        g_gameState.m_statusPoints = 2;
        window->SendMsg(nullptr, UIM_COMMAND, 194, 0, 0, 0);
    });
    std::vector<std::intptr_t> raised;
    for (const auto& m : messages) {
        if (m.message == MM_RAISE_STATUS) {
            raised.push_back(m.a);
            EXPECT_EQ(m.b, 1);
        }
    }
    // The request names the stat by its parameter number, 13 for stat 0 as in SetStat, and not by
    // the command 194.
    EXPECT_EQ(raised, std::vector<std::intptr_t>{13});
    EXPECT_TRUE(buttonsMoved);
}

TEST_F(StatusWndTest, TheAttackSpeedValueTruncatesTowardZero) {
    struct Case {
        int parameter, shown;
    };
    // The values follow (2000 - parameter) / 10 in integer division: 1500 gives 50 and 0 gives
    // 200. For 2005, -5 / 10 is 0 where rounding down would give -1. Working out 200 - parameter /
    // 10 instead would turn 1995 into 1.
    for (const Case& c : {Case{1500, 50}, Case{2000, 0}, Case{2005, 0}, Case{1995, 0}, Case{0, 200}}) {
        EXPECT_EQ(UIStatusWnd::AttackSpeedValue(c.parameter), c.shown) << c.parameter;
    }
}

TEST_F(StatusWndTest, AThreeDigitStatDrawsItsBonusSmallerAndLower) {
    UIStatusWnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->Move(0, 0);
    // Only the bonus differs between the two pictures' first rows: compare its lowest ink.
    auto bonusBottom = [&](int stat) {
        SetStat(0, stat, 0);
        g_gameState.m_statBonuses[0] = 7;
        // The state was changed directly, so the window must be marked for drawing or the old
        // picture would be measured.
        window->Invalidate();
        window->UpdateSurface(1);
        int bottom = -1;
        for (int y = 17; y < 40; ++y) {
            for (int x = 64; x < 76; ++x) {
                if (PixelAt(*window, x, y) != kDCColorKey) {
                    bottom = y;
                }
            }
        }
        return bottom;
    };
    const int small = bonusBottom(99);
    const int large = bonusBottom(100);
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
    EXPECT_GT(large, small) << "two pixels lower, in a smaller size";
}

TEST_F(StatusWndTest, AnEntrySavedFoldedComesBackFoldedAndAStrangeWidthIsReset) {
    UIWindowRect& entry = g_windowMgr.GetRectInfo()[RECT_STATUS];
    // A reference into the manager's own table, so what the window stores later can be read here.
    // The width 280 is accepted, and a height of 17 beside a full height of 120 means folded.
    entry = UIWindowRect();
    entry.x = 30;
    entry.y = 40;
    entry.w = 280;
    entry.h = 17;
    entry.orgHeight = 120;
    UIStatusWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetBoundRect(), &entry);
    EXPECT_EQ(window->GetHeight(), 17);
    EXPECT_EQ(window->GetFullHeight(), 120);
    EXPECT_EQ(window->GetX(), 30);
    EXPECT_EQ(window->GetY(), 40);
    // The first command unfolds to 120 and the second folds to 17 again. StoreInfo then keeps both
    // heights, so a folded window can still find its full size when it is next opened.
    window->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_EQ(window->GetHeight(), 120);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    window->StoreInfo();
    EXPECT_EQ(entry.h, 17);
    EXPECT_EQ(entry.orgHeight, 120);

    // The old window is bound to this same entry and could store its layout over the new values,
    // so it goes first.
    g_windowMgr.DeleteWindow(WID_STATUSWND);
    g_windowMgr.OnProcess();
    entry = UIWindowRect();
    entry.x = 30;
    entry.y = 40;
    // A width of 300 makes the whole entry invalid, not just the width: position and size all go
    // back to 185, 300 and 280 by 120, in the entry as well as in the window.
    entry.w = 300;
    entry.h = 120;
    entry.orgHeight = 120;
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(entry.x, 185);
    EXPECT_EQ(entry.y, 300);
    EXPECT_EQ(entry.w, 280);
    EXPECT_EQ(entry.h, 120);
    EXPECT_EQ(window->GetHeight(), 120);
    EXPECT_EQ(window->GetX(), 185);
}

TEST_F(StatusWndTest, ADoubleClickFoldsOnTheTitleBarOnly) {
    UIStatusWnd* window = Open();
    ASSERT_NE(window, nullptr);
    struct Case {
        int y, heightAfter;
    };
    // The title bar covers y 0 to 16. All cases use one window, so their order counts: 60 and 17
    // leave it open, 16 folds it to 17, and 5 unfolds it to 120.
    for (const Case& c : {Case{60, 120}, Case{17, 120}, Case{16, 17}, Case{5, 120}}) {
        window->OnLBtnDblClk(40, c.y);
        EXPECT_EQ(window->GetHeight(), c.heightAfter) << "y " << c.y;
    }
}

TEST_F(StatusWndTest, TheFirstHoverZoneHoldingThePointGivesTheTooltip) {
    struct Case {
        int x, y, message;
    };
    // Message 0 marks a point in no zone. Zone edges belong to the zone: x 9 and 36 hit the first
    // one while 37 misses, y 28 hits and 27 misses, and y 120 hits the last row on the left while
    // 121 misses.
    const Case cases[] = {
        {9, 28, 3112},   {36, 40, 3112},  {37, 28, 0},      {9, 27, 0},      {20, 44, 3113},
        {20, 120, 3117}, {20, 121, 0},    {112, 28, 3118},  {139, 44, 3124}, {130, 60, 3120},
        {130, 76, 3121}, {130, 92, 3123}, {130, 108, 3122}, {194, 28, 3119}, {221, 44, 3125},
        {200, 60, 3126}, {200, 76, 3127}, {200, 92, 0},     {60, 60, 0},
    };
    // Every message gets a text with its own number, so the balloon's text tells which zone
    // answered.
    std::vector<std::pair<int, std::string>> texts;
    for (int id = 3112; id <= 3127; ++id) {
        texts.emplace_back(id, "zone " + std::to_string(id));
    }
    LoadMessages(texts);
    std::vector<std::string> seen;
    testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode& mode) {
        UIStatusWnd* window = Open();
        ASSERT_NE(window, nullptr);
        for (const Case& c : cases) {
            window->OnMouseHover(c.x, c.y);
            // The text is copied while the mode runs, because the balloon is the mode's and is not
            // to be read afterwards.
            seen.push_back(mode.m_balloon != nullptr ? mode.m_balloon->GetLine(0) : std::string());
        }
        g_windowMgr.DeleteWindow(WID_STATUSWND);
        g_windowMgr.OnProcess();
    });
    ASSERT_EQ(seen.size(), std::size(cases));
    // Carried from case to case, since leaving a zone does not change the balloon: at 37, 28 it
    // still says "zone 3112" from the point before. The first case has to lie in a zone to give it
    // a value.
    std::string expected;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (cases[i].message != 0) {
            expected = "zone " + std::to_string(cases[i].message);
        }
        EXPECT_EQ(seen[i], expected) << cases[i].x << ", " << cases[i].y << (cases[i].message == 0 ? ": no zone" : "");
    }
    LoadMessages({{3113, "strength help"}});
    std::string shown;
    int balloonX = 0;
    testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode& mode) {
        UIStatusWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The balloon's place moves with the window: 100 is the x set here, and 100 + 25 - 16 =
        // 109.
        window->Move(100, 200);
        window->OnMouseHover(20, 44);
        ASSERT_NE(mode.m_balloon, nullptr);
        shown = mode.m_balloon->GetLine(0);
        balloonX = mode.m_balloon->GetX();
    });
    EXPECT_EQ(shown, "strength help");
    EXPECT_EQ(balloonX, 100 + 25 - 16);
}

// The icon goes as soon as the status window is made, with no OnProcess in between. The window's
// own close command is checked only after OnProcess.
TEST_F(StatusWndTest, MakingTheWindowTakesTheLevelUpIconAway) {
    ASSERT_NE(g_windowMgr.MakeWindow(WID_NOTIFYLEVELUPWND), nullptr);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NOTIFYLEVELUPWND), nullptr);
    g_windowMgr.GetWindow(WID_STATUSWND)->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    g_windowMgr.OnProcess();
    EXPECT_EQ(g_windowMgr.GetWindow(WID_STATUSWND), nullptr) << "the close button's command deletes it";
}

} // namespace
