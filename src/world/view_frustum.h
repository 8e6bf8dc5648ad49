// The camera's view frustum: six planes in the world and the quadtree leaves that lie
// wholly or partly inside them this frame.
#pragma once

#include <vector>

#include "foundation/3d_vector.h"

class C3dMatrix;
class CQuadTreeNode;
struct C3dBox;

class CViewFrustum {
public:
    enum { kOutside = 0, kInside = 1, kCrossing = 2 };
    static constexpr float kNear = 10.0f;
    static constexpr float kFar = 1500.0f;

    // A point p is inside when normal . p + offset > 0.
    struct Plane {
        C3dVector normal;
        float offset;
    };

    // The planes from the projection slopes and the view matrix; with a root, the
    // visible leaves below it.
    void Build(float xSlope, float ySlope, const C3dMatrix& view, CQuadTreeNode* root);
    // Only the planes.
    void BuildPlanes(float xSlope, float ySlope, const C3dMatrix& view);
    // The node's box (centre and half sizes) against the planes.
    int TestBox(const CQuadTreeNode* node) const;
    int TestBox(const C3dVector& center, const float halfSize[3]) const;
    // An oriented box against the planes, its radius taken along its own axes.
    int TestOrientedBox(const C3dBox& box) const;
    void Clear();

    std::vector<CQuadTreeNode*> fullyVisible;
    std::vector<CQuadTreeNode*> partlyVisible;
    Plane planes[6] = {};

private:
    void CollectLeaves(CQuadTreeNode* node, int depth, bool fully);
};
