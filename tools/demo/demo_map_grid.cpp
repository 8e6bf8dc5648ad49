/*
 * Holds the demo map as a grid of cell types and finds walking paths on it. The types lie row by
 * row, so cell (x, y) is at y * width + x, and FindPath uses the same numbering for its own
 * tables. It asks IsWalkable about each cell it tries and Distance for an early refusal, and
 * changes nothing in the grid.
 */
#include "demo/demo_map_grid.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "support/map_generator.h"

namespace demo {

namespace {

std::vector<unsigned> DemoMapTypes() {
    std::vector<unsigned> types;
    const int size = testsupport::testmap::kAttrSize;
    types.reserve(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            types.push_back(testsupport::testmap::TypeAt(x, y));
        }
    }
    return types;
}

// Straight steps first, so that a path bends as little as it must.
constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

} // namespace

DemoMapGrid::DemoMapGrid()
    : DemoMapGrid(testsupport::testmap::kAttrSize, testsupport::testmap::kAttrSize, DemoMapTypes()) {}

DemoMapGrid::DemoMapGrid(int width, int height, std::vector<unsigned> types)
    : m_width(width), m_height(height), m_types(std::move(types)) {
    // Makes the table fit the size whatever was passed in: missing cells become type 1, which is
    // blocked, and surplus ones are cut.
    m_types.resize(static_cast<std::size_t>(std::max(0, width * height)), 1);
}

bool DemoMapGrid::IsWalkable(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return false;
    }
    const unsigned type = m_types[static_cast<std::size_t>(y * m_width + x)];
    return type != 1 && type != 5;
}

// A diagonal step counts as one, so this is the fewest steps on open ground: (2, 3) to (5, 4) is
// max(3, 1) = 3.
int DemoMapGrid::Distance(DemoCell a, DemoCell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

std::vector<DemoCell> DemoMapGrid::FindPath(DemoCell from, DemoCell to, int limit) const {
    if (from == to || !IsWalkable(to.x, to.y) || !IsWalkable(from.x, from.y) || Distance(from, to) > limit) {
        return {};
    }
    // Breadth first over the cells; a diagonal step may not cut a blocked corner.
    std::vector<int> previous(m_types.size(), -1);
    std::vector<int> steps(m_types.size(), -1);
    const int start = from.y * m_width + from.x;
    const int goal = to.y * m_width + to.x;
    std::deque<int> open{start};
    steps[static_cast<std::size_t>(start)] = 0;
    while (!open.empty() && steps[static_cast<std::size_t>(goal)] < 0) {
        const int at = open.front();
        open.pop_front();
        const int x = at % m_width;
        const int y = at / m_width;
        // A cell already at the limit is not extended, so no path grows longer than that.
        if (steps[static_cast<std::size_t>(at)] >= limit) {
            continue;
        }
        for (const auto& step : kSteps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            // For a straight step these tests fall on the cell itself and its target; only a
            // diagonal one also tests the two cells beside it.
            if (!IsWalkable(nx, ny) || !IsWalkable(x, ny) || !IsWalkable(nx, y)) {
                continue;
            }
            const int next = ny * m_width + nx;
            if (steps[static_cast<std::size_t>(next)] >= 0) {
                continue;
            }
            steps[static_cast<std::size_t>(next)] = steps[static_cast<std::size_t>(at)] + 1;
            previous[static_cast<std::size_t>(next)] = at;
            open.push_back(next);
        }
    }
    if (steps[static_cast<std::size_t>(goal)] < 0) {
        return {};
    }
    std::vector<DemoCell> path;
    // The way is followed back from the goal, so it is reversed below; the start cell is left out
    // and the goal is included.
    for (int at = goal; at != start; at = previous[static_cast<std::size_t>(at)]) {
        path.push_back(DemoCell{at % m_width, at / m_width});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace demo
