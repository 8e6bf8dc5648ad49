#include "world/quad_tree_node.h"

#include "platform/io/byte_reader.h"

void CQuadTreeNode::Subdivide(int depth) {
    boxMin[1] = -999999.0f;
    boxMax[1] = 999999.0f;
    center[0] = (boxMin[0] + boxMax[0]) * 0.5f;
    center[1] = 0.0f;
    center[2] = (boxMin[2] + boxMax[2]) * 0.5f;
    if (depth >= kLeafDepth) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        auto* child = new CQuadTreeNode;
        child->parent = this;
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
