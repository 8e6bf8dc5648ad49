/*
 * Finds the quadtree leaves a ray passes by testing boxes from the root's children downwards and
 * dropping a whole branch when its box is missed. Collect stores the ray first because HitsBox
 * reads it from the members. The collected leaves are borrowed pointers, valid until the tree
 * frees its nodes.
 */
#include "world/quad_tree_ray.h"

#include <algorithm>
#include <cmath>

#include "world/quad_tree_node.h"

namespace {

constexpr float kParallel = 0.00001f;
// Share of the half extent within which a ray parallel to a slab still counts as inside.
constexpr float kParallelReach = 0.7f;

} // namespace

void CQuadTreeRay::Collect(const C3dVector& rayOrigin, const C3dVector& rayDirection, CQuadTreeNode* root) {
    origin = rayOrigin;
    direction = rayDirection;
    maxDistance = kMaxDistance;
    leaves.clear();
    if (root == nullptr) {
        return;
    }
    for (CQuadTreeNode* child : root->children) {
        if (child != nullptr && HitsBox(child->boxMin, child->boxMax)) {
            Descend(child, 1);
        }
    }
}

void CQuadTreeRay::Descend(CQuadTreeNode* node, int depth) {
    if (depth >= CQuadTreeNode::kLeafDepth) {
        leaves.push_back(node);
        return;
    }
    for (CQuadTreeNode* child : node->children) {
        if (child != nullptr && HitsBox(child->boxMin, child->boxMax)) {
            Descend(child, depth + 1);
        }
    }
}

// Intersects, axis by axis, the ranges of t in which the ray is between the box's faces. For faces
// at 10 and 20, an origin at 0 and a direction of 2, the range is 5 to 10, so t counts in lengths
// of the direction vector.
bool CQuadTreeRay::HitsBox(const float min[3], const float max[3]) const {
    float tMin = -kMaxDistance;
    float tMax = kMaxDistance;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    for (int i = 0; i < 3; ++i) {
        const float c = (min[i] + max[i]) / 2.0f;
        const float h = max[i] - c;
        const float e = c - o[i];
        if (std::fabs(d[i]) > kParallel) {
            const float t1 = (e + h) / d[i];
            const float t2 = (e - h) / d[i];
            tMin = std::max(tMin, std::min(t1, t2));
            tMax = std::min(tMax, std::max(t1, t2));
            // A negative tMax means that the box lies behind the origin.
            if (tMin > tMax || tMax < 0.0f) {
                return false;
            }
        } else if (e < -kParallelReach * h || e > kParallelReach * h) {
            return false;
        }
    }
    // With the origin inside the box tMin is not positive, so the exit distance is compared
    // instead.
    return tMin > 0.0f ? tMin <= maxDistance : tMax <= maxDistance;
}
