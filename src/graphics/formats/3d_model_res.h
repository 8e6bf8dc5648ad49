// A rigid 3D model (".rsm"): a tree of named nodes, each with its own mesh, textures
// and a transform that key frames may animate. Loads on the main thread and on the
// world's model-loading thread; it keeps no state outside the object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/3d_key_track.h"
#include "foundation/3d_vector.h"
#include "foundation/res.h"
#include "graphics/formats/3d_mesh.h"

class CByteReader;
class CTexture;
class C3dModelRes;
struct C3dVolumeBox;

class C3dModelResNode {
public:
    C3dModelResNode() = default;
    // Gives back the texture locks.
    ~C3dModelResNode();
    C3dModelResNode(const C3dModelResNode&) = delete;
    C3dModelResNode& operator=(const C3dModelResNode&) = delete;

    int GetTextureCount() const { return static_cast<int>(textures.size()); }

    char name[128] = {};
    char parentName[128] = {}; // empty for a root
    C3dModelRes* model = nullptr;
    C3dModelResNode* parent = nullptr;
    std::vector<C3dModelResNode*> children; // in file order, not owned
    std::unique_ptr<C3dMesh> mesh;
    std::vector<CTexture*> textures; // each locked once
    C3dVector position{};            // used when the node has no position keys
    C3dVector rotAxis{};
    float rotAngle = 0.0f; // radians
    C3dVector scale{};
    std::uint8_t alpha = 255;
    C3dPosTrack posKeys;
    C3dRotTrack rotKeys;
};

class C3dModelRes : public CRes {
public:
    // Shading of the placed model's vertex lighting.
    enum { kShadeNone = 0, kShadeFlat = 1, kShadeSmooth = 2 };

    C3dModelRes();
    ~C3dModelRes() override;

    CRes* Clone() const override { return new C3dModelRes; }
    bool Load(const char* path) override;
    void Reset() override;

    // The first node in file order with exactly this name, or null.
    C3dModelResNode* FindNode(const char* name) const;

    const std::vector<std::unique_ptr<C3dModelResNode>>& GetNodes() const { return m_nodes; }
    const std::vector<std::string>& GetRootNames() const { return m_rootNames; }
    // Each node's mesh under the node's name (the last node of a name wins).
    const std::map<std::string, C3dMesh*>& GetMeshes() const { return m_meshByName; }
    const char* GetPath() const { return m_path; }
    int GetShading() const { return m_shading; }
    int GetAnimLen() const { return m_animLen; }
    const std::vector<std::unique_ptr<C3dVolumeBox>>& GetVolumeBoxes() const { return m_volumeBoxes; }
    std::uint8_t GetAlpha() const { return m_alpha; }

private:
    bool ReadNode(CByteReader& reader, const std::vector<std::string>& textureNames);
    bool ReadMesh(CByteReader& reader, C3dModelResNode& node);
    bool ResolveParents();
    bool ReadVolumeBoxes(CByteReader& reader);

    std::vector<std::unique_ptr<C3dModelResNode>> m_nodes;
    std::vector<std::string> m_rootNames;
    std::map<std::string, C3dMesh*> m_meshByName;
    char m_path[80] = {};
    int m_shading = 0;
    int m_animLen = 0;
    std::vector<std::unique_ptr<C3dVolumeBox>> m_volumeBoxes;
    std::uint8_t m_alpha = 255;
    std::uint8_t m_minor = 0; // of the file being read
};
