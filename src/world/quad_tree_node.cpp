/*
 * Builds and maintains a quadtree over the map, whose boxes let callers skip whole areas. Build
 * fixes the x and z splits first, then files the models in the leaves, assigns the cell ranges,
 * and last takes the boxes from a stored tree or computes the heights leaf by leaf. Later changes
 * travel upwards through the parent links: a leaf marks its ancestors dirty so that
 * ComputeHeights, which enters only dirty children, can find it again. The recursive methods take
 * the depth as an argument, and it must match the node's real level.
 */
#include "world/quad_tree_node.h"

#include <algorithm>
#include <cmath>

#include "foundation/3d_intersect.h"
#include "graphics/formats/3d_attr.h"
#include "platform/io/byte_reader.h"
#include "world/3d_ground15.h"
#include "world/3d_model.h"

namespace {

constexpr float kUnbounded = 999999.0f;
// A gap up to this size still counts as contact, so rounding does not part boxes that touch.
constexpr float kSeparation = 0.000001f;

// floor(v / size) + half, for the attribute grid's cell numbers.
int AttrCell(float v, int size, int half) { return static_cast<int>(std::floor(v / static_cast<float>(size))) + half; }

} // namespace

// Tries 15 axes: three of the world, three of the box and nine cross products. The boxes are apart
// as soon as their centres lie further from each other along one axis than the sum of their
// projected radii.
bool BoxOverlapsOrientedBox(const C3dBox& box, const float min[3], const float max[3]) {
    const C3dVector worldAxes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    float centerA[3];
    float halfA[3];
    for (int i = 0; i < 3; ++i) {
        centerA[i] = (min[i] + max[i]) * 0.5f;
        halfA[i] = max[i] - centerA[i];
    }
    const C3dVector t{box.center.x - centerA[0], box.center.y - centerA[1], box.center.z - centerA[2]};
    auto separates = [&](const C3dVector& l) {
        const float rA = halfA[0] * std::fabs(l.x) + halfA[1] * std::fabs(l.y) + halfA[2] * std::fabs(l.z);
        float rB = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rB += box.halfSize[i] * std::fabs(box.axis[i].Dot(l));
        }
        return std::fabs(t.Dot(l)) - (rA + rB) > kSeparation;
    };
    for (const C3dVector& axis : worldAxes) {
        if (separates(axis)) {
            return false;
        }
    }
    for (const C3dVector& axis : box.axis) {
        if (separates(axis)) {
            return false;
        }
    }
    // Edge against edge. Parallel edges give a zero cross product, for which both sides of the
    // test are 0, so such an axis separates nothing.
    for (const C3dVector& a : worldAxes) {
        for (const C3dVector& b : box.axis) {
            C3dVector l;
            l.Cross(a, b);
            if (separates(l)) {
                return false;
            }
        }
    }
    return true;
}

// Expects a node without children, as Free leaves it, because the child pointers are overwritten.
// halfSize is not set here; WidenToRoot or CopyBounds fills it.
void CQuadTreeNode::Subdivide(int depth) {
    boxMin[1] = -kUnbounded;
    boxMax[1] = kUnbounded;
    center[0] = (boxMin[0] + boxMax[0]) * 0.5f;
    center[1] = 0.0f;
    center[2] = (boxMin[2] + boxMax[2]) * 0.5f;
    if (depth >= kLeafDepth) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        auto* child = new CQuadTreeNode;
        child->parent = this;
        // Bit 0 of the index picks the high x half and bit 1 the high z half; FindLeaf builds its
        // index the same way.
        bool highX = (i & 1) != 0;
        bool highZ = (i & 2) != 0;
        child->boxMin[0] = highX ? center[0] : boxMin[0];
        child->boxMax[0] = highX ? boxMax[0] : center[0];
        child->boxMin[2] = highZ ? center[2] : boxMin[2];
        child->boxMax[2] = highZ ? boxMax[2] : center[2];
        children[i] = child;
        child->Subdivide(depth + 1);
    }
}

