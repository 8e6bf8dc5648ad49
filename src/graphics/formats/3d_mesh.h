// The triangle mesh of a model node, its face and texture-vertex records, and the
// normal computation shared by the rigid and the vertex-animated models.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/3d_vector.h"
#include "graphics/device_vertex_buffer.h"

// 24 bytes, the same in the file from version 1.2 on.
struct C3dFace {
    std::uint16_t vertex[3];    // vertex indices of the three corners
    std::uint16_t texVertex[3]; // texture-vertex indices of the three corners
    std::uint16_t textureIndex; // into the node's texture list
    std::uint16_t padding;
    std::int32_t twoSided; // non-zero: drawn whatever its winding on screen
    std::int32_t smoothGroup;
};

// 12 bytes: a colour word (non-zero halves the lit colour) and the coordinates.
struct C3dTexVertex {
    std::uint32_t color;
    float u;
    float v;
};

constexpr int kSmoothGroupCount = 32;

// Face normals, corner normals and the faces of each smoothing group, computed
// from a set of vertices. The scratch table keeps one zeroed vector per vertex.
struct C3dNormalSet {
    std::vector<C3dVector> faceNormals;   // one per face, unit length or zero
    std::vector<C3dVector> cornerNormals; // three per face, in corner order
    std::vector<int> smoothGroups[kSmoothGroupCount];
    std::vector<C3dVector> scratch;

    // Faces whose indices lie outside the vertices or the 32 groups get zero normals.
    void Compute(const C3dVector* vertices, std::size_t vertexCount, const std::vector<C3dFace>& faces);
};

// The normal of the triangle (p0, p1, p2): (p2 - p1) x (p2 - p0) over its length;
// zero for a triangle without area.
C3dVector FaceNormal(const C3dVector& p0, const C3dVector& p1, const C3dVector& p2);

// One node's geometry, ready to draw: vertices in the node's frame, faces sorted by
// texture index, normals computed.
class C3dMesh {
public:
    std::vector<C3dVector> vertices;
    std::vector<C3dFace> faces;
    std::vector<C3dTexVertex> texVertices;
    C3dNormalSet normals;
    // Empty after a load; unlocked and released with the mesh.
    CDeviceVertexBuffer vertexBuffer;

    int GetVertexCount() const { return static_cast<int>(vertices.size()); }
    int GetFaceCount() const { return static_cast<int>(faces.size()); }
    int GetTexVertexCount() const { return static_cast<int>(texVertices.size()); }
    const std::vector<C3dVector>& GetFaceNormals() const { return normals.faceNormals; }
    const std::vector<C3dVector>& GetCornerNormals() const { return normals.cornerNormals; }

    void ComputeNormals() { normals.Compute(vertices.data(), vertices.size(), faces); }
};
