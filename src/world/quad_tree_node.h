// One node of the world's visibility quadtree: five levels below the root, the
// children splitting the node's box in x and z.
#pragma once

#include <vector>

class C3dModel;
class CByteReader;

class CQuadTreeNode {
public:
    // The depth of the leaves; the tree always has all 1,365 nodes.
    static constexpr int kLeafDepth = 5;
    // Bytes of one stored node: max, min, half extents and centre (12 floats).
    static constexpr int kStoredNodeSize = 48;
    static constexpr int kNodeCount = 1365;

    CQuadTreeNode() = default;
    ~CQuadTreeNode() { Free(); }
    CQuadTreeNode(const CQuadTreeNode&) = delete;
    CQuadTreeNode& operator=(const CQuadTreeNode&) = delete;

    // Sets the centre (y 0) and an unbounded y range and, above the leaves, creates
    // four children that split the box at the centre and subdivides them.
    void Subdivide(int depth);
    // Reads this node's max, min, half extents and centre and, above the leaves, its
    // four children in order. False when the data runs out.
    bool Read(CByteReader& file, int depth);
    // Deletes the four subtrees and frees the model list.
    void Free();

    CQuadTreeNode* parent = nullptr;
    // Low x low z, high x low z, low x high z, high x high z; null in a leaf.
    CQuadTreeNode* children[4] = {};
    float boxMin[3] = {};
    float boxMax[3] = {};
    float center[3] = {};
    float halfSize[3] = {};
    int dirty = 0;
    std::vector<C3dModel*> models; // leaves only, not owned
};
