// A ray shot through the visibility quadtree: the leaves whose boxes it passes, for the
// mouse's cell under the cursor and the occluders between the camera and the player.
#pragma once

#include <vector>

#include "foundation/3d_vector.h"

class CQuadTreeNode;

class CQuadTreeRay {
public:
    static constexpr float kMaxDistance = 999999.0f;

    // Stores the ray and collects the leaves it hits, depth first, children 1 to 4.
    void Collect(const C3dVector& rayOrigin, const C3dVector& rayDirection, CQuadTreeNode* root);
    // The slab test against an axis-aligned box. An axis the ray runs along counts as hit
    // when the box's centre lies within 70 % of its half extent of the ray.
    bool HitsBox(const float min[3], const float max[3]) const;

    std::vector<CQuadTreeNode*> leaves;
    C3dVector origin{0.0f, 0.0f, 0.0f};
    C3dVector direction{0.0f, 0.0f, 0.0f}; // not necessarily of length 1
    float maxDistance = kMaxDistance;

private:
    void Descend(CQuadTreeNode* node, int depth);
};
