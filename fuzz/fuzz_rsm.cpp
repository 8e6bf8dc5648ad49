// The model reader on any input, with every node, mesh and normal touched.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/3d_model_res.h"

// Loads the input as a model and, if it is accepted, walks its nodes, faces and parent links,
// adding what it reads to a sum handed to Keep.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    C3dModelRes model;
    if (!model.Load(fuzzsupport::WriteInput("fuzz.rsm", data, size))) {
        return 0;
    }
    float sum = 0.0f;
    for (const auto& node : model.GetNodes()) {
        const C3dMesh& mesh = *node->mesh;
        for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
            const C3dFace& face = mesh.faces[f];
            for (int k = 0; k < 3; ++k) {
                // The face's indexes are used unchecked, so an accepted model must hold only
                // indexes in range.
                sum += mesh.vertices[face.vertex[k]].x + mesh.texVertices[face.texVertex[k]].u;
                // Three corner normals per face: face 2, corner 1 is entry 7.
                sum += mesh.GetCornerNormals()[f * 3 + k].y;
            }
            sum += mesh.GetFaceNormals()[f].z;
            sum += node->GetTextureCount() > face.textureIndex ? 1.0f : -1.0f;
        }
        if (node->parent != nullptr) {
            // Another node may share the parent's name, so a mismatch adds 0 and is no failure.
            sum += model.FindNode(node->parentName) == node->parent ? 1.0f : 0.0f;
        }
        for (const C3dModelResNode* child : node->children) {
            sum += child->parent == node.get() ? 1.0f : 0.0f;
        }
    }
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
