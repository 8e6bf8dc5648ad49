// One node of a placed model's node tree. It mirrors a node of the model resource and
// holds what differs per placed copy: the animated local matrix, the lit colour and
// texture coordinates of every face corner, the see-through flag and the world box.
#pragma once

#include <vector>

#include "foundation/3d_key_track.h"
#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "graphics/screen_vertex.h"

class C3dGround15;
class C3dMesh;
class C3dModel;
class C3dModelResNode;
class CQuadTreeRay;
class CTexture;

// An axis-aligned box, empty (min 100000, max -100000) until it is grown.
struct S3dBounds {
    C3dVector min{100000.0f, 100000.0f, 100000.0f};
    C3dVector max{-100000.0f, -100000.0f, -100000.0f};

    void Grow(const C3dVector& p);
};

// The lit colours (ARGB) and texture coordinates of one face's three corners.
struct SNodeFace {
    DWORD color[3] = {};
    CTexCoord uv[3] = {};
};

class C3dNode {
public:
    C3dNode() = default;
    // Deletes the children.
    virtual ~C3dNode();
    C3dNode(const C3dNode&) = delete;
    C3dNode& operator=(const C3dNode&) = delete;

    // Fills the node from the resource node and builds its children.
    virtual void Build(const C3dModelResNode* node);
    // Lights the face corners of this node and its descendants (shading 0 none, 1 flat,
    // 2 smooth; any other value as 0), then adds the ground's colours under them.
    virtual void ComputeLighting(const C3dMatrix& parent, const C3dVector& lightDir, const C3dVector& diffuse,
                                 const C3dVector& ambient, int shading);
    // Projects, culls, colours and queues the faces of this node and its descendants.
    virtual void Render(const C3dMatrix& parent, bool mirrored, bool clip);

    // The local matrices of this node and its descendants at a frame.
    void SetFrame(int frame);
    // Each node's world box: its mesh under the local matrices, then the model's world matrix.
    void ComputeBounds(const C3dMatrix& parent, const C3dMatrix& world);
    // Widens the box by every vertex of this node and its descendants in the parent's frame.
    void GrowLocalBounds(S3dBounds& box, const C3dMatrix& parent) const;
    // Depth first, this node before its children; exact comparison.
    void MarkOccluded();
    // Each node's occluded flag becomes whether the ray meets its world box.
    void MarkByRay(const CQuadTreeRay& ray);
    // Deletes the children and empties the textures, the face data and the ground-lit colours.
    void DestroyChildren();
    // The ground-lit colours: the lit colour plus the colour of the ground cell under each
    // corner (255 outside the map or without a ground).
    void ApplyGroundColor(const C3dMatrix& m, const C3dGround15* ground);

    // The texture a face of texture index t is drawn with; null when the node has none.
    CTexture* TextureFor(int t) const;

    C3dModel* model = nullptr;
    const C3dMesh* mesh = nullptr; // the resource's
    char name[128] = {};
    int textureCount = 0;
    std::vector<CTexture*> textures; // the texture cache's
    float alpha = 1.0f;
    C3dNode* parent = nullptr;
    std::vector<C3dNode*> children; // owned
    C3dMatrix localMatrix = g_identityMatrix;
    C3dPosTrack posKeys;
    C3dRotTrack rotKeys;
    C3dScaleTrack scaleKeys;
    std::vector<SNodeFace> faces;     // one per mesh face
    std::vector<int> groundLitColors; // R, G, B of each corner, nine per mesh face
    int occluded = 0;
    S3dBounds worldBox;
};

// The ground of the current game mode's world, or null.
C3dGround15* GetCurrentGround();