// Needs a tree already shaped by Subdivide, since a missing child makes it fail. After a failure
// the nodes read so far keep their new values.
bool CQuadTreeNode::Read(CByteReader& file, int depth) {
    float* fields[4] = {boxMax, boxMin, halfSize, center};
    for (float* field : fields) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!file.F32(field[axis])) {
                return false;
            }
        }
    }
    if (depth >= kLeafDepth) {
        return true;
    }
    for (CQuadTreeNode* child : children) {
        if (child == nullptr || !child->Read(file, depth + 1)) {
            return false;
        }
    }
    return true;
}

void CQuadTreeNode::Free() {
    for (CQuadTreeNode*& child : children) {
        delete child;
        child = nullptr;
    }
    models.clear();
    models.shrink_to_fit();
}

void CQuadTreeNode::Build(C3dGround15* groundMesh, C3dAttr* grid, const std::vector<C3dModel*>& placed,
                          const CQuadTreeNode* stored) {
    Free();
    const float size = groundMesh != nullptr ? groundMesh->cellSize : 0.0f;
    const float halfWidth = groundMesh != nullptr ? static_cast<float>(groundMesh->width) * size * 0.5f : 0.0f;
    const float halfHeight = groundMesh != nullptr ? static_cast<float>(groundMesh->height) * size * 0.5f : 0.0f;
    boxMin[0] = -halfWidth;
    // The edge is pulled in so that it falls within the last cell: with 200 attribute cells of
    // size 5, 499 gives floor(99.8) + 100 = 199, while 500 would give 200.
    boxMax[0] = halfWidth - 1.0f;
    boxMin[2] = -halfHeight;
    boxMax[2] = halfHeight - 1.0f;
    Subdivide(0);
    for (C3dModel* model : placed) {
        InsertModel(model, 0);
    }
    dirty = 1;
    // Both range calls also mark every node dirty, so the height pass below reaches all leaves.
    // They work from the computed boxes and therefore come before CopyBounds replaces those.
    SetGroundRange(groundMesh, 0);
    SetAttrRange(grid, 0);
    if (stored != nullptr) {
        CopyBounds(stored, 0);
        return;
    }
    dirty = 0;
    for (CQuadTreeNode* child : children) {
        if (child->dirty != 0) {
            child->ComputeHeights(1);
        }
    }
}

// A model on a border enters several leaves, and one beside the map enters none. Insert a model
// once: a second call lists it again in the same leaves.
void CQuadTreeNode::InsertModel(C3dModel* model, int depth) {
    if (depth >= kLeafDepth) {
        models.push_back(model);
        MarkDirtyToRoot();
        WidenToRoot(model->boxMin.y, model->boxMax.y);
        return;
    }
    for (CQuadTreeNode* child : children) {
        // Tested over the whole height, so that a model enters the same leaves whether it
        // comes before or after the heights are known.
        const float low[3] = {child->boxMin[0], -kUnbounded, child->boxMin[2]};
        const float high[3] = {child->boxMax[0], kUnbounded, child->boxMax[2]};
        if (BoxOverlapsOrientedBox(model->orientedBox, low, high)) {
            child->InsertModel(model, depth + 1);
        }
    }
}

// Visits every leaf instead of testing boxes, so the model is found even if it has moved since it
// was inserted. The heights stay as they are until ComputeHeights runs.
void CQuadTreeNode::RemoveModel(C3dModel* model, int depth) {
    if (depth >= kLeafDepth) {
        const auto end = std::remove(models.begin(), models.end(), model);
        if (end != models.end()) {
            models.erase(end, models.end());
            MarkDirtyToRoot();
        }
        return;
    }
    for (CQuadTreeNode* child : children) {
        if (child != nullptr) {
            child->RemoveModel(model, depth + 1);
        }
    }
}

CQuadTreeNode* CQuadTreeNode::FindLeaf(float x, float z) {
    CQuadTreeNode* node = this;
    for (int depth = 0; depth < kLeafDepth && node->children[0] != nullptr; ++depth) {
        // A point on the centre line goes to the high side, and one outside the map ends in an
        // edge leaf. With the centre at 0, x = -3 and z = 5 give 0 + 2, child 2.
        const int index = (x < node->center[0] ? 0 : 1) + (z < node->center[2] ? 0 : 2);
        node = node->children[index];
    }
    return node;
}

