/*
 * Finds the quadtree leaves the camera can see. BuildPlanes sets up six planes in view space and
 * carries them into the world, and Build then walks down from the root's children, sorting leaves
 * into the two lists. All box tests share Classify and differ only in how they measure the box's
 * reach along a plane normal. The lists grow with each Build until Clear is called.
 */
#include "world/view_frustum.h"

#include <cmath>

#include "foundation/3d_intersect.h"
#include "foundation/3d_matrix.h"
#include "world/quad_tree_node.h"

namespace {

// Classifies a box of radius r whose centre lies at signed distance d from each plane.
template <class RadiusFn>
int Classify(const CViewFrustum::Plane (&planes)[6], const C3dVector& center, RadiusFn radius) {
    bool crossing = false;
    for (const CViewFrustum::Plane& plane : planes) {
        const float d = plane.normal.Dot(center) + plane.offset;
        const float r = radius(plane.normal);
        // With a reach of 5, a distance of 6 is inside, 3 crosses and -5 is outside. A crossing
        // does not end the loop, since a later plane may still rule the box out. The side normals
        // are not unit length, but distance and reach scale alike, so the comparison holds.
        if (d > r) {
            continue;
        }
        if (d <= -r) {
            return CViewFrustum::kOutside;
        }
        crossing = true;
    }
    return crossing ? CViewFrustum::kCrossing : CViewFrustum::kInside;
}

} // namespace

void CViewFrustum::BuildPlanes(float xSlope, float ySlope, const C3dMatrix& view) {
    const Plane viewPlanes[6] = {{{-xSlope, 0.0f, 1.0f}, 0.0f}, {{xSlope, 0.0f, 1.0f}, 0.0f},
                                 {{0.0f, -ySlope, 1.0f}, 0.0f}, {{0.0f, ySlope, 1.0f}, 0.0f},
                                 {{0.0f, 0.0f, 1.0f}, -kNear},  {{0.0f, 0.0f, -1.0f}, kFar}};
    const C3dVector translation{view.m[3][0], view.m[3][1], view.m[3][2]};
    for (int p = 0; p < 6; ++p) {
        const C3dVector& n = viewPlanes[p].normal;
        // A point reaches view space as p * M + t, so n . (p * M + t) equals (M * n) . p + t . n.
        // The view matrix therefore carries the planes into the world without being inverted.
        C3dVector world;
        world.x = view.m[0][0] * n.x + view.m[0][1] * n.y + view.m[0][2] * n.z;
        world.y = view.m[1][0] * n.x + view.m[1][1] * n.y + view.m[1][2] * n.z;
        world.z = view.m[2][0] * n.x + view.m[2][1] * n.y + view.m[2][2] * n.z;
        planes[p] = Plane{world, translation.Dot(n) + viewPlanes[p].offset};
    }
}

void CViewFrustum::Build(float xSlope, float ySlope, const C3dMatrix& view, CQuadTreeNode* root) {
    BuildPlanes(xSlope, ySlope, view);
    if (root == nullptr) {
        return;
    }
    for (CQuadTreeNode* child : root->children) {
        if (child == nullptr) {
            continue;
        }
        const int result = TestBox(child);
        if (result != kOutside) {
            CollectLeaves(child, 1, result == kInside);
        }
    }
}

// Once a node is wholly inside, everything below it is too, so its leaves are collected without
// further tests. Unlike Build, this takes for granted that nodes above leaf depth have all their
// children.
void CViewFrustum::CollectLeaves(CQuadTreeNode* node, int depth, bool fully) {
    if (depth >= CQuadTreeNode::kLeafDepth) {
        (fully ? fullyVisible : partlyVisible).push_back(node);
        return;
    }
    for (CQuadTreeNode* child : node->children) {
        if (fully) {
            CollectLeaves(child, depth + 1, true);
            continue;
        }
        const int result = TestBox(child);
        if (result != kOutside) {
            CollectLeaves(child, depth + 1, result == kInside);
        }
    }
}

int CViewFrustum::TestBox(const CQuadTreeNode* node) const {
    const C3dVector center{node->center[0], node->center[1], node->center[2]};
    return TestBox(center, node->halfSize);
}

int CViewFrustum::TestBox(const C3dVector& center, const float halfSize[3]) const {
    return Classify(planes, center, [halfSize](const C3dVector& n) {
        return std::fabs(n.x * halfSize[0]) + std::fabs(n.y * halfSize[1]) + std::fabs(n.z * halfSize[2]);
    });
}

int CViewFrustum::TestOrientedBox(const C3dBox& box) const {
    return Classify(planes, box.center, [&box](const C3dVector& n) {
        float r = 0.0f;
        for (int i = 0; i < 3; ++i) {
            r += std::fabs(n.Dot(box.axis[i]) * box.halfSize[i]);
        }
        return r;
    });
}

void CViewFrustum::Clear() {
    fullyVisible.clear();
    partlyVisible.clear();
}
