// Meshes: vertex and index copies, bindings to a skeleton, CPU deformation, and the
// material textures.
#include <cmath>
#include <cstring>

#include "platform/granny/granny_objects.h"

// Gives callers access to decoded meshes and textures and moves weighted vertices on the CPU. A
// mesh binding maps the mesh's bone slots to bones of a skeleton by name; its index list, together
// with a matrix buffer, feeds GrannyDeformVertices, which blends up to four matrices per vertex.
// The copy functions write into buffers the caller provides and must size correctly. Vertex types
// are compared by address, so these three objects must be used themselves, not copies of them.
const granny_vertex_type GrannyPNT332VertexType = {0, 32, false, true};
// 40 bytes: position 12, weights 4, bone indices 4, normal 12, UV 8. The decoder relies on this
// stride when it checks the section size.
const granny_vertex_type GrannyPWNT3432VertexType = {1, 40, true, true};
// 20 bytes: position, weights and bone indices, without normal or UV.
const granny_vertex_type GrannyPW34VertexType = {2, 20, true, false};

// Gives the byte position of red, green, blue and alpha within a pixel. A layout with positions 2,
// 1, 0, 3 would swap red and blue.
const granny_pixel_layout GrannyRGBA8888PixelFormat = {4, {0, 1, 2, 3}};

namespace {

void ToPNT332(const granny_pnt332_vertex& v, granny_pnt332_vertex& out) { out = v; }

void ToPNT332(const granny_pwnt3432_vertex& v, granny_pnt332_vertex& out) {
    std::memcpy(out.Position, v.Position, sizeof(out.Position));
    std::memcpy(out.Normal, v.Normal, sizeof(out.Normal));
    std::memcpy(out.UV, v.UV, sizeof(out.UV));
}

void ToPNT332(const granny_pw34_vertex& v, granny_pnt332_vertex& out) {
    // Normal and UV don't exist in this type, so they come out as zeros rather than leftovers from
    // the destination.
    out = {};
    std::memcpy(out.Position, v.Position, sizeof(out.Position));
}

template <class V> void CopyAll(const std::vector<V>& source, granny_pnt332_vertex* destination) {
    // The overload of ToPNT332 is picked by the source's vertex type. The destination needs room
    // for as many vertices as the source has.
    for (std::size_t i = 0; i < source.size(); ++i) {
        ToPNT332(source[i], destination[i]);
    }
}

// The weighted sum of the vertex's bone matrices.
void BlendMatrix(const std::uint8_t* weights, const std::uint8_t* bones, const int* matrixIndices,
                 const float* matrices, float* out) {
    std::memset(out, 0, 16 * sizeof(float));
    for (int i = 0; i < 4; ++i) {
        // Unused slots are skipped, so their matrices are never looked up.
        if (weights[i] == 0) {
            continue;
        }
        // The weights of a decoded vertex add up to 255, so these fractions add up to 1: 128 and
        // 127 become about 0.502 and 0.498.
        const float w = static_cast<float>(weights[i]) / 255.0f;
        // Two lookups: the vertex names a bone slot of the mesh, and the slot names a matrix. If
        // slot 2 holds 7, the matrix starts at float 112.
        const float* m = matrices + static_cast<std::size_t>(matrixIndices[bones[i]]) * 16;
        for (int k = 0; k < 16; ++k) {
            out[k] += w * m[k];
        }
    }
}

void TransformPoint(const float* p, const float* m, float* out) {
    for (int c = 0; c < 3; ++c) {
        // The point is a row vector, so the translation is in elements 12 to 14. Input and output
        // must not overlap, because out[0] is written before p[0] is read for the next component.
        out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
    }
}

void TransformNormal(const float* n, const float* m, float* out) {
    for (int c = 0; c < 3; ++c) {
        // Leaves out elements 12 to 14, as moving a bone must not change a direction.
        out[c] = n[0] * m[c] + n[1] * m[4 + c] + n[2] * m[8 + c];
    }
    const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    // Bone scale and blending change the length, so it is brought back to 1. A nearly zero vector
    // is left as it is to avoid dividing by zero.
    if (length > 1e-12f) {
        for (int c = 0; c < 3; ++c) {
            out[c] /= length;
        }
    }
}

} // namespace

// Null gives false too, so false alone doesn't mean the mesh is weighted.
bool GrannyMeshIsRigid(const granny_mesh* mesh) { return mesh != nullptr && !mesh->VertexType->Weighted; }

int GrannyGetMeshVertexCount(const granny_mesh* mesh) { return mesh != nullptr ? mesh->VertexCount : 0; }

const granny_vertex_type* GrannyGetMeshVertexType(const granny_mesh* mesh) {
    return mesh != nullptr ? mesh->VertexType : nullptr;
}

