/*
 * Turns a parsed Granny file into the data for posing and drawing a model: textures, a mesh set
 * with one row per mesh, and a local pose. The mesh rows point into both the file and the texture
 * list, which fixes the order of calls. For drawing, MakeTextures comes before BuildMeshSet;
 * NewLocalPose and FreeCopiedSections come after it; and the mesh set is freed before the file.
 */
#include "graphics/formats/3d_granny_model.h"

#include <algorithm>
#include <cstring>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"

namespace {

constexpr int kIndexBytes = 2;
constexpr int kDeformPositionNormalTangent = 2;
constexpr int kMaterialTextureType = 2;

} // namespace

// The base must come without its extension, and the caller has to free the returned file.
granny_file* ReadGrannyFile(const char* base, const char* suffix) {
    std::string name = std::string(base) + suffix + ".gr2";
    CFile file;
    if (!file.Open(name.c_str(), 0, true, false)) {
        ErrorMsg(("Cannot find File : " + name).c_str());
        return nullptr;
    }
    return GrannyReadEntireFileFromMemory(static_cast<int>(file.GetSize()), file.GetData());
}

std::vector<DWORD> GrannyPixelsToArgb(const std::vector<BYTE>& rgba, bool hasAlpha) {
    std::vector<DWORD> argb(rgba.size() / 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const BYTE* p = &rgba[i * 4];
        const DWORD alpha = hasAlpha ? p[3] : 255u;
        // The hex bytes 10 20 30 80 become 80102030, or FF102030 when the image has no alpha.
        argb[i] = alpha << 24 | DWORD{p[0]} << 16 | DWORD{p[1]} << 8 | p[2];
    }
    return argb;
}

void MakeGrannyTexture(const granny_texture* source, C3dGrannyTexture& entry) {
    // The name is set before any check, so FillMaterials can still match an entry that ends up
    // without a texture.
    entry.name = source->FromFileName;
    entry.texture = nullptr;
    if (source->TextureType != GrannyColorMapTextureType || source->Images.size() != 1) {
        ErrorMsg("This sample only works with single-image : ColorMapTextureType textures");
        return;
    }
    const int width = source->Width;
    const int height = source->Height;
    // The sizes are widened before multiplying, so the byte count of a large image does not
    // overflow an int.
    std::vector<BYTE> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (rgba.empty() ||
        !GrannyCopyTextureImage(source, 0, 0, &GrannyRGBA8888PixelFormat, width, height, width * 4, rgba.data())) {
        return; // nothing to show: the entry keeps its name and no texture
    }
    const bool hasAlpha = GrannyTextureHasAlpha(source);
    std::vector<DWORD> argb = GrannyPixelsToArgb(rgba, hasAlpha);
    entry.texture = CreateTextureFromPixels(width, height, argb.data(), hasAlpha ? 1 : 0, 0);
}

C3dGrannyModel::~C3dGrannyModel() { FreeModel(); }

void C3dGrannyModel::BuildMeshSet(granny_model* model, bool forDrawing) {
    const int skeletonBones = static_cast<int>(model->Skeleton->Bones.size());
    // The count only grows here, so a local pose sized by it fits the largest skeleton built since
    // it was last cleared.
    m_boneCount = std::max(m_boneCount, skeletonBones);
    // An earlier mesh set must already be freed, because its pointer is overwritten here.
    m_meshSet = new C3dGrannyMeshSet;
    m_meshSet->instance = GrannyInstantiateModel(model);
    m_meshSet->worldPose = GrannyNewWorldPose(skeletonBones);
    m_meshSet->meshCount = static_cast<int>(model->MeshBindings.size());
    m_meshSet->rows.resize(model->MeshBindings.size());
    const granny_skeleton* skeleton = GrannyGetSourceSkeleton(m_meshSet->instance);
    for (std::size_t i = 0; i < model->MeshBindings.size(); ++i) {
        C3dGrannyMeshRow& row = m_meshSet->rows[i];
        row.mesh = model->MeshBindings[i].Mesh;
        row.binding = GrannyNewMeshBinding(row.mesh, skeleton, skeleton);
        row.indexCount = GrannyGetMeshIndexCount(row.mesh);
        if (row.indexCount > 0) {
            row.indices.resize(static_cast<std::size_t>(row.indexCount));
            // The row gets its own copy, as 2-byte indices, so the file's index sections can be
            // freed later.
            GrannyCopyMeshIndices(row.mesh, kIndexBytes, row.indices.data());
        }
        const int vertexCount = GrannyGetMeshVertexCount(row.mesh);
        if (GrannyMeshIsRigid(row.mesh)) {
            // Rigid vertices are not deformed by the pose, so one converted copy serves all
            // frames; it is made only for drawing.
            if (forDrawing) {
                row.rigidVertices.resize(static_cast<std::size_t>(vertexCount));
                GrannyCopyMeshVertices(row.mesh, &GrannyPNT332VertexType, row.rigidVertices.data());
            }
        } else {
            // Keeps the largest size that one deformable mesh needs: 500 vertices of 32 bytes
            // raise it to 16000, and a smaller mesh after that leaves it alone.
            m_deformSize = std::max(m_deformSize, vertexCount * static_cast<int>(sizeof(granny_pnt332_vertex)));
            row.deformer = GrannyNewMeshDeformer(GrannyGetMeshVertexType(row.mesh), &GrannyPNT332VertexType,
                                                 kDeformPositionNormalTangent);
            if (row.deformer == nullptr) {
                // Building goes on, and the row keeps a null deformer.
                ErrorMsg("Granny didn't find a matching deformer for the vertex format used by mesh");
            }
        }
        if (forDrawing) {
            FillMaterials(row);
        }
    }
}

