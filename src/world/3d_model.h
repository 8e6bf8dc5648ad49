// One placed copy of a rigid model resource: a building, tree or prop of the map, or a
// model that a skill or effect object places. It owns the node tree and adds the
// placement, the world matrix, the boxes (world box, oriented box, per-node boxes), the
// volume boxes actors stand on, the animation clock and the drawing.
#pragma once

#include <memory>
#include <vector>

#include "foundation/3d_intersect.h"
#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "platform/win32/win_types.h"
#include "world/3d_volume_box.h"

class C3dModelRes;
class C3dNode;
struct C3dWorldModelInfo;

class C3dModel {
public:
    enum { kAnimNone = 0, kAnimOnce = 1, kAnimLoop = 2 };

    C3dModel();
    // DestroyNodes, then gives back the resource.
    ~C3dModel();
    C3dModel(const C3dModel&) = delete;
    C3dModel& operator=(const C3dModel&) = delete;

    // The steps that place a model of a scene entry: null when the entry's model cannot be
    // loaded, or when it has neither the entry's node nor any node. The model is lit with
    // the map light.
    static std::unique_ptr<C3dModel> CreateFromEntry(const C3dWorldModelInfo& entry, const C3dVector& lightDir,
                                                     const C3dVector& diffuse, const C3dVector& ambient);

    void AddVolumeBoxes(const std::vector<std::unique_ptr<C3dVolumeBox>>& boxes);
    // Copies the zero-terminated text (at most 127 bytes) and returns the position just
    // past its terminator in the source.
    const char* SetName(const char* text);
    void SetPosition(float x, float y, float z);
    void SetRotation(float x, float y, float z);
    void SetScale(float x, float y, float z);
    // 0 stays 0; any other speed is divided by 3.
    void SetAnimSpeed(float speed);
    void SetAnimType(int type) { animType = type; }
    void SetEntryFlag(int flag) { entryFlag = flag; }

    // Builds the node tree from the resource's first node and computes the boxes. The
    // model keeps the resource locked while it lives.
    void SetResource(C3dModelRes* res);
    // Rebuilds the matrices when dirty and lights the node tree.
    void UpdateTransform(const C3dVector& lightDir, const C3dVector& diffuse, const C3dVector& ambient);
    void BuildMatrix();
    // One animation step.
    void Animate();
    void SetFrame(int newFrame);
    void Render(const C3dMatrix& view, bool clip);
    // With see-through set, marks the node tree occluded when the ray meets the oriented box.
    void MarkOccluders(const C3dRay& ray);

    // Volume-box queries of the world's height and movement code.
    // Lowers *height to the highest box surface over the point that is at most one unit
    // above it.
    void GetBoxHeight(const C3dVector& point, float* height);

    BYTE GetAlpha() const { return alpha; }
    const C3dVector& GetPosition() const { return position; }
    // An odd number of negative scale components.
    bool IsMirrored() const;
    // Has volume boxes and an entry flag of 0: the world's height and point queries stand on it.
    bool IsSolid() const { return entryFlag == 0 && !volumeBoxes.empty(); }
    void DestroyNodes();

    C3dNode* root = nullptr;
    char name[128] = {};
    C3dVector position{0.0f, 0.0f, 0.0f};
    C3dVector rotation{0.0f, 0.0f, 0.0f}; // degrees
    C3dVector scale{1.0f, 1.0f, 1.0f};
    int shading = 0;
    int frame = 0;
    int animType = kAnimLoop;
    int animLength = 0;
    float animSpeed = 0.0f;
    C3dMatrix worldMatrix = g_identityMatrix;
    C3dVector offset{0.0f, 0.0f, 0.0f};
    int dirty = 1;
    C3dBox orientedBox{};
    C3dVector corners[8] = {}; // the oriented box's corners in the world
    C3dVector boxMin{0.0f, 0.0f, 0.0f};
    C3dVector boxMax{0.0f, 0.0f, 0.0f};
    int drawStamp = -1;
    int seeThrough = 0;
    BYTE alpha = 255;
    std::vector<SVolumeBox> volumeBoxes;
    int entryFlag = 0;

private:
    void UpdateBounds();
    // The rotation part of the world matrix: S x Ry x Rx x Rz.
    C3dMatrix ScaleAndRotation() const;

    C3dModelRes* m_res = nullptr;
};
