/*
 * Checks docking and group moves in the shared snap manager, g_snapMgr, using real frame windows
 * at known pixel positions. Docking follows from touching rectangles, so a test places its windows
 * first, registers them, and then reads connections or positions after a push or a group move. The
 * manager outlives a single test, so whatever one registers or switches off has to be undone
 * before the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

class SnapMgrTest : public WindowMgrTest {
protected:
    void TearDown() override {
        // The manager lists plain pointers, so it lets go of the windows before they are deleted.
        g_snapMgr.RemoveAll();
        for (UIFrameWnd* window : m_windows) {
            delete window;
        }
        WindowMgrTest::TearDown();
    }

    // A frame window placed without snapping (the move goes past UIFrameWnd::Move).
    UIFrameWnd* Window(int x, int y, int w, int h) {
        // Size and place are set before registration, so AddWindow later docks the window by its
        // final rectangle. m_windows owns it until TearDown.
        auto* window = new UIFrameWnd();
        window->Create(w, h);
        window->UIWindow::Move(x, y);
        m_windows.push_back(window);
        return window;
    }

    // Skips snapping as well; a test calls UpdateDocking afterwards to make the new place count.
    static void Place(UIFrameWnd* window, int x, int y) { window->UIWindow::Move(x, y); }

    std::vector<UIFrameWnd*> m_windows;
};

TEST_F(SnapMgrTest, OnlyExactContactDocksAndACornerCountsAsTheLeftEdge) {
    UIFrameWnd* a = Window(100, 100, 50, 50);
    // Covers 50 to 100 both ways, so it shares the single point (100, 100) with a. The next window
    // starts at 151 while a ends at 150.
    UIFrameWnd* corner = Window(50, 50, 50, 50); // touches a's top-left corner only
    UIFrameWnd* apart = Window(151, 100, 50, 50);
    UIFrameWnd* below = Window(100, 150, 50, 50);
    g_snapMgr.AddWindow(a);
    g_snapMgr.AddWindow(corner);
    g_snapMgr.AddWindow(apart);
    g_snapMgr.AddWindow(below);
    EXPECT_TRUE(g_snapMgr.AreConnected(a, corner));
    EXPECT_TRUE(g_snapMgr.AreConnected(corner, a)) << "docking goes both ways";
    EXPECT_FALSE(g_snapMgr.AreConnected(a, apart)) << "one pixel away is not docked";
    EXPECT_TRUE(g_snapMgr.AreConnected(a, below));
    EXPECT_TRUE(g_snapMgr.AreConnected(corner, below)) << "through a";
    EXPECT_FALSE(g_snapMgr.AreConnected(corner, apart));

    // The corner hangs on a's left edge: a push along that edge moves it and nothing else.
    g_snapMgr.ShiftDockedChain(a, -5, 0, 0);
    // The last argument picks the edge pushed: 0 is the left one, and the tests below use 1 for
    // the top and 3 for the bottom. The corner goes from 50 to 45, which leaves a gap of 5 pixels.
    EXPECT_EQ(corner->GetX(), 45);
    EXPECT_EQ(a->GetX(), 100);
    EXPECT_EQ(below->GetX(), 100);
    EXPECT_FALSE(g_snapMgr.AreConnected(a, corner)) << "pushed off, undocked";

    // Moved apart, the next docking pass undocks them.
    Place(below, 300, 300);
    // One pass on a clears the link on both sides, hence a check in each direction.
    g_snapMgr.UpdateDocking(a);
    EXPECT_FALSE(g_snapMgr.AreConnected(a, below));
    EXPECT_FALSE(g_snapMgr.AreConnected(below, a));
}

TEST_F(SnapMgrTest, RegisteringTwiceOrASecondAnchorChangesNothing) {
    UIFrameWnd* anchor = Window(0, 0, 220, 55);
    UIFrameWnd* other = Window(0, 55, 280, 120);
    g_snapMgr.AddAnchorWindow(anchor);
    g_snapMgr.AddAnchorWindow(other);
    EXPECT_TRUE(g_snapMgr.IsAnchorWindow(anchor));
    EXPECT_FALSE(g_snapMgr.IsAnchorWindow(other));
    EXPECT_FALSE(g_snapMgr.HasWindow(other));
    g_snapMgr.AddWindow(other);
    g_snapMgr.AddWindow(other);
    g_snapMgr.AddWindow(anchor);
    // Registration order, each window once: neither the refused anchor call nor the repeated ones
    // add an entry.
    EXPECT_EQ(g_snapMgr.GetWindows(), (std::vector<UIFrameWnd*>{anchor, other}));
    EXPECT_TRUE(g_snapMgr.IsDockedToAnchor(other));
    EXPECT_FALSE(g_snapMgr.IsDockedToAnchor(anchor));

    g_snapMgr.SetEnabled(false);
    UIFrameWnd* late = Window(400, 400, 10, 10);
    g_snapMgr.AddWindow(late);
    EXPECT_FALSE(g_snapMgr.HasWindow(late)) << "with snapping off nothing registers";
    // Switched back on because later tests share the manager.
    g_snapMgr.SetEnabled(true);

    g_snapMgr.RemoveWindow(anchor);
    EXPECT_FALSE(g_snapMgr.IsAnchorWindow(anchor));
    EXPECT_FALSE(g_snapMgr.IsDockedToAnchor(other));
    // The removed window left the neighbour lists: a push up the other's top edge reaches nobody.
    g_snapMgr.ShiftDockedChain(other, 0, -5, 1);
    // Had the anchor stayed a neighbour, it would now stand at -5.
    EXPECT_EQ(anchor->GetY(), 0);
}

TEST_F(SnapMgrTest, TheAnchorDragsItsWholeGroupWhileAMemberMovesAlone) {
    UIFrameWnd* anchor = Window(100, 100, 220, 55);
    UIFrameWnd* member = Window(100, 155, 280, 120);
    UIFrameWnd* farther = Window(380, 155, 100, 100); // docked to member only
    UIFrameWnd* loose = Window(500, 400, 50, 50);
    g_snapMgr.AddAnchorWindow(anchor);
    g_snapMgr.AddWindow(member);
    g_snapMgr.AddWindow(farther);
    g_snapMgr.AddWindow(loose);
    // The farther window touches only member, so docking to the anchor is followed from window to
    // window.
    ASSERT_TRUE(g_snapMgr.IsDockedToAnchor(farther));

    g_snapMgr.SaveGroupDragOrigins(anchor);
    g_snapMgr.MoveGroupBy(anchor, 20, 30);
    EXPECT_EQ(member->GetX(), 120);
    EXPECT_EQ(member->GetY(), 185);
    EXPECT_EQ(farther->GetX(), 400);
    EXPECT_EQ(loose->GetX(), 500) << "not in the group";
    EXPECT_EQ(g_windowMgr.GetSnapRects().at(member).y, 185) << "moved windows update their snap rectangles";

    // Nonzero at the start, so that 0 afterwards proves the call wrote it.
    int dx = 7;
    int dy = 7;
    g_snapMgr.GetGroupSnapOffset(member, dx, dy);
    EXPECT_EQ(dx, 0) << "a member window leads no group";
    g_snapMgr.SaveGroupDragOrigins(member);
    g_snapMgr.MoveGroupBy(member, 50, 50);
    EXPECT_EQ(farther->GetX(), 400) << "moving a member moves nobody else";
}

TEST_F(SnapMgrTest, AGroupMemberNearTheScreenEdgeSnapsTheWholeGroup) {
    UIFrameWnd* anchor = Window(300, 100, 100, 50);
    UIFrameWnd* member = Window(400, 100, 100, 50); // docked right of the anchor
    g_snapMgr.AddAnchorWindow(anchor);
    g_snapMgr.AddWindow(member);
    anchor->SaveDragOrigin();
    member->SaveDragOrigin();
    int dx = 135; // the member's right edge would stand at 635, 5 pixels from the edge
    int dy = 0;
    // dx goes in as the proposed move and comes out as the correction: 400 + 135 + 100 = 635, and
    // 640 - 635 = 5. The anchor itself would end at 535, out of reach of the edge.
    g_snapMgr.GetGroupSnapOffset(anchor, dx, dy);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(member->GetX(), 400) << "the trial move is undone";
}

TEST_F(SnapMgrTest, AGrowingWindowPushesItsStackDownOrUpFromTheBottomEdge) {
    // A window above another: growing by 100 moves the lower one down.
    UIFrameWnd* top = Window(100, 100, 200, 100);
    UIFrameWnd* under = Window(100, 200, 200, 50);
    g_snapMgr.AddWindow(top);
    g_snapMgr.AddWindow(under);
    // The resize comes before the shift: the bottom edge is now at 300, and the lower window has
    // to follow it there from 200.
    top->Create(200, 200);
    g_snapMgr.ShiftDockedChain(top, 0, 100, 3);
    EXPECT_EQ(top->GetY(), 100);
    EXPECT_EQ(under->GetY(), 300);
    EXPECT_TRUE(g_snapMgr.AreConnected(top, under)) << "docked anew";
    // Keeps the first pair out of the second case; TearDown still deletes those windows.
    g_snapMgr.RemoveAll();

    // The same on the screen's bottom edge (480): the window and the one above go up.
    UIFrameWnd* above = Window(300, 300, 200, 100);
    UIFrameWnd* bottom = Window(300, 400, 200, 80);
    g_snapMgr.AddWindow(above);
    g_snapMgr.AddWindow(bottom);
    // Now reaches 400 + 180 = 580, which is 100 past the screen. The same push therefore lifts
    // this window to 300 and the one above to 200, where they touch again.
    bottom->Create(200, 180);
    g_snapMgr.ShiftDockedChain(bottom, 0, 100, 3);
    EXPECT_EQ(bottom->GetY(), 300);
    EXPECT_EQ(bottom->GetY() + bottom->GetHeight(), 480);
    EXPECT_EQ(above->GetY(), 200);
}

TEST_F(SnapMgrTest, ADeletedWindowLeavesTheSnapManager) {
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    auto* frame = dynamic_cast<UIFrameWnd*>(items);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(g_snapMgr.HasWindow(frame)) << "the item window takes part in snapping";
    g_windowMgr.DeleteWindow(WID_ITEMWND);
    g_windowMgr.ProcessInput();
    // The window may be freed by now, so the check reads the list and leaves the frame pointer
    // alone.
    EXPECT_TRUE(g_snapMgr.GetWindows().empty());
}

} // namespace
