/*
 * Checks how a window being moved is pulled onto the edges of another rectangle. A SnapEdges turns
 * position and size into four edges, each with a position and the span it covers. The fixed
 * rectangle is asked for the offset of the moving one, and the tests compare that offset with
 * worked positions. Swapping the sides of the screen's rectangle lets the same facing-edge rule
 * hold windows inside it.
 */
#include <gtest/gtest.h>

#include "ui/controls/snap_edges.h"

namespace {

struct Offset {
    int dx;
    int dy;
};

Offset SnapOnto(const SnapEdges& other, int x, int y, int w, int h) {
    // Starts at -1 so that an expected 0 proves GetSnapOffset wrote both values even when nothing
    // snaps.
    Offset offset{-1, -1};
    other.GetSnapOffset(SnapEdges(x, y, w, h), offset.dx, offset.dy);
    return offset;
}

TEST(SnapEdges, TheEdgesOfARectangleArePositionAndSpan) {
    const SnapEdges edges(10, 20, 30, 40);
    EXPECT_EQ(edges.left.pos, 10);
    EXPECT_EQ(edges.left.from, 20);
    EXPECT_EQ(edges.left.to, 60);
    EXPECT_EQ(edges.right.pos, 40);
    EXPECT_EQ(edges.top.pos, 20);
    EXPECT_EQ(edges.top.to, 40);
    EXPECT_EQ(edges.bottom.pos, 60);
}

TEST(SnapEdges, AWindowIsPulledOntoAFacingEdgeWithinTenPixelsAndLinedUp) {
    const SnapEdges other(100, 100, 50, 50); // right edge at 150, bottom at 150
    struct Case {
        int x, y, w, h;
        Offset expected;
        const char* why;
    };
    // In the first row the left edge at 158 goes to 150 and the top at 105 to 100. In the fourth
    // the right edge is 72 + 20 = 92, so 8 brings it to 100, while the tops are 12 apart and stay.
    const Case cases[] = {
        {158, 105, 20, 20, {-8, -5}, "right of it: pulled left, and the tops lined up"},
        {160, 130, 20, 20, {-10, 0}, "ten pixels away still snaps; the bottoms are 0 apart"},
        {161, 130, 20, 20, {0, 0}, "eleven pixels away does not"},
        {72, 112, 20, 20, {8, 0}, "left of it: its right edge goes onto the other's left"},
        {108, 157, 20, 20, {-8, -7}, "below it: the top onto the bottom, the lefts lined up"},
        {300, 300, 20, 20, {0, 0}, "far away"},
        {158, 300, 20, 20, {0, 0}, "close sideways but the spans do not meet"},
    };
    for (const Case& c : cases) {
        const Offset offset = SnapOnto(other, c.x, c.y, c.w, c.h);
        EXPECT_EQ(offset.dx, c.expected.dx) << c.why;
        EXPECT_EQ(offset.dy, c.expected.dy) << c.why;
    }
}

TEST(SnapEdges, TheSwappedScreenPullsWindowsOntoItsInnerEdges) {
    SnapEdges screen(0, 0, 640, 480);
    // A window's left edge looks for a right edge, so the screen's left side has to stand in as
    // one.
    screen.SwapSides();
    struct Case {
        int x, y;
        Offset expected;
    };
    // The window is 280 x 120: at x 355 its right edge is 635, 5 short of 640, and at y 355 its
    // bottom is 475, 5 short of 480.
    const Case cases[] = {
        {5, 200, {-5, 0}}, {355, 200, {5, 0}}, {200, 6, {0, -6}}, {200, 355, {0, 5}}, {200, 200, {0, 0}},
    };
    for (const Case& c : cases) {
        const Offset offset = SnapOnto(screen, c.x, c.y, 280, 120);
        EXPECT_EQ(offset.dx, c.expected.dx) << c.x << "," << c.y;
        EXPECT_EQ(offset.dy, c.expected.dy) << c.x << "," << c.y;
    }
}

} // namespace
