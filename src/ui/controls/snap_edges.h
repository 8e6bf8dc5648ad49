// The four edges of a rectangle for edge snapping, each as (position, span start, span
// end), and the rule that pulls a moving rectangle onto another's facing edges.
#pragma once

struct SnapEdges {
    struct Edge {
        int pos;
        int from;
        int to;
    };

    // The closest distance at which an edge is pulled onto a facing one.
    static constexpr int kSnapDistance = 10;

    SnapEdges(int x, int y, int width, int height);

    // Left with right and top with bottom: the screen's rectangle swapped this way makes
    // a window snap to the inner screen edges.
    void SwapSides();
    // The offset that moves the window with `moving` edges onto these edges; (0, 0)
    // when nothing is close enough.
    void GetSnapOffset(const SnapEdges& moving, int& dx, int& dy) const;

    Edge left;
    Edge right;
    Edge top;
    Edge bottom;
};
