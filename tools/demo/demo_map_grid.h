// The demo map's walkable cells and the paths between them, as the map server sees them.
#pragma once

#include <vector>

namespace demo {

struct DemoCell {
    int x = 0;
    int y = 0;
    bool operator==(const DemoCell&) const = default;
};

class DemoMapGrid {
public:
    // The demo map's attribute grid.
    DemoMapGrid();
    // A grid of the given size and cell types, row by row (types 1 and 5 are not walkable).
    DemoMapGrid(int width, int height, std::vector<unsigned> types);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsWalkable(int x, int y) const;
    // The cells from `from` (not included) to `to`, in 8 directions; empty when `to` cannot
    // be reached within `limit` steps or is `from`.
    std::vector<DemoCell> FindPath(DemoCell from, DemoCell to, int limit) const;

    // The larger of the two distances along the axes.
    static int Distance(DemoCell a, DemoCell b);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned> m_types;
};

} // namespace demo
