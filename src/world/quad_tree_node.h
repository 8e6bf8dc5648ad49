// One node of the world's visibility quadtree: five levels below the root, the children
// splitting the node's box in x and z. Each leaf knows the placed models that overlap it
// and the ranges of ground cells and attribute cells it covers.
#pragma once

#include <vector>

#include "world/3d_ground.h"

class C3dAttr;
class C3dGround15;
class C3dModel;
class CByteReader;
struct C3dBox;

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

    // Builds the whole tree of a map on this root: the box from the ground's size, the
    // models, the ground and attribute cell ranges, then the heights, or the boxes of the
    // map file's stored tree when it has one.
    void Build(C3dGround15* groundMesh, C3dAttr* grid, const std::vector<C3dModel*>& placed,
               const CQuadTreeNode* stored);

    // Sets the centre (y 0) and an unbounded y range and, above the leaves, creates
    // four children that split the box at the centre and subdivides them.
    void Subdivide(int depth);
    // Reads this node's max, min, half extents and centre and, above the leaves, its
    // four children in order. False when the data runs out.
    bool Read(CByteReader& file, int depth);
    // Deletes the four subtrees and frees the model list.
    void Free();

    // Enters the model into every leaf below this node (at `depth`) that its oriented box
    // overlaps in x and z, and widens those leaves' heights to the model's world box.
    void InsertModel(C3dModel* model, int depth);
    // Takes the model out of every leaf below the node and marks the paths from those
    // leaves to the root dirty.
    void RemoveModel(C3dModel* model, int depth);
    // The leaf holding the point; this node must be the root.
    CQuadTreeNode* FindLeaf(float x, float z);
    // The ground and its cell rectangle for this node and every node below.
    void SetGroundRange(C3dGround15* groundMesh, int depth);
    void SetAttrRange(C3dAttr* grid, int depth);
    // Copies the boxes of the stored tree node by node and clears the dirty flags.
    void CopyBounds(const CQuadTreeNode* stored, int depth);
    // Recomputes the y ranges of the dirty leaves below this node from the ground, the
    // attribute grid and the models, and widens their ancestors.
    void ComputeHeights(int depth);

    CQuadTreeNode* parent = nullptr;
    // Low x low z, high x low z, low x high z, high x high z; null in a leaf.
    CQuadTreeNode* children[4] = {};
    float boxMin[3] = {};
    float boxMax[3] = {};
    float center[3] = {};
    float halfSize[3] = {};
    int dirty = 0;
    std::vector<C3dModel*> models; // leaves only, not owned
    C3dGround15* ground = nullptr;
    SCellRect groundCells{};
    C3dAttr* attr = nullptr;
    SCellRect attrCells{};

private:
    void MarkDirtyToRoot();
    // Lowers min y and raises max y of this node and every ancestor to the range given
    // and recomputes their centres and half sizes.
    void WidenToRoot(float minY, float maxY);
};

// The separating-axis test of an oriented box against an axis-aligned box (min, max).
bool BoxOverlapsOrientedBox(const C3dBox& box, const float min[3], const float max[3]);
