// A vertex-animated model (".rsx"): every node stores all its vertex positions again
// for each animation frame. The lighting fills per-corner colours for one frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "foundation/res.h"
#include "graphics/formats/3d_mesh.h"

class CByteReader;
class CTexture;
class C3dAnimModelRes;

// One frame of a node: its vertices and, unless they are shared, its texture vertices.
struct C3dAnimFrame {
    std::vector<C3dVector> vertices;
    std::vector<C3dTexVertex> texVertices;
};

class C3dAnimModelResNode {
public:
    C3dAnimModelResNode() = default;
    // Gives back the texture locks.
    ~C3dAnimModelResNode();
    C3dAnimModelResNode(const C3dAnimModelResNode&) = delete;
    C3dAnimModelResNode& operator=(const C3dAnimModelResNode&) = delete;

    // Fills the corner colours of this node and its children for one frame. Colours are
    // red, green, blue in 0..1; alpha is 0..255. A frame the node does not hold lights
    // every corner white.
    void Light(const C3dMatrix& world, int frame, const C3dVector& lightDir, const float* diffuse, const float* ambient,
               int shading, int alpha);

    int GetFaceCount() const { return static_cast<int>(faces.size()); }
    int GetTextureCount() const { return static_cast<int>(textures.size()); }

    std::string name;
    std::string parentName; // empty for a root
    C3dAnimModelRes* model = nullptr;
    C3dAnimModelResNode* parent = nullptr;
    std::vector<C3dAnimModelResNode*> children; // in file order, not owned
    int vertexCount = 0;                        // the same in every frame
    int texVertexCount = 0;
    std::vector<std::uint32_t> cornerColors; // ARGB, three per face
    std::vector<C3dAnimFrame> frames;
    std::vector<C3dFace> faces;
    std::vector<CTexture*> textures; // each locked once
    int sharedTexVertices = 0;       // non-zero: frame 0 holds the texture vertices of all frames

private:
    void FillWhite(int alpha);
    const C3dTexVertex* CornerTexVertex(int frame, const C3dFace& face, int corner) const;
    void PackCorner(int frame, std::size_t face, int corner, float d, const float* diffuse, const float* ambient,
                    int alpha);

    // Scratch of the lighting, sized for this node.
    std::vector<C3dVector> m_transformed;
    C3dNormalSet m_normals;
};

class C3dAnimModelRes : public CRes {
public:
    static constexpr std::uint32_t kMarker = 0x12345678;

    C3dAnimModelRes();
    ~C3dAnimModelRes() override;

    CRes* Clone() const override { return new C3dAnimModelRes; }
    bool Load(const char* path) override;
    // Deletes the nodes and returns every field to its value in a new object.
    void Reset() override;

    // The first node in file order with exactly this name, or null.
    C3dAnimModelResNode* FindNode(const std::string& name) const;

    const std::vector<std::unique_ptr<C3dAnimModelResNode>>& GetNodes() const { return m_nodes; }
    const std::vector<std::string>& GetRootNames() const { return m_rootNames; }
    int GetShading() const { return m_shading; }
    int GetFrameCount() const { return m_frameCount; }
    int GetHeaderValue() const { return m_headerValue; }
    float GetHeaderFactor() const { return m_headerFactor; }
    const C3dVector& GetHeaderVector() const { return m_headerVector; }
    int GetHeaderLevel() const { return m_headerLevel; }

private:
    bool ReadNode(CByteReader& reader, const std::vector<std::string>& textureNames);
    bool ResolveParents();

    std::vector<std::unique_ptr<C3dAnimModelResNode>> m_nodes;
    std::vector<std::string> m_rootNames;
    int m_shading = 2;
    int m_frameCount = 0;
    int m_headerValue = 0;
    float m_headerFactor = 1.0f;
    C3dVector m_headerVector{0.0f, 0.0f, 0.0f};
    int m_headerLevel = 255;
};
