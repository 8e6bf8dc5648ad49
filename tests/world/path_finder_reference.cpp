/*
 * Runs an A* search over the cells of a grid and returns the route with a time for each cell.
 * Nodes come from a pool of set size, are looked up by cell through a map, and wait in a binary
 * heap ordered by f. The search pops the best node and offers it to its neighbours until the goal
 * is popped, the heap is empty or the pool runs out. When the goal is popped, the parent links
 * give the cells and the times are added from the start onwards. Equal f values come out in an
 * order that depends on the pushes, so the order of the neighbours shapes the route.
 */
#include "world/path_finder_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "graphics/formats/3d_attr.h"

namespace worldtest {

namespace {

struct Node {
    int x = 0;
    int y = 0;
    Node* parent = nullptr;
    int g = 0;
    int f = 0;
    // 0 until the first offer, 1 once on the open list, 2 after its neighbours have been offered.
    int state = 0;
    int dir = 0;
};

bool Walkable(const C3dAttr& attr, int x, int y) {
    const C3dAttrCell* cell = attr.GetCell(x, y);
    return cell != nullptr && cell->type != 1 && cell->type != 5;
}

bool Passable(const C3dAttr& attr, int fromX, int fromY, int toX, int toY) {
    if (!Walkable(attr, toX, toY)) {
        return false;
    }
    if (fromX == toX || fromY == toY) {
        return true;
    }
    // A diagonal needs both cells beside it: (1,2) to (0,1) fails if (1,1) or (0,2) is blocked.
    return Walkable(attr, fromX, toY) && Walkable(attr, toX, fromY);
}

// "a before b" when a's f is smaller: the heap's top has the smallest f.
bool Later(const Node* a, const Node* b) { return a->f > b->f; }

float SubCell(int cell, int step) {
    // Steps are sixteenths of a cell. Step 8 in cell 10 gives 10 + 0.5 - 0.5 = 10.0, but in cell 0
    // it gives 0.5.
    return cell > 0 ? float(cell) + float(step) * 0.0625f - 0.5f : float(step) * 0.0625f;
}

class Search {
public:
    Search(const C3dAttr& attr, bool gridPool, int goalX, int goalY)
        : m_attr(attr), m_gridPool(gridPool), m_goalX(goalX), m_goalY(goalY),
          m_pool(gridPool ? std::size_t(attr.GetGridWidth() * attr.GetGridHeight() + 1) : 150) {}

    // A diagonal costs 14 but can lower this by 20, so the estimate can exceed the real cost and
    // the route found need not be the cheapest.
    int H(int x, int y) const { return 10 * (std::abs(x - m_goalX) + std::abs(y - m_goalY)); }

    Node* Alloc() {
        const std::size_t limit = m_gridPool ? m_pool.size() : 149;
        if (std::size_t(m_count) >= limit) {
            return nullptr;
        }
        return &m_pool[std::size_t(m_count++)];
    }

    Node*& Mapped(int x, int y) { return m_map[x + y * m_attr.GetGridWidth()]; }

    // False means only that the pool is used up; an offer that brings no gain still returns true,
    // so the search goes on.
    bool Offer(Node* n, int x, int y, int cost, int dir) {
        const int g = n->g + cost;
        Node*& slot = Mapped(x, y);
        if (slot == nullptr) {
            slot = Alloc();
            if (slot == nullptr) {
                return false;
            }
            slot->x = x;
            slot->y = y;
            slot->state = 0;
        }
        Node* c = slot;
        if (c->state == 0) {
            c->parent = n;
            c->g = g;
            c->f = g + H(x, y);
            c->dir = dir;
            c->state = 1;
            m_open.push_back(c);
            std::push_heap(m_open.begin(), m_open.end(), Later);
            return true;
        }
        if (c->g <= g) {
            return true;
        }
        c->parent = n;
        c->g = g;
        c->f = g + H(x, y);
        c->dir = dir;
        if (c->state == 2) {
            c->state = 1;
            return true;
        }
        for (std::size_t i = 0; i < m_open.size(); ++i) {
            if (m_open[i]->x == x && m_open[i]->y == y) {
                // H is fixed for a cell, so a lower g can only move the node up. Pushing the range
                // that ends at it does just that.
                std::push_heap(m_open.begin(), m_open.begin() + std::ptrdiff_t(i) + 1, Later);
                break;
            }
        }
        return true;
    }

    const C3dAttr& m_attr;
    bool m_gridPool;
    int m_goalX;
    int m_goalY;
    // Must not be resized after construction: the map, the open list and the parent links point
    // into it.
    std::vector<Node> m_pool;
    int m_count = 0;
    std::map<int, Node*> m_map;
    std::vector<Node*> m_open;
};

} // namespace

ReferenceResult ReferenceFindPath(const C3dAttr& attr, bool gridPool, DWORD startTime, int startX, int startY, int subX,
                                  int subY, int goalX, int goalY, int msPerCell) {
    ReferenceResult result;
    // Counts as not found. It also ensures that a found route has at least two cells, which the
    // use of cells[1] below needs.
    if (startX == goalX && startY == goalY) {
        return result;
    }
    Search search(attr, gridPool, goalX, goalY);
    Node* start = search.Alloc();
    start->x = startX;
    start->y = startY;
    start->state = 1;
    start->f = search.H(startX, startY);
    search.Mapped(startX, startY) = start;
    search.m_open.push_back(start);
    // Each row is dx, dy, cost and direction. The diagonals have the odd directions, and the
    // timing below relies on that.
    const int steps[8][4] = {{1, -1, 14, 5}, {1, 0, 10, 6},  {1, 1, 14, 7},   {0, 1, 10, 0},
                             {-1, 1, 14, 1}, {-1, 0, 10, 2}, {-1, -1, 14, 3}, {0, -1, 10, 4}};
    while (!search.m_open.empty()) {
        std::pop_heap(search.m_open.begin(), search.m_open.end(), Later);
        Node* n = search.m_open.back();
        search.m_open.pop_back();
        if (n->x == goalX && n->y == goalY) {
            result.found = true;
            result.startX = SubCell(startX, subX);
            result.startY = SubCell(startY, subY);
            for (Node* p = n; p != nullptr; p = p->parent) {
                result.cells.insert(result.cells.begin(), CPathCell{p->x, p->y, p->dir, 0});
            }
            result.cells[0].time = startTime;
            // The first step is timed from the exact start position: from 9.5 to cell 11 at 150 ms
            // is 150 * 1.5 = 225.
            const float dx = float(result.cells[1].x) - result.startX;
            const float dy = float(result.cells[1].y) - result.startY;
            result.cells[1].time = startTime + DWORD(int(float(msPerCell) * std::sqrt(dx * dx + dy * dy)));
            for (std::size_t i = 2; i < result.cells.size(); ++i) {
                const bool odd = (result.cells[i].dir % 2) != 0;
                result.cells[i].time =
                    result.cells[i - 1].time + (odd ? DWORD(int(float(msPerCell) * 1.414f)) : DWORD(msPerCell));
            }
            result.nodeCount = search.m_count;
            return result;
        }
        for (const auto& step : steps) {
            const int x = n->x + step[0];
            const int y = n->y + step[1];
            if (Passable(attr, n->x, n->y, x, y) && !search.Offer(n, x, y, step[2], step[3])) {
                return result;
            }
        }
        n->state = 2;
    }
    return result;
}

} // namespace worldtest