// Materials are matched to textures by file name, and the first match wins. A material without a
// texture of the wanted type, or without a match, stays null but is still counted, so the indices
// keep step with the mesh's material bindings.
void C3dGrannyModel::FillMaterials(C3dGrannyMeshRow& row) {
    row.materialCount = static_cast<int>(row.mesh->MaterialBindings.size());
    row.materials.assign(row.mesh->MaterialBindings.size(), nullptr);
    for (std::size_t m = 0; m < row.mesh->MaterialBindings.size(); ++m) {
        const granny_texture* texture =
            GrannyGetMaterialTextureByType(row.mesh->MaterialBindings[m].Material, kMaterialTextureType);
        if (texture == nullptr) {
            continue;
        }
        for (C3dGrannyTexture& entry : m_textures) {
            if (entry.name == texture->FromFileName) {
                row.materials[m] = &entry;
                break;
            }
        }
    }
}

void C3dGrannyModel::FreeMeshSet() {
    if (m_meshSet == nullptr) {
        return;
    }
    // The meshes themselves belong to the file and are not freed here.
    for (C3dGrannyMeshRow& row : m_meshSet->rows) {
        GrannyFreeMeshBinding(row.binding);
        GrannyFreeMeshDeformer(row.deformer);
    }
    GrannyFreeModelInstance(m_meshSet->instance);
    GrannyFreeWorldPose(m_meshSet->worldPose);
    delete m_meshSet;
    m_meshSet = nullptr;
}

void C3dGrannyModel::MakeTextures(const granny_file_info& info) {
    // This deletes the entries that an existing mesh set's materials point to, so a set for
    // drawing has to be built afterwards.
    FreeTextures();
    m_textureCount = static_cast<int>(info.Textures.size());
    m_textures.resize(info.Textures.size()); // never resized again: the mesh rows point into it
    for (std::size_t i = 0; i < info.Textures.size(); ++i) {
        MakeGrannyTexture(&info.Textures[i], m_textures[i]);
    }
}

void C3dGrannyModel::FreeTextures() {
    for (C3dGrannyTexture& entry : m_textures) {
        delete entry.texture;
    }
    m_textures.clear();
}

void C3dGrannyModel::NewLocalPose() {
    FreeLocalPose();
    m_localPose = GrannyNewLocalPose(m_boneCount);
    // m_deformSize is non-zero once a deformable mesh with vertices has been measured, so
    // BuildMeshSet must have run before.
    m_deformFlag = m_deformSize != 0 ? 4 : 0;
}

void C3dGrannyModel::FreeLocalPose() {
    GrannyFreeLocalPose(m_localPose);
    m_localPose = nullptr;
}

void C3dGrannyModel::FreeFile() {
    GrannyFreeFile(m_file);
    m_file = nullptr;
}

void C3dGrannyModel::FreeCopiedSections() {
    // The deformable vertices are not in this list, because BuildMeshSet copies the vertices of
    // rigid meshes only.
    for (int section :
         {GrannyRigidVertexSection, GrannyRigidIndexSection, GrannyDeformableIndexSection, GrannyTextureSection}) {
        GrannyFreeFileSection(m_file, section);
    }
}

void C3dGrannyModel::SetFileName(const char* name) {
    std::strncpy(m_fileName, name, sizeof(m_fileName) - 1);
    // strncpy writes no terminator when the name fills the space, so a long name is cut and ended
    // here.
    m_fileName[sizeof(m_fileName) - 1] = '\0';
}

void C3dGrannyModel::FreeModel() {
    FreeMeshSet();
    FreeTextures();
    FreeLocalPose();
    FreeFile();
    m_textureCount = 0;
    m_modelCount = 0;
    // BuildMeshSet takes maxima of the bone count and the deform size, so both must return to 0 or
    // the next model would inherit the larger values.
    m_boneCount = 0;
    m_deformSize = 0;
    m_deformFlag = 0;
}
