#include "ui/controls/snap_edges.h"

#include <cstdlib>
#include <utility>

namespace {

// Two closed spans share at least one point.
bool SpansMeet(const SnapEdges::Edge& a, const SnapEdges::Edge& b) { return a.from <= b.to && b.from <= a.to; }

bool Near(int a, int b) { return std::abs(a - b) <= SnapEdges::kSnapDistance; }

// When one of the two pairs (other, moving) lies close, its difference; the first wins.
bool PullOnto(int other1, int moving1, int other2, int moving2, int& offset) {
    if (Near(other1, moving1)) {
        offset = other1 - moving1;
        return true;
    }
    if (Near(other2, moving2)) {
        offset = other2 - moving2;
        return true;
    }
    return false;
}

} // namespace

SnapEdges::SnapEdges(int x, int y, int width, int height)
    : left{x, y, y + height}, right{x + width, y, y + height}, top{y, x, x + width}, bottom{y + height, x, x + width} {}

void SnapEdges::SwapSides() {
    std::swap(left, right);
    std::swap(top, bottom);
}

void SnapEdges::GetSnapOffset(const SnapEdges& moving, int& dx, int& dy) const {
    dx = 0;
    dy = 0;
    // Side by side: the facing vertical edges, then the tops or bottoms lined up.
    if (SpansMeet(left, moving.left) && PullOnto(left.pos, moving.right.pos, right.pos, moving.left.pos, dx)) {
        PullOnto(top.pos, moving.top.pos, bottom.pos, moving.bottom.pos, dy);
    }
    // One above the other: the facing horizontal edges, then the lefts or rights lined up.
    if (SpansMeet(top, moving.top) && PullOnto(top.pos, moving.bottom.pos, bottom.pos, moving.top.pos, dy)) {
        PullOnto(left.pos, moving.left.pos, right.pos, moving.right.pos, dx);
    }
}
