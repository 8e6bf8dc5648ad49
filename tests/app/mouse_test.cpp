/*
 * Feeds window messages and raw pointer positions into the global mouse and checks the state that
 * each update then shows. Messages and raw moves take effect only at the next update, so a test
 * sends its input first and then steps a frame. Time comes from the fixture's clock, which makes
 * the double-click limit exact to the millisecond.
 */
#include <gtest/gtest.h>

#include "app/mouse.h"
#include "platform/win32/win_window.h"
#include "shell_fixture.h"

namespace {

class Mouse : public shelltest::ShellTest {
protected:
    void Press() { g_mouse.OnMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0); }
    void Release() { g_mouse.OnMessage(nullptr, WM_LBUTTONUP, 0, 0); }
    // The clock moves before the update, so the update sees the new time. The result is the left
    // button; tests of the right one ignore it and ask the mouse afterwards.
    int Frame(DWORD afterMs) {
        Advance(afterMs);
        g_mouse.Update();
        return g_mouse.GetLBtn();
    }
};

TEST_F(Mouse, PressHoldReleaseAndUp) {
    Press();
    EXPECT_EQ(Frame(16), CMouse::BUTTON_PRESSED);
    EXPECT_EQ(Frame(16), CMouse::BUTTON_HELD);
    Release();
    EXPECT_EQ(Frame(16), CMouse::BUTTON_RELEASED);
    EXPECT_EQ(Frame(16), CMouse::BUTTON_UP);
}

// The gap runs between the updates that show the two presses. The limit is exclusive: 499 ms still
// gives a double click, 500 ms a plain press.
TEST_F(Mouse, DoubleClickNeedsTheSecondPressWithin500MsWithoutMovement) {
    struct Case {
        DWORD gap;
        int second;
    };
    for (Case c : {Case{400, CMouse::BUTTON_DOUBLE}, Case{499, CMouse::BUTTON_DOUBLE},
                   Case{500, CMouse::BUTTON_PRESSED}, Case{600, CMouse::BUTTON_PRESSED}}) {
        g_mouse.Reset();
        Press();
        // A full second lies beyond the 500 ms limit, so the press of the previous case cannot
        // pair with this one.
        EXPECT_EQ(Frame(1000), CMouse::BUTTON_PRESSED);
        Release();
        EXPECT_EQ(Frame(16), CMouse::BUTTON_RELEASED);
        Press();
        // The release frame already used 16 ms of the gap: for 499 the clock moves 483 here, and
        // 16 + 483 = 499.
        EXPECT_EQ(Frame(c.gap - 16), c.second) << "gap " << c.gap;
        Release();
        Frame(16);
    }
}

// Presses are 100 ms apart, so the third is also close enough to the second. It still counts as a
// plain press, because a double click uses up its pair.
TEST_F(Mouse, ThreeQuickPressesGiveOneFourOne) {
    const int expected[3] = {CMouse::BUTTON_PRESSED, CMouse::BUTTON_DOUBLE, CMouse::BUTTON_PRESSED};
    for (int i = 0; i < 3; ++i) {
        Press();
        EXPECT_EQ(Frame(50), expected[i]) << "press " << i;
        Release();
        Frame(50);
    }
}

// Both messages arrive before one update, which shows only the press and keeps the release for the
// next, so a fast tap is not lost. The second tap shows 16 + 16 + 100 = 132 ms after the first,
// well within the limit.
TEST_F(Mouse, ATapInsideOneFrameShowsAPressNowAndAReleaseNext) {
    Press();
    Release();
    EXPECT_EQ(Frame(16), CMouse::BUTTON_PRESSED);
    EXPECT_EQ(Frame(16), CMouse::BUTTON_RELEASED);
    EXPECT_EQ(Frame(16), CMouse::BUTTON_UP);
    // A second tap soon after is the second press of a double click.
    Press();
    Release();
    EXPECT_EQ(Frame(100), CMouse::BUTTON_DOUBLE);
    EXPECT_EQ(Frame(16), CMouse::BUTTON_RELEASED);
}

