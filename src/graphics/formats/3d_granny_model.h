// The block of fields that the skeletal model resource and the animation bank share: the
// loaded file, its textures, the first model's meshes prepared for drawing, the local pose
// and the deform buffer; and the routines that build and free them.
#pragma once

#include <string>
#include <vector>

#include "platform/granny/granny.h"
#include "platform/win32/win_types.h"

class CTexture;

// One texture of the file: its file name and the texture made from it (owned; null when refused).
struct C3dGrannyTexture {
    std::string name;
    CTexture* texture = nullptr;
};

// One mesh of the first model, ready for drawing.
struct C3dGrannyMeshRow {
    granny_mesh* mesh = nullptr;
    granny_mesh_binding* binding = nullptr;
    granny_mesh_deformer* deformer = nullptr; // null for a rigid mesh
    std::vector<WORD> indices;
    int indexCount = 0;
    std::vector<granny_pnt332_vertex> rigidVertices; // rigid meshes of the resource only
    int materialCount = 0;
    std::vector<C3dGrannyTexture*> materials; // per material binding; null when no texture matches
};

struct C3dGrannyMeshSet {
    granny_model_instance* instance = nullptr;
    granny_world_pose* worldPose = nullptr;
    int meshCount = 0;
    std::vector<C3dGrannyMeshRow> rows;
};

// Reads "<base><suffix>.gr2" whole through the file layer; null (after an error box) when it
// cannot be opened, or when the runtime refuses the bytes.
granny_file* ReadGrannyFile(const char* base, const char* suffix);

// Fills a texture entry from one texture of a file: the name, and a texture made from its
// pixels when it is a single-image colour map.
void MakeGrannyTexture(const granny_texture* source, C3dGrannyTexture& entry);

// The pixels of a copied RGBA8888 image as ARGB words; alpha forced to 255 unless the
// texture has alpha.
std::vector<DWORD> GrannyPixelsToArgb(const std::vector<BYTE>& rgba, bool hasAlpha);

class C3dGrannyModel {
public:
    static constexpr float kLoadedExtent = 1920.0f;

    C3dGrannyModel() = default;
    ~C3dGrannyModel();
    C3dGrannyModel(const C3dGrannyModel&) = delete;
    C3dGrannyModel& operator=(const C3dGrannyModel&) = delete;

    float GetExtent() const { return m_extent; }

    int GetTextureCount() const { return m_textureCount; }
    int GetModelCount() const { return m_modelCount; }
    int GetBoneCount() const { return m_boneCount; }
    int GetMeshCount() const { return m_meshSet != nullptr ? m_meshSet->meshCount : 0; }
    const C3dGrannyMeshSet* GetMeshSet() const { return m_meshSet; }
    // The largest deformable mesh's vertex count x 32 bytes, and 4 when it is not 0.
    int GetDeformSize() const { return m_deformSize; }
    int GetDeformFlag() const { return m_deformFlag; }
    // The buffer that deformed vertices are written to: the caller's own, of at least the deform size.
    void SetDeformBuffer(void* buffer) { m_deformBuffer = static_cast<granny_pnt332_vertex*>(buffer); }
    const char* GetFileName() const { return m_fileName; }

protected:
    // Prepares the model's meshes; `forDrawing` also copies rigid vertices and matches the
    // materials to the textures (the resource's way; the bank skips both).
    void BuildMeshSet(granny_model* model, bool forDrawing);
    void FreeMeshSet();
    void MakeTextures(const granny_file_info& info);
    void FreeTextures();
    void NewLocalPose();
    void FreeLocalPose();
    void FreeFile();
    // Frees sections 1, 2, 4 and 5: what the prepared meshes and textures have copied.
    void FreeCopiedSections();
    void SetFileName(const char* name);
    // Everything above, in the order it depends on itself.
    void FreeModel();

    float m_extent = 0.0f;
    granny_file* m_file = nullptr;
    int m_textureCount = 0;
    std::vector<C3dGrannyTexture> m_textures;
    int m_modelCount = 0;
    C3dGrannyMeshSet* m_meshSet = nullptr;
    int m_boneCount = 0;
    granny_local_pose* m_localPose = nullptr;
    int m_deformSize = 0;
    int m_deformFlag = 0;
    granny_pnt332_vertex* m_deformBuffer = nullptr;
    char m_fileName[260] = {};

private:
    void FillMaterials(C3dGrannyMeshRow& row);
};