void CQuadTreeNode::SetGroundRange(C3dGround15* groundMesh, int depth) {
    ground = groundMesh;
    dirty = 1;
    if (groundMesh != nullptr) {
        groundMesh->WorldToCell(boxMin[0], boxMin[2], &groundCells.firstColumn, &groundCells.firstRow);
        groundMesh->WorldToCell(boxMax[0], boxMax[2], &groundCells.lastColumn, &groundCells.lastRow);
    }
    if (depth < kLeafDepth) {
        for (CQuadTreeNode* child : children) {
            child->SetGroundRange(groundMesh, depth + 1);
        }
    }
}

void CQuadTreeNode::SetAttrRange(C3dAttr* grid, int depth) {
    attr = grid;
    dirty = 1;
    if (grid != nullptr) {
        const int size = grid->GetCellSize();
        const int halfW = grid->GetGridWidth() / 2;
        const int halfH = grid->GetGridHeight() / 2;
        // Rounding down rather than towards zero keeps negative coordinates in their own cell:
        // -0.5 with size 5 gives -1, not 0, before the half width is added.
        attrCells.firstColumn = AttrCell(boxMin[0], size, halfW);
        attrCells.firstRow = AttrCell(boxMin[2], size, halfH);
        attrCells.lastColumn = AttrCell(boxMax[0], size, halfW);
        attrCells.lastRow = AttrCell(boxMax[2], size, halfH);
    }
    if (depth < kLeafDepth) {
        for (CQuadTreeNode* child : children) {
            child->SetAttrRange(grid, depth + 1);
        }
    }
}

// Where a stored branch ends early, the nodes below keep their own boxes and dirty flags.
void CQuadTreeNode::CopyBounds(const CQuadTreeNode* stored, int depth) {
    if (stored == nullptr) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        boxMin[i] = stored->boxMin[i];
        boxMax[i] = stored->boxMax[i];
        center[i] = stored->center[i];
        halfSize[i] = stored->halfSize[i];
    }
    dirty = 0;
    if (depth < kLeafDepth) {
        for (int i = 0; i < 4; ++i) {
            children[i]->CopyBounds(stored->children[i], depth + 1);
        }
    }
}

void CQuadTreeNode::ComputeHeights(int depth) {
    dirty = 0;
    if (depth < kLeafDepth) {
        for (CQuadTreeNode* child : children) {
            if (child->dirty != 0) {
                child->ComputeHeights(depth + 1);
            }
        }
        return;
    }
    float groundLow = 0.0f;
    float groundHigh = 0.0f;
    if (ground != nullptr) {
        ground->GetRectHeightRange(&groundCells, groundLow, groundHigh);
    }
    // Starts as an inverted range, so without an attribute grid it drops out of the min and max
    // below.
    float attrLow = kUnbounded;
    float attrHigh = -kUnbounded;
    if (attr != nullptr) {
        attr->GetHeightRange(attrCells.firstColumn, attrCells.firstRow, attrCells.lastColumn, attrCells.lastRow,
                             attrLow, attrHigh);
    }
    // Assigned rather than merged, so a leaf's range can shrink here, whereas WidenToRoot can only
    // widen its ancestors.
    boxMin[1] = std::min(groundLow, attrLow);
    boxMax[1] = std::max(groundHigh, attrHigh);
    for (const C3dModel* model : models) {
        boxMin[1] = std::min(boxMin[1], model->boxMin.y);
        boxMax[1] = std::max(boxMax[1], model->boxMax.y);
    }
    // The walk starts at the leaf itself, which brings its centre and half size in line with the
    // new y range.
    WidenToRoot(boxMin[1], boxMax[1]);
}

void CQuadTreeNode::MarkDirtyToRoot() {
    for (CQuadTreeNode* node = this; node != nullptr; node = node->parent) {
        node->dirty = 1;
    }
}

void CQuadTreeNode::WidenToRoot(float minY, float maxY) {
    for (CQuadTreeNode* node = this; node != nullptr; node = node->parent) {
        node->boxMin[1] = std::min(node->boxMin[1], minY);
        node->boxMax[1] = std::max(node->boxMax[1], maxY);
        for (int i = 0; i < 3; ++i) {
            node->center[i] = (node->boxMin[i] + node->boxMax[i]) * 0.5f;
            node->halfSize[i] = node->boxMax[i] - node->center[i];
        }
    }
}
