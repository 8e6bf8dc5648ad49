/*
 * Finds a walkable route between two ground cells with an A* search and turns it into timed steps.
 * FindPath drops the last search, maps the start node, then repeatedly takes the open node with
 * the lowest f and has Relax offer its neighbours, until the goal comes out; BuildPath follows the
 * parent links back. nodeMap finds a cell's node, openList is a binary heap of the same nodes, and
 * both point into the pool, so the pool must not move during a search. Reset and PrepareNodeMap
 * have to run before the first AllocNode.
 */
#include "world/path_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/formats/3d_attr.h"
#include "graphics/formats/format_utils.h"
#include "world/path_info.h"

CPathFinder g_pathFinder;

namespace {

// A straight step costs 10 and a diagonal one 14, about 10 times the square root of 2. Diagonals
// have odd dir values, which BuildPath relies on to time them.
struct Step {
    int dx;
    int dy;
    int cost;
    int dir;
};

// The order in which a node offers its neighbours.
constexpr Step kSteps[8] = {
    {+1, -1, 14, 5}, {+1, 0, 10, 6}, {+1, +1, 14, 7}, {0, +1, 10, 0},
    {-1, +1, 14, 1}, {-1, 0, 10, 2}, {-1, -1, 14, 3}, {0, -1, 10, 4},
};

} // namespace

CPathFinder::CPathFinder(bool gridSized) : useGridPool(gridSized ? 1 : 0) {}

void CPathFinder::Reset() {
    nodeCount = 0;
    openList.clear();
    // A new stamp forgets every mapped node at once.
    if (++searchStamp == 0) {
        // Fresh map entries carry stamp 0, so when the counter wraps the current stamp must skip
        // 0, or unused entries would pass for mapped nodes.
        std::fill(nodeStamp.begin(), nodeStamp.end(), 0u);
        searchStamp = 1;
    }
}

bool CPathFinder::IsPassable(int fromX, int fromY, int toX, int toY) const {
    if (attr == nullptr || !attr->IsOpenCell(toX, toY)) {
        return false;
    }
    if (fromX == toX || fromY == toY) {
        return true;
    }
    // A diagonal step may not cut a corner: from (5, 5) to (6, 6) both (5, 6) and (6, 5) must be
    // open.
    return attr->IsOpenCell(fromX, toY) && attr->IsOpenCell(toX, fromY);
}

bool CPathFinder::FindPath(DWORD startTime, int startX, int startY, int startSubX, int startSubY, int goalCellX,
                           int goalCellY, int msPerCell, CPathInfo& path) {
    goalX = goalCellX;
    goalY = goalCellY;
    if (startX == goalX && startY == goalY) {
        return false;
    }
    path.SetIndex(0);
    Reset();
    // The node map is indexed by cell, so a start outside the grid has no place in it;
    // a goal that is blocked or outside is never entered, so no search can reach it.
    if (attr == nullptr || attr->GetCell(startX, startY) == nullptr || !attr->IsOpenCell(goalX, goalY) ||
        !PrepareNodeMap()) {
        return false;
    }
    CPathNode* start = AllocNode();
    if (start == nullptr) {
        return false;
    }
    start->x = startX;
    start->y = startY;
    start->state = 1;
    start->g = 0;
    start->f = Heuristic(startX, startY);
    const std::size_t key = static_cast<std::size_t>(startX) + static_cast<std::size_t>(startY) * mapWidth;
    // With the start mapped at cost 0, a neighbour looking back finds it and cannot give it a
    // parent, so the parent chain ends here.
    nodeMap[key] = start;
    nodeStamp[key] = searchStamp;
    PushOpen(start);

    while (!openList.empty()) {
        CPathNode* node = PopOpen();
        if (node->x == goalX && node->y == goalY) {
            path.SetStartX(SubCellToPos(startX, startSubX));
            path.SetStartY(SubCellToPos(startY, startSubY));
            BuildPath(startTime, node, msPerCell, path);
            return true;
        }
        for (const Step& step : kSteps) {
            const int x = node->x + step.dx;
            const int y = node->y + step.dy;
            // Relax fails only when the node pool has run out, which ends the whole search.
            if (IsPassable(node->x, node->y, x, y) && !Relax(node, x, y, step.cost, step.dir)) {
                return false;
            }
        }
        node->state = 2;
    }
    return false;
}

bool CPathFinder::PrepareNodeMap() {
    const std::size_t cells =
        static_cast<std::size_t>(attr->GetGridWidth()) * static_cast<std::size_t>(attr->GetGridHeight());
    // Only a changed cell count needs new arrays; otherwise the new stamp already voids the old
    // entries, even if the width differs.
    if (nodeMap.size() != cells) {
        nodeMap.assign(cells, nullptr);
        nodeStamp.assign(cells, 0u);
    }
    mapWidth = attr->GetGridWidth();
    return cells > 0;
}

CPathNode* CPathFinder::AllocNode() {
    CPathNode* node = nullptr;
    if (useGridPool != 0) {
        if (nodeCount == 0) {
            // The pool is resized only before the first node is handed out, since later the map,
            // the heap and the parent links hold pointers into it. Relax makes at most one node
            // per cell, so a pool of this size is enough.
            const std::size_t size = nodeMap.size() + 1;
            if (gridPool.size() != size) {
                gridPool.assign(size, CPathNode{});
            }
        }
        if (static_cast<std::size_t>(nodeCount) >= gridPool.size()) {
            return nullptr;
        }
        node = &gridPool[static_cast<std::size_t>(nodeCount)];
    } else {
        if (nodeCount >= kFixedPoolLimit) {
            return nullptr;
        }
        node = &fixedPool[nodeCount];
    }
    ++nodeCount;
    *node = CPathNode{};
    return node;
}