const void* GrannyGetMeshVertices(const granny_mesh* mesh) {
    if (mesh == nullptr) {
        return nullptr;
    }
    // The decoder fills at most one of the three arrays, so the first one with data is the mesh's
    // own. The layout behind the pointer is the one GrannyGetMeshVertexType reports. Null comes
    // back once the vertex section has been freed, even though the vertex count stays.
    if (!mesh->RigidVertices.empty()) {
        return mesh->RigidVertices.data();
    }
    if (!mesh->WeightedVertices.empty()) {
        return mesh->WeightedVertices.data();
    }
    return mesh->WeightedPositions.empty() ? nullptr : mesh->WeightedPositions.data();
}

void GrannyCopyMeshVertices(const granny_mesh* mesh, const granny_vertex_type* vertexType, void* destination) {
    // Only this one output type is supported; with another, the destination is left untouched and
    // nothing reports it.
    if (mesh == nullptr || vertexType != &GrannyPNT332VertexType || destination == nullptr) {
        return;
    }
    auto* out = static_cast<granny_pnt332_vertex*>(destination);
    // All three can start at the same place because at most one has vertices. The destination
    // needs 32 bytes per vertex.
    CopyAll(mesh->RigidVertices, out);
    CopyAll(mesh->WeightedVertices, out);
    CopyAll(mesh->WeightedPositions, out);
}

int GrannyGetMeshIndexCount(const granny_mesh* mesh) { return mesh != nullptr ? mesh->IndexCount : 0; }

void GrannyCopyMeshIndices(const granny_mesh* mesh, int bytesPerIndex, void* destination) {
    if (mesh == nullptr || destination == nullptr) {
        return;
    }
    // Index sizes other than 2 and 4 write nothing.
    if (bytesPerIndex == 2) {
        auto* out = static_cast<std::uint16_t*>(destination);
        for (std::size_t i = 0; i < mesh->Indices.size(); ++i) {
            out[i] = static_cast<std::uint16_t>(mesh->Indices[i]); // meshes have at most 65,536 vertices
        }
    } else if (bytesPerIndex == 4) {
        std::memcpy(destination, mesh->Indices.data(), mesh->Indices.size() * sizeof(std::uint32_t));
    }
}

int GrannyGetMeshTriangleGroupCount(const granny_mesh* mesh) {
    return mesh != nullptr ? static_cast<int>(mesh->TriangleGroups.size()) : 0;
}

const granny_tri_material_group* GrannyGetMeshTriangleGroups(const granny_mesh* mesh) {
    // Asking for the count also covers a null mesh, so the pointer is only followed when there are
    // groups.
    return GrannyGetMeshTriangleGroupCount(mesh) > 0 ? mesh->TriangleGroups.data() : nullptr;
}

granny_mesh_binding* GrannyNewMeshBinding(const granny_mesh* mesh, const granny_skeleton* fromSkeleton,
                                          const granny_skeleton* toSkeleton) {
    (void)fromSkeleton; // bones are found by name, so the source skeleton adds nothing
    if (mesh == nullptr || toSkeleton == nullptr) {
        return nullptr;
    }
    // Names without a match fall back to bone 0, which has to exist. A mesh without bone bindings
    // can bind to any skeleton and gets an empty list.
    if (!mesh->BoneBindings.empty() && toSkeleton->Bones.empty()) {
        return nullptr;
    }
    auto* binding = new granny_mesh_binding;
    binding->ToBoneIndices.reserve(mesh->BoneBindings.size());
    for (const granny_bone_binding& bone : mesh->BoneBindings) {
        // A name the skeleton doesn't have stays at 0, so those vertices follow the first bone. If
        // several bones share a name, the lowest index wins.
        int found = 0;
        for (std::size_t b = 0; b < toSkeleton->Bones.size(); ++b) {
            if (toSkeleton->Bones[b].Name == bone.BoneName) {
                found = static_cast<int>(b);
                break;
            }
        }
        // One entry per bone slot, in the mesh's order and even without a match. Vertices store
        // slot numbers, so a skipped entry would shift all later slots.
        binding->ToBoneIndices.push_back(found);
    }
    return binding;
}

void GrannyFreeMeshBinding(granny_mesh_binding* binding) { delete binding; }

int GrannyGetMeshBindingBoneCount(const granny_mesh_binding* binding) {
    return binding != nullptr ? static_cast<int>(binding->ToBoneIndices.size()) : 0;
}

const int* GrannyGetMeshBindingToBoneIndices(const granny_mesh_binding* binding) {
    // The list belongs to the binding and ends with it. It can be passed as matrixIndices to
    // GrannyDeformVertices when the matrix buffer is in the skeleton's bone order.
    return GrannyGetMeshBindingBoneCount(binding) > 0 ? binding->ToBoneIndices.data() : nullptr;
}