// A press carries its point: the update that shows the press shows the pointer where the
// button went down, the next one where it went since (a quick drag, or a tap and a move).
TEST_F(Mouse, APressIsSeenWhereTheButtonWentDownAndTheMoveAtTheNextUpdate) {
    struct Case {
        const char* what;
        UINT down;
        UINT up;
        bool releasedInTheFrame;
    };
    for (Case c : {Case{"left drag let go in one frame", WM_LBUTTONDOWN, WM_LBUTTONUP, true},
                   Case{"left press still held", WM_LBUTTONDOWN, WM_LBUTTONUP, false},
                   Case{"right press still held", WM_RBUTTONDOWN, WM_RBUTTONUP, false}}) {
        g_mouse.Reset();
        g_mouse.SetRawPosition(40, 50);
        // Makes 40, 50 the position of the last update, from which the next deltas are measured.
        Frame(1000);
        g_mouse.OnMessage(nullptr, c.down, MK_LBUTTON, MAKELONG(120, 30));
        g_mouse.SetRawPosition(400, 300); // the later moves of the frame
        if (c.releasedInTheFrame) {
            g_mouse.OnMessage(nullptr, c.up, 0, MAKELONG(400, 300));
        }
        Frame(16);
        const int pressed = c.down == WM_LBUTTONDOWN ? g_mouse.GetLBtn() : g_mouse.GetRBtn();
        EXPECT_EQ(pressed, CMouse::BUTTON_PRESSED) << c.what;
        EXPECT_EQ(g_mouse.GetXPos(), 120) << c.what;
        EXPECT_EQ(g_mouse.GetYPos(), 30) << c.what;
        // From 40 to the press point at 120, not to the later raw position of 400.
        EXPECT_EQ(g_mouse.GetXDelta(), 80) << c.what;
        Frame(16);
        const int next = c.down == WM_LBUTTONDOWN ? g_mouse.GetLBtn() : g_mouse.GetRBtn();
        EXPECT_EQ(next, c.releasedInTheFrame ? CMouse::BUTTON_RELEASED : CMouse::BUTTON_HELD) << c.what;
        EXPECT_EQ(g_mouse.GetXPos(), 400) << c.what;
        // The rest of the move arrives one update later: 300 - 30 = 270.
        EXPECT_EQ(g_mouse.GetYDelta(), 270) << c.what;
    }
    // A press message without a point presses where the pointer is.
    g_mouse.Reset();
    g_mouse.SetRawPosition(70, 80);
    // The helper sends 0 as the point, which the mouse takes as no point at all; otherwise the
    // pointer would jump to 0, 0.
    Press();
    Frame(16);
    EXPECT_EQ(g_mouse.GetXPos(), 70);
    EXPECT_EQ(g_mouse.GetYPos(), 80);
}

TEST_F(Mouse, RightButtonHasItsOwnStates) {
    g_mouse.OnMessage(nullptr, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    Frame(16);
    EXPECT_EQ(g_mouse.GetRBtn(), CMouse::BUTTON_PRESSED);
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_UP);
    g_mouse.OnMessage(nullptr, WM_RBUTTONUP, 0, 0);
    Frame(16);
    EXPECT_EQ(g_mouse.GetRBtn(), CMouse::BUTTON_RELEASED);
    // Middle-button and double-click messages change nothing.
    g_mouse.OnMessage(nullptr, WM_MBUTTONDOWN, MK_MBUTTON, 0);
    g_mouse.OnMessage(nullptr, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    Frame(16);
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_UP);
    EXPECT_EQ(g_mouse.GetRBtn(), CMouse::BUTTON_UP);
}

// The delta is the signed high word of the first parameter. Two turns in one frame give the last
// one, -240, not the sum of -120, and the next update without a turn goes back to 0.
TEST_F(Mouse, TheWheelKeepsOnlyTheLastDeltaOfAFrame) {
    g_mouse.OnMessage(nullptr, WM_MOUSEWHEEL, MAKELONG(0, static_cast<WORD>(120)), 0);
    g_mouse.OnMessage(nullptr, WM_MOUSEWHEEL, MAKELONG(0, static_cast<WORD>(static_cast<SHORT>(-240))), 0);
    Frame(16);
    EXPECT_EQ(g_mouse.GetWheel(), -240);
    Frame(16);
    EXPECT_EQ(g_mouse.GetWheel(), 0);
}

// SetX and SetY act at once and leave no delta behind, while a raw position waits for the update
// and counts as movement: -100 - 300 = -400 across and -100 - 200 = -300 down.
TEST_F(Mouse, ParkedPositionGivesMinusHundredAndALargeDeltaAtTheNextUpdate) {
    g_mouse.SetX(300);
    g_mouse.SetY(200);
    EXPECT_EQ(g_mouse.GetXPos(), 300);
    Frame(16);
    EXPECT_EQ(g_mouse.GetXDelta(), 0);
    g_mouse.SetRawPosition(-100, -100);
    EXPECT_EQ(g_mouse.GetXPos(), 300); // the frame value changes at the update
    Frame(16);
    EXPECT_EQ(g_mouse.GetXPos(), -100);
    EXPECT_EQ(g_mouse.GetYPos(), -100);
    EXPECT_EQ(g_mouse.GetXDelta(), -400);
    EXPECT_EQ(g_mouse.GetYDelta(), -300);
}

// Centring and resetting the buttons both show at once, without an update, and centring adds no
// delta.
TEST_F(Mouse, CentreAndResetButtons) {
    g_mouse.Center();
    EXPECT_EQ(g_mouse.GetXPos(), 400); // the centre of the started device's 800 x 600
    EXPECT_EQ(g_mouse.GetYPos(), 300);
    Frame(16);
    EXPECT_EQ(g_mouse.GetXDelta(), 0);
    Press();
    Frame(16);
    ASSERT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_PRESSED);
    g_mouse.ResetButtons();
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_UP);
    EXPECT_EQ(g_mouse.GetRBtn(), CMouse::BUTTON_UP);
}

} // namespace
