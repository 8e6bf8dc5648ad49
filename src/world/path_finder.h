// A* search over the eight neighbours of a cell of a map's attribute grid. The global
// finder serves the actors and the game mode with a fixed pool of 149 nodes; the
// navigation keeps one with a pool the size of the grid for long routes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/win_types.h"

class C3dAttr;
class CPathInfo;

// One search node.
struct CPathNode {
    int x = 0;
    int y = 0;
    CPathNode* parent = nullptr; // null for the start
    int g = 0;                   // cost from the start
    int f = 0;                   // g + heuristic
    int state = 0;               // 0 new, 1 open, 2 closed
    int dir = 0;                 // direction of the step from the parent
    int heapIndex = -1;          // place in the open list; -1 when not in it
};

class CPathFinder {
public:
    static constexpr int kFixedPoolSize = 150;
    // Nodes one search may take from the fixed pool.
    static constexpr int kFixedPoolLimit = 149;

    explicit CPathFinder(bool gridSized = false);

    void SetAttr(const C3dAttr* grid) { attr = grid; }
    const C3dAttr* GetAttr() const { return attr; }
    void SetUseGridPool(bool on) { useGridPool = on ? 1 : 0; }

    // Empties the node pool in use, the node map and the open list.
    void Reset();

    // Searches from the start cell (with the walker's sub-cell steps) to the goal cell
    // and writes the path with arrival times into `path`. False when start and goal are
    // the same cell (path untouched), when no path exists or when the pool ran out (the
    // path keeps its cells, its index becomes 0).
    bool FindPath(DWORD startTime, int startX, int startY, int startSubX, int startSubY, int goalX, int goalY,
                  int msPerCell, CPathInfo& path);

    // The step between two neighbouring cells: the target is inside the grid and not
    // blocked, and a diagonal step cuts no blocked corner.
    bool IsPassable(int fromX, int fromY, int toX, int toY) const;

    // Nodes handed out by the last search.
    int GetNodeCount() const { return nodeCount; }

private:
    bool PrepareNodeMap();
    CPathNode* AllocNode();
    CPathNode* FindNode(int x, int y) const;
    int Heuristic(int x, int y) const;
    // Offers cell (x, y) through `from`; false when the pool is exhausted.
    bool Relax(CPathNode* from, int x, int y, int cost, int dir);
    void BuildPath(DWORD startTime, const CPathNode* goal, int msPerCell, CPathInfo& path) const;

    void PushOpen(CPathNode* node);
    CPathNode* PopOpen();
    void SiftUp(int hole, CPathNode* node);
    void Place(int index, CPathNode* node);

    const C3dAttr* attr = nullptr;
    int goalX = 0;
    int goalY = 0;
    int nodeCount = 0;
    CPathNode fixedPool[kFixedPoolSize];
    unsigned char useGridPool = 0;
    std::vector<CPathNode> gridPool;
    // The node of each touched cell by cell index (x + y * width); an entry counts only
    // when its stamp is the current search's.
    std::vector<CPathNode*> nodeMap;
    std::vector<std::uint32_t> nodeStamp;
    std::uint32_t searchStamp = 0;
    int mapWidth = 0;
    // A min-heap on f.
    std::vector<CPathNode*> openList;
};

// The path finder of the actors and the game mode.
extern CPathFinder g_pathFinder;