granny_mesh_deformer* GrannyNewMeshDeformer(const granny_vertex_type* sourceType,
                                            const granny_vertex_type* destinationType, int deformationType) {
    // Sources without normals and UVs are turned down because GrannyDeformVertices reads its input
    // as 40-byte vertices that have both. Null is the only sign of a refused combination, and
    // deforming with a null deformer does nothing.
    if (sourceType == nullptr || !sourceType->Weighted || !sourceType->HasNormalAndUV ||
        destinationType != &GrannyPNT332VertexType || deformationType < GrannyDeformPosition ||
        deformationType > GrannyDeformPositionNormalTangent) {
        return nullptr;
    }
    auto* deformer = new granny_mesh_deformer;
    deformer->SourceType = sourceType;
    deformer->DeformationType = deformationType;
    return deformer;
}

void GrannyFreeMeshDeformer(granny_mesh_deformer* deformer) { delete deformer; }

void GrannyDeformVertices(const granny_mesh_deformer* deformer, const int* matrixIndices, const float* matrixBuffer4x4,
                          int vertexCount, const void* sourceVertices, void* destinationVertices) {
    if (deformer == nullptr || matrixIndices == nullptr || matrixBuffer4x4 == nullptr || sourceVertices == nullptr ||
        destinationVertices == nullptr) {
        return;
    }
    // The buffers carry no sizes, so the caller must supply vertexCount vertices in both, an index
    // for each bone slot used, and 16 floats for each matrix named.
    const auto* source = static_cast<const granny_pwnt3432_vertex*>(sourceVertices);
    auto* out = static_cast<granny_pnt332_vertex*>(destinationVertices);
    // Every deformation type other than position alone is handled the same way; the output format
    // has no tangents.
    const bool normals = deformer->DeformationType != GrannyDeformPosition;
    float m[16];
    for (int i = 0; i < vertexCount; ++i) {
        const granny_pwnt3432_vertex& v = source[i];
        BlendMatrix(v.BoneWeights, v.BoneIndices, matrixIndices, matrixBuffer4x4, m);
        TransformPoint(v.Position, m, out[i].Position);
        if (normals) {
            TransformNormal(v.Normal, m, out[i].Normal);
        } else {
            // The normal is copied as it is in the source pose, so the output is complete in
            // either case.
            std::memcpy(out[i].Normal, v.Normal, sizeof(v.Normal));
        }
        std::memcpy(out[i].UV, v.UV, sizeof(v.UV));
    }
}

granny_texture* GrannyGetMaterialTextureByType(const granny_material* material, int kind) {
    if (material == nullptr) {
        return nullptr;
    }
    for (const granny_material_map& map : material->Maps) {
        // A map of the right kind without a texture is passed over, so a later map of that kind
        // can still supply one.
        if (map.Kind == kind && map.Texture != nullptr) {
            return map.Texture;
        }
    }
    return nullptr;
}

bool GrannyCopyTextureImage(const granny_texture* texture, int imageIndex, int mipIndex,
                            const granny_pixel_layout* layout, int width, int height, int stride, void* pixels) {
    if (texture == nullptr || layout == nullptr || pixels == nullptr || imageIndex < 0 ||
        imageIndex >= static_cast<int>(texture->Images.size())) {
        return false;
    }
    const granny_texture_image& image = texture->Images[static_cast<std::size_t>(imageIndex)];
    if (mipIndex < 0 || mipIndex >= static_cast<int>(image.Levels.size())) {
        return false;
    }
    const granny_texture_level& level = image.Levels[static_cast<std::size_t>(mipIndex)];
    // The size must be exactly that of the level, as nothing is scaled. Pixels are empty after the
    // texture section has been freed. The stride may exceed a row but not fall short: 64 pixels of
    // 4 bytes need at least 256.
    if (level.Pixels.empty() || level.Width != width || level.Height != height || layout->BytesPerPixel < 4 ||
        stride < width * layout->BytesPerPixel) {
        return false;
    }
    for (int c = 0; c < 4; ++c) {
        // Keeps each component inside its own pixel: with 4 bytes per pixel, position 3 is
        // accepted and 4 isn't.
        if (layout->ByteOfComponent[c] < 0 || layout->ByteOfComponent[c] >= layout->BytesPerPixel) {
            return false;
        }
    }
    auto* out = static_cast<std::uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &level.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
        // Source rows are packed while target rows are stride bytes apart. At width 3 and stride
        // 16, row 1 is read from byte 12 and written from byte 16, leaving 4 padding bytes
        // untouched.
        std::uint8_t* target = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                // With positions 2, 1, 0, 3, the red of pixel 1 goes from byte 4 to byte 6. Pixels
                // wider than 4 bytes keep their remaining bytes unchanged.
                target[x * layout->BytesPerPixel + layout->ByteOfComponent[c]] = row[x * 4 + c];
            }
        }
    }
    return true;
}

// Reads the flag set while decoding, so it still answers after the pixels have been freed.
bool GrannyTextureHasAlpha(const granny_texture* texture) { return texture != nullptr && texture->HasAlpha; }
