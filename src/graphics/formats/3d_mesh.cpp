/*
 * Computes flat and smoothed normals for a triangle mesh. Compute sorts usable faces into
 * smoothing groups, then shares one per-vertex scratch table between the groups, so a corner is
 * smoothed only with faces of its own group.
 */
#include "graphics/formats/3d_mesh.h"

namespace {

C3dVector Normalized(const C3dVector& v) {
    float length = v.Length();
    // The negated test also turns a NaN length into the zero vector.
    if (!(length > 0.0f)) {
        return {0.0f, 0.0f, 0.0f};
    }
    return {v.x / length, v.y / length, v.z / length};
}

bool IsUsable(const C3dFace& face, std::size_t vertexCount) {
    return face.vertex[0] < vertexCount && face.vertex[1] < vertexCount && face.vertex[2] < vertexCount &&
           face.smoothGroup >= 0 && face.smoothGroup < kSmoothGroupCount;
}

} // namespace

C3dVector FaceNormal(const C3dVector& p0, const C3dVector& p1, const C3dVector& p2) {
    C3dVector a;
    C3dVector b;
    // For (0,0,0), (1,0,0), (0,1,0) the edges are (-1,1,0) and (0,1,0), giving the normal
    // (0,0,-1).
    VecSub(a, p2, p1);
    VecSub(b, p2, p0);
    C3dVector n;
    n.Cross(a, b);
    return Normalized(n);
}

void C3dNormalSet::Compute(const C3dVector* vertices, std::size_t vertexCount, const std::vector<C3dFace>& faces) {
    const C3dVector zero{0.0f, 0.0f, 0.0f};
    faceNormals.assign(faces.size(), zero);
    cornerNormals.assign(faces.size() * 3, zero);
    // An unchanged size needs no clearing, because each group zeroes the entries it touched.
    if (scratch.size() != vertexCount) {
        scratch.assign(vertexCount, zero);
    }
    for (std::vector<int>& group : smoothGroups) {
        group.clear();
    }
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const C3dFace& face = faces[f];
        if (!IsUsable(face, vertexCount)) {
            continue;
        }
        faceNormals[f] = FaceNormal(vertices[face.vertex[0]], vertices[face.vertex[1]], vertices[face.vertex[2]]);
        smoothGroups[face.smoothGroup].push_back(static_cast<int>(f));
    }
    // Per group: sum the normals of the group's faces at each vertex (a face once per
    // vertex), hand the normalised sums to the corners, then clear what was touched.
    for (const std::vector<int>& group : smoothGroups) {
        for (int f : group) {
            const std::uint16_t* v = faces[f].vertex;
            const C3dVector& n = faceNormals[f];
            scratch[v[0]].Add(n);
            // A face that repeats a vertex would otherwise count twice in that vertex's sum.
            if (v[1] != v[0]) {
                scratch[v[1]].Add(n);
            }
            if (v[2] != v[0] && v[2] != v[1]) {
                scratch[v[2]].Add(n);
            }
        }
        for (int f : group) {
            for (int k = 0; k < 3; ++k) {
                cornerNormals[static_cast<std::size_t>(f) * 3 + k] = Normalized(scratch[faces[f].vertex[k]]);
            }
        }
        // Runs after all corners are read, since faces of the group share these sums.
        for (int f : group) {
            for (std::uint16_t v : faces[f].vertex) {
                scratch[v] = zero;
            }
        }
    }
}