CPathNode* CPathFinder::FindNode(int x, int y) const {
    const std::size_t key = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * mapWidth;
    return nodeStamp[key] == searchStamp ? nodeMap[key] : nullptr;
}

// Scaled to the straight cost of 10. A goal three cells across and four down gives 70, while three
// diagonals and one straight step cost 52, so the estimate can exceed the real cost and the route
// found need not be the cheapest.
int CPathFinder::Heuristic(int x, int y) const { return 10 * (std::abs(x - goalX) + std::abs(y - goalY)); }

bool CPathFinder::Relax(CPathNode* from, int x, int y, int cost, int dir) {
    const int g = from->g + cost;
    CPathNode* node = FindNode(x, y);
    if (node == nullptr) {
        node = AllocNode();
        if (node == nullptr) {
            return false;
        }
        node->x = x;
        node->y = y;
        const std::size_t key = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * mapWidth;
        nodeMap[key] = node;
        nodeStamp[key] = searchStamp;
    }
    if (node->state == 0) {
        node->parent = from;
        node->g = g;
        node->f = g + Heuristic(x, y);
        node->dir = dir;
        node->state = 1;
        PushOpen(node);
        return true;
    }
    // On equal cost the route found first stays.
    if (node->g <= g) {
        return true;
    }
    node->parent = from;
    node->g = g;
    node->f = g + Heuristic(x, y);
    node->dir = dir;
    if (node->state == 1) {
        // Index 0 is already at the top, and -1 marks a node that has left the heap but was set
        // back to state 1 below; neither may be sifted.
        if (node->heapIndex > 0) {
            SiftUp(node->heapIndex, node);
        }
    } else {
        // A closed node takes the better cost but is not expanded again.
        node->state = 1;
    }
    return true;
}

void CPathFinder::BuildPath(DWORD startTime, const CPathNode* goal, int msPerCell, CPathInfo& path) const {
    std::size_t count = 0;
    for (const CPathNode* node = goal; node != nullptr; node = node->parent) {
        ++count;
    }
    std::vector<CPathCell>& cells = path.GetCells();
    cells.resize(count);
    std::size_t i = count;
    for (const CPathNode* node = goal; node != nullptr; node = node->parent) {
        --i;
        cells[i].x = node->x;
        cells[i].y = node->y;
        cells[i].dir = node->dir;
    }
    const float ms = static_cast<float>(msPerCell);
    cells[0].time = startTime;
    if (count >= 2) {
        // The first step runs from the walker's exact position.
        const float dx = static_cast<float>(cells[1].x) - path.GetStartX();
        const float dy = static_cast<float>(cells[1].y) - path.GetStartY();
        cells[1].time = startTime + static_cast<DWORD>(TruncToInt(ms * std::sqrt(dx * dx + dy * dy)));
    }
    const DWORD diagonal = static_cast<DWORD>(TruncToInt(ms * 1.414f));
    for (std::size_t k = 2; k < count; ++k) {
        // An even dir is a straight step. At 150 ms per cell a straight step adds 150 and a
        // diagonal one 212.
        cells[k].time = cells[k - 1].time + ((cells[k].dir & 1) == 0 ? static_cast<DWORD>(msPerCell) : diagonal);
    }
}

void CPathFinder::Place(int index, CPathNode* node) {
    openList[static_cast<std::size_t>(index)] = node;
    // Relax starts sifting from heapIndex, so it has to change together with the slot.
    node->heapIndex = index;
}

void CPathFinder::SiftUp(int hole, CPathNode* node) {
    while (hole > 0) {
        const int parent = (hole - 1) / 2;
        CPathNode* above = openList[static_cast<std::size_t>(parent)];
        if (!(above->f > node->f)) {
            break;
        }
        Place(hole, above);
        hole = parent;
    }
    Place(hole, node);
}

void CPathFinder::PushOpen(CPathNode* node) {
    openList.push_back(node);
    SiftUp(static_cast<int>(openList.size()) - 1, node);
}

// The standard heap pop: the hole left by the root sinks to the bottom along the child
// with the smaller f (the right one on a tie), then the last node rises from there.
CPathNode* CPathFinder::PopOpen() {
    CPathNode* top = openList.front();
    CPathNode* last = openList.back();
    openList.pop_back();
    top->heapIndex = -1;
    if (openList.empty()) {
        return top;
    }
    const int length = static_cast<int>(openList.size());
    int hole = 0;
    int child = 0;
    while (child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (openList[static_cast<std::size_t>(child)]->f > openList[static_cast<std::size_t>(child) - 1]->f) {
            --child;
        }
        Place(hole, openList[static_cast<std::size_t>(child)]);
        hole = child;
    }
    // With an even number left, the last parent has only a left child, which the loop above does
    // not handle. With 4 left and the hole at slot 1, the node in slot 3 moves up and the hole
    // becomes 3.
    if ((length & 1) == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1);
        Place(hole, openList[static_cast<std::size_t>(child) - 1]);
        hole = child - 1;
    }
    SiftUp(hole, last);
    return top;
}
